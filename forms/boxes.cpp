#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QRadioButton>
#include <QStyleOptionGroupBox>
#include <QVBoxLayout>

#include "forms/control_util.h"
#include "forms/controls.h"

namespace forms {

using namespace detail;

namespace {

// A coloured box: filled inside its frame only, with the caption set into the frame line
// (a palette fill would also paint the strip above the frame). Painted here rather than
// through a style sheet, which costs every box its own style and a parse.
constexpr int kFrameTop = 6;     // the frame line runs through the middle of the caption
constexpr int kCaptionLeft = 7;  // where the caption's backing starts
constexpr int kCaptionPad = 4;   // backing on either side of the caption

class FramedBox : public QGroupBox {
public:
    using QGroupBox::QGroupBox;
    void SetFill(Color c);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
};

// Gives a coloured box its contents margins: inside the frame line, below the caption.
class BoxStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    QRect subControlRect(ComplexControl cc, const QStyleOptionComplex* option, SubControl sc,
                         const QWidget* widget) const override {
        if (cc == CC_GroupBox && sc == SC_GroupBoxContents)
            return option->rect.adjusted(1, kFrameTop + 1, -1, -1);
        return QProxyStyle::subControlRect(cc, option, sc, widget);
    }
    static BoxStyle& Instance() {
        // Over the application's style, which draws everything else as it would.
        static auto* style = new BoxStyle(QApplication::style()->name());
        return *style;
    }
};

void FramedBox::SetFill(Color c) {
    fill_ = QColor(c.r, c.g, c.b);
    if (style() != &BoxStyle::Instance()) setStyle(&BoxStyle::Instance());
    update();
}

void FramedBox::paintEvent(QPaintEvent* event) {
    if (!fill_.isValid()) {
        QGroupBox::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(rect().adjusted(0, kFrameTop, 0, 0)).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    painter.fillPath(frame, fill_);
    painter.setPen(QColor(0xa0, 0xa0, 0xa0));
    painter.drawPath(frame);
    if (title().isEmpty()) return;
    const QFontMetrics metrics = fontMetrics();
    const QRect caption(kCaptionLeft, 0, metrics.horizontalAdvance(title()) + 2 * kCaptionPad,
                        metrics.height());
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(caption, fill_);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(caption.adjusted(kCaptionPad, 0, -kCaptionPad, 0),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, title());
}

}  // namespace

// --- GroupBox --------------------------------------------------------------

GroupBox::GroupBox(Form& owner, QWidget* parent, std::string name)
    : Control(owner, std::move(name)), box_(new FramedBox(parent)) {
    Init(box_);
}

void GroupBox::SetCaption(const std::string& caption) {
    box_->setTitle(Q(caption));
}
std::string GroupBox::Caption() const {
    return S(box_->title());
}
void GroupBox::SetColor(Color background) {
    static_cast<FramedBox*>(box_)->SetFill(background);
}

// --- RadioGroup ------------------------------------------------------------

RadioGroup::RadioGroup(Form& owner, QWidget* parent, std::string name)
    : Control(owner, std::move(name)), box_(new FramedBox(parent)), group_(std::make_unique<QButtonGroup>()) {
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
    static_cast<FramedBox*>(box_)->SetFill(background);
}
}  // namespace forms
