#pragma once

#include <vector>

#include "course/tests/bank.h"
#include "forms/controls.h"
#include "forms/form.h"

namespace course {

class Course;
struct SectionTest;

// A question of a section test or of the final test, built from its bank row.
class QuestionPage : public forms::Form {
public:
    // `counter`: the section (1 to 4) whose test the page counts on; 0 for the final test.
    QuestionPage(forms::Application& app, Course& course, const BankRow& row, int counter);
    void FormCreate() override;
    void FormShow() override;
    void FormClose(forms::CloseAction& action) override;
    void Button1Click();

    // Before any test can start: the whole page in 14 points, a larger "Ответить".
    void Prepare();
    bool Correct() const;
    // What the student gave, as the journal holds it.
    std::string GivenAnswer() const;
    const BankRow& Row() const { return row_; }

    forms::Button* Button1 = nullptr;
    forms::Label* QuestionLabel = nullptr;
    std::vector<forms::CheckBox*> OptionBoxes;
    std::vector<forms::Label*> ItemLabels;
    forms::Edit* AnswerEdit = nullptr;
    forms::Image* Image1 = nullptr;
    forms::Label* NumberLabel = nullptr;
    forms::Label* CorrectLabel = nullptr;
    forms::Label* WrongLabel = nullptr;

private:
    SectionTest& Counter() const;
    Course& course_;
    const BankRow& row_;
    int counter_;
};

}  // namespace course
