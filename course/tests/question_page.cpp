/*
 * Builds a question window from one bank row, judges the answer and leads the student on.
 * FormCreate makes the controls the row's kind needs, FormShow writes the running counts, and
 * Button1Click counts, judges and stores the answer before it opens the next page or returns to
 * the menu. The counts live in the course state, shared by the pages of a test, so they carry over
 * from page to page. A row without a next page ends the test.
 */
#include "course/tests/question_page.h"

#include "course/app/course.h"
#include "course/menu/main_menu.h"
#include "course/results/course_journal.h"
#include "course/tests/judging.h"
#include "forms/application.h"
#include "forms/picture.h"
#include "records/journal.h"

namespace course {

QuestionPage::QuestionPage(forms::Application& app, Course& course, const BankRow& row, int counter)
    : Form(app, row.page), course_(course), row_(row), counter_(counter) {
    CreateOnDemand();
}

// Counter 0 stands for the final test, any other number for that section. The result is a
// reference to the shared record, so what one page changes the next one shows.
SectionTest& QuestionPage::Counter() const {
    return counter_ == 0 ? course_.state.FinalTest : course_.state.Section(counter_);
}

void QuestionPage::FormCreate() {
    PlaceWindow(*this);

    Button1 = &Add<forms::Button>("Button1");
    Button1->SetCaption("Ответить");
    Button1->SetPosition(750, 600);
    Button1->SetDefault(true);
    Button1->OnClick = [this] { Button1Click(); };

    QuestionLabel = &Add<forms::Label>("QuestionLabel");
    QuestionLabel->SetPosition(10, 50);
    QuestionLabel->SetCaption(row_.question);

    switch (row_.kind) {
        case AnswerKind::Choice:
            for (std::size_t i = 0; i < row_.options.size(); ++i) {
                auto& box = Add<forms::CheckBox>("OptionBox" + std::to_string(i + 1));
                // Box 1 lies at 230 and each further box 30 lower, which puts a seventh at 410.
                box.SetPosition(10, 200 + 30 * static_cast<int>(i + 1));
                box.SetWidth(880);
                OptionBoxes.push_back(&box);
            }
            for (std::size_t i = 0; i < row_.options.size(); ++i) OptionBoxes[i]->SetCaption(row_.options[i]);
            break;
        case AnswerKind::Text:
            AnswerEdit = &Add<forms::Edit>("AnswerEdit");
            // The picture reaches from 160 down to 311, so an edit box at 230 would lie on top of
            // it.
            AnswerEdit->SetPosition(10, row_.picture ? 430 : 230);
            AnswerEdit->SetWidth(400);
            break;
        case AnswerKind::Ordering:
            for (std::size_t i = 0; i < row_.options.size(); ++i) {
                auto& item = Add<forms::Label>("ItemLabel" + std::to_string(i + 1));
                // Three items take the heights 180, 210 and 240, well above the edit box at 400.
                item.SetPosition(10, 150 + 30 * static_cast<int>(i + 1));
                ItemLabels.push_back(&item);
            }
            AnswerEdit = &Add<forms::Edit>("AnswerEdit");
            AnswerEdit->SetPosition(10, 400);
            AnswerEdit->SetWidth(400);
            for (std::size_t i = 0; i < row_.options.size(); ++i) ItemLabels[i]->SetCaption(row_.options[i]);
            break;
    }
    // AnswerEdit stays null on a Choice page; FormShow relies on the same test to choose what gets
    // the focus.
    if (AnswerEdit != nullptr) AnswerEdit->SetAccessibleName(row_.question);

    if (row_.picture) {
        Image1 = &Add<forms::Image>("Image1");
        // The page name decides both the image and its left edge; any other page with the picture
        // flag gets the second image.
        const bool pti = row_.page == "TVopros3_13";
        Image1->SetBounds(pti ? 48 : 40, 160, 469, 151);
        Image1->SetPicture(
            forms::Picture::Embedded(pti ? ":/course/atm_header_pti.jpg" : ":/course/atm_header_clp.jpg"));
    }

    NumberLabel = &Add<forms::Label>("NumberLabel");
    NumberLabel->SetPosition(600, 450);
    CorrectLabel = &Add<forms::Label>("CorrectLabel");
    CorrectLabel->SetPosition(600, 480);
    WrongLabel = &Add<forms::Label>("WrongLabel");
    WrongLabel->SetPosition(600, 510);
}

void QuestionPage::Prepare() {
    // Button1 is set only in FormCreate, so the sizes have to wait until the controls exist.
    WhenCreated([this] {
        SetFontPoints(14);
        Button1->SetSize(100, 40);
    });
}

void QuestionPage::FormShow() {
    // While the student answers this page, the next one is made ready.
    if (!row_.next.empty()) App().PrepareAhead(course_.Page(row_.next));
    const SectionTest& t = Counter();
    NumberLabel->SetCaption("Номер вопроса:  " + std::to_string(t.QuestionNo));
    CorrectLabel->SetCaption("Верных ответов:  " + std::to_string(t.Score));
    // The question on show is not answered yet, hence the - 1: at question 4 with 2 right answers,
    // 4 - 2 - 1 = 1 is wrong.
    WrongLabel->SetCaption("Не верных ответов:  " + std::to_string(t.QuestionNo - t.Score - 1));
    if (AnswerEdit != nullptr)
        AnswerEdit->SetFocus();
    else if (!OptionBoxes.empty())
        OptionBoxes.front()->SetFocus();
}

void QuestionPage::FormClose(forms::CloseAction& action) {
    // A page is left only by answering it.
    action = forms::CloseAction::None;
}

std::string QuestionPage::GivenAnswer() const {
    if (row_.kind != AnswerKind::Choice) return records::TypedAnswer(AnswerEdit->Text());
    std::vector<int> ticked;
    // Boxes are numbered from 1 as in the bank, so ticks in the third and fifth give {3, 5}.
    for (std::size_t i = 0; i < OptionBoxes.size(); ++i)
        if (OptionBoxes[i]->Checked()) ticked.push_back(static_cast<int>(i) + 1);
    return records::ChoiceAnswer(ticked);
}

bool QuestionPage::Correct() const {
    if (row_.kind == AnswerKind::Choice) {
        std::vector<bool> boxes;
        for (const forms::CheckBox* box : OptionBoxes) boxes.push_back(box->Checked());
        return JudgeChoice(row_.ticked, boxes);
    }
    // The text goes in exactly as typed, so a stray blank counts against the student unless the
    // bank lists it.
    return JudgeText(row_.accepted, AnswerEdit->Text());
}

void QuestionPage::Button1Click() {
    SectionTest& t = Counter();
    forms::Application& app = App();
    const bool last = row_.next.empty();
    const bool finalTest = counter_ == 0;
    // Both branches below use this one way to end a test, so Elapsed always comes from the EndTime
    // just set.
    auto stop = [&] {
        t.EndTime = app.clock().Now();
        t.Elapsed = t.EndTime - t.StartTime;
    };
    // The final test stops its clock before it counts the answer, a section test after. Both
    // read the same clock within one handler, so the order changes no time; each follows the
    // order its own steps are written in.
    if (last && finalTest) stop();
    // The first page of a run starts its list of answers.
    if (t.QuestionNo <= 1) t.Answers.clear();
    // Comes after the check for the first page, which needs the number of the question being
    // answered. From here on QuestionNo - 1 is the count of answers given.
    ++t.QuestionNo;
    if (last && !finalTest) stop();
    const bool right = Correct();
    if (right) ++t.Score;
    // Wrong answers are stored as well, each with its page and what the student gave.
    t.Answers.push_back({row_.page, right, GivenAnswer()});
    // Only the drawn path leads here; a page reached otherwise stays put.
    if (!finalTest && t.TestVariant != row_.path) return;
    if (!last) {
        Course::Go(*this, course_.Page(row_.next));
        return;
    }
    // The mark is set before RecordAttempt is called at the end; entry 0 belongs to the final
    // test.
    course_.unsaved.at(static_cast<std::size_t>(counter_)) = true;
    forms::Label& result = course_.menu->ResultLabel(counter_);
    const std::string text = "Результат:" + std::to_string(t.Score);
    if (finalTest) {
        // The page is hidden rather than closed, because FormClose refuses every close.
        Hide();
        result.SetCaption(text);
    } else {
        result.SetCaption(text);
        Hide();
    }
    course_.menu->ShowAfterTest(counter_);
    // Over the menu, which shows the result, should the line not go in.
    RecordAttempt(course_, t, counter_);
}

}  // namespace course
