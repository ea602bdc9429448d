/*
 * Checks the journal from both ends: the first tests turn an Attempt into text with JournalLine
 * and take it back through ParseJournal, and the Append tests write through AppendToJournal into a
 * folder on disk and compare the file's bytes or parse them. Quiz() builds the sample attempt, and
 * in the fixture Add and Read work on one quiz journal in the test's own folder. Tests that need a
 * second process, a process limit or rivals fork. The children report by exit code and leave
 * through _exit, so that the checks stay with the parent.
 */
#include "records/journal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "records/error.h"

namespace records {
namespace {

namespace fs = std::filesystem;

// The three answers stand for one option, several options and no answer at all. Total, duration
// and time are fixed, so the same arguments always give the same line, and a test can build the
// expected text by calling this again.
Attempt Quiz(const std::string& surname, const std::string& group, int right, const std::string& grade) {
    Attempt a;
    a.date = "2026-12-21", a.time = "12:00:00", a.login = "ivanova", a.surname = surname, a.group = group;
    a.test = kQuizTest, a.right = right, a.total = 30, a.duration = 455, a.grade = grade;
    a.answers = {{"TForm23", true, "2"}, {"TForm5", false, ChoiceAnswer({1, 3})}, {"TForm9", false, ""}};
    return a;
}

// Each case is checked against exact text first and only then read back: a round trip alone would
// also pass if writer and reader shared the same mistake.
TEST(JournalLine, FieldsQuotedAndProtectedWhereASpreadsheetWouldMisreadThem) {
    struct Case {
        const char* what;
        std::string surname, group;
        std::string line;
    };
    // All that follows the group is the same in every case. 455 seconds are 7 minutes and 35
    // seconds, hence 0:07:35. An answer is window, mark and answer joined by ':', answers are
    // joined by ';', and the field is quoted because "1,3" holds a comma.
    const std::string tail = ",Тест OSI,27,30,0:07:35,5,\"TForm23:+:2;TForm5:-:1,3;TForm9:-:\"\r\n";
    const Case cases[] = {
        {"plain", "Иванова", "ТС-41", "2026-12-21,12:00:00,ivanova,Иванова,ТС-41" + tail},
        {"comma, quote and line break are quoted", "Петров, \"младший\"", "ИКТ\n21",
         "2026-12-21,12:00:00,ivanova,\"Петров, \"\"младший\"\"\",\"ИКТ\n21\"" + tail},
        {"a formula is given after an apostrophe", "=HYPERLINK(\"x\")", "-21",
         "2026-12-21,12:00:00,ivanova,\"'=HYPERLINK(\"\"x\"\")\",'-21" + tail},
        {"+, @ and a leading apostrophe too", "'t Hooft", "@ТС",
         "2026-12-21,12:00:00,ivanova,''t Hooft,'@ТС" + tail},
        {"blanks kept", " Сидоров ", "ТС 41", "2026-12-21,12:00:00,ivanova, Сидоров ,ТС 41" + tail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Attempt a = Quiz(c.surname, c.group, 27, "5");
        EXPECT_EQ(JournalLine(a), c.line);
        // And read back as written, the apostrophe taken off again.
        const ParsedJournal back = ParseJournal(kJournalHeader + JournalLine(a));
        // An ASSERT, since the lines below index attempts[0]. The message gives the first
        // refusal's reason, or the fault when no line was refused.
        ASSERT_EQ(back.attempts.size(), 1u) << (back.refusals.empty() ? back.fault : back.refusals[0].reason);
        EXPECT_EQ(back.attempts[0].surname, c.surname);
        EXPECT_EQ(back.attempts[0].group, c.group);
        EXPECT_EQ(back.attempts[0].duration, 455);
        EXPECT_EQ(back.attempts[0].answers.size(), 3u);
        EXPECT_EQ(back.attempts[0].answers[1].answer, "1,3");
        EXPECT_FALSE(back.attempts[0].answers[1].right);
    }
}

// Here '%', ';', ',', the tab and the 0x7F byte are escaped, so "50%;" becomes "50%25%3B", while
// blanks, ':' and Cyrillic letters stay. As "c:d" keeps its colon, the parser has to take
// everything after the second ':' of an item as the answer.
TEST(JournalLine, TypedAnswersKeepEveryCharacterAndCannotBreakTheField) {
    const std::string typed =
        "50%; a,b\tc:d\x7F"
        "Ж";
    EXPECT_EQ(TypedAnswer(typed), "50%25%3B a%2Cb%09c:d%7FЖ");
    EXPECT_EQ(UntypedAnswer(TypedAnswer(typed)), typed);
    Attempt a = Quiz("Ли", "1", 0, "2");
    // The second answer is empty and last in the field, and still has to come back as an item of
    // its own.
    a.answers = {{"TVopros1_3", true, TypedAnswer(typed)}, {"TVopros1_4", false, TypedAnswer("")}};
    const ParsedJournal back = ParseJournal(kJournalHeader + JournalLine(a));
    ASSERT_EQ(back.attempts.size(), 1u);
    ASSERT_EQ(back.attempts[0].answers.size(), 2u);
    EXPECT_EQ(UntypedAnswer(back.attempts[0].answers[0].answer), typed);
    EXPECT_EQ(back.attempts[0].answers[1].answer, "");
}

TEST(ParseJournal, ADamagedLineCostsThatLineAlone) {
    const std::string good = JournalLine(Quiz("Иванова", "ТС-41", 27, "5"));
    // Forty bytes: 28 for the date, time and login with their commas, then 12 for the six two-byte
    // letters "Иванов". The cut falls inside the surname and leaves no line end, as a broken-off
    // write would.
    const std::string half = good.substr(0, 40);
    struct Case {
        const char* what;
        std::string line;
        const char* reason;
    };
    // Each reason is only a fragment to be found in the refusal. The lone quote is the delicate
    // case: a quoted field may hold line breaks, so an unclosed quote could swallow the good line
    // after it, and the count of attempts below shows that it must not.
    const Case cases[] = {
        {"a lone quote", "2026-12-21,12:00:00,ivanova,\"Иванова,ТС-41,Тест OSI,27,30,0:07:35,5,\r\n",
         "кавычка не закрыта"},
        {"a half line glued to the next", half + good, "недописанная строка"},
        {"a quote inside a field", "2026-12-21,12:00:00,iv\"anova,И,Т,Тест OSI,27,30,0:07:35,5,\r\n",
         "кавычка посреди"},
        {"more right than asked", "2026-12-21,12:00:00,i,И,Т,Тест OSI,31,30,0:07:35,5,\r\n", "31 из 30"},
        {"no date", "2026-13-01,12:00:00,i,И,Т,Тест OSI,3,30,0:07:35,2,\r\n", "дата"},
        {"a grade the quiz never gives", "2026-12-21,12:00:00,i,И,Т,Тест OSI,3,30,0:07:35,7,\r\n", "оценка"},
        {"a duration that is no duration", "2026-12-21,12:00:00,i,И,Т,Тест OSI,3,30,7 мин,2,\r\n",
         "длительность"},
        {"answers no writer made", "2026-12-21,12:00:00,i,И,Т,Тест OSI,3,30,0:07:35,2,TForm2+1\r\n",
         "ответы"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ParsedJournal j = ParseJournal(kJournalHeader + good + c.line + good);
        EXPECT_EQ(j.fault, "");
        // The lines around it are kept, and a whole line glued to a half one too.
        const bool glued = c.line.size() > good.size() && c.line.ends_with(good);
        EXPECT_EQ(j.attempts.size(), glued ? 3u : 2u);
        ASSERT_EQ(j.refusals.size(), 1u);
        EXPECT_EQ(j.refusals[0].line, 3);
        EXPECT_NE(j.refusals[0].reason.find(c.reason), std::string::npos) << j.refusals[0].reason;
    }
}

TEST(ParseJournal, TheQuizsEarlierJournalIsStillRead) {
    // The byte order mark must not keep the header from being recognised. The two rows also show
    // that exactly one apostrophe is taken off: '-21 becomes -21, and ''t Hooft becomes 't Hooft.
    const std::string earlier =
        "\xEF\xBB\xBF"
        "Дата,Время,Фамилия,Группа,Правильных ответов,Оценка\r\n"
        "2026-12-21,12:00:00,Иванова,'-21,27,5\r\n"
        "2026-12-21,12:05:00,''t Hooft,ТС-41,12,2\r\n";
    const ParsedJournal j = ParseJournal(earlier);
    ASSERT_EQ(j.attempts.size(), 2u);
    EXPECT_EQ(j.attempts[0].group, "-21");
    EXPECT_EQ(j.attempts[1].surname, "'t Hooft");
    EXPECT_EQ(j.attempts[1].total, 30);
    EXPECT_EQ(j.attempts[1].test, kQuizTest);
    EXPECT_EQ(j.attempts[1].login, "");
    // An unknown header and an empty text are both faults of the whole journal, not refusals of a
    // line.
    EXPECT_NE(ParseJournal("Фамилия,Группа\r\nx,y\r\n").fault, "");
    EXPECT_NE(ParseJournal("").fault, "");
}

// Gives each test an empty folder and an open descriptor on it, the two forms in which
// AppendToJournal takes its folder.
class Append : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps apart test programs running at once, and the counter the tests
        // within one. A folder left under the same name by a run that broke off is cleared first.
        static int n = 0;
        dir = fs::temp_directory_path() /
              ("kvelt-journal-" + std::to_string(getpid()) + "-" + std::to_string(++n));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    void TearDown() override {
        ::close(fd);
        fs::remove_all(dir);
    }
    // Binary mode, so that CR LF and any half line are compared byte for byte. A journal that does
    // not exist reads as an empty text.
    std::string Read(const char* name = kQuizJournal) const {
        std::ifstream in(dir / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void Add(const Attempt& a, std::chrono::milliseconds patience = kAppendPatience) const {
        AppendToJournal(fd, dir.string(), kQuizJournal, a, patience);
    }
    fs::path dir;
    // Forked children inherit this descriptor, so Add works in them unchanged.
    int fd = -1;
};

TEST_F(Append, TheHeaderComesOnceAndTheFileIsTheAccountsAlone) {
    ::umask(0);
    // With a umask of 0 nothing is masked, so the 0640 checked below has to come from the append
    // itself. The first Add matters here, because it creates the file.
    Add(Quiz("Иванова", "ТС-41", 27, "5"));
    ::umask(022);
    Add(Quiz("Петров", "ТС-41", 12, "2"));
    EXPECT_EQ(Read(), std::string(kJournalHeader) + JournalLine(Quiz("Иванова", "ТС-41", 27, "5")) +
                          JournalLine(Quiz("Петров", "ТС-41", 12, "2")));
    struct stat st {};
    ASSERT_EQ(stat((dir / kQuizJournal).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(Append, AHalfLineAnInterruptedWriterLeftCostsOnlyItself) {
    Add(Quiz("Иванова", "ТС-41", 27, "5"));
    // Fifteen bytes with no line end. Unless the next append closes this line first, Петров's
    // attempt would be glued to it.
    std::ofstream(dir / kQuizJournal, std::ios::app | std::ios::binary) << "2026-12-21,12:0";
    Add(Quiz("Петров", "ТС-41", 12, "2"));
    const ParsedJournal j = ParseJournal(Read());
    // Both whole attempts are kept, and the fragment is refused as a line of its own.
    EXPECT_EQ(j.attempts.size(), 2u);
    EXPECT_EQ(j.refusals.size(), 1u);
}

TEST_F(Append, ALockHeldElsewhereIsWaitedForBrieflyThenReportedAndNothingIsWritten) {
    Add(Quiz("Иванова", "ТС-41", 27, "5"));
    const std::string before = Read();
    // The child writes its byte only after flock() has succeeded, so once the parent's read
    // returns, the lock is held and the append is sure to meet it.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        // Another process holds the journal's lock for ten seconds.
        const int j = ::open((dir / kQuizJournal).c_str(), O_RDONLY);
        if (j < 0 || ::flock(j, LOCK_EX) != 0) _exit(1);
        if (::write(ready[1], "x", 1) != 1) _exit(1);
        ::sleep(10);
        _exit(0);
    }
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    const auto start = std::chrono::steady_clock::now();
    try {
        // The patience of 300 ms is far below the holder's ten seconds. The bound of two seconds
        // below leaves room for a slow machine, yet fails if the append waits for the holder or
        // for the default patience.
        Add(Quiz("Петров", "ТС-41", 12, "2"), std::chrono::milliseconds(300));
        ADD_FAILURE() << "appended while another process held the lock";
    } catch (const InOutError& e) {
        EXPECT_NE(std::string(e.what()).find("занят"), std::string::npos) << e.what();
    }
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_LT(waited, std::chrono::seconds(2)) << "gives up after its patience, not after the holder";
    EXPECT_EQ(Read(), before) << "nothing written under another's lock";
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // The holder has been killed and waited for by now. Its end closed its descriptor and with it
    // released the lock, so this append does not depend on timing.
    Add(Quiz("Петров", "ТС-41", 12, "2"));
    EXPECT_EQ(ParseJournal(Read()).attempts.size(), 2u) << "the lock free again, the line goes in";
}

TEST_F(Append, AFailedWriteIsReportedAndTakenBack) {
    Add(Quiz("Иванова", "ТС-41", 27, "5"));
    const std::string before = Read();
    // The limit is set in a child because it holds for the whole process, and a lowered hard limit
    // cannot be raised again without privileges.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A file size limit just above what is there: the line cannot go in whole. The signal
        // keeps its default action, which would end the program.
        ::signal(SIGXFSZ, SIG_DFL);
        // The journal line is longer than ten bytes, so the system can take its first ten and
        // refuse the rest. Those ten have to be removed again for the file to equal `before`.
        const rlimit limit{static_cast<rlim_t>(before.size() + 10), static_cast<rlim_t>(before.size() + 10)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            Add(Quiz("Петров", "ТС-41", 12, "2"));
        } catch (const InOutError& e) {
            // 7 means the expected reason, 8 an InOutError with another text, and 0 below that no
            // error was thrown at all.
            _exit(std::string(e.what()).find("больше, чем разрешено") != std::string::npos ? 7 : 8);
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // If the append let SIGXFSZ take its default action, the child would end by that signal and
    // not by _exit.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 7) << "0: the failure passed for success";
    EXPECT_EQ(Read(), before) << "no part of the line stays";
}

TEST_F(Append, ProgramsFinishingAtOnceNeitherMixNorLoseALine) {
    // 8 writers with 30 lines each have to leave 240 attempts. No journal exists at the start, so
    // they also race to create it and write its header.
    constexpr int kWriters = 8, kLines = 30;
    std::vector<pid_t> children;
    for (int q = 0; q < kWriters; ++q) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // A long surname makes a torn or interleaved write visible.
            const std::string surname = "Студент" + std::to_string(q) + std::string(3000, 'x');
            // The remainder keeps `right` within 0..30 however large kLines is made, since the
            // reader refuses a line with more right than asked.
            for (int n = 0; n < kLines; ++n) Add(Quiz(surname, std::to_string(n), n % 31, "2"));
            _exit(0);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Read only after every child has ended. A lost line would lower the count of attempts, and a
    // torn one would show as a refusal.
    const ParsedJournal j = ParseJournal(Read());
    EXPECT_EQ(j.refusals.size(), 0u);
    EXPECT_EQ(j.attempts.size(), static_cast<std::size_t>(kWriters * kLines));
}

TEST_F(Append, WhatLiesInTheJournalsPlaceIsNamedAndLeftAlone) {
    // The link in the first case points here. An append that followed it would change this text,
    // which is compared at the end.
    std::ofstream(dir / "teacher.txt") << "чужой файл";
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> plant;
        const char* reason;
    };
    const Case cases[] = {
        {"a link is not followed", [&](const fs::path& p) { fs::create_symlink(dir / "teacher.txt", p); },
         "лежит ссылка"},
        {"a folder", [](const fs::path& p) { fs::create_directories(p); }, "лежит папка"},
        {"a named pipe with no reader does not hang", [](const fs::path& p) { ::mkfifo(p.c_str(), 0666); },
         "не обычный файл"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case planted, whether link, folder or pipe. remove_all takes
        // away a link itself and not its target, so teacher.txt survives this step.
        fs::remove_all(dir / kQuizJournal);
        c.plant(dir / kQuizJournal);
        try {
            Add(Quiz("Иванова", "ТС-41", 27, "5"));
            ADD_FAILURE() << "no error";
        } catch (const InOutError& e) {
            const std::string text = e.what();
            // The message has to name the full path between « and », so that the reader of the
            // error knows which file to look at.
            EXPECT_NE(text.find("«" + (dir / kQuizJournal).string() + "»"), std::string::npos) << text;
            EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        }
    }
    std::ifstream in(dir / "teacher.txt");
    std::string kept;
    std::getline(in, kept);
    EXPECT_EQ(kept, "чужой файл");
}

}  // namespace
}  // namespace records
