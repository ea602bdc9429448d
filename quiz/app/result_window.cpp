/*
 * Shows the outcome of a test and offers the way out. The counts are not stored here: each
 * activation reads them from the main window's state and works out the grade again. The student's
 * group and surname come in through SetStudent when a registration is accepted. The exit button
 * and a close request both lead to the main window's ConfirmExit.
 */
#include "quiz/app/result_window.h"

#include <string>

#include "forms/controls.h"
#include "quiz/app/frame.h"
#include "quiz/app/grade.h"
#include "quiz/app/main_window.h"

namespace quiz {

TForm97::TForm97(forms::Application& app, TForm1& main) : forms::Form(app, "TForm97"), main_(main) {
    CreateOnDemand();
}

void TForm97::FormCreate() {
    using forms::colors::Black;
    using forms::colors::Navy;
    SetUpQuizWindow(*this, forms::BorderStyle::Single, false, kBackground);

    AddLabel(*this, "Label2", 48, 104, "Количество заданных вопросов:", 16, true);
    // Label3 shows the number asked and Label1 the number right; the label numbers do not follow
    // the order on screen, and FormActivate finds them by name.
    AddLabel(*this, "Label3", 344, 104, "00", 16, true, Navy);
    AddLabel(*this, "Label4", 48, 136, "Количество правильных ответов:", 16, true);
    AddLabel(*this, "Label1", 344, 136, "00", 16, true, Navy);
    AddLabel(*this, "Label5", 48, 192, "ОЦЕНКА:", 16, true);
    AddLabel(*this, "Label10", 129, 187, "0", 24, false, forms::colors::Red);
    AddLabel(*this, "Label6", 192, 264, "Группа:", 13, true);
    // This text and the one in Label9 stand until SetStudent replaces them.
    AddLabel(*this, "Label8", 256, 264, "Не зарегистрирована", 13, true, Black);
    AddLabel(*this, "Label7", 183, 288, "Студент:", 13, true);
    AddLabel(*this, "Label9", 256, 288, "Не зарегистрирован", 13, true, Black);

    auto& exit = Add<forms::Button>("Button1");
    exit.SetBounds(48, 304, 75, 25);
    exit.SetCaption("Выход");
    exit.SetAccessibleName("Выход");
    exit.OnClick = [this] { Button1Click(); };
}

// With 30 asked and 21 right, the labels read "30" and "21" and the grade is "4".
void TForm97::FormActivate() {
    const QuizState& state = main_.State();
    FindAs<forms::Label>("Label1")->SetCaption(std::to_string(state.CorrectCount));
    FindAs<forms::Label>("Label3")->SetCaption(std::to_string(state.AskedCount));
    FindAs<forms::Label>("Label10")->SetCaption(Grade(state.CorrectCount));
}

void TForm97::FormClose(forms::CloseAction& action) {
    // A close request means "Выход": the same question, and only Yes leaves.
    action = forms::CloseAction::None;
    main_.ConfirmExit(*this);
}

void TForm97::Button1Click() {
    main_.ConfirmExit(*this);
}

// Writes the labels at once, because FormActivate refreshes only the counts and the grade.
void TForm97::SetStudent(const std::string& group, const std::string& surname) {
    group_ = group;
    surname_ = surname;
    FindAs<forms::Label>("Label8")->SetCaption(group);
    FindAs<forms::Label>("Label9")->SetCaption(surname);
}

}  // namespace quiz
