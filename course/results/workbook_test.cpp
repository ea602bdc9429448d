// The workbook as spreadsheet programs read it: openpyxl (python3-openpyxl) reads the cells
// back with their types and formats (Debian's own python3, which has it), and LibreOffice Calc, headless,
// opens it with no import step and writes the gradebook out as text.
#include "course/results/workbook.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "course/results/reader.h"
#include "records/class_folder.h"

namespace course {
namespace {

namespace fs = std::filesystem;

// True when the shell command exits with 0; the tests use it to skip where a program is not
// installed.
bool Has(const char* probe) {
    return std::system(probe) == 0;
}

// Gives an empty string for a file that cannot be opened, so a comparison fails instead of the
// helper.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Sets up views with one attempt at the final test, one at the quiz, and a roster naming a third
// student who has no attempts. The process id in the folder name keeps test processes running at
// the same time apart.
class WorkbookTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("course_workbook_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        records::Attempt a;
        a.date = "2026-12-21";
        a.time = "10:15:03";
        a.login = "ivanov";
        // The comma makes the CSV checks below depend on quoting.
        a.surname = "Петров, мл.";
        a.group = "ИКТ-21";
        a.test = "Итоговый тест";
        a.right = 12;
        a.total = 15;
        a.duration = 26 * 3600 + 2 * 60 + 9;  // over a day: [h] does not wrap
        a.file = "class/ivanov/course-journal.csv";
        a.owner = "ivanov";
        a.answers = {{"TVopros1_11", false, "2"}};
        views_.attempts.push_back(a);
        // The same object is changed and added again, so the date, time, login, group and duration
        // of the first attempt carry over to the quiz.
        a.test = "Тест OSI";
        a.total = 30;
        a.right = 27;
        a.grade = "5";
        // Looks like a formula; the tests expect it back as text.
        a.surname = "=1+1";
        a.answers = {{"TForm2", true, "1"}};
        views_.attempts.push_back(a);
        Roster roster;
        // Neither of the two attempts' surnames is listed, so the gradebook has three rows: two
        // marked as not on the list and one without attempts.
        roster.entries = {{"Сидоров", "ИКТ-21", ""}};
        views_.book = BuildGradebook(views_.attempts, {}, {Counting::Best, &roster, ""});
        views_.items = AnalyseItems(views_.attempts, Counting::Best);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
    BookViews views_;
};

TEST_F(WorkbookTest, CellsAreNumbersDatesAndDurationsUnderABoldFrozenFilteredHeader) {
    if (!Has("/usr/bin/python3 -c 'import openpyxl' 2>/dev/null")) GTEST_SKIP() << "needs python3-openpyxl";
    const fs::path book = dir_ / "book.xlsx";
    ASSERT_EQ(WriteWorkbook(book.string(), views_), "");
    // The script prints the facts as plain lines, which are then searched for as substrings; cell
    // types are printed too, since 12 and "12" would look alike.
    std::ofstream(dir_ / "read.py") << R"(import sys, openpyxl, datetime
wb = openpyxl.load_workbook(sys.argv[1])
print(wb.sheetnames)
for ws in wb.worksheets:
    print(ws.title, ws.freeze_panes, ws.auto_filter.ref, ws["A1"].font.b, ws.column_dimensions["A"].width > 5)
j = wb["Журнал"]
print([c.value for c in j[1]])
for row in j.iter_rows(min_row=2):
    print([(type(c.value).__name__, c.value) for c in row[:6]] + [(type(row[11].value).__name__, row[11].value), row[-1].value])
k = wb["Курс"]
r = k[2]
print(type(r[0].value).__name__, r[0].value.date(), r[0].number_format, type(r[1].value).__name__, r[1].value)
print(type(r[6].value).__name__, r[6].value, r[8].number_format, r[8].value)
q = wb["Тест OSI"]
print(q["D2"].value, q["J2"].value, type(q["J2"].value).__name__)
v = wb["Вопросы"]
print([c.value for c in v[2]][:5], v["D2"].number_format)
)";
    const std::string out = (dir_ / "out.txt").string();
    // Python's errors go to the same file, so a failed run shows its traceback in the test's
    // message.
    ASSERT_EQ(std::system(("/usr/bin/python3 " + (dir_ / "read.py").string() + " " + book.string() + " >" +
                           out + " 2>&1")
                              .c_str()),
              0)
        << Slurp(out);
    const std::string text = Slurp(out);
    // The filter ranges check the size of each sheet. A1:Q4 is the header and three students over
    // 17 columns; the quiz sheet reaches L where the course sheet ends at K, because of the grade
    // column. The duration of 26:02:09 comes back from openpyxl as 1 day, 2:02:09.
    for (
        const char* line : {
            "['Журнал', 'Курс', 'Тест OSI', 'Вопросы']", "Журнал A2 A1:Q4 True True",
            "Курс A2 A1:K2 True True", "Тест OSI A2 A1:L2 True True", "Вопросы A2 A1:I3 True True",
            // The absent student of the list has a row, and says so.
            "[('str', 'Петров, мл.'), ('str', 'ИКТ-21'), ('str', 'ivanov'), ('NoneType', None), ('int', 0), ('NoneType', None), ('int', 12), 'нет в списке']",
            "('str', 'Сидоров'), ('str', 'ИКТ-21'), ('NoneType', None), ('NoneType', None), ('int', 0), ('NoneType', None), ('NoneType', None), 'нет попыток']",
            "datetime 2026-12-21 dd.mm.yyyy time 10:15:03", "int 12 [h]:mm:ss 1 day, 2:02:09",
            "=1+1 5 int",  // a formula-looking name stays text
        })
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

TEST_F(WorkbookTest, CalcOpensItWithoutAnImportStep) {
    // soffice can be installed without Calc, so the probe also looks for Calc's library beside the
    // real program file, after following links.
    if (!Has(
            "p=$(command -v soffice) && d=$(dirname \"$(readlink -f \"$p\")\") && test -e \"$d/libsclo.so\""))
        GTEST_SKIP() << "needs LibreOffice Calc (libreoffice-calc)";
    ASSERT_EQ(WriteWorkbook((dir_ / "book.xlsx").string(), views_), "");
    // A profile inside the test folder keeps the run apart from the user's own LibreOffice
    // settings and is removed with the folder; timeout ends a program that hangs.
    const std::string command =
        "cd '" + dir_.string() + "' && timeout 180 soffice -env:UserInstallation=file://" +
        (dir_ / "profile").string() +
        " --headless --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76,1' --outdir out "
        "book.xlsx >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // The CSV export holds a single sheet, the first one, which is the gradebook.
    const std::string csv = Slurp(dir_ / "out" / "book.csv");
    // The first four tests have a blank mark and 0 attempts, the final test has 12 right in 1
    // attempt. The course is «нет» because those four are not passed, and the quiz taken under the
    // other surname does not count here.
    EXPECT_NE(csv.find("\"Петров, мл.\",\"ИКТ-21\",\"ivanov\",,0,,0,,0,,0,12,1,\"нет\",,0,\"нет в списке\""),
              std::string::npos)
        << csv;
    EXPECT_NE(csv.find("\"Сидоров\",\"ИКТ-21\",,,0,,0,,0,,0,,0,\"нет\",,0,\"нет попыток\""),
              std::string::npos)
        << csv;
}

TEST_F(WorkbookTest, AFailedWriteLeavesTheEarlierFileAndNothingAside) {
    const fs::path book = dir_ / "book.xlsx";
    std::ofstream(book) << "earlier";
    fs::create_directories(dir_ / "ro");
    // The folder does not exist, so the temporary file cannot be created and a reason comes back.
    EXPECT_NE(WriteWorkbook((dir_ / "missing" / "book.xlsx").string(), views_), "");
    EXPECT_EQ(Slurp(book), "earlier");
    ASSERT_EQ(WriteWorkbook(book.string(), views_), "");
    // An .xlsx file is a ZIP archive, which begins with "PK"; this shows that the earlier text was
    // replaced.
    EXPECT_EQ(Slurp(book).substr(0, 2), "PK");
    // Only regular files are counted, not folders: one means the book alone, with no temporary
    // file left beside it.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir_)) files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1);
}

// As a teacher runs it: course-results --xlsx book.xlsx --roster list.csv FOLDER, on a class
// folder of one account with both journals and a student of the list who has not begun.
TEST_F(WorkbookTest, TheReaderWritesTheBookOfAClassFolderWithTheAbsentOfTheList) {
    if (!Has("/usr/bin/python3 -c 'import openpyxl' 2>/dev/null")) GTEST_SKIP() << "needs python3-openpyxl";
    // The account folder and the login take the name of the account running the test, which also
    // owns the files written here.
    const std::string me = records::LoginOf(::geteuid());
    const fs::path folder = dir_ / "class", mine = folder / me;
    fs::create_directories(mine);
    std::string course = records::kJournalHeader, quiz = records::kJournalHeader;
    // Taken by value, so the new login does not reach views_. Each attempt goes into one of the
    // two journals, and both begin with the same header line.
    for (records::Attempt a : views_.attempts) {
        a.login = me;
        (a.test == records::kQuizTest ? quiz : course) += records::JournalLine(a);
    }
    std::ofstream(mine / records::kCourseJournal, std::ios::binary) << course;
    std::ofstream(mine / records::kQuizJournal, std::ios::binary) << quiz;
    // The listed Петров has the login used in the journals, while Сидоров has an empty one and no
    // journal. The surname with a comma has to be quoted here.
    std::ofstream(dir_ / "list.csv", std::ios::binary)
        << "Фамилия,Группа,Логин\r\nСидоров,ИКТ-21,\r\n\"Петров, мл.\",ИКТ-21," << me << "\r\n";
    const fs::path book = dir_ / "book.xlsx";
    std::ostringstream out, err;
    ASSERT_EQ(RunReader({"--xlsx", book.string(), "--roster", (dir_ / "list.csv").string(), folder.string()},
                        out, err),
              0)
        << err.str();
    // With --xlsx the result goes into the file and nothing is printed.
    EXPECT_EQ(out.str(), "");
    std::ofstream(dir_ / "read.py") << R"(import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
for row in wb["Журнал"].iter_rows(min_row=2, values_only=True):
    print(row[0], row[2], row[11], row[12], row[14], row[-1])
r = wb["Курс"][2]
print(type(r[0].value).__name__, r[0].value.date(), r[8].number_format, r[8].value, r[9].value)
q = wb["Тест OSI"][2]
print(q[3].value, type(q[9].value).__name__, q[9].value)
v = wb["Вопросы"]
print([c.value for c in v[2]])
)";
    const std::string text = (dir_ / "out.txt").string();
    ASSERT_EQ(std::system(("/usr/bin/python3 " + (dir_ / "read.py").string() + " " + book.string() + " >" +
                           text + " 2>&1")
                              .c_str()),
              0)
        << Slurp(text);
    const std::string read = Slurp(text);
    // The gradebook lines show, in order, surname, login, final test score, its attempts, quiz
    // grade and note. The quiz attempt under =1+1 stays a row of its own though it has Петров's
    // login, with None for the final test and 5 for the quiz. In the item line the one wrong
    // answer gives a share of 0, and the index is None.
    for (
        const std::string& line : {
            "=1+1 " + me + " None 0 5 нет в списке",  // the quiz only, under a name not on the list
            "Петров, мл. " + me + " 12 1 None ",      // listed: no note
            std::string("Сидоров None None 0 None нет попыток"),
            std::string("datetime 2026-12-21 [h]:mm:ss 1 day, 2:02:09 ") +
                (mine / records::kCourseJournal).string(),
            std::string("=1+1 int 5"),
            std::string(
                "['Итоговый тест', 'TVopros1_11', 1, 0, None, '2', 1, 'слишком трудный', 'страница 1-2, «Верхние и нижние уровни»']"),
        })
        EXPECT_NE(read.find(line), std::string::npos) << line << "\n" << read;
}

}  // namespace
}  // namespace course
