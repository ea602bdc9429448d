#pragma once

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "records/codec.h"
#include "records/journal.h"

namespace course {

// A results file is a few hundred bytes; anything much larger is something else, and
// reading it whole would only waste memory.
inline constexpr std::size_t kMaxResultsFileBytes = 64 * 1024;

// The name of the quiz's journal, read beside the results files of a folder for a report.
inline constexpr const char* kJournalName = records::kQuizJournal;

// Where a row came from: the account owning its file and, in the class folder's layout of one
// folder per account, that folder's name and owner. What looks wrong about it, in `flags`: one
// surname and group written by two accounts, a file whose owner is not its folder's, a folder
// not named after its owner, a journal line naming another login than its file's owner.
struct Origin {
    std::string owner;
    std::string folder;       // empty in the flat layout
    std::string folderOwner;  // empty in the flat layout
    std::vector<std::string> flags;
};

struct ReadRow : Origin {
    std::string path;
    records::ResultRecord record;  // texts still Windows-1251
};

// One line of a course or quiz journal; attempt.file and attempt.owner say where it came from.
struct JournalRow : Origin {
    records::Attempt attempt;
};

struct Refusal {
    std::string path;
    std::string reason;  // Russian, UTF-8
};

struct ReadOutcome {
    std::vector<ReadRow> rows;
    std::vector<Refusal> refusals;
    std::vector<JournalRow> journal;  // only when asked for
};

// Reads a journal (course-journal.csv, quiz-journal.csv, or a CSV with such columns): its lines
// to `rows`, owned by `origin`; a damaged line costs that line alone, named in `refusals` as
// "строка N: ...".
void ReadJournal(const std::filesystem::path& path, const Origin& origin, std::vector<JournalRow>& rows,
                 std::vector<Refusal>& refusals);

// One file, whatever it is: a results file the course wrote, named after the surname and
// group inside it. On refusal gives nothing and says why in `why`.
std::optional<records::ResultRecord> ReadResultsFile(const std::filesystem::path& path, std::string* why);

// The bytes of a regular file of at most `cap` bytes; a pipe or a device is refused, not read.
// On refusal says why, and in `otherKind` whether the path is there but is no such file.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& path, std::size_t cap,
                                           std::string* why, bool* otherKind = nullptr);

// Each path is a file, or a class folder: its *.txt files (the flat layout) and those of each
// of its subfolders (one per account), in name order. Rows and refusals keep the order of the
// paths. With `journals`, a path ending in .csv and the folders' journals are read too.
ReadOutcome ReadResults(const std::vector<std::string>& paths, bool journals = false);

// The rows as an aligned UTF-8 table, or as CSV (RFC 4180, with `separator` between
// fields), each with a header line; the last column names the file of the row.
std::string FormatTable(const std::vector<ReadRow>& rows);
std::string FormatCsv(const std::vector<ReadRow>& rows, char separator = ',');

// One CSV field, quoted only where a reader would otherwise misread it.
std::string CsvField(const std::string& text, char separator = ',');

// A cell a spreadsheet would take for a formula (= + - @, a tab or a carriage return
// first) with an apostrophe before it, so that it shows as text.
std::string SpreadsheetText(const std::string& text);

// Any bytes as one line of valid UTF-8 that shows what it holds: control and direction
// characters as \u202e, bytes of no UTF-8 sequence as \xff.
std::string Printable(const std::string& text);

// The whole program: arguments without the program name; returns the exit status
// (0 all read, 1 something refused, 2 usage error, 3 output not written).
int RunReader(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace course
