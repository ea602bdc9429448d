#include <cstdlib>

#include "forms/application.h"
#include "forms/platform.h"
#include "forms/settings.h"
#include "quiz/app/main_window.h"
#include "quiz/app/slide_show.h"
#include "quiz/app/startup.h"
#include "quiz/app/windows.h"

int main() {
    forms::PreferXWayland();
    // Read before leaving the folder the quiz was started from: a relative setting is taken from it.
    const forms::ResultsFolder setting = forms::ReadResultsFolder();
    forms::Application app(forms::Services::Real(), quiz::QuizIdentity());
    if (!quiz::SettingsUnderstood(app, setting)) return 1;
    std::optional<records::AccountFolder> account;
    if (!quiz::OpenResultsFolder(app, setting, account)) return 1;
    quiz::EnterProgramFolder();
    quiz::TForm1& main = quiz::CreateWindows(app);
    main.SetAccount(std::move(account));
    main.SetSlideShowCacheFolder(quiz::SlideShowCacheFolder(std::getenv));
    return app.Run();
}
