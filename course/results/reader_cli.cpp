// The command line of course-results: options, help, and output that either arrives whole
// or is reported as failed.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <ostream>

#include "course/results/class_report.h"
#include "course/results/collation.h"
#include "course/results/reader.h"
#include "course/results/views.h"
#include "records/cp1251.h"
#include "records/save.h"

namespace course {
namespace {

// Goes to the error stream after a mistake in the options, while kHelp goes to the output stream
// when asked for. kHelp opens its Russian and its English half with the same synopsis, so a new
// option has to be added to both constants, in both languages.
constexpr const char* kUsage =
    "Использование: course-results [--csv | --excel | --report ФАЙЛ.html | --xlsx ФАЙЛ.xlsx]\n"
    "       [--roster СПИСОК.csv] [--group ГРУППА] [--attempt best|last|first] [--paths] [--] ПУТЬ...\n"
    "Usage: course-results [--csv | --excel | --report FILE.html | --xlsx FILE.xlsx]\n"
    "       [--roster LIST.csv] [--group GROUP] [--attempt best|last|first] [--paths] [--] PATH...\n"
    "Подробнее / more: course-results --help\n";

// The option names, the default attempt and the exit statuses are spelled out here by hand, twice.
// Nothing ties them to RunReader, so a change to its parsing or its return values has to be copied
// into both languages.
constexpr const char* kHelp =
    "Использование: course-results [--csv | --excel | --report ФАЙЛ.html | --xlsx ФАЙЛ.xlsx]\n"
    "       [--roster СПИСОК.csv] [--group ГРУППА] [--attempt best|last|first] [--paths] [--] ПУТЬ...\n"
    "\n"
    "Читает файлы результатов курса (Фамилия-Группа.txt) и выводит их таблицей.\n"
    "ПУТЬ - файл или папка; из папки читаются её файлы *.txt по порядку имён\n"
    "и так же файлы каждой вложенной папки (в папке класса - по папке на учётную\n"
    "запись).\n"
    "\n"
    "  --csv       вывести CSV (UTF-8, запятые, первая строка - заголовки)\n"
    "  --excel     вывести CSV для электронных таблиц с русскими настройками\n"
    "              (точка с запятой, UTF-8 с меткой порядка байтов)\n"
    "  --report ФАЙЛ.html\n"
    "              записать отчёт одной страницей HTML: по каждой группе журнал\n"
    "              (строка на студента: засчитанная попытка и число попыток каждого\n"
    "              теста), сводка и графики; затем разбор вопросов; с журналами\n"
    "              попыток, если они среди путей или в папке\n"
    "  --xlsx ФАЙЛ.xlsx\n"
    "              записать книгу электронной таблицы: листы «Журнал», «Курс»,\n"
    "              «Тест OSI» (все попытки) и «Вопросы» (разбор вопросов)\n"
    "  --roster СПИСОК.csv\n"
    "              список группы (CSV, UTF-8, первая строка: Фамилия,Группа и, если\n"
    "              нужно, Логин): у каждого из списка есть строка в журнале,\n"
    "              без попыток - «нет попыток»; кого нет в списке - «нет в списке»\n"
    "  --group ГРУППА\n"
    "              только эта группа\n"
    "  --attempt best|last|first\n"
    "              какая попытка засчитывается: лучшая (по умолчанию), последняя, первая\n"
    "  --paths     в таблице - файлы с папкой, а не одни имена\n"
    "  -h, --help  показать эту справку\n"
    "  --          дальше только пути (course-results -- -x.txt читает файл -x.txt)\n"
    "\n"
    "Столбцы: фамилия, группа, учётная запись (владелец файла), баллы разделов 1-4,\n"
    "балл итогового теста, время разделов 1-4 и итогового теста, дата записи, файл,\n"
    "замечания (одну фамилию и группу пишут разные учётные записи, файл в чужой\n"
    "папке). Ячейка, которая начинается\n"
    "с = + - @, в CSV идёт с апострофом, чтобы таблица не приняла её за формулу.\n"
    "Файлы, которые не удалось прочесть, перечисляются в стандартном потоке ошибок\n"
    "строками \"путь: причина\"; остальные всё равно выводятся.\n"
    "Код завершения: 0 - прочитано всё, 1 - какой-то файл не принят,\n"
    "2 - ошибка в параметрах, 3 - вывод или отчёт не записан.\n"
    "\n"
    "Usage: course-results [--csv | --excel | --report FILE.html | --xlsx FILE.xlsx]\n"
    "       [--roster LIST.csv] [--group GROUP] [--attempt best|last|first] [--paths] [--] PATH...\n"
    "\n"
    "Reads the course's results files (Surname-Group.txt) and prints them as a table.\n"
    "PATH is a file or a folder; a folder's *.txt files are read in name order,\n"
    "and so are those of each subfolder (one per account in a class folder).\n"
    "\n"
    "  --csv       print CSV (UTF-8, commas, header row first)\n"
    "  --excel     print CSV for spreadsheets set to a Russian locale\n"
    "              (semicolons, UTF-8 with a byte-order mark)\n"
    "  --report FILE.html\n"
    "              write a report as one HTML page: per group, the gradebook (a row per\n"
    "              student: the counting attempt and the number of attempts of each\n"
    "              test), a summary and charts; then the item analysis; with the\n"
    "              attempt journals among the paths or in a folder\n"
    "  --xlsx FILE.xlsx\n"
    "              write a spreadsheet workbook: sheets of the gradebook, every attempt\n"
    "              of the course and of the quiz, and the item analysis\n"
    "  --roster LIST.csv\n"
    "              the class list (UTF-8 CSV, header Фамилия,Группа and optionally\n"
    "              Логин): every listed student has a gradebook row\n"
    "  --group GROUP\n"
    "              that group only\n"
    "  --attempt best|last|first\n"
    "              which attempt counts: the best (default), the last, the first\n"
    "  --paths     the table shows files with their folder, not names alone\n"
    "  -h, --help  show this help\n"
    "  --          only paths follow (course-results -- -x.txt reads the file -x.txt)\n"
    "\n"
    "Columns: surname, group, account (the file's owner), scores of sections 1-4,\n"
    "final test score, times of sections 1-4 and of the final test, date written,\n"
    "file, notes (one surname and group written by two accounts, a file in another\n"
    "account's folder). A CSV cell that starts\n"
    "with = + - @ gets an apostrophe first, so spreadsheets never run it as a formula.\n"
    "Files that could not be read are listed on standard error as \"path: reason\";\n"
    "the others are printed all the same.\n"
    "Exit status: 0 all read, 1 some file refused, 2 usage error,\n"
    "3 output or report not written.\n";

// Takes precedence over status 1: a run that refused some files and then failed to write returns
// 3.
constexpr int kOutputFailed = 3;

// The report is written aside and moved into place when whole, so a failure leaves an
// earlier report as it was. Gives the reason of a failure, or "" when written.
std::string WriteWhole(const std::string& path, const std::string& bytes) {
    const std::string::size_type slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    // The temporary file goes into the target's own folder because rename replaces a file in one
    // step only within one file system. For "out/a.html" the template is
    // "out/.course-results-XXXXXX"; for a bare "a.html" it lies in the current folder.
    std::string aside = (slash == std::string::npos ? "" : folder) + ".course-results-XXXXXX";
    // mkstemp writes the chosen name over the X's in `aside`, so rename and unlink below use the
    // real name.
    const int fd = ::mkstemp(aside.data());
    if (fd < 0) return records::WriteFailureReason(errno);
    // The process's mask can be read only by setting another, so it is put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // mkstemp creates the file readable by its owner alone, which the finished report would
    // inherit through the rename. This gives it the mode of an ordinarily created file: with a
    // mask of 022, 0666 becomes 0644.
    int error = ::fchmod(fd, 0666 & ~mask) == 0 ? 0 : errno;
    // One write may take only part of the bytes, so `done` moves on by what was accepted and the
    // next round starts there. A call interrupted by a signal is repeated; another error ends the
    // loop. Empty `bytes` skip the loop and still give an empty file.
    for (std::size_t done = 0; error == 0 && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            error = errno;
        else
            done += static_cast<std::size_t>(n);
    }
    // The data is forced to disk before the rename; otherwise a crash soon after could leave the
    // new name on a file with missing content, the earlier report already gone.
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    // Closing happens whatever went before, so the descriptor is not leaked, but its error counts
    // only if there was none earlier: the first cause is the one reported.
    if (::close(fd) != 0 && error == 0) error = errno;
    // Reached with effect only when each earlier step succeeded. Until this call the file at
    // `path` has not been touched.
    if (error == 0 && ::rename(aside.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(aside.c_str());
        // `error` was saved before unlink ran, since unlink may change errno.
        return records::WriteFailureReason(error);
    }
    return "";
}

// Output either arrives whole or is reported as failed: a full disk or a closed standard
// output must not pass for success.
int Emit(std::ostream& out, std::ostream& err, const std::string& first, const std::string& text) {
    // Streams report failure through their state and need not set errno, so it is cleared first; a
    // value left by some earlier call would otherwise be given as the reason.
    errno = 0;
    out << first << text;
    // Small texts may sit in the stream's buffer, and a full disk then shows only when they are
    // pushed out. Testing the stream without the flush could miss it.
    out.flush();
    if (out) return 0;
    // Copied before anything is written to `err`, which could change errno.
    const int error = errno;
    err << "course-results: вывод не записан: " << records::WriteFailureReason(error) << "\n" << std::flush;
    return kOutputFailed;
}

// The same for output that comes in pieces: the first piece that fails ends it.
class Output {
public:
    Output(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

    // The function returned holds `this`, so it must not outlive the Output. Several may be taken
    // from one object: they share `error_`, and a failure seen by one stops the others.
    PutText Put() {
        return [this](std::string& text) {
            // After a failure nothing more is written, so the output does not go on past a gap.
            if (error_ >= 0) return false;
            errno = 0;
            out_ << text;
            // Emptied even when the write failed, because the caller goes on filling the same
            // string and counts on getting it back empty.
            text.clear();
            if (!out_) error_ = errno;
            return error_ < 0;
        };
    }

    // 0, or kOutputFailed once the failure is said.
    int Finish() {
        // With no failure so far, the last buffered bytes are still to be flushed, and that can
        // fail too. Call this once, after the last piece; its result decides whether the run may
        // count as successful.
        if (error_ < 0) {
            errno = 0;
            out_.flush();
            if (out_) return 0;
            error_ = errno;
        }
        err_ << "course-results: вывод не записан: " << records::WriteFailureReason(error_) << "\n"
             << std::flush;
        return kOutputFailed;
    }

private:
    std::ostream& out_;
    std::ostream& err_;
    // -1 means no failure yet. Zero is already a failure, one for which the stream left errno
    // unset, which is why the tests compare with zero and not for inequality.
    int error_ = -1;
};

// A class list is a few kilobytes.
constexpr std::size_t kMaxRosterBytes = 1024 * 1024;

// `name` is taken by value because it is lowered in place; `tail` must be given in lower case.
// Only A-Z are changed, so the bytes of Cyrillic letters in UTF-8 stay as they are.
bool EndsWith(std::string name, const std::string& tail) {
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // The comparison of sizes is strict, so a name made of the ending alone does not pass:
    // "A.XLSX" does, ".xlsx" does not. It also keeps the subtraction from wrapping round on short
    // names.
    return name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
}

bool EndsWithHtml(std::string name) {
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    auto ends = [&name](const std::string& tail) {
        return name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
    };
    return ends(".html") || ends(".htm");
}

}  // namespace

// Runs in stages: parse all arguments, check how they combine, read the roster, then either write
// a report or workbook or stream the rows. Mistakes in the options and an unusable roster return 2
// before any results file is opened. Refused files do not stop the run; they only turn its status
// into 1.
int RunReader(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    enum class Format { Table, Csv, Excel, Report, Workbook } format = Format::Table;
    // Counts format options as they occur, so the same one given twice is refused as well.
    int formats = 0;
    bool help = false;
    bool optionsEnd = false;
    std::string report, rosterPath, group;
    // Left empty unless --attempt is given, so that even an explicit "best" can be told from the
    // default when no report or workbook is asked for.
    std::optional<Counting> counting;
    bool paths_ = false;
    std::vector<std::string> paths;
    std::string wrong;  // the first fault of the command line
    auto choose = [&](Format chosen) {
        format = chosen;
        ++formats;
    };
    // Declared outside the loop because `value` moves it past an argument it consumes, which keeps
    // that argument from being parsed as an option.
    std::size_t i = 0;
    // The value of an option, as "--name=value" or as the next argument.
    auto value = [&](const std::string& name, std::string& into) {
        const std::string& arg = args[i];
        // The callers have already matched either the bare name or the name with "=", so a longer
        // argument must hold a value. For "--xlsx=a.xlsx" the name has 6 characters and the value
        // starts at 7. An empty value after "=" still returns true.
        if (arg.size() > name.size()) {
            into = arg.substr(name.size() + 1);
            return true;
        }
        if (i + 1 >= args.size()) return false;
        // The next argument is taken whatever it looks like: in "--group --csv", "--csv" becomes
        // the group.
        into = args[++i];
        return true;
    };
    for (; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" and an empty argument count as paths, as does everything after "--".
        if (optionsEnd || arg.empty() || arg[0] != '-' || arg == "-") {
            paths.push_back(arg);
        } else if (arg == "--") {
            optionsEnd = true;
        } else if (arg == "--csv") {
            choose(Format::Csv);
        } else if (arg == "--excel") {
            choose(Format::Excel);
        } else if (arg == "--report" || arg.rfind("--report=", 0) == 0) {
            choose(Format::Report);
            if (arg != "--report")
                report = arg.substr(9);
            else if (i + 1 < args.size())
                report = args[++i];
            else if (wrong.empty())
                wrong = "--report без имени файла / without a file name";
        } else if (arg == "--xlsx" || arg.rfind("--xlsx=", 0) == 0) {
            choose(Format::Workbook);
            if (!value("--xlsx", report) && wrong.empty())
                wrong = "--xlsx без имени файла / without a file name";
        } else if (arg == "--roster" || arg.rfind("--roster=", 0) == 0) {
            if (!value("--roster", rosterPath) && wrong.empty())
                wrong = "--roster без имени файла / without a file name";
        } else if (arg == "--group" || arg.rfind("--group=", 0) == 0) {
            // A group of blanks alone is refused here, because an empty group further on means all
            // groups and the filter would silently vanish.
            if ((!value("--group", group) || group.find_first_not_of(" \t") == std::string::npos) &&
                wrong.empty())
                wrong = "--group без группы / without a group";
        } else if (arg == "--attempt" || arg.rfind("--attempt=", 0) == 0) {
            std::string word;
            const bool given = value("--attempt", word);
            // An unknown word leaves `counting` empty, and so does a missing value; both are
            // reported as the same mistake.
            counting = ParseCounting(word);
            if ((!given || !counting) && wrong.empty())
                wrong = "--attempt: best, last или first / best, last or first";
        } else if (arg == "--paths") {
            paths_ = true;
        } else if (arg == "--help" || arg == "-h") {
            help = true;
        } else if (wrong.empty()) {
            wrong = "неизвестный параметр / unknown option: " + Printable(arg);
        }
    }
    // Help comes before the check for mistakes, so "--help" answers even beside an unknown option.
    if (help) return Emit(out, err, "", kHelp);
    if (!wrong.empty()) {
        err << "course-results: " << wrong << "\n" << kUsage;
        return 2;
    }
    if (formats > 1) {
        err << "course-results: --csv, --excel, --report и --xlsx не сочетаются / do not go together\n"
            << kUsage;
        return 2;
    }
    // A report never takes the place of a results file or a journal.
    if (format == Format::Report && !report.empty() && !EndsWithHtml(report)) {
        err << "course-results: имя отчёта должно кончаться на .html / the report's name must end in .html\n";
        return 2;
    }
    // A workbook never takes the place of a results file, a journal or a list.
    if (format == Format::Workbook && !report.empty() && !EndsWith(report, ".xlsx")) {
        err << "course-results: имя книги должно кончаться на .xlsx / the workbook's name must end in .xlsx\n";
        return 2;
    }
    const bool book = format == Format::Report || format == Format::Workbook;
    if (!book && (!rosterPath.empty() || counting)) {
        err << "course-results: --roster и --attempt - только с --report или --xlsx / only with --report or --xlsx\n";
        return 2;
    }
    // The name is also empty after "--report=" or "--xlsx=", which the parsing let through and the
    // checks of the ending skipped.
    if (paths.empty() || (book && report.empty())) {
        err << kUsage;
        return 2;
    }
    Roster roster;
    if (!rosterPath.empty()) {
        std::string why;
        const std::optional<std::string> text = ReadRegularFile(rosterPath, kMaxRosterBytes, &why);
        if (text) roster = ParseRoster(*text);
        // A list is unusable if it could not be read or gave no entries; the message then names
        // the read error, the first fault in the list, or the lack of students. A list with some
        // good lines and some faulty ones is kept.
        if (!text || roster.entries.empty()) {
            err << "course-results: список " << Printable(rosterPath) << " не прочитан: "
                << (text ? (roster.faults.empty() ? std::string("в нём нет ни одного студента")
                                                  : roster.faults.front())
                         : why)
                << "\n";
            return 2;
        }
    }

    if (book) {
        ReadOutcome outcome = ReadResults(paths, true);
        // Faults in a list that is still usable are treated like refused files: printed with the
        // list's path, and enough to make the status 1.
        for (const std::string& fault : roster.faults) outcome.refusals.push_back({rosterPath, fault});
        for (const Refusal& refusal : outcome.refusals)
            err << Printable(refusal.path) << ": " << refusal.reason << "\n";
        const int status = outcome.refusals.empty() ? 0 : 1;
        // The options hold a pointer to the local `roster`, null when no list was given, so that
        // no list differs from a list with students missing.
        const ViewOptions options{counting.value_or(Counting::Best), rosterPath.empty() ? nullptr : &roster,
                                  group};
        const std::string failed = format == Format::Report
                                       ? WriteWhole(report, FormatReport(outcome, options))
                                       : WriteWorkbook(report, MakeViews(outcome, options));
        // Refusals alone do not hold the report back: it is written from what could be read, and
        // the status is still 1.
        if (failed.empty()) return status;
        err << "course-results: " << (format == Format::Report ? "отчёт " : "книга ") << Printable(report)
            << " не записан" << (format == Format::Report ? "" : "а") << ": " << failed << "\n";
        return kOutputFailed;
    }

    // The table and the CSV keep each row compact and stream out as they are made.
    const ReadTable table = ReadCompact(paths);
    for (const Refusal& refusal : table.refusals)
        err << Printable(refusal.path) << ": " << refusal.reason << "\n";
    const int status = table.refusals.empty() ? 0 : 1;
    // A teacher looks a student up by group and name, whatever folder or argument the file came from.
    const std::vector<std::uint32_t> order = table.rows.Order(group);
    // Turns a position in the sorted, filtered output into the index of a stored row: with an
    // order of {2, 0}, position 0 shows row 2. It refers to `order` and `table`, which must live
    // until the writing ends.
    const RowAt row = [&](std::size_t i, ShownRow& shown) { table.rows.Show(order[i], shown); };
    Output output(out, err);
    if (format == Format::Table) WriteTable(order.size(), row, paths_, output.Put());
    if (format == Format::Csv) WriteCsv(order.size(), row, ',', output.Put());
    if (format == Format::Excel) {
        std::string mark = "\xEF\xBB\xBF";
        // The byte-order mark has to be the first bytes of the output, so it goes through the same
        // Output ahead of the header; if it fails, no rows are made. It is a named string because
        // Put empties what it is given.
        if (output.Put()(mark)) WriteCsv(order.size(), row, ';', output.Put());
    }
    // Needed even when the rows went out without complaint, since the final flush is in here. A
    // failure replaces `status`, which knows only of refused files.
    if (const int failed = output.Finish(); failed != 0) return failed;
    return status;
}

}  // namespace course
