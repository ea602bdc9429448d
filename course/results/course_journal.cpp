/*
 * Builds one journal attempt from the finished test and the course state, appends it through the
 * account, and tells the student in an error box when the append fails.
 */
#include "course/results/course_journal.h"

#include "course/app/course.h"
#include "records/clock.h"
#include "records/error.h"
#include "records/journal.h"

namespace course {

void RecordAttempt(Course& course, const SectionTest& test, int counter) {
    if (!course.account) return;
    // The end of the test dates the line, not the moment of writing.
    const records::CivilTime end = records::CivilFromDateTime(test.EndTime);
    records::Attempt attempt;
    attempt.date = records::IsoDate(end);
    attempt.time = records::IsoTime(end);
    attempt.login = course.account->Login();
    attempt.surname = course.state.Surname;
    attempt.group = course.state.Group;
    attempt.test = counter == 0 ? records::kFinalTest : records::SectionTestName(counter);
    attempt.right = test.Score;
    // The total is the number of answers kept, so it agrees with the list written beside it.
    attempt.total = static_cast<int>(test.Answers.size());
    attempt.duration = records::DurationSeconds(test.Elapsed);
    attempt.answers = test.Answers;
    try {
        course.account->Append(records::kCourseJournal, attempt);
    } catch (const records::InOutError& e) {
        course.app.dialogs().Error(std::string(e.what()) +
                                   "\nРезультат на экране верен: покажите его преподавателю.");
    }
}

}  // namespace course
