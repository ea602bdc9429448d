#pragma once

#include <string>
#include <vector>

#include "forms/form.h"
#include "quiz/pages/judge.h"
#include "quiz/pages/pool.h"

namespace forms {
class CheckBox;
class Edit;
class Label;
class RadioButton;
class RadioGroup;
}  // namespace forms

namespace quiz {

class TForm1;

// A question window of the pool, built from its row: the question, the answer
// controls of its kind, and the footer with "Ответить", "Выход" and the counters.
class QuizPage : public forms::Form {
public:
    // `row` lives as long as the pool, for the whole program.
    QuizPage(forms::Application& app, const PoolRow& row, TForm1& main);

    void FormCreate() override;
    void FormActivate() override;
    void FormClose(forms::CloseAction& action) override;
    void Button1Click();
    void Button2Click();
    // A click on the picture beside RadioButtonN of a picture question.
    void PictureClick(int radioNumber);

    const PoolRow& Row() const { return row_; }
    int PoolIndex() const { return row_.index; }
    Answer ReadAnswer() const;
    // The answer as the journal holds it.
    std::string GivenAnswer(const Answer& answer) const;

private:
    int AddQuestion();
    void AddChoices(int questionBottom);
    void AddRadioGroup(int questionBottom);
    void AddEdits();
    void AddPictures();
    void AddFooter();
    void ResetAnswers();
    std::string NextLabelName();

    const PoolRow& row_;
    TForm1& main_;
    std::vector<forms::RadioButton*> radios_;
    std::vector<forms::CheckBox*> checks_;
    std::vector<forms::Edit*> edits_;
    forms::RadioGroup* group_ = nullptr;
    int labels_ = 4;  // Label1..Label4 are the footer's
};

// The question as one line of text, hand-broken words joined again.
std::string QuestionText(const PoolRow& row);

}  // namespace quiz
