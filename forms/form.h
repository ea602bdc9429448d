#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/types.h"

class QWidget;

namespace forms {

class Application;
class Control;
class FormWidget;

// A top-level window. Windows are created hidden; closing one that is not the
// main window only hides it. A window made with CreateOnDemand runs its FormCreate, and
// gets its Qt widgets, only when it is first shown or first asked about through this
// class: a program defines many windows and a student sees few of them.
class Form {
public:
    Form(Application& app, std::string name);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    const std::string& Name() const { return name_; }
    Application& App() { return app_; }
    // True once FormCreate has run and the window has its widgets.
    bool Created() const { return created_; }
    // Builds the widgets and runs FormCreate now, once; every call below but Visible and
    // Hide does it first.
    void Create() const;

    virtual void FormCreate() {}
    virtual void FormShow() {}
    virtual void FormActivate() {}
    // `action` starts as Hide (Free for the main window); set None to refuse.
    virtual void FormClose(CloseAction& /*action*/) {}

    void Show();
    void Hide();
    void Close();
    bool Visible() const;
    void SetEnabled(bool enabled);
    // Visible and enabled: only then do its controls take keys, clicks and actions.
    bool TakesInput() const;

    // Outer geometry, in screen pixels.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int left);
    void SetTop(int top);
    void SetBounds(int left, int top, int width, int height);
    // The client area.
    int ClientWidth() const;
    int ClientHeight() const;
    void SetClientSize(int width, int height);

    void SetCaption(const std::string& caption);
    std::string Caption() const;
    void SetColor(Color color);
    Color GetColor() const;
    // The window font, which every control without a font of its own takes.
    void SetFontPoints(int points);
    void SetFontPixels(int pixels);
    int FontPoints() const;
    void SetBorderStyle(BorderStyle style);
    BorderStyle GetBorderStyle() const {
        Create();
        return border_;
    }
    // Without a system menu the title bar has no buttons.
    void SetSystemMenu(bool on);
    bool SystemMenu() const {
        Create();
        return systemMenu_;
    }
    // A window that cannot be moved stays where the program put it.
    void SetMovable(bool movable);

    // Creates a control owned by this window, inside `parent` (the window itself when null).
    template <class C>
    C& Add(std::string name, Control* parent = nullptr) {
        auto control = std::make_unique<C>(*this, ParentFor(parent), std::move(name));
        C& ref = *control;
        Keep(std::move(control));
        return ref;
    }
    Control* Find(std::string_view name) const;
    template <class C>
    C* FindAs(std::string_view name) const {
        return dynamic_cast<C*>(Find(name));
    }
    const std::vector<std::unique_ptr<Control>>& Controls() const {
        Create();
        return controls_;
    }

    QWidget* Widget() const;

    // Runs `step` on the window as it is: now when it is created, else right after its
    // FormCreate, so that setting up many windows does not build them.
    void WhenCreated(std::function<void()> step);

protected:
    // Called in the constructor of a window whose FormCreate touches nothing but the
    // window itself, and whose controls the program reaches only through Find and FindAs
    // or once the window has been shown.
    void CreateOnDemand() { onDemand_ = true; }

private:
    friend class Application;
    friend class FormWidget;
    QWidget* ParentFor(Control* parent) const;
    void Keep(std::unique_ptr<Control> control);
    // Builds the window and makes its native window, hidden (Application::PrepareAhead).
    void MakeReady();
    void ApplyFlags();
    void ApplyFunctions();
    bool Minimizable() const;
    void TieToMain();
    void ApplyGeometry();
    void LearnFrame() const;
    // Puts the window's outer corner at Corner().
    void Place();
    // left_, top_, or on a screen too small for the program the nearest corner at which the
    // window's buttons are on it (KeepOnScreen).
    std::pair<int, int> Corner() const;
    // From the widget: a close request (title bar, Alt+F4, Close()).
    bool CloseRequested();
    void Moved();

    Application& app_;
    std::string name_;
    FormWidget* widget_ = nullptr;
    std::vector<std::unique_ptr<Control>> controls_;
    std::vector<std::function<void()>> whenCreated_;
    bool onDemand_ = false;
    bool created_ = false;
    BorderStyle border_ = BorderStyle::Sizeable;
    bool systemMenu_ = true;
    bool movable_ = true;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    // The frame the window manager drew around this window when last seen: the client
    // area's offset from the outer corner.
    struct SeenFrame {
        int left = 0, top = 0;
        bool known = false;
    };
    mutable SeenFrame frame_;
    bool closing_ = false;
    std::string caption_;
};

}  // namespace forms
