#pragma once
// The teacher's workbook (Office Open XML, .xlsx): the gradebook, every attempt of the course
// and of the quiz, and the item analysis, with scores as numbers, dates as dates and
// durations as [h]:mm:ss times, so a spreadsheet opens it with a double click, no import.

#include <string>
#include <vector>

#include "course/results/gradebook.h"
#include "course/results/items.h"
#include "records/journal.h"

namespace course {

struct BookViews {
    std::vector<BookRow> book;
    std::vector<records::Attempt> attempts;  // course and quiz, in reading order
    std::vector<ItemRow> items;
};

// Writes the workbook aside and moves it into place when whole, so a failure leaves an earlier
// file as it was. Gives "" when written, else the reason in Russian.
std::string WriteWorkbook(const std::string& path, const BookViews& views);

// The text of a gradebook row's note: «нет попыток», «нет в списке», or both empty.
std::string BookNote(const BookRow& row);

}  // namespace course
