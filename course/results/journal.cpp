/*
 * Loads a quiz journal in stages: the file is read whole under a size cap, split into CSV records,
 * its header matched to six wanted columns, and the later records copied into rows. A failure
 * before the data records gives one refusal and no rows; from then on a bad record is refused
 * alone and the rest still go in. Cell texts are passed on unchecked, so dates, counts and grades
 * stay strings.
 */
#include "course/results/journal.h"

#include <algorithm>
#include <array>
#include <optional>

#include "course/results/reader.h"

namespace course {
namespace {

// A journal gains one short line per test; a few megabytes are years of classes.
constexpr std::size_t kMaxJournalBytes = 16 * 1024 * 1024;

// ASCII and Cyrillic letters to lower case, for matching the names of the columns.
std::string Lower(const std::string& utf8) {
    // Works on UTF-8 bytes: А-П keep the lead byte D0, while Р-Я cross to D1, so Р (D0 A0) becomes
    // р (D1 80). Outer spaces are dropped, so a padded heading still matches.
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b >= 'A' && b <= 'Z') {
            out += static_cast<char>(b - 'A' + 'a');
        } else if (b == 0xD0 && i + 1 < utf8.size()) {
            const auto n = static_cast<unsigned char>(utf8[i + 1]);
            ++i;
            if (n >= 0x90 && n <= 0x9F) {  // А-П
                out += "\xD0";
                out += static_cast<char>(n + 0x20);
            } else if (n >= 0xA0 && n <= 0xAF) {  // Р-Я
                out += "\xD1";
                out += static_cast<char>(n - 0x20);
            } else if (n == 0x81) {  // Ё
                out += "\xD1\x91";
            } else {
                out += "\xD0";
                out += static_cast<char>(n);
            }
        } else {
            out += static_cast<char>(b);
        }
    }
    const auto first = out.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

// The names a column may go by. The journal's own header is Russian; English is taken too.
constexpr std::array<std::array<const char*, 6>, 6> kColumnNames = {{
    {"дата", "date"},
    {"время", "time"},
    {"фамилия", "surname"},
    {"группа", "group"},
    {"верных ответов", "правильных ответов", "верных", "правильных", "right answers", "correct"},
    {"оценка", "grade"},
}};
// Must keep the order of kColumnNames, as one index serves both.
constexpr const char* kColumnTitles[] = {"дата", "время", "фамилия", "группа", "верных ответов", "оценка"};

}  // namespace

// Goes through the text once; while `quoted` is true, commas and line ends are plain text.
// `records` is appended to, and keeps the records finished before a false return.
bool SplitCsv(const std::string& text, std::vector<CsvRecord>& records) {
    std::size_t i = 0;
    int line = 1;
    // A UTF-8 byte-order mark, as spreadsheet programs write it.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) i = 3;
    CsvRecord record{line, {}};
    std::string field;
    bool quoted = false, any = false;
    auto endRecord = [&] {
        // `any` remembers a quote or comma, so a line holding just "" is a record with one empty
        // field, while a blank line is dropped.
        if (any || !field.empty() || !record.fields.empty()) {
            record.fields.push_back(field);
            records.push_back(std::move(record));
        }
        record = CsvRecord{line, {}};
        field.clear();
        any = false;
    };
    while (i < text.size()) {
        const char c = text[i++];
        if (quoted) {
            // A doubled quote inside quotes stands for one: "a""b" gives a"b.
            if (c == '"' && i < text.size() && text[i] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                // Line ends inside quotes count too, so later records still carry their true line
                // in the file.
                if (c == '\n') ++line;
                field += c;
            }
        } else if (c == '"') {
            quoted = any = true;
        } else if (c == ',') {
            record.fields.push_back(field);
            field.clear();
            any = true;
        } else if (c == '\r' && i < text.size() && text[i] == '\n') {
            // CR LF: the LF ends the record.
        } else if (c == '\n') {
            // Counted before endRecord, which stamps the next record with this number.
            ++line;
            endRecord();
        } else {
            field += c;
        }
    }
    if (quoted) return false;
    // Takes a last record that has no line end; after a final LF nothing is pending and nothing is
    // added.
    endRecord();
    return true;
}

void ReadJournal(const std::filesystem::path& path, std::vector<JournalRow>& rows,
                 std::vector<Refusal>& refusals) {
    const std::string where = path.string();
    std::string why;
    bool otherKind = false;
    const std::optional<std::string> text = ReadRegularFile(path, kMaxJournalBytes, &why, &otherKind);
    if (!text) {
        refusals.push_back({where, otherKind ? "не журнал теста (" + why + ")" : why});
        return;
    }
    std::vector<CsvRecord> records;
    if (!SplitCsv(*text, records)) {
        refusals.push_back({where, "не журнал теста: кавычка не закрыта до конца файла"});
        return;
    }
    if (records.empty()) {
        refusals.push_back({where, "журнал теста пуст"});
        return;
    }
    std::array<int, 6> column{-1, -1, -1, -1, -1, -1};
    const std::vector<std::string>& header = records.front().fields;
    for (std::size_t c = 0; c < header.size(); ++c) {
        const std::string name = Lower(header[c]);
        // The first matching heading wins and unknown ones are ignored. Unfilled alias slots are
        // null, hence the test before comparing.
        for (std::size_t k = 0; k < kColumnNames.size(); ++k)
            for (const char* alias : kColumnNames[k])
                if (alias != nullptr && name == alias && column[k] < 0) column[k] = static_cast<int>(c);
    }
    std::string missing;
    for (std::size_t k = 0; k < column.size(); ++k)
        if (column[k] < 0) missing += std::string(missing.empty() ? "" : ", ") + kColumnTitles[k];
    if (!missing.empty()) {
        refusals.push_back({where, "не журнал теста: в первой строке нет столбцов: " + missing});
        return;
    }
    for (std::size_t r = 1; r < records.size(); ++r) {
        const CsvRecord& record = records[r];
        // Equal length keeps the column indexes within the record, and a row with a stray comma is
        // refused instead of read shifted.
        if (record.fields.size() != header.size()) {
            refusals.push_back({where, "строка " + std::to_string(record.line) + ": полей " +
                                           std::to_string(record.fields.size()) + " вместо " +
                                           std::to_string(header.size())});
            continue;
        }
        auto at = [&](std::size_t k) { return record.fields[static_cast<std::size_t>(column[k])]; };
        // Indexes 0 to 5 follow kColumnNames and must match the order of JournalRow's fields after
        // `path`.
        rows.push_back({where, at(0), at(1), at(2), at(3), at(4), at(5)});
    }
}

}  // namespace course
