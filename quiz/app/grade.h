#pragma once

#include <string>

namespace quiz {

// The grade shown on the result window for a number of correct answers.
std::string Grade(int correctCount);

}  // namespace quiz
