#include "course/app/course.h"
#include "course/app/startup.h"
#include "forms/application.h"
#include "forms/platform.h"
#include "forms/settings.h"

int main() {
    forms::PreferXWayland();
    forms::Application app(forms::Services::Real(), course::CourseIdentity());
    if (!course::EnterResultsFolder(app, forms::ReadResultsFolder())) return 1;
    course::Course course(app);
    course::CreateWindows(course);
    return app.Run();
}
