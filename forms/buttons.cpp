#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include "forms/control_util.h"
#include "forms/controls.h"
#include "forms/press_rule.h"

namespace forms {

using namespace detail;

// --- Button ----------------------------------------------------------------

Button::Button(Form& owner, QWidget* parent, std::string name)
    : Control(owner, std::move(name)), button_(new QPushButton(parent)) {
    Init(button_);
    button_->resize(75, 25);
    // Enter goes to the window, which presses this button when it has the focus.
    button_->setAutoDefault(false);
    QObject::connect(button_, &QPushButton::clicked, [this] { RunPress(Owner(), OnClick); });
}

void Button::SetCaption(const std::string& caption) {
    button_->setText(Q(caption));
}
std::string Button::Caption() const {
    return S(button_->text());
}
void Button::SetDefault(bool on) {
    default_ = on;
}
void Button::Click() {
    button_->click();
}

// --- CheckBox --------------------------------------------------------------

CheckBox::CheckBox(Form& owner, QWidget* parent, std::string name)
    : Control(owner, std::move(name)), box_(new QCheckBox(parent)) {
    Init(box_, true);
}

void CheckBox::SetCaption(const std::string& caption) {
    box_->setText(Q(caption));
    Refit();
}
std::string CheckBox::Caption() const {
    return S(box_->text());
}
void CheckBox::SetChecked(bool on) {
    box_->setChecked(on);
}
bool CheckBox::Checked() const {
    return box_->isChecked();
}

// --- RadioButton -----------------------------------------------------------

RadioButton::RadioButton(Form& owner, QWidget* parent, std::string name)
    : Control(owner, std::move(name)), radio_(new QRadioButton(parent)) {
    Init(radio_, true);
}

void RadioButton::SetCaption(const std::string& caption) {
    radio_->setText(Q(caption));
    Refit();
}
std::string RadioButton::Caption() const {
    return S(radio_->text());
}

void RadioButton::SetChecked(bool on) {
    if (on) {
        radio_->setChecked(true);
        return;
    }
    // An exclusive button refuses to be cleared by itself.
    radio_->setAutoExclusive(false);
    radio_->setChecked(false);
    radio_->setAutoExclusive(true);
}

bool RadioButton::Checked() const {
    return radio_->isChecked();
}

void RadioButton::FillWithIndicator() {
    // Qt's own indicator is smaller than the control and takes only its own square for
    // clicks and for the accessibility rectangle.
    radio_->setStyleSheet(QStringLiteral("QRadioButton::indicator { width: %1px; height: %2px; }"
                                         "QRadioButton { spacing: 0; }")
                              .arg(radio_->width())
                              .arg(radio_->height()));
}
}  // namespace forms
