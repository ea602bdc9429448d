// A whole run of the quiz: registration, thirty questions, the result.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "quiz/testing/answers.h"

namespace quiz {
namespace {

namespace ft = forms::testing;

class QuizRun : public ::testing::Test, protected quiz::testing::QuizFixture {};

TEST_F(QuizRun, ThirtyQuestionsFromRegistrationToTheGrade) {
    // The draw: every question twice in a row, so each second offer is a repeat.
    for (int i = 0; i < 30; ++i) {
        const int index = (i * 37 + 11) % kPoolSize;
        services.random->values.push_back(index);
        if (i > 0) services.random->values.push_back(index);
    }
    Register("ТС-41", "Иванова", true);  // as an input method commits them
    ASSERT_FALSE(Registration().Visible());

    std::set<std::string> seen;
    int right = 0;
    for (int answer = 1; answer <= 30; ++answer) {
        SCOPED_TRACE(answer);
        QuizPage* page = ShownPage();
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(seen.insert(page->Name()).second) << page->Name() << " again";
        EXPECT_EQ(app->VisibleForms().size(), 2u);
        EXPECT_EQ(ft::Get<forms::Label>(*page, "Label1").Caption(), std::to_string(right));
        EXPECT_EQ(ft::Get<forms::Label>(*page, "Label3").Caption(), std::to_string(answer - 1));
        // Right on the first 22, then nothing set.
        if (answer <= 22) {
            quiz::testing::AnswerRight(*page);
            ++right;
        }
        ft::Click(ft::Get<forms::Button>(*page, "Button1"));
    }

    EXPECT_EQ(ShownPage(), nullptr);
    EXPECT_EQ(app->VisibleForms(), (std::vector<std::string>{"TForm1", "TForm97"}));
    auto text = [&](const char* label) { return ft::Get<forms::Label>(Result(), label).Caption(); };
    EXPECT_EQ(text("Label3"), "30");
    EXPECT_EQ(text("Label1"), "22");
    EXPECT_EQ(text("Label10"), "4");
    EXPECT_EQ(text("Label8"), "ТС-41");
    EXPECT_EQ(text("Label9"), "Иванова");
    EXPECT_EQ(main->State().AskedList[30], kFreeSlot);
    EXPECT_TRUE(services.dialogs->shown.empty());

    services.dialogs->answers = {true};
    ft::Click(ft::Get<forms::Button>(Result(), "Button1"));
    EXPECT_EQ(app->VisibleForms(), std::vector<std::string>{"TForm1"});
    EXPECT_TRUE(ft::Get<forms::Button>(*main, "Button1").Enabled());
}

// Seeded whole tests: the draw runs on a generator's values, repeats and all.
class SeededQuizRun : public ::testing::TestWithParam<unsigned>, protected quiz::testing::QuizFixture {};

TEST_P(SeededQuizRun, ThirtyDifferentWindowsWithAskedListKeptAsItGoes) {
    std::mt19937 generator(GetParam());
    std::uniform_int_distribution<int> any(0, kPoolSize - 1);
    for (int i = 0; i < 3000; ++i) services.random->values.push_back(any(generator));
    std::bernoulli_distribution right(0.7);

    Register();
    const QuizState& state = main->State();
    std::vector<int> asked;
    int correct = 0;
    for (int answer = 1; answer <= 30; ++answer) {
        SCOPED_TRACE(answer);
        QuizPage* page = ShownPage();
        ASSERT_NE(page, nullptr);
        const int index = page->PoolIndex();
        EXPECT_EQ(std::count(asked.begin(), asked.end(), index), 0) << page->Name() << " shown twice";
        asked.push_back(index);
        if (right(generator)) {
            quiz::testing::AnswerRight(*page);
            ++correct;
        }
        ft::Click(ft::Get<forms::Button>(*page, "Button1"));
        // Slot 0 holds the first question; slot k the k-th answered from the second answer on.
        EXPECT_EQ(state.AskedList[0], asked.front());
        for (int slot = 1; slot <= std::min(answer, 29); ++slot)
            EXPECT_EQ(state.AskedList[static_cast<std::size_t>(slot)],
                      asked[static_cast<std::size_t>(slot - 1)])
                << slot;
        EXPECT_EQ(state.AskedList[30], kFreeSlot);
    }
    EXPECT_EQ(ShownPage(), nullptr);
    EXPECT_EQ(state.CorrectCount, correct);
    EXPECT_EQ(ft::Get<forms::Label>(Result(), "Label3").Caption(), "30");
    EXPECT_EQ(ft::Get<forms::Label>(Result(), "Label1").Caption(), std::to_string(correct));

    // Over 30 draws from 95 every seed reaches all three thirds of the pool.
    auto in = [&](int from, int to) {
        return std::any_of(asked.begin(), asked.end(), [&](int i) { return i >= from && i <= to; });
    };
    EXPECT_TRUE(in(0, 31) && in(32, 63) && in(64, 94));

    // Only the windows the student met were ever built: the main window, the
    // registration, the thirty questions and the result.
    const auto& forms = app->Forms();
    EXPECT_EQ(std::count_if(forms.begin(), forms.end(), [](const auto& f) { return f->Created(); }), 33);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SeededQuizRun, ::testing::Range(1u, 9u));

}  // namespace
}  // namespace quiz
