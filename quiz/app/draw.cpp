/*
 * Draws questions by rejection: an index is redrawn while AskedList holds it. Registration calls
 * for DrawFirst and StartAskedList, each later question for DrawNext.
 */
#include "quiz/app/draw.h"

#include <algorithm>

#include "forms/services.h"

namespace quiz {

bool IsAsked(const QuizState& state, int index) {
    return std::find(state.AskedList.begin(), state.AskedList.end(), index) != state.AskedList.end();
}

int DrawFirst(forms::Random& random) {
    random.Randomize();
    return random.Below(kPoolSize);
}

void StartAskedList(QuizState& state, int first) {
    state.AskedList.fill(kFreeSlot);
    state.AskedList.at(static_cast<std::size_t>(state.AskedCount)) = first;
}

int DrawNext(QuizState& state, forms::Random& random, int answered) {
    random.Randomize();
    // AskedCount already includes this answer, so the first one lands in slot 1, repeating slot 0.
    state.AskedList.at(static_cast<std::size_t>(state.AskedCount)) = answered;
    // At most 29 indices are taken, so a free one always turns up.
    do {
        state.CurrentPick = random.Below(kPoolSize);
    } while (state.CurrentPick == answered || IsAsked(state, state.CurrentPick));
    return state.CurrentPick;
}

}  // namespace quiz
