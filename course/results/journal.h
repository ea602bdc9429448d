#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace course {

struct Refusal;

// One finished quiz test as the quiz's journal (quiz-journal.csv) holds it. UTF-8 texts.
struct JournalRow {
    std::string path;  // the journal it came from
    std::string date, time, surname, group, right, grade;
};

// Reads a journal: UTF-8 CSV (RFC 4180) whose first line names its columns (date, time,
// surname, group, right answers, grade, in Russian or English, in any order). Lines it cannot
// take go to `refusals` as "строка N: ..."; the others to `rows`.
void ReadJournal(const std::filesystem::path& path, std::vector<JournalRow>& rows,
                 std::vector<Refusal>& refusals);

struct CsvRecord {
    int line;  // where it starts, from 1
    std::vector<std::string> fields;
};

// The RFC 4180 records of a whole text (CR LF or LF); gives false when a quoted field never
// closes. Blank lines are no records.
bool SplitCsv(const std::string& text, std::vector<CsvRecord>& records);

}  // namespace course
