// Takes the whole course or the whole quiz as a student would, through the programs' own
// start-up, windows and records, with the test seam's boxes and clock: the accounts test runs
// it as real accounts, so that what it writes carries their credentials.
//   kvelt_take_tests course|quiz SURNAME GROUP
// Prints every box shown as "BOX <kind>: <text>" and the longest answer as "LONGEST_MS <n>";
// exits 1 when the program would not have started.
#include <algorithm>
#include <chrono>
#include <iostream>
#include <optional>
#include <string>

#include "course/app/course.h"
#include "course/app/startup.h"
#include "course/menu/main_menu.h"
#include "course/menu/registration.h"
#include "course/tests/question_page.h"
#include "course/theory/theory_window.h"
#include "forms/settings.h"
#include "forms/testing/testing.h"
#include "quiz/app/startup.h"
#include "quiz/testing/answers.h"

namespace {

namespace ft = forms::testing;
using Clock = std::chrono::steady_clock;
long long longest = 0;

template <class F>
void Timed(F&& press) {
    const auto start = Clock::now();
    press();
    longest = std::max<long long>(
        longest, std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

int Report(const ft::TestServices& services, int status) {
    for (const ft::Box& box : services.dialogs->shown)
        std::cout << "BOX " << static_cast<int>(box.kind) << ": " << box.text << "\n";
    std::cout << "LONGEST_MS " << longest << "\n";
    return status;
}

void AnswerCoursePage(course::Course& course, bool right) {
    for (course::QuestionPage* p : course.pages) {
        if (!p->Visible()) continue;
        const course::BankRow& row = p->Row();
        for (std::size_t i = 0; i < p->OptionBoxes.size(); ++i) {
            const bool ticked =
                std::find(row.ticked.begin(), row.ticked.end(), static_cast<int>(i) + 1) != row.ticked.end();
            ft::Tick(*p->OptionBoxes[i], right ? ticked : !ticked);
        }
        if (p->AnswerEdit != nullptr) ft::Type(*p->AnswerEdit, right ? row.accepted.front() : "");
        Timed([&] { ft::Click(*p->Button1); });
        return;
    }
    throw std::logic_error("no question page is shown");
}

int TakeCourse(const std::string& surname, const std::string& group) {
    ft::TestServices services;
    auto& dialogs = *services.dialogs;
    auto& random = *services.random;
    forms::Application app(services.Take());
    std::optional<records::AccountFolder> account;
    if (!course::EnterResultsFolder(app, forms::ReadResultsFolder(), &account)) return Report(services, 1);
    course::Course course(app);
    course.account = std::move(account);
    course::CreateWindows(course);
    app.MainForm()->Show();
    ft::Type(*course.registration->Edit1, surname);
    ft::Type(*course.registration->Edit2, group);
    ft::Click(*course.registration->Button1);
    auto section = [&](int s, int right) {
        random.values.push_back(0);
        // Taken again: Да to losing the earlier result.
        if (course.unsaved.at(static_cast<std::size_t>(s)) && course.state.Section(s).Score > 0)
            dialogs.answers.push_back(true);
        ft::Click(*course.menu->FindAs<forms::Button>("Button" + std::to_string(s)));
        ft::Click(*course.theory.at(s)->FindAs<forms::Button>("Button4"));
        for (int i = 0; i < 5; ++i) AnswerCoursePage(course, i < right);
    };
    section(1, 1);  // failed, then taken again
    for (int s = 1; s <= 4; ++s) section(s, 5);
    ft::Click(*course.menu->Button5);
    for (int i = 0; i < 15; ++i) AnswerCoursePage(course, true);
    ft::Click(*course.menu->Button7);
    // The test seam's boxes stand in for the services the fixture handed over.
    (void)dialogs;
    return Report(services, 0);
}

int TakeQuiz(const std::string& surname, const std::string& group) {
    quiz::testing::QuizFixture quiz;
    std::optional<records::AccountFolder> account;
    if (!quiz::OpenResultsFolder(*quiz.app, forms::ReadResultsFolder(), account))
        return Report(quiz.services, 1);
    quiz.main->SetAccount(std::move(account));
    quiz.Register(group, surname);
    for (int i = 0; i < 30; ++i) {
        quiz::QuizPage* page = quiz.ShownPage();
        if (page == nullptr) throw std::logic_error("no question window is shown");
        quiz::testing::AnswerRight(*page);
        Timed([&] { ft::Click(ft::Get<forms::Button>(*page, "Button1")); });
    }
    return Report(quiz.services, 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: kvelt_take_tests course|quiz SURNAME GROUP\n";
        return 2;
    }
    const std::string what = argv[1];
    try {
        return what == "course" ? TakeCourse(argv[2], argv[3]) : TakeQuiz(argv[2], argv[3]);
    } catch (const std::exception& e) {
        std::cerr << "kvelt_take_tests: " << e.what() << "\n";
        return 3;
    }
}
