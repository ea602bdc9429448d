// Data check of the whole quiz pool: the three thirds together must form the
// 95 windows TForm2..TForm96, and every rule must name controls its window has.

#include "quiz/pages/pool.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace quiz {
namespace {

// Copies the three tables into one vector, 32 + 32 + 31 rows when complete. The tests that look up
// a row by index rely on the order of the join, which makes position and index the same.
std::vector<PoolRow> WholePool() {
    std::vector<PoolRow> all;
    // The braced list can be deduced only because the three functions share one signature; each is
    // called in turn, and the order of the names sets the order of the rows.
    for (auto* third : {&PoolFirstThird, &PoolSecondThird, &PoolLastThird}) {
        // Bound by reference, so the only copy of the rows is the one made by the insert below.
        const auto& rows = third();
        all.insert(all.end(), rows.begin(), rows.end());
    }
    return all;
}

// Collects the numbers that control names are built from, such as 4 for CheckBox4. The set drops
// duplicates, so a result smaller than row.choices reveals a repeated number, and it is sorted, so
// its last element is the highest number.
std::set<int> ChoiceNumbers(const PoolRow& row) {
    std::set<int> numbers;
    for (const auto& choice : row.choices) numbers.insert(choice.number);
    return numbers;
}

// Turns a Rect into a tuple of copied values, so two rectangles can be compared with EXPECT_EQ
// without an equality operator on Rect itself. On a mismatch the four numbers are printed in the
// order left, top, width, height.
auto Tie(const Rect& r) {
    return std::tuple(r.left, r.top, r.width, r.height);
}

// Pins the link between position, index and window name. Other tests use an index as a position in
// the joined pool, so a row moved or left out would make them look at the wrong window.
TEST(PoolData, WindowsRunFromTForm2ToTForm96InIndexOrder) {
    const auto pool = WholePool();
    // ASSERT rather than EXPECT: the loop subscripts up to 94 without a bounds check, so the test
    // has to stop here when rows are missing.
    ASSERT_EQ(pool.size(), 95u);
    for (int i = 0; i < 95; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pool[i].index, i);
        // Window numbers run two ahead of the index: index 0 is TForm2, index 32 is TForm34 and
        // index 94 is TForm96.
        EXPECT_EQ(pool[i].window, "TForm" + std::to_string(i + 2));
    }
}

// Checks each table by itself, so that a row moved from one third to its neighbour is caught even
// though the joined pool would look the same. The counts by kind also catch a row whose kind was
// changed by mistake.
TEST(PoolData, EachThirdHoldsItsRangeAndItsMixOfKinds) {
    struct Third {
        const char* name;
        // A pointer to the accessor, called inside the loop, so the table is fetched under the
        // trace that names its third.
        const std::vector<PoolRow>& (*rows)();
        int firstIndex;
        // Expected rows for each kind. A kind that does not occur must be left out, not listed
        // with 0, because the counted map gets a key only for kinds it meets.
        std::map<Kind, int> kinds;
    };
    // The counts add up to the table sizes: 5 + 5 + 16 + 6 = 32, 4 + 11 + 16 + 1 = 32 and 15 + 16
    // = 31. The first indexes 0, 32 and 64 follow from those sizes, so a change in one third has
    // to be carried into the ones after it.
    const Third thirds[] = {
        {"first",
         &PoolFirstThird,
         0,
         {{Kind::RadioChoice, 5}, {Kind::GroupChoice, 5}, {Kind::CheckChoice, 16}, {Kind::TextEntry, 6}}},
        {"second",
         &PoolSecondThird,
         32,
         {{Kind::GroupChoice, 4}, {Kind::CheckChoice, 11}, {Kind::TextEntry, 16}, {Kind::PictureChoice, 1}}},
        {"last", &PoolLastThird, 64, {{Kind::CheckChoice, 15}, {Kind::TextEntry, 16}}},
    };
    for (const auto& third : thirds) {
        SCOPED_TRACE(third.name);
        const auto& rows = third.rows();
        int size = 0;
        // The expected size is derived from the counts by kind, so there is no separate number to
        // keep in step.
        for (const auto& [kind, count] : third.kinds) size += count;
        // Stops the test on a wrong size; this also keeps front() below from being called on an
        // empty table, since the expected sizes are above zero.
        ASSERT_EQ(static_cast<int>(rows.size()), size);
        EXPECT_EQ(rows.front().index, third.firstIndex);
        std::map<Kind, int> kinds;
        // A missing key starts at 0, so the first row of a kind brings it to 1.
        for (const auto& row : rows) ++kinds[row.kind];
        // Comparing whole maps fails on a wrong count, on an expected kind that is absent and on a
        // kind that was not expected.
        EXPECT_EQ(kinds, third.kinds);
    }
}

// Checks that a row is consistent in itself: the answer it calls right must refer to controls that
// the same row creates. Which fields matter depends on the kind, so the switch holds one set of
// rules for each kind.
TEST(PoolData, EveryRuleNamesControlsOfItsWindow) {
    for (const auto& row : WholePool()) {
        SCOPED_TRACE(row.window);
        // A failed ASSERT leaves the whole test, so the windows after this one go unchecked, while
        // a failed EXPECT is recorded and the loop goes on.
        ASSERT_FALSE(row.question.empty());
        for (const auto& line : row.question) EXPECT_FALSE(line.text.empty());
        const auto numbers = ChoiceNumbers(row);
        // With choices numbered 1, 2, 2 the set has two elements against three choices, and the
        // check fails.
        EXPECT_EQ(numbers.size(), row.choices.size()) << "a control number twice";
        switch (row.kind) {
            case Kind::RadioChoice:
            case Kind::PictureChoice:
                EXPECT_GE(row.choices.size(), 2u);
                // Here correct is a control number, not a position, so it is looked up among the
                // numbers. The pages report the selected choice by its number as well.
                EXPECT_TRUE(numbers.count(row.correct)) << "RadioButton" << row.correct;
                for (const auto& choice : row.choices) {
                    // Picture options carry no caption; captioned ones carry no picture.
                    EXPECT_EQ(choice.caption.empty(), row.kind == Kind::PictureChoice);
                    // The mirror of the caption check: a picture must be absent for RadioChoice
                    // and present for PictureChoice, so a choice has exactly one of the two.
                    EXPECT_EQ(choice.picture.empty(), row.kind == Kind::RadioChoice);
                }
                break;
            case Kind::GroupChoice:
                // A radio group is filled from items alone; choices listed here would not reach
                // the window.
                EXPECT_TRUE(row.choices.empty());
                EXPECT_GE(row.items.size(), 2u);
                // For this kind correct is a zero-based position in items. With five items the
                // valid values are 0 to 4; row 33 uses 4, its last item. The lower bound also
                // rejects -1, the index a page sets when nothing is selected.
                EXPECT_GE(row.correct, 0);
                EXPECT_LT(row.correct, static_cast<int>(row.items.size()));
                break;
            // The braces give the set below its own scope; without them the jump to a later case
            // label would cross its initialization, which does not compile.
            case Kind::CheckChoice: {
                // An untouched window must be wrong, so something has to be ticked.
                EXPECT_FALSE(row.ticked.empty());
                // Gathers the boxes of both lists. As the two share one set, a repeat within a
                // list and a box that is in both ticked and clear fail in the same way.
                std::set<int> tested;
                for (const auto* list : {&row.ticked, &row.clear}) {
                    for (int box : *list) {
                        EXPECT_TRUE(numbers.count(box)) << "CheckBox" << box << " does not exist";
                        // insert reports false when the number is already there. Row 53 passes: 1,
                        // 3, 4 and 5 come from ticked, then 2 from clear, each of them new.
                        EXPECT_TRUE(tested.insert(box).second) << "CheckBox" << box << " listed twice";
                    }
                }
                // No window of the pool leaves a box untested.
                EXPECT_EQ(tested, numbers);
                // A check box has no picture to stand in for its text, so its caption has to say
                // what is being ticked.
                for (const auto& choice : row.choices) EXPECT_FALSE(choice.caption.empty());
                break;
            }
            case Kind::TextEntry: {
                // Without an edit box the student would have nowhere to type, and the checks in
                // the loop below would pass without testing anything.
                ASSERT_FALSE(row.edits.empty());
                std::set<int> edits;
                for (const auto& edit : row.edits) {
                    SCOPED_TRACE("Edit" + std::to_string(edit.number));
                    // The page stores typed texts under the edit's number, so with two boxes of
                    // one number the later text would replace the earlier one.
                    EXPECT_TRUE(edits.insert(edit.number).second) << "edit box twice";
                    EXPECT_FALSE(edit.accepted.empty());
                    // An empty text matches nothing, so an empty accepted text is a typo.
                    for (const auto& text : edit.accepted) EXPECT_FALSE(text.empty());
                }
                break;
            }
        }
    }
}

// Looks for gaps in the numbering of check boxes. A gap is accepted only for a window listed here,
// so a choice lost from the table is told apart from one the window does not have.
TEST(PoolData, CheckBoxesAreMissingOnlyWhereTheWindowsLackThem) {
    // Maps a window to the numbers it lacks. A window not listed must be numbered without gaps,
    // and a listed one must lack exactly the given numbers, so filling a gap fails too.
    const std::map<std::string, std::set<int>> lacking = {
        {"TForm16", {5}}, {"TForm27", {1}}, {"TForm77", {4}}, {"TForm78", {2}}, {"TForm93", {3}},
    };
    for (const auto& row : WholePool()) {
        // Only check boxes are examined; the other kinds are skipped.
        if (row.kind != Kind::CheckChoice) continue;
        SCOPED_TRACE(row.window);
        const auto numbers = ChoiceNumbers(row);
        std::set<int> missing;
        // Counts from 1 up to just below the highest number, which needs at least one choice in
        // the row. Boxes 1, 2, 3, 4 and 6 give the gap 5. A box missing after the highest one
        // leaves no gap and is not seen here.
        for (int n = 1; n < *numbers.rbegin(); ++n)
            if (!numbers.count(n)) missing.insert(n);
        const auto expected = lacking.find(row.window);
        // An unlisted window is compared with an empty set, so one comparison serves both cases.
        EXPECT_EQ(missing, expected == lacking.end() ? std::set<int>{} : expected->second);
    }
}

// Guards the layout values that most rows leave at their defaults. A departure must be listed
// here, so a rectangle or frame changed by accident in a row shows up as a failure.
TEST(PoolData, FramesAndEditBoxesDepartFromTheDefaultOnlyWhereListed) {
    // The comparison below works both ways: a listed window must have the Dialog frame, and an
    // unlisted one must not.
    const std::set<std::string> dialogs = {"TForm8", "TForm11"};
    // Keyed by window and edit number together, because one window can hold several boxes in
    // different places, as TForm40 does with its three boxes over the picture.
    const std::map<std::pair<std::string, int>, Rect> placed = {
        {{"TForm24", 1}, {24, 120, 105, 21}}, {{"TForm40", 1}, {154, 99, 43, 21}},
        {{"TForm40", 2}, {146, 158, 43, 21}}, {{"TForm40", 3}, {145, 202, 43, 21}},
        {{"TForm51", 1}, {24, 120, 105, 21}}, {{"TForm69", 1}, {136, 168, 49, 17}},
        {{"TForm69", 2}, {256, 168, 49, 17}}, {{"TForm69", 3}, {368, 168, 49, 17}},
    };
    // Read from a default EditBox instead of being written out, so the test follows the default if
    // it changes.
    const Rect standard = EditBox{}.rect;
    for (const auto& row : WholePool()) {
        SCOPED_TRACE(row.window);
        EXPECT_EQ(row.frame == Frame::Dialog, dialogs.count(row.window) == 1);
        for (const auto& edit : row.edits) {
            SCOPED_TRACE("Edit" + std::to_string(edit.number));
            const auto it = placed.find({row.window, edit.number});
            // A box without an entry must match the default rectangle in all four values; one with
            // an entry must match that entry.
            EXPECT_EQ(Tie(edit.rect), Tie(it == placed.end() ? standard : it->second));
        }
    }
}

// Texts that are easy to get wrong when typed, or that an editor or a formatter breaks:
// doubled and trailing blanks, hand-broken lines, quotes inside, Latin among Cyrillic.
TEST(PoolData, TextsThatBreakEasilyAreExact) {
    // One text to verify. index is a position in the joined pool, text picks the string out of the
    // row, and what names the spot in a failure message.
    struct Spot {
        int index;
        const char* what;
        std::function<std::string(const PoolRow&)> text;
        std::string expected;
    };
    // The lambdas use at(), which throws when an element is missing, so a row cut short fails the
    // test instead of being read past its end. Positions count from 0: choices.at(3) is the fourth
    // choice, here RadioButton4.
    const Spot spots[] = {
        {20, "caption of RadioButton4", [](const PoolRow& r) { return r.choices.at(3).caption; },
         "Обеспечение  представления данных, передаваемых между прикладными объектами"},
        {20, "continuation of RadioButton4", [](const PoolRow& r) { return r.choices.at(3).continuation; },
         "разных открытых систем."},
        {5, "first question line", [](const PoolRow& r) { return r.question.at(0).text; },
         "Как называется элемент в реальной открытой системе, ко-"},
        {13, "caption of CheckBox7", [](const PoolRow& r) { return r.choices.at(6).caption; },
         "Среди перечисленных вариантов ответа нет правильного."},
        {30, "number and text of the chosen item",
         [](const PoolRow& r) { return std::to_string(r.correct) + " " + r.items.at(r.correct); },
         "0 " + std::string("Сегмент.")},
        {59, "caption of CheckBox1, ending in a blank",
         [](const PoolRow& r) { return r.choices.at(0).caption; }, "Сетевые адреса. "},
        {75, "second question line, two blanks inside",
         [](const PoolRow& r) { return r.question.at(1).text; },
         "которых не могут договариваться  пользователи NS во"},
        {39, "second question line, quotes inside", [](const PoolRow& r) { return r.question.at(1).text; },
         "которая обозначена на рисунке знаком \"?\"."},
        {44, "a definition line and its height",
         [](const PoolRow& r) {
             // The pixel height is appended to the text so that a single comparison covers both; a
             // line at another height would end in a different number.
             return r.question.at(5).text + " " + std::to_string(r.question.at(5).pixels);
         },
         "Тнр. - количество нераспознанных транспортных SDU. 13"},
        {85, "accepted texts, Cyrillic then Latin",
         [](const PoolRow& r) { return r.edits.at(0).accepted.at(0) + "|" + r.edits.at(0).accepted.at(1); },
         "КАДР|FRAME"},
        {88, "accepted text, Latin throughout", [](const PoolRow& r) { return r.edits.at(0).accepted.at(0); },
         "LAP-F"},
    };
    // Joined once and kept for the whole loop, so the tables are not copied again for each spot.
    const std::vector<PoolRow> rows = WholePool();
    for (const auto& spot : spots) {
        // The trace gives the window as well as the spot, since an index alone would have to be
        // translated to a window name by hand.
        SCOPED_TRACE(rows.at(spot.index).window + ", " + spot.what);
        EXPECT_EQ(spot.text(rows.at(spot.index)), spot.expected);
    }
}

// Compares the complete lists, so an extra text, a missing one or a different order fails, not
// just a misspelt one.
TEST(PoolData, FirstThirdAcceptsExactlyTheListedTexts) {
    // Every literal here is plain ASCII: "SNMP" must be Latin on the window too.
    const std::pair<int, std::vector<std::string>> cases[] = {
        {8, {"1,2", "2,1"}},
        {9, {"SNMP"}},
        {22, {"6"}},
    };
    // An index serves directly as a position here because this third starts at 0; the same lookup
    // in the second third would be off by 32.
    const auto& rows = PoolFirstThird();
    for (const auto& [index, accepted] : cases) {
        SCOPED_TRACE(rows.at(index).window);
        // Makes sure the single edit box exists before edits[0] is read, and that the row has no
        // second box whose texts would go unchecked.
        ASSERT_EQ(rows.at(index).edits.size(), 1u);
        EXPECT_EQ(rows.at(index).edits[0].accepted, accepted);
    }
}

}  // namespace
}  // namespace quiz
