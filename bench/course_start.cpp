// The course's start-up as main.cpp does it, stopped once the registration window is painted.
#include "bench/paint.h"
#include "course/app/course.h"
#include "forms/application.h"
#include "forms/form.h"

int main() {
    const auto start = bench::Clock::now();
    forms::Application app(forms::Services::Real());
    course::Course course(app);
    course::CreateWindows(course);
    app.MainForm()->Show();
    bench::Paint(*app.MainForm()->Widget());
    bench::Report(start);
}
