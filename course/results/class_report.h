#pragma once
// The class report: one self-contained HTML page with no script, a part per group (its summary,
// gradebook and charts), then the item analysis. It arranges what the views hold and sums
// them up; it reads nothing itself. Prints on A4 landscape and reads on a phone.

#include <string>
#include <vector>

#include "course/results/reader.h"
#include "course/results/views.h"
#include "course/results/workbook.h"

namespace course {

struct ReportInput {
    BookViews views;
    std::vector<Refusal> refusals;
    Counting counting = Counting::Best;
    bool roster = false;  // a class list was given
    std::vector<Note> notes;
};

std::string FormatClassReport(const ReportInput& input);

// The report of what was read, as `course-results --report` writes it.
std::string FormatReport(const ReadOutcome& outcome, const ViewOptions& options = {});

// HTML text of any bytes: valid UTF-8, every markup character escaped.
std::string HtmlText(const std::string& text);

}  // namespace course
