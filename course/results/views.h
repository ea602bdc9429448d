#pragma once
// From what the reader read to the views it shows: attempts, gradebook, item analysis.

#include <string>

#include "course/results/workbook.h"

namespace course {

struct ReadOutcome;

struct ViewOptions {
    Counting counting = Counting::Best;
    const Roster* roster = nullptr;
    std::string group;  // only this group when not empty
};

BookViews MakeViews(const ReadOutcome& outcome, const ViewOptions& options);

}  // namespace course
