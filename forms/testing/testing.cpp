/*
 * Implements the test doubles and the simulated user actions with which tests drive the program's
 * windows. A test makes the services, hands them to the application, and keeps plain pointers
 * through which it scripts answers and reads back what was recorded. Actions either call a
 * control's own method or send a Qt event straight to its widget, which is handled before the call
 * returns; work that gets queued runs in Settle or Idle. The page helpers first find the browser
 * now shown in a web view, then read its document or click in its viewport.
 */
#include "forms/testing/testing.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPixmap>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QWidget>
#include <algorithm>
#include <clocale>

namespace forms::testing {

bool ScriptedDialogs::Confirm(const std::string& text) {
    return Answer(Box::Confirm, text);
}

bool ScriptedDialogs::Ask(const std::string& text) {
    return Answer(Box::Ask, text);
}

// The box is recorded before an answer is sought, so unanswered boxes show up too. With answers
// {true, false}, three boxes get Yes, No and No.
bool ScriptedDialogs::Answer(Box::Kind kind, const std::string& text) {
    shown.push_back({kind, text});
    if (answers.empty()) return false;
    const bool yes = answers.front();
    answers.pop_front();
    return yes;
}

int ScriptedRandom::Below(int bound) {
    // Every bound asked for is recorded, even one that is zero or negative; such a call returns 0
    // and uses up no scripted value.
    bounds.push_back(bound);
    if (bound <= 0) return 0;
    // The counter runs on across calls whatever their bounds: four draws below 3 give 0, 1, 2, 0.
    if (values.empty()) return next_++ % bound;
    const int v = values.front();
    values.pop_front();
    // The remainder of a negative number is negative in C++, so the bound is added and the
    // remainder taken again: -1 below 5 gives 4, and 7 gives 2.
    return ((v % bound) + bound) % bound;
}

TestServices::TestServices() {
    auto d = std::make_unique<ScriptedDialogs>();
    auto c = std::make_unique<SettableClock>();
    auto r = std::make_unique<ScriptedRandom>();
    auto s = std::make_unique<RecordingShell>();
    // The pointers are taken before the moves below empty the owners. Moving a unique_ptr leaves
    // the object where it is, so they hold as long as whoever owns the services keeps them.
    dialogs = d.get();
    clock = c.get();
    random = r.get();
    shell = s.get();
    services_.dialogs = std::move(d);
    services_.clock = std::move(c);
    services_.random = std::move(r);
    services_.shell = std::move(s);
}

// Meant to be called once: the services are moved out, and a second call would have none to give.
Services TestServices::Take() {
    return std::move(services_);
}

// Replaces the whole text through SetText, which does not consult a validator; TypeByInputMethod
// goes the way that does.
void Type(Edit& edit, const std::string& text) {
    edit.SetFocus();
    edit.SetText(text);
}

void TypeByInputMethod(Edit& edit, const std::string& text) {
    edit.SetFocus();
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromStdString(text));
    // The commit is inserted at the cursor as an edit by the user, so the box's validator and
    // length limit apply to it.
    QApplication::sendEvent(edit.Widget(), &commit);
}

void Click(Button& button) {
    button.Click();
}
void Click(Image& image) {
    image.Click();
}

void DoubleClick(Button& button) {
    QWidget* w = button.Widget();
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    const QPointF global = w->mapToGlobal(at);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        // `button` names the button that caused the event, `buttons` those still down after it,
        // hence none on a release.
        QMouseEvent event(type, at, global, Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    }
}

void Tick(CheckBox& box, bool on) {
    box.SetChecked(on);
}
void Select(RadioButton& radio) {
    radio.SetChecked(true);
}
void Choose(RadioGroup& group, int index) {
    group.SetItemIndex(index);
}

void Activate(Form& form) {
    QEvent event(QEvent::WindowActivate);
    QApplication::sendEvent(form.Widget(), &event);
}

void CloseByTitleBar(Form& form) {
    QCloseEvent event;
    // Only the window's close handler runs. QWidget::close, which would hide an accepted window,
    // is not involved.
    QApplication::sendEvent(form.Widget(), &event);
}

void Drag(Form& form, int left, int top) {
    form.Widget()->move(left, top);
    Settle();
}

void PressEnter(Form& form, Control* target, bool repeat) {
    QWidget* w = target != nullptr ? target->Widget() : form.Widget();
    if (target != nullptr) target->SetFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), repeat);
    // Only the press is sent. If the control ignores the key, Qt passes it on to the parent
    // widgets, so a handler on the window can still see it.
    QApplication::sendEvent(w, &press);
}

void Settle() {
    QApplication::processEvents();
}

void Idle() {
    QApplication::processEvents();
    // What the event loop announces before it waits; processing alone never waits.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        emit dispatcher->aboutToBlock();
    // Work done on the signal may queue further events; this pass delivers them before the test
    // looks.
    QApplication::processEvents();
}

int ForEveryLocale(const std::function<void(const std::string& name)>& body) {
    // A default-constructed QLocale copies the current default, so it has to be taken before the
    // loop changes that.
    const QLocale before;
    const auto all =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    for (const QLocale& locale : all) {
        QLocale::setDefault(locale);
        const std::string name = locale.name().toStdString();
        std::setlocale(LC_ALL, (name + ".UTF-8").c_str());
        body(name);
    }
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(before);
    return static_cast<int>(all.size());
}

void SilenceQtMessages() {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}

// Compares only the immediate parent widget with the form's controls. The window itself is not
// among them, which gives null.
Control* ParentOf(const Control& control) {
    const QWidget* parent = control.Widget()->parentWidget();
    for (const auto& c : control.Owner().Controls())
        if (c->Widget() == parent) return c.get();
    return nullptr;
}

namespace {
// The page the view shows; the pages it keeps wait hidden beside it.
QTextBrowser& BrowserOf(const WebView& view) {
    if (auto* browser = qobject_cast<QTextBrowser*>(view.Widget())) return *browser;
    // isHidden reflects the page's own state. isVisible would also be false for the current page
    // whenever its window is not shown.
    for (QTextBrowser* browser : view.Widget()->findChildren<QTextBrowser*>(Qt::FindDirectChildrenOnly))
        if (!browser->isHidden()) return *browser;
    throw std::logic_error(view.Name() + " shows no page");
}
}  // namespace

bool ClickLink(WebView& view, const std::string& href) {
    QTextBrowser& browser = BrowserOf(view);
    const QString wanted = QString::fromStdString(href);
    for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isAnchor() || fragment.charFormat().anchorHref() != wanted) continue;
            QTextCursor cursor(browser.document());
            // Puts the caret after the link's first character, inside the link: a fragment at 40
            // with 8 characters gives 41. With one character the offset is 0, so the caret stays
            // in front of it.
            cursor.setPosition(fragment.position() + std::min(1, fragment.length() - 1));
            browser.setTextCursor(cursor);
            browser.ensureCursorVisible();
            // The rectangle is in viewport coordinates, so it is right only after the scrolling
            // above.
            const QRect caret = browser.cursorRect(cursor);
            const QPointF at(caret.left(), caret.center().y());
            QWidget* target = browser.viewport();
            const QPointF global = target->mapToGlobal(at);
            QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
            QApplication::sendEvent(target, &press);
            QApplication::sendEvent(target, &release);
            Settle();
            // Leaves at once: the click may have loaded another page, and `block` and `it` would
            // then point into content that is gone.
            return true;
        }
    }
    return false;
}

// Works by text fragment, and a fragment ends where the format changes, so a link that is partly
// bold is listed once for each part. Anchors without an address are left out.
std::vector<std::string> Links(const WebView& view) {
    std::vector<std::string> links;
    const QTextDocument& document = *BrowserOf(view).document();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor() && !it.fragment().charFormat().anchorHref().isEmpty())
                links.push_back(it.fragment().charFormat().anchorHref().toStdString());
    return links;
}

int ScrollTop(const WebView& view) {
    return BrowserOf(view).verticalScrollBar()->value();
}

void ScrollTo(WebView& view, int top) {
    // The scroll bar clamps the value to its range, so a `top` beyond the end lands at the end.
    BrowserOf(view).verticalScrollBar()->setValue(top);
    Settle();
}

int PageHeight(const WebView& view) {
    return static_cast<int>(BrowserOf(view).document()->size().height());
}

std::vector<std::uint32_t> Pixels(const Picture& picture) {
    // One fixed format makes each pixel a 32-bit value whatever the picture's own depth. Pixel (x,
    // y) ends up at y * width + x: (3, 2) in a picture 10 wide is element 23.
    const QImage image = picture.Pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        pixels.insert(pixels.end(), line, line + image.width());
    }
    return pixels;
}

bool Screenshot(const Form& form, const std::string& path) {
    return form.Widget()->grab().save(QString::fromStdString(path), "PNG");
}

}  // namespace forms::testing
