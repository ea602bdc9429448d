#include "course/app/startup.h"

#include <unistd.h>

#include <climits>
#include <string>

namespace course {

forms::Identity CourseIdentity() {
    return {"ru.kvelt.course",
            {":/course/icons/ru.kvelt.course-48.png", ":/course/icons/ru.kvelt.course-64.png",
             ":/course/icons/ru.kvelt.course-128.png"},
            // Every window is 900 x 700 at 10, 10.
            {910, 710}};
}

bool EnterResultsFolder(forms::Application& app, const forms::ResultsFolder& setting) {
    if (!setting.mistake.empty()) {
        app.dialogs().Error("Курс не запущен.\n\n" + setting.mistake + "\n\nОбратитесь к администратору.");
        return false;
    }
    const std::string refused = "Курс не запущен: результаты было бы некуда записать.\n\n";
    if (!setting.error.empty()) {
        app.dialogs().Error(refused + setting.error + "\n\nОбратитесь к администратору.");
        return false;
    }
    std::string folder = setting.path;
    std::string origin;
    if (folder.empty()) {
        char cwd[PATH_MAX];
        folder = getcwd(cwd, sizeof cwd) != nullptr ? cwd : ".";
        origin = "Это папка, из которой запущен курс.";
    } else if (setting.source == "KVELT_RESULTS_DIR") {
        origin = "Папку задаёт переменная окружения KVELT_RESULTS_DIR.";
    } else {
        origin = "Папку задаёт строка results_dir= в файле " + setting.source + ".";
    }
    std::string problem = forms::FolderProblem(folder);
    if (problem.empty() && chdir(folder.c_str()) != 0)
        problem = "Не удалось перейти в папку «" + folder + "».";
    if (problem.empty()) return true;
    app.dialogs().Error(refused + problem + "\n" + origin + "\n\nОбратитесь к администратору.");
    return false;
}

}  // namespace course
