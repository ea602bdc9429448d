#include "course/app/course.h"
#include "course/app/startup.h"
#include "forms/application.h"
#include "startup/platform.h"
#include "startup/settings.h"

int main() {
    startup::PreferXWayland();
    forms::Application app(forms::Services::Real(), course::CourseIdentity());
    if (!course::EnterResultsFolder(app, startup::ReadResultsFolder())) return 1;
    course::Course course(app);
    course::CreateWindows(course);
    return app.Run();
}
