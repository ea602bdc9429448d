// One answer, from the click to the next window painted, against a bare window switch.
// Only the click and the painting are timed (manual time); setting the answer and
// starting a new round are the student's part and stay outside.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bench/paint.h"
#include "course/app/course.h"
#include "course/menu/main_menu.h"
#include "course/menu/registration.h"
#include "course/tests/question_page.h"
#include "course/theory/theory_window.h"
#include "forms/form.h"
#include "forms/testing/testing.h"
#include "quiz/testing/answers.h"

namespace {

namespace ft = forms::testing;

std::vector<forms::Form*> VisibleForms(const forms::Application& app) {
    std::vector<forms::Form*> shown;
    for (const auto& f : app.Forms())
        if (f->Visible()) shown.push_back(f.get());
    return shown;
}

// Clicks and paints what the click newly showed; returns the seconds it took.
template <class ClickFn>
double TimedClick(const forms::Application& app, ClickFn click) {
    const std::vector<forms::Form*> before = VisibleForms(app);
    const auto start = bench::Clock::now();
    click();
    for (forms::Form* f : VisibleForms(app))
        if (std::find(before.begin(), before.end(), f) == before.end()) bench::Paint(*f->Widget());
    return std::chrono::duration<double>(bench::Clock::now() - start).count();
}

void BM_BareSwitch(benchmark::State& state) {
    int argc = 1;
    char name[] = "bare";
    char* argv[] = {name, nullptr};
    auto app = QCoreApplication::instance() ? nullptr : std::make_unique<QApplication>(argc, argv);
    QWidget a, b;
    a.resize(900, 700);
    b.resize(900, 700);
    a.show();
    bench::Paint(a);
    QWidget* from = &a;
    QWidget* to = &b;
    for (auto _ : state) {
        const auto start = bench::Clock::now();
        from->hide();
        to->show();
        bench::Paint(*to);
        state.SetIterationTime(std::chrono::duration<double>(bench::Clock::now() - start).count());
        std::swap(from, to);
    }
}

void BM_CourseAnswer(benchmark::State& state) {
    ft::TestServices services;
    forms::Application app(services.Take());
    course::Course course(app);
    course::CreateWindows(course);
    app.MainForm()->Show();
    ft::Type(*course.registration->Edit1, "Иванов");
    ft::Type(*course.registration->Edit2, "ИКТ-21");
    ft::Click(*course.registration->Button1);
    ft::Settle();

    auto shownPage = [&]() -> course::QuestionPage* {
        for (course::QuestionPage* p : course.pages)
            if (p->Visible()) return p;
        return nullptr;
    };
    for (auto _ : state) {
        course::QuestionPage* page = shownPage();
        if (page == nullptr) {  // a new round of section 1 from the menu
            ft::Click(*course.menu->Button1);
            ft::Click(*course.theory.at(1)->FindAs<forms::Button>("Button4"));
            ft::Settle();
            page = shownPage();
            if (page == nullptr) {
                state.SkipWithError("no question page after starting the test");
                break;
            }
        }
        if (page->AnswerEdit != nullptr) ft::Type(*page->AnswerEdit, page->Row().accepted.front());
        for (int box : page->Row().ticked) ft::Tick(*page->OptionBoxes.at(static_cast<std::size_t>(box - 1)));
        state.SetIterationTime(TimedClick(app, [&] { ft::Click(*page->Button1); }));
    }
}

void BM_QuizAnswer(benchmark::State& state) {
    quiz::testing::QuizFixture quiz;
    quiz.Register();
    ft::Settle();
    for (auto _ : state) {
        quiz::QuizPage* page = quiz.ShownPage();
        if (page == nullptr) {  // the result is shown: leave it and register again
            quiz.services.dialogs->answers = {true};
            ft::Click(ft::Get<forms::Button>(quiz.Result(), "Button1"));
            quiz.Register();
            ft::Settle();
            page = quiz.ShownPage();
            if (page == nullptr) {
                state.SkipWithError("no question window after registering");
                break;
            }
        }
        quiz::testing::AnswerRight(*page);
        state.SetIterationTime(
            TimedClick(*quiz.app, [&] { ft::Click(ft::Get<forms::Button>(*page, "Button1")); }));
    }
}

}  // namespace

BENCHMARK(BM_BareSwitch)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_CourseAnswer)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_QuizAnswer)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(0.5);

BENCHMARK_MAIN();
