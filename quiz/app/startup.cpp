#include "quiz/app/startup.h"

#include <unistd.h>

#include "forms/runtime.h"
#include "records/error.h"

namespace quiz {

forms::Identity QuizIdentity() {
    return {"ru.kvelt.quiz",
            {":/quiz/icons/ru.kvelt.quiz-48.bgra", ":/quiz/icons/ru.kvelt.quiz-64.bgra",
             ":/quiz/icons/ru.kvelt.quiz-128.bgra"},
            // The main window, 550 x 448 at 405, 259, and the registration window 10, 10 from it,
            // where the questions and the result follow.
            {965, 717}};
}

void EnterProgramFolder() {
    // Should it fail, "Теория" looks in the folder the quiz was started from: the slide show
    // may lie there, and nothing else the quiz does depends on its folder.
    if (chdir(forms::ExecutableDirectory().c_str()) != 0) return;
}

bool SettingsUnderstood(forms::Application& app, const forms::ResultsFolder& setting) {
    if (setting.mistake.empty()) return true;
    app.dialogs().Error("Тест не запущен.\n\n" + setting.mistake + "\n\nОбратитесь к администратору.");
    return false;
}

bool OpenResultsFolder(forms::Application& app, const forms::ResultsFolder& setting,
                       std::optional<records::AccountFolder>& account) {
    const std::string refused = "Тест не запущен: оценку было бы некуда записать.\n\n";
    const std::string ask = "\n\nОбратитесь к администратору.";
    if (!setting.error.empty()) {
        app.dialogs().Error(refused + setting.error + ask);
        return false;
    }
    if (setting.path.empty()) return true;
    try {
        account = records::AccountFolder::Open(setting.path);
        return true;
    } catch (const records::InOutError& e) {
        const std::string origin = setting.source == "KVELT_RESULTS_DIR"
                                       ? "Папку задаёт переменная окружения KVELT_RESULTS_DIR."
                                       : "Папку задаёт строка results_dir= в файле " + setting.source + ".";
        app.dialogs().Error(refused + e.what() + "\n" + origin + ask);
        return false;
    }
}

}  // namespace quiz
