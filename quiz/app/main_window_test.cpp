/*
 * Drives the main window and the windows it opens by clicks, with scripted random numbers, dialog
 * answers and a recording shell behind them. The tests follow a run from registration to the
 * result, or break it off half way, and check the shared QuizState together with which windows are
 * visible and where they stand. A draw takes scripted values in order and drops those already
 * asked, so a script has to list the repeats as well as the value that is to be accepted.
 */
#include "quiz/app/main_window.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "quiz/testing/answers.h"

namespace quiz {
namespace {

namespace ft = forms::testing;
using Fixture = quiz::testing::QuizFixture;

class MainWindowTest : public ::testing::Test, protected Fixture {
protected:
    forms::Button& RegisterButton() { return ft::Get<forms::Button>(*main, "Button1"); }
    forms::Button& TheoryButton() { return ft::Get<forms::Button>(*main, "Button2"); }
};

TEST_F(MainWindowTest, StartsWithTheMainWindowAloneAmongNinetyEightInOrder) {
    const auto& forms = app->Forms();
    ASSERT_EQ(forms.size(), 98u);
    // The names must run without a gap, because TForm1 finds a question by building its name from
    // the pool index.
    for (std::size_t i = 0; i < forms.size(); ++i)
        EXPECT_EQ(forms[i]->Name(), "TForm" + std::to_string(i + 1)) << i;
    EXPECT_EQ(app->MainForm(), main);
    EXPECT_EQ(app->VisibleForms(), std::vector<std::string>{"TForm1"});
    EXPECT_EQ(main->Left(), 405);
    EXPECT_EQ(main->Top(), 259);
    EXPECT_EQ(main->ClientWidth(), 534);
    EXPECT_EQ(main->ClientHeight(), 409);
    EXPECT_TRUE(main->SystemMenu());
    EXPECT_EQ(main->GetBorderStyle(), forms::BorderStyle::Single);
    EXPECT_EQ(TheoryButton().Caption(), "Теория");
    EXPECT_EQ(RegisterButton().Caption(), "Регистрация. Тест");
    EXPECT_TRUE(RegisterButton().Enabled());
}

TEST_F(MainWindowTest, TheoryHandsTheBareSlideShowNameToTheShellAndSaysNothing) {
    ft::Click(TheoryButton());
    ASSERT_EQ(services.shell->opened.size(), 1u);
    EXPECT_EQ(services.shell->opened[0].file, "Trenvik.pps");
    EXPECT_EQ(services.shell->opened[0].owner, main);
    EXPECT_TRUE(services.dialogs->shown.empty());

    // The slide show stays within reach during a test, and a second click opens it a second time.
    services.random->values = {10};
    Register();
    EXPECT_TRUE(TheoryButton().Enabled());
    ft::Click(TheoryButton());
    EXPECT_EQ(services.shell->opened.size(), 2u);
}

TEST_F(MainWindowTest, RegistrationTestResetsCountersAndOpensRegistrationBesideTheMainWindow) {
    // Leftovers as from an earlier test, so that the zeros below prove a reset.
    main->State().CorrectCount = 7;
    main->State().AskedCount = 9;
    // Registration opens 10 to the right of and 10 below wherever the main window stands now: 300,
    // 200 gives 310, 210.
    ft::Drag(*main, 300, 200);
    ft::Click(RegisterButton());
    EXPECT_EQ(main->State().CorrectCount, 0);
    EXPECT_EQ(main->State().AskedCount, 0);
    EXPECT_FALSE(RegisterButton().Enabled());
    EXPECT_TRUE(Registration().Visible());
    EXPECT_EQ(Registration().Left(), 310);
    EXPECT_EQ(Registration().Top(), 210);
}

// A whole test with a draw that repeats itself: each repeat is discarded.
TEST_F(MainWindowTest, DrawShowsThirtyDifferentWindowsAndKeepsAskedListAsItGoes) {
    // First pick 7; then every draw first offers 7 (the first question) and the
    // window just answered, then a fresh index 8, 9, ...
    services.random->values = {7};
    Register();
    std::vector<int> shown = {7};
    for (int answer = 1; answer <= 30; ++answer) {
        SCOPED_TRACE(answer);
        QuizPage* page = ShownPage();
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->PoolIndex(), shown.back());
        // Click 5 answers window 11: the draw gets 7 and 11, drops both as already asked, and
        // takes 7 + 5 = 12. The 30th click gets no script, because no draw follows it.
        if (answer < 30) services.random->values = {7, shown.back(), 7 + answer};
        ft::Click(ft::Get<forms::Button>(*page, "Button1"));
        if (answer < 30) {
            ASSERT_NE(ShownPage(), nullptr);
            shown.push_back(ShownPage()->PoolIndex());
        }
    }
    EXPECT_EQ(ShownPage(), nullptr);
    EXPECT_TRUE(Result().Visible());
    // A set drops repeats, so a size of 30 means that no window came twice.
    EXPECT_EQ(std::set<int>(shown.begin(), shown.end()).size(), 30u);

    const QuizState& state = main->State();
    EXPECT_EQ(state.AskedCount, 30);
    EXPECT_EQ(state.AskedList[0], 7);
    // The first question stands in the list twice, in slots 0 and 1. From there slot n holds the
    // nth question shown, so slot 2 holds 8 and slot 29 holds 35.
    EXPECT_EQ(state.AskedList[1], 7);
    for (int slot = 2; slot <= 29; ++slot) {
        EXPECT_EQ(state.AskedList[slot], shown[slot - 1]) << slot;
    }
    // The 30th question, 36, is never entered, since the list grows with a draw and none comes
    // after it; it is found in CurrentPick.
    EXPECT_EQ(state.AskedList[30], kFreeSlot);
    EXPECT_EQ(state.CurrentPick, shown.back());
    // Once at registration and once for each of the 29 later questions.
    EXPECT_EQ(services.random->reseeds, 30);
}

TEST_F(MainWindowTest, EachWindowTakesThePlaceOfTheOneBefore) {
    services.random->values = {20};
    Register();
    EXPECT_EQ(Page(20).Left(), Registration().Left());
    EXPECT_EQ(Page(20).Top(), Registration().Top());
    // Moved before the answer, so that 123, 45 can only come from the window being replaced and
    // not from the registration window.
    ft::Drag(Page(20), 123, 45);
    services.random->values = {33};
    ft::Click(ft::Get<forms::Button>(Page(20), "Button1"));
    ASSERT_TRUE(Page(33).Visible());
    EXPECT_FALSE(Page(20).Visible());
    EXPECT_EQ(Page(33).Left(), 123);
    EXPECT_EQ(Page(33).Top(), 45);

    // The result window stands where the last question stood.
    main->State().AskedCount = 29;
    // With 29 set by hand, the next answer is the 30th and leads to the result.
    ft::Drag(Page(33), 77, 66);
    ft::Click(ft::Get<forms::Button>(Page(33), "Button1"));
    ASSERT_TRUE(Result().Visible());
    EXPECT_EQ(Result().Left(), 77);
    EXPECT_EQ(Result().Top(), 66);
}

// The parameter is the answer given to the exit question.
class ConfirmExitTest : public MainWindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ConfirmExitTest, YesLeavesTheTestNoStaysWithEverythingAsItWas) {
    const bool yes = GetParam();
    // 0 is the first question and 1 the second, so the exit is tried with one answer already
    // counted.
    services.random->values = {0, 1};
    Register();
    ft::Click(ft::Get<forms::Button>(Page(0), "Button1"));
    ASSERT_TRUE(Page(1).Visible());
    // A copy, not a reference: State() returns the live object, which would be compared with
    // itself below.
    const QuizState before = main->State();
    services.dialogs->answers = {yes};
    ft::Click(ft::Get<forms::Button>(Page(1), "Button2"));

    ASSERT_EQ(services.dialogs->shown.size(), 1u);
    EXPECT_EQ(services.dialogs->shown[0].kind, ft::Box::Confirm);
    EXPECT_EQ(services.dialogs->shown[0].text,
              "Вы уверены, что хотите выйти? Результат теста будет аннулирован.");
    EXPECT_EQ(Page(1).Visible(), !yes);
    EXPECT_EQ(RegisterButton().Enabled(), yes);
    // Yes does not clear the state either; that is left to the next click on the registration
    // button.
    EXPECT_EQ(main->State().AskedCount, before.AskedCount);
    EXPECT_EQ(main->State().CorrectCount, before.CorrectCount);
    EXPECT_EQ(main->State().AskedList, before.AskedList);
    EXPECT_TRUE(main->Visible());
}

INSTANTIATE_TEST_SUITE_P(Answers, ConfirmExitTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Yes" : "No"; });

TEST_F(MainWindowTest, ClosingTheMainWindowAsksAlsoInTheMiddleOfATest) {
    services.random->values = {4};
    Register();
    // No makes FormClose set the action to None, which keeps the window and the application
    // running.
    services.dialogs->answers = {false};
    ft::CloseByTitleBar(*main);
    EXPECT_FALSE(app->Terminated());
    EXPECT_TRUE(main->Visible());
    EXPECT_TRUE(Page(4).Visible());
    ASSERT_EQ(services.dialogs->shown.size(), 1u);
    EXPECT_EQ(services.dialogs->shown[0].kind, ft::Box::Confirm);

    services.dialogs->answers = {true};
    ft::CloseByTitleBar(*main);
    EXPECT_TRUE(app->Terminated());
    // The question window goes too, though the close request went to the main window.
    EXPECT_TRUE(app->VisibleForms().empty());
}

TEST_F(MainWindowTest, AfterAnAbandonedTestTheNextRegistrationStartsAfresh) {
    // 2 is answered and 3 is left open, so both have been used when the test is given up.
    services.random->values = {2, 3};
    Register();
    ft::Click(ft::Get<forms::Button>(Page(2), "Button1"));
    services.dialogs->answers = {true};
    ft::Click(ft::Get<forms::Button>(Page(3), "Button2"));
    ASSERT_TRUE(RegisterButton().Enabled());

    // The abandoned test's questions may come again.
    services.random->values = {3};
    Register();
    EXPECT_TRUE(Page(3).Visible());
    EXPECT_EQ(main->State().AskedCount, 0);
    EXPECT_EQ(main->State().AskedList[0], 3);
    // The abandoned test had filled this slot on its first answer, so a free slot shows that the
    // list was cleared and not just written over at the front.
    EXPECT_EQ(main->State().AskedList[1], kFreeSlot);
    EXPECT_EQ(ft::Get<forms::Label>(Page(3), "Label3").Caption(), "0");
}

}  // namespace
}  // namespace quiz
