/*
 * Runs the course through its own forms and then reads back the journal it left on disk. The
 * fixture gives each test a fresh results folder, enters it as the current account and sets a
 * fixed clock; the tests click through sections and finals, and Journal() parses the file that
 * came of it. The cases cover passes, failures and retakes, the exact text of the answers, a
 * journal that cannot be written, and a course without an account folder.
 */
#include "course/results/course_journal.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "course/app/startup.h"
#include "course/course_fixture.h"
#include "forms/runtime.h"
#include "records/journal.h"

namespace course::testing {
namespace {

namespace fs = std::filesystem;

// The course with a results folder: the account's folder in it is the current one.
class CourseJournal : public CourseFixture {
protected:
    void SetUp() override {
        CourseFixture::SetUp();
        // The process id and a running number together give every test its own folder, also when
        // several test processes share the temporary directory.
        static int n = 0;
        dir_ = fs::temp_directory_path() /
               ("course_journal_" + std::to_string(::getpid()) + "_" + std::to_string(++n));
        fs::create_directories(dir_);
        // The working folder and the umask belong to the whole process, so the old values are kept
        // here, before the results folder is entered, for TearDown to put back.
        cwd_ = fs::current_path();
        mask_ = ::umask(022);
        std::optional<records::AccountFolder> account;
        ASSERT_TRUE(EnterResultsFolder(*app, {dir_.string(), "KVELT_RESULTS_DIR", "", ""}, &account));
        course->account = std::move(account);
        own_ = dir_ / records::LoginOf(::geteuid());
        services.clock->now = forms::DateTimeFromParts(2026, 12, 21, 10, 0, 0);
    }
    void TearDown() override {
        ::umask(mask_);
        // Leave the folder first: the current directory may lie inside the tree that the next line
        // removes.
        fs::current_path(cwd_);
        fs::remove_all(dir_);
        CourseFixture::TearDown();
    }
    // A journal that does not exist reads as empty text, so a test must check the number of
    // attempts before it indexes them.
    records::ParsedJournal Journal() const {
        std::ifstream in(own_ / records::kCourseJournal, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return records::ParseJournal(text.str());
    }
    // Takes the final test with the first `right` of its 15 questions answered correctly. The
    // clock counts days, so 60 / 86400.0 moves it one minute per question.
    void RunFinal(int right) {
        // The answer has to be queued before the click that raises the question.
        if (WouldAsk(0)) services.dialogs->answers.push_back(true);  // taken again: Да
        ft::Click(*course->menu->Button5);
        for (int i = 0; i < 15; ++i) {
            services.clock->now += 60 / 86400.0;
            AnswerShown(i < right);
        }
    }
    fs::path dir_, cwd_, own_;
    mode_t mask_ = 022;
};

// Seven tests are finished here: section 1 twice, sections 2 to 4 once each, and the final twice,
// with 8 and then 12 right.
TEST_F(CourseJournal, EveryFinishedTestIsALinePassOrFailAndARetakeIsAnother) {
    Register("Сидорова", "ТКС-31");
    RunSection(1, 0, 2);  // failed
    RunSection(1, 1, 5);  // taken again
    for (int s = 2; s <= 4; ++s) RunSection(s, 0, 4);
    RunFinal(8);  // failed: no results file
    ft::Click(*course->menu->Button7);
    EXPECT_FALSE(fs::exists(own_ / "Сидорова-ТКС-31.txt"));
    RunFinal(12);
    ft::Click(*course->menu->Button7);
    EXPECT_TRUE(fs::exists(own_ / "Сидорова-ТКС-31.txt")) << "the results file still comes only for a pass";

    const records::ParsedJournal j = Journal();
    EXPECT_EQ(j.fault, "");
    EXPECT_TRUE(j.refusals.empty());
    ASSERT_EQ(j.attempts.size(), 7u);
    const std::vector<std::pair<std::string, int>> expected = {
        {"Раздел 1", 2}, {"Раздел 1", 5},      {"Раздел 2", 4},      {"Раздел 3", 4},
        {"Раздел 4", 4}, {"Итоговый тест", 8}, {"Итоговый тест", 12}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const records::Attempt& a = j.attempts[i];
        EXPECT_EQ(a.test, expected[i].first);
        EXPECT_EQ(a.right, expected[i].second);
        EXPECT_EQ(a.login, records::LoginOf(::geteuid()));
        EXPECT_EQ(a.surname + "-" + a.group, "Сидорова-ТКС-31");
        EXPECT_EQ(a.grade, "");
        const int total = i < 5 ? 5 : 15;
        EXPECT_EQ(a.total, total);
        ASSERT_EQ(a.answers.size(), static_cast<std::size_t>(total));
        int right = 0;
        // The marks on the single answers must add up to the score of the line.
        for (const records::AnswerItem& item : a.answers) right += item.right ? 1 : 0;
        EXPECT_EQ(right, a.right);
    }
    // The path drawn: the retake took path 1, its pages are its own.
    EXPECT_EQ(j.attempts[0].answers[0].window, "TVopros1_1");
    EXPECT_NE(j.attempts[1].answers[0].window, "TVopros1_1");
    // Fifteen steps of a minute make 900 seconds. The two finals together move the clock from
    // 10:00:00 to 10:30:00, the end time of the last line.
    EXPECT_EQ(j.attempts[6].duration, 15 * 60);
    EXPECT_EQ(j.attempts[6].date + " " + j.attempts[6].time, "2026-12-21 10:30:00");
    struct stat st {};
    ASSERT_EQ(::stat((own_ / records::kCourseJournal).c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: the owner writes, the group
    // reads, others get nothing.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    ASSERT_EQ(::stat((own_ / "Сидорова-ТКС-31.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(CourseJournal, WhatTheStudentGaveIsKeptAsGiven) {
    Register();
    services.random->values.push_back(0);
    ft::Click(*course->menu->Button1);
    ft::Click(*course->theory.at(1)->FindAs<forms::Button>("Button4"));
    std::vector<std::string> given;
    for (int i = 0; i < 5; ++i) {
        for (QuestionPage* p : course->pages) {
            if (!p->Visible()) continue;
            if (p->AnswerEdit != nullptr) {
                ft::Type(*p->AnswerEdit, "50%; a,b");
                // The percent sign, the semicolon and the comma are expected as %25, %3B and %2C;
                // the blank stays as typed.
                given.push_back("50%25%3B a%2Cb");
            } else {
                // The last box is ticked before the first, yet the expected text starts with 1:
                // choices are listed by position, not in the order of ticking. With a single box
                // both ticks hit the same one.
                ft::Tick(*p->OptionBoxes.back(), true);
                ft::Tick(*p->OptionBoxes.front(), true);
                given.push_back(p->OptionBoxes.size() == 1 ? "1"
                                                           : "1," + std::to_string(p->OptionBoxes.size()));
            }
            ft::Click(*p->Button1);
            // One page per round: the click can bring up the next page, and without the break this
            // same loop could answer it too.
            break;
        }
    }
    const records::ParsedJournal j = Journal();
    ASSERT_EQ(j.attempts.size(), 1u);
    ASSERT_EQ(j.attempts[0].answers.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(j.attempts[0].answers[i].answer, given[i]);
}

TEST_F(CourseJournal, ALineThatCannotGoInIsSaidAndTheResultStands) {
    fs::create_directories(own_ / records::kCourseJournal);  // a folder where the journal should be
    Register();
    RunSection(1, 0, 5);
    ASSERT_EQ(services.dialogs->shown.size(), 1u);
    EXPECT_EQ(services.dialogs->shown[0].kind, ft::Box::Error);
    EXPECT_NE(services.dialogs->shown[0].text.find((own_ / records::kCourseJournal).string()),
              std::string::npos);
    // The score must survive both on the menu and in the course state, although the line was not
    // written.
    EXPECT_EQ(course->menu->ResultLabel(1).Caption(), "Результат:5");
    EXPECT_EQ(course->state.Section(1).Score, 5);
}

TEST_F(CourseJournal, WithoutAResultsFolderNoJournalIsWritten) {
    course->account.reset();
    // Standing in dir_ makes a journal written by a relative path land where the checks below
    // look.
    fs::current_path(dir_);
    // A file of that name may already be in the root, so the test compares before and after
    // instead of demanding that there is none.
    const bool rootJournal = fs::exists("/course-journal.csv");
    Register();
    RunSection(1, 0, 5);
    EXPECT_FALSE(fs::exists(own_ / records::kCourseJournal));
    EXPECT_FALSE(fs::exists(dir_ / records::kCourseJournal));
    EXPECT_EQ(fs::exists("/course-journal.csv"), rootJournal);
    EXPECT_TRUE(services.dialogs->shown.empty());
}

}  // namespace
}  // namespace course::testing
