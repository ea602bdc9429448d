// The class report and the quiz journal it may hold.
#include "course/results/report.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "forms/runtime.h"

namespace course {
namespace {

namespace fs = std::filesystem;

// Builds a row as the reader would hand it over: the surname and group inside the record are
// Windows-1251, while the path stays UTF-8. The four sections share `time` and the final test
// takes 0:30:00 for everyone, so a section's average and longest time follow from the three values
// that Class passes in.
ReadRow Row(const std::string& surname, std::array<int, 5> scores, const std::string& time) {
    ReadRow row;
    row.record.scores = scores;
    row.record.times = {time, time, time, time, "0:30:00"};
    row.record.date = "21.12.2026";
    row.record.surname = forms::ToCp1251(surname).value();
    row.record.group = forms::ToCp1251("ИКТ-21").value();
    row.path = "class/" + surname + "-ИКТ-21.txt";
    return row;
}

// A journal line with its fields already parsed. The strings stay UTF-8 here, unlike those of Row,
// because an Attempt is compared and shown without conversion in these tests.
JournalRow Quiz(const std::string& date, const std::string& time, const std::string& surname, int right,
                const std::string& grade) {
    JournalRow row;
    row.owner = "student";
    row.attempt.date = date, row.attempt.time = time, row.attempt.surname = surname,
    row.attempt.group = "ИКТ-21";
    row.attempt.test = records::kQuizTest, row.attempt.right = right, row.attempt.total = 30;
    row.attempt.grade = grade, row.attempt.file = "quiz-journal.csv";
    return row;
}

// Small enough to work out by hand. The first section has 5, 4, 3, which is 4,0 with three passes;
// the second 5, 2, 2, which is 3,0 with one pass; the fourth 2, 3, 3, which is 8/3, shown as 2,7.
// The final test has 15, 9, 8, which is 32/3, shown as 10,7 with two passes. A change to a score
// here changes the expected texts and counts below.
ReadOutcome Class() {
    ReadOutcome outcome;
    outcome.rows = {Row("Иванов", {5, 5, 3, 2, 15}, "0:05:00"), Row("Петрова", {4, 2, 3, 3, 9}, "0:10:00"),
                    Row("O'Neil & \"Co\"", {3, 2, 3, 3, 8}, "0:15:00")};
    outcome.journal = {Quiz("2026-12-21", "10:15:03", "<script>alert(1)</script>", 27, "5"),
                       Quiz("2026-12-21", "10:16:40", "Петрова", 22, "4"),
                       Quiz("2026-12-21", "10:18:00", "Сидоров", 26, "5")};
    outcome.refusals = {{"class/x.txt", "не файл результатов курса: файл пуст"}};
    return outcome;
}

// The search goes on one byte after the start of the last match, so overlapping matches count too.
std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The cells are compared together with their tags, so a change of markup or column order fails
// here as well as a wrong number. The four low marks are the 2s of the three students, one each,
// and the final score of 8.
TEST(ReportTest, ShowsEachTestsAveragePassesAndTimesAndTheFinalScoresAsBars) {
    const std::string page = FormatReport(Class());
    // Averages with the Russian decimal comma; passes are 3 and more, 9 and more in the final test.
    for (const char* cell :
         {"<td>Общая информация</td><td class=\"n\">4,0 из 5</td><td class=\"n\">3 из 3 (3 и больше)</td>"
          "<td class=\"n\">0:10:00</td><td class=\"n\">0:15:00</td>",
          "<td>Физический уровень</td><td class=\"n\">3,0 из 5</td><td class=\"n\">1 из 3 (3 и больше)</td>",
          "<td>Сетевой уровень</td><td class=\"n\">2,7 из 5</td><td class=\"n\">2 из 3 (3 и больше)</td>",
          "<td>Итоговый тест</td><td class=\"n\">10,7 из 15</td><td class=\"n\">2 из 3 (9 и больше)</td>"
          "<td class=\"n\">0:30:00</td>",
          "Студентов: 3. Не принято файлов: 1."})
        EXPECT_NE(page.find(cell), std::string::npos) << cell;
    // One bar per final score 0 to 15, each of 8, 9 and 15 a bar of one student.
    EXPECT_EQ(Count(page, "<rect"), 16u + 5u * 2u);
    // The colour goes by the score a bar stands for, not by its height: all seven passing scores
    // have it, though only 9 and 15 were reached by a student.
    EXPECT_EQ(Count(page, "fill=\"#3a8f5c\""), 7u);                      // 9 to 15 pass
    EXPECT_EQ(Count(page, "text-anchor=\"middle\">1</text>"), 3u + 1u);  // three counts, and the score 1
    // Scores below the pass are marked in the table.
    EXPECT_EQ(Count(page, "class=\"n low\""), 4u);
}

// Uses the same class because two of its names hold markup characters: a surname typed into the
// journal and one taken from a results file. Both ways into the page have to escape them.
TEST(ReportTest, IsOnePageOfItsOwnThatShowsTypedTextAsText) {
    const std::string page = FormatReport(Class());
    // None of these may occur even though a surname holds a script tag, since its escaped form
    // begins with &lt; and so does not match. The "://" entry catches an absolute address of
    // whatever scheme.
    for (const char* outside : {"<script", "://", "src=", "href=", "url(", "@import", "<link", "<iframe"})
        EXPECT_EQ(page.find(outside), std::string::npos) << outside;
    // The text must still be there in escaped form: dropping the name would pass the check above
    // but lose a student.
    EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    EXPECT_NE(page.find(">O&#39;Neil &amp; &quot;Co&quot;</td>"), std::string::npos);
    EXPECT_NE(page.find("Записей: 3. Оценка 5: 2. Оценка 4: 1."), std::string::npos);
    EXPECT_NE(page.find("<li>class/x.txt: не файл результатов курса: файл пуст</li>"), std::string::npos);
    EXPECT_EQ(page.substr(0, 15), "<!DOCTYPE html>");
    EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);

    // With no rows there is nothing to divide by for an average, so the page has to say so in
    // words and leave the chart out.
    ReadOutcome none;
    const std::string empty = FormatReport(none);
    EXPECT_NE(empty.find("Ни одного файла результатов не прочитано."), std::string::npos);
    EXPECT_EQ(empty.find("<svg"), std::string::npos);
}

// The cases in order: CRLF line ends; bare LF with no break after the last line; a UTF-8 byte
// order mark before the first heading; a comma and doubled quotes inside quoted fields; a line
// break inside a quoted field, followed by a blank line that must not count as a record.
TEST(JournalTest, FieldsSplitAsRfc4180Says) {
    const struct {
        std::string text;
        std::vector<std::string> surnames;
    } cases[] = {
        {"Дата,Время,Фамилия,Группа,Верно,Оценка\r\n2026-12-21,10:00:00,a,b,1,2\r\n", {"a"}},
        {"Дата,Время,Фамилия,Группа,Верно,Оценка\n2026-12-21,10:00:00,a,b,1,2\n2026-12-21,10:00:00,c,d,1,2",
         {"a", "c"}},
        {"\xEF\xBB\xBFДата,Время,Фамилия,Группа,Верно,Оценка\n2026-12-21,10:00:00,x,y,1,2\n", {"x"}},
        {"Дата,Время,Фамилия,Группа,Верно,Оценка\r\n2026-12-21,10:00:00,\"a,b\",\"say \"\"hi\"\"\",1,2\r\n",
         {"a,b"}},
        {"Дата,Время,Фамилия,Группа,Верно,Оценка\r\n2026-12-21,10:00:00,\"two\nlines\",x,1,2\r\n\r\n",
         {"two\nlines"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const records::ParsedJournal j = records::ParseJournal(c.text);
        // A fault concerns the journal as a whole, a refusal a single line, so both must be empty
        // for a clean parse. The message after the next check reads refusals[0] only when that
        // check fails, that is, when there is one.
        EXPECT_EQ(j.fault, "");
        EXPECT_TRUE(j.refusals.empty()) << j.refusals[0].reason;
        std::vector<std::string> surnames;
        for (const records::Attempt& a : j.attempts) surnames.push_back(a.surname);
        EXPECT_EQ(surnames, c.surnames);
    }
}

// A scratch folder for journals. The process id in its name keeps test processes that run at the
// same time apart, and TearDown empties it between the tests of one process.
class JournalFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("course_journal_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Binary mode keeps the \r\n of the cases as written. The stream is a temporary, so the file
    // is flushed and closed before the path is returned and can be read at once.
    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name, std::ios::binary) << text;
        return (dir_ / name).string();
    }
    fs::path dir_;
};

// The headings are in English, in another order than the Russian ones, and one has blanks around
// it, so fields read by position would land in the wrong members. The quoted surname with a comma
// shows that splitting comes before the fields are assigned.
TEST_F(JournalFiles, ColumnsAreFoundByTheirNamesAndBadLinesNamed) {
    const std::string path = Write("grades.csv",
                                   "Grade, Surname ,Group,Right answers,Date,Time\r\n"
                                   "5,\"Иванов, мл.\",ИКТ-21,27,21.12.2026,10:15:03\r\n"
                                   "4,Петрова,ИКТ-21\r\n"
                                   "3,Сидоров,ИКТ-22,18,21.12.2026,10:20:00\r\n");
    std::vector<JournalRow> rows;
    std::vector<Refusal> refusals;
    ReadJournal(path, {}, rows, refusals);
    ASSERT_EQ(rows.size(), 2u);
    const records::Attempt& a = rows[0].attempt;
    EXPECT_EQ(a.surname, "Иванов, мл.");
    EXPECT_EQ(a.date + " " + a.time + " " + a.group + " " + std::to_string(a.right) + " " + a.grade,
              "21.12.2026 10:15:03 ИКТ-21 27 5");
    EXPECT_EQ(rows[1].attempt.grade, "3");
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_EQ(refusals[0].path, path);
    EXPECT_EQ(refusals[0].reason, "строка 3: полей 3 вместо 6");

    // The first two cases refuse the whole file, for a missing column and for having no text at
    // all. The third has its headings in capitals, and they must be recognised, or the reason
    // would name missing columns instead of the quote.
    const struct {
        std::string text, reason;
    } bad[] = {
        {"Дата,Время,Фамилия,Группа,Оценка\n", "не журнал: в первой строке нет столбцов: верно"},
        {"", "журнал пуст"},
        // A broken quote costs its line alone.
        {"ДАТА,ВРЕМЯ,ФАМИЛИЯ,ГРУППА,ВЕРНЫХ ОТВЕТОВ,ОЦЕНКА\n\"x\n",
         "строка 2: кавычка не закрыта до конца строки"},
    };
    for (const auto& c : bad) {
        // Emptied for each case, so that the count of one refusal speaks for this file alone.
        rows.clear();
        refusals.clear();
        ReadJournal(Write("bad.csv", c.text), {}, rows, refusals);
        ASSERT_EQ(refusals.size(), 1u) << c.text;
        EXPECT_EQ(refusals[0].reason, c.reason);
    }
}

// The journal comes in from a folder given to --report, or named among the paths; never
// into the plain table.
TEST_F(JournalFiles, ReportTakesTheJournalOfAFolderOrAPath) {
    const std::string journal =
        "Дата,Время,Фамилия,Группа,Верных ответов,Оценка\r\n21.12.2026,10:15:03,Жуков,ИКТ-21,27,5\r\n";
    Write(kJournalName, journal);
    const std::string other = Write("other.csv", journal);
    // Both files lie in the folder by now, yet only the one called kJournalName is picked up from
    // it. The other has to be named by its own path, which makes two below.
    EXPECT_EQ(ReadResults({dir_.string()}, true).journal.size(), 1u);
    EXPECT_TRUE(ReadResults({dir_.string()}, true).refusals.empty());  // a journal alone is no empty folder
    EXPECT_EQ(ReadResults({dir_.string(), other}, true).journal.size(), 2u);
    // Without the second argument the journal is left unread, which keeps it out of the plain
    // table.
    EXPECT_TRUE(ReadResults({dir_.string()}).journal.empty());

    const std::string report = (dir_ / "report.html").string();
    std::ostringstream out, err;
    EXPECT_EQ(RunReader({"--report", report, dir_.string()}, out, err), 0) << err.str();
    // The page goes to the file named after --report, so nothing may reach the standard output.
    EXPECT_EQ(out.str(), "");
    std::stringstream page;
    page << std::ifstream(report).rdbuf();
    EXPECT_NE(page.str().find(">Жуков</td>"), std::string::npos);
}

// The page as a browser draws it: printed by headless Chromium, its text read back.
TEST_F(JournalFiles, ChromiumRendersTheReport) {
    // `command -v` succeeds only for an installed program, and && makes one missing tool enough to
    // skip the test.
    if (std::system("command -v chromium >/dev/null 2>&1 && command -v pdftotext >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "needs chromium and pdftotext (poppler-utils)";
    const fs::path html = dir_ / "report.html", pdf = dir_ / "report.pdf", text = dir_ / "report.txt";
    // The temporary stream closes at the end of this statement, so the browser started below finds
    // the whole page on disk.
    std::ofstream(html) << FormatReport(Class());
    // The browser profile is put into the test folder so that TearDown removes it too. `timeout`
    // ends a browser that hangs, and && lets pdftotext run only after a successful print, so one
    // exit status covers both steps.
    const std::string command =
        "timeout 120 chromium --headless --no-sandbox --disable-gpu --no-pdf-header-footer"
        " --user-data-dir='" +
        (dir_ / "profile").string() + "' --print-to-pdf='" + pdf.string() + "' 'file://" + html.string() +
        "' >/dev/null 2>&1 && pdftotext -layout '" + pdf.string() + "' '" + text.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::stringstream read;
    read << std::ifstream(text).rdbuf();
    const std::string shown = read.str();
    // These are the words as a reader sees them: the entities of the page have become plain
    // characters again, and the script tag appears as text, which shows that it was not run as
    // markup.
    for (const char* words : {"Результаты курса", "Студентов: 3. Не принято файлов: 1.", "Общая информация",
                              "4,0 из 5", "2 из 3 (9 и больше)", "в среднем 0:10:00, дольше всех 0:15:00",
                              "O'Neil & \"Co\"", "<script>alert(1)</script>", "Оценка 5: 2.", "Не приняты",
                              "class/x.txt: не файл результатов курса: файл пуст"})
        EXPECT_NE(shown.find(words), std::string::npos) << words << "\n" << shown;
}

}  // namespace
}  // namespace course
