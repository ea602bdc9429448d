#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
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

// A row as the table and the CSV show it: UTF-8 texts, the path whole.
struct ShownRow {
    std::string surname, group, owner, path;
    std::array<int, 5> scores{};
    std::array<std::string, 5> times;
    std::string date;
    std::vector<std::string> flags;
};

// The rows of the results files that were taken, kept compactly: a class folder of a hundred
// thousand files costs a few megabytes. Each row keeps its texts in one block, its times and
// date as numbers (the codec took only H:mm:ss and dd.MM.yyyy), its account and folder as
// indexes into the few there are, its path as its folder's plus the name the course gives.
class ResultRows {
public:
    // A row of a file the reader took: `record` passed the codec and the reader's checks, and
    // the file's name is "surname-group" (UTF-8, as given) and four letters of ".txt".
    void Add(const records::ResultRecord& record, const std::string& surname, const std::string& group,
             std::string_view fileName, std::string_view folderPath, const std::string& owner,
             std::string_view folder = {}, const std::string& folderOwner = {});

    std::size_t Size() const { return rows_.size(); }
    void Show(std::size_t i, ShownRow& row) const;
    ReadRow Row(std::size_t i) const;  // texts back in Windows-1251, as the codec gave them

    // The rows of `group` (SameName; all when empty) in Russian order of group, then surname,
    // rows equal in both in the order read.
    std::vector<std::uint32_t> Order(const std::string& group = {}) const;

    // Flags every row, and every journal line, whose surname and group are written by more
    // than one account, and those that lie in another account's folder; see Origin.
    void Flag(std::vector<JournalRow>& journal);

private:
    struct Place {
        std::string path;  // ending in '/', or empty
        std::string folder;
        std::uint32_t folderOwner = 0;
    };
    struct Compact {
        std::uint32_t text = 0;     // "surname-group" at text_[text]
        std::uint16_t surname = 0;  // its bytes of the surname
        std::uint16_t length = 0;   // and in all
        std::uint32_t group = 0;    // groups_[group]
        std::uint32_t place = 0;    // places_[place]
        std::uint32_t owner = 0;    // logins_[owner]
        std::uint32_t twice = 0;    // 1 + twice_[...]: the flag of two accounts, or 0
        std::array<std::uint32_t, 5> seconds{};
        std::uint32_t date = 0;  // yyyymmdd
        std::array<std::uint8_t, 5> scores{};
        std::uint8_t capitals = 0;  // which letters of ".txt" are capitals, one bit each
    };
    std::string_view Name(const Compact& row) const {
        return std::string_view(text_).substr(row.text, row.length);
    }
    std::uint32_t Login(const std::string& login);
    void Flags(const Compact& row, std::vector<std::string>& flags) const;

    std::string text_;
    std::vector<Compact> rows_;
    std::vector<std::string> groups_, logins_, twice_;
    std::vector<Place> places_;
    std::unordered_map<std::string, std::uint32_t> groupIds_, loginIds_, placeIds_;
};

// What ReadResults reads, with the rows compact: the table and the CSV use this.
struct ReadTable {
    ResultRows rows;
    std::vector<Refusal> refusals;
    std::vector<JournalRow> journal;  // only when asked for
};
ReadTable ReadCompact(const std::vector<std::string>& paths, bool journals = false);

// Reads a journal (course-journal.csv, quiz-journal.csv, or a CSV with such columns): its lines
// to `rows`, owned by `origin`; a damaged line costs that line alone, named in `refusals` as
// "строка N: ...".
void ReadJournal(const std::filesystem::path& path, const Origin& origin, std::vector<JournalRow>& rows,
                 std::vector<Refusal>& refusals);

// The same over a journal's text, read from `where`.
void ReadJournalText(const std::string& text, const std::string& where, const Origin& origin,
                     std::vector<JournalRow>& rows, std::vector<Refusal>& refusals);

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
// The table fits 120 terminal columns: long names are cut with "…", files are shown by name
// alone unless `paths`, and a row's notes follow it on lines of their own.
std::string FormatTable(const std::vector<ReadRow>& rows, bool paths = false);
std::string FormatCsv(const std::vector<ReadRow>& rows, char separator = ',');

// The same, streamed: `row(i, into)` fills row i of `count`; `put(text)` takes the text made
// so far, every few kilobytes and at the end, and empties it, or gives false to stop.
using RowAt = std::function<void(std::size_t, ShownRow&)>;
using PutText = std::function<bool(std::string&)>;
void WriteTable(std::size_t count, const RowAt& row, bool paths, const PutText& put);
void WriteCsv(std::size_t count, const RowAt& row, char separator, const PutText& put);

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
