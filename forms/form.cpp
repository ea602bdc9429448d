#include "forms/form.h"

#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMoveEvent>
#include <QPalette>
#include <QScreen>
#include <QWindow>
#include <utility>

#include "forms/application.h"
#include "forms/control_util.h"
#include "forms/controls.h"
#include "forms/form_widget.h"
#include "forms/release.h"
#include "forms/screen_fit.h"
#include "forms/x11.h"

namespace forms {
namespace {

// The frame that a window manager adds around the client area, taken as fixed so
// that a window's layout is the same on every desktop and offscreen.
constexpr int kFrameLeft = 8, kFrameTop = 31, kFrameRight = 8, kFrameBottom = 8;
constexpr int kFrameWidth = kFrameLeft + kFrameRight;
constexpr int kFrameHeight = kFrameTop + kFrameBottom;

// Qt takes a bare QWidget for a pane; a screen reader should meet each window as a
// window, announced by its caption.
QAccessibleInterface* WindowAccessible(const QString& /*className*/, QObject* object) {
    auto* window = dynamic_cast<FormWidget*>(object);
    return window != nullptr ? new QAccessibleWidget(window, QAccessible::Window) : nullptr;
}

}  // namespace

FormWidget::FormWidget(Form& form) : QWidget(nullptr), form_(form) {}

bool FormWidget::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) form_.App().Activated(form_);
    // Qt's own show comes with the native window made and not yet mapped.
    if (event->type() == QEvent::Show && !event->spontaneous()) {
        form_.ApplyFunctions();
        givenBack_ = {};  // shown by Qt alone: the paint faults the pages in
    }
    if (event->type() == QEvent::Paint) form_.App().Painted(form_);
    return QWidget::event(event);
}

void FormWidget::closeEvent(QCloseEvent* event) {
    // The layer hides or ends the program itself; Qt only reports the request.
    event->ignore();
    form_.CloseRequested();
}

void FormWidget::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    form_.Moved();
}

void FormWidget::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter presses the button that has the focus, or else the window's default button.
        Button* target = nullptr;
        for (const auto& c : form_.Controls()) {
            auto* b = dynamic_cast<Button*>(c.get());
            if (b == nullptr || !b->Visible() || !b->Enabled()) continue;
            if (b->Widget() == focusWidget()) {
                target = b;
                break;
            }
            if (b->IsDefault() && target == nullptr) target = b;
        }
        if (target != nullptr) {
            target->Click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

Form::Form(Application& app, std::string name) : app_(app), name_(std::move(name)) {
    static const bool windowRole = (QAccessible::installFactory(WindowAccessible), true);
    (void)windowRole;
}

void Form::Create() const {
    if (created_) return;
    auto& self = const_cast<Form&>(*this);
    self.created_ = true;
    self.widget_ = new FormWidget(self);
    widget_->setObjectName(QString::fromStdString(name_));
    widget_->setAttribute(Qt::WA_QuitOnClose, false);
    self.width_ = widget_->width() + kFrameWidth;
    self.height_ = widget_->height() + kFrameHeight;
    self.left_ = widget_->x();
    self.top_ = widget_->y();
    self.ApplyFlags();
    app_.Guard([&] { self.FormCreate(); });
    for (auto& step : std::exchange(self.whenCreated_, {})) step();
}

void Form::WhenCreated(std::function<void()> step) {
    if (created_)
        step();
    else
        whenCreated_.push_back(std::move(step));
}

Form::~Form() {
    controls_.clear();
    delete widget_;
}

QWidget* Form::Widget() const {
    Create();
    return widget_;
}

void Form::Show() {
    Create();
    if (app_.Terminated()) return;
    if (!widget_->isVisible()) {
        // A window hidden in this same step (an answer hides its page, then shows the next)
        // gives its buffer back first: its memory is what the window shown now takes.
        app_.ReleaseHiddenBuffersBefore(*this);
        app_.Guard([&] { FormShow(); });
        for (const auto& c : controls_) {
            c->Restore();
            c->Realize();
        }
        Place();
        detail::PrepareBuffer(*widget_);
        detail::BringBackPages(*widget_);
        widget_->show();
        TieToMain();
        app_.Shown(*this);
    }
    widget_->raise();
    widget_->activateWindow();
    // Offscreen and under some window managers Qt reports activation late or not at
    // all; the program's own move to a window is its activation.
    app_.Activated(*this);
}

void Form::MakeReady() {
    Create();
    for (const auto& c : controls_) c->Realize();
    widget_->ensurePolished();
    // The native window, as Qt makes it on the first show, where the show will put it: its
    // type, class, title and hints.
    Place();
    widget_->winId();
    detail::PrepareBuffer(*widget_);
}

void Form::Hide() {
    if (!created_) {
        app_.Hidden(*this);
        return;
    }
    const bool shown = widget_->isVisible();
    if (shown) {
        left_ = Left();
        top_ = Top();
    }
    widget_->hide();
    if (shown) {
        detail::ReleaseHidden(*widget_, controls_);
        app_.ReleaseLater(*this);
    }
    app_.Hidden(*this);
}

void Form::Close() {
    Create();
    CloseRequested();
}

bool Form::CloseRequested() {
    if (closing_) return false;
    closing_ = true;
    const bool isMain = app_.MainForm() == this;
    CloseAction action = isMain ? CloseAction::Free : CloseAction::Hide;
    app_.Guard([&] { FormClose(action); });
    closing_ = false;
    if (action == CloseAction::None) return false;
    Hide();
    if (isMain) app_.MainClosed();
    return true;
}

bool Form::Visible() const {
    return widget_ != nullptr && widget_->isVisible();
}
void Form::SetEnabled(bool enabled) {
    Create();
    widget_->setEnabled(enabled);
}
bool Form::TakesInput() const {
    return widget_ != nullptr && widget_->isVisible() && widget_->isEnabled();
}

int Form::Left() const {
    Create();
    if (!widget_->isVisible()) return left_;
    LearnFrame();
    return widget_->geometry().x() - frame_.left;
}
int Form::Top() const {
    Create();
    if (!widget_->isVisible()) return top_;
    LearnFrame();
    return widget_->geometry().y() - frame_.top;
}

// Qt's own idea of a window's frame (QWidget::pos) lags: it is taken at the last move
// event, which under some window managers comes before the frame exists, and it is
// dropped when the window hides. The window manager's account of the frame is taken
// each time, and the last one seen is kept for the next showing: as the window manager
// last announced it, where it does (FrameWatch; asking Qt would wait on the X server),
// else as Qt finds it.
void Form::LearnFrame() const {
    const QWindow* window = widget_->windowHandle();
    if (window == nullptr) return;
    if (FrameWatch* frames = app_.Frames()) {
        if (const auto f = frames->Of(window)) {
            if (f->left != 0 || f->top != 0 || f->right != 0 || f->bottom != 0)
                frame_ = {f->left, f->top, true};
            return;
        }
        // Not announced for this showing yet: the frame of the last one stands.
        if (frame_.known) return;
    }
    const QMargins m = window->frameMargins();
    if (m.isNull()) return;
    frame_ = {m.left(), m.top(), true};
}

std::pair<int, int> Form::Corner() const {
    if (!detail::Cramped()) return {left_, top_};
    const QScreen* screen =
        widget_->screen() != nullptr ? widget_->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return {left_, top_};
    QRect buttons;
    for (const auto& c : controls_) {
        if (dynamic_cast<Button*>(c.get()) == nullptr || !c->Visible()) continue;
        const QWidget* w = c->Widget();
        buttons |= QRect(w->mapTo(widget_, QPoint(0, 0)) + QPoint(kFrameLeft, kFrameTop), w->size());
    }
    const QRect a = screen->availableGeometry();
    const Box placed = KeepOnScreen({left_, top_, width_, height_},
                                    {buttons.x(), buttons.y(), buttons.width(), buttons.height()},
                                    {a.x(), a.y(), a.width(), a.height()});
    return {placed.left, placed.top};
}

void Form::Place() {
    const auto [left, top] = Corner();
    if (frame_.known) {
        // The outer corner less the frame is where the client area goes.
        widget_->setGeometry(QRect(QPoint(left + frame_.left, top + frame_.top), widget_->size()));
    } else {
        // Shown for the first time: Qt asks the window manager to put the frame there.
        widget_->move(left, top);
    }
}
int Form::Width() const {
    Create();
    return width_;
}
int Form::Height() const {
    Create();
    return height_;
}
int Form::ClientWidth() const {
    Create();
    return width_ - kFrameWidth;
}
int Form::ClientHeight() const {
    Create();
    return height_ - kFrameHeight;
}

void Form::SetLeft(int left) {
    Create();
    top_ = Top();
    left_ = left;
    if (widget_->isVisible()) Place();
}

void Form::SetTop(int top) {
    Create();
    left_ = Left();
    top_ = top;
    if (widget_->isVisible()) Place();
}

void Form::SetBounds(int left, int top, int width, int height) {
    Create();
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    ApplyGeometry();
    if (widget_->isVisible()) Place();
}

void Form::SetClientSize(int width, int height) {
    Create();
    width_ = width + kFrameWidth;
    height_ = height + kFrameHeight;
    ApplyGeometry();
}

void Form::ApplyGeometry() {
    const QSize client(ClientWidth(), ClientHeight());
    if (border_ == BorderStyle::Sizeable) {
        widget_->setMinimumSize(0, 0);
        widget_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        widget_->resize(client);
    } else {
        widget_->setFixedSize(client);
    }
}

void Form::Moved() {
    if (movable_ || !widget_->isVisible()) return;
    if (std::pair(Left(), Top()) != Corner()) Place();
}

void Form::SetCaption(const std::string& caption) {
    Create();
    caption_ = caption;
    widget_->setWindowTitle(detail::TitleBarText(QString::fromStdString(caption)));
}
std::string Form::Caption() const {
    Create();
    return caption_;
}

void Form::SetColor(Color color) {
    Create();
    QPalette p = widget_->palette();
    p.setColor(QPalette::Window, QColor(color.r, color.g, color.b));
    widget_->setPalette(p);
    widget_->setAutoFillBackground(true);
}

Color Form::GetColor() const {
    Create();
    const QColor c = widget_->palette().color(QPalette::Window);
    return Color{static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                 static_cast<std::uint8_t>(c.blue())};
}

void Form::SetFontPoints(int points) {
    Create();
    QFont f = widget_->font();
    f.setPointSize(points);
    widget_->setFont(f);
    for (const auto& c : controls_) c->Refit();
}

void Form::SetFontPixels(int pixels) {
    Create();
    QFont f = widget_->font();
    f.setPixelSize(pixels);
    widget_->setFont(f);
    for (const auto& c : controls_) c->Refit();
}

int Form::FontPoints() const {
    Create();
    const QFont f = widget_->font();
    return f.pointSize() > 0 ? f.pointSize() : qRound(f.pixelSize() * 72.0 / 96.0);
}

void Form::SetBorderStyle(BorderStyle style) {
    Create();
    border_ = style;
    ApplyFlags();
    ApplyGeometry();
}

void Form::SetSystemMenu(bool on) {
    Create();
    systemMenu_ = on;
    ApplyFlags();
}

void Form::SetMovable(bool movable) {
    Create();
    movable_ = movable;
    left_ = Left();
    top_ = Top();
}

void Form::ApplyFlags() {
    // A dialog frame is the window manager's dialog type (_NET_WM_WINDOW_TYPE_DIALOG under X11).
    Qt::WindowFlags flags = (border_ == BorderStyle::Dialog ? Qt::Dialog : Qt::Window) |
                            Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (systemMenu_) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (border_ != BorderStyle::Dialog) flags |= Qt::WindowMinimizeButtonHint;
        if (border_ == BorderStyle::Sizeable) flags |= Qt::WindowMaximizeButtonHint;
    }
    const bool visible = widget_->isVisible();
    widget_->setWindowFlags(flags);
    if (visible) {
        widget_->show();
        TieToMain();
    }
}

void Form::ApplyFunctions() {
    // Qt asks the window manager for every function of a window without title bar buttons
    // (openbox then draws minimise, maximise and close): what the window has is said here,
    // at every show before the window is mapped, as openbox reads the window type only then.
    WindowFunctions f;
    f.dialog = border_ == BorderStyle::Dialog;
    f.move = movable_;
    f.resize = border_ == BorderStyle::Sizeable;
    f.close = f.menu = systemMenu_;
    f.minimize = Minimizable();
    f.maximize = systemMenu_ && border_ == BorderStyle::Sizeable;
    SetWindowFunctions(widget_->windowHandle(), f);
}

bool Form::Minimizable() const {
    return systemMenu_ && border_ != BorderStyle::Dialog;
}

void Form::TieToMain() {
    // A window that cannot be minimised itself stands above the main window, goes with it when
    // the student minimises that, and comes back with it.
    const Form* main = app_.MainForm();
    if (Minimizable() || main == nullptr || main == this || !main->created_ || !main->widget_->isVisible())
        return;
    SetOwner(widget_->windowHandle(), main->widget_->windowHandle());
}

QWidget* Form::ParentFor(Control* parent) const {
    Create();
    return parent != nullptr ? parent->Widget() : widget_;
}

void Form::Keep(std::unique_ptr<Control> control) {
    controls_.push_back(std::move(control));
}

Control* Form::Find(std::string_view name) const {
    Create();
    for (const auto& c : controls_)
        if (c->Name() == name) return c.get();
    return nullptr;
}

}  // namespace forms
