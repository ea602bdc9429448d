// A window shown as the one holding the keyboard is hidden (an answer's step), or while another
// program has the keyboard, comes on top with the keyboard.
// Run on a real X server with openbox (forms/testing/on_x11.sh).
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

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
        Add<Button>("Button1").SetCaption("Ответить");
    }
};

// Handles events until `done` holds, up to ten seconds: the window manager's work comes in its
// own time.
bool Until(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < until) ft::Settle();
    return done();
}

bool HasKeyboard(const Form& form) {
    return form.Visible() && QGuiApplication::focusWindow() == form.Widget()->windowHandle();
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    const auto cookie = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The client the window manager stacks highest (_NET_CLIENT_LIST_STACKING ends with it).
xcb_window_t TopClient(xcb_connection_t* c, xcb_window_t root) {
    const auto cookie =
        xcb_get_property(c, 0, root, Atom(c, "_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW, 0, 1024);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c, cookie, nullptr), &std::free);
    if (!reply || xcb_get_property_value_length(reply.get()) < 4)
        return static_cast<xcb_window_t>(XCB_WINDOW_NONE);
    const int n = xcb_get_property_value_length(reply.get()) / 4;
    return static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()))[n - 1];
}

// Another program on the same display: it reads the window manager's stacking, and may show a
// window of its own, given the keyboard as a student's click would give it.
class OtherProgram {
public:
    OtherProgram() : c_(xcb_connect(nullptr, nullptr)) {
        screen_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    }
    ~OtherProgram() { xcb_disconnect(c_); }
    void ShowWindowWithKeyboard() {
        window_ = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen_->root, 200, 150, 500, 400, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual, 0, nullptr);
        xcb_map_window(c_, window_);
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window_;
        event.type = Atom(c_, "_NET_ACTIVE_WINDOW");
        event.data.data32[0] = 2;  // asked for by the user (a pager's request)
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(c_, 0, screen_->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(c_);
    }
    xcb_window_t TopClient() { return forms::TopClient(c_, screen_->root); }

private:
    xcb_connection_t* c_;
    xcb_screen_t* screen_ = nullptr;
    xcb_window_t window_ = XCB_WINDOW_NONE;
};

struct FocusFixture : ::testing::Test {
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb")) << "run on an X server (on_x11.sh)";
        main.Show();
        ASSERT_TRUE(Until([&] { return HasKeyboard(main); })) << "the main window never got the keyboard";
    }
    ft::TestServices services;
    Application app{services.Take()};
    Form& main = app.CreateForm<Form>("Main");
    Page& first = app.CreateForm<Page>("First");
    Page& second = app.CreateForm<Page>("Second");
};

TEST_F(FocusFixture, AWindowShownAsTheActiveOneHidesGetsTheKeyboardAndIsOnTop) {
    OtherProgram other;
    // Twice over: a window shown for the first time, then one shown before.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "shown for the first time" : "shown before");
        first.Show();
        ASSERT_TRUE(Until([&] { return HasKeyboard(first); }));
        // One step, as an answer: the page goes, the next comes.
        first.Hide();
        second.Show();
        EXPECT_TRUE(Until([&] { return HasKeyboard(second); })) << "the next page never got the keyboard";
        EXPECT_EQ(other.TopClient(), static_cast<xcb_window_t>(second.Widget()->winId())) << "not on top";
        second.Hide();
    }
}

TEST_F(FocusFixture, AWindowShownWhileAnotherProgramHasTheKeyboardTakesIt) {
    first.Show();
    ASSERT_TRUE(Until([&] { return HasKeyboard(first); }));
    OtherProgram other;
    other.ShowWindowWithKeyboard();
    ASSERT_TRUE(Until([] { return QGuiApplication::focusWindow() == nullptr; }))
        << "the other program never got the keyboard";
    first.Hide();
    second.Show();
    EXPECT_TRUE(Until([&] { return HasKeyboard(second); })) << "the page stayed without the keyboard";
    EXPECT_EQ(other.TopClient(), static_cast<xcb_window_t>(second.Widget()->winId()))
        << "the page came under the other program's window";
}

}  // namespace
}  // namespace forms
