// Saves what a student sees on the course's main windows as PNG files, for the
// README and for a look before a change lands: course_screenshots DIR
#include <filesystem>
#include <iostream>

#include "course/app/course.h"
#include "course/menu/main_menu.h"
#include "course/menu/registration.h"
#include "course/results/summary.h"
#include "course/tests/question_page.h"
#include "course/theory/theory_window.h"
#include "forms/testing/testing.h"

namespace ft = forms::testing;

int main(int argc, char** argv) {
    const std::filesystem::path dir = argc > 1 ? argv[1] : ".";
    std::filesystem::create_directories(dir);
    ft::TestServices services;
    forms::Application app(services.Take());
    course::Course course(app);
    course::CreateWindows(course);
    auto shot = [&](forms::Form& form, const std::string& name) {
        ft::Settle();
        const auto path = (dir / (name + ".png")).string();
        if (!ft::Screenshot(form, path)) std::cerr << "could not save " << path << "\n";
    };
    app.MainForm()->Show();
    ft::Type(*course.registration->Edit1, "Иванов");
    ft::Type(*course.registration->Edit2, "ИКТ-21");
    shot(*course.registration, "course-registration");
    ft::Click(*course.registration->Button1);
    course.menu->Label2->SetCaption("Результат:5");
    course.menu->Label4->SetCaption("Результат:4");
    shot(*course.menu, "course-menu");
    for (int s = 1; s <= 4; ++s) {
        ft::Click(*course.menu->FindAs<forms::Button>("Button" + std::to_string(s)));
        shot(*course.theory.at(s), "course-theory-" + std::to_string(s));
        course.theory.at(s)->BackClick();
    }
    for (const char* page : {"TVopros1_6", "TVopros1_9", "TVopros1_8", "TVopros3_13", "TVopros1_14"}) {
        course::QuestionPage& p = course.Page(page);
        course::Course::Go(*course.menu, p);
        shot(p, std::string("course-") + page);
        course::Course::Go(p, *course.menu);
    }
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
