#include "forms/application.h"

#include <QApplication>
#include <QFont>
#include <QWidget>
#include <exception>

#include "forms/form.h"
#include "forms/input_gate.h"

namespace forms {
namespace {

// Qt needs argc/argv; the programs read no arguments, so Qt is given none.
int qtArgc = 1;
char qtName[] = "kvelt";
char* qtArgv[] = {qtName, nullptr};

void EnsureQt() {
    if (QCoreApplication::instance() != nullptr) return;
    static QApplication* app = new QApplication(qtArgc, qtArgv);
    QApplication::setQuitOnLastWindowClosed(false);
    InstallInputGate();
    // The windows are drawn for these faces; the substitutes hold Cyrillic.
    QFont::insertSubstitutions("MS Sans Serif", {"Liberation Sans", "Arial", "DejaVu Sans"});
    QFont::insertSubstitutions("Arbat",
                               {"PT Sans Narrow", "Liberation Sans Narrow", "DejaVu Sans Condensed"});
    QFont base("MS Sans Serif");
    base.setPixelSize(11);
    QApplication::setFont(base);
    (void)app;
}

}  // namespace

Application::Application(Services services) : services_(std::move(services)) {
    EnsureQt();
}

Application::~Application() {
    active_ = nullptr;
    // Later windows may refer to earlier ones while they go.
    while (!forms_.empty()) forms_.pop_back();
}

void Application::Adopt(std::unique_ptr<Form> form) {
    Form& ref = *form;
    forms_.push_back(std::move(form));
    Guard([&] { ref.FormCreate(); });
}

Form* Application::FindForm(const std::string& name) const {
    for (const auto& f : forms_)
        if (f->Name() == name) return f.get();
    return nullptr;
}

std::vector<std::string> Application::VisibleForms() const {
    std::vector<std::string> names;
    for (const auto& f : forms_)
        if (f->Visible()) names.push_back(f->Name());
    return names;
}

int Application::Run() {
    if (forms_.empty() || terminated_) return 0;
    MainForm()->Show();
    running_ = true;
    int code = QApplication::exec();
    running_ = false;
    return code;
}

void Application::Guard(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        services_.dialogs->Error(e.what());
    } catch (...) {
        services_.dialogs->Error("Непредвиденная ошибка");
    }
}

void Application::Activated(Form& form) {
    if (active_ == &form || !form.Visible()) return;
    active_ = &form;
    Guard([&] { form.FormActivate(); });
}

void Application::Hidden(Form& form) {
    if (active_ == &form) active_ = nullptr;
}

void Application::MainClosed() {
    terminated_ = true;
    for (const auto& f : forms_)
        if (f->Visible()) f->Widget()->hide();
    if (running_) QApplication::quit();
}

}  // namespace forms
