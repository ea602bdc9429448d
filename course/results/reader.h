#pragma once

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "course/results/codec.h"

namespace course {

// A results file is a few hundred bytes; anything much larger is something else, and
// reading it whole would only waste memory.
inline constexpr std::size_t kMaxResultsFileBytes = 64 * 1024;

struct ReadRow {
    std::string path;
    ResultRecord record;  // texts still Windows-1251
};

struct Refusal {
    std::string path;
    std::string reason;  // Russian, UTF-8
};

struct ReadOutcome {
    std::vector<ReadRow> rows;
    std::vector<Refusal> refusals;
};

// One file, whatever it is. On refusal gives nothing and says why in `why`.
std::optional<ResultRecord> ReadResultsFile(const std::filesystem::path& path, std::string* why);

// Each path is a file, or a folder whose *.txt files are read in name order (not its
// subfolders). Rows and refusals keep the order of the paths.
ReadOutcome ReadResults(const std::vector<std::string>& paths);

// The rows as an aligned UTF-8 table, or as CSV (RFC 4180), each with a header line.
std::string FormatTable(const std::vector<ReadRow>& rows);
std::string FormatCsv(const std::vector<ReadRow>& rows);

// One CSV field, quoted only where a reader would otherwise misread it.
std::string CsvField(const std::string& text);

// The whole program: arguments without the program name; returns the exit status
// (0 all read, 1 something refused, 2 usage error).
int RunReader(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace course
