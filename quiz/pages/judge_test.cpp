/*
 * Checks the judging rules against rows of the real question pool, so a changed answer key can
 * fail these tests as well as a changed rule. Each test passes a table of cases and one rule to
 * Check, which fetches the row by pool index and judges the answer twice, directly and through
 * IsCorrect. The last test calls its rule directly, on an altered copy of a row.
 */
#include "quiz/pages/judge.h"

#include <gtest/gtest.h>

namespace quiz {
namespace {

// Maps a pool index to its place in one of the three tables: index 38 is element 6 of the second,
// index 87 element 23 of the last. The at() call throws on an index past the end instead of
// reading outside the table.
const PoolRow& Row(int index) {
    if (index < 32) return PoolFirstThird().at(index);
    if (index < 64) return PoolSecondThird().at(index - 32);
    return PoolLastThird().at(index - 64);
}

// One judged answer: the pool index of the row, a label that appears only in failure messages, the
// student's input and the expected verdict.
struct Case {
    int index;
    const char* what;
    Answer answer;
    bool correct;
};

void Check(const std::vector<Case>& cases, bool (*judge)(const PoolRow&, const Answer&)) {
    for (const Case& c : cases) {
        // Puts the window name and the label into failure messages. The EXPECT macros do not stop
        // the loop, so one run reports every failing case.
        SCOPED_TRACE(Row(c.index).window + ": " + c.what);
        EXPECT_EQ(judge(Row(c.index), c.answer), c.correct);
        // The page goes through the dispatch; it must pick the same rule.
        EXPECT_EQ(IsCorrect(Row(c.index), c.answer), c.correct);
    }
}

// Builds an answer that carries only edit texts; the other fields keep their "nothing chosen"
// defaults.
Answer Texts(std::map<int, std::string> texts) {
    return {.texts = std::move(texts)};
}

// Row 8 accepts two spellings, "1,2" and "2,1", and any other text fails. The "empty" case fails
// on comparison, while "box not read" fails earlier because the map has no entry for box 1.
TEST(Judge, TextEntryIsExactToTheCharacter) {
    Check(
        {
            {8, "1,2", Texts({{1, "1,2"}}), true},
            {8, "2,1", Texts({{1, "2,1"}}), true},
            {8, "blank after the comma", Texts({{1, "1, 2"}}), false},
            {8, "trailing blank", Texts({{1, "1,2 "}}), false},
            {8, "other separator", Texts({{1, "1;2"}}), false},
            {8, "empty", Texts({{1, ""}}), false},
            {8, "box not read", Answer{}, false},
            {9, "SNMP", Texts({{1, "SNMP"}}), true},
            {9, "lower case", Texts({{1, "snmp"}}), false},
            {9, "Cyrillic М and Р", Texts({{1, "SNМР"}}), false},
            {9, "leading blank", Texts({{1, " SNMP"}}), false},
            {87, "LAP-B", Texts({{1, "LAP-B"}}), true},
            {87, "Cyrillic В", Texts({{1, "LAP-В"}}), false},
            {87, "no hyphen", Texts({{1, "LAPB"}}), false},
            {85, "Cyrillic capitals", Texts({{1, "КАДР"}}), true},
            {85, "English, first letter capital", Texts({{1, "Frame"}}), false},
        },
        &JudgeTextEntry);
}

// The failing cases each spoil a single box and leave the others as in a passing case, which shows
// that one wrong box is enough to fail the row.
TEST(Judge, TextEntryWithSeveralBoxesNeedsEveryOne) {
    Check(
        {
            {67, "Latin then Cyrillic", Texts({{1, "M2(1)"}, {2, "М1(2)"}, {3, "1"}}), true},
            {67, "Cyrillic then Latin", Texts({{1, "М2(1)"}, {2, "M1(2)"}, {3, "1"}}), true},
            {67, "lower-case m", Texts({{1, "m2(1)"}, {2, "M1(2)"}, {3, "1"}}), false},
            {67, "wrong distance", Texts({{1, "M2(1)"}, {2, "M1(2)"}, {3, "2"}}), false},
            {38, "all three", Texts({{1, "PDU"}, {2, "SDU"}, {3, "PDU"}}), true},
            {38, "two of three", Texts({{1, "PDU"}, {2, "SDU"}, {3, "SDU"}}), false},
        },
        &JudgeTextEntry);
}

// Row 30 has item 0 as its key, so its last case proves that the default of -1 is not taken for
// the first item.
TEST(Judge, GroupChoiceWantsTheItemNumber) {
    Check(
        {
            {3, "Да", {.itemIndex = 1}, true},
            {3, "Нет", {.itemIndex = 0}, false},
            {3, "nothing chosen", {.itemIndex = -1}, false},
            {30, "item 0", {.itemIndex = 0}, true},
            {30, "nothing chosen", Answer{}, false},
        },
        &JudgeGroupChoice);
}

// The key is the button's number, not its position counted from 0: row 0 expects 2, and an
// untouched window gives 0, which does not match.
TEST(Judge, RadioAndPictureChoiceWantTheNamedButton) {
    Check(
        {
            {0, "RadioButton2", {.selected = 2}, true},
            {0, "RadioButton1", {.selected = 1}, false},
            {0, "none", Answer{}, false},
            {44, "RadioButton3", {.selected = 3}, true},
            {44, "RadioButton4", {.selected = 4}, false},
        },
        &JudgeRadioChoice);
}

// Covers both ways to fail: a required box left out, as with {1, 2} on row 13, and a box ticked
// that must stay clear, as with 7 on the same row. Row 14 has no box 5, and its key does not
// mention that number.
TEST(Judge, CheckChoiceWantsEveryListedBoxInItsState) {
    Check(
        {
            {13, "the three protocols", {.ticked = {1, 2, 6}}, true},
            {13, "and the 'none' box", {.ticked = {1, 2, 6, 7}}, false},
            {13, "two of three", {.ticked = {1, 2}}, false},
            {13, "nothing", Answer{}, false},
            {94, "the four attributes", {.ticked = {2, 3, 5, 6}}, true},
            {94, "and CheckBox4", {.ticked = {2, 3, 4, 5, 6}}, false},
            {92, "all five", {.ticked = {1, 2, 3, 4, 5}}, false},
            {14, "window without CheckBox5", {.ticked = {3, 6, 7, 8}}, true},
        },
        &JudgeCheckChoice);
}

TEST(Judge, CheckChoiceIgnoresBoxesThatAreNotTested) {
    // Works on a copy, because Row returns a const reference into the shared pool.
    PoolRow row = Row(13);
    // Box 7 is now in neither list, so ticking it must not matter. The same answer {1, 2, 6, 7} is
    // wrong for the unaltered row in the test above.
    row.clear = {3, 4, 5};  // CheckBox7 no longer tested
    EXPECT_TRUE(JudgeCheckChoice(row, {.ticked = {1, 2, 6, 7}}));
    EXPECT_TRUE(JudgeCheckChoice(row, {.ticked = {1, 2, 6}}));
}

}  // namespace
}  // namespace quiz
