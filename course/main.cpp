#include "course/app/course.h"
#include "forms/application.h"

int main() {
    forms::Application app(forms::Services::Real());
    course::Course course(app);
    course::CreateWindows(course);
    return app.Run();
}
