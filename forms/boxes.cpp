#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "forms/control_util.h"
#include "forms/controls.h"

namespace forms {

using namespace detail;

// --- GroupBox --------------------------------------------------------------

GroupBox::GroupBox(Form& owner, QWidget* parent, std::string name)
    : Control(owner, std::move(name)), box_(new QGroupBox(parent)) {
    Init(box_);
}

void GroupBox::SetCaption(const std::string& caption) {
    box_->setTitle(Q(caption));
}
std::string GroupBox::Caption() const {
    return S(box_->title());
}
void GroupBox::SetColor(Color background) {
    SetBoxBackground(box_, background);
}

// --- RadioGroup ------------------------------------------------------------

RadioGroup::RadioGroup(Form& owner, QWidget* parent, std::string name)
    : Control(owner, std::move(name)), box_(new QGroupBox(parent)), group_(std::make_unique<QButtonGroup>()) {
    Init(box_);
    auto* layout = new QVBoxLayout(box_);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(0);
}

RadioGroup::~RadioGroup() = default;

void RadioGroup::SetCaption(const std::string& caption) {
    box_->setTitle(Q(caption));
}

void RadioGroup::SetItems(const std::vector<std::string>& items) {
    for (QRadioButton* r : radios_) {
        group_->removeButton(r);
        delete r;
    }
    radios_.clear();
    auto* layout = static_cast<QVBoxLayout*>(box_->layout());
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto* r = new QRadioButton(Q(items[i]), box_);
        r->setObjectName(Q(Name() + "_item" + std::to_string(i)));
        group_->addButton(r, static_cast<int>(i));
        layout->addWidget(r, 1);  // equal stretch spreads the items evenly over the height
        radios_.push_back(r);
    }
}

int RadioGroup::ItemCount() const {
    return static_cast<int>(radios_.size());
}
std::string RadioGroup::Item(int index) const {
    return S(radios_.at(static_cast<std::size_t>(index))->text());
}
int RadioGroup::ItemIndex() const {
    return group_->checkedId();
}

void RadioGroup::SetItemIndex(int index) {
    if (index >= 0 && index < ItemCount()) {
        radios_[static_cast<std::size_t>(index)]->setChecked(true);
        return;
    }
    group_->setExclusive(false);
    for (QRadioButton* r : radios_) r->setChecked(false);
    group_->setExclusive(true);
}

void RadioGroup::SetColor(Color background) {
    SetBoxBackground(box_, background);
}
}  // namespace forms
