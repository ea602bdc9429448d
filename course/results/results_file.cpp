/*
 * Saves the student's results from the menu: it checks the scores, encodes the state into lines on
 * the record sheet and writes the sheet to a file named after the student. A refused name or a
 * failed write leaves by an exception, so the results still count as unsaved and the menu stays
 * for another try.
 */
#include "course/results/results_file.h"

#include "course/app/course.h"
#include "course/menu/main_menu.h"
#include "course/results/record_sheet.h"
#include "course/results/summary.h"
#include "forms/application.h"
#include "forms/runtime.h"

namespace course {

bool ResultsAllowed(const CourseState& state) {
    return Opens(Gate::ResultsFile, state);
}

records::ResultRecord RecordOf(const CourseState& state) {
    records::ResultRecord r;
    for (std::size_t i = 0; i < 4; ++i) {
        r.scores[i] = state.Sections[i].Score;
        r.times[i] = forms::FormatLongTime(state.Sections[i].Elapsed);
    }
    r.scores[4] = state.FinalTest.Score;
    r.times[4] = forms::FormatLongTime(state.FinalTest.Elapsed);
    r.date = forms::FormatShortDate(state.SaveTime);
    // A character outside Windows-1251 cannot be written, so the whole name becomes "?".
    r.surname = forms::ToCp1251(state.Surname).value_or("?");
    r.group = forms::ToCp1251(state.Group).value_or("?");
    return r;
}

std::string ResultsFileName(const std::string& surname, const std::string& group) {
    const std::string name = records::ResultsFileNameOf(surname, group);
    const std::string fault = records::ResultsNameFault(surname, group);
    if (!fault.empty()) throw forms::InOutError("Не удалось создать файл «" + name + "». " + fault);
    return name;
}

void WriteResults(Course& course) {
    forms::Application& app = course.app;
    CourseState& state = course.state;
    if (!ResultsAllowed(state)) {
        app.dialogs().Information(kResultsRefused);
        return;
    }
    // Set before RecordOf, which takes the date of the record from it.
    state.SaveTime = app.clock().Now();
    forms::Memo& sheet = course.sheet->Sheet();
    const std::vector<std::string> lines = records::EncodeRecord(RecordOf(state));
    for (std::size_t i = 0; i < lines.size(); ++i) sheet.Set(static_cast<int>(i), lines[i]);

    sheet.SaveToFile(ResultsFileName(state.Surname, state.Group));
    // Reached only once the file is written, so a failed save still warns before closing.
    course.unsaved = {};

    app.dialogs().Information(kResultsWritten);
    course.summary->Fill();
    Course::Go(*course.menu, *course.summary);
}

}  // namespace course
