#include "forms/application.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QWidget>
#include <exception>

#include "forms/form.h"
#include "forms/input_gate.h"

namespace forms {
namespace {

// Qt needs argc/argv; the programs read no arguments, so Qt is given only a name.
int qtArgc = 1;
char qtName[64] = "kvelt";
char* qtArgv[] = {qtName, nullptr};

void EnsureQt(const Identity& identity) {
    if (QCoreApplication::instance() != nullptr) return;
    // X11 takes the window class's instance part from argv[0] and its class part from the
    // application name, both before the first window.
    if (!identity.name.empty()) qtName[identity.name.copy(qtName, sizeof qtName - 1)] = '\0';
    static QApplication* app = new QApplication(qtArgc, qtArgv);
    QApplication::setQuitOnLastWindowClosed(false);
    InstallInputGate();
    if (!identity.name.empty()) {
        QApplication::setApplicationName(QString::fromStdString(identity.name));
        QApplication::setDesktopFileName(QString::fromStdString(identity.name));
    }
    if (!identity.icons.empty()) {
        QIcon icon;
        for (const std::string& file : identity.icons) icon.addFile(QString::fromStdString(file));
        QApplication::setWindowIcon(icon);
    }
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

Application::Application(Services services, const Identity& identity) : services_(std::move(services)) {
    EnsureQt(identity);
}

Application::~Application() {
    active_ = nullptr;
    // Later windows may refer to earlier ones while they go.
    while (!forms_.empty()) forms_.pop_back();
}

void Application::Adopt(std::unique_ptr<Form> form) {
    Form& ref = *form;
    forms_.push_back(std::move(form));
    if (!ref.onDemand_) ref.Create();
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
