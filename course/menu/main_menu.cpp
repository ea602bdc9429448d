/*
 * Builds the menu window and routes its buttons: to the theory windows, to the final test and to
 * the writing of results. The test counters live in the shared CourseState, and the result labels
 * are handed out through ResultLabel. FormCreate has to run first, as it fills the control
 * pointers that the other methods use. A finished test comes back through ShowAfterTest, and
 * closing the menu closes the registration window too.
 */
#include "course/menu/main_menu.h"

#include "course/app/course.h"
#include "course/menu/registration.h"
#include "course/results/results_file.h"
#include "course/tests/question_page.h"
#include "course/theory/theory_window.h"
#include "forms/application.h"
#include "forms/picture.h"

namespace course {

MainMenu::MainMenu(forms::Application& app, Course& course) : Form(app, "TNa4alo"), course_(course) {
    CreateOnDemand();
}

void MainMenu::FormCreate() {
    PlaceWindow(*this);

    Label1 = &Add<forms::Label>("Label1");
    Label1->SetFont({.name = "Arbat", .pixels = 27});
    Label1->SetAutoSize(false);
    Label1->SetBounds(8, 24, 874, 31);
    Label1->SetCentered(true);
    Label1->SetCaption(kCaption);

    Image1 = &Add<forms::Image>("Image1");
    Image1->SetBounds(536, 136, 200, 120);
    Image1->SetPicture(forms::Picture::Embedded(":/course/emblem.jpg"));

    const forms::Font buttonFont{.name = "MS Sans Serif", .pixels = 16};
    struct ButtonPlace {
        forms::Button** button;
        const char* name;
        int left, top;
        const char* caption;
        void (MainMenu::*click)();
    };
    // Each row ties a member pointer, the name used by FindAs, the place and the handler together.
    // Button1 to Button4 must keep their section numbers, because ShowAfterTest builds the name
    // from the number.
    const ButtonPlace buttons[] = {
        {&Button1, "Button1", 32, 128, "Общая информация", &MainMenu::Button1Click},
        {&Button2, "Button2", 32, 192, "Физический уровень", &MainMenu::Button2Click},
        {&Button3, "Button3", 32, 256, "Канальный уровень", &MainMenu::Button3Click},
        {&Button4, "Button4", 32, 320, "Сетевой уровень", &MainMenu::Button4Click},
        {&Button5, "Button5", 32, 424, "Итоговый тест", &MainMenu::Button5Click},
        {&Button7, "Button7", 536, 264, "Записать в файл", &MainMenu::Button7Click},
    };
    for (const ButtonPlace& b : buttons) {
        auto& button = Add<forms::Button>(b.name);
        button.SetFont(buttonFont);
        button.SetBounds(b.left, b.top, 209, 49);
        button.SetCaption(b.caption);
        // The handler is copied into the lambda: the table is a local of FormCreate and is gone by
        // the time a button is clicked.
        button.OnClick = [this, click = b.click] { (this->*click)(); };
        *b.button = &button;
    }

    const forms::Font resultFont{.name = "Arbat", .pixels = 21, .bold = true, .color = forms::colors::Purple};
    struct Result {
        forms::Label** label;
        const char* name;
        int top;
    };
    // Listed from top to bottom, each label beside its button: Label4 at 202 goes with Button2 at
    // 192. No caption is set, so the labels stay blank until a test has a result.
    const Result results[] = {
        {&Label2, "Label2", 136}, {&Label4, "Label4", 202}, {&Label5, "Label5", 265},
        {&Label3, "Label3", 330}, {&Label6, "Label6", 440},
    };
    for (const Result& r : results) {
        auto& label = Add<forms::Label>(r.name);
        label.SetFont(resultFont);
        label.SetPosition(280, r.top);
        *r.label = &label;
    }
}

// Sections 2, 3 and 4 map to Label4, Label5 and Label3. The final test (0) takes the default
// branch, and so does any other number outside 1 to 4.
forms::Label& MainMenu::ResultLabel(int section) const {
    switch (section) {
        case 1:
            return *Label2;
        case 2:
            return *Label4;
        case 3:
            return *Label5;
        case 4:
            return *Label3;
        default:
            return *Label6;
    }
}

void MainMenu::FormClose(forms::CloseAction& action) {
    // The question is asked only when results are unsaved. Anything but a yes cancels the close
    // and leaves the registration window alone.
    if (course_.ResultsUnsaved() && !App().dialogs().Ask(kUnsavedResults)) {
        action = forms::CloseAction::None;
        return;
    }
    course_.registration->Close();
}

void MainMenu::OpenSection(int section) {
    Course::Go(*this, *course_.theory.at(section));
}
void MainMenu::Button1Click() {
    OpenSection(1);
}
void MainMenu::Button2Click() {
    OpenSection(2);
}
void MainMenu::Button3Click() {
    OpenSection(3);
}
void MainMenu::Button4Click() {
    OpenSection(4);
}

void MainMenu::Button5Click() {
    // Has to come before the reset, or a student who declines would already have lost the earlier
    // score.
    if (!course_.MayRestart(0)) return;
    CourseState& state = course_.state;
    // Reset even if the gate then refuses: a score of 12 at question 16 becomes 0 at question 1
    // either way. The first page shows these counters, so they must be set before it opens.
    state.FinalTest.Score = 0;
    state.FinalTest.QuestionNo = 1;
    if (!Opens(Gate::FinalTest, state)) {
        App().dialogs().Information(kFinalRefused);
        return;
    }
    // Taken only once the gate has opened, so a refused try leaves the old start time in place.
    state.FinalTest.StartTime = App().clock().Now();
    Course::Go(*this, course_.Page("TVopros1_11"));
}

// Test 3 puts the focus on Button3, the final test (0) on Button1. Enter then opens a theory
// window, from which a test still needs a further click.
void MainMenu::ShowAfterTest(int test) {
    // A key still down from the last answer, or pressed once more, must start nothing: the
    // focus goes to the test's own theory button (the first one after the final test).
    Show();
    (test >= 1 && test <= 4 ? *FindAs<forms::Button>("Button" + std::to_string(test)) : *Button1).SetFocus();
}

void MainMenu::Button7Click() {
    // No check of the scores here; the refusal for low results comes out of WriteResults.
    WriteResults(course_);
}

}  // namespace course
