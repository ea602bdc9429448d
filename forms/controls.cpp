/*
 * Wraps Qt widgets as the named controls a form is built from: buttons, labels, edits, boxes,
 * memos, pictures and a page view. Each constructor creates its widget under the given parent and
 * passes it to Init before anything else uses it. Changes of caption or font go through Refit,
 * which puts the measuring off while the window is hidden, until Realize needs a size. Clicks come
 * back from Qt through Fire, which runs the program's handler under the application's Guard.
 * Strings cross into Qt as UTF-8, except the lines of a Memo, which are kept as CP1251 bytes and
 * converted only for display.
 */
#include "forms/controls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QValidator>

#include "forms/application.h"
#include "forms/form.h"
#include "forms/picture.h"
#include "forms/runtime.h"
#include "forms/save_file.h"

namespace forms {
namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}
std::string S(const QString& s) {
    return s.toStdString();
}

// Works on a copy of the widget's own palette, so text colours set by SetFont survive. The fill
// flag is needed as well, since a plain child widget otherwise lets its parent show through.
void SetBackground(QWidget* w, Color c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, QColor(c.r, c.g, c.b));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Fills a group box inside its frame only, with the caption set into the frame line
// (a palette fill would also paint the strip above the frame).
void SetBoxBackground(QGroupBox* box, Color c) {
    const QString colour = QStringLiteral("rgb(%1, %2, %3)").arg(c.r).arg(c.g).arg(c.b);
    // The sheet selects the box by object name, so that boxes nested in it are not coloured too.
    // The name must therefore be set before this runs, which Init does; a box renamed later would
    // lose its colour.
    const QString id = box->objectName();
    box->setStyleSheet(QStringLiteral("QGroupBox#%1 { background-color: %2; border: 1px solid #a0a0a0;"
                                      " border-radius: 2px; margin-top: 6px; }"
                                      "QGroupBox#%1::title { subcontrol-origin: margin; left: 7px;"
                                      " padding: 0 2px; background-color: %2; }")
                           .arg(id, colour));
}

// Refuses input a CP1251 file could not hold. It never answers Intermediate, so the edit rejects
// an offending keystroke at once.
class Cp1251Validator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& /*pos*/) const override {
        // Control characters need their own test because CP1251 has codes for them and the
        // conversion would let them pass. One tab anywhere makes the whole input Invalid.
        for (QChar ch : input)
            if (ch.category() == QChar::Other_Control) return Invalid;
        return ToCp1251(S(input)) ? Acceptable : Invalid;
    }
};

// The second click of a double click is no second press: the next window opens where
// the last one stood, and that click would answer it untouched.
class SingleClicks : public QObject {
public:
    using QObject::QObject;

protected:
    // Qt sends the second press as a double click event, which a button would handle like a press.
    // With it swallowed the button does not go down, so the release that follows clicks nothing.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonDblClick) return true;
        return QObject::eventFilter(watched, event);
    }
};

// The drawing surface behind an Image. It paints the picture unscaled from its top left corner, so
// a larger picture is cut off at the widget's edge, and paints nothing when there is no picture.
// It refers back to its Image, which must be alive whenever events arrive.
class ImageWidget : public QWidget {
public:
    ImageWidget(QWidget* parent, Image& image) : QWidget(parent), image_(image) {}

protected:
    void paintEvent(QPaintEvent*) override {
        if (const Picture* p = image_.GetPicture()) {
            QPainter painter(this);
            painter.drawPixmap(0, 0, p->Pixmap());
        }
    }
    void mousePressEvent(QMouseEvent* e) override {
        // Acts on the press, without waiting for the release as a Button does.
        if (e->button() == Qt::LeftButton) image_.Click();
    }

private:
    Image& image_;
};

}  // namespace

// --- Control ---------------------------------------------------------------

Control::Control(Form& owner, std::string name) : owner_(owner), name_(std::move(name)) {}
Control::~Control() = default;

// Must come first in a derived constructor: the other methods use widget_ unchecked. With
// autoHeight the control starts out unsized and follows its content until SetBounds, SetSize or
// SetHeight fixes the height.
void Control::Init(QWidget* widget, bool autoHeight) {
    widget_ = widget;
    autoHeight_ = autoHeight;
    widget_->setObjectName(Q(name_));
    // Shown with its window. Marked as sized, so that showing it does not lay out its
    // still empty text: Fit sizes it when it is needed.
    widget_->setAttribute(Qt::WA_Resized);
    widget_->show();
    if (autoHeight_) {
        // Without the mark the first Fit takes the hint's width as well as its height. The resize
        // in Fit sets the mark again, so later fits leave the width alone.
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

// Many changes made while the window is hidden cost one measurement: each only sets pending_, and
// the next Realize fits once to the final content.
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
    pending_ = false;
    const_cast<Control*>(this)->Fit();
}

// A control without a handler does nothing. Guard keeps an exception thrown by the handler from
// travelling up through Qt's event code.
void Control::Fire(const std::function<void()>& handler) {
    if (handler) owner_.App().Guard(handler);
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
    // Settles a waiting fit so that the height kept is the fitted one. The height goes on
    // following the content, unlike after SetHeight.
    Realize();
    widget_->resize(width, widget_->height());
}
void Control::SetHeight(int height) {
    Realize();
    autoHeight_ = false;
    widget_->resize(widget_->width(), height);
}
// Tells whether the control itself was hidden, not whether it can be seen: in a window not yet
// shown it is still true.
bool Control::Visible() const {
    return !widget_->isHidden();
}
void Control::SetVisible(bool visible) {
    widget_->setVisible(visible);
}
// Also false while a parent widget is disabled, whatever was last set here.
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
    f.setFamily(Q(font.name));
    // A pixel size wins over a point size, and with neither above zero the present size stays.
    if (font.pixels > 0)
        f.setPixelSize(font.pixels);
    else if (font.points > 0)
        f.setPointSize(font.points);
    f.setBold(font.bold);
    widget_->setFont(f);
    QPalette p = widget_->palette();
    const QColor c(font.color.r, font.color.g, font.color.b);
    // Three roles, because widgets draw their text with different ones: labels use WindowText,
    // push buttons ButtonText and edits Text.
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::ButtonText, c);
    p.setColor(QPalette::Text, c);
    widget_->setPalette(p);
    Refit();
}

// --- Button ----------------------------------------------------------------

Button::Button(Form& owner, QWidget* parent, std::string name)
    : Control(owner, std::move(name)), button_(new QPushButton(parent)) {
    Init(button_);
    button_->resize(75, 25);
    // Enter goes to the window, which presses this button when it has the focus and
    // leaves out the repeats of a held key.
    button_->setAutoDefault(false);
    // The button is the filter's parent and deletes it.
    button_->installEventFilter(new SingleClicks(button_));
    // OnClick is read at the moment of the click, so the handler may be set or replaced after
    // construction.
    QObject::connect(button_, &QPushButton::clicked, [this] { Fire(OnClick); });
}

void Button::SetCaption(const std::string& caption) {
    button_->setText(Q(caption));
}
std::string Button::Caption() const {
    return S(button_->text());
}
// Only noted here, not passed to the QPushButton, since Enter is handled by the window.
void Button::SetDefault(bool on) {
    default_ = on;
}
// Takes the same path as a mouse click, so a disabled button does nothing.
void Button::Click() {
    button_->click();
}

// --- Label -----------------------------------------------------------------

Label::Label(Form& owner, QWidget* parent, std::string name)
    : Control(owner, std::move(name)), label_(new QLabel(parent)) {
    // No autoHeight here: a label is sized by its own Fit, under autoSize_.
    Init(label_);
    label_->setTextFormat(Qt::PlainText);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

// The caption is kept as given, so Caption returns the original line breaks: "one\r\ntwo" is shown
// with a bare LF, yet reads back with all 8 characters.
void Label::SetCaption(const std::string& caption) {
    caption_ = caption;
    // Texts break lines with CR LF; Qt breaks on LF alone.
    label_->setText(Q(caption).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    Refit();
}

std::string Label::Caption() const {
    return caption_;
}

void Label::SetAutoSize(bool on) {
    autoSize_ = on;
    Refit();
}

void Label::SetWordWrap(bool on) {
    label_->setWordWrap(on);
    Refit();
}

// A wrapped label keeps its width and gets the height its lines need, so the width has to be set
// first; an unwrapped one takes both from its text. Only autoSize_ counts here, so SetBounds does
// not stop later fits.
void Label::Fit() {
    if (!autoSize_) return;
    if (label_->wordWrap())
        label_->resize(label_->width(), label_->heightForWidth(label_->width()));
    else
        label_->adjustSize();
}

void Label::SetCentered(bool on) {
    label_->setAlignment((on ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
}

// Shares the fill flag with SetColor, so the later call wins: a colour set after this makes the
// label opaque again. Turning transparency off brings back the colour last set.
void Label::SetTransparent(bool on) {
    label_->setAutoFillBackground(!on);
}
void Label::SetColor(Color background) {
    SetBackground(label_, background);
}
void Label::SetBuddy(Control& buddy) {
    label_->setBuddy(buddy.Widget());
    // Copies the caption as it is now, so set the caption first; later changes do not reach the
    // buddy.
    buddy.SetAccessibleName(Caption());
}

// --- Edit ------------------------------------------------------------------

Edit::Edit(Form& owner, QWidget* parent, std::string name)
    : Control(owner, std::move(name)), edit_(new QLineEdit(parent)) {
    Init(edit_, true);
}

void Edit::SetText(const std::string& text) {
    edit_->setText(Q(text));
}
std::string Edit::Text() const {
    return S(edit_->text());
}
// Counts UTF-16 units, not bytes of the UTF-8 string, and cuts a longer text already in the edit.
void Edit::SetMaxLength(int length) {
    edit_->setMaxLength(length);
}
void Edit::RestrictToCp1251() {
    edit_->setValidator(new Cp1251Validator(edit_));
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
    // Restored so that checking a sibling clears this button again. Until then the buttons under
    // this parent may all be unchecked.
    radio_->setAutoExclusive(true);
}

bool RadioButton::Checked() const {
    return radio_->isChecked();
}

// --- GroupBox --------------------------------------------------------------

GroupBox::GroupBox(Form& owner, QWidget* parent, std::string name)
    : Control(owner, std::move(name)), box_(new QGroupBox(parent)) {
    // Gives the box the object name that SetBoxBackground selects it by.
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

// Replaces the whole set and leaves nothing selected, so a caller that wants to keep the choice
// must set the index again.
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
        // The id is the position in items, which lets ItemIndex return the group's checked id
        // directly.
        group_->addButton(r, static_cast<int>(i));
        layout->addWidget(r, 1);  // equal stretch spreads the items evenly over the height
        radios_.push_back(r);
    }
}

int RadioGroup::ItemCount() const {
    return static_cast<int>(radios_.size());
}
// An index out of range throws std::out_of_range; -1 does too, as the cast turns it into a huge
// number.
std::string RadioGroup::Item(int index) const {
    return S(radios_.at(static_cast<std::size_t>(index))->text());
}
// Gives -1 when nothing is selected.
int RadioGroup::ItemIndex() const {
    return group_->checkedId();
}

// An index outside the items clears the selection: with 3 items, 2 selects the last, while 3 or -1
// clears.
void RadioGroup::SetItemIndex(int index) {
    if (index >= 0 && index < ItemCount()) {
        radios_[static_cast<std::size_t>(index)]->setChecked(true);
        return;
    }
    // An exclusive group does not let its checked button be cleared, so the rule is lifted for the
    // loop.
    group_->setExclusive(false);
    for (QRadioButton* r : radios_) r->setChecked(false);
    group_->setExclusive(true);
}

void RadioGroup::SetColor(Color background) {
    SetBoxBackground(box_, background);
}

// --- Memo ------------------------------------------------------------------

Memo::Memo(Form& owner, QWidget* parent, std::string name)
    : Control(owner, std::move(name)), view_(new QPlainTextEdit(parent)) {
    Init(view_);
    view_->setReadOnly(true);
}

void Memo::Add(const std::string& line) {
    lines_.push_back(line);
    Refresh();
}

// The line must exist already; a bad index throws before anything changes.
void Memo::Set(int index, const std::string& line) {
    lines_.at(static_cast<std::size_t>(index)) = line;
    Refresh();
}

// The reference holds only until lines are added or cleared.
const std::string& Memo::Line(int index) const {
    return lines_.at(static_cast<std::size_t>(index));
}

void Memo::Clear() {
    lines_.clear();
    Refresh();
}

// Rebuilds the whole view from lines_. While the view is not on screen this does nothing, so lines
// added then appear at the first Refresh made once it is visible.
void Memo::Refresh() {
    // Only for the eye: the bytes are what counts.
    if (!view_->isVisible()) return;
    QStringList shown;
    for (const auto& l : lines_) shown << Q(FromCp1251(l));
    view_->setPlainText(shown.join('\n'));
}

// Writes the stored bytes, not the displayed text, so nothing is lost in conversion. CR LF stands
// between lines and not after the last: "a" and "b" make 4 bytes.
void Memo::SaveToFile(const std::string& path) const {
    std::string bytes;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0) bytes += "\r\n";
        bytes += lines_[i];
    }
    SaveFileAtomically(path, bytes);
}

// --- Image -----------------------------------------------------------------

Image::Image(Form& owner, QWidget* parent, std::string name) : Control(owner, std::move(name)) {
    Init(new ImageWidget(parent, *this));
}

// The control keeps its size whatever the picture's; only a repaint is requested.
void Image::SetPicture(std::shared_ptr<const Picture> picture) {
    picture_ = std::move(picture);
    Widget()->update();
}

void Image::Click() {
    Fire(OnClick);
}

// --- WebView ---------------------------------------------------------------

WebView::WebView(Form& owner, QWidget* parent, std::string name)
    : Control(owner, std::move(name)), browser_(new QTextBrowser(parent)) {
    Init(browser_);
    // Links open inside the view, and external ones are not handed to the desktop.
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(false);
}

void WebView::Navigate(const std::string& path) {
    location_ = path;
    const QFileInfo info(Q(path));
    error_ = !(info.isFile() && info.isReadable());
    if (!error_) {
        // Really opens the file, because permissions can report it readable when opening still
        // fails.
        QFile probe(info.absoluteFilePath());
        error_ = !probe.open(QIODevice::ReadOnly);
    }
    if (error_) {
        // The path becomes part of the page's HTML, so a name such as a<b must be escaped to show
        // as written.
        const QString file = Q(path).toHtmlEscaped();
        browser_->setHtml(QStringLiteral("<h2>Страница не найдена</h2>"
                                         "<p>Не удаётся открыть файл <b>%1</b>.</p>"
                                         "<p>Файлы теории должны лежать в одной папке с программой.</p>")
                              .arg(file));
    } else {
        // An absolute address gives relative links and images in the page a folder to resolve
        // against.
        browser_->setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
    }
    // A screen reader announces the view by the page it shows.
    const QString title = browser_->documentTitle();
    // Read after loading, so the title belongs to the new page. The error page sets no title and
    // takes the fixed text; an untitled page goes by its file name.
    browser_->setAccessibleName(!title.isEmpty() ? title
                                : error_         ? QStringLiteral("Страница не найдена")
                                                 : info.fileName());
}

std::string WebView::PlainText() const {
    return S(browser_->toPlainText());
}

}  // namespace forms
