// Whole course runs answered at random: the four section tests (some taken again), the final
// test, the gates, the results file read back by the reader. Every run is a fresh program.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "course/app/course.h"
#include "course/menu/main_menu.h"
#include "course/menu/registration.h"
#include "course/results/reader.h"
#include "course/results/results_file.h"
#include "course/results/summary.h"
#include "course/tests/question_page.h"
#include "course/theory/theory_window.h"
#include "forms/runtime.h"
#include "forms/testing/testing.h"
#include "fuzz/soak.h"

namespace kvelt_soak {
namespace {

namespace fs = std::filesystem;
namespace ft = forms::testing;
using course::QuestionPage;

// These become part of the results file's name, so they must not hold a slash, and they need a
// Windows-1251 form for CheckFile to compare them.
const std::vector<std::string> kSurnames = {"Иванов", "Сидорова", "O'Brien", " Ёлкин ", "Ким-Ли", "=1+1"};
const std::vector<std::string> kGroups = {"ИКТ-21", "ТКС-31", "A 1", "@SUM", "Группа №7"};

// The run's own account of a test, kept apart from the program's state and compared with the
// labels, the counters and the file.
struct Expected {
    int score = 0;
    long elapsed = 0;  // seconds, of the last completed run
};

// One program and one student. The constructor opens the program and Run takes the student through
// it. Choices are drawn from g_ alone, so an added or moved draw changes the rest of the run for a
// given seed.
class CourseRun {
public:
    CourseRun(unsigned seed, Tally& tally) : g_(seed), tally_(tally) {
        app_ = std::make_unique<forms::Application>(services_.Take());
        course_ = std::make_unique<course::Course>(*app_);
        course::CreateWindows(*course_);
        app_->MainForm()->Show();
        // The chance of a right answer is fixed for the whole run, so some students keep failing
        // the gates while others pass nearly everything.
        right_ = std::uniform_real_distribution<double>(0.45, 1.0)(g_);
        slow_ = Coin(g_, 0.05);
        // The clock counts days, with the time of day as the fraction. Day 40000 is 06.07.2009.
        services_.clock->now = Uniform(g_, 40000, 60000) + Uniform(g_, 0, 86399) / 86400.0;
    }

    void Run();

private:
    std::vector<std::string> Visible() const { return app_->VisibleForms(); }
    // A slow student (some runs) takes up to 90 minutes a question, so that tests of ten hours
    // and more give eight-character times; a day is never reached.
    void Advance() {
        // The 15 questions of the final test take at most 15 * 5400 = 81000 s, or 22.5 hours. A
        // section's five take at most 7.5 hours, so times of ten hours come only from the final
        // test.
        long seconds = Uniform(g_, 1, slow_ ? 5400 : 900);
        services_.clock->now += static_cast<double>(seconds) / 86400.0;
        // Kept for Answer, which adds up the pauses to get the expected time.
        pause_ = seconds;
    }
    bool AnswerAtRandom(QuestionPage& page);
    void Press(QuestionPage& page);
    // Answers the pages of one test; `section` 0 is the final test.
    void Answer(int section, int pages);
    void Section(int section);
    bool Final();
    bool Write();
    void CheckFile(const std::string& name);
    // A section not yet taken has score 0 and so fails any positive limit.
    bool Allowed(int least) const {
        return std::all_of(sections_.begin(), sections_.end(),
                           [&](const Expected& e) { return e.score >= least; });
    }
    const ft::Box* LastBox() const {
        return services_.dialogs->shown.empty() ? nullptr : &services_.dialogs->shown.back();
    }

    std::mt19937 g_;
    Tally& tally_;
    // Members are destroyed in reverse order, so course_ goes before the app_ it was built on, and
    // app_ before services_. Keep them in this order.
    ft::TestServices services_;
    std::unique_ptr<forms::Application> app_;
    std::unique_ptr<course::Course> course_;
    double right_ = 1;
    bool slow_ = false;
    long pause_ = 0;
    std::array<Expected, 4> sections_{};
    Expected final_{};
    std::string surname_, group_;
};

// Fills in the page without pressing anything. It returns whether the answer given is in fact
// right, not whether it was meant to be, because a random choice can hit the right one.
bool CourseRun::AnswerAtRandom(QuestionPage& page) {
    const course::BankRow& row = page.Row();
    const bool right = Coin(g_, right_);
    if (page.AnswerEdit != nullptr) {
        // Needs at least one accepted text, since the range 0 to -1 is not valid for Uniform.
        std::string text =
            row.accepted[static_cast<std::size_t>(Uniform(g_, 0, static_cast<int>(row.accepted.size()) - 1))];
        // Near misses with an outer space, an empty text and a plain wrong one. They count as
        // wrong only if the accepted list does not hold them exactly, which the search below
        // decides.
        if (!right)
            text = std::vector<std::string>{"", text + " ", " " + text,
                                            "x"}[static_cast<std::size_t>(Uniform(g_, 0, 3))];
        ft::Type(*page.AnswerEdit, text);
        return std::find(row.accepted.begin(), row.accepted.end(), text) != row.accepted.end();
    }
    std::set<int> ticked;
    // Sets all the boxes, ticked or not, so nothing already on the page affects the answer. Boxes
    // are numbered from 1, as in row.ticked.
    for (std::size_t i = 0; i < page.OptionBoxes.size(); ++i) {
        const int box = static_cast<int>(i) + 1;
        const bool tick = right ? std::count(row.ticked.begin(), row.ticked.end(), box) > 0 : Coin(g_, 0.5);
        ft::Tick(*page.OptionBoxes[i], tick);
        if (tick) ticked.insert(box);
    }
    return ticked == std::set<int>(row.ticked.begin(), row.ticked.end());
}

// "Ответить" by a click, Enter, a double click or a burst of all of them: one answer each time.
void CourseRun::Press(QuestionPage& page) {
    switch (Uniform(g_, 0, 5)) {
        case 0:
            ft::PressEnter(
                page, page.AnswerEdit != nullptr ? static_cast<forms::Control*>(page.AnswerEdit) : nullptr);
            break;
        case 1:
            ft::DoubleClick(*page.Button1);
            break;
        case 2:
            // Six presses in a row, after which Answer still expects QuestionNo to have gone up by
            // one.
            for (int i = 0; i < 3; ++i) {
                ft::Click(*page.Button1);
                ft::PressEnter(page, nullptr, i > 0);
            }
            break;
        default:
            ft::Click(*page.Button1);
    }
    // Four times in five the checks in Answer run straight after the press, without settling
    // first.
    if (Coin(g_, 0.2)) ft::Settle();
}

// Plays one test page by page, predicting the number, score and time and comparing them with the
// program before and after the press. It expects the first question to be on screen already.
void CourseRun::Answer(int section, int pages) {
    Expected& expected = section == 0 ? final_ : sections_[static_cast<std::size_t>(section - 1)];
    // A reference into the program's live state, so the checks after a press see the new values.
    course::SectionTest& counter = section == 0 ? course_->state.FinalTest : course_->state.Section(section);
    const std::string test = section == 0 ? "final" : "section " + std::to_string(section);
    std::set<std::string> seen;
    int score = 0;
    long elapsed = 0;
    for (int n = 1; n <= pages; ++n) {
        const std::string at = test + ", question " + std::to_string(n);
        const std::vector<std::string> visible = Visible();
        tally_.Check(visible.size() == 1, "one window visible", at);
        // Without exactly one window there is no page to answer. Returning here leaves the
        // expected result of the previous completed run in place.
        if (visible.size() != 1) return;
        QuestionPage* page = nullptr;
        for (QuestionPage* p : course_->pages)
            if (p->Name() == visible[0]) page = p;
        tally_.Check(page != nullptr, "a question page is shown", at + ": " + visible[0]);
        if (page == nullptr) return;
        tally_.Check(seen.insert(page->Name()).second, "no page twice in a test", at + ": " + page->Name());
        tally_.Check(counter.QuestionNo == n && counter.Score == score, "QuestionNo and Score are the run's",
                     at);
        // Wrong answers are the questions already answered less the right ones: at question 4 with
        // 2 right, 4 - 2 - 1 = 1.
        tally_.Check(
            page->NumberLabel->Caption() == "Номер вопроса:  " + std::to_string(n) &&
                page->CorrectLabel->Caption() == "Верных ответов:  " + std::to_string(score) &&
                page->WrongLabel->Caption() == "Не верных ответов:  " + std::to_string(n - score - 1),
            "statistics labels show QuestionNo and Score", at);
        // The clock moves only here, between showing the page and answering it, so the sum of the
        // pauses is the whole time of the test.
        Advance();
        elapsed += pause_;
        score += AnswerAtRandom(*page) ? 1 : 0;
        Press(*page);
        ++tally_.answers;
        tally_.Check(counter.QuestionNo == n + 1 && counter.Score == score, "one answer counted per press",
                     at);
    }
    // The latest completed run replaces the earlier one, even when its score is lower.
    expected = {score, elapsed};
    tally_.Check(Visible() == std::vector<std::string>{"TNa4alo"}, "the main menu after the test", test);
    // Elapsed is a fraction of a day. The tolerance of 0.01 s covers floating-point rounding in
    // the clock's sums.
    tally_.Check(std::fabs(counter.Elapsed * 86400 - static_cast<double>(elapsed)) < 0.01,
                 "Elapsed is the time taken", test);
    forms::Label& label = section == 0 ? *course_->menu->Label6 : course_->menu->ResultLabel(section);
    tally_.Check(label.Caption() == "Результат:" + std::to_string(score), "result label shows the score",
                 test);
}

void CourseRun::Section(int section) {
    // Queued before the clicks that open the test and drawn from g_, so the seed settles this
    // value as well.
    services_.random->values.push_back(Uniform(g_, 0, 1));
    ft::Click(*course_->menu->FindAs<forms::Button>("Button" + std::to_string(section)));
    // The menu button leads to the section's theory window, and Button4 there starts the questions
    // that Answer expects to find.
    ft::Click(*course_->theory.at(section)->FindAs<forms::Button>("Button4"));
    Answer(section, 5);
}

// Returns false when the gate refuses, true once the test has been played.
bool CourseRun::Final() {
    const std::size_t boxes = services_.dialogs->shown.size();
    ft::Click(*course_->menu->Button5);
    // Pressing the button is expected to clear the final score even if the test is then refused,
    // while the time of the last completed run stays.
    final_ = {0, final_.elapsed};
    if (!Allowed(3)) {
        // The count is compared first: one box more than before means the list is not empty, so
        // LastBox is not null.
        tally_.Check(services_.dialogs->shown.size() == boxes + 1 && LastBox()->text == course::kFinalRefused,
                     "the final gate refuses below 3");
        tally_.Check(Visible() == std::vector<std::string>{"TNa4alo"}, "the menu stays after the refusal");
        return false;
    }
    Answer(0, 15);
    return true;
}

// Returns true only when a file is expected, and by then the program has been closed, so the
// caller must stop the run.
bool CourseRun::Write() {
    const std::size_t boxes = services_.dialogs->shown.size();
    ft::Click(*course_->menu->Button7);
    tally_.Check(services_.dialogs->shown.size() == boxes + 1, "one box for Записать в файл");
    // The gate asks for 3 of 5 in all four sections and 9 of 15 in the final test.
    if (!Allowed(3) || final_.score < 9) {
        tally_.Check(LastBox() != nullptr && LastBox()->text == course::kResultsRefused,
                     "the file gate refuses");
        tally_.Check(Visible() == std::vector<std::string>{"TNa4alo"}, "the menu stays after the refusal");
        return false;
    }
    tally_.Check(LastBox() != nullptr && LastBox()->text == course::kResultsWritten, "Результат записан",
                 LastBox() != nullptr ? LastBox()->text : "");
    tally_.Check(Visible() == std::vector<std::string>{"Tfinal"}, "the summary follows the file");
    // The name is relative, so the file is looked for in the current folder, which SoakCourse has
    // set to its own.
    CheckFile(surname_ + "-" + group_ + ".txt");
    ft::CloseByTitleBar(*course_->summary);
    tally_.Check(app_->Terminated(), "closing the summary ends the program");
    return true;
}

// The reader finds in the file what the student did.
void CourseRun::CheckFile(const std::string& name) {
    std::string why;
    const auto record = course::ReadResultsFile(name, &why);
    tally_.Check(record.has_value(), "the reader reads the file back", name + ": " + why);
    std::error_code ec;
    // Removed even when it could not be read, so that a later run with the same names cannot pick
    // up this one.
    fs::remove(name, ec);
    if (!record) return;
    ++tally_.files;
    for (std::size_t i = 0; i < 4; ++i)
        tally_.Check(record->scores[i] == sections_[i].score, "file holds the section scores");
    tally_.Check(record->scores[4] == final_.score, "file holds the final score");
    // The record holds Windows-1251 bytes, so the names as typed are converted before comparing.
    tally_.Check(record->surname == forms::ToCp1251(surname_).value_or("?") &&
                     record->group == forms::ToCp1251(group_).value_or("?"),
                 "file holds the names as typed");
    static const std::regex time(R"(([0-9]{1,2}):([0-9]{2}):([0-9]{2}))");
    for (std::size_t i = 0; i < 5; ++i) {
        const long expected = i < 4 ? sections_[i].elapsed : final_.elapsed;
        std::smatch m;
        const bool parsed = std::regex_match(record->times[i], m, time);
        tally_.Check(parsed, "file times in H:mm:ss", record->times[i]);
        // Eight characters mean a two-digit hour: "10:00:00" has 8, "9:59:59" has 7.
        if (record->times[i].size() == 8) ++tally_.longTimes;
        // Without a match the groups are empty and stol would throw.
        if (!parsed) continue;
        const long seconds = std::stol(m[1]) * 3600 + std::stol(m[2]) * 60 + std::stol(m[3]);
        // A second either way is allowed, as turning a fraction of a day into whole seconds can
        // land on a neighbour.
        tally_.Check(std::labs(seconds - expected) <= 1, "file times are the time taken",
                     record->times[i] + " for " + std::to_string(expected) + " s");
    }
    using namespace std::chrono;
    // Day 0 of the clock is 30.12.1899, and floor drops the time of day: 40000.75 gives
    // 06.07.2009.
    const year_month_day day{sys_days{1899y / December / 30} +
                             days{static_cast<long>(std::floor(course_->state.SaveTime))}};
    char date[16];
    std::snprintf(date, sizeof date, "%02u.%02u.%04d", static_cast<unsigned>(day.day()),
                  static_cast<unsigned>(day.month()), static_cast<int>(day.year()));
    tally_.Check(record->date == date, "file date is the day of writing", record->date + " for " + date);
}

// Registers, takes the four sections in random order, then tries for the final test and the file.
// A run that never passes ends after the fourth round without a file.
void CourseRun::Run() {
    surname_ = kSurnames[static_cast<std::size_t>(Uniform(g_, 0, static_cast<int>(kSurnames.size()) - 1))];
    group_ = kGroups[static_cast<std::size_t>(Uniform(g_, 0, static_cast<int>(kGroups.size()) - 1))];
    tally_.Check(Visible() == std::vector<std::string>{"TNa4alo0"}, "registration alone at start");
    ft::Type(*course_->registration->Edit1, surname_);
    ft::Type(*course_->registration->Edit2, group_);
    ft::Click(*course_->registration->Button1);
    tally_.Check(Visible() == std::vector<std::string>{"TNa4alo"}, "the menu after registration");

    std::vector<int> order = {1, 2, 3, 4};
    std::shuffle(order.begin(), order.end(), g_);
    for (int s : order) Section(s);
    // Stops at the first broken invariant, because the later steps rely on the right window being
    // open.
    for (int round = 0; round < 4 && !tally_.RunFailed(); ++round) {
        // Sections below 3 are taken again, and a good one now and then, which can lower its score
        // and close the gate again.
        for (int s = 1; s <= 4; ++s)
            if (sections_[static_cast<std::size_t>(s - 1)].score < 3 || Coin(g_, 0.05)) Section(s);
        // The final score is always below 9 here, since a higher one would have ended the run at
        // the Write below. The gate is therefore expected to refuse.
        if (Coin(g_, 0.1) && Write()) return;  // pressed before the final test
        if (!Final()) continue;
        if (Write()) return;
    }
}

}  // namespace

void SoakCourse(unsigned firstSeed, long count, Tally& tally) {
    // The results files go to the current folder: one of the soak's own.
    const fs::path home = fs::current_path();
    // The process id keeps soaks running at the same time out of each other's files.
    const fs::path folder = fs::temp_directory_path() / ("kvelt-soak-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    fs::current_path(folder);
    for (long i = 0; i < count; ++i) {
        // Seeds run on from firstSeed, so a failing run can be repeated alone with its own seed
        // and a count of 1.
        const unsigned seed = firstSeed + static_cast<unsigned>(i);
        tally.StartRun(seed);
        try {
            // The temporary is destroyed at the end of the statement, so one program is gone
            // before the next starts.
            CourseRun(seed, tally).Run();
        } catch (const std::exception& e) {
            // An exception counts as a broken invariant of its own run, and the remaining seeds
            // still get their turn.
            tally.Check(false, "exception", e.what());
        }
    }
    // Step out of the folder before deleting it, so that the process is not left in a folder that
    // no longer exists.
    fs::current_path(home);
    fs::remove_all(folder);
}

}  // namespace kvelt_soak
