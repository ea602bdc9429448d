#pragma once

#include <string>

#include "course/results/reader.h"

namespace course {

// A class overview of what the reader read, as one self-contained HTML page (inline
// style and SVG; no script, no link out): each section's average and pass count, the
// final test's scores as a bar chart, the time per section, the table of students, the
// quiz journal's grades when one was read, and the files refused.
std::string FormatReport(const ReadOutcome& outcome);

}  // namespace course
