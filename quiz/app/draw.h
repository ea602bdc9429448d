#pragma once

#include "quiz/app/quiz_state.h"

namespace forms {
class Random;
}

// The random draw of questions without repetition within one test.
namespace quiz {

bool IsAsked(const QuizState& state, int index);

// The first question of a test: reseeds and draws; CurrentPick is left alone.
int DrawFirst(forms::Random& random);
// Frees every slot, then records the first question in slot AskedCount.
void StartAskedList(QuizState& state, int first);

// After the answer to `answered` has been counted (AskedCount < 30): reseeds once,
// records `answered` in slot AskedCount and draws until an index is neither
// `answered` nor asked. The result is left in CurrentPick too.
int DrawNext(QuizState& state, forms::Random& random, int answered);

}  // namespace quiz
