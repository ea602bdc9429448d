/*
 * Ties one named control to one Qt widget and decides when that widget is sized. Init must run
 * before the other calls, because they use widget_ unchecked. A request for a new size goes
 * through Refit, which fits at once in a visible window and otherwise leaves pending_ set; Realize
 * settles that when Width or Height is read. A size set by the program cancels the waiting fit.
 */
#include <QPalette>
#include <QWidget>

#include "forms/application.h"
#include "forms/control_util.h"
#include "forms/controls.h"
#include "forms/form.h"

namespace forms {
namespace detail {

void SetBackground(QWidget* w, Color c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, QColor(c.r, c.g, c.b));
    w->setPalette(p);
    // A plain child widget lets its parent show through unless this is set, so the palette colour
    // alone would change nothing.
    w->setAutoFillBackground(true);
}

}  // namespace detail

using namespace detail;

// --- Control ---------------------------------------------------------------

Control::Control(Form& owner, std::string name) : owner_(owner), name_(std::move(name)) {}
Control::~Control() = default;

void Control::Init(QWidget* widget, bool autoHeight) {
    widget_ = widget;
    autoHeight_ = autoHeight;
    widget_->setObjectName(Q(name_));
    // Shown with its window. Marked as sized, so that showing it does not lay out its
    // still empty text: Fit sizes it when it is needed.
    widget_->setAttribute(Qt::WA_Resized);
    widget_->show();
    if (autoHeight_) {
        // Cleared again so that the first Fit sees a control without a size and takes the hint's
        // width too; the resize in Fit sets it back.
        widget_->setAttribute(Qt::WA_Resized, false);
        pending_ = true;
        Refit();
    }
}

void Control::Fit() {
    if (autoHeight_) {
        const QSize hint = widget_->sizeHint();
        // A control that was never given a size takes its whole hint; later only the height.
        widget_->resize(widget_->testAttribute(Qt::WA_Resized) ? widget_->width() : hint.width(),
                        hint.height());
    }
}

void Control::Refit() {
    if (owner_.Visible()) {
        pending_ = false;
        Fit();
    } else {
        pending_ = true;
    }
}

void Control::Realize() const {
    if (!pending_) return;
    // Cleared before fitting, so that reading Width or Height during Fit does not start another
    // fit.
    pending_ = false;
    const_cast<Control*>(this)->Fit();
}

int Control::Left() const {
    return widget_->x();
}
int Control::Top() const {
    return widget_->y();
}
int Control::Width() const {
    Realize();
    return widget_->width();
}
int Control::Height() const {
    Realize();
    return widget_->height();
}
// A size set by the program wins over any fitting asked for before it.
void Control::SetBounds(int left, int top, int width, int height) {
    pending_ = false;
    autoHeight_ = false;
    widget_->setGeometry(left, top, width, height);
}
void Control::SetPosition(int left, int top) {
    widget_->move(left, top);
}
void Control::SetSize(int width, int height) {
    pending_ = false;
    autoHeight_ = false;
    widget_->resize(width, height);
}
void Control::SetWidth(int width) {
    // Settled first, so that the height passed on below is the fitted one. autoHeight_ stays on: a
    // later Refit may change the height but keeps this width.
    Realize();
    widget_->resize(width, widget_->height());
}
void Control::SetHeight(int height) {
    Realize();
    autoHeight_ = false;
    widget_->resize(widget_->width(), height);
}
bool Control::Visible() const {
    return !widget_->isHidden();
}
void Control::SetVisible(bool visible) {
    widget_->setVisible(visible);
}
bool Control::Enabled() const {
    return widget_->isEnabled();
}
void Control::SetEnabled(bool enabled) {
    widget_->setEnabled(enabled);
}
void Control::SetAccessibleName(const std::string& name) {
    widget_->setAccessibleName(Q(name));
}
std::string Control::AccessibleName() const {
    return S(widget_->accessibleName());
}
void Control::SetFocus() {
    widget_->setFocus(Qt::OtherFocusReason);
}
int Control::PreferredWidth() const {
    return widget_->sizeHint().width();
}
int Control::PreferredHeight() const {
    return widget_->sizeHint().height();
}

void Control::SetFont(const Font& font) {
    QFont f = widget_->font();
    f.setFamily(Face(font.name));
    // Pixels win over points: 13 pixels with 10 points gives 13 pixels. With neither above zero
    // the widget keeps its present size of type.
    if (font.pixels > 0)
        f.setPixelSize(font.pixels);
    else if (font.points > 0)
        f.setPointSize(font.points);
    f.setBold(font.bold);
    widget_->setFont(f);
    QPalette p = widget_->palette();
    const QColor c(font.color.r, font.color.g, font.color.b);
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::ButtonText, c);
    p.setColor(QPalette::Text, c);
    widget_->setPalette(p);
    // A new font changes the size hint, so an earlier fit no longer holds.
    Refit();
}
}  // namespace forms
