// Edge cases of the section 2 to 4 tests and of the final test, judged over the real bank rows:
// once by the bare rules and once through the page built from the row, so that a page that
// trims, folds or reorders what the student entered is caught as well as a wrong bank entry.

#include <algorithm>
#include <string>
#include <vector>

#include "course/course_fixture.h"
#include "course/tests/judging.h"
#include "forms/picture.h"

namespace course::testing {
namespace {

// Checks how answers are judged and how pages keep them, working from tables of cases and from
// sweeps over whole banks. The tables name a page, an answer and the expected verdict, and each
// case goes both to JudgeText or JudgeChoice and to the page's own Correct, which must agree. The
// sweeps derive wrong answers from the bank rows themselves, so new rows are covered without new
// cases. The last tests look at the layout of the picture pages and at a repeated final test,
// where the answers entered in the first run must still be there.
std::vector<bool> Boxes(std::size_t count, const std::vector<int>& ticked) {
    std::vector<bool> boxes(count, false);
    // Bank and case tables count boxes from 1 and the vector from 0, so {1, 4} sets elements 0 and
    // 3. The checked at() throws when a table names box 0 or a box the page does not have, instead
    // of writing outside the vector.
    for (int t : ticked) boxes.at(static_cast<std::size_t>(t - 1)) = true;
    return boxes;
}

// Gives failure traces a readable form of the ticked list, for example {1,4}, or {} when nothing
// is ticked.
std::string Show(const std::vector<int>& ticked) {
    std::string s = "{";
    // A length of 1 means that only the opening brace is there, so the first number gets no comma
    // before it.
    for (int t : ticked) s += (s.size() > 1 ? "," : "") + std::to_string(t);
    return s + "}";
}

// One typed answer with its expected verdict. The same verdict must come from the bare rule and
// from the page, so a case cannot describe a difference between the two.
struct TextCase {
    const char* page;
    const char* answer;
    bool right;
};

// Cyrillic look-alikes, spelled out so that the source shows which script each letter is.
#define CYR_ER "\u0420"  // Р
// These have to be macros over literals: the compiler joins neighbouring string literals, so
// CYR_ER CYR_TE "I" becomes a single constant that looks like PTI but has different bytes. A named
// constant could not be joined this way.
#define CYR_TE "\u0422"  // Т
#define CYR_ES "\u0421"  // С
#define CYR_A "\u0430"   // а

// Each wrong entry stays close to an accepted one, to show that only listed spellings count.
// TVopros3_9 lists "5" and "5 ", so those two pass, while " 5", "05" and "5" with two blanks fail.
// When an accepted list in a bank changes, the matching verdicts here must change with it.
const TextCase kTextCases[] = {
    // Section 2: a decimal comma or point, nothing added around or after the number.
    {"TVopros2_10", "2,5", true},
    {"TVopros2_10", "2.5", true},
    {"TVopros2_10", "2,50", false},
    {"TVopros2_10", "2.50", false},
    {"TVopros2_10", " 2,5", false},
    {"TVopros2_10", "2.5 ", false},
    {"TVopros2_10", "2, 5", false},
    {"TVopros2_10", "2,5 Гбит/с", false},
    {"TVopros2_10", "2.5Гб", false},
    {"TVopros2_9", "Кольцо", true},
    {"TVopros2_9", "кольцо", true},
    {"TVopros2_9", "Ring", true},
    {"TVopros2_9", "ring", true},
    {"TVopros2_9", "КОЛЬЦО", false},
    {"TVopros2_9", "RING", false},
    {"TVopros2_9", "Кольцо ", false},
    {"TVopros2_9", "ring ", false},
    {"TVopros2_9", "Кольцевая", false},
    {"TVopros2_9", "кольца", false},
    {"TVopros2_9",
     "K"
     "ольцо",
     false},  // Latin K
    // Section 3.
    {"TVopros3_9", "5", true},
    {"TVopros3_9", "5 ", true},
    {"TVopros3_9", " 5", false},
    {"TVopros3_9", "5  ", false},
    {"TVopros3_9", "05", false},
    {"TVopros3_7", "Broadcast", true},
    {"TVopros3_7", "broadcast", true},
    {"TVopros3_7", "broadcasting", true},
    {"TVopros3_7", "BROADCAST", false},
    {"TVopros3_7", "Broadcast ", false},
    {"TVopros3_7", "Broadcasting", false},
    {"TVopros3_6", "MAC, LLC", true},
    {"TVopros3_6", "MAC LLC", true},
    {"TVopros3_6", "mac llc", true},
    {"TVopros3_6", "mac,llc", true},
    {"TVopros3_6", "MAC,LLC", false},
    {"TVopros3_6", "LLC, MAC", false},
    {"TVopros3_6", "MAC, LLC ", false},
    {"TVopros3_6", "MAC,  LLC", false},
    {"TVopros3_6", "MAC  LLC", false},
    {"TVopros3_6", "mac, llc", false},
    {"TVopros3_8", "32", true},
    {"TVopros3_8", "32 ", true},
    {"TVopros3_8", "32  ", false},
    {"TVopros3_8", " 32", false},
    // Section 4.
    {"TVopros4_6", "пакет", true},
    {"TVopros4_6", "Пакет", true},
    {"TVopros4_6", "datagram", true},
    {"TVopros4_6", "датаграмма", true},
    {"TVopros4_6", "дейтаграмма", true},
    {"TVopros4_6", "ПАКЕТ", false},
    {"TVopros4_6", "Datagram", false},
    {"TVopros4_6", "пакет ", false},
    {"TVopros4_6", "Датаграмма", false},
    {"TVopros4_6", "d" CYR_A "tagram", false},
    {"TVopros4_10", "128", true},
    {"TVopros4_10", "128 ", true},
    {"TVopros4_10", "128  ", false},
    {"TVopros4_10", " 128", false},
    {"TVopros4_10", "128 бит", false},
    {"TVopros4_8", "40", true},
    {"TVopros4_8", "40 ", true},
    {"TVopros4_8", "40  ", false},
    {"TVopros4_8", " 40", false},
    {"TVopros4_7", "20", true},
    {"TVopros4_7", "20 ", true},
    {"TVopros4_7", "20  ", false},
    {"TVopros4_7", "40", false},  // the IPv6 header length
    // Final test.
    {"TVopros1_12", "IS-IS", true},
    {"TVopros1_12", "is-is", false},
    {"TVopros1_12", "Es-Is", false},
    {"TVopros1_12", "ES-IS ", false},
    {"TVopros3_13", "PTI", true},
    {"TVopros3_13", "pti", false},
    {"TVopros3_13", CYR_ER CYR_TE "I", false},
    {"TVopros3_13", "CLP", false},  // the other picture's field
    {"TVopros2_12", "UNI", true},
    {"TVopros2_12", "UNI ", true},
    {"TVopros2_12", "UNI  ", false},
    {"TVopros2_12", " UNI", false},
    {"TVopros2_12", "uni", false},
    {"TVopros3_12", "PVC,SVC", true},
    {"TVopros3_12", "PVC , SVC", false},
    {"TVopros3_12", "PVC,  SVC", false},
    {"TVopros3_12", "PVC, SVC ", false},
    {"TVopros3_12", "SVC, PVC", false},
    {"TVopros3_12", "pvc, svc", false},
    {"TVopros1_16", "Межсетевого взаимодействия", true},
    {"TVopros1_16", "межсетевого взаимодействия", true},
    {"TVopros1_16", "Internet Protocol", true},
    {"TVopros1_16", "Межсетевого  взаимодействия", false},
    {"TVopros1_16", "Межсетевого взаимодействия ", false},
    {"TVopros1_16", "internet protocol", false},
    {"TVopros1_16", "Ip", false},
    {"TVopros3_14", "CLP", true},
    {"TVopros3_14", "CLP ", true},
    {"TVopros3_14", "CLP  ", false},
    {"TVopros3_14", " CLP", false},
    {"TVopros3_14", "clp", false},
    {"TVopros3_14", CYR_ES "LP", false},
    {"TVopros3_14", "PTI", false},
};

// One combination of boxes on a choice page. The list is complete: a box that is not named must be
// unticked, and the order of the numbers has no effect.
struct ChoiceCase {
    const char* page;
    std::vector<int> ticked;
    bool right;
};

// Beside the right sets stand sets with a box missing, a box too many or the wrong box. For the
// rule {2, 3} of TVopros2_8, both {2} and {1, 2, 3} are wrong, so partly right answers earn
// nothing.
const ChoiceCase kChoiceCases[] = {
    // Section 2.
    {"TVopros2_1", {1, 2}, true},
    {"TVopros2_1", {1}, false},
    {"TVopros2_1", {1, 2, 3}, false},
    {"TVopros2_3", {1, 4}, true},
    {"TVopros2_3", {1}, false},
    {"TVopros2_5", {2}, true},
    {"TVopros2_5", {2, 3}, false},
    {"TVopros2_7", {3}, true},
    {"TVopros2_7", {1}, false},
    {"TVopros2_2", {1}, true},
    {"TVopros2_4", {2, 4}, true},
    {"TVopros2_4", {2, 3, 4}, false},
    {"TVopros2_6", {3}, true},
    {"TVopros2_8", {2, 3}, true},
    {"TVopros2_8", {2}, false},
    {"TVopros2_8", {3}, false},
    {"TVopros2_8", {1, 2, 3}, false},
    // Section 3.
    {"TVopros3_1", {2}, true},
    {"TVopros3_1", {2, 3}, false},
    {"TVopros3_3", {1, 4}, true},
    {"TVopros3_3", {1}, false},
    {"TVopros3_3", {1, 2, 4}, false},
    {"TVopros3_5", {2}, true},
    {"TVopros3_5", {2, 4}, false},
    {"TVopros3_2", {3}, true},
    {"TVopros3_4", {1, 3, 4, 5, 6}, true},
    {"TVopros3_4", {1, 2, 3, 4, 5, 6}, false},
    {"TVopros3_4", {1, 3, 4, 5}, false},
    {"TVopros3_10", {1}, true},
    {"TVopros3_10", {1, 4}, false},
    // Section 4.
    {"TVopros4_1", {1}, true},
    {"TVopros4_1", {1, 3}, false},
    {"TVopros4_3", {3}, true},
    {"TVopros4_2", {2}, true},
    {"TVopros4_5", {1, 2, 4}, true},
    {"TVopros4_5", {1, 2, 3, 4}, false},
    {"TVopros4_5", {1, 2}, false},
    {"TVopros4_4", {2, 5}, true},
    {"TVopros4_4", {2}, false},
    {"TVopros4_4", {1, 2, 5}, false},
    {"TVopros4_9", {3}, true},
    {"TVopros4_9", {1, 3}, false},
    // Final test.
    {"TVopros1_11", {1}, true},
    {"TVopros1_11", {1, 2}, false},
    {"TVopros1_14", {2}, true},
    {"TVopros1_14", {2, 3}, false},
    {"TVopros1_15", {2}, true},
    {"TVopros1_15", {1, 2}, false},
    {"TVopros2_13", {3, 4}, true},
    {"TVopros2_13", {3}, false},
    {"TVopros2_13", {1, 3, 4}, false},
    {"TVopros2_14", {3}, true},
    {"TVopros2_15", {3}, true},
    {"TVopros2_15", {1}, false},
    {"TVopros2_16", {4}, true},
    {"TVopros2_16", {1, 2, 3}, false},
    {"TVopros3_11", {3}, true},
    {"TVopros3_11", {1, 2}, false},
};

using SectionEdges = CourseFixture;

// Judging the raw string first tells the two causes of a failure apart: if only the second check
// fails, the page altered the text between the edit and the rule.
TEST_F(SectionEdges, TextNearMissesAreWrongUnlessListed) {
    for (const TextCase& c : kTextCases) {
        SCOPED_TRACE(std::string(c.page) + " «" + c.answer + "»");
        EXPECT_EQ(JudgeText(BankRowOf(c.page).accepted, c.answer), c.right);
        QuestionPage& page = Page(c.page);
        // A choice page named in the text table by mistake would have no edit, and the next line
        // dereferences it. The assertion ends the whole test here, so later cases do not run.
        ASSERT_NE(page.AnswerEdit, nullptr);
        ft::Type(*page.AnswerEdit, c.answer);
        EXPECT_EQ(page.Correct(), c.right) << "through the page";
    }
}

// Runs each combination through the rule and then through the real check boxes, which also shows
// that the boxes stand in the same order as the options of the row.
TEST_F(SectionEdges, BoxCombinationsMatchTheRuleBoxByBox) {
    for (const ChoiceCase& c : kChoiceCases) {
        SCOPED_TRACE(std::string(c.page) + " " + Show(c.ticked));
        const BankRow& row = BankRowOf(c.page);
        // The vector is as long as the option list, not as the ticked list, so unticked boxes are
        // passed to the rule as well.
        EXPECT_EQ(JudgeChoice(row.ticked, Boxes(row.options.size(), c.ticked)), c.right);
        QuestionPage& page = Page(c.page);
        // With a box missing or extra, the loop below would set a different combination from the
        // one in the case, and the verdict would mean nothing.
        ASSERT_EQ(page.OptionBoxes.size(), row.options.size());
        // Every box is set explicitly, on or off. Cases for the same page follow one another, so
        // after {1, 2} on TVopros2_1 the case {1} needs box 2 cleared, not merely left alone.
        for (std::size_t i = 0; i < page.OptionBoxes.size(); ++i)
            ft::Tick(*page.OptionBoxes[i],
                     std::find(c.ticked.begin(), c.ticked.end(), int(i) + 1) != c.ticked.end());
        EXPECT_EQ(page.Correct(), c.right) << "through the page";
    }
}

// Pointers rather than copies, because a later test recognises the section 3 bank by its address.
// The three section banks are function-local statics, so calling them while this array is
// initialised builds them in time, whatever the order of the source files.
const std::vector<BankRow>* const kEdgeBanks[] = {&Section2Bank(), &Section3Bank(), &Section4Bank(),
                                                  &FinalBank()};

// Every box is judged: none, all, and each single box flipped from the right answer are wrong.
TEST(SectionEdgesSweep, NoneAllAndEverySingleFlipAreWrong) {
    for (const auto* bank : kEdgeBanks) {
        for (const BankRow& row : *bank) {
            // Only choice rows have a ticked rule to flip; rows with typed answers are swept by
            // the next test.
            if (row.kind != AnswerKind::Choice) continue;
            SCOPED_TRACE(row.page);
            const std::size_t n = row.options.size();
            // This and the next check also bind the bank: a choice row needs at least one right
            // option and at least one wrong one, or the sweep fails.
            EXPECT_FALSE(JudgeChoice(row.ticked, std::vector<bool>(n, false))) << "none ticked";
            EXPECT_FALSE(JudgeChoice(row.ticked, std::vector<bool>(n, true))) << "all ticked";
            const std::vector<bool> right = Boxes(n, row.ticked);
            // Confirms the starting point. Without it, a rule that rejects everything would pass
            // all the other checks of this sweep.
            EXPECT_TRUE(JudgeChoice(row.ticked, right));
            // With three options and the rule {2, 3}, the flips give {1, 2, 3}, {3} and {2}, and
            // all three must be wrong. This covers both a missing right box and an added wrong
            // one.
            for (std::size_t i = 0; i < n; ++i) {
                // A fresh copy for each box keeps the flips from adding up, so every attempt
                // differs from the right answer in exactly one place.
                std::vector<bool> flipped = right;
                flipped[i] = !flipped[i];
                EXPECT_FALSE(JudgeChoice(row.ticked, flipped)) << "box " << i + 1 << " flipped";
            }
        }
    }
}

// An empty box or a stray blank in front is never an answer, on any text page.
TEST(SectionEdgesSweep, EmptyTextAndLeadingBlankAreWrongEverywhere) {
    for (const auto* bank : kEdgeBanks) {
        for (const BankRow& row : *bank) {
            // Skips by choice rather than selecting text, so ordering rows, which are also
            // answered by typing, are included.
            if (row.kind == AnswerKind::Choice) continue;
            SCOPED_TRACE(row.page);
            EXPECT_FALSE(JudgeText(row.accepted, ""));
            for (const std::string& a : row.accepted) {
                // Each listed spelling must be accepted on its own, not just the first one.
                EXPECT_TRUE(JudgeText(row.accepted, a));
                EXPECT_FALSE(JudgeText(row.accepted, " " + a)) << "«" << a << "»";
                // Two blanks are added, not one, since some rows list a form with one trailing
                // blank: "5" plus one blank is an accepted answer on TVopros3_9, but "5" plus two
                // is not.
                EXPECT_FALSE(JudgeText(row.accepted, a + "  ")) << "«" << a << "»";
            }
        }
    }
}

// Latin ATM and Cyrillic АТМ look the same on screen; which one a text holds is fixed per page.
TEST(SectionEdgesSweep, AtmIsCyrillicOrLatinWhereTheBankSays) {
    // Written as escapes because the two strings cannot be told apart by eye in the source.
    const std::string cyrillic = "\u0410\u0422\u041c", latin = "ATM";
    // Pages outside section 3 whose texts use the Cyrillic letters. A page missing from this list
    // is expected to use Latin ones, so a new page with the Cyrillic form has to be added here.
    const std::vector<std::string> cyrillicPages = {"TVopros2_3", "TVopros2_12", "TVopros2_13"};
    for (const auto* bank : kEdgeBanks) {
        for (const BankRow& row : *bank) {
            // Section 3 writes it in Cyrillic throughout; the final test only on pages 7 and 8.
            const bool wantCyrillic =
                bank == &Section3Bank() ||
                std::find(cyrillicPages.begin(), cyrillicPages.end(), row.page) != cyrillicPages.end();
            // Works on a copy of the options with the question appended, so one loop covers both.
            // Accepted answers are not looked at.
            std::vector<std::string> texts = row.options;
            texts.push_back(row.question);
            for (const std::string& t : texts) {
                SCOPED_TRACE(row.page + " «" + t + "»");
                // Searches for the script that must not appear. A text without the abbreviation
                // passes as well, so this alone does not show that the expected form is present;
                // the loops below do that for named pages.
                EXPECT_EQ(t.find(wantCyrillic ? latin : cyrillic), std::string::npos);
            }
        }
    }
    // Only pages whose question contains the abbreviation can be listed here. TVopros3_5, for
    // instance, asks about MPLS and would fail.
    for (const char* page : {"TVopros2_3", "TVopros3_1", "TVopros3_2", "TVopros3_3", "TVopros3_4",
                             "TVopros3_9", "TVopros3_10", "TVopros2_12", "TVopros2_13"}) {
        SCOPED_TRACE(page);
        EXPECT_NE(BankRowOf(page).question.find(cyrillic), std::string::npos);
    }
    for (const char* page : {"TVopros3_13", "TVopros3_12", "TVopros3_14"}) {
        SCOPED_TRACE(page);
        EXPECT_NE(BankRowOf(page).question.find(latin), std::string::npos);
    }
    // Index 3 is the fourth option, since at() counts from 0 while ticked counts from 1. It is
    // checked separately because the loops above look at questions only.
    EXPECT_NE(BankRowOf("TVopros3_10").options.at(3).find(cyrillic), std::string::npos);
}

// Holds the one coordinate that differs between the two picture pages; the other expected
// positions and sizes are shared and stand in the test itself.
struct PicturePage {
    const char* page;
    int imageLeft;
};

using FinalEdgePages = CourseFixture;

TEST_F(FinalEdgePages, PicturePagesPutTheEditBelowTheHeaderPicture) {
    for (const PicturePage& c : {PicturePage{"TVopros3_13", 48}, PicturePage{"TVopros3_14", 40}}) {
        SCOPED_TRACE(c.page);
        QuestionPage& page = Page(c.page);
        ASSERT_NE(page.AnswerEdit, nullptr);
        EXPECT_EQ(page.AnswerEdit->Left(), 10);
        // The picture covers heights 160 to 311 (160 + 151), so an edit at 430 starts 119 below
        // its lower edge. At the usual height of 230 it would lie across the picture.
        EXPECT_EQ(page.AnswerEdit->Top(), 430);
        EXPECT_EQ(page.AnswerEdit->Width(), 400);
        ASSERT_NE(page.Image1, nullptr);
        EXPECT_EQ(page.Image1->Left(), c.imageLeft);
        EXPECT_EQ(page.Image1->Top(), 160);
        EXPECT_EQ(page.Image1->Width(), 469);
        EXPECT_EQ(page.Image1->Height(), 151);
        ASSERT_NE(page.Image1->GetPicture(), nullptr);
        // The loaded picture has the same size as the control, 469 by 151, so it is neither
        // stretched nor cut.
        EXPECT_EQ(page.Image1->GetPicture()->Width(), 469);
        EXPECT_EQ(page.Image1->GetPicture()->Height(), 151);
    }
    // The other text pages of the final test keep the usual place and have no picture.
    QuestionPage& plain = Page("TVopros2_12");
    ASSERT_NE(plain.AnswerEdit, nullptr);
    EXPECT_EQ(plain.AnswerEdit->Top(), 230);
    EXPECT_EQ(plain.Image1, nullptr);
}

// Takes the final test twice in one session and leaves the pages untouched the second time, so the
// second score can come only from the answers kept from the first run.
TEST_F(FinalEdgePages, ASecondRunShowsAndJudgesTheAnswersOfTheFirst) {
    Register();
    for (int s = 1; s <= 4; ++s) RunSection(s, s % 2, 3);
    ft::Click(*course->menu->Button5);
    // Right and wrong answers alternate, so that both kinds must survive.
    for (int i = 0; i < 15; ++i) AnswerShown(i % 2 == 0);
    EXPECT_EQ(course->menu->Label6->Caption(), "Результат:8");

    // The reply has to be in place before the click that starts the second run, because the click
    // may ask for it at once.
    services.dialogs->answers = {true};
    ft::Click(*course->menu->Button5);
    const std::vector<BankRow>& rows = FinalBank();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const BankRow& row = rows[i];
        SCOPED_TRACE(row.page);
        QuestionPage& page = Page(row.page);
        // Rows are visited in bank order, so this also checks that each click below has brought up
        // the page of the next row. If the order were off, the parity used for right and wrong
        // would no longer match the first run.
        ASSERT_TRUE(page.Visible());
        const bool right = i % 2 == 0;
        for (std::size_t b = 0; b < page.OptionBoxes.size(); ++b) {
            const bool inRule =
                std::find(row.ticked.begin(), row.ticked.end(), int(b) + 1) != row.ticked.end();
            // The comparison covers both kinds of page. After a right answer a box is checked
            // exactly when the rule names it; after a wrong one it is checked exactly when the
            // rule does not, so each box holds the opposite of the rule.
            EXPECT_EQ(page.OptionBoxes[b]->Checked(), right == inRule) << "box " << b + 1;
        }
        if (page.AnswerEdit != nullptr) {
            // A right answer was entered as the first spelling in the accepted list, so putting
            // another spelling first changes what is expected here.
            EXPECT_EQ(page.AnswerEdit->Text(), right ? row.accepted.front() : "");
        }
        // Goes on without entering anything, so the page judges what it still holds from the first
        // run.
        ft::Click(*page.Button1);
    }
    // The score is 8 again and not 16, so the second run counts from zero instead of adding to the
    // first.
    EXPECT_EQ(course->state.FinalTest.Score, 8);
    // After 15 answers the question number stands one past the last question.
    EXPECT_EQ(course->state.FinalTest.QuestionNo, 16);
    EXPECT_EQ(course->menu->Label6->Caption(), "Результат:8");
}

}  // namespace
}  // namespace course::testing
