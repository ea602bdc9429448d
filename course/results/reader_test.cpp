/*
 * Checks the reader of results files at three levels: one file through ReadResultsFile, whole
 * folders through ReadResults, and the command line through RunReader with string streams in place
 * of the standard ones. Most tests build their input the same way: Student makes a record, Lines
 * encodes and pads it, Join turns it into bytes, and the fixture writes them into a temporary
 * folder under the name the course would give. A test then spoils one thing, such as a byte, a
 * name, an owner or an option, and compares the rows, refusals and status that come back.
 */
#include "course/results/reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "course/results/class_report.h"
#include "forms/runtime.h"
#include "records/class_folder.h"
#include "records/cp1251.h"

namespace course {
namespace {

namespace fs = std::filesystem;

// A record the reader accepts, with surname and group in Windows-1251. The fourth time has eight
// characters where the others have seven, so a table must widen that column.
records::ResultRecord Student(const std::string& surname, const std::string& group) {
    records::ResultRecord r;
    r.scores = {5, 4, 3, 5, 12};
    r.times = {"0:07:35", "0:08:35", "0:09:35", "10:00:00", "1:02:03"};
    r.date = "21.12.2026";
    r.surname = surname;
    r.group = group;
    return r;
}

// The full 51 lines of a file. By index, 0 to 4 hold the scores, 5 to 9 the times, 10 the date, 11
// the surname and 12 the group; the padding after the encoded lines is five blanks each.
std::vector<std::string> Lines(const records::ResultRecord& record) {
    std::vector<std::string> lines = records::EncodeRecord(record);
    while (lines.size() < static_cast<std::size_t>(records::kRecordLines))
        lines.push_back(records::kBlankLine);
    return lines;
}

// 51 lines get 50 breaks: none follows the last line, because the reader refuses a file that ends
// in one.
std::string Join(const std::vector<std::string>& lines) {
    std::string file;
    for (std::size_t i = 0; i < lines.size(); ++i) file += (i > 0 ? "\r\n" : "") + lines[i];
    return file;
}

// Records hold Windows-1251 bytes, while file names, messages and output are UTF-8. Comparing one
// with the other needs a conversion, which is why tests spell the same name in both ways.
const std::string kIvanov = "\xC8\xE2\xE0\xED\xEE\xE2";  // Иванов
const std::string kGroup = "\xC8\xCA\xD2-21";            // ИКТ-21
const std::string kNotResults = "не файл результатов курса";

struct Outcome {
    int status;
    std::string out, err;
};

// Runs the reader inside the test process, with both outputs kept apart. The status is 0 when all
// went well, 1 when something was refused and 2 for a wrong command line.
Outcome Reader(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = RunReader(args, out, err);
    return {status, out.str(), err.str()};
}

// Each test gets a fresh folder. The process number keeps parallel runs apart, and the static
// counter keeps apart the tests of one run.
class ReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int n = 0;
        dir_ = fs::temp_directory_path() /
               ("course_reader_" + std::to_string(::getpid()) + "_" + std::to_string(++n));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        // One test takes all rights from a folder. The loop body gives them back before the
        // iterator steps into that folder; without this, its contents could not be listed or
        // removed.
        for (const auto& e : fs::recursive_directory_iterator(dir_, ec))
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    // Makes the folders on the way and writes in binary, so that the bytes arrive unchanged. The
    // full path is returned because refusals begin with it.
    std::string Write(const fs::path& name, const std::string& bytes) {
        const fs::path path = dir_ / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    // A results file named as the course names it, in `folder`.
    std::string Good(const fs::path& folder = "", const std::string& surname = kIvanov,
                     const std::string& group = kGroup) {
        // Name and content come from the same two values, so they agree as the reader demands;
        // only the encoding differs, UTF-8 outside and Windows-1251 inside.
        return Write(folder / (forms::FromCp1251(surname) + "-" + forms::FromCp1251(group) + ".txt"),
                     Join(Lines(Student(surname, group))));
    }

    fs::path dir_;
};

// Every case is written under the correct name for this student, so the refusal can come only from
// the bytes.
TEST_F(ReaderTest, BrokenFilesAreRefusedWithTheirReason) {
    const std::vector<std::string> good = Lines(Student(kIvanov, kGroup));
    auto with = [&good](std::size_t line, const std::string& text) {
        std::vector<std::string> lines = good;
        lines[line] = text;
        return Join(lines);
    };
    std::vector<std::string> fifty(good.begin(), good.end() - 1);
    std::vector<std::string> fiftyTwo = good;
    fiftyTwo.push_back(records::kBlankLine);
    std::string lfOnly = Join(good);
    // Erases just the carriage return of each pair, leaving line feeds. Lines are split at the
    // pair, so the whole file then counts as 1 line.
    for (std::size_t at; (at = lfOnly.find("\r\n")) != std::string::npos;) lfOnly.erase(at, 1);
    // The length is given because the text holds zero bytes, at which a plain literal would end: 4
    // + 3 + 3 + 2 = 12. The literal is split after \x7F because E is a hexadecimal digit and would
    // join the escape.
    const std::string binary(
        "\x7F"
        "ELF\x02\x01\x01\x00\x00\x00\xFF\xFE",
        12);

    const struct {
        const char* what;
        std::string bytes;
        std::string reason;
    } cases[] = {
        {"empty", "", "файл пуст"},
        {"50 lines", Join(fifty), "строк 50 вместо 51"},
        {"52 lines", Join(fiftyTwo), "строк 52 вместо 51"},
        {"final line break", Join(good) + "\r\n", "лишний перевод строки в конце файла"},
        {"LF line breaks", lfOnly, "строк 1 вместо 51"},
        {"binary", binary, "строк 1 вместо 51"},
        {"four blanks on line 31", with(30, "    "), "строка 31 не из пяти пробелов"},
        {"last line blank missing", with(50, ""), "строка 51 не из пяти пробелов"},
        {"section 1 score 16", with(0, "\x51"), "строка 1: оценка 16 больше 5, курс такого не записывает"},
        {"final score 255", with(4, "\xA4"), "строка 5: оценка 255 больше 15, курс такого не записывает"},
        {"two score bytes", with(2, "\x63\x63"), "строка 3: ожидался один байт оценки"},
        {"time unscrambled", with(5, "0:07:35"),
         "строка 6: время «???????» не вида Ч:ММ:СС, курс такого не записывает"},
        {"date unscrambled", with(10, "21.12.2026"),
         "строка 11: дата «??????????» не дата вида ДД.ММ.ГГГГ, курс такого не записывает"},
        {"surname decodes to a line feed", with(11, "\x03"), "строка 12: фамилия не читается"},
        {"group empty", with(12, ""), "строка 13: группа не читается"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Write("Иванов-ИКТ-21.txt", c.bytes);
        std::string why;
        EXPECT_FALSE(ReadResultsFile(path, &why));
        EXPECT_EQ(why, kNotResults + ": " + c.reason);

        // The same refusal through the command line: the path goes in front, the status becomes 1,
        // and the table still prints its header with no row under it.
        const Outcome run = Reader({path});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, path + ": " + kNotResults + ": " + c.reason + "\n");
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << "header only:\n" << run.out;
    }
}

TEST_F(ReaderTest, GoodFilePrintsOneAlignedRowNamingItsFile) {
    const std::string path = Good();
    const Outcome run = Reader({path});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // Counts characters in UTF-8 by skipping continuation bytes, those whose top two bits are 10:
    // «Иванов» is 12 bytes and 6 columns.
    auto columns = [](const std::string& text) {
        return static_cast<std::size_t>(std::count_if(
            text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    };
    // The account beside the name; the file by its name, its folder only with --paths.
    const std::string me = records::LoginOf(::geteuid());
    // The column is at least as wide as its heading «Логин», five characters. The login "root" is
    // padded by one blank; a login of seven letters widens the column, and the heading gets two
    // more blanks.
    const std::string login = me + std::string(columns(me) < 5 ? 5 - columns(me) : 0, ' ');
    const std::string head =
        std::string("Фамилия  Группа  Логин") + std::string(login.size() - 5, ' ') +
        "  Р1  Р2  Р3  Р4  Ит.    Вр. 1    Вр. 2    Вр. 3     Вр. 4  Вр. ит.  Дата        Файл";
    // The fourth time fills its column with eight characters; the scores stand to the right of
    // theirs.
    const std::string row =
        "Иванов   ИКТ-21  " + login +
        "   5   4   3   5   12  0:07:35  0:08:35  0:09:35  10:00:00  1:02:03  21.12.2026  ";
    EXPECT_EQ(run.out, head + "\n" + row + "Иванов-ИКТ-21.txt\n");
    const Outcome full = Reader({"--paths", path});
    EXPECT_EQ(full.out, head + "\n" + row + path + "\n");
}

// A terminal of 120 columns holds every line, whatever the names and the folder; notes follow
// their row.
TEST_F(ReaderTest, TheTableFitsATerminalOf120Columns) {
    std::string surname;
    // Sixty pairs make 120 letters, as wide as the whole terminal. In UTF-8 the file's name is 240
    // + 1 + 9 + 4 = 254 bytes, just inside the usual limit of 255, so a longer surname could not
    // be written.
    for (int i = 0; i < 60; ++i) surname += "\xD8\xFE";  // Шю, in Windows-1251
    // A folder name of 90 characters would leave almost no room in a line that printed the full
    // path.
    const fs::path deep = fs::path(std::string(90, 'd'));
    // This folder bears its owner's login, so it earns no note; the stranger folder below does.
    Good(deep / records::LoginOf(::geteuid()), kIvanov);
    Good(deep / "stranger", surname);  // a folder not named after its owner: a note
    const Outcome run = Reader({(dir_ / deep).string()});
    EXPECT_EQ(run.status, 0) << run.err;
    auto columns = [](const std::string& text) {
        return static_cast<std::size_t>(std::count_if(
            text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    };
    std::istringstream lines(run.out);
    int rows = 0, notes = 0;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(columns(line), 120u) << line;
        // A line that starts with four blanks and "! " is a note on the row above it; anything
        // else counts as a row, the header included, hence 3 for two students.
        ++(line.rfind("    ! ", 0) == 0 ? notes : rows);
    }
    EXPECT_EQ(rows, 3);
    EXPECT_GE(notes, 1);
    EXPECT_NE(run.out.find("ШюШюШю"), std::string::npos);
    EXPECT_NE(run.out.find("…"), std::string::npos);
    EXPECT_NE(run.out.find("    ! папка «stranger»"), std::string::npos) << run.out;
}

// The file that the course's own writer is checked against.
TEST(ReaderGoldenTest, ReadsWhatTheCourseWrites) {
    // Nothing here passes through EncodeRecord, so a mistake shared by encoder and decoder, which
    // the other tests could not see, would show up.
    std::string why;
    const auto record = ReadResultsFile(fs::path(KVELT_TESTDATA) / "Иванов-ИКТ-21.txt", &why);
    ASSERT_TRUE(record) << why;
    EXPECT_EQ(record->scores, (std::array<int, 5>{5, 4, 3, 5, 12}));
    EXPECT_EQ(record->times,
              (std::array<std::string, 5>{"0:07:35", "0:08:35", "0:09:35", "0:10:35", "1:02:03"}));
    EXPECT_EQ(record->date, "21.12.2026");
    EXPECT_EQ(record->surname, kIvanov);
    EXPECT_EQ(record->group, kGroup);
}

// The course names the file after the surname and group inside; a file under another name
// was renamed or made by hand, and a table row would stand for the wrong student.
TEST_F(ReaderTest, AFileNotNamedAfterTheStudentInsideIsRefused) {
    // The same good bytes go under every name, so only the name decides. Upper and lower case are
    // equal in the extension alone: .TXT is taken, «иванов» is not.
    const std::string bytes = Join(Lines(Student(kIvanov, kGroup)));
    const struct {
        std::string name;
        bool taken;
    } cases[] = {
        {"Иванов-ИКТ-21.txt", true},      {"Иванов-ИКТ-21.TXT", true},  {"Петров-ИКТ-21.txt", false},
        {"Иванов-ИКТ-22.txt", false},     {"иванов-ИКТ-21.txt", false}, {"Иванов-ИКТ-21 (1).txt", false},
        {"Иванов-ИКТ-21.txt.txt", false}, {"Иванов-ИКТ-21", false},     {"ИКТ-21-Иванов.txt", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write(fs::path("n") / c.name, bytes);
        std::string why;
        EXPECT_EQ(ReadResultsFile(path, &why).has_value(), c.taken);
        if (!c.taken) {
            // The refusal quotes both names, the one built from the content and the one found, so
            // that a teacher can see what differs.
            EXPECT_EQ(why, kNotResults +
                               ": курс назвал бы его «Иванов-ИКТ-21.txt» по фамилии и группе в нём, а не «" +
                               c.name + "»");
        }
        fs::remove(path);
    }
}

// Widths count characters, not the two bytes of each Cyrillic letter.
TEST_F(ReaderTest, CyrillicAndLatinNamesLineUp) {
    // Rows are made by hand and given straight to FormatTable. The first surname has 12 letters in
    // 24 bytes, the second 2 letters in 2 bytes; padding by bytes would push the file column out
    // of line.
    std::vector<ReadRow> rows = {{{}, "file-a", Student(kIvanov + kIvanov, kGroup)},
                                 {{}, "file-b", Student("Li", "x")}};
    std::istringstream table(FormatTable(rows));
    std::vector<std::size_t> fileColumns;
    for (std::string line; std::getline(table, line);) {
        // find gives npos, the largest value, for what is absent, so the smaller result is the one
        // present: «Файл» in the header, "file-" in a row.
        const std::size_t at = std::min(line.find("Файл"), line.find("file-"));
        const std::string before = line.substr(0, at);
        fileColumns.push_back(
            static_cast<std::size_t>(std::count_if(before.begin(), before.end(), [](char ch) {
                return (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
            })));
    }
    // The header and two rows; fewer would make the indexing below read past the end.
    ASSERT_EQ(fileColumns.size(), 3u);
    EXPECT_EQ(fileColumns[0], fileColumns[1]);
    EXPECT_EQ(fileColumns[1], fileColumns[2]);
}

// Refused files do not hold back the good ones: the rows are printed, the refusals go to standard
// error in name order, and the status is 1. What does not end in .txt, such as notes.md, is passed
// over without a word.
TEST_F(ReaderTest, FolderGivesGoodRowsInNameOrderAndRefusals) {
    Good("", "Beta");
    Good("", "Alpha");
    const std::string upper = Good("", "Gamma");
    // An upper-case extension is found in a folder scan as well.
    fs::rename(upper, dir_ / "Gamma-ИКТ-21.TXT");
    Write("c-broken.txt", "garbage");
    Write("bad\nname.txt", "");
    Write("notes.md", "not read");
    Good("sub", "Deep");  // a subfolder is an account's folder
    // A folder whose name ends in .txt must not be opened as a results file; it brings neither a
    // row nor a refusal.
    fs::create_directories(dir_ / "folder.txt");
    const std::string lone = Good("sub", "Lone");

    // `lone` is given by itself and is also inside the folder, so it is read twice and "Lone"
    // appears in two rows: repeated arguments are not merged.
    const Outcome run = Reader({dir_.string(), lone});
    EXPECT_EQ(run.status, 1);
    std::vector<std::string> surnames;
    std::istringstream out(run.out);
    for (std::string line; std::getline(out, line);)
        if (line.rfind("    ! ", 0) != 0) surnames.push_back(line.substr(0, line.find(' ')));
    EXPECT_EQ(surnames,
              (std::vector<std::string>{"Фамилия", "Alpha", "Beta", "Deep", "Gamma", "Lone", "Lone"}));
    // The line feed in the file name is printed as an escape, so the refusal stays on one line.
    EXPECT_EQ(run.err, (dir_ / "bad\\u000aname.txt").string() + ": " + kNotResults + ": файл пуст\n" +
                           (dir_ / "c-broken.txt").string() + ": " + kNotResults + ": строк 1 вместо 51\n");
}

// The group decides first, and its digits are compared as a number: 9, then 10, then 21. Within
// ИКТ-21, Ё stands before Ж, and Latin names follow the Cyrillic ones.
TEST_F(ReaderTest, RowsComeInRussianOrderOfGroupThenSurname) {
    // Written in byte order on purpose: Latin first, Ё after Я, ИКТ-10 before ИКТ-9.
    Good("", "Zimmer", kGroup);
    Good("", "\xC0\xEB\xE5\xEA\xF1\xE5\xE5\xE2", kGroup);          // Алексеев
    Good("", "\xA8\xEB\xEA\xE8\xED", kGroup);                      // Ёлкин
    Good("", "\xC6\xF3\xEA\xEE\xE2", kGroup);                      // Жуков
    Good("b", "\xC1\xEE\xF0\xE8\xF1\xEE\xE2", "\xC8\xCA\xD2-10");  // Борисов, ИКТ-10
    Good("a", "\xC2\xE5\xF0\xE0", "\xC8\xCA\xD2-9");               // Вера, ИКТ-9

    // Table and CSV must give the same order. The empty format stands for no option at all and is
    // not passed on.
    for (const char* format : {"", "--csv"}) {
        SCOPED_TRACE(format);
        std::vector<std::string> args = {dir_.string()};
        if (*format != 0) args.insert(args.begin(), format);
        const Outcome run = Reader(args);
        std::vector<std::string> surnames;
        std::istringstream out(run.out);
        std::string line;
        std::getline(out, line);  // header
        while (std::getline(out, line))
            if (line.rfind("    ", 0) != 0) surnames.push_back(line.substr(0, line.find_first_of(" ,")));
        EXPECT_EQ(surnames,
                  (std::vector<std::string>{"Вера", "Борисов", "Алексеев", "Ёлкин", "Жуков", "Zimmer"}));
    }
}

// Opening a pipe for reading waits for a writer that never comes, and /dev/zero has no end. Both
// have to be refused for not being ordinary files, before any attempt to read them through.
TEST_F(ReaderTest, WhatIsNoResultsFileIsRefusedWithoutHanging) {
    const fs::path fifo = dir_ / "pipe.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path closed = dir_ / "closed";
    fs::create_directories(closed);
    Good("closed");
    fs::permissions(closed, fs::perms::none);
    // Root reads a folder whatever its rights say, so the case without access is added only where
    // the rights really bind.
    const bool enforced = ::access(closed.c_str(), R_OK) != 0;  // not for root
    fs::create_directories(dir_ / "empty");
    // One byte over the limit, the smallest file that must be refused for its size.
    const std::string large = Write("large.txt", std::string(kMaxResultsFileBytes + 1, ' '));

    struct Case {
        std::string path, err;
    };
    std::vector<Case> cases = {
        {fifo.string(), fifo.string() + ": " + kNotResults + " (не обычный файл)\n"},
        {(dir_ / "missing.txt").string(), (dir_ / "missing.txt").string() + ": нет такого файла или папки\n"},
        {(dir_ / "empty").string(), (dir_ / "empty").string() + ": в папке нет файлов .txt\n"},
        {"/dev/zero", "/dev/zero: " + kNotResults + " (не обычный файл)\n"},
        {large, large + ": " + kNotResults + " (больше 64 КиБ)\n"},
    };
    if (enforced) cases.push_back({closed.string(), closed.string() + ": папка не читается: нет доступа\n"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const Outcome run = Reader({c.path});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, c.err);
    }
}

// Quotes are put around a field with a separator, a quotation mark, a line break, or a blank at
// either end; a blank inside needs none. Quotation marks within are doubled, so a single one
// becomes four: two around it and two for itself.
TEST(ReaderCsvTest, FieldsAreQuotedOnlyWhereNeeded) {
    const struct {
        std::string in;
        char separator;
        std::string out;
    } cases[] = {
        {"Иванов", ',', "Иванов"},
        {"", ',', ""},
        {"a b", ',', "a b"},
        {"a,b", ',', "\"a,b\""},
        // Either separator is quoted whichever is used: an import dialog may split at both.
        {"a;b", ',', "\"a;b\""},
        {"a;b", ';', "\"a;b\""},
        {"a,b", ';', "\"a,b\""},
        {"O\"Neil", ',', "\"O\"\"Neil\""},
        {"\"", ';', "\"\"\"\""},
        {" lead", ',', "\" lead\""},
        {"trail ", ';', "\"trail \""},
        {"line\nbreak", ',', "\"line\nbreak\""},
        {"cr\r", ';', "\"cr\r\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in + " with " + c.separator);
        EXPECT_EQ(CsvField(c.in, c.separator), c.out);
    }
}

// A typed name a spreadsheet would run as a formula is given as text.
TEST(ReaderCsvTest, FormulaLikeCellsGetAnApostrophe) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"=HYPERLINK(1)", "'=HYPERLINK(1)"},
        {"+7", "'+7"},
        {"-21", "'-21"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tx", "'\tx"},
        {"\rx", "'\rx"},
        {"a=1", "a=1"},
        {" =1", " =1"},
        {"'quoted", "'quoted"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(SpreadsheetText(c.in), c.out) << c.in;
}

TEST_F(ReaderTest, CsvAndExcelHaveHeaderAccountAndNotesAndNamesAsText) {
    // A comma and a trailing blank in the surname, and blanks for the group, call for quotes; the
    // next student's surname and group both begin like formulas and call for the apostrophe.
    const std::string quoted = Good("", "O'Neil, Jr ", "  ");
    const std::string formula = Good("", "=1+1", "-21");
    const std::string header =
        "Фамилия,Группа,Учётная запись,Разд. 1,Разд. 2,Разд. 3,Разд. 4,Итог,Время 1,Время 2,Время 3,Время 4,"
        "Время итога,Дата,Файл,Замечания\r\n";
    const std::string me = records::LoginOf(::geteuid());
    // The part both rows share, in the header's order: login, four section scores, final score,
    // five times, date.
    const std::string values = me + ",5,4,3,5,12,0:07:35,0:08:35,0:09:35,10:00:00,1:02:03,21.12.2026,";
    // Turning every comma into a semicolon works for the header and the values because no field in
    // them contains a comma. The quoted surname does, so it is written out separately below.
    auto semicolons = [](std::string text) {
        std::replace(text.begin(), text.end(), ',', ';');
        return text;
    };

    const Outcome csv = Reader({"--csv", quoted, formula});
    EXPECT_EQ(csv.status, 0) << csv.err;
    // The first path holds the surname's comma and goes through CsvField; the second needs no
    // quotes. Each row ends in a separator with nothing after it, the empty field for notes.
    EXPECT_EQ(csv.out, header + "\"O'Neil, Jr \",\"  \"," + values + CsvField(quoted) + ",\r\n" +
                           "'=1+1,'-21," + values + formula + ",\r\n");

    const Outcome excel = Reader({"--excel", quoted, formula});
    EXPECT_EQ(excel.status, 0) << excel.err;
    // The --excel form differs in two things: the UTF-8 byte order mark in front, by which a
    // spreadsheet knows the encoding, and semicolons between the fields.
    EXPECT_EQ(excel.out, "\xEF\xBB\xBF" + semicolons(header) + "\"O'Neil, Jr \";\"  \";" +
                             semicolons(values) + CsvField(quoted, ';') + ";\r\n" + "'=1+1;'-21;" +
                             semicolons(values) + formula + ";\r\n");

    // The table shows names as typed.
    const Outcome table = Reader({formula});
    // "=1+1" is padded to the seven characters of «Фамилия» and followed by a gap of two, hence
    // five blanks before the group.
    EXPECT_NE(table.out.find("\n=1+1     -21  "), std::string::npos) << table.out;
}

// Status 2 means the command line itself was wrong, and then nothing goes to standard output.
// Status 1 means it was understood but a file was refused, and the table's header is still
// printed.
TEST_F(ReaderTest, CommandLine) {
    const std::string good = Good();
    Good("", "-\xCF\xE5\xF2\xF0\xEE\xE2");  // -Петров
    // An empty file whose name looks like an option: alone it is an unknown option, and after "--"
    // it is read and refused as empty.
    Write("-x.txt", "");
    Write("quiz-journal.csv", "Дата,Время,Фамилия,Группа,Верных ответов,Оценка\r\n");
    // Options may stand before or after the files, and a value may follow as the next argument or
    // after "=". --group ignores case, so «икт-21» finds ИКТ-21; a group nobody is in gives the
    // bare header and status 0, not an error.
    const struct {
        std::vector<std::string> args;
        int status;
        const char* inOut;  // expected in standard output, or nullptr for none
        const char* inErr;
    } cases[] = {
        {{"--help"},
         0,
         "Usage: course-results [--csv | --excel | --report FILE.html | --xlsx FILE.xlsx]",
         nullptr},
        {{"-h", good},
         0,
         "Использование: course-results [--csv | --excel | --report ФАЙЛ.html | --xlsx ФАЙЛ.xlsx]",
         nullptr},
        {{}, 2, nullptr, "Usage:"},
        {{"--bogus", good}, 2, nullptr, "unknown option: --bogus"},
        {{"-x"}, 2, nullptr, "неизвестный параметр"},
        {{"--", "-Петров-ИКТ-21.txt"}, 0, "-Петров", nullptr},
        {{"--", "-x.txt"}, 1, "Фамилия", "-x.txt: не файл результатов курса: файл пуст"},
        {{"-x.txt"}, 2, nullptr, "unknown option: -x.txt"},
        {{good, "--csv"}, 0, "Иванов,ИКТ-21,root,5", nullptr},
        {{"--excel", good}, 0, "Иванов;ИКТ-21;root;5", nullptr},
        {{"--csv", "--excel", good}, 2, nullptr, "не сочетаются"},
        {{"--csv", "--report", "r.html", good}, 2, nullptr, "не сочетаются"},
        {{good, "--report"}, 2, nullptr, "--report без имени файла"},
        {{"--report", "r.html"}, 2, nullptr, "Usage:"},
        {{"--report", good, good}, 2, nullptr, "имя отчёта должно кончаться на .html"},
        {{"--report=r.csv", good}, 2, nullptr, "the report's name must end in .html"},
        {{"quiz-journal.csv"}, 1, "Фамилия", "quiz-journal.csv: журнал, а не файл результатов курса"},
        {{"--xlsx", "b.xlsx", "--report", "r.html", good}, 2, nullptr, "не сочетаются"},
        {{"--xlsx=book.csv", good}, 2, nullptr, "the workbook's name must end in .xlsx"},
        {{good, "--xlsx"}, 2, nullptr, "--xlsx без имени файла"},
        {{"--roster", "list.csv", good}, 2, nullptr, "only with --report or --xlsx"},
        {{"--attempt", "last", good}, 2, nullptr, "только с --report или --xlsx"},
        {{"--attempt", "most", "--report", "r.html", good}, 2, nullptr, "best, last or first"},
        {{"--attempt=", "--report", "r.html", good}, 2, nullptr, "best, last or first"},
        {{good, "--group"}, 2, nullptr, "--group без группы"},
        {{"--group", " ", good}, 2, nullptr, "--group без группы"},
        {{"--report", "r.html", "--roster", "none.csv", good},
         2,
         nullptr,
         "список none.csv не прочитан: нет такого файла или папки"},
        {{"--report", "r.html", "--roster", "quiz-journal.csv", good},
         2,
         nullptr,
         "список quiz-journal.csv не прочитан: в нём нет ни одного студента"},
        {{"--group", "ИКТ-22", good}, 0, "Фамилия", nullptr},
        {{"--group=икт-21", good}, 0, "Иванов", nullptr},
    };
    // The cases use relative names, so the tests work from inside the folder. The old directory is
    // put back at the end, before TearDown removes the folder; the EXPECT checks do not leave the
    // test early, so that line is reached.
    const fs::path cwd = fs::current_path();
    fs::current_path(dir_);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const Outcome run = Reader(c.args);
        EXPECT_EQ(run.status, c.status);
        // nullptr demands an empty stream, not just one left unchecked: an unexpected warning
        // fails the case.
        if (c.inOut != nullptr)
            EXPECT_NE(run.out.find(c.inOut), std::string::npos) << run.out;
        else
            EXPECT_EQ(run.out, "");
        if (c.inErr != nullptr)
            EXPECT_NE(run.err.find(c.inErr), std::string::npos) << run.err;
        else
            EXPECT_EQ(run.err, "");
    }
    fs::current_path(cwd);
}

// What the course never writes is refused with the reason: a results file exists only for a
// passed course, and only for a name the registration took.
TEST_F(ReaderTest, WhatTheCourseNeverWritesIsRefusedWithTheReason) {
    struct Case {
        const char* what;
        std::array<int, 5> scores;
        std::string surname, group;
        const char* reason;
    };
    // The pass marks are 3 for a section and 9 for the final test. The cases about names carry a
    // final score of exactly 9, which passes, so that only the name can be the reason.
    const Case cases[] = {
        {"a section below its pass mark",
         {5, 2, 3, 5, 12},
         kIvanov,
         kGroup,
         "раздел 2 — 2, ниже проходного 3"},
        {"a final test below 9", {5, 5, 5, 5, 8}, kIvanov, kGroup, "итоговый тест — 8, ниже проходного 9"},
        {"a blank surname", {5, 5, 5, 5, 9}, " ", kGroup, "фамилия пуста"},
        {"a blank group", {5, 5, 5, 5, 9}, kIvanov, " ", "группа пуста"},
        {"a star the name boxes refuse", {5, 5, 5, 5, 9}, "A*", kGroup, "символ /"},
        {"angle brackets", {5, 5, 5, 5, 9}, "<b>", kGroup, "символ /"},
        {"a quotation mark", {5, 5, 5, 5, 9}, "\"A\"", kGroup, "символ /"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        records::ResultRecord r = Student(c.surname, c.group);
        r.scores = c.scores;
        const std::string path = Write("x.txt", Join(Lines(r)));
        // The file is first written as x.txt and then given the name its content calls for, so
        // that the check of the name does not hide the reason under test. If the renaming fails,
        // it is read as x.txt.
        const fs::path named =
            dir_ / (records::FromCp1251(c.surname) + "-" + records::FromCp1251(c.group) + ".txt");
        std::error_code ec;
        fs::rename(path, named, ec);
        std::string why;
        EXPECT_FALSE(ReadResultsFile(ec ? fs::path(path) : named, &why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        fs::remove(ec ? fs::path(path) : named, ec);
    }
}

// U+202E makes a terminal show the text after it from right to left, so "txt.exe" would seem to
// end in another extension. The message must hold the escape and not the character itself.
TEST_F(ReaderTest, AFileNameThatWouldTurnTheTerminalIsShownEscaped) {
    const std::string path = Good("", "\xC8\xE2\xE0\xED\xEE\xE2");
    const fs::path odd = dir_ / "Иванов-ИКТ-21\u202Etxt.exe";
    fs::rename(path, odd);
    const Outcome run = Reader({odd.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.find("\u202E"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("\\u202e"), std::string::npos) << run.err;
}

// The class folder as kvelt-class-folder makes it, one folder per account, beside the earlier
// flat layout: every row names its account, and what looks wrong is flagged.
TEST_F(ReaderTest, BothLayoutsAreReadWithTheAccountOfEveryRowAndTheFlags) {
    // Files belong to whoever runs the tests, so this login is the expected owner everywhere,
    // whatever the folder is called.
    const std::string me = records::LoginOf(::geteuid());
    Good("", kIvanov);                                 // the earlier, flat layout
    Good(me, "\xCF\xE5\xF2\xF0\xEE\xE2");              // Петров, in the account's own folder
    Good("stranger", "\xD1\xE8\xE4\xEE\xF0\xEE\xE2");  // Сидоров, in a folder not named after its owner
    Good(me, kIvanov);                                 // Иванов again, by the same account: no flag
    const std::string journal = std::string(records::kJournalHeader) + "2026-12-21,10:00:00," + me +
                                ",Жуков,ИКТ-21,Раздел 1,2,5,0:03:00,,\"TVopros1_1:-:1\"\r\n" +
                                "2026-12-21,10:05:00,other,Жуков,ИКТ-21,Раздел 1,5,5,0:03:00,,\r\n" +
                                "2026-12-21,10:06:00,\"" + me + "\r\n";
    Write(fs::path(me) / records::kCourseJournal, journal);
    const ReadOutcome outcome = ReadResults({dir_.string()}, true);
    ASSERT_EQ(outcome.rows.size(), 4u);
    for (const ReadRow& row : outcome.rows) EXPECT_EQ(row.owner, me) << row.path;
    // Rows are in surname order: the two of Иванов, then Петров, then Сидоров. A file lying
    // directly in the class folder has an empty `folder`; one in a subfolder has that subfolder's
    // name.
    EXPECT_EQ(outcome.rows[0].folder, "");
    EXPECT_EQ(outcome.rows[1].folder, me);
    auto flags = [](const Origin& o) {
        std::string all;
        for (const std::string& f : o.flags) all += f + "|";
        return all;
    };
    EXPECT_EQ(flags(outcome.rows[1]), "") << "a file in its owner's folder";
    // The owner comes from the file system and the folder's name is only compared with it, so a
    // file moved into another's folder keeps its account and gains a flag.
    EXPECT_NE(flags(outcome.rows[3]).find("папка «stranger» принадлежит «" + me + "»"), std::string::npos)
        << flags(outcome.rows[3]);
    ASSERT_EQ(outcome.journal.size(), 2u) << "the damaged third line costs only itself";
    ASSERT_EQ(outcome.refusals.size(), 1u);
    EXPECT_NE(outcome.refusals[0].reason.find("строка 4: кавычка"), std::string::npos)
        << outcome.refusals[0].reason;
    // The attempt is credited to the owner of the journal, not to the login written in its row; a
    // row that names someone else is kept and flagged.
    EXPECT_EQ(outcome.journal[0].attempt.owner, me);
    EXPECT_EQ(outcome.journal[0].attempt.answers.size(), 1u);
    EXPECT_NE(flags(outcome.journal[1]).find("в строке логин «other»"), std::string::npos)
        << flags(outcome.journal[1]);

    // The table shows the account beside each name; the report's gradebook has the failed attempt
    // and names what to check.
    const Outcome run = Reader({dir_.string()});
    EXPECT_NE(run.out.find("Петров   ИКТ-21  " + me), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("папка «stranger»"), std::string::npos) << run.out;
    const std::string page = FormatReport(outcome);
    // Жуков has no results file, only journal rows, and still gets a line in the gradebook; the
    // mark 2 is below the pass mark 3 and is set in the "low" style.
    EXPECT_NE(page.find("<td class=\"name\">Жуков <small class=\"login\">" + me +
                        "</small></td><td class=\"n low\">2</td>"),
              std::string::npos);
    EXPECT_NE(page.find("<h2>Что проверить</h2>"), std::string::npos);
    EXPECT_NE(page.find("в строке логин «other»"), std::string::npos);
}

// Rows are kept compact (times and dates as numbers, the path as its folder's and the course's
// name): what comes back is what each file holds, at the edges of every field.
TEST_F(ReaderTest, CompactRowsGiveBackWhatEachFileHolds) {
    struct Case {
        std::string surname, group, extension;
        std::array<std::string, 5> times;
        std::string date;
        std::array<int, 5> scores;
    };
    const Case cases[] = {
        {kIvanov,
         kGroup,
         ".txt",
         {"0:00:00", "9:59:59", "10:00:00", "23:59:59", "1:02:03"},
         "01.01.0001",
         {3, 3, 3, 3, 9}},
        {"\xCF\xE5\xF2\xF0\xEE\xE2\xE0-\xC2\xEE\xE4\xEA\xE8\xED\xE0",
         "\xC1-1",
         ".TXT",  // Петрова-Водкина, Б-1
         {"0:07:35", "0:08:35", "0:09:35", "0:10:35", "0:11:35"},
         "29.02.2024",
         {5, 5, 5, 5, 15}},
        {"O'Neil \xA8\xB8",
         "ikt 9",
         ".Txt",
         {"1:00:00", "2:00:00", "3:00:00", "4:00:00", "5:00:00"},
         "31.12.9999",
         {4, 5, 3, 4, 12}},
    };
    std::vector<std::string> paths;
    for (const Case& c : cases) {
        records::ResultRecord r = Student(c.surname, c.group);
        r.times = c.times;
        r.date = c.date;
        r.scores = c.scores;
        paths.push_back(Write(fs::path("acct") / (forms::FromCp1251(c.surname) + "-" +
                                                  forms::FromCp1251(c.group) + c.extension),
                              Join(Lines(r))));
    }
    // The second file is named once more by itself: three rows come from the folder and one from
    // the argument, four in all.
    const ReadOutcome outcome = ReadResults({dir_.string(), paths[1]});
    ASSERT_EQ(outcome.rows.size(), 4u);
    EXPECT_TRUE(outcome.refusals.empty());
    // The folder is read in name order: ikt, then Cyrillic; then the file named alone.
    const std::size_t order[] = {2, 0, 1, 1};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[order[i]];
        const ReadRow& row = outcome.rows[i];
        EXPECT_EQ(row.path, paths[order[i]]);
        EXPECT_EQ(row.record.surname, c.surname);
        EXPECT_EQ(row.record.group, c.group);
        EXPECT_EQ(row.record.times, c.times);
        EXPECT_EQ(row.record.date, c.date);
        EXPECT_EQ(row.record.scores, c.scores);
        EXPECT_EQ(row.owner, records::LoginOf(::geteuid()));
        // Only a file found by walking a given folder has a subfolder to name; for one given
        // directly it is empty, although the file lies in the same place.
        EXPECT_EQ(row.folder, i < 3 ? "acct" : "");
    }
    // The same in the CSV, which shows every field whole.
    const Outcome csv = Reader({"--csv", dir_.string(), paths[1]});
    for (const std::string& path : paths) EXPECT_NE(csv.out.find(path), std::string::npos) << path;
    for (const char* text : {"0:00:00,9:59:59,10:00:00,23:59:59,1:02:03,01.01.0001", "29.02.2024",
                             "31.12.9999", "Петрова-Водкина,Б-1,"})
        EXPECT_NE(csv.out.find(text), std::string::npos) << text;
}

// Changing a file's owner takes root, so elsewhere the test is skipped rather than failed.
TEST_F(ReaderTest, OneSurnameAndGroupWrittenByTwoAccountsIsFlagged) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can make files of two accounts here";
    const std::string first = Good("a", kIvanov);
    const std::string second = Good("b", kIvanov);
    // The folder goes to the second account together with its file. Then owner and folder agree,
    // and the flag can come only from two accounts writing the same student.
    ASSERT_EQ(::chown((dir_ / "b").c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chown(second.c_str(), 65534, 65534), 0);
    const ReadOutcome outcome = ReadResults({dir_.string()});
    ASSERT_EQ(outcome.rows.size(), 2u);
    const std::string nobody = records::LoginOf(65534);
    EXPECT_EQ(outcome.rows[1].owner, nobody);
    for (const ReadRow& row : outcome.rows) {
        ASSERT_FALSE(row.flags.empty()) << row.path;
        EXPECT_NE(row.flags[0].find("«Иванов-ИКТ-21» пишут разные учётные записи"), std::string::npos)
            << row.flags[0];
    }
    // A file whose owner is not its folder's.
    ASSERT_EQ(::chown(first.c_str(), 65534, 65534), 0);
    const ReadOutcome again = ReadResults({dir_.string()});
    bool named = false;
    // The whole list is searched, so the test does not depend on where this flag stands among
    // others.
    for (const std::string& f : again.rows[0].flags)
        named = named || f == "файл принадлежит «" + nobody + "», а папка — «root»";
    EXPECT_TRUE(named);
}

// Refusals and the table stay one line each and valid UTF-8 whatever bytes a path holds.
TEST(ReaderTextTest, PrintableKeepsUtf8AndMarksTheRest) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"Иванов", "Иванов"},
        {"a\nb\tc", "a\\u000ab\\u0009c"},
        {"\xC8\xE2", "\\xc8\\xe2"},  // Windows-1251 "Ив"
        {"\xE2\x82", "\\xe2\\x82"},
        {"\xC0\xAF", "\\xc0\\xaf"},
        {"\xED\xA0\x80", "\\xed\\xa0\\x80"},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"\x7F", "\\u007f"},
        // What would turn or hide the text on a terminal is shown, not obeyed.
        {"abc\u202Etxt.exe", "abc\\u202etxt.exe"},
        {"\u200Fx\u2066y\uFEFF", "\\u200fx\\u2066y\\ufeff"},
        {"\xC2\x9B"
         "31m",
         "\\u009b31m"},  // C1 control sequence introducer
    };
    for (const auto& c : cases) EXPECT_EQ(Printable(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace course
