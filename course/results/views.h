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

// What looks wrong about where a row came from (two accounts writing one name, a file not its
// folder's owner's...), one note per flag, for the teacher to check.
struct Note {
    std::string where, owner, flag;
};
std::vector<Note> NotesOf(const ReadOutcome& outcome);

}  // namespace course
