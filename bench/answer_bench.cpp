// One answer, from the click to the next window painted, paired in the same process with
// a reference swap: hide one plain window of about ten controls, show and paint another.
// Both are timed once for a window never shown before and once for one shown before.
//   bench_answer course|quiz   prints the medians in microseconds
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/paint.h"
#include "bench/reference.h"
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
using Micros = std::vector<double>;

double Median(Micros v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double Since(bench::Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(bench::Clock::now() - start).count();
}

std::vector<forms::Form*> VisibleForms(const forms::Application& app) {
    std::vector<forms::Form*> shown;
    for (const auto& f : app.Forms())
        if (f->Visible()) shown.push_back(f.get());
    return shown;
}

// Clicks and paints what the click newly showed.
template <class ClickFn>
double TimedClick(const forms::Application& app, ClickFn click) {
    const std::vector<forms::Form*> before = VisibleForms(app);
    const auto start = bench::Clock::now();
    click();
    for (forms::Form* f : VisibleForms(app))
        if (std::find(before.begin(), before.end(), f) == before.end()) bench::Paint(*f->Widget());
    return Since(start);
}

// Plain windows built hidden at start-up; each swap shows the next one.
class References {
public:
    References() {
        for (int i = 0; i < 32; ++i) windows_.push_back(bench::TenControlWindow(i));
    }
    // Shows the first window again, untimed: a round starts.
    void Restart() {
        if (shown_ >= 0) windows_[static_cast<std::size_t>(shown_)]->hide();
        shown_ = 0;
        windows_.front()->show();
        bench::Paint(*windows_.front());
    }
    double Swap() {
        QWidget& from = *windows_[static_cast<std::size_t>(shown_)];
        QWidget& to = *windows_[static_cast<std::size_t>(++shown_)];
        const auto start = bench::Clock::now();
        from.hide();
        to.show();
        bench::Paint(to);
        return Since(start);
    }

private:
    std::vector<std::unique_ptr<QWidget>> windows_;
    int shown_ = -1;
};

struct Figures {
    Micros program[2], reference[2];  // [0]: never shown before, [1]: shown before
};

void CourseAnswers(Figures& figures, References& refs) {
    ft::TestServices services;
    forms::Application app(services.Take());
    course::Course course(app);
    course::CreateWindows(course);
    app.MainForm()->Show();
    ft::Type(*course.registration->Edit1, "Иванов");
    ft::Type(*course.registration->Edit2, "ИКТ-21");
    ft::Click(*course.registration->Button1);
    ft::Settle();
    for (int round = 0; round < 2; ++round) {
        services.random->values.push_back(0);  // the same path both times
        ft::Click(*course.menu->Button1);
        ft::Click(*course.theory.at(1)->FindAs<forms::Button>("Button4"));
        ft::Settle();
        refs.Restart();
        // Four answers lead to the next page; the fifth back to the menu.
        for (int answer = 0; answer < 5; ++answer) {
            course::QuestionPage* page = nullptr;
            for (course::QuestionPage* p : course.pages)
                if (p->Visible()) page = p;
            if (page == nullptr) return;
            if (page->AnswerEdit != nullptr) ft::Type(*page->AnswerEdit, page->Row().accepted.front());
            for (int box : page->Row().ticked)
                ft::Tick(*page->OptionBoxes.at(static_cast<std::size_t>(box - 1)));
            const double us = TimedClick(app, [&] { ft::Click(*page->Button1); });
            if (answer == 4) break;
            figures.program[round].push_back(us);
            figures.reference[round].push_back(refs.Swap());
        }
    }
}

void QuizAnswers(Figures& figures, References& refs) {
    quiz::testing::QuizFixture quiz;
    for (int round = 0; round < 2; ++round) {
        // The same thirty questions both times.
        for (int i = 0; i < 30; ++i) quiz.services.random->values.push_back((i * 37 + 11) % 95);
        quiz.Register();
        ft::Settle();
        refs.Restart();
        for (int answer = 0; answer < 30; ++answer) {
            quiz::QuizPage* page = quiz.ShownPage();
            if (page == nullptr) return;
            quiz::testing::AnswerRight(*page);
            const double us =
                TimedClick(*quiz.app, [&] { ft::Click(ft::Get<forms::Button>(*page, "Button1")); });
            if (answer == 29) break;  // the last answer shows the result
            figures.program[round].push_back(us);
            figures.reference[round].push_back(refs.Swap());
        }
        quiz.services.dialogs->answers = {true};
        ft::Click(ft::Get<forms::Button>(quiz.Result(), "Button1"));
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bool course = argc > 1 && std::strcmp(argv[1], "course") == 0;
    // The layer's application starts Qt; the references need it first.
    ft::TestServices services;
    auto keepQt = std::make_unique<forms::Application>(services.Take());
    References refs;
    Figures figures;
    if (course)
        CourseAnswers(figures, refs);
    else
        QuizAnswers(figures, refs);
    std::printf("new_us=%.1f ref_new_us=%.1f again_us=%.1f ref_again_us=%.1f\n", Median(figures.program[0]),
                Median(figures.reference[0]), Median(figures.program[1]), Median(figures.reference[1]));
    std::fflush(stdout);
    std::_Exit(0);
}
