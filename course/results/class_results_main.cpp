// kvelt-results, the menu entry «Результаты группы»: writes the report of the configured
// results folder into the user's cache folder and hands it to the default browser through
// xdg-open; says in a box why not when it cannot. The box is the only window, so this
// program links the window layer; what it shows is built without it.
#include <spawn.h>

#include <cstdlib>
#include <string>

#include "course/results/class_results.h"
#include "forms/application.h"
#include "forms/settings.h"

extern char** environ;

int main() {
    const forms::ResultsFolder folder = forms::ReadResultsFolder();
    course::ClassResults built = course::BuildClassResults(
        folder.path, folder.source.empty() ? forms::ConfigFile() : folder.source, folder.error,
        course::ReportCacheFolder([](const char* name) { return std::getenv(name); }));
    if (built.problem.empty()) {
        std::string program = "xdg-open";
        char* args[] = {program.data(), built.report.data(), nullptr};
        pid_t pid = 0;
        // Not waited for: with some desktops xdg-open stays until the browser closes.
        if (::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, args, environ) == 0) return 0;
        built.problem = "Отчёт записан в " + built.report +
                        ", но открыть его не удалось: нет программы xdg-open (пакет xdg-utils).";
    }
    forms::Identity identity;
    identity.name = "ru.kvelt.results";  // the menu entry's, so the box is grouped under it
    forms::Application app(forms::Services::Real(), identity);
    app.dialogs().Information(built.problem);
    return 1;
}
