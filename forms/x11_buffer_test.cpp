// Under X11 a hidden window's drawing buffer is shared memory with the X server: its pages go
// back to the system and come back as the window is shown again. Run on a real X server with a
// window manager (forms/testing/on_x11.sh), where the buffer is what the student sees.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <fstream>
#include <string>

#include "forms/form_widget.h"
#include "forms/release.h"
#include "forms/testing/testing.h"

namespace forms {
namespace {

namespace ft = forms::testing;

class Page : public Form {
public:
    using Form::Form;
    void FormCreate() override {
        SetBounds(120, 80, 640, 480);
        SetCaption("Вопрос");
        Add<CheckBox>("CheckBox1").SetCaption("Физический");
        Add<Edit>("Edit1").SetPosition(8, 40);
        Add<Button>("Button1").SetCaption("Ответить");
        Find("Button1")->SetPosition(8, 80);
    }
};

// Shared memory of ours that is resident, in KiB.
long ResidentSharedKib() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("RssShmem:", 0) == 0) return std::stol(line.substr(9));
    return -1;
}

// Waits, up to ten seconds, for the X server to say the window is (or is no longer) mapped: its
// expose events, counted from the call on, not Qt's memory of the last showing.
void UntilExposed(const Form& form, bool exposed) {
    QWindow* window = form.Widget()->windowHandle();
    ASSERT_NE(window, nullptr);
    struct Watch : QObject {
        bool want = true, seen = false;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Expose && static_cast<QWindow*>(o)->isExposed() == want) seen = true;
            return false;
        }
    } watch;
    watch.want = exposed;
    window->installEventFilter(&watch);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!watch.seen && std::chrono::steady_clock::now() < until) ft::Settle();
    window->removeEventFilter(&watch);
    ASSERT_TRUE(watch.seen) << form.Name()
                            << (exposed ? " never came on the screen" : " never left the screen");
    ft::Settle();
}

QImage OnScreen(QWidget& widget) {
    return widget.screen()->grabWindow(widget.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(SharedBuffer, PagesGoBackWhileHiddenAndTheWindowComesBackWhole) {
    ft::TestServices services;
    Application app(services.Take());
    ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb")) << "run on an X server (on_x11.sh)";
    QApplication::setCursorFlashTime(0);  // the edit's cursor stays as it is drawn
    auto& main = app.CreateForm<Form>("Main");
    auto& page = app.CreateForm<Page>("Page");
    main.Show();
    UntilExposed(main, true);
    page.Show();
    UntilExposed(page, true);
    ft::Tick(ft::Get<CheckBox>(page, "CheckBox1"));
    ft::Type(ft::Get<Edit>(page, "Edit1"), "канальный");
    ft::Settle();
    const QImage before = OnScreen(*page.Widget());
    const long shown = ResidentSharedKib();

    // Hidden as the programs hide a window; the buffer goes when the event loop is next idle.
    page.Hide();
    UntilExposed(page, false);
    ft::Idle();
    auto& widget = static_cast<FormWidget&>(*page.Widget());
    EXPECT_FALSE(detail::HoldsBuffer(widget));
    ASSERT_GT(widget.GivenBack().length, 0u) << "the buffer here is not shared memory: nothing tested";
    // Four bytes a pixel, all of them gone from what the program holds (less a page at each end).
    const long buffer = long{widget.width()} * widget.height() * 4 / 1024;
    EXPECT_LE(ResidentSharedKib(), shown - buffer + 8) << "the pages stayed resident";

    page.Show();
    UntilExposed(page, true);
    EXPECT_TRUE(detail::HoldsBuffer(widget));
    EXPECT_EQ(ft::Get<Edit>(page, "Edit1").Text(), "канальный");
    // The pages came back empty: what the screen has must be the window painted anew, whole.
    const QImage after = OnScreen(*page.Widget());
    ASSERT_EQ(after.size(), before.size());
    EXPECT_TRUE(after == before) << "the window came back with pixels of its empty buffer";
    EXPECT_TRUE(after == page.Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32));
}

TEST(SharedBuffer, AWindowMadeReadyHoldsNoPagesAndShowsWhole) {
    ft::TestServices services;
    Application app(services.Take());
    ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb")) << "run on an X server (on_x11.sh)";
    QApplication::setCursorFlashTime(0);
    auto& main = app.CreateForm<Form>("Main");
    auto& next = app.CreateForm<Page>("Next");
    main.Show();
    UntilExposed(main, true);
    const long before = ResidentSharedKib();
    // As the course makes its next page ready: in the first idle moment after a paint.
    app.PrepareAhead(next);
    ft::Idle();
    auto& widget = static_cast<FormWidget&>(*next.Widget());
    ASSERT_GT(widget.GivenBack().length, 0u) << "no shared buffer was made ready";
    EXPECT_LE(ResidentSharedKib(), before + 8) << "a window made ready holds its pages before it shows";

    next.Show();
    UntilExposed(next, true);
    EXPECT_TRUE(detail::HoldsBuffer(widget));
    const QImage shown = OnScreen(widget);
    EXPECT_TRUE(shown == widget.grab().toImage().convertToFormat(QImage::Format_RGB32))
        << "the window showed pixels of its empty buffer";
}

}  // namespace
}  // namespace forms
