#include "course/course_fixture.h"

namespace course::testing {
namespace {

struct Gate {
    std::array<int, 4> scores;
    bool opens;
};

class FinalGate : public CourseFixture, public ::testing::WithParamInterface<Gate> {};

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
        EXPECT_EQ(course->state.FinalTest.StartTime, 46377.25);
    } else {
        ASSERT_EQ(services.dialogs->shown.size(), 1u);
        EXPECT_EQ(services.dialogs->shown[0].text,
                  "Ваш результат слишком низкий. Необходимо пройти тесты минимум на 3 балла");
        EXPECT_EQ(Visible(), std::vector<std::string>{"TNa4alo"});
    }
}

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
        course->theory.at(s)->BackClick();
        EXPECT_EQ(Visible(), std::vector<std::string>{"TNa4alo"});
    }
    for (const char* label : {"Label2", "Label3", "Label4", "Label5", "Label6"})
        EXPECT_EQ(course->menu->FindAs<forms::Label>(label)->Caption(), "") << label;
}

TEST_F(MainMenuTest, WritingTheFileBeforeThePassesIsRefused) {
    Register();
    ft::Click(*course->menu->Button7);
    ASSERT_EQ(services.dialogs->shown.size(), 1u);
    EXPECT_EQ(services.dialogs->shown[0].text,
              "Ваш результат слишком низкий. Необходимо пройти все тесты минимум на 3 балла");
    EXPECT_EQ(Visible(), std::vector<std::string>{"TNa4alo"});
}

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
    EXPECT_EQ(Visible(), l.ends ? std::vector<std::string>{} : std::vector<std::string>{"TNa4alo"});
    if (!l.ends) {
        EXPECT_EQ(course->menu->Label4->Caption(), "Результат:4");
        EXPECT_EQ(course->state.Section(2).Score, 4);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LeavingTheMenu,
                         ::testing::Values(Leaving{"NoTestTaken", false, {}, false, true},
                                           Leaving{"ResultAnsweredNo", true, {false}, true, false},
                                           Leaving{"ResultBoxClosed", true, {}, true, false},
                                           Leaving{"ResultAnsweredYes", true, {true}, true, true}),
                         [](const auto& info) { return std::string(info.param.what); });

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

}  // namespace
}  // namespace course::testing
