#pragma once

#include <string>

#include "course/app/course_state.h"
#include "records/codec.h"
#include "records/names.h"

namespace course {

class Course;

inline constexpr const char* kResultsRefused =
    "Ваш результат слишком низкий. Необходимо пройти все тесты минимум на 3 балла";
inline constexpr const char* kResultsWritten = "Результат записан";

// Every section at 3 or more and the final test at 9 or more.
bool ResultsAllowed(const CourseState& state);

// The record of the state, times and date in the Russian formats whatever the region.
records::ResultRecord RecordOf(const CourseState& state);

// Why no results file can be named after this student; registration refuses such a name
// before any test is taken, the save again, and the reader refuses a file that has one.
using records::ResultsNameFault;

// "Surname-Group.txt" in the current directory. Throws forms::InOutError for a name that
// no file system could hold or that would lead out of the current directory.
std::string ResultsFileName(const std::string& surname, const std::string& group);

// "Записать в файл": the gate, the sheet, the file, the summary.
void WriteResults(Course& course);

}  // namespace course
