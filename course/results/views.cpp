/*
 * Turns what the reader read into the gradebook, item analysis and attempt list, and into notes
 * for the teacher. MakeViews filters journal attempts and results-file attempts by the same group,
 * then builds the views from these two lists. NotesOf works on the unfiltered rows.
 */
#include "course/results/views.h"

#include <set>
#include <tuple>
#include <utility>

#include "course/results/reader.h"

namespace course {

BookViews MakeViews(const ReadOutcome& outcome, const ViewOptions& options) {
    std::vector<records::Attempt> read;
    read.reserve(outcome.journal.size());
    for (const JournalRow& row : outcome.journal) read.push_back(row.attempt);
    std::vector<records::Attempt> journal = OfGroup(std::move(read), options.group);
    std::vector<records::Attempt> files = OfGroup(AttemptsOfResultsFiles(outcome.rows), options.group);
    BookViews views;
    views.book = BuildGradebook(journal, files, {options.counting, options.roster, options.group});
    views.items = AnalyseItems(journal, options.counting);
    // Every attempt once: a results file only where no journal holds that student's course.
    std::set<std::tuple<std::string, std::string>> inJournal;
    // Only the course's tests count: a student whose journal holds just the quiz still gets the
    // attempts of the results file.
    for (const records::Attempt& a : journal)
        if (TestIndex(a.test) >= 0 && TestIndex(a.test) < static_cast<int>(kQuizColumn))
            inJournal.emplace(a.surname, a.group);
    // Moved only now, because the gradebook and the item analysis above read the same vector.
    views.attempts = std::move(journal);
    views.attempts.reserve(views.attempts.size() + files.size());
    for (records::Attempt& a : files)
        if (!inJournal.contains({a.surname, a.group})) views.attempts.push_back(std::move(a));
    return views;
}

std::vector<Note> NotesOf(const ReadOutcome& outcome) {
    std::vector<Note> notes;
    for (const ReadRow& row : outcome.rows)
        for (const std::string& flag : row.flags) notes.push_back({row.path, row.owner, flag});
    // A journal holds many attempts, so the date, time, surname and test are added to the file
    // name to tell which one is meant.
    for (const JournalRow& row : outcome.journal)
        for (const std::string& flag : row.flags)
            notes.push_back({row.attempt.file + " (" + row.attempt.date + " " + row.attempt.time + ", " +
                                 row.attempt.surname + ", " + row.attempt.test + ")",
                             row.owner, flag});
    return notes;
}

}  // namespace course
