/*
 * Checks the result window's labels and its two ways out. FinishWith takes a short cut to the end
 * of a test: it registers a student, sets the counters to just before the last answer and gives
 * that answer on the page. The tests then read the labels, or answer the exit question through
 * services.dialogs->answers.
 */
#include "quiz/app/result_window.h"

#include <gtest/gtest.h>

#include "quiz/testing/answers.h"

namespace quiz {
namespace {

namespace ft = forms::testing;

class ResultWindowTest : public ::testing::Test, protected quiz::testing::QuizFixture {
protected:
    std::string Text(const char* label) { return ft::Get<forms::Label>(Result(), label).Caption(); }
    // The last question of a test with `correct` right answers, then the result.
    void FinishWith(int correct) {
        services.random->values = {50};
        Register("ТС-42", "Сидоров");
        // Set after Register, because an accepted registration puts both counters back to 0.
        main->State().CorrectCount = correct;
        // One short of the 30 answers in a test, so the click below ends it.
        main->State().AskedCount = 29;
        ft::Click(ft::Get<forms::Button>(Page(50), "Button1"));  // untouched: wrong
    }
};

TEST_F(ResultWindowTest, BeforeAnyRegistrationTheStudentIsNotRegistered) {
    EXPECT_EQ(Text("Label8"), "Не зарегистрирована");
    EXPECT_EQ(Text("Label9"), "Не зарегистрирован");
    EXPECT_FALSE(Result().SystemMenu());
    EXPECT_EQ(Result().Caption(), "");
}

TEST_F(ResultWindowTest, ActivationShowsTheCountsTheGradeAndTheStudent) {
    FinishWith(21);
    ASSERT_TRUE(Result().Visible());
    // 29 set by FinishWith plus the answer just given; that answer was wrong, so the 21 right stay
    // 21.
    EXPECT_EQ(Text("Label3"), "30");
    EXPECT_EQ(Text("Label1"), "21");
    EXPECT_EQ(Text("Label10"), "4");
    EXPECT_EQ(Text("Label8"), "ТС-42");
    EXPECT_EQ(Text("Label9"), "Сидоров");

    // Activation grades again from the state as it stands.
    main->State().CorrectCount = 24;
    // Leaving and returning runs FormActivate again: 24 right now grades as 5, where 21 gave 4.
    ft::Activate(*main);
    ft::Activate(Result());
    EXPECT_EQ(Text("Label10"), "5");
}

TEST_F(ResultWindowTest, ExitAndCloseBothAskAndOnlyYesLeaves) {
    FinishWith(10);
    for (const bool byTitleBar : {false, true}) {
        SCOPED_TRACE(byTitleBar ? "title bar" : "Выход");
        auto leave = [&] {
            if (byTitleBar)
                ft::CloseByTitleBar(Result());
            else
                ft::Click(ft::Get<forms::Button>(Result(), "Button1"));
        };
        services.dialogs->answers = {false};
        leave();
        EXPECT_TRUE(Result().Visible());
        EXPECT_FALSE(ft::Get<forms::Button>(*main, "Button1").Enabled());
        // The button round stops after its No, so the window is still open for the title bar
        // round.
        if (!byTitleBar) continue;
        services.dialogs->answers = {true};
        leave();
        EXPECT_FALSE(Result().Visible());
        EXPECT_TRUE(ft::Get<forms::Button>(*main, "Button1").Enabled());
        EXPECT_EQ(main->State().AskedCount, 30);  // kept until the next registration
    }
    // One question from the button round and two from the title bar round.
    EXPECT_EQ(services.dialogs->shown.size(), 3u);
}

}  // namespace
}  // namespace quiz
