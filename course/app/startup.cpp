/*
 * Settles at start whether the course has a place for its results, and makes that place the
 * current folder. Problems found while reading the settings are refused first; then either the
 * starting folder is tested or the account's own folder is opened inside the configured one. A
 * refusal shows one error box and returns false. The current folder and the umask belong to the
 * whole process, so files created later by relative name depend on this call.
 */
#include "course/app/startup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "records/error.h"

namespace course {

// 910 and 710 are 10 + 900 and 10 + 700, the far edges of the bounds PlaceWindow sets, so the two
// places must change together.
forms::Identity CourseIdentity() {
    return {"ru.kvelt.course",
            {":/course/icons/ru.kvelt.course-48.bgra", ":/course/icons/ru.kvelt.course-64.bgra",
             ":/course/icons/ru.kvelt.course-128.bgra"},
            // Every window is 900 x 700 at 10, 10.
            {910, 710}};
}

bool EnterResultsFolder(forms::Application& app, const forms::ResultsFolder& setting,
                        std::optional<records::AccountFolder>* account) {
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
    // An empty path means no folder was configured. If getcwd fails, "." still names the current
    // folder for the checks below.
    if (folder.empty()) {
        char cwd[PATH_MAX];
        folder = getcwd(cwd, sizeof cwd) != nullptr ? cwd : ".";
        origin = "Это папка, из которой запущен курс.";
    } else if (setting.source == "KVELT_RESULTS_DIR") {
        origin = "Папку задаёт переменная окружения KVELT_RESULTS_DIR.";
    } else {
        origin = "Папку задаёт строка results_dir= в файле " + setting.source + ".";
    }
    std::string problem;
    if (setting.path.empty()) {
        problem = forms::FolderProblem(folder);
        if (problem.empty() && chdir(folder.c_str()) != 0)
            problem = "Не удалось перейти в папку «" + folder + "».";
    } else {
        try {
            records::AccountFolder own = records::AccountFolder::Open(folder);
            // Into the folder that was checked and opened, not into whatever its name leads to now.
            if (fchdir(own.Fd()) != 0)
                throw records::InOutError("Не удалось перейти в папку «" + own.Path() + "».");
            // Teachers read the account's files through its group; others nothing.
            umask(027);
            // The move comes last, so `account` is filled only after the folder change has worked.
            // Without `account`, `own` ends with this block and the current folder stays changed.
            if (account != nullptr) *account = std::move(own);
        } catch (const records::InOutError& e) {
            problem = e.what();
        }
    }
    if (problem.empty()) return true;
    app.dialogs().Error(refused + problem + "\n" + origin + "\n\nОбратитесь к администратору.");
    return false;
}

}  // namespace course
