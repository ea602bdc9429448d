#pragma once
// What the tests of the gradebook and the class report build their journals from.

#include <string>

namespace course::testing {

// The questions of each test, as the programs ask them.
inline int QuestionsOf(const std::string& test) {
    return test == "Итоговый тест" ? 15 : test == "Тест OSI" ? 30 : 5;
}

// The grade the quiz journals for `right` of its thirty; blank for the course's tests.
inline std::string GradeOf(const std::string& test, int right) {
    if (test != "Тест OSI") return "";
    return std::to_string(right >= 27 ? 5 : right >= 22 ? 4 : right >= 16 ? 3 : 2);
}

}  // namespace course::testing
