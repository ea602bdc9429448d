#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/press_rule.h"
#include "forms/screen_fit.h"
#include "forms/services.h"

class QObject;

namespace forms {

class Form;
class FormWidget;
class FrameWatch;

// Who the program is to the desktop. `name` is the desktop file's name without ".desktop",
// and also the windows' class (X11 WM_CLASS, Wayland app id), so a task bar groups the
// windows under their menu entry; `icons` are Qt resources of one icon at several sizes,
// shown on every window; `design` is the screen area the windows span at their designed
// size, from the screen's corner, which the layer fits to the screen (see FitScale).
struct Identity {
    std::string name;
    std::vector<std::string> icons;
    Extent design;
};

// Creates the program's windows hidden, owns them to the end, knows the main
// window (the first one created) and runs the event loop until it closes.
class Application {
public:
    // The first Application of a process starts Qt; its identity is the program's.
    explicit Application(Services services, const Identity& identity = {});
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Constructs the window, runs its FormCreate and keeps it; the first is the main window.
    template <class F, class... Args>
    F& CreateForm(Args&&... args) {
        auto form = std::make_unique<F>(*this, std::forward<Args>(args)...);
        F& ref = *form;
        Adopt(std::move(form));
        return ref;
    }

    Form* MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }
    const std::vector<std::unique_ptr<Form>>& Forms() const { return forms_; }
    Form* FindForm(const std::string& name) const;
    std::vector<std::string> VisibleForms() const;

    // Shows the main window and runs the event loop until the main window closes.
    int Run();
    // True once the main window has closed: the program is over.
    bool Terminated() const { return terminated_; }

    Services& services() { return services_; }
    Dialogs& dialogs() { return *services_.dialogs; }
    Clock& clock() { return *services_.clock; }
    Random& random() { return *services_.random; }
    Shell& shell() { return *services_.shell; }

    // Runs a handler; an exception that escapes it is shown in the error box.
    void Guard(const std::function<void()>& handler);

    // Gives back the drawing buffers of the windows hidden since the last call (see ReleaseLater).
    void ReleaseHiddenBuffers();
    // As `shown` is about to show: the others hidden since the last release give theirs back.
    void ReleaseHiddenBuffersBefore(Form& shown);

    // The window the student will meet next, if the program knows it: built, with its controls
    // fitted and its native window made (hidden, without a drawing buffer), in the event loop's
    // first idle moment after the window shown last has been painted, so that showing it costs
    // what showing a window shown before costs. The last one named wins.
    void PrepareAhead(Form& next);

    // The window whose activation was last reported, as the class library keeps it.
    Form* ActiveForm() const { return active_; }

private:
    friend class Form;
    friend class FormWidget;
    void Adopt(std::unique_ptr<Form> form);
    // Raw activation of a window of ours, from Qt or from Show; filtered to the rule
    // "a window activates when it becomes the program's active window".
    void Activated(Form& form);
    void Hidden(Form& form);
    void MainClosed();
    void Shown(Form& form);
    void Painted(Form& form);
    void Idle();
    // A hidden window's drawing buffer goes when another window is about to show or is
    // exposed, or at the next idle moment of the event loop, whichever comes first: not while
    // a box the program shows next may still stand over it.
    void ReleaseLater(Form& form);
    // The frames the window manager announced for our windows (null off X11).
    FrameWatch* Frames() const { return frames_.get(); }

    Services services_;
    std::vector<std::unique_ptr<Form>> forms_;
    std::unique_ptr<PressRule> rule_;
    std::unique_ptr<FrameWatch> frames_;
    std::vector<Form*> releasing_;
    Form* ahead_ = nullptr;
    // The window shown last, until its first paint.
    Form* unpainted_ = nullptr;
    std::unique_ptr<QObject> idle_;
    Form* active_ = nullptr;
    bool terminated_ = false;
    bool running_ = false;
};

}  // namespace forms
