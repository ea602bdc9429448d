/*
 * Implements the text controls as thin layers over Qt widgets. The label and the memo keep their
 * own copy of the text, which is what callers read back or save, while the widget gets a version
 * converted for display; the edit box keeps its text in the widget alone. The memo's lines are
 * Windows-1251 bytes, decoded only to be shown.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QValidator>

#include "forms/control_util.h"
#include "forms/controls.h"
#include "forms/runtime.h"
#include "records/save.h"

namespace forms {

using namespace detail;
namespace {

// Accepts only text without control characters that ToCp1251 can convert. It answers Invalid, not
// Intermediate, so the line edit refuses the change at once.
class Cp1251Validator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& /*pos*/) const override {
        for (QChar ch : input)
            if (ch.category() == QChar::Other_Control) return Invalid;
        return ToCp1251(S(input)) ? Acceptable : Invalid;
    }
};

}  // namespace

// --- Label -----------------------------------------------------------------

Label::Label(Form& owner, QWidget* parent, std::string name)
    : Control(owner, std::move(name)), label_(new QLabel(parent)) {
    Init(label_);
    // Without this QLabel guesses the format, and a caption that looks like HTML would be rendered
    // as markup.
    label_->setTextFormat(Qt::PlainText);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void Label::SetCaption(const std::string& caption) {
    // Kept as given, so Caption returns the CR LF breaks that the widget's copy loses.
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

// With word wrap the width stays and only the height follows the text; without it both change.
// With auto-size off the size is left alone.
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

void Label::SetTransparent(bool on) {
    label_->setAutoFillBackground(!on);
}
void Label::SetColor(Color background) {
    SetBackground(label_, background);
}
void Label::SetBuddy(Control& buddy) {
    label_->setBuddy(buddy.Widget());
    // The caption is copied now; a later SetCaption does not change the buddy's accessible name.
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
void Edit::SetMaxLength(int length) {
    edit_->setMaxLength(length);
}
void Edit::RestrictToCp1251() {
    // The edit box is the validator's parent and deletes it. User edits are checked, but text
    // given to SetText is not.
    edit_->setValidator(new Cp1251Validator(edit_));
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

void Memo::Set(int index, const std::string& line) {
    // at() throws std::out_of_range for a missing line; a negative index becomes a huge one and
    // throws too.
    lines_.at(static_cast<std::size_t>(index)) = line;
    Refresh();
}

const std::string& Memo::Line(int index) const {
    return lines_.at(static_cast<std::size_t>(index));
}

void Memo::Clear() {
    lines_.clear();
    Refresh();
}

void Memo::Refresh() {
    // Only for the eye: the bytes are what counts.
    if (!view_->isVisible()) return;
    QStringList shown;
    for (const auto& l : lines_) shown << Q(FromCp1251(l));
    // Rebuilds the whole text on every change made while the memo is visible.
    view_->setPlainText(shown.join('\n'));
}

void Memo::SaveToFile(const std::string& path) const {
    std::string bytes;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        // CR LF stands between lines, not after the last: "a" and "b" make the four bytes of
        // "a\r\nb", and no lines make an empty file.
        if (i > 0) bytes += "\r\n";
        bytes += lines_[i];
    }
    SaveFileAtomically(path, bytes);
}

}  // namespace forms
