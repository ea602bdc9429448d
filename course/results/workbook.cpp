/*
 * Writes the teacher's views as an .xlsx book of four sheets through libxlsxwriter. WriteWorkbook
 * opens a temporary file, sets up the shared formats and passes each sheet to a filler function,
 * which writes cells from left to right through Sheet. Sheet keeps the cursor, the column widths
 * and the first error, so the fillers check nothing and the errors are looked at once, after
 * Finish. Only a book that was closed without error and synced to disk is renamed to the wanted
 * path.
 */
#include "course/results/workbook.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>

#include "course/results/reader.h"
#include "records/save.h"

namespace course {
namespace {

// Terminal columns of a UTF-8 text, which is about what a spreadsheet's column width counts.
std::size_t Width(const std::string& text) {
    // Bytes of the form 10xxxxxx continue a character and are not counted: «да» is four bytes and
    // gives 2.
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The workbook owns these formats; they are valid until workbook_close frees it.
struct Formats {
    lxw_format* header;
    lxw_format* date;
    lxw_format* time;
    lxw_format* duration;
    lxw_format* share;
    lxw_format* index;
};

// One sheet: writes cells, keeps the widest text of each column, then sizes the columns.
class Sheet {
public:
    Sheet(lxw_workbook* book, const char* name, const Formats& f)
        : sheet_(workbook_add_worksheet(book, name)), f_(f) {}
    // False also when the sheet could not be added, a case in which error() may still say there
    // was none.
    bool ok() const { return sheet_ != nullptr && error_ == LXW_NO_ERROR; }

    // The number of titles becomes the width of the filter range in Finish, so a filler must write
    // as many cells in each row.
    void Header(const std::vector<std::string>& titles) {
        for (const std::string& t : titles) Text(t, f_.header);
        columns_ = titles.size();
        NextRow();
    }
    // Written as a string cell, so a name such as =1+1 is not run as a formula. The width is taken
    // from the text after Printable, which is what the cell holds.
    void Text(const std::string& text, lxw_format* format = nullptr) {
        const std::string shown = Printable(text);
        Keep(worksheet_write_string(sheet_, row_, col_, shown.c_str(), format), Width(shown));
    }
    // The caller gives the width, since the shown length depends on the format and not on the
    // value.
    void Number(double value, std::size_t shownWidth, lxw_format* format = nullptr) {
        Keep(worksheet_write_number(sheet_, row_, col_, value, format), shownWidth);
    }
    // Leaves the cell unwritten but moves on, so later cells stay under their titles.
    void Blank() { ++col_; }
    // "YYYY-MM-DD" as a date; anything else stays text.
    void Date(const std::string& date) {
        int y = 0, m = 0, d = 0;
        char tail = 0;
        // The %c at the end catches trailing text: "2026-12-21x" converts four items, not three,
        // and is written as text.
        if (std::sscanf(date.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) == 3 && y >= 1900 && m >= 1 &&
            m <= 12 && d >= 1 && d <= 31) {
            lxw_datetime when{y, m, d, 0, 0, 0};
            Keep(worksheet_write_datetime(sheet_, row_, col_, &when, f_.date), 10);
        } else if (date.empty()) {
            Blank();
        } else {
            Text(date);
        }
    }
    // "HH:MM:SS" as a time of day.
    void TimeOfDay(const std::string& time) {
        int h = 0, m = 0, s = 0;
        char tail = 0;
        // A time is a fraction of a day: 10:15:03 is 36903 seconds, and 36903 / 86400 is about
        // 0.427.
        if (std::sscanf(time.c_str(), "%2d:%2d:%2d%c", &h, &m, &s, &tail) == 3 && h < 24 && m < 60 && s < 60)
            Number((h * 3600 + m * 60 + s) / 86400.0, 8, f_.time);
        else if (time.empty())
            Blank();
        else
            Text(time);
    }
    // May exceed one day: 93729 seconds give about 1.085, which the [h] format shows as 26:02:09.
    void Duration(long long seconds) {
        Number(static_cast<double>(seconds) / 86400.0, Clock(seconds).size(), f_.duration);
    }
    void NextRow() {
        ++row_;
        col_ = 0;
    }
    // Filters on the header, the header frozen, each column as wide as its widest cell.
    void Finish() {
        if (sheet_ == nullptr) return;
        worksheet_freeze_panes(sheet_, 1, 0);
        // NextRow has already moved row_ past the last row, hence the minus one; with no rows at
        // all the range stays at row 0.
        if (columns_ > 0)
            Keep(worksheet_autofilter(sheet_, 0, 0, row_ > 0 ? row_ - 1 : 0,
                                      static_cast<lxw_col_t>(columns_ - 1)),
                 0, false);
        // Three columns are added to the widest text, up to a limit of 60: a date of 10 gets 13, a
        // text of 80 gets 60.
        for (std::size_t c = 0; c < widths_.size(); ++c)
            Keep(worksheet_set_column(sheet_, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                      std::min<double>(60, static_cast<double>(widths_[c]) + 3), nullptr),
                 0, false);
    }
    lxw_error error() const { return error_; }

private:
    // Takes the result of every library call and keeps the first error, as later ones may only
    // follow from it. Calls for the whole sheet pass cell = false, so they neither touch the
    // widths nor move the cursor.
    void Keep(lxw_error e, std::size_t width, bool cell = true) {
        if (e != LXW_NO_ERROR && error_ == LXW_NO_ERROR) error_ = e;
        if (!cell) return;
        if (widths_.size() <= col_) widths_.resize(col_ + 1, 0);
        widths_[col_] = std::max(widths_[col_], width);
        ++col_;
    }

    lxw_worksheet* sheet_;
    const Formats& f_;
    lxw_row_t row_ = 0;
    lxw_col_t col_ = 0;
    std::size_t columns_ = 0;
    std::vector<std::size_t> widths_;
    lxw_error error_ = LXW_NO_ERROR;
};

// The header loop and the row loop must add cells in the same order: a mark and an attempt count
// for each test, with the pass column after the fifth.
void BookSheet(Sheet& s, const std::vector<BookRow>& book) {
    std::vector<std::string> header = {"Фамилия", "Группа", "Логин"};
    for (std::size_t t = 0; t < kBookTests; ++t) {
        header.push_back(t == kQuizColumn ? "Тест OSI: оценка"
                                          : std::string(kTestNames[t]) + (t == 4 ? " (из 15)" : " (из 5)"));
        header.push_back("попыток");
        if (t == 4) header.push_back("Курс сдан");
    }
    header.push_back("Отметка");
    s.Header(header);
    for (const BookRow& r : book) {
        s.Text(r.surname);
        s.Text(r.group);
        s.Text(r.login);
        // Starts true and turns false at the first course test not passed. It is written at t ==
        // 4, when all the tests before the quiz have been seen.
        bool course = true;
        for (std::size_t t = 0; t < kBookTests; ++t) {
            const Mark& m = r.marks[t];
            // A test without a counting attempt gets a blank mark, not a zero; the attempt count
            // beside it is still written. A quiz grade becomes a number only if it is all digits,
            // which also keeps std::stod from throwing on empty or other text.
            if (!m.counting)
                s.Blank();
            else if (t == kQuizColumn && !m.counting->grade.empty() &&
                     m.counting->grade.find_first_not_of("0123456789") == std::string::npos)
                s.Number(std::stod(m.counting->grade), 1);
            else if (t == kQuizColumn)
                s.Text(m.counting->grade);
            else
                s.Number(m.counting->right, 2);
            s.Number(m.attempts, 1);
            if (t < kQuizColumn) course = course && m.passed;
            if (t == 4) s.Text(course ? "да" : "нет");
        }
        s.Text(BookNote(r));
        s.NextRow();
    }
}

// Called twice on the same list: quiz picks the quiz's attempts and adds the grade column,
// otherwise everything that is not the quiz is written.
void AttemptSheet(Sheet& s, const std::vector<records::Attempt>& attempts, bool quiz) {
    std::vector<std::string> header = {"Дата", "Время", "Логин", "Фамилия",     "Группа",
                                       "Тест", "Верно", "Из",    "Длительность"};
    if (quiz) header.push_back("Оценка");
    header.push_back("Файл");
    header.push_back("Учётная запись");
    s.Header(header);
    for (const records::Attempt& a : attempts) {
        if ((TestIndex(a.test) == static_cast<int>(kQuizColumn)) != quiz) continue;
        s.Date(a.date);
        s.TimeOfDay(a.time);
        s.Text(a.login);
        s.Text(a.surname);
        s.Text(a.group);
        s.Text(a.test);
        s.Number(a.right, 2);
        s.Number(a.total, 2);
        s.Duration(a.duration);
        if (quiz) {
            // A single digit is turned into its number, '5' - '0' = 5; any other grade stays text.
            if (a.grade.size() == 1 && a.grade[0] >= '0' && a.grade[0] <= '9')
                s.Number(a.grade[0] - '0', 1);
            else
                s.Text(a.grade);
        }
        s.Text(a.file);
        s.Text(a.owner);
        s.NextRow();
    }
}

void ItemSheet(Sheet& s, const std::vector<ItemRow>& items, const Formats& f) {
    s.Header({"Тест", "Вопрос (окно)", "Задан, раз", "Верно, доля", "Индекс различения",
              "Частый неверный ответ", "Сколько раз", "Отметка", "Где в теории"});
    for (const ItemRow& i : items) {
        s.Text(i.test);
        s.Text(i.window);
        s.Number(i.asked, 3);
        s.Number(i.Share(), 5, f.share);
        // The index is optional; a blank cell keeps "no index" apart from an index of zero.
        if (i.index)
            s.Number(*i.index, 5, f.index);
        else
            s.Blank();
        if (i.wrongCount > 0) {
            s.Text(i.wrongAnswer);
            s.Number(i.wrongCount, 3);
        } else {
            // Two blanks stand for the answer and its count, so the note and the theory place keep
            // their columns.
            s.Blank();
            s.Blank();
        }
        s.Text(ItemNote(i));
        s.Text(i.teaches);
        s.NextRow();
    }
}

}  // namespace

// With both conditions true the result is «нет попыток, нет в списке».
std::string BookNote(const BookRow& row) {
    std::string note;
    if (!row.anyAttempt) note = "нет попыток";
    if (!row.listed) note += std::string(note.empty() ? "" : ", ") + "нет в списке";
    return note;
}

std::string WriteWorkbook(const std::string& path, const BookViews& views) {
    const std::string::size_type slash = path.rfind('/');
    // The temporary file lies in the target's own folder, because rename cannot move a file across
    // file systems. For "out/book.xlsx" the prefix is "out/"; without a slash it is empty, meaning
    // the current folder.
    std::string aside =
        (slash == std::string::npos ? "" : path.substr(0, slash + 1)) + ".course-results-XXXXXX";
    // mkstemp writes the chosen name over the X's, so aside holds the real path from here on.
    const int fd = ::mkstemp(aside.data());
    if (fd < 0) return records::WriteFailureReason(errno);
    // The mask can be read only by setting it, so it is put back at once. mkstemp creates the file
    // with mode 0600; with a mask of 022 the book gets 0644, like an ordinary new file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    ::close(fd);
    // Removes the temporary file and passes the reason through. A reason made from errno is
    // computed as the argument, before unlink can change errno.
    auto fail = [&](const std::string& reason) {
        ::unlink(aside.c_str());
        return reason;
    };

    lxw_workbook* book = workbook_new(aside.c_str());
    if (book == nullptr) return fail("не удалось начать книгу");
    Formats f{};
    f.header = workbook_add_format(book);
    format_set_bold(f.header);
    f.date = workbook_add_format(book);
    format_set_num_format(f.date, "dd.mm.yyyy");
    f.time = workbook_add_format(book);
    format_set_num_format(f.time, "hh:mm:ss");
    f.duration = workbook_add_format(book);
    format_set_num_format(f.duration, "[h]:mm:ss");
    f.share = workbook_add_format(book);
    format_set_num_format(f.share, "0%");
    f.index = workbook_add_format(book);
    format_set_num_format(f.index, "0.00");

    // The order here is the order of the tabs. The sheets keep a reference to f, which must
    // outlive them.
    Sheet sheets[] = {{book, "Журнал", f}, {book, "Курс", f}, {book, "Тест OSI", f}, {book, "Вопросы", f}};
    BookSheet(sheets[0], views.book);
    AttemptSheet(sheets[1], views.attempts, false);
    AttemptSheet(sheets[2], views.attempts, true);
    ItemSheet(sheets[3], views.items, f);
    lxw_error error = LXW_NO_ERROR;
    // Finish can fail too, so errors are read after it. A sheet that was never added has no error
    // code of its own and is reported as out of memory.
    for (Sheet& s : sheets) {
        s.Finish();
        if (!s.ok() && error == LXW_NO_ERROR)
            error = s.error() != LXW_NO_ERROR ? s.error() : LXW_ERROR_MEMORY_MALLOC_FAILED;
    }
    // Cleared so that an old value is not taken for the reason of a failed close, and saved right
    // after it. The close comes before the error check because it also frees the book.
    errno = 0;
    const lxw_error closed = workbook_close(book);
    const int closeErrno = errno;
    if (error != LXW_NO_ERROR) return fail(std::string("книга не составлена: ") + lxw_strerror(error));
    if (closed != LXW_NO_ERROR)
        return fail(closeErrno != 0 ? records::WriteFailureReason(closeErrno)
                                    : std::string(lxw_strerror(closed)));
    // On disk before it takes the old file's place.
    const int check = ::open(aside.c_str(), O_RDONLY | O_CLOEXEC);
    // fsync needs a descriptor, and the library has closed its own, so the file is opened again.
    // errno is saved before close can overwrite it.
    if (check < 0 || ::fsync(check) != 0) {
        const int e = errno;
        if (check >= 0) ::close(check);
        return fail(records::WriteFailureReason(e));
    }
    ::close(check);
    // rename replaces an existing file in one step, so a reader sees either the old book or the
    // new one.
    if (::rename(aside.c_str(), path.c_str()) != 0) return fail(records::WriteFailureReason(errno));
    return "";
}

}  // namespace course
