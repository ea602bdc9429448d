// Peak memory after a whole quiz test or a whole course, in one process, as a student takes
// them: every window the run shows is painted, as a screen shows it.
//   bench_whole quiz     registration, thirty answers, the result
//   bench_whole course   registration; each section's theory, every page of it, and its test;
//                        the final test; the results file written; the summary
// Prints maxrss_kib (the peak resident memory of the whole run) and windows (how many
// windows were shown). What differs from the program's main(): the test services stand in
// for the dialogs, clock and random source (a box is recorded, not drawn), and the
// controls are driven through forms/testing rather than by X events.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/paint.h"
#include "course/app/course.h"
#include "course/app/startup.h"
#include "course/menu/main_menu.h"
#include "course/menu/registration.h"
#include "course/tests/question_page.h"
#include "course/theory/theory_window.h"
#include "forms/form.h"
#include "forms/testing/testing.h"
#include "quiz/app/main_window.h"
#include "quiz/app/startup.h"
#include "quiz/app/windows.h"
#include "quiz/testing/answers.h"

namespace {

namespace ft = forms::testing;

long NowKib() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Paints what a step newly showed, and lets Qt deliver what the step queued.
class Painter {
public:
    explicit Painter(const forms::Application& app) : app_(app) {}
    template <class Step>
    void operator()(Step step) {
        std::vector<const forms::Form*> before;
        for (const auto& f : app_.Forms())
            if (f->Visible()) before.push_back(f.get());
        step();
        for (const auto& f : app_.Forms())
            if (f->Visible() && std::find(before.begin(), before.end(), f.get()) == before.end()) {
                bench::Paint(*f->Widget());
                ++shown;
            }
        bench::Drain();
        if (trace_)
            std::fprintf(stderr, "%d %s peak %ld now %ld\n", shown, Top().c_str(), bench::MaxRssKib(),
                         NowKib());
    }
    int shown = 0;

private:
    std::string Top() const {
        for (const auto& f : app_.Forms())
            if (f->Visible()) return f->Name();
        return "-";
    }
    const forms::Application& app_;
    // TRACE=1: the peak after every step, on stderr.
    bool trace_ = std::getenv("TRACE") != nullptr;
};

int QuizQuestion(int i) {
    return (i * 37 + 11) % 95;
}

int WholeQuiz() {
    ft::TestServices services;
    forms::Application app(services.Take(), quiz::QuizIdentity());
    quiz::TForm1& main = quiz::CreateWindows(app);
    Painter paint(app);
    paint([&] { main.Show(); });
    for (int i = 0; i < 30; ++i) services.random->values.push_back(QuizQuestion(i));
    paint([&] { ft::Click(ft::Get<forms::Button>(main, "Button1")); });
    quiz::TForm98& registration = main.Registration();
    ft::Type(ft::Get<forms::Edit>(registration, "Edit1"), "ТС-41");
    ft::Type(ft::Get<forms::Edit>(registration, "Edit2"), "Иванова");
    paint([&] { ft::Click(ft::Get<forms::Button>(registration, "Button1")); });
    for (int answer = 0; answer < 30; ++answer) {
        quiz::QuizPage* page = nullptr;
        for (const auto& f : app.Forms())
            if (auto* p = dynamic_cast<quiz::QuizPage*>(f.get()); p != nullptr && p->Visible()) page = p;
        if (page == nullptr) return -1;
        quiz::testing::AnswerRight(*page);
        paint([&] { ft::Click(ft::Get<forms::Button>(*page, "Button1")); });
    }
    return main.Result().Visible() ? paint.shown : -1;
}

course::QuestionPage* ShownPage(const course::Course& course) {
    for (course::QuestionPage* p : course.pages)
        if (p->Visible()) return p;
    return nullptr;
}

int WholeCourse() {
    // The results file goes into a folder of its own, as into a class folder.
    char folder[] = "/tmp/bench_whole_XXXXXX";
    if (mkdtemp(folder) == nullptr || chdir(folder) != 0) return -1;
    ft::TestServices services;
    forms::Application app(services.Take(), course::CourseIdentity());
    course::Course course(app);
    course::CreateWindows(course);
    Painter paint(app);
    paint([&] { app.MainForm()->Show(); });
    ft::Type(*course.registration->Edit1, "Иванов");
    ft::Type(*course.registration->Edit2, "ИКТ-21");
    paint([&] { ft::Click(*course.registration->Button1); });
    for (int section = 1; section <= 4; ++section) {
        services.random->values.push_back(section % 2);
        paint([&] { ft::Click(*course.menu->FindAs<forms::Button>("Button" + std::to_string(section))); });
        course::TheoryWindow& theory = *course.theory.at(section);
        forms::Button* start = nullptr;
        for (const auto& c : theory.Controls()) {
            auto* b = dynamic_cast<forms::Button*>(c.get());
            if (b == nullptr || b->Caption() == "Назад") continue;
            if (b->Caption() == "Перейти к тесту")
                start = b;
            else
                paint([&] { ft::Click(*b); });
        }
        if (start == nullptr) return -1;
        paint([&] { ft::Click(*start); });
        for (int i = 0; i < 5; ++i) {
            course::QuestionPage* page = ShownPage(course);
            if (page == nullptr) return -1;
            for (int box : page->Row().ticked)
                ft::Tick(*page->OptionBoxes.at(static_cast<std::size_t>(box - 1)));
            if (page->AnswerEdit != nullptr) ft::Type(*page->AnswerEdit, page->Row().accepted.front());
            paint([&] { ft::Click(*page->Button1); });
        }
    }
    paint([&] { ft::Click(*course.menu->Button5); });
    for (int i = 0; i < 15; ++i) {
        course::QuestionPage* page = ShownPage(course);
        if (page == nullptr) return -1;
        for (int box : page->Row().ticked) ft::Tick(*page->OptionBoxes.at(static_cast<std::size_t>(box - 1)));
        if (page->AnswerEdit != nullptr) ft::Type(*page->AnswerEdit, page->Row().accepted.front());
        paint([&] { ft::Click(*page->Button1); });
    }
    paint([&] { ft::Click(*course.menu->Button7); });
    const bool summary = app.FindForm("Tfinal")->Visible();
    std::filesystem::remove_all(folder);
    return summary ? paint.shown : -1;
}

}  // namespace

int main(int argc, char** argv) {
    const bool course = argc > 1 && std::strcmp(argv[1], "course") == 0;
    const int shown = course ? WholeCourse() : WholeQuiz();
    if (shown < 0) {
        std::fprintf(stderr, "bench_whole: the run did not end as a student's does\n");
        return 1;
    }
    // SMAPS=FILE: where the resident memory lies, mapping by mapping.
    if (const char* dump = std::getenv("SMAPS")) {
        std::ifstream in("/proc/self/smaps");
        std::ofstream(dump) << in.rdbuf();
    }
    std::printf("windows=%d maxrss_kib=%ld\n", shown, bench::MaxRssKib());
    std::fflush(stdout);
    std::_Exit(0);
}
