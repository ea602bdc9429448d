/*
 * Builds the reading window of a course section from a fixed table and hands the student on to
 * that section's test or back to the menu. The constructor takes only the window name from the
 * table; FormCreate lays out the buttons, ties each to a page or an exit, and opens the first
 * page. After that clicks drive everything: page buttons change what the view shows, while the two
 * exits switch windows through Course::Go. Starting a test also resets the section's entry in the
 * shared course state.
 */
#include "course/theory/theory_window.h"

#include <vector>

#include "course/app/course.h"
#include "course/menu/main_menu.h"
#include "course/tests/question_page.h"
#include "forms/application.h"
#include "forms/runtime.h"

namespace course {
namespace {

struct PageButton {
    const char* name;
    // Tops step by 64 and buttons are 49 high, leaving 15 pixels between: the first spans 16 to
    // 65, the next starts at 80.
    int top;
    const char* caption;
    const char* file;  // empty for the two buttons that leave the window
};

// Both role names must match an entry of buttons; an exit button matching neither would be wired
// as a page button with an empty file name.
struct Layout {
    const char* window;
    std::vector<PageButton> buttons;
    const char* startButton;  // "Перейти к тесту"
    const char* backButton;   // "Назад"
};

const Layout& LayoutOf(int section) {
    static const Layout layouts[] = {
        {"TObsh",
         {{"Button1", 16, "Стеки протоколов", "1-1.html"},
          {"Button2", 80, "Стек протоколов OSI", "1-2.html"},
          {"Button3", 144, "Стек протоколов TCP/IP", "1-3.html"},
          {"Button4", 208, "Перейти к тесту", ""},
          {"Button5", 608, "Назад", ""}},
         "Button4",
         "Button5"},
        {"TFizi4",
         {{"Button1", 16, "Физический уровень", "2-1.html"},
          {"Button2", 80, "TDM-технологии", "2-2.html"},
          {"Button3", 144, "Технология ATM", "2-3.html"},
          {"Button5", 208, "Технологии xWDM", "2-4.html"},
          {"Button4", 272, "Перейти к тесту", ""},
          {"Button6", 608, "Назад", ""}},
         "Button4",
         "Button6"},
        {"TKanal",
         {{"Button1", 16, "Канальный уровень", "3-1.html"},
          {"Button2", 80, "Технология АТМ", "3-2.html"},
          {"Button3", 144, "Технология Ethernet", "3-3.html"},
          {"Button5", 208, "Технология MPLS", "3-4.html"},
          {"Button4", 272, "Перейти к тесту", ""},
          {"Button6", 608, "Назад", ""}},
         "Button4",
         "Button6"},
        {"TSetev",
         {{"Button1", 16, "Сетевой уровень", "4-1.html"},
          {"Button2", 80, "IP версии 4", "4-2.html"},
          {"Button3", 144, "IP версии 6", "4-3.html"},
          {"Button4", 208, "Перейти к тесту", ""},
          {"Button6", 608, "Назад", ""}},
         "Button4",
         "Button6"},
    };
    // Sections count from 1, so section 4 picks layouts[3], TSetev; callers must pass 1 to 4.
    return layouts[section - 1];
}

}  // namespace

std::string PagePath(const std::string& file) {
    // Plain joining: the directory has to end with its own separator.
    return forms::ExecutableDirectory() + file;
}

TheoryWindow::TheoryWindow(forms::Application& app, Course& course, int section)
    : Form(app, LayoutOf(section).window), course_(course), section_(section) {
    CreateOnDemand();
}

void TheoryWindow::FormCreate() {
    PlaceWindow(*this);
    // The first section's window stays where the course puts it.
    if (section_ == 1) SetMovable(false);

    const Layout& layout = LayoutOf(section_);
    const forms::Font font{.name = "MS Sans Serif", .pixels = 16};
    for (const PageButton& b : layout.buttons) {
        auto& button = Add<forms::Button>(b.name);
        button.SetFont(font);
        button.SetBounds(16, b.top, 209, 49);
        button.SetCaption(b.caption);
        const std::string name = b.name;
        // Roles go by name because numbers differ between windows: Button5 leads back in TObsh but
        // opens 2-4.html in TFizi4.
        if (name == layout.startButton)
            button.OnClick = [this] { StartTestClick(); };
        else if (name == layout.backButton)
            button.OnClick = [this] { BackClick(); };
        else
            button.OnClick = [this, file = std::string(b.file)] { ShowPage(file); };
    }

    WebBrowser1 = &Add<forms::WebView>("WebBrowser1");
    WebBrowser1->SetBounds(232, 8, 650, 650);
    std::vector<std::string> pages;
    for (const PageButton& b : layout.buttons)
        if (*b.file != '\0') pages.push_back(PagePath(b.file));
    WebBrowser1->KeepPages(std::move(pages));
    // Set at creation and not at each showing, so a reopened window keeps the page viewed last.
    // The first button of a layout must be a page button.
    ShowPage(layout.buttons.front().file);
}

// WebBrowser1 is null until FormCreate has added it, so this must not be called earlier.
void TheoryWindow::ShowPage(const std::string& file) {
    WebBrowser1->Navigate(PagePath(file));
}

void TheoryWindow::BackClick() {
    Course::Go(*this, *course_.menu);
}

void TheoryWindow::FormClose(forms::CloseAction& action) {
    // Closed through its title bar, the window goes back to the menu as "Назад" does;
    // otherwise the student would be left with no window at all.
    action = forms::CloseAction::None;
    BackClick();
}

void TheoryWindow::StartTestClick() {
    // Asked before anything is written, so a refusal leaves the earlier score and variant as they
    // were.
    if (!course_.MayRestart(section_)) return;
    forms::Application& app = App();
    SectionTest& test = course_.state.Section(section_);
    test.StartTime = app.clock().Now();
    test.Score = 0;
    test.QuestionNo = 1;
    app.random().Randomize();
    test.TestVariant = app.random().Below(2);
    // The variant picks the opening question: in section 3, a draw of 0 gives TVopros3_1 and a
    // draw of 1 gives TVopros3_2.
    const std::string first =
        "TVopros" + std::to_string(section_) + "_" + (test.TestVariant == 0 ? "1" : "2");
    Course::Go(*this, course_.Page(first));
}

}  // namespace course
