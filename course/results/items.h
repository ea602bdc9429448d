#pragma once
// Item analysis: for each question window, how the class answered it, from the answers the
// counting attempts hold. What a teacher uses to fix a question or go over a lesson again.

#include <optional>
#include <string>
#include <vector>

#include "course/results/gradebook.h"
#include "records/journal.h"

namespace course {

inline constexpr double kTooEasy = 0.95;   // more right than this: too easy
inline constexpr double kTooHard = 0.30;   // fewer right than this: too hard
inline constexpr double kWeakIndex = 0.2;  // a discrimination index below this separates badly
inline constexpr double kGroupShare = 0.27;
inline constexpr int kFewestForIndex = 5;  // fewer answers than this give no index

struct ItemRow {
    std::string test;    // as the journal names it
    std::string window;  // TVopros1_3, TForm23
    int asked = 0, right = 0;
    std::optional<double> index;  // upper 27 % right share minus lower 27 %
    std::string wrongAnswer;      // the most frequent, decoded; empty with wrongCount 0
    int wrongCount = 0;
    bool tooEasy = false, tooHard = false, weak = false;
    std::string teaches;  // the theory page and heading, or the slides, that teach it

    double Share() const { return asked > 0 ? static_cast<double>(right) / asked : 0.0; }
    bool Marked() const { return tooEasy || tooHard || weak; }
};

// The marks of a row in words: «слишком лёгкий», «слишком трудный», «плохо различает».
std::string ItemNote(const ItemRow& row);

// One row per window asked in the counting attempt of each student and test, in the order of
// the tests, then of the windows' numbers.
std::vector<ItemRow> AnalyseItems(const std::vector<records::Attempt>& attempts, Counting counting);

// The counting attempt of each student (surname, group, login) and test.
std::vector<const records::Attempt*> CountingAttempts(const std::vector<records::Attempt>& attempts,
                                                      Counting counting);

// Where the subject of a question window is taught: "1-2.html «heading»" or "слайд «title»".
std::string TeachingOf(const std::string& window);

}  // namespace course
