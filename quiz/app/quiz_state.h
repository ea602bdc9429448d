#pragma once

#include <array>
#include <vector>

#include "records/journal.h"

namespace quiz {

inline constexpr int kPoolSize = 95;    // pool indices 0..94; index k is shown by TForm(k + 2)
inline constexpr int kTestLength = 30;  // answers in one test
inline constexpr int kFreeSlot = 99;    // outside the pool, so it never matches a drawn index

// The counters of the test under way, owned by the main window.
struct QuizState {
    int CorrectCount = 0;
    int AskedCount = 0;
    int CurrentPick = 0;
    // Pool indices used in this test; slot 30 is never written, the scan still covers it.
    std::array<int, kTestLength + 1> AskedList{};
    double StartTime = 0;                      // when the first question was shown
    std::vector<records::AnswerItem> Answers;  // in the order asked
};

}  // namespace quiz
