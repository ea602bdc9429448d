/*
 * Checks the text of a journal line and then the file that AppendToJournal leaves on disk. The
 * line tests compare JournalLine with literal strings, CRLF included. The file tests share a
 * fixture that gives each of them a fresh folder, and look at the bytes, the mode or the error
 * text afterwards. One forks writers that append at the same moment; another puts a link, a folder
 * and a pipe where the journal should be.
 */
#include "quiz/app/journal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "forms/runtime.h"

namespace quiz {
namespace {

namespace fs = std::filesystem;

TEST(JournalLine, DateTimeAndFields) {
    struct Case {
        const char* what;
        JournalEntry entry;
        std::string line;
    };
    const double noon = forms::DateTimeFromParts(2026, 12, 21, 12, 0, 0);
    // In the midnight case 1e-7 of a day is 0.00864 seconds, so 86399.99136 rounds to 86400;
    // JournalLine takes the 86400 off again and adds a day, which gives 2027-01-01,00:00:00.
    const Case cases[] = {
        {"plain", {noon, "Иванова", "ТС-41", 27, "5"}, "2026-12-21,12:00:00,Иванова,ТС-41,27,5\r\n"},
        {"a leap day and a time with seconds",
         {forms::DateTimeFromParts(2024, 2, 29, 9, 5, 7), "Ли", "1", 0, "2"},
         "2024-02-29,09:05:07,Ли,1,0,2\r\n"},
        {"a moment before midnight rounds into the next day",
         {forms::DateTimeFromParts(2026, 12, 31) + 1 - 1e-7, "А", "Б", 15, "3"},
         "2027-01-01,00:00:00,А,Б,15,3\r\n"},
        {"before 1970",
         {forms::DateTimeFromParts(1950, 1, 1, 23, 59, 59), "А", "Б", 30, "5"},
         "1950-01-01,23:59:59,А,Б,30,5\r\n"},
        {"comma, quote and line break are quoted",
         {noon, "Петров, \"младший\"", "ИКТ\n21", 20, "4"},
         "2026-12-21,12:00:00,\"Петров, \"\"младший\"\"\",\"ИКТ\n21\",20,4\r\n"},
        {"what a spreadsheet takes for a formula is given after an apostrophe",
         {noon, "=HYPERLINK(\"x\")", "-21", 1, "2"},
         "2026-12-21,12:00:00,\"'=HYPERLINK(\"\"x\"\")\",'-21,1,2\r\n"},
        {"+, @ and a leading apostrophe too, so that a reader may drop one apostrophe",
         {noon, "+7", "@ТС", 2, "'"},
         "2026-12-21,12:00:00,'+7,'@ТС,2,''\r\n"},
        {"blanks kept", {noon, " Сидоров ", "ТС 41", 3, "2"}, "2026-12-21,12:00:00, Сидоров ,ТС 41,3,2\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(JournalLine(c.entry), c.line);
    }
}

class Journal : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder.
        dir = fs::temp_directory_path() / ("kvelt-journal-" + std::to_string(getpid()));
        // A killed run with the same process id may have left its journal here, and the header is
        // written only when the file is empty.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Read() const {
        std::ifstream in(dir / kJournalName, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    fs::path dir;
    const double noon = forms::DateTimeFromParts(2026, 12, 21, 12, 0, 0);
};

TEST_F(Journal, TheHeaderComesOnceAndTheFileIsGroupWritable) {
    AppendToJournal(dir.string(), {noon, "Иванова", "ТС-41", 27, "5"});
    AppendToJournal(dir.string(), {noon, "Петров", "ТС-41", 12, "2"});
    EXPECT_EQ(Read(), std::string(kJournalHeader) + "2026-12-21,12:00:00,Иванова,ТС-41,27,5\r\n" +
                          "2026-12-21,12:00:00,Петров,ТС-41,12,2\r\n");
    // The mode must not depend on the umask: with 022, open creates the file as 0644, and the
    // fchmod in AppendToJournal brings the group's write bit back.
    struct stat st {};
    ASSERT_EQ(stat((dir / kJournalName).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0664u);
}

TEST_F(Journal, QuizzesFinishingAtOnceNeitherMixNorLoseALine) {
    constexpr int kQuizzes = 12, kLines = 40;
    std::vector<pid_t> children;
    for (int q = 0; q < kQuizzes; ++q) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // A long surname makes a torn or interleaved write visible.
            const std::string surname = "Студент" + std::to_string(q) + std::string(3000, 'x');
            for (int n = 0; n < kLines; ++n)
                AppendToJournal(dir.string(), {noon, surname, std::to_string(n), n % 31, "2"});
            // _exit skips TearDown, which would delete the folder while the other children still
            // write to it.
            _exit(0);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::string text = Read();
    ASSERT_EQ(text.rfind(kJournalHeader, 0), 0u) << "the header comes first, once";
    std::set<std::string> lines;
    // The assertion above has shown that the header is there, so the cut starts at the first
    // entry.
    std::istringstream in(text.substr(std::string(kJournalHeader).size()));
    // getline drops the "\n" but leaves the "\r"; with the "\n" put back, a line equals what
    // JournalLine returns.
    for (std::string line; std::getline(in, line);) lines.insert(line + "\n");
    // The order of lines between processes is not fixed, so sets are compared. The number q in the
    // surname and n in the group make all 12 * 40 = 480 lines different.
    std::set<std::string> expected;
    for (int q = 0; q < kQuizzes; ++q)
        for (int n = 0; n < kLines; ++n)
            expected.insert(JournalLine({noon, "Студент" + std::to_string(q) + std::string(3000, 'x'),
                                         std::to_string(n), n % 31, "2"}));
    EXPECT_EQ(lines.size(), expected.size());
    // EXPECT_TRUE keeps the 3000-character lines out of the failure message.
    EXPECT_TRUE(lines == expected);
}

TEST_F(Journal, AFileThatCannotBeWrittenIsNamedWithTheReason) {
    fs::create_directories(dir / "link");
    std::ofstream(dir / "teacher.txt") << "чужой файл";
    // O_NOFOLLOW makes open fail with ELOOP here; without it the entry would land in teacher.txt,
    // which is read back at the end.
    fs::create_symlink(dir / "teacher.txt", dir / "link" / kJournalName);
    fs::create_directories(dir / "folder" / kJournalName);
    fs::create_directories(dir / "pipe");
    // Opening a pipe for writing waits for a reader unless O_NONBLOCK is given; with it, open
    // fails at once with ENXIO, the same code AppendToJournal sets for anything that is not a
    // regular file.
    ASSERT_EQ(mkfifo((dir / "pipe" / kJournalName).c_str(), 0666), 0);
    struct Case {
        const char* what;
        fs::path folder;
        const char* reason;
    };
    const Case cases[] = {
        {"no such folder", dir / "ИКТ-21", "папка не существует"},
        {"a link in the journal's place is not followed", dir / "link", "на месте журнала лежит ссылка"},
        {"a folder in the journal's place", dir / "folder", "на месте журнала лежит папка"},
        {"a named pipe with no reader does not hang the quiz", dir / "pipe", "лежит не обычный файл"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            AppendToJournal(c.folder.string(), {noon, "Иванова", "ТС-41", 27, "5"});
            ADD_FAILURE() << "no error";
        } catch (const forms::InOutError& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find("«" + (c.folder / kJournalName).string() + "»"), std::string::npos) << text;
            EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        }
    }
    std::ifstream in(dir / "teacher.txt");
    std::string kept;
    std::getline(in, kept);
    EXPECT_EQ(kept, "чужой файл");
}

}  // namespace
}  // namespace quiz
