#include "course/results/results_file.h"

#include <algorithm>

#include "course/app/course.h"
#include "course/menu/main_menu.h"
#include "course/results/record_sheet.h"
#include "course/results/summary.h"
#include "forms/application.h"
#include "forms/runtime.h"
#include "forms/save_file.h"

namespace course {

bool ResultsAllowed(const CourseState& state) {
    return Opens(Gate::ResultsFile, state);
}

ResultRecord RecordOf(const CourseState& state) {
    ResultRecord r;
    for (std::size_t i = 0; i < 4; ++i) {
        r.scores[i] = state.Sections[i].Score;
        r.times[i] = forms::FormatLongTime(state.Sections[i].Elapsed);
    }
    r.scores[4] = state.FinalTest.Score;
    r.times[4] = forms::FormatLongTime(state.FinalTest.Elapsed);
    r.date = forms::FormatShortDate(state.SaveTime);
    r.surname = forms::ToCp1251(state.Surname).value_or("?");
    r.group = forms::ToCp1251(state.Group).value_or("?");
    return r;
}

namespace {

std::string FileNameOf(const std::string& surname, const std::string& group) {
    return surname + "-" + group + ".txt";
}

}  // namespace

std::string ResultsNameFault(const std::string& surname, const std::string& group) {
    const std::string name = FileNameOf(surname, group);
    // What a file name cannot hold here or on Windows; '/' and '\' also keep it in this directory.
    const bool bad = std::any_of(name.begin(), name.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < 0x20 || b == 0x7F || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos;
    });
    if (bad)
        return "Фамилия и группа не могут содержать символы / \\ : * ? \" < > | и управляющие символы "
               "(табуляцию, перевод строки): из них составляется имя файла результатов.";
    if (name.size() > forms::kMaxFileName)
        return "Фамилия и группа вместе слишком длинные: из них составляется имя файла результатов, а оно "
               "не может быть длиннее " +
               std::to_string(forms::kMaxFileName) + " байт (русская буква занимает 2 байта). Сократите их.";
    return {};
}

std::string ResultsFileName(const std::string& surname, const std::string& group) {
    const std::string name = FileNameOf(surname, group);
    const std::string fault = ResultsNameFault(surname, group);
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
    state.SaveTime = app.clock().Now();
    forms::Memo& sheet = course.sheet->Sheet();
    const std::vector<std::string> lines = EncodeRecord(RecordOf(state));
    for (std::size_t i = 0; i < lines.size(); ++i) sheet.Set(static_cast<int>(i), lines[i]);

    sheet.SaveToFile(ResultsFileName(state.Surname, state.Group));
    course.unsaved = {};

    app.dialogs().Information(kResultsWritten);
    course.summary->Fill();
    Course::Go(*course.menu, *course.summary);
}

}  // namespace course
