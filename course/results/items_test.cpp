// Item analysis on a made-up class: one question everybody answers right, one nobody does,
// three that the stronger students answer and the weaker do not.
#include "course/results/items.h"

#include <gtest/gtest.h>

namespace course {
namespace {

std::vector<records::Attempt> MadeUpClass() {
    std::vector<records::Attempt> out;
    for (int i = 0; i < 10; ++i) {
        records::Attempt a;
        a.surname = "Студент" + std::to_string(i);
        a.group = "ИКТ-21";
        a.login = "s" + std::to_string(i);
        a.test = "Тест OSI";
        a.date = "2026-12-01";
        a.time = "10:00:0" + std::to_string(i);
        a.total = 5;
        auto ask = [&](const char* window, bool right, const char* answer) {
            a.answers.push_back({window, right, answer});
            a.right += right ? 1 : 0;
        };
        ask("TForm2", true, "1");
        ask("TForm3", false, i < 6 ? "2" : "1,3");
        ask("TForm10", i >= 3, i >= 3 ? "" : "OSI%3B 7%25");
        ask("TForm4", i >= 6, "4");
        ask("TForm5", i >= 4, "");
        out.push_back(std::move(a));
    }
    // A later retake of the weakest student does not count under "first".
    records::Attempt retake = out[0];
    retake.time = "11:00:00";
    for (auto& answer : retake.answers) answer.right = true;
    retake.right = 5;
    out.push_back(retake);
    return out;
}

TEST(ItemAnalysisTest, MarksExactlyTheQuestionsEverybodyAndNobodyGetsRight) {
    const std::vector<ItemRow> rows = AnalyseItems(MadeUpClass(), Counting::First);
    std::vector<std::string> windows, marked;
    for (const ItemRow& r : rows) {
        windows.push_back(r.window);
        if (r.Marked()) marked.push_back(r.window + " " + ItemNote(r));
        EXPECT_EQ(r.asked, 10) << r.window;
        EXPECT_EQ(r.test, "Тест OSI");
    }
    EXPECT_EQ(windows, (std::vector<std::string>{"TForm2", "TForm3", "TForm4", "TForm5", "TForm10"}));
    EXPECT_EQ(marked, (std::vector<std::string>{"TForm2 слишком лёгкий", "TForm3 слишком трудный"}));
    EXPECT_DOUBLE_EQ(rows[0].Share(), 1.0);
    EXPECT_EQ(rows[0].wrongCount, 0);
    EXPECT_EQ(rows[1].wrongAnswer, "2");
    EXPECT_EQ(rows[1].wrongCount, 6);
    ASSERT_TRUE(rows[2].index);
    EXPECT_DOUBLE_EQ(*rows[2].index, 1.0);  // upper three all right, lower three all wrong
    EXPECT_DOUBLE_EQ(rows[2].Share(), 0.4);
    EXPECT_EQ(rows[4].wrongAnswer, "OSI; 7%");  // typed, as the student typed it
    EXPECT_EQ(rows[4].wrongCount, 3);
}

TEST(ItemAnalysisTest, CountsOnlyTheCountingAttemptAndGivesNoIndexForAFewAnswers) {
    // Under "last" the weakest student's retake counts: every TForm2 and TForm3 answer of 10.
    const std::vector<ItemRow> last = AnalyseItems(MadeUpClass(), Counting::Last);
    ASSERT_EQ(last.size(), 5u);
    EXPECT_EQ(last[1].right, 1);
    EXPECT_EQ(last[1].asked, 10);

    std::vector<records::Attempt> few = MadeUpClass();
    few.resize(4);
    const std::vector<ItemRow> rows = AnalyseItems(few, Counting::First);
    for (const ItemRow& r : rows) {
        EXPECT_FALSE(r.index) << r.window;
        EXPECT_FALSE(r.weak) << r.window;
    }
}

TEST(ItemAnalysisTest, AnIndexBelowTwoTenthsSeparatesBadly) {
    std::vector<records::Attempt> attempts = MadeUpClass();
    // TForm5 now right for the weak half and wrong for the strong: a negative index.
    for (std::size_t i = 0; i < 10; ++i) attempts[i].answers[4].right = i < 5;
    const std::vector<ItemRow> rows = AnalyseItems(attempts, Counting::First);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[3].window, "TForm5");
    ASSERT_TRUE(rows[3].index);
    EXPECT_LT(*rows[3].index, kWeakIndex);
    EXPECT_TRUE(rows[3].weak);
    EXPECT_EQ(ItemNote(rows[3]), "плохо различает");
}

}  // namespace
}  // namespace course

namespace course {
namespace {

// What a teacher goes over again: the page and heading of the course, the slides of the quiz.
TEST(ItemAnalysisTest, NamesWhereEachQuestionIsTaught) {
    EXPECT_EQ(TeachingOf("TVopros1_3"), "страница 1-1, «Что такое стек протоколов»");
    EXPECT_EQ(TeachingOf("TForm2"), "слайд «Интерфейс и протокол»");
    EXPECT_EQ(TeachingOf("TForm25"), "слайды «TCP и UDP», «Пример: кадр Ethernet»");
    EXPECT_EQ(TeachingOf("TForm97"), "");
    const std::vector<ItemRow> rows = AnalyseItems(MadeUpClass(), Counting::First);
    EXPECT_EQ(rows[0].teaches, "слайд «Интерфейс и протокол»");
}

}  // namespace
}  // namespace course
