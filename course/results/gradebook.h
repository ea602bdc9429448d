#pragma once
// The gradebook: one row per student, the counting attempt of each test and how many
// attempts there were. A view over the attempts; it recomputes nothing an attempt says.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/journal.h"

namespace course {

struct ReadRow;

// Which attempt of several counts.
enum class Counting { Best, Last, First };
std::optional<Counting> ParseCounting(std::string_view word);  // "best", "last", "first"

// The tests as the journals name them: the four sections, the final test, then the quiz.
inline constexpr std::size_t kBookTests = 6;
inline constexpr std::size_t kQuizColumn = 5;
inline constexpr std::array<const char*, kBookTests> kTestNames = {"Раздел 1", "Раздел 2",      "Раздел 3",
                                                                   "Раздел 4", "Итоговый тест", "Тест OSI"};
// What the course asks to pass each of its tests (right answers); the quiz passes with a 3.
inline constexpr std::array<int, 5> kPassRight = {3, 3, 3, 3, 9};

// The index of a test name in kTestNames, or -1.
int TestIndex(const std::string& test);

// What the book shows of the attempt that counts: a class of thousands keeps one per test and
// student, so not the whole attempt (the row names the student; the answers are the item
// analysis's).
struct Counted {
    std::string date, time;  // as the attempt has them
    int right = 0, total = 0;
    long long duration = 0;  // seconds
    std::string grade;       // quiz "2".."5"; course ""
};

// One test of one student.
struct Mark {
    int attempts = 0;                 // 0: not taken
    std::optional<Counted> counting;  // the attempt that counts
    bool passed = false;
};

struct BookRow {
    std::string login, surname, group;  // UTF-8
    std::array<Mark, kBookTests> marks;
    bool listed = true;       // on the class list (true when no list was given)
    bool anyAttempt = false;  // false: «нет попыток»
};

// A class list: UTF-8 CSV with a header line naming Фамилия, Группа and, optionally, Логин.
struct RosterEntry {
    std::string surname, group, login;
};
struct Roster {
    std::vector<RosterEntry> entries;
    std::vector<std::string> faults;  // Russian, "строка N: ..."
};
// Parses a class list's text; an unreadable header gives no entries and one fault.
Roster ParseRoster(const std::string& text);

struct BookOptions {
    Counting counting = Counting::Best;
    const Roster* roster = nullptr;
    std::string group;  // only this group when not empty
};

// The results files as attempts of the five course tests: the old record of a passed course,
// one attempt each, dated on the day the file was written.
std::vector<records::Attempt> AttemptsOfResultsFiles(const std::vector<ReadRow>& rows);

// The rows in Russian order of group, surname and login. A student's course attempts come from
// the journals; a results file counts only for a student whose journal has none of the course
// (the old layout), so nothing is counted twice.
std::vector<BookRow> BuildGradebook(const std::vector<records::Attempt>& journal,
                                    const std::vector<records::Attempt>& resultsFiles,
                                    const BookOptions& options);

// The attempts of `group` only (all when empty).
std::vector<records::Attempt> OfGroup(std::vector<records::Attempt> attempts, const std::string& group);

// The groups of the rows, in Russian order, each once.
std::vector<std::string> Groups(const std::vector<BookRow>& rows);

// H:MM:SS, hours not wrapped.
std::string Clock(long long seconds);

}  // namespace course
