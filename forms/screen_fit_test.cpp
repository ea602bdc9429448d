// The scale a program is shown at, and where its windows go on a screen too small for them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <string>

#include "forms/testing/testing.h"

namespace forms {
namespace {

namespace ft = forms::testing;

// The far corner of the windows, measured from the screen's corner: a 900 x 700 page placed at 10,
// 10 ends at 910, 710.
constexpr Extent kCourse{910, 710};
constexpr Extent kQuiz{965, 717};

struct FitCase {
    const char* what;
    double desktop;
    Extent available;
    Extent design;
    double scale;
};

TEST(FitScale, TheDesktopsScaleWhereItFitsElseTheLargestThatFitsNeverBelowOne) {
    // The tighter axis decides and the ratio is cut to hundredths: 1366 / 910 is 1.501 but 768 /
    // 710 is 1.0817, giving 1.08. In the exact case both ratios are 1.5, which must not drop to
    // 1.49 through rounding.
    const FitCase cases[] = {
        {"1366 x 768 at 100 %", 1.0, {1366, 768}, kCourse, 1.0},
        {"1366 x 768 at 125 %: 768 / 710", 1.25, {1366, 768}, kCourse, 1.08},
        {"1366 x 768 at 125 %, the quiz: 768 / 717", 1.25, {1366, 768}, kQuiz, 1.07},
        {"1920 x 1080 at 150 % fits", 1.5, {1920, 1080}, kQuiz, 1.5},
        {"1920 x 1080 at 200 %: 1080 / 717", 2.0, {1920, 1080}, kQuiz, 1.50},
        {"3840 x 2160 at 200 % fits", 2.0, {3840, 2160}, kQuiz, 2.0},
        {"a panel takes 40 rows", 1.25, {1366, 728}, kCourse, 1.02},
        {"1024 x 600 at 125 %: not below 1", 1.25, {1024, 600}, kCourse, 1.0},
        {"1024 x 600 at 100 %", 1.0, {1024, 600}, kCourse, 1.0},
        {"a desktop below 100 % is kept", 0.8, {1366, 768}, kCourse, 0.8},
        {"exactly the design at 150 %", 2.0, {1365, 1065}, kCourse, 1.5},
        {"no design given", 2.0, {1366, 768}, {0, 0}, 2.0},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(FitScale(c.desktop, c.available, c.design), c.scale);
    }
}

struct PlaceCase {
    const char* what;
    // `buttons` is measured from the window's own corner, the other boxes in the area's
    // coordinates; an empty `buttons` stands for the whole window.
    Box window, buttons, area, placed;
};

TEST(KeepOnScreen, TheWindowInsideWhereItFitsElseItsButtons) {
    // The course's question page: 900 x 700 at 10, 10, «Ответить» at 758, 631 of the frame.
    const Box page{10, 10, 900, 700}, answer{758, 631, 75, 25};
    // For the low screen, the button ends 656 below the window's top, so the top may be at most
    // 600 - 656 = -56; across, 900 fits in 1024 and the 10 stays. Buttons 820 wide cannot fit in
    // 640, so their right end at 844 decides: 640 - 844 = -204.
    const PlaceCase cases[] = {
        {"it fits: as designed", page, answer, {0, 0, 1366, 768}, page},
        {"too low: the bottom row on the screen, the left kept",
         page,
         answer,
         {0, 0, 1024, 600},
         {10, -56, 900, 700}},
        {"too narrow and too low", page, answer, {0, 0, 800, 600}, {-33, -56, 900, 700}},
        {"a panel above", page, answer, {0, 30, 1024, 570}, {10, -56, 900, 700}},
        {"buttons wider than the screen: their right end, where «Ответить» is",
         page,
         {24, 631, 820, 25},
         {0, 0, 640, 600},
         {-204, -56, 900, 700}},
        // The theory window: page buttons from 16 down to «Назад», ending at 657 of the client.
        {"buttons taller than the screen: «Назад» at the bottom",
         page,
         {24, 47, 209, 641},
         {0, 0, 1024, 600},
         {10, -88, 900, 700}},
        {"a small window beyond the edge is pulled in",
         {700, 500, 550, 448},
         {},
         {0, 0, 1024, 600},
         {474, 152, 550, 448}},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Box got = KeepOnScreen(c.window, c.buttons, c.area);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ((std::array{got.left, got.top, got.width, got.height}),
                  (std::array{c.placed.left, c.placed.top, c.placed.width, c.placed.height}));
    }
}

// The real start of Qt on a screen of a given size and scale, in a process of its own, as a
// program starts once: the scale it is drawn at, and where a window that does not fit goes.
struct Screen {
    const char* what;
    // The size is in device pixels; `dpi` is set against a base of 96, so 120 asks for 1.25 and
    // 192 for 2.0.
    int width, height, dpi;
    Extent design;
    double dpr;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
    // raw bytes of the struct.
    friend void PrintTo(const Screen& s, std::ostream* os) { *os << s.what; }
};

class StartOnScreen : public ::testing::TestWithParam<Screen> {};

// _Exit runs no destructors or exit handlers, so tearing down Qt cannot change the status the
// parent test reads. It need not flush streams either, hence the explicit flush.
[[noreturn]] void Report(bool ok, const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    std::_Exit(ok ? 0 : 1);
}

void StartAndCheck(const Screen& s) {
    // The process id keeps cases running side by side from overwriting each other's screen
    // description.
    const std::string config = ::testing::TempDir() + "screen_" + std::to_string(getpid()) + ".json";
    // The unnamed stream closes at the end of this statement, so the file is complete before Qt
    // reads it.
    std::ofstream(config) << R"({"screens":[{"name":"s","x":0,"y":0,"width":)" << s.width << R"(,"height":)"
                          << s.height << R"(,"logicalDpi":)" << s.dpi << R"(,"logicalBaseDpi":96,"dpr":1}]})";
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).c_str(), 1);
    // StartQtFitting multiplies an inherited factor into its own and puts it back afterwards,
    // which would upset both the expected scale and the check that the variable is gone.
    unsetenv("QT_SCALE_FACTOR");
    ft::TestServices services;
    Application app(services.Take(), Identity{"screen-test", {}, s.design});
    // Asked for only now, since StartQtFitting may delete the first application object and make
    // another.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpr = screen->devicePixelRatio();
    // The factor passes through text of 12 digits, so the ratio is compared with a tolerance.
    if (std::abs(dpr - s.dpr) > 1e-6) Report(false, "drawn at " + std::to_string(dpr));
    if (std::getenv("QT_SCALE_FACTOR") != nullptr)
        Report(false, "QT_SCALE_FACTOR left for the programs opened");

    // A window as large as the design with its button in the far corner.
    auto& form = app.CreateForm<Form>("Page");
    // For the 910 x 710 design this is 10, 10. The button ends 625 below the window's top, so on a
    // screen 600 high at scale 1.0 it is visible only if the window is moved up.
    form.SetBounds(s.design.width - 900, s.design.height - 700, 900, 700);
    auto& button = form.Add<Button>("Button1");
    button.SetBounds(750, 600, 75, 25);
    form.Show();
    // Both this rectangle and the available geometry are in Qt's own pixels, so they compare
    // directly at any scale; contains() wants the whole button inside.
    const QRect on = QRect(button.Widget()->mapToGlobal(QPoint(0, 0)), button.Widget()->size());
    if (!screen->availableGeometry().contains(on))
        Report(false, "the button at " + std::to_string(on.x()) + ", " + std::to_string(on.y()));
    Report(true, "");
}

TEST_P(StartOnScreen, DrawsAtTheFittingScaleWithTheButtonsOnTheScreen) {
    // This style runs the test binary afresh for the child, so Qt starts there without state left
    // by other tests. The empty pattern accepts any output, leaving the exit status to decide.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(StartAndCheck(GetParam()), ::testing::ExitedWithCode(0), "");
}

// The last two cases stay at 1.0 although the design is larger than the screen, so they also
// exercise the placement. Test names allow no spaces or percent signs, hence the index instead of
// `what`.
INSTANTIATE_TEST_SUITE_P(Screens, StartOnScreen,
                         ::testing::Values(Screen{"fits at 100 %", 1366, 768, 96, kCourse, 1.0},
                                           Screen{"1366 x 768 at 125 %", 1366, 768, 120, kCourse, 1.08},
                                           Screen{"1920 x 1080 at 200 %", 1920, 1080, 192, kQuiz, 1.5},
                                           Screen{"3840 x 2160 at 200 %", 3840, 2160, 192, kQuiz, 2.0},
                                           Screen{"1024 x 600 at 100 %", 1024, 600, 96, kCourse, 1.0},
                                           Screen{"800 x 600 at 125 %", 800, 600, 120, kCourse, 1.0}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace forms
