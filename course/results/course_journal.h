#pragma once

namespace course {

class Course;
struct SectionTest;

// A finished test (counter 1 to 4: that section; 0: the final test), pass or fail, as one
// line of course-journal.csv in the account's folder. Nothing without a results folder. A line
// that cannot be written is reported in the error box; the result on the screen stands.
void RecordAttempt(Course& course, const SectionTest& test, int counter);

}  // namespace course
