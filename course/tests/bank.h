#pragma once

#include <string>
#include <vector>

namespace course {

// How a page takes its answer. `Ordering` is a text answer whose page also shows
// numbered items above the edit box.
enum class AnswerKind { Choice, Text, Ordering };

// One row of a question bank: everything that differs between two pages.
struct BankRow {
    std::string page{};  // window name, e.g. "TVopros1_3"
    int path = 0;        // TestVariant on which the page is reached (0 for the final test)
    int number = 1;      // place on its path: the QuestionNo the page shows
    AnswerKind kind = AnswerKind::Choice;
    std::string question{};              // may hold one "\r\n"
    std::vector<std::string> options{};  // box captions (Choice) or item texts (Ordering), box 1 first
    std::vector<int> ticked{};  // Choice: boxes (from 1) that must be ticked; every other box must be clear
    std::vector<std::string> accepted{};  // Text, Ordering: accepted texts, in the order they are tried
    std::string next{};                   // page shown after this one; empty on the last page of a path
    bool picture = false;                 // the page shows a header picture and puts its edit box lower
};

}  // namespace course

namespace course {

// The banks, one source file each, rows in the order of their tables:
// the five pages of path 0 in path order, then the five of path 1.
const std::vector<BankRow>& Section1Bank();
const std::vector<BankRow>& Section2Bank();
const std::vector<BankRow>& Section3Bank();
const std::vector<BankRow>& Section4Bank();
// The fifteen final pages in the order they are shown.
const std::vector<BankRow>& FinalBank();

// The row of a page of any bank; throws std::logic_error for a page no bank has.
const BankRow& BankRowOf(const std::string& page);

}  // namespace course
