// One answer, from the click to the next window painted, paired in the same process with
// a reference swap: hide a plain Qt copy of the window answered, show and paint a copy of
// the window the answer shows. The copies are made from a second instance of the program
// and built hidden beforehand. Both are timed once for a window never shown before and
// once for one shown before.
//   bench_answer course|quiz   prints the mean times in microseconds
//   SHOTS=DIR bench_answer ... also saves each copy beside the window it copies, to compare
#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/paint.h"
#include "bench/replica.h"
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

// The mean: answers go to windows of different kinds, some twice as costly to paint as
// others, and each answer is paired with a copy of its own window.
double Mean(const Micros& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return v.empty() ? 0 : sum / static_cast<double>(v.size());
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

// Clicks, and waits until what the click newly showed is painted on the screen. Not inlined,
// so that a profiler can collect it alone (valgrind --toggle-collect='*TimedClick*').
template <class ClickFn>
[[gnu::noinline]] double TimedClick(const forms::Application& app, ClickFn click) {
    const std::vector<forms::Form*> before = VisibleForms(app);
    bench::Read();
    const auto start = bench::Clock::now();
    click();
    for (forms::Form* f : VisibleForms(app))
        if (std::find(before.begin(), before.end(), f) == before.end()) {
            bench::Paint(*f->Widget());
            bench::UntilOnScreen(*f->Widget());
        }
    return Since(start);
}

// The pointer in a corner of the screen, off every window, for the program and the copies alike:
// a window mapped under it gets pointer events that one mapped elsewhere does not.
void ParkPointer() {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        QCursor::setPos(screen->geometry().bottomRight());
}

// Plain copies, built hidden in the order the answers show them; each swap shows the next one
// where the program showed its window.
class References {
public:
    void Add(const forms::Form& form) {
        if (windows_.empty()) ParkPointer();
        ft::Settle();
        windows_.push_back(bench::Replica(*form.Widget()));
        if (qEnvironmentVariableIsSet("SHOTS")) {
            windows_.back()->show();
            bench::Paint(*windows_.back());
            const QString dir = qEnvironmentVariable("SHOTS");
            windows_.back()->grab().save(dir + "/ref_" + QString::fromStdString(form.Name()) + ".png");
            form.Widget()->grab().save(dir + "/prog_" + QString::fromStdString(form.Name()) + ".png");
            windows_.back()->hide();
        }
    }
    // Shows the first window again, untimed: a round starts.
    void Restart() {
        if (shown_ >= 0) windows_[static_cast<std::size_t>(shown_)]->hide();
        shown_ = 0;
        windows_.front()->show();
        bench::Paint(*windows_.front());
    }
    [[gnu::noinline]] double Swap() {
        QWidget& from = *windows_[static_cast<std::size_t>(shown_)];
        QWidget& to = *windows_[static_cast<std::size_t>(++shown_)];
        bench::Read();
        // The program's window, shown by the answer just timed, is placed by now. The copy's
        // client area goes where the program's is (a move of the frame would have Qt ask the
        // window manager for the frame as the copy shows).
        if (const QWidget* program = bench::LastShown();
            program != nullptr && program->isVisible() && to.geometry() != program->geometry()) {
            to.setGeometry(program->geometry());
            bench::Read();
        }
        const auto start = bench::Clock::now();
        from.hide();
        to.show();
        bench::Paint(to);
        bench::UntilOnScreen(to);
        return Since(start);
    }

private:
    std::vector<std::unique_ptr<QWidget>> windows_;
    int shown_ = -1;
};

struct Figures {
    Micros program[2], reference[2];  // [0]: never shown before, [1]: shown before
};

// A course with registration done and the menu shown.
struct CourseRun {
    CourseRun() : app(services.Take()), course(app) {
        course::CreateWindows(course);
        app.MainForm()->Show();
        ft::Type(*course.registration->Edit1, "Иванов");
        ft::Type(*course.registration->Edit2, "ИКТ-21");
        ft::Click(*course.registration->Button1);
        ft::Settle();
    }
    ft::TestServices services;
    forms::Application app;
    course::Course course;
};

// Copies of the pages of section 1 along path 0, from another course, each shown once there.
void CoursePages(References& refs) {
    CourseRun other;
    std::string name = "TVopros1_1";
    for (int i = 0; i < 5 && !name.empty(); ++i) {
        course::QuestionPage& page = other.course.Page(name);
        course::Course::Go(*other.course.menu, page);
        refs.Add(page);
        course::Course::Go(page, *other.course.menu);
        name = page.Row().next;
    }
}

void CourseAnswers(Figures& figures, References& refs) {
    CoursePages(refs);
    CourseRun run;
    auto& [services, app, course] = run;
    for (int round = 0; round < 2; ++round) {
        services.random->values.push_back(0);  // the same path both times
        // The second time, the course asks whether the test passed is to be taken again: yes.
        if (round > 0) services.dialogs->answers = {true};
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

int QuizQuestion(int i) {
    return (i * 37 + 11) % 95;
}

// Copies of the thirty windows the answers show, from another quiz, each shown once there.
void QuizPages(References& refs) {
    quiz::testing::QuizFixture other;
    for (int i = 0; i < 30; ++i) {
        quiz::QuizPage& page = other.Page(QuizQuestion(i));
        page.Show();
        refs.Add(page);
        page.Hide();
    }
}

void QuizAnswers(Figures& figures, References& refs) {
    QuizPages(refs);
    quiz::testing::QuizFixture quiz;
    for (int round = 0; round < 2; ++round) {
        // The same thirty questions both times.
        for (int i = 0; i < 30; ++i) quiz.services.random->values.push_back(QuizQuestion(i));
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
    References refs;
    Figures figures;
    if (course)
        CourseAnswers(figures, refs);
    else
        QuizAnswers(figures, refs);
    std::printf("new_us=%.1f ref_new_us=%.1f again_us=%.1f ref_again_us=%.1f\n", Mean(figures.program[0]),
                Mean(figures.reference[0]), Mean(figures.program[1]), Mean(figures.reference[1]));
    std::fflush(stdout);
    std::_Exit(0);
}
