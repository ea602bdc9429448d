#include "quiz/app/startup.h"

#include <unistd.h>

#include "forms/runtime.h"

namespace quiz {

forms::Identity QuizIdentity() {
    return {"ru.kvelt.quiz",
            {":/quiz/icons/ru.kvelt.quiz-48.png", ":/quiz/icons/ru.kvelt.quiz-64.png",
             ":/quiz/icons/ru.kvelt.quiz-128.png"},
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

std::string JournalFolder(forms::Application& app, const forms::ResultsFolder& setting) {
    if (!setting.error.empty())
        app.dialogs().Error(setting.error + "\nОценки не будут записаны в журнал; они видны на экране.");
    return setting.path;
}

}  // namespace quiz
