#include "forms/application.h"
#include "quiz/app/windows.h"

int main() {
    forms::Application app(forms::Services::Real());
    quiz::CreateWindows(app);
    return app.Run();
}
