/*
 * Builds the start window and turns its two text boxes into the course's state. FormCreate lays
 * out the controls and makes the button the default one, so Enter starts the course too.
 * Button1Click prepares the question pages, stores the names, runs two checks and, if both pass,
 * opens the menu and fills the record sheet. A refused press leaves the window open for another
 * try.
 */
#include "course/menu/registration.h"

#include "course/app/course.h"
#include "course/menu/main_menu.h"
#include "course/results/record_sheet.h"
#include "course/results/results_file.h"
#include "course/tests/question_page.h"
#include "forms/application.h"
#include "forms/runtime.h"

namespace course {

Registration::Registration(forms::Application& app, Course& course)
    : Form(app, "TNa4alo0"), course_(course) {}

void Registration::FormCreate() {
    PlaceWindow(*this);

    Label3 = &Add<forms::Label>("Label3");
    Label3->SetFont({.name = "Arbat", .pixels = 27});
    Label3->SetAutoSize(false);
    Label3->SetBounds(8, 24, 874, 31);
    Label3->SetCentered(true);
    Label3->SetCaption(kCaption);

    const forms::Font field{.name = "MS Sans Serif", .pixels = 21, .bold = true};
    Label1 = &Add<forms::Label>("Label1");
    Label1->SetFont(field);
    Label1->SetPosition(272, 240);
    Label1->SetCaption("ФАМИЛИЯ");
    Label2 = &Add<forms::Label>("Label2");
    Label2->SetFont(field);
    Label2->SetPosition(272, 272);
    Label2->SetCaption("ГРУППА");

    Edit1 = &Add<forms::Edit>("Edit1");
    Edit1->SetBounds(408, 240, 177, 21);
    Edit2 = &Add<forms::Edit>("Edit2");
    Edit2->SetBounds(408, 272, 177, 21);
    // The names go into a single-byte results file and its name.
    Edit1->RestrictToCp1251();
    Edit2->RestrictToCp1251();
    Label1->SetBuddy(*Edit1);
    Label2->SetBuddy(*Edit2);

    Button1 = &Add<forms::Button>("Button1");
    Button1->SetBounds(304, 352, 249, 49);
    Button1->SetCaption("НАЧАТЬ");
    Button1->SetDefault(true);
    Button1->OnClick = [this] { Button1Click(); };
    Edit1->SetFocus();
}

void Registration::Button1Click() {
    // This runs ahead of the checks, so a refused press prepares the pages as well and Prepare has
    // to bear repeated calls.
    for (QuestionPage* page : course_.pages) page->Prepare();

    CourseState& state = course_.state;
    // The state takes the text as typed, blanks included, even when the checks below refuse it;
    // the next press overwrites it.
    state.Surname = Edit1->Text();
    state.Group = Edit2->Text();
    if (!RegistrationAccepted(state.Surname, state.Group)) {
        App().dialogs().Information(kRegistrationRefused);
        return;
    }
    // The results file is named after the student: a name it cannot take would cost the
    // whole course at the end, so it is refused before any work is done.
    if (const std::string fault = ResultsNameFault(state.Surname, state.Group); !fault.empty()) {
        App().dialogs().Information(fault);
        return;
    }
    Course::Go(*this, *course_.menu);

    forms::Memo& sheet = course_.sheet->Sheet();
    for (int i = 0; i < 50; ++i) sheet.Add("     ");
    // Text without a Windows-1251 form would give an empty line; the restriction set on both boxes
    // in FormCreate keeps such characters out.
    sheet.Set(0, forms::ToCp1251(state.Surname).value_or(""));
    sheet.Set(1, forms::ToCp1251(state.Group).value_or(""));
}

}  // namespace course
