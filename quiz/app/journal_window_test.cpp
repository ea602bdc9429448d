#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "forms/runtime.h"
#include "quiz/app/journal.h"
#include "quiz/testing/answers.h"

namespace quiz {
namespace {

namespace fs = std::filesystem;
namespace ft = forms::testing;

class JournalOfTheQuiz : public ::testing::Test, protected quiz::testing::QuizFixture {
protected:
    void SetUp() override {
        start = fs::current_path();
        dir = fs::temp_directory_path() / ("kvelt-quiz-journal-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        services.clock->now = forms::DateTimeFromParts(2026, 12, 21, 10, 15, 30);
    }
    void TearDown() override {
        fs::current_path(start);
        fs::remove_all(dir);
    }
    // The last question of a test with `correct` right answers, then the result.
    void FinishWith(const std::string& surname, int correct) {
        services.random->values = {50};
        Register("ТС-42", surname);
        main->State().CorrectCount = correct;
        main->State().AskedCount = 29;
        ft::Click(ft::Get<forms::Button>(Page(50), "Button1"));  // untouched: wrong
        ASSERT_TRUE(Result().Visible());
    }
    std::string Journal() const {
        std::ifstream in(dir / kJournalName, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    fs::path start, dir;
};

TEST_F(JournalOfTheQuiz, EachFinishedTestIsOneLineAndOnlyOnce) {
    main->SetJournalFolder(dir.string());
    FinishWith("Сидоров", 21);
    // Coming back to the result window grades again, but the test was finished once.
    ft::Activate(*main);
    ft::Activate(Result());
    services.dialogs->answers = {true};
    ft::Click(ft::Get<forms::Button>(Result(), "Button1"));
    FinishWith("Петрова", 29);
    EXPECT_EQ(Journal(), std::string(kJournalHeader) + "2026-12-21,10:15:30,Сидоров,ТС-42,21,4\r\n" +
                             "2026-12-21,10:15:30,Петрова,ТС-42,29,5\r\n");
    EXPECT_TRUE(services.dialogs->shown.size() == 1 && services.dialogs->shown[0].kind == ft::Box::Confirm);
}

TEST_F(JournalOfTheQuiz, WithoutAFolderNothingIsWritten) {
    fs::current_path(dir);
    FinishWith("Сидоров", 21);
    EXPECT_TRUE(fs::is_empty(dir));
    EXPECT_TRUE(services.dialogs->shown.empty());
}

TEST_F(JournalOfTheQuiz, AFailureIsSaidAndTheGradeStaysOnTheScreen) {
    const fs::path missing = dir / "ТС-42";
    main->SetJournalFolder(missing.string());
    FinishWith("Сидоров", 21);
    ASSERT_EQ(services.dialogs->shown.size(), 1u);
    EXPECT_EQ(services.dialogs->shown[0].kind, ft::Box::Error);
    EXPECT_NE(services.dialogs->shown[0].text.find((missing / kJournalName).string()), std::string::npos);
    EXPECT_TRUE(Result().Visible());
    EXPECT_EQ(ft::Get<forms::Label>(Result(), "Label10").Caption(), "4");
    EXPECT_EQ(ft::Get<forms::Label>(Result(), "Label9").Caption(), "Сидоров");
}

}  // namespace
}  // namespace quiz
