// The quiz's windows with its pool defined ten times over, in place of quiz/app/windows.cpp,
// for the benchmark alone: start-up and answers should not grow with windows a student never
// sees. The program finds a question window by its name, so the copy numbered by
// KVELT_BENCH_SHOWN_COPY (0-9, default 9, the last and so the farthest to find) takes the
// pool's names and is the one shown; the nine others are named "TFormN.K". Run with each copy
// in turn, every one of the 950 windows is shown.
#include <cstdlib>
#include <deque>
#include <string>

#include "forms/application.h"
#include "quiz/app/main_window.h"
#include "quiz/app/registration_window.h"
#include "quiz/app/result_window.h"
#include "quiz/app/windows.h"
#include "quiz/pages/pool.h"
#include "quiz/pages/quiz_page.h"

namespace quiz {

TForm1& CreateWindows(forms::Application& app) {
    constexpr int kCopies = 10;
    const char* chosen = std::getenv("KVELT_BENCH_SHOWN_COPY");
    const int shown = chosen != nullptr ? std::atoi(chosen) % kCopies : kCopies - 1;
    // A page keeps a reference to its row.
    static std::deque<PoolRow> rows;
    auto& main = app.CreateForm<TForm1>();
    for (int copy = 0; copy < kCopies; ++copy)
        for (auto* third : {&PoolFirstThird, &PoolSecondThird, &PoolLastThird})
            for (const PoolRow& row : third()) {
                rows.push_back(row);
                if (copy != shown) rows.back().window += "." + std::to_string(copy);
                app.CreateForm<QuizPage>(rows.back(), main);
            }
    app.CreateForm<TForm97>(main);
    app.CreateForm<TForm98>(main);
    return main;
}

}  // namespace quiz
