#pragma once

#include <map>
#include <set>
#include <string>

#include "quiz/pages/pool.h"

namespace quiz {

// What the student set on a question window, read from its answer controls.
struct Answer {
    int selected = 0;                    // RadioButtonN selected; 0: none
    int itemIndex = -1;                  // RadioGroup1 item; -1: none
    std::set<int> ticked{};              // CheckBoxN ticked
    std::map<int, std::string> texts{};  // EditN -> its whole text
};

// One rule per kind.
bool JudgeRadioChoice(const PoolRow& row, const Answer& answer);  // also PictureChoice
bool JudgeGroupChoice(const PoolRow& row, const Answer& answer);
bool JudgeCheckChoice(const PoolRow& row, const Answer& answer);
bool JudgeTextEntry(const PoolRow& row, const Answer& answer);

// The rule of the row's kind.
bool IsCorrect(const PoolRow& row, const Answer& answer);

}  // namespace quiz
