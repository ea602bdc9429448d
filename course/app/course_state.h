#pragma once

#include <array>
#include <string>
#include <vector>

#include "records/journal.h"

namespace course {

// One run of a test: what the pages count and what the results file reports.
struct SectionTest {
    int Score = 0;
    int QuestionNo = 0;
    int TestVariant = 0;  // the path drawn at the start: 0 or 1
    double StartTime = 0;
    double EndTime = 0;
    double Elapsed = 0;                          // EndTime - StartTime, of the last completed run
    std::vector<records::AnswerItem> Answers{};  // of the run under way, in the order answered
};

// What the windows of the course share for the whole run; never saved.
struct CourseState {
    std::string Surname;  // as typed, UTF-8; only Windows-1251 characters can be typed
    std::string Group;
    std::array<SectionTest, 4> Sections{};  // sections 1 to 4
    SectionTest FinalTest;                  // TestVariant unused
    double SaveTime = 0;

    SectionTest& Section(int number) { return Sections.at(static_cast<std::size_t>(number - 1)); }
    const SectionTest& Section(int number) const { return Sections.at(static_cast<std::size_t>(number - 1)); }
};

inline constexpr int kSectionQuestions = 5;
inline constexpr int kFinalQuestions = 15;
inline constexpr int kSectionPassMark = 3;
inline constexpr int kFinalPassMark = 9;

// The one rule of passing: every section test with at least kSectionPassMark opens the final
// test; with the final test at kFinalPassMark as well, the results file may be written.
enum class Gate { FinalTest, ResultsFile };
inline bool Opens(Gate gate, const CourseState& state) {
    for (const SectionTest& s : state.Sections)
        if (s.Score < kSectionPassMark) return false;
    return gate == Gate::FinalTest || state.FinalTest.Score >= kFinalPassMark;
}

}  // namespace course
