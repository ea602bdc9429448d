// Saves what a student sees on the course's main windows as PNG files, for the
// README and for a look before a change lands: course_screenshots DIR
// With page names (course_screenshots DIR 1-3 2-1 …) it saves instead every screen of those
// theory pages as the theory window shows them, top to bottom: DIR/page-1-3-01.png …
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "course/app/course.h"
#include "course/menu/main_menu.h"
#include "course/menu/registration.h"
#include "course/results/summary.h"
#include "course/tests/question_page.h"
#include "course/theory/theory_window.h"
#include "forms/testing/testing.h"

namespace ft = forms::testing;

int main(int argc, char** argv) {
    // Without arguments the pictures go to the current directory; a directory that already exists
    // is no error.
    const std::filesystem::path dir = argc > 1 ? argv[1] : ".";
    std::filesystem::create_directories(dir);
    // Declared before the app, so it is destroyed after it; its clock is read again below for the
    // summary.
    ft::TestServices services;
    forms::Application app(services.Take());
    course::Course course(app);
    course::CreateWindows(course);
    // Each picture waits for Settle first. A failed save is only reported, so the run goes on and
    // its exit code does not change.
    auto shot = [&](forms::Form& form, const std::string& name) {
        ft::Settle();
        const auto path = (dir / (name + ".png")).string();
        if (!ft::Screenshot(form, path)) std::cerr << "could not save " << path << "\n";
    };
    if (argc > 2) {
        // The theory windows' buttons, in the order of the sections' pages.
        const std::vector<std::pair<int, const char*>> buttons = {
            {1, "Button1"}, {1, "Button2"}, {1, "Button3"}, {2, "Button1"}, {2, "Button2"},
            {2, "Button3"}, {2, "Button5"}, {3, "Button1"}, {3, "Button2"}, {3, "Button3"},
            {3, "Button5"}, {4, "Button1"}, {4, "Button2"}, {4, "Button3"}};
        for (int a = 2; a < argc; ++a) {
            const std::string page = argv[a];
            // A name of any length but three gets section 0, which no row of the table has, so it
            // ends in the error below.
            const int section = page.size() == 3 ? page[0] - '0' : 0;
            const int number = page.size() == 3 ? page[2] - '0' : 0;
            int index = -1;
            // n counts only the rows of the wanted section, since ++n runs after the section has
            // matched. For "2-4" the fourth row of section 2 is i = 6, so the page opens with
            // Button5: a page's number is its place in the table, not the number in the button's
            // name.
            for (int i = 0, n = 0; i < static_cast<int>(buttons.size()); ++i)
                if (buttons[i].first == section && ++n == number) index = i;
            // An unknown page ends the run with code 2; pictures of the pages named before it are
            // already on disk.
            if (index < 0) {
                std::cerr << "no theory page " << page << "\n";
                return 2;
            }
            course::TheoryWindow& w = *course.theory.at(section);
            w.Show();
            ft::Click(*w.FindAs<forms::Button>(buttons[index].second));
            // The page must have settled before the loop below asks for its height.
            ft::Settle();
            forms::WebView& view = *w.WebBrowser1;
            const int screen = 560;  // a little less than the 650 px view, so screens overlap
            // The test top == 0 gives even a page of 280 px or less its one screen. The height is
            // asked for again before each further screen.
            for (int top = 0, shotNo = 1; top == 0 || top < ft::PageHeight(view) - screen / 2;
                 top += screen, ++shotNo) {
                ft::ScrollTo(view, top);
                std::string number = std::to_string(shotNo);
                // Screen 3 becomes "03", so that up to 99 files of a page sort in reading order.
                if (number.size() < 2) number.insert(0, 1, '0');
                shot(w, "page-" + page + "-" + number);
            }
            w.Hide();
        }
        return 0;
    }
    app.MainForm()->Show();
    ft::Type(*course.registration->Edit1, "Иванов");
    ft::Type(*course.registration->Edit2, "ИКТ-21");
    // Taken before the click, so that the picture shows the form filled in.
    shot(*course.registration, "course-registration");
    ft::Click(*course.registration->Button1);
    // The captions are set directly because no test has been answered in this run.
    course.menu->Label2->SetCaption("Результат:5");
    course.menu->Label4->SetCaption("Результат:4");
    shot(*course.menu, "course-menu");
    for (int s = 1; s <= 4; ++s) {
        ft::Click(*course.menu->FindAs<forms::Button>("Button" + std::to_string(s)));
        shot(*course.theory.at(s), "course-theory-" + std::to_string(s));
        course.theory.at(s)->BackClick();
    }
    // Together the pages show the different layouts: seven boxes (TVopros1_6), numbered items
    // (TVopros1_9), a plain text answer (TVopros1_8), the header picture (TVopros3_13) and a
    // question of two lines (TVopros1_14).
    for (const char* page : {"TVopros1_6", "TVopros1_9", "TVopros1_8", "TVopros3_13", "TVopros1_14"}) {
        course::QuestionPage& p = course.Page(page);
        course::Course::Go(*course.menu, p);
        shot(p, std::string("course-") + page);
        course::Course::Go(p, *course.menu);
    }
    // The results are written straight into the state, and before Fill is called, as no question
    // page is answered here.
    course.state.Surname = "Иванов";
    course.state.Group = "ИКТ-21";
    course.state.SaveTime = services.clock->now;
    const int scores[] = {5, 4, 3, 5};
    for (int i = 0; i < 4; ++i) course.state.Sections[static_cast<std::size_t>(i)].Score = scores[i];
    course.state.FinalTest.Score = 12;
    course.summary->Fill();
    course::Course::Go(*course.menu, *course.summary);
    shot(*course.summary, "course-summary");
    return 0;
}
