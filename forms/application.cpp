#include "forms/application.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <exception>
#include <map>
#include <utility>

#include "forms/control_util.h"
#include "forms/form.h"
#include "forms/form_widget.h"
#include "forms/lazy_icon.h"
#include "forms/platform.h"
#include "forms/release.h"
#include "forms/x11.h"

namespace forms {
namespace {

// The rule of the Application that lives now (one at a time): it sees every event first,
// before any filter of Qt's own (the accessibility bridge installs one and holds keys in it).
PressRule* liveRule = nullptr;
Application* liveApp = nullptr;

class QtApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        // A window about to be painted: the buffers of the windows hidden before go first. (A
        // window hidden is told so by an expose too, of nothing.)
        if (event->type() == QEvent::Expose && liveApp != nullptr && receiver->isWindowType() &&
            static_cast<QWindow*>(receiver)->isExposed())
            liveApp->ReleaseHiddenBuffers();
        PressRule* rule = liveRule;
        if (rule != nullptr && !rule->Admits(receiver, event)) {
            event->accept();  // taken: no shortcut and no other window acts on it either
            return true;
        }
        const bool done = QApplication::notify(receiver, event);
        if (rule != nullptr && rule == liveRule) rule->Delivered(receiver, event);
        return done;
    }
};

// Qt needs argc/argv; the programs read no arguments, so Qt is given only a name.
int qtArgc = 1;
char qtName[64] = "kvelt";
char* qtArgv[] = {qtName, nullptr};

// The windows are drawn for these faces; the substitutes hold Cyrillic.
struct Substitutes {
    const char* face;
    QStringList installed;
};
const Substitutes kSubstitutes[] = {
    {"MS Sans Serif", {"Liberation Sans", "Arial", "DejaVu Sans"}},
    {"Arbat", {"PT Sans Narrow", "Liberation Sans Narrow", "DejaVu Sans Condensed"}},
};

void EnsureQt(const Identity& identity) {
    if (QCoreApplication::instance() != nullptr) return;
    // X11 takes the window class's instance part from argv[0] and its class part from the
    // application name, both before the first window.
    if (!identity.name.empty()) qtName[identity.name.copy(qtName, sizeof qtName - 1)] = '\0';
    // Qt looks into the runtime folder while it starts, and warns when none is named.
    ProvideRuntimeFolder();
    detail::StartQtFitting(qtArgc, qtArgv, identity.design, [](int& argc, char** argv) -> QApplication* {
        return new QtApplication(argc, argv);
    });
    QApplication::setQuitOnLastWindowClosed(false);
    // Qt puts the display name, or else the program's name, in a title bar whose title is
    // empty; the windows and boxes with an empty title must show nothing there.
    QGuiApplication::setApplicationDisplayName(QStringLiteral(""));
    detail::KeepMemoryFlat();
    if (!identity.name.empty()) {
        QApplication::setApplicationName(QString::fromStdString(identity.name));
        QApplication::setDesktopFileName(QString::fromStdString(identity.name));
    }
    if (!identity.icons.empty()) QApplication::setWindowIcon(detail::LazyIcon(identity.icons));
    for (const Substitutes& s : kSubstitutes) QFont::insertSubstitutions(s.face, s.installed);
    QFont base(detail::Face("MS Sans Serif"));
    base.setPixelSize(11);
    QApplication::setFont(base);
}

}  // namespace

namespace detail {

QString Face(const std::string& name) {
    // Asking Qt for a face that is not installed makes fontconfig sort every installed font
    // for fallbacks, once per face and script: a third of a program's start-up. The first
    // installed substitute is asked for instead; a face of its own is asked for as it is.
    // Installed means among the families the font database lists: QFontDatabase::hasFamily
    // would first run the name through fontconfig's whole rule set for its aliases (1 M
    // instructions a face), which only widens "installed" to faces standing in for it.
    static std::map<std::string, QString> chosen;
    auto [it, added] = chosen.try_emplace(name, QString::fromStdString(name));
    if (!added) return it->second;
    for (const Substitutes& s : kSubstitutes) {
        if (name != s.face) continue;
        const QStringList families = QFontDatabase::families();
        const auto found = std::find_if(s.installed.begin(), s.installed.end(), [&](const QString& family) {
            return families.contains(family, Qt::CaseInsensitive);
        });
        if (found != s.installed.end()) it->second = *found;
    }
    return it->second;
}

}  // namespace detail

Application::Application(Services services, const Identity& identity) : services_(std::move(services)) {
    EnsureQt(identity);
    rule_ = std::make_unique<PressRule>(*this);
    liveRule = rule_.get();
    liveApp = this;
    frames_ = FrameWatch::Start();
    idle_ = std::make_unique<QObject>();
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, idle_.get(),
                         [this] { Idle(); });
}

Application::~Application() {
    if (liveRule == rule_.get()) liveRule = nullptr;
    if (liveApp == this) liveApp = nullptr;
    idle_.reset();
    releasing_.clear();
    ahead_ = unpainted_ = nullptr;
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
    if (unpainted_ == &form) unpainted_ = nullptr;
}

void Application::ReleaseLater(Form& form) {
    if (std::find(releasing_.begin(), releasing_.end(), &form) == releasing_.end())
        releasing_.push_back(&form);
}

void Application::Idle() {
    ReleaseHiddenBuffers();
    // One window per idle moment, and only once the window shown last is on the screen.
    if (ahead_ == nullptr || unpainted_ != nullptr) return;
    Form& next = *std::exchange(ahead_, nullptr);
    if (terminated_ || next.Visible()) return;
    next.MakeReady();
}

void Application::PrepareAhead(Form& next) {
    ahead_ = &next;
}

void Application::Shown(Form& form) {
    unpainted_ = &form;
}

void Application::Painted(Form& form) {
    if (unpainted_ == &form) unpainted_ = nullptr;
}

void Application::ReleaseHiddenBuffersBefore(Form& shown) {
    releasing_.erase(std::remove(releasing_.begin(), releasing_.end(), &shown), releasing_.end());
    ReleaseHiddenBuffers();
}

void Application::ReleaseHiddenBuffers() {
    for (Form* form : std::exchange(releasing_, {}))
        if (form->Created()) detail::ReleaseNative(static_cast<FormWidget&>(*form->Widget()));
}

void Application::MainClosed() {
    terminated_ = true;
    for (const auto& f : forms_)
        if (f->Visible()) f->Widget()->hide();
    if (running_) QApplication::quit();
}

}  // namespace forms
