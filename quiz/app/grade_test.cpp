/*
 * Checks the grade text at both edges of each range of right answers, and that 31, one past the
 * last mark, gives the error word.
 */
#include "quiz/app/grade.h"

#include <gtest/gtest.h>

namespace quiz {
namespace {

TEST(Grade, BoundariesOfEachGrade) {
    const std::pair<int, const char*> cases[] = {
        {0, "2"}, {17, "2"}, {18, "3"}, {20, "3"}, {21, "4"}, {23, "4"}, {24, "5"}, {30, "5"}, {31, "ОШИБКА"},
    };
    for (const auto& [correct, grade] : cases) {
        SCOPED_TRACE(correct);
        EXPECT_EQ(Grade(correct), grade);
    }
}

}  // namespace
}  // namespace quiz
