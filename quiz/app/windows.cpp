/*
 * Creates the main window first, because the others take a reference to it, then a page for each
 * pool row, and the result and registration windows last.
 */
#include "quiz/app/windows.h"

#include "forms/application.h"
#include "quiz/app/main_window.h"
#include "quiz/app/registration_window.h"
#include "quiz/app/result_window.h"
#include "quiz/pages/pool.h"
#include "quiz/pages/quiz_page.h"

namespace quiz {

TForm1& CreateWindows(forms::Application& app) {
    auto& main = app.CreateForm<TForm1>();
    for (auto* third : {&PoolFirstThird, &PoolSecondThird, &PoolLastThird})
        for (const PoolRow& row : third()) app.CreateForm<QuizPage>(row, main);
    app.CreateForm<TForm97>(main);
    app.CreateForm<TForm98>(main);
    return main;
}

}  // namespace quiz
