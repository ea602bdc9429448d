/*
 * Holds the two answer rules as plain functions of values, without any window.
 */
#include "course/tests/judging.h"

#include <algorithm>

namespace course {

bool JudgeChoice(const std::vector<int>& ticked, const std::vector<bool>& boxes) {
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        // Box i has number i + 1: with ticked {3}, only boxes[2] may be true.
        const bool wanted = std::find(ticked.begin(), ticked.end(), static_cast<int>(i) + 1) != ticked.end();
        if (boxes[i] != wanted) return false;
    }
    return true;
}

bool JudgeText(const std::vector<std::string>& accepted, const std::string& text) {
    return std::find(accepted.begin(), accepted.end(), text) != accepted.end();
}

}  // namespace course
