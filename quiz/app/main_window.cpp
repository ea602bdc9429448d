/*
 * Carries a test from registration through the questions to the result and the journal.
 * Button1Click clears the state, ShowFirstQuestion takes the start time, and each answered window
 * calls NextQuestion, which draws another or, at kTestLength, shows the result and records the
 * attempt. The windows are not created here but looked up by name in the application, so they must
 * exist there before a button is clicked.
 */
#include "quiz/app/main_window.h"

#include <stdexcept>
#include <string>

#include "forms/application.h"
#include "forms/controls.h"
#include "forms/runtime.h"
#include "quiz/app/draw.h"
#include "quiz/app/frame.h"
#include "quiz/app/grade.h"
#include "quiz/app/registration_window.h"
#include "quiz/app/result_window.h"
#include "quiz/app/slide_show.h"
#include "records/clock.h"
#include "records/journal.h"

namespace quiz {
namespace {

template <class F>
F& FindWindow(const forms::Application& app, const std::string& name) {
    auto* form = dynamic_cast<F*>(app.FindForm(name));
    // The cast gives null both for a missing window and for one of another type, so either ends
    // here.
    if (form == nullptr) throw std::logic_error("нет окна " + name);
    return *form;
}

}  // namespace

TForm1::TForm1(forms::Application& app) : forms::Form(app, "TForm1") {}

void TForm1::FormCreate() {
    SetUpQuizWindow(*this, forms::BorderStyle::Single, true, kTitlePicture);
    SetLeft(405);
    SetTop(259);

    auto& theory = Add<forms::Button>("Button2");
    theory.SetBounds(208, 240, 113, 29);
    theory.SetCaption("Теория");
    theory.SetAccessibleName("Теория");
    theory.OnClick = [this] { Button2Click(); };

    button1_ = &Add<forms::Button>("Button1");
    button1_->SetBounds(208, 288, 113, 29);
    button1_->SetCaption("Регистрация. Тест");
    button1_->SetAccessibleName("Регистрация. Тест");
    button1_->OnClick = [this] { Button1Click(); };
}

void TForm1::FormClose(forms::CloseAction& action) {
    if (!App().dialogs().Confirm(kExitQuestion)) action = forms::CloseAction::None;
}

void TForm1::Button1Click() {
    state_.CorrectCount = 0;
    state_.AskedCount = 0;
    state_.Answers.clear();
    TForm98& registration = Registration();
    registration.SetLeft(Left() + 10);
    registration.SetTop(Top() + 10);
    // Off until EnableRegistration: another click during a test would clear its counters and
    // answers.
    button1_->SetEnabled(false);
    registration.Show();
}

void TForm1::Button2Click() {
    App().shell().Open(SlideShowToOpen(kSlideShow, slideShowCache_), this);
}

void TForm1::ShowFirstQuestion(forms::Form& question) {
    TForm98& registration = Registration();
    question.SetLeft(registration.Left());
    question.SetTop(registration.Top());
    button1_->SetEnabled(false);
    // Taken as the first question appears, so time spent on registration is not part of the
    // duration.
    state_.StartTime = App().clock().Now();
    question.Show();
    // Hidden, not closed: closing the registration window means giving it up.
    registration.Hide();
}

void TForm1::NextQuestion(forms::Form& answered, int poolIndex) {
    // The count already includes the answer just given: after the 29th another question is drawn,
    // after the 30th the result comes.
    if (state_.AskedCount >= kTestLength) {
        ReplaceWindow(Result(), answered);
        // Comes after the result window is shown, since the surname and group are read from it and
        // an error box has to stand over it.
        RecordInJournal();
        return;
    }
    ReplaceWindow(Question(DrawNext(state_, App().random(), poolIndex)), answered);
}

void TForm1::ConfirmExit(forms::Form& leaving) {
    if (!App().dialogs().Confirm(kExitQuestion)) return;
    EnableRegistration();
    // Hide, not Close: the window's own close request is what brought us here.
    leaving.Hide();
}

void TForm1::ReplaceWindow(forms::Form& next, forms::Form& replaced) {
    // The place is read at the moment of the change, so a window the user has dragged hands its
    // new place on.
    next.SetLeft(replaced.Left());
    next.SetTop(replaced.Top());
    next.Show();
    replaced.Hide();
}

void TForm1::RecordInJournal() {
    if (!account_) return;
    const TForm97& result = Result();
    // One reading serves both the end time and the duration, so the two always agree.
    const double now = App().clock().Now();
    const records::CivilTime end = records::CivilFromDateTime(now);
    records::Attempt attempt;
    attempt.date = records::IsoDate(end);
    attempt.time = records::IsoTime(end);
    attempt.login = account_->Login();
    attempt.surname = result.Surname();
    attempt.group = result.Group();
    attempt.test = records::kQuizTest;
    attempt.right = state_.CorrectCount;
    attempt.total = state_.AskedCount;
    attempt.duration = records::DurationSeconds(now - state_.StartTime);
    attempt.grade = Grade(state_.CorrectCount);
    attempt.answers = state_.Answers;
    try {
        account_->Append(records::kQuizJournal, attempt);
    } catch (const records::InOutError& e) {
        // Over the result window, which keeps the grade.
        App().dialogs().Error(std::string(e.what()) + "\nОценка на экране верна: покажите её преподавателю.");
    }
}

bool TForm1::IsAsked(int poolIndex) const {
    // Qualified, because the member of the same name hides the free function.
    return quiz::IsAsked(state_, poolIndex);
}

void TForm1::EnableRegistration() {
    button1_->SetEnabled(true);
}

forms::Form& TForm1::Question(int poolIndex) {
    // Index 0 is TForm2, since TForm1 is the main window.
    return FindWindow<forms::Form>(App(), "TForm" + std::to_string(poolIndex + 2));
}

TForm97& TForm1::Result() {
    return FindWindow<TForm97>(App(), "TForm97");
}
TForm98& TForm1::Registration() {
    return FindWindow<TForm98>(App(), "TForm98");
}

}  // namespace quiz
