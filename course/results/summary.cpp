/*
 * Builds the closing window with the student's results and fills it from the course's state.
 * FormCreate makes the labels from a table of names and places and stores their addresses in the
 * members. Fill is the way in for a caller: it has the window created, then writes the name, the
 * five scores and the date.
 */
#include "course/results/summary.h"

#include "course/app/course.h"
#include "course/menu/main_menu.h"
#include "course/menu/registration.h"
#include "forms/runtime.h"

namespace course {

// Shown only at the very end: built then.
Summary::Summary(forms::Application& app, Course& course) : Form(app, "Tfinal"), course_(course) {
    CreateOnDemand();
}

void Summary::FormCreate() {
    PlaceWindow(*this);
    struct LabelPlace {
        forms::Label** label;
        const char* name;
        int left, top, pixels;
    };
    // Each entry holds the address of a member pointer, so the loop can set Label1, Label7 and the
    // rest without a line for each.
    const LabelPlace places[] = {
        {&Label1, "Label1", 112, 16, 32}, {&Label7, "Label7", 336, 72, 32},  {&Label2, "Label2", 64, 192, 24},
        {&Label3, "Label3", 64, 232, 24}, {&Label4, "Label4", 64, 272, 24},  {&Label5, "Label5", 64, 312, 24},
        {&Label6, "Label6", 64, 352, 24}, {&Label8, "Label8", 696, 552, 16},
    };
    for (const LabelPlace& s : places) {
        auto& label = Add<forms::Label>(s.name);
        label.SetFont({.name = "MS Sans Serif", .pixels = s.pixels, .bold = true});
        label.SetPosition(s.left, s.top);
        *s.label = &label;
    }
    Label1->SetCaption("РЕЗУЛЬТАТЫ ПРОХОЖДЕНИЯ ТЕСТА");
}

void Summary::Fill() {
    // Must come first: the label pointers are null until FormCreate has run.
    Create();
    const CourseState& state = course_.state;
    const MainMenu& menu = *course_.menu;
    const std::string separator = "  Верных ответов:  ";
    Label7->SetCaption(state.Surname + "   " + state.Group);
    Label2->SetCaption(menu.Button1->Caption() + separator + std::to_string(state.Sections[0].Score));
    Label3->SetCaption(menu.Button2->Caption() + separator + std::to_string(state.Sections[1].Score));
    Label4->SetCaption(menu.Button3->Caption() + separator + std::to_string(state.Sections[2].Score));
    Label5->SetCaption(menu.Button4->Caption() + separator + std::to_string(state.Sections[3].Score));
    Label6->SetCaption(menu.Button5->Caption() + separator + std::to_string(state.FinalTest.Score));
    Label8->SetCaption("Дата:  " + forms::FormatShortDate(state.SaveTime));
}

void Summary::FormClose(forms::CloseAction& /*action*/) {
    // The close is handed on to the registration window; the action passed in is left as it came.
    course_.registration->Close();
}

}  // namespace course
