// The quiz's start-up as main.cpp does it, stopped once the main window is painted.
#include "bench/paint.h"
#include "forms/application.h"
#include "forms/form.h"
#include "quiz/app/main_window.h"
#include "quiz/app/windows.h"

int main() {
    const auto start = bench::Clock::now();
    forms::Application app(forms::Services::Real());
    quiz::TForm1& main = quiz::CreateWindows(app);
    main.Show();
    bench::Paint(*main.Widget());
    bench::Report(start);
}
