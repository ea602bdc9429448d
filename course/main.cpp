/*
 * Starts the program: the results folder is entered before the course and its windows are created,
 * and a failure there ends the process with code 1.
 */
#include "course/app/course.h"
#include "course/app/startup.h"
#include "forms/application.h"
#include "forms/platform.h"
#include "forms/settings.h"

int main() {
    forms::PreferXWayland();
    forms::Application app(forms::Services::Real(), course::CourseIdentity());
    std::optional<records::AccountFolder> account;
    if (!course::EnterResultsFolder(app, forms::ReadResultsFolder(), &account)) return 1;
    course::Course course(app);
    // Handed over before the windows are created; the local account must not be used after the
    // move.
    course.account = std::move(account);
    course::CreateWindows(course);
    return app.Run();
}
