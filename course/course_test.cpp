/*
 * Plays student sessions through the windows: register, open a section from the menu, start its
 * test from the theory window, answer page after page, then compare labels and visible windows
 * with course->state. The clock, the path draw and the replies to message boxes come from the
 * fixture's services, so a test sets them before the click that uses them. A finished test always
 * leads back to the menu, which is where the next section, the final test or the writing of the
 * results starts.
 */
#include <filesystem>

#include "course/course_fixture.h"

namespace course::testing {
namespace {

// One section, one of its two paths, and the pages expected in the order they appear. The result
// label is given by name, because parameters are built before any window exists.
struct PathCase {
    int section;
    int variant;
    std::vector<std::string> pages;
    const char* resultLabel;
};

class SectionPaths : public CourseFixture, public ::testing::WithParamInterface<PathCase> {};

// Both runs share one fixture, so the second starts on top of the first one's score of 5 and
// question number of 6. Ending at 0 and again at 6 shows that a restart resets the counters and
// does not add to them.
TEST_P(SectionPaths, RightAnswersAlongThePathGiveFiveWrongOnesZero) {
    const PathCase& c = GetParam();
    Register();
    for (bool right : {true, false}) {
        SCOPED_TRACE(right ? "all right" : "all wrong");
        // Queued before the test is started, since the start draws from it: 0 takes the section's
        // first path, 1 the second. It is appended once per run, so each run has its own draw.
        services.random->values.push_back(c.variant);
        services.clock->now = 46377.5;
        // Set afresh in both passes; the first run has no result to lose and is asked nothing.
        services.dialogs->answers = {true};  // the second run: Да, the earlier result goes
        ft::Click(*course->menu->FindAs<forms::Button>("Button" + std::to_string(c.section)));
        ft::Click(*course->theory.at(c.section)->FindAs<forms::Button>("Button4"));
        std::vector<std::string> seen;
        for (int i = 0; i < 5; ++i) {
            // Time moves before the answer, so the fifth answer, which ends the test, is given 5 x
            // 0.001 = 0.005 after the start.
            services.clock->now += 0.001;
            seen.push_back(AnswerShown(right));
        }
        EXPECT_EQ(seen, c.pages);
        const SectionTest& t = course->state.Section(c.section);
        EXPECT_EQ(t.Score, right ? 5 : 0);
        // The number starts at 1 and goes up with each answer, the last included, so a finished
        // test of five stands at 6.
        EXPECT_EQ(t.QuestionNo, 6);
        // Compared with a tolerance because 0.001 has no exact binary form and is added to a
        // number near 46377, which rounds every sum a little.
        EXPECT_NEAR(t.Elapsed, 0.005, 1e-9);
        EXPECT_EQ(course->menu->FindAs<forms::Label>(c.resultLabel)->Caption(),
                  right ? "Результат:5" : "Результат:0");
        EXPECT_EQ(Visible(), std::vector<std::string>{"TNa4alo"});
    }
}

// The two paths of a section share no page and together cover its pages 1 to 10. Pages need not
// come in numeric order (section 4 goes 1, 6, 3, 10, 8), and labels do not follow section numbers:
// sections 2, 3 and 4 report in Label4, Label5 and Label3, as in MainMenu::ResultLabel.
INSTANTIATE_TEST_SUITE_P(
    AllSections, SectionPaths,
    ::testing::Values(
        PathCase{1, 0, {"TVopros1_1", "TVopros1_3", "TVopros1_4", "TVopros1_6", "TVopros1_8"}, "Label2"},
        PathCase{1, 1, {"TVopros1_2", "TVopros1_5", "TVopros1_7", "TVopros1_9", "TVopros1_10"}, "Label2"},
        PathCase{2, 0, {"TVopros2_1", "TVopros2_3", "TVopros2_5", "TVopros2_7", "TVopros2_10"}, "Label4"},
        PathCase{2, 1, {"TVopros2_2", "TVopros2_4", "TVopros2_6", "TVopros2_8", "TVopros2_9"}, "Label4"},
        PathCase{3, 0, {"TVopros3_1", "TVopros3_3", "TVopros3_5", "TVopros3_7", "TVopros3_9"}, "Label5"},
        PathCase{3, 1, {"TVopros3_2", "TVopros3_4", "TVopros3_6", "TVopros3_8", "TVopros3_10"}, "Label5"},
        PathCase{4, 0, {"TVopros4_1", "TVopros4_6", "TVopros4_3", "TVopros4_10", "TVopros4_8"}, "Label3"},
        PathCase{4, 1, {"TVopros4_2", "TVopros4_5", "TVopros4_7", "TVopros4_4", "TVopros4_9"}, "Label3"}));

using CourseRun = CourseFixture;

// The labels count the answers given before the page appeared, so number = correct + wrong + 1. On
// the fourth page, after right, wrong, right, they read 4, 2 and 1. The answer to the last page
// shows up only in the menu's result.
TEST_F(CourseRun, StatisticsLabelsShowTheRunSoFar) {
    Register();
    services.random->values = {0};
    ft::Click(*course->menu->Button1);
    // A restart question here would mean that an earlier result exists; the steps below need a
    // fresh section.
    ASSERT_FALSE(WouldAsk(1));
    ft::Click(*course->theory.at(1)->FindAs<forms::Button>("Button4"));
    struct Step {
        const char* page;
        bool answer;
        const char *number, *correct, *wrong;
    };
    const Step steps[] = {
        {"TVopros1_1", true, "1", "0", "0"}, {"TVopros1_3", false, "2", "1", "0"},
        {"TVopros1_4", true, "3", "1", "1"}, {"TVopros1_6", true, "4", "2", "1"},
        {"TVopros1_8", true, "5", "3", "1"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.page);
        QuestionPage& p = Page(s.page);
        // Stops at the first page out of order, as the label checks after it would only describe a
        // page that is not on screen.
        ASSERT_TRUE(p.Visible());
        EXPECT_EQ(p.NumberLabel->Caption(), std::string("Номер вопроса:  ") + s.number);
        EXPECT_EQ(p.CorrectLabel->Caption(), std::string("Верных ответов:  ") + s.correct);
        EXPECT_EQ(p.WrongLabel->Caption(), std::string("Не верных ответов:  ") + s.wrong);
        // Has to follow the label checks: answering moves the test on to the next page.
        AnswerShown(s.answer);
    }
    EXPECT_EQ(course->menu->Label2->Caption(), "Результат:4");
}

// Pages keep their ticks and typed text between runs. The middle run takes the other path, so it
// leaves the first path's pages untouched, and its score of 0 means the third start has nothing to
// lose and asks nothing.
TEST_F(CourseRun, ASecondRunFindsTheAnswersOfTheFirstStillOnThePages) {
    Register();
    RunSection(1, 0);
    RunSection(1, 1, 0);
    EXPECT_EQ(course->menu->Label2->Caption(), "Результат:0");
    // Left as the first run set them, the answers count again.
    services.random->values = {0};
    ft::Click(*course->menu->Button1);
    ASSERT_FALSE(WouldAsk(1));
    ft::Click(*course->theory.at(1)->FindAs<forms::Button>("Button4"));
    // Only the answer button is pressed and nothing is ticked or typed, so a score of 5 can come
    // only from what the first run left on these pages.
    for (const char* p : {"TVopros1_1", "TVopros1_3", "TVopros1_4", "TVopros1_6", "TVopros1_8"})
        ft::Click(*Page(p).Button1);
    EXPECT_EQ(course->menu->Label2->Caption(), "Результат:5");
}

TEST_F(CourseRun, FinalTestOfFifteenAfterTheSectionsAndAgainFromOne) {
    Register();
    // Three right answers is the lowest score that opens the final test. s % 2 sends sections 1
    // and 3 along path 1, and 2 and 4 along path 0.
    for (int s = 1; s <= 4; ++s) RunSection(s, s % 2, 3);
    // Set before the click, because Button5Click stores the start time; fifteen steps of 0.01 then
    // give 0.15.
    services.clock->now = 46377.5;
    ft::Click(*course->menu->Button5);
    std::vector<std::string> seen;
    for (int i = 0; i < 15; ++i) {
        services.clock->now += 0.01;
        seen.push_back(AnswerShown(true));
    }
    // The same chain as the next fields in FinalBank. It is not sorted by name: TVopros3_13 comes
    // sixth and TVopros1_16 fourteenth.
    const std::vector<std::string> order = {"TVopros1_11", "TVopros1_12", "TVopros1_13", "TVopros1_14",
                                            "TVopros1_15", "TVopros3_13", "TVopros2_12", "TVopros2_13",
                                            "TVopros2_14", "TVopros2_15", "TVopros2_16", "TVopros3_11",
                                            "TVopros3_12", "TVopros1_16", "TVopros3_14"};
    EXPECT_EQ(seen, order);
    EXPECT_EQ(course->state.FinalTest.Score, 15);
    EXPECT_EQ(course->state.FinalTest.QuestionNo, 16);
    EXPECT_NEAR(course->state.FinalTest.Elapsed, 0.15, 1e-9);
    EXPECT_EQ(course->menu->Label6->Caption(), "Результат:15");
    EXPECT_EQ(Visible(), std::vector<std::string>{"TNa4alo"});

    // The score of 15 is not yet written to a file, so the second start asks first and needs this
    // reply.
    services.dialogs->answers = {true};
    ft::Click(*course->menu->Button5);
    // A first page showing 1 and 0 proves that the counters were reset before the page filled its
    // labels.
    EXPECT_EQ(Page("TVopros1_11").NumberLabel->Caption(), "Номер вопроса:  1");
    EXPECT_EQ(Page("TVopros1_11").CorrectLabel->Caption(), "Верных ответов:  0");
}

// Covers the way from registration to the end of the program. The results file is looked for in a
// temporary directory that is made the current one, with the process id in its name so that test
// processes running side by side do not share it.
TEST_F(CourseRun, APassingStudentWritesTheFileAndSeesTheSummary) {
    const auto dir = std::filesystem::temp_directory_path() / ("course_run_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir);

    Register("Сидорова", "ТКС-31", true);
    for (int s = 1; s <= 4; ++s) RunSection(s, 0, 5);
    ft::Click(*course->menu->Button5);
    // Ten right and five wrong: the summary must show 10 for the final test next to 5 for the
    // first section, so mixed-up scores would be noticed.
    for (int i = 0; i < 15; ++i) AnswerShown(i < 10);
    ft::Click(*course->menu->Button7);

    // Exactly one box, the confirmation of the write; no restart question or refusal may have come
    // up on the way.
    ASSERT_EQ(services.dialogs->shown.size(), 1u);
    EXPECT_EQ(services.dialogs->shown[0].text, "Результат записан");
    EXPECT_TRUE(std::filesystem::exists(dir / "Сидорова-ТКС-31.txt"));
    EXPECT_EQ(Visible(), std::vector<std::string>{"Tfinal"});
    EXPECT_EQ(course->summary->Label7->Caption(), "Сидорова   ТКС-31");
    EXPECT_EQ(course->summary->Label2->Caption(), "Общая информация  Верных ответов:  5");
    EXPECT_EQ(course->summary->Label6->Caption(), "Итоговый тест  Верных ответов:  10");
    EXPECT_EQ(course->summary->Label8->Caption(), "Дата:  21.12.2026");

    ft::CloseByTitleBar(*course->summary);
    EXPECT_TRUE(app->Terminated());
    // Leaves the directory before deleting it. The current directory belongs to the whole process,
    // so later tests would otherwise start in a path that is gone.
    std::filesystem::current_path(cwd);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace course::testing

namespace course::testing {
namespace {

// Enter has to count as an answer wherever the focus is, on a tick box or in the edit. The first
// page is answered from a box, the last from the edit, and the pages between them by the button.
TEST_F(CourseRun, EnterAnswersFromATickedBoxOrFromTheEdit) {
    Register();
    services.random->values = {0};
    ft::Click(*course->menu->Button1);
    ASSERT_FALSE(WouldAsk(1));
    ft::Click(*course->theory.at(1)->FindAs<forms::Button>("Button4"));
    QuestionPage& first = Page("TVopros1_1");
    ft::Tick(*first.OptionBoxes[2]);
    ft::PressEnter(first, first.OptionBoxes[2]);
    EXPECT_EQ(Visible(), std::vector<std::string>{"TVopros1_3"});
    EXPECT_EQ(course->state.Section(1).Score, 1);

    // Answered with nothing ticked or typed, so they earn nothing: the score goes from 1 to 2 only
    // with the typed answer on the last page.
    for (const char* p : {"TVopros1_3", "TVopros1_4", "TVopros1_6"}) ft::Click(*Page(p).Button1);
    QuestionPage& text = Page("TVopros1_8");
    ft::Type(*text.AnswerEdit, "TCP/IP");
    ft::PressEnter(text, text.AnswerEdit);
    EXPECT_EQ(course->state.Section(1).Score, 2);
    EXPECT_EQ(Visible(), std::vector<std::string>{"TNa4alo"});
}

// Presses faster than the next page appears (a held or hammered Enter, a burst of clicks)
// all reach the page they were aimed at; each page counts one answer, whatever comes.
TEST_F(CourseRun, ABurstOfPressesOnAPageMovesExactlyOnePageOn) {
    Register();
    services.random->values = {0};
    ft::Click(*course->menu->Button1);
    ASSERT_FALSE(WouldAsk(1));
    ft::Click(*course->theory.at(1)->FindAs<forms::Button>("Button4"));
    std::vector<std::string> seen;
    for (int answered = 0; answered < 5; ++answered) {
        // Taken once per round: the whole burst below goes to this page, even after the next one
        // has taken its place.
        const std::vector<std::string> visible = Visible();
        ASSERT_EQ(visible.size(), 1u);
        seen.push_back(visible[0]);
        QuestionPage& page = Page(visible[0]);
        const int before = course->state.Section(1).QuestionNo;
        // Thirty calls for one page: ten rounds of Enter, double click and click. Question number
        // 1 must become 2, not 31.
        for (int i = 0; i < 10; ++i) {
            ft::PressEnter(page);
            ft::DoubleClick(*page.Button1);
            ft::Click(*page.Button1);
        }
        ft::Settle();
        EXPECT_EQ(course->state.Section(1).QuestionNo, before + 1) << visible[0];
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"TVopros1_1", "TVopros1_3", "TVopros1_4", "TVopros1_6",
                                              "TVopros1_8"}));
    EXPECT_EQ(Visible(), std::vector<std::string>{"TNa4alo"});
    // Only an upper limit, since the burst chooses no answers. A score above 5 would mean that
    // some page was counted more than once.
    EXPECT_LE(course->state.Section(1).Score, 5);
}

}  // namespace
}  // namespace course::testing
