/*
 * Compares a student's answer with the key held in a pool row and returns a plain right or wrong,
 * with no partial credit. IsCorrect picks the rule from the row's kind, and each rule reads only
 * the key fields of its own kind. Nothing is stored or changed, so the rules can be called in any
 * order.
 */
#include "quiz/pages/judge.h"

#include <algorithm>

namespace quiz {

bool JudgeRadioChoice(const PoolRow& row, const Answer& answer) {
    return answer.selected == row.correct;
}

bool JudgeGroupChoice(const PoolRow& row, const Answer& answer) {
    // Item 0 can be the right one, as in pool row 30, so an unanswered group has to arrive as -1
    // and not as 0.
    return answer.itemIndex == row.correct;
}

// Both lists must hold. With ticked {2, 4} and clear {1, 3, 5, 6}, the answer {2, 4, 6} passes the
// first loop and fails the second on box 6.
bool JudgeCheckChoice(const PoolRow& row, const Answer& answer) {
    // A box in neither list is not tested.
    for (int box : row.ticked)
        if (!answer.ticked.contains(box)) return false;
    for (int box : row.clear)
        if (answer.ticked.contains(box)) return false;
    return true;
}

// Boxes are matched by number, and one failing box makes the whole answer wrong. Texts for numbers
// the row does not list are ignored.
bool JudgeTextEntry(const PoolRow& row, const Answer& answer) {
    for (const EditBox& edit : row.edits) {
        const auto typed = answer.texts.find(edit.number);
        // A box that was not read counts as wrong. This check must come before typed is
        // dereferenced below.
        if (typed == answer.texts.end()) return false;
        // Byte-exact on UTF-8: case, blanks and look-alike letters all count.
        if (std::find(edit.accepted.begin(), edit.accepted.end(), typed->second) == edit.accepted.end())
            return false;
    }
    return true;
}

bool IsCorrect(const PoolRow& row, const Answer& answer) {
    // There is no default label, so compilers that check enum switches can warn when a new Kind
    // has no rule here.
    switch (row.kind) {
        case Kind::RadioChoice:
        case Kind::PictureChoice:
            return JudgeRadioChoice(row, answer);
        case Kind::GroupChoice:
            return JudgeGroupChoice(row, answer);
        case Kind::CheckChoice:
            return JudgeCheckChoice(row, answer);
        case Kind::TextEntry:
            return JudgeTextEntry(row, answer);
    }
    // Reached only when kind holds a value outside the enumerators; such a row is never judged
    // correct.
    return false;
}

}  // namespace quiz
