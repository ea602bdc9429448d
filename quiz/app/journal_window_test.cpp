/*
 * Finishes tests through the quiz windows and checks what reaches the account's journal and what
 * the user is told. FinishWith registers, sets the counters so that a single click ends the test,
 * and moves the clock by a known time. The journal is read back with records::ParseJournal, so the
 * checks are on fields and not on raw text. The last test calls OpenResultsFolder directly, with
 * settings it has to refuse and with an empty one.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "forms/runtime.h"
#include "quiz/app/startup.h"
#include "quiz/testing/answers.h"
#include "records/class_folder.h"
#include "records/journal.h"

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
        // Leave dir before deleting it: one test makes it the current folder, and current_path()
        // in the next SetUp would fail in a folder that is gone.
        fs::current_path(start);
        fs::remove_all(dir);
    }
    // The last question of a test with `correct` right answers, then the result.
    void FinishWith(const std::string& surname, int correct) {
        services.random->values = {50};
        Register("ТС-42", surname);
        // Set after Register, because starting a registration clears both counters. The click
        // below raises AskedCount from 29 to 30, and NextQuestion then shows the result instead of
        // drawing.
        main->State().CorrectCount = correct;
        main->State().AskedCount = 29;
        // 455 seconds are 7 minutes 35 seconds, so the first test goes from 10:15:30 to 10:23:05.
        services.clock->now += 455 / 86400.0;
        ft::Click(ft::Get<forms::Button>(Page(50), "Button1"));  // untouched: wrong
        ASSERT_TRUE(Result().Visible());
    }
    fs::path Journal() const { return dir / records::LoginOf(geteuid()) / records::kQuizJournal; }
    records::ParsedJournal Read() const {
        std::ifstream in(Journal(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return records::ParseJournal(text.str());
    }
    fs::path start, dir;
};

TEST_F(JournalOfTheQuiz, EachFinishedTestIsOneLineAndOnlyOnceInTheAccountsFolder) {
    main->SetAccount(records::AccountFolder::Open(dir.string()));
    FinishWith("Сидоров", 21);
    // Coming back to the result window grades again, but the test was finished once.
    ft::Activate(*main);
    ft::Activate(Result());
    // The confirmed exit enables the registration button again, which the second test needs.
    services.dialogs->answers = {true};
    ft::Click(ft::Get<forms::Button>(Result(), "Button1"));
    FinishWith("Петрова", 29);
    const records::ParsedJournal j = Read();
    EXPECT_EQ(j.fault, "");
    ASSERT_EQ(j.attempts.size(), 2u);
    const records::Attempt& first = j.attempts[0];
    EXPECT_EQ(first.date + " " + first.time, "2026-12-21 10:23:05");
    EXPECT_EQ(first.login, records::LoginOf(geteuid()));
    EXPECT_EQ(first.surname + " " + first.group, "Сидоров ТС-42");
    EXPECT_EQ(first.test, records::kQuizTest);
    EXPECT_EQ(first.right, 21);
    EXPECT_EQ(first.total, 30);
    EXPECT_EQ(first.duration, 455);
    EXPECT_EQ(first.grade, "4");
    // One answer against a total of 30, because 29 of the questions were only counted by hand in
    // FinishWith.
    ASSERT_EQ(first.answers.size(), 1u);
    // Window names run two ahead of the pool index: 50 gives TForm52.
    EXPECT_EQ(first.answers[0].window, "TForm52");
    EXPECT_FALSE(first.answers[0].right);
    EXPECT_EQ(j.attempts[1].grade, "5");
    // The one box is the exit question, so neither write reported an error.
    EXPECT_TRUE(services.dialogs->shown.size() == 1 && services.dialogs->shown[0].kind == ft::Box::Confirm);
}

TEST_F(JournalOfTheQuiz, WithoutAFolderNothingIsWritten) {
    fs::current_path(dir);
    // An empty folder name joined with "/" and the file name would point to the root, so the root
    // is watched as well as the current folder. A file that was there before is no failure; only a
    // change is.
    const bool rootJournal = fs::exists("/quiz-journal.csv");
    FinishWith("Сидоров", 21);
    EXPECT_TRUE(fs::is_empty(dir));
    EXPECT_EQ(fs::exists("/quiz-journal.csv"), rootJournal) << "a journal with no folder went to the root";
    EXPECT_TRUE(services.dialogs->shown.empty());
}

TEST_F(JournalOfTheQuiz, AFailureIsSaidAndTheGradeStaysOnTheScreen) {
    main->SetAccount(records::AccountFolder::Open(dir.string()));
    fs::create_directories(Journal());  // a folder where the journal should be
    FinishWith("Сидоров", 21);
    // The write fails after the result window is up, so the box adds to the grade on the screen
    // and does not replace it.
    ASSERT_EQ(services.dialogs->shown.size(), 1u);
    EXPECT_EQ(services.dialogs->shown[0].kind, ft::Box::Error);
    EXPECT_NE(services.dialogs->shown[0].text.find(Journal().string()), std::string::npos);
    EXPECT_TRUE(Result().Visible());
    EXPECT_EQ(ft::Get<forms::Label>(Result(), "Label10").Caption(), "4");
    EXPECT_EQ(ft::Get<forms::Label>(Result(), "Label9").Caption(), "Сидоров");
}

TEST_F(JournalOfTheQuiz, AFolderThatCannotTakeTheJournalIsSaidBeforeTheFirstQuestion) {
    const std::string login = records::LoginOf(geteuid());
    fs::create_directories(dir / "elsewhere");
    struct Case {
        const char* what;
        forms::ResultsFolder setting;
        std::string named;
    };
    fs::create_directories(dir / "linked");
    fs::create_symlink(dir / "elsewhere", dir / "linked" / login);
    // The third setting names no folder but carries a fault text, and that alone must stop the
    // quiz.
    const Case cases[] = {
        {"missing", {(dir / "ТС-42").string(), "KVELT_RESULTS_DIR", "", ""}, (dir / "ТС-42").string()},
        {"a link at the login", {(dir / "linked").string(), "/etc/kvelt/kvelt.conf", "", ""}, "ссылка"},
        {"an unreadable config file",
         {"", "", "Не удалось прочитать файл настроек «/etc/kvelt/kvelt.conf».", ""},
         "/etc/kvelt/kvelt.conf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Boxes from the case before would spoil the count of one.
        services.dialogs->shown.clear();
        std::optional<records::AccountFolder> account;
        EXPECT_FALSE(OpenResultsFolder(*app, c.setting, account));
        EXPECT_FALSE(account.has_value());
        ASSERT_EQ(services.dialogs->shown.size(), 1u);
        EXPECT_EQ(services.dialogs->shown[0].kind, ft::Box::Error);
        EXPECT_EQ(services.dialogs->shown[0].text.rfind("Тест не запущен", 0), 0u);
        EXPECT_NE(services.dialogs->shown[0].text.find(c.named), std::string::npos)
            << services.dialogs->shown[0].text;
    }
    // Nothing was created through the link at the login.
    EXPECT_TRUE(fs::is_empty(dir / "elsewhere"));
    std::optional<records::AccountFolder> account;
    // An empty setting is no error: the quiz may start, and without an account RecordInJournal
    // does nothing.
    EXPECT_TRUE(OpenResultsFolder(*app, {}, account));
    EXPECT_FALSE(account.has_value());
}

}  // namespace
}  // namespace quiz
