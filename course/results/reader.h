#pragma once

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "records/codec.h"
#include "course/results/journal.h"

namespace course {

// A results file is a few hundred bytes; anything much larger is something else, and
// reading it whole would only waste memory.
inline constexpr std::size_t kMaxResultsFileBytes = 64 * 1024;

// The name of the quiz's journal, read beside the results files of a folder for a report.
inline constexpr const char* kJournalName = "quiz-journal.csv";

struct ReadRow {
    std::string path;
    records::ResultRecord record;  // texts still Windows-1251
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

// One file, whatever it is: a results file the course wrote, named after the surname and
// group inside it. On refusal gives nothing and says why in `why`.
std::optional<records::ResultRecord> ReadResultsFile(const std::filesystem::path& path, std::string* why);

// The bytes of a regular file of at most `cap` bytes; a pipe or a device is refused, not read.
// On refusal says why, and in `otherKind` whether the path is there but is no such file.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& path, std::size_t cap,
                                           std::string* why, bool* otherKind = nullptr);

// Each path is a file, or a folder whose *.txt files are read in name order (not its
// subfolders). Rows and refusals keep the order of the paths. With `journals`, a path
// ending in .csv and a folder's quiz-journal.csv are read as quiz journals.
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

// Any bytes as one line of valid UTF-8: controls and broken sequences become '?'.
std::string Printable(const std::string& text);

// The whole program: arguments without the program name; returns the exit status
// (0 all read, 1 something refused, 2 usage error, 3 output not written).
int RunReader(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace course
