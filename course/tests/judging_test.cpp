/*
 * Checks the judging functions against rows of the real banks, so a changed table can fail here as
 * well as a changed rule. Each case names a page, and BankRowOf supplies what that page accepts.
 * Typed answers go to JudgeText as they are; lists of box numbers first become box states through
 * Boxes.
 */
#include "course/tests/judging.h"

#include <gtest/gtest.h>

#include "course/tests/bank.h"

namespace course {
namespace {

struct TextCase {
    const char* page;
    const char* answer;
    bool right;
};

// A blank counts only where the bank lists it: "PTI " is right because it is an accepted text of
// its own, while "PTI  " with two blanks is wrong.
TEST(JudgeText, ExactTextsOnlyNothingTrimmedOrFolded) {
    const TextCase cases[] = {
        {"TVopros1_8", "TCP/IP", true},      {"TVopros1_8", "TCP IP", true},
        {"TVopros1_8", "IP", true},          {"TVopros1_8", "tcp/ip", false},
        {"TVopros1_8", "TCP/IP ", false},    {"TVopros1_8", " TCP/IP", false},
        {"TVopros1_8", "", false},           {"TVopros1_9", "3,1,2", true},
        {"TVopros1_9", "FTP,TCP,IP", true},  {"TVopros1_9", "3, 1, 2", false},
        {"TVopros1_9", "ftp,tcp,ip", false}, {"TVopros1_12", "ES-IS", true},
        {"TVopros1_12", "es-is", false},     {"TVopros3_13", "PTI ", true},
        {"TVopros3_13", "PTI  ", false},     {"TVopros3_13", " PTI", false},
        {"TVopros3_12", "PVC, SVC", true},   {"TVopros3_12", "PVC ,SVC", false},
        {"TVopros1_16", "IP", true},         {"TVopros1_16", "ip", false},
    };
    for (const TextCase& c : cases) {
        // The quotes make leading and trailing blanks visible in a failure message.
        SCOPED_TRACE(std::string(c.page) + " «" + c.answer + "»");
        EXPECT_EQ(JudgeText(BankRowOf(c.page).accepted, c.answer), c.right);
    }
}

struct ChoiceCase {
    const char* page;
    // The boxes the student ticks, not the ones the bank wants.
    std::vector<int> ticked;
    bool right;
};

// Makes one state for each option of the row, as the window does. For TVopros1_6 with its seven
// options, {3, 5} sets entries 2 and 4 and leaves the other five false.
std::vector<bool> Boxes(const BankRow& row, const std::vector<int>& ticked) {
    std::vector<bool> boxes(row.options.size(), false);
    // at() throws on a number the page has no box for, so a mistyped case cannot pass unnoticed.
    for (int t : ticked) boxes.at(static_cast<std::size_t>(t - 1)) = true;
    return boxes;
}

TEST(JudgeChoice, EveryBoxMustMatchItsRule) {
    const ChoiceCase cases[] = {
        {"TVopros1_1", {3}, true},
        {"TVopros1_1", {}, false},
        {"TVopros1_1", {1, 2, 3}, false},
        {"TVopros1_6", {3, 5, 7}, true},
        {"TVopros1_6", {3, 5}, false},        // one too few
        {"TVopros1_6", {1, 3, 5, 7}, false},  // one too many
        {"TVopros1_6", {1, 2, 3, 4, 5, 6, 7}, false},
        {"TVopros1_5", {1}, true},
        {"TVopros1_5", {1, 2}, false},
        {"TVopros1_13", {1, 2, 4}, true},
        {"TVopros1_13", {1, 2, 3, 4}, false},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.page);
        const BankRow& row = BankRowOf(c.page);
        EXPECT_EQ(JudgeChoice(row.ticked, Boxes(row, c.ticked)), c.right);
    }
}

}  // namespace
}  // namespace course
