// One page of a theory window turned, from the click of its button until the window is
// painted, against the same view showing a page of 500 characters (read and laid out at each
// showing, as every page was before pages were kept). One fresh course per run:
//   first    a page of the open section never shown, the student having read the first one
//            (the event loop idle, as it is while a student reads)
//   at once  a page never shown, clicked before the event loop was idle at all
//   revisit  a page shown before
//   bench_theory SHORT.html   prints the medians of this run in microseconds
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/paint.h"
#include "course/app/course.h"
#include "course/menu/main_menu.h"
#include "course/menu/registration.h"
#include "course/theory/theory_window.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/testing/testing.h"

namespace {

namespace ft = forms::testing;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

template <class Step>
[[gnu::noinline]] double Timed(forms::Form& window, Step step, bool idleFirst = true) {
    if (idleFirst) bench::Drain();
    const auto start = bench::Clock::now();
    step();
    bench::Paint(*window.Widget());
    return std::chrono::duration<double, std::micro>(bench::Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_theory SHORT.html\n");
        return 2;
    }
    const std::string shortPage = argv[1];
    ft::TestServices services;
    forms::Application app(services.Take());
    course::Course course(app);
    course::CreateWindows(course);
    app.MainForm()->Show();
    ft::Type(*course.registration->Edit1, "Иванов");
    ft::Type(*course.registration->Edit2, "ИКТ-21");
    ft::Click(*course.registration->Button1);
    ft::Settle();

    // Section 2 (four pages): opened and a new page clicked at once.
    ft::Click(*course.menu->FindAs<forms::Button>("Button2"));
    course::TheoryWindow& second = *course.theory.at(2);
    const double atOnce = Timed(
        second, [&] { ft::Click(*second.FindAs<forms::Button>("Button3")); }, false);
    ft::Click(*second.FindAs<forms::Button>("Button6"));
    ft::Settle();

    // Section 1: opened, the first page read, then the others.
    ft::Click(*course.menu->Button1);
    course::TheoryWindow& first = *course.theory.at(1);
    bench::Paint(*first.Widget());
    bench::Drain();
    forms::WebView& view = *first.WebBrowser1;
    std::vector<double> shortPages, revisits;
    const double firstVisit = Timed(first, [&] { ft::Click(*first.FindAs<forms::Button>("Button2")); });
    shortPages.push_back(Timed(first, [&] { view.Navigate(shortPage); }));
    const char* order[] = {"Button1", "Button3", "Button2"};
    for (int round = 0; round < 7; ++round) {
        for (const char* button : order) {
            revisits.push_back(Timed(first, [&] { ft::Click(*first.FindAs<forms::Button>(button)); }));
            shortPages.push_back(Timed(first, [&] { view.Navigate(shortPage); }));
        }
    }
    std::printf("short_us=%.0f first_us=%.0f at_once_us=%.0f revisit_us=%.0f\n", Median(shortPages),
                firstVisit, atOnce, Median(revisits));
    std::fflush(stdout);
    std::_Exit(0);
}
