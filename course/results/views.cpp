#include "course/results/views.h"

#include <set>
#include <tuple>

#include "course/results/reader.h"

namespace course {
namespace {

// dd.MM.yyyy, as older journals wrote it, to YYYY-MM-DD; anything else as it stands.
std::string IsoDate(const std::string& date) {
    if (date.size() == 10 && date[2] == '.' && date[5] == '.')
        return date.substr(6, 4) + "-" + date.substr(3, 2) + "-" + date.substr(0, 2);
    return date;
}

std::vector<records::Attempt> JournalAttempts(const std::vector<JournalRow>& journal) {
    std::vector<records::Attempt> out;
    for (const JournalRow& row : journal) {
        records::Attempt a;
        a.date = IsoDate(row.date);
        a.time = row.time;
        a.surname = row.surname;
        a.group = row.group;
        a.test = kTestNames[kQuizColumn];
        try {
            a.right = std::stoi(row.right);
        } catch (...) {
            a.right = 0;
        }
        a.total = 30;
        a.grade = row.grade;
        a.file = row.path;
        out.push_back(std::move(a));
    }
    return out;
}

}  // namespace

BookViews MakeViews(const ReadOutcome& outcome, const ViewOptions& options) {
    const std::vector<records::Attempt> journal = OfGroup(JournalAttempts(outcome.journal), options.group);
    const std::vector<records::Attempt> files = OfGroup(AttemptsOfResultsFiles(outcome.rows), options.group);
    BookViews views;
    views.book = BuildGradebook(journal, files, {options.counting, options.roster, options.group});
    // Every attempt once: a results file only where no journal holds that student's course.
    std::set<std::tuple<std::string, std::string>> inJournal;
    for (const records::Attempt& a : journal)
        if (TestIndex(a.test) >= 0 && TestIndex(a.test) < static_cast<int>(kQuizColumn))
            inJournal.emplace(a.surname, a.group);
    views.attempts = journal;
    for (const records::Attempt& a : files)
        if (!inJournal.contains({a.surname, a.group})) views.attempts.push_back(a);
    views.items = AnalyseItems(journal, options.counting);
    return views;
}

}  // namespace course
