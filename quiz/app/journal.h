#pragma once

#include <string>

namespace quiz {

// One finished test, as the journal keeps it.
struct JournalEntry {
    double when = 0;  // local date-time, days since 30 December 1899
    std::string surname;
    std::string group;
    int correct = 0;
    std::string grade;
};

// The journal of grades in the administrator's results folder: UTF-8 CSV (RFC 4180, commas,
// CRLF), a header line, then one line per finished test. docs/teachers.md describes it.
inline constexpr char kJournalName[] = "quiz-journal.csv";
inline constexpr char kJournalHeader[] = "Дата,Время,Фамилия,Группа,Правильных ответов,Оценка\r\n";

// The entry as one journal line: ISO date and time, fields quoted where CSV needs it, and a
// field a spreadsheet would take for a formula (= + - @, or a leading apostrophe) given
// after an apostrophe, which a reader of the journal drops.
std::string JournalLine(const JournalEntry& entry);

// Appends the entry to folder/quiz-journal.csv, first with the header when the file is new.
// Quizzes on other machines may append to the same file at the same moment: the file is
// locked, and the line goes in one write at its end, or not at all. Throws forms::InOutError
// with a Russian message naming the file when it cannot.
void AppendToJournal(const std::string& folder, const JournalEntry& entry);

}  // namespace quiz
