#pragma once
// The class report: one self-contained HTML page with no script, a part per group (its summary,
// gradebook and charts), then the item analysis. It arranges what the views hold and sums
// them up; it reads nothing itself. Prints on A4 landscape and reads on a phone.

#include <string>
#include <vector>

#include "course/results/workbook.h"

namespace course {

struct Refusal;

struct ReportInput {
    BookViews views;
    std::vector<Refusal> refusals;
    Counting counting = Counting::Best;
    bool roster = false;  // a class list was given
};

std::string FormatClassReport(const ReportInput& input);

// HTML text of any bytes: valid UTF-8, every markup character escaped.
std::string HtmlText(const std::string& text);

}  // namespace course
