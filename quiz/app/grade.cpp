/*
 * Turns a count into a grade by rising upper bounds; above 30 gives the error text.
 */
#include "quiz/app/grade.h"

namespace quiz {

std::string Grade(int correctCount) {
    if (correctCount < 18) return "2";
    if (correctCount <= 20) return "3";
    if (correctCount <= 23) return "4";
    if (correctCount <= 30) return "5";
    return "ОШИБКА";
}

}  // namespace quiz
