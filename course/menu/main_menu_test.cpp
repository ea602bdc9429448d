/*
 * Checks the menu as the hub of the course: which window each button opens, when the final test is
 * refused, and when a question must come before a result is lost. Some tests write scores straight
 * into course->state to reach the limits quickly, others play the tests through RunSection and
 * AnswerShown. The replies queued in services.dialogs->answers are used up by the questions, while
 * shown records the boxes, so its size tells whether anything was asked.
 */
#include "course/course_fixture.h"

namespace course::testing {
namespace {

// Scores in section order, from section 1 at index 0, and whether they are enough to open the
// final test.
struct Gate {
    std::array<int, 4> scores;
    bool opens;
};

class FinalGate : public CourseFixture, public ::testing::WithParamInterface<Gate> {};

// The final test is preset to 12 points at question 16, so the reset can be seen in both outcomes.
// The preset score must raise no restart question: the test expects no box when the gate opens and
// just the refusal when it does not.
TEST_P(FinalGate, OpensOnlyWithThreeInEverySectionAndAlwaysResetsTheFinalTest) {
    Register();
    const Gate g = GetParam();
    for (int s = 0; s < 4; ++s)
        course->state.Sections[static_cast<std::size_t>(s)].Score = g.scores[static_cast<std::size_t>(s)];
    course->state.FinalTest.Score = 12;
    course->state.FinalTest.QuestionNo = 16;
    services.clock->now = 46377.25;
    ft::Click(*course->menu->Button5);

    EXPECT_EQ(course->state.FinalTest.Score, 0);
    EXPECT_EQ(course->state.FinalTest.QuestionNo, 1);
    if (g.opens) {
        EXPECT_TRUE(services.dialogs->shown.empty());
        EXPECT_EQ(Visible(), std::vector<std::string>{"TVopros1_11"});
        // Exact comparison is fine here: 46377.25 has an exact binary form and is only copied,
        // never added to.
        EXPECT_EQ(course->state.FinalTest.StartTime, 46377.25);
    } else {
        ASSERT_EQ(services.dialogs->shown.size(), 1u);
        EXPECT_EQ(services.dialogs->shown[0].text,
                  "Ваш результат слишком низкий. Необходимо пройти тесты минимум на 3 балла");
        EXPECT_EQ(Visible(), std::vector<std::string>{"TNa4alo"});
    }
}

// The limit is checked from both sides: 3 everywhere opens, and a single 2 in any one section
// refuses. Moving that 2 through all four places catches a gate that forgets a section.
INSTANTIATE_TEST_SUITE_P(Scores, FinalGate,
                         ::testing::Values(Gate{{0, 0, 0, 0}, false}, Gate{{3, 3, 3, 3}, true},
                                           Gate{{5, 5, 5, 5}, true}, Gate{{2, 3, 3, 3}, false},
                                           Gate{{3, 2, 3, 3}, false}, Gate{{3, 3, 2, 3}, false},
                                           Gate{{3, 3, 3, 2}, false}));

using MainMenuTest = CourseFixture;

TEST_F(MainMenuTest, SectionButtonsOpenTheirTheoryWindows) {
    Register();
    const char* windows[] = {"TObsh", "TFizi4", "TKanal", "TSetev"};
    for (int s = 1; s <= 4; ++s) {
        SCOPED_TRACE(s);
        ft::Click(*course->menu->FindAs<forms::Button>("Button" + std::to_string(s)));
        EXPECT_EQ(Visible(), std::vector<std::string>{windows[s - 1]});
        // Back to the menu, so that the next round can click its button there.
        course->theory.at(s)->BackClick();
        EXPECT_EQ(Visible(), std::vector<std::string>{"TNa4alo"});
    }
    for (const char* label : {"Label2", "Label3", "Label4", "Label5", "Label6"})
        EXPECT_EQ(course->menu->FindAs<forms::Label>(label)->Caption(), "") << label;
}

// The refusal to write has its own wording, with "все тесты" where kFinalRefused has only "тесты".
// The two texts must not be merged without changing the tests.
TEST_F(MainMenuTest, WritingTheFileBeforeThePassesIsRefused) {
    Register();
    ft::Click(*course->menu->Button7);
    ASSERT_EQ(services.dialogs->shown.size(), 1u);
    EXPECT_EQ(services.dialogs->shown[0].text,
              "Ваш результат слишком низкий. Необходимо пройти все тесты минимум на 3 балла");
    EXPECT_EQ(Visible(), std::vector<std::string>{"TNa4alo"});
}

// One way of closing the menu. The field what becomes part of the test's name, so it must be
// unique and made of letters and digits only.
struct Leaving {
    const char* what;
    bool testTaken;
    std::deque<bool> answers;  // to the question, if one is asked
    bool asked, ends;
};

class LeavingTheMenu : public CourseFixture, public ::testing::WithParamInterface<Leaving> {};

// Closing the menu ends the program; with a test result not yet in a file, only after a Да.
TEST_P(LeavingTheMenu, AsksFirstOnlyWhenAResultWouldBeLost) {
    const Leaving& l = GetParam();
    Register();
    // Four right answers in section 2 leave a result that is not yet in a file; without this run
    // there is nothing to lose and no question.
    if (l.testTaken) RunSection(2, 1, 4);
    ASSERT_EQ(Visible(), std::vector<std::string>{"TNa4alo"});
    services.dialogs->answers = l.answers;
    ft::CloseByTitleBar(*course->menu);

    if (l.asked) {
        ASSERT_EQ(services.dialogs->shown.size(), 1u);
        EXPECT_EQ(services.dialogs->shown[0].kind, ft::Box::Ask);
        EXPECT_EQ(services.dialogs->shown[0].text,
                  "Результаты тестов не записаны в файл и будут потеряны. Завершить работу с курсом?");
    } else {
        EXPECT_TRUE(services.dialogs->shown.empty());
    }
    EXPECT_EQ(app->Terminated(), l.ends);
    // After a yes no window may remain, the registration window included; otherwise the menu alone
    // stays.
    EXPECT_EQ(Visible(), l.ends ? std::vector<std::string>{} : std::vector<std::string>{"TNa4alo"});
    // Staying must cost nothing: the label and the score are both still at 4.
    if (!l.ends) {
        EXPECT_EQ(course->menu->Label4->Caption(), "Результат:4");
        EXPECT_EQ(course->state.Section(2).Score, 4);
    }
}

// An empty answers list stands for a box closed without a reply and must have the same outcome as
// a no.
INSTANTIATE_TEST_SUITE_P(Cases, LeavingTheMenu,
                         ::testing::Values(Leaving{"NoTestTaken", false, {}, false, true},
                                           Leaving{"ResultAnsweredNo", true, {false}, true, false},
                                           Leaving{"ResultBoxClosed", true, {}, true, false},
                                           Leaving{"ResultAnsweredYes", true, {true}, true, true}),
                         [](const auto& info) { return std::string(info.param.what); });

// A refused close is not remembered: each attempt asks again and takes the next reply, so two
// attempts leave two boxes.
TEST_F(MainMenuTest, AfterANoTheQuestionComesAgainAndAYesEnds) {
    Register();
    RunSection(1, 0, 5);
    services.dialogs->answers = {false, true};
    ft::CloseByTitleBar(*course->menu);
    EXPECT_FALSE(app->Terminated());
    ft::CloseByTitleBar(*course->menu);
    EXPECT_TRUE(app->Terminated());
    EXPECT_EQ(services.dialogs->shown.size(), 2u);
}

struct Restart {
    const char* what;
    int test;                  // 1 to 4 a section, 0 the final
    std::deque<bool> answers;  // to the question
    bool restarts;
};

// Restarts are tried from a state where all five tests have a result, so asking about the wrong
// test would show: the final test has 11 of 15, the sections 4 of 5.
class RestartingATest : public CourseFixture, public ::testing::WithParamInterface<Restart> {
protected:
    // Passes every section with 4 and the final test with 11, as a student would.
    void TakeEveryTest() {
        Register();
        for (int s = 1; s <= 4; ++s) RunSection(s, 0, 4);
        ft::Click(*course->menu->Button5);
        for (int i = 0; i < 15; ++i) AnswerShown(i < 11);
        ASSERT_EQ(Visible(), std::vector<std::string>{"TNa4alo"});
        // Forgets earlier boxes, so the one counted after Start is the restart question.
        services.dialogs->shown.clear();
    }
    // The final test starts straight from the menu; a section needs two clicks, first its menu
    // button and then Button4 in the theory window.
    void Start(int test) {
        if (test == 0) {
            ft::Click(*course->menu->Button5);
            return;
        }
        ft::Click(*course->menu->FindAs<forms::Button>("Button" + std::to_string(test)));
        ft::Click(*course->theory.at(test)->FindAs<forms::Button>("Button4"));
    }
};

// A result earned and not yet written is lost only after a Да; Нет (and a closed box) keeps it.
TEST_P(RestartingATest, AsksBeforeAnEarnedResultIsLost) {
    const Restart& r = GetParam();
    TakeEveryTest();
    // A copy, taken before Start, because a restart overwrites the counters in place; the later
    // variable after is a reference and reads the live state.
    const SectionTest before = r.test == 0 ? course->state.FinalTest : course->state.Section(r.test);
    services.dialogs->answers = r.answers;
    Start(r.test);
    ASSERT_EQ(services.dialogs->shown.size(), 1u);
    EXPECT_EQ(services.dialogs->shown[0].kind, ft::Box::Ask);
    EXPECT_EQ(services.dialogs->shown[0].text,
              r.test == 0 ? "Тест уже пройден (11 из 15). Пройти заново? Прежний результат будет потерян."
                          : "Тест уже пройден (4 из 5). Пройти заново? Прежний результат будет потерян.");
    const SectionTest& after = r.test == 0 ? course->state.FinalTest : course->state.Section(r.test);
    if (r.restarts) {
        EXPECT_EQ(after.Score, 0);
        EXPECT_EQ(after.QuestionNo, 1);
        ASSERT_EQ(Visible().size(), 1u);
        // rfind with position 0 matches only at the start of the name, so 0 means that a question
        // page is showing.
        EXPECT_EQ(Visible()[0].rfind("TVopros", 0), 0u) << Visible()[0];
    } else {
        EXPECT_EQ(after.Score, before.Score);
        EXPECT_EQ(after.QuestionNo, before.QuestionNo);
        EXPECT_EQ(Visible().size(), 1u);
        // After a no the test must not have opened. Which other window is showing is left open,
        // since a section is declined in its theory window and the final test on the menu.
        EXPECT_NE(Visible()[0].rfind("TVopros", 0), 0u) << Visible()[0];
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RestartingATest,
                         ::testing::Values(Restart{"FinalNo", 0, {false}, false},
                                           Restart{"FinalBoxClosed", 0, {}, false},
                                           Restart{"FinalYes", 0, {true}, true},
                                           Restart{"SectionNo", 3, {false}, false},
                                           Restart{"SectionYes", 3, {true}, true}),
                         [](const auto& info) { return std::string(info.param.what); });

// What counts is a score above 0, not that the test was taken: the run with 0 right answers is
// followed by another without a question, and that one ends at 3.
TEST_F(MainMenuTest, ATestNotYetTakenOrWithNothingEarnedStartsWithoutAQuestion) {
    Register();
    RunSection(2, 0, 0);
    RunSection(2, 1, 3);
    EXPECT_TRUE(services.dialogs->shown.empty());
    EXPECT_EQ(course->state.Section(2).Score, 3);
}

// Enter pressed once more after a test's last answer lands on the menu: it must start nothing.
TEST_F(MainMenuTest, AfterATestTheFocusIsOnAButtonThatStartsNoTest) {
    Register();
    for (int s = 1; s <= 4; ++s) {
        SCOPED_TRACE(s);
        // Full marks make a mistake visible: if Enter started the test again, the score of 5 would
        // be at stake and a question would come up.
        RunSection(s, 1, 5);
        ASSERT_EQ(Visible(), std::vector<std::string>{"TNa4alo"});
        ft::PressEnter(*course->menu);
        EXPECT_EQ(Visible(), std::vector<std::string>{course->theory.at(s)->Name()});
        EXPECT_EQ(course->state.Section(s).Score, 5);
        course->theory.at(s)->BackClick();
    }
    ft::Click(*course->menu->Button5);
    // After the final test the focus is on Button1, so Enter opens the first theory window, TObsh,
    // and the 15 points stay.
    for (int i = 0; i < 15; ++i) AnswerShown(true);
    ft::PressEnter(*course->menu);
    EXPECT_EQ(Visible(), std::vector<std::string>{"TObsh"});
    EXPECT_EQ(course->state.FinalTest.Score, 15);
    EXPECT_TRUE(services.dialogs->shown.empty());
}

}  // namespace
}  // namespace course::testing
