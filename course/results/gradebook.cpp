/*
 * Turns attempts into the rows of the gradebook. Journal attempts and those made from results
 * files are gathered per student in an ordered map, each student's list for a test is sorted by
 * time, and one attempt is picked by the counting rule. A class list, parsed here from CSV, then
 * adds absent students and marks who is listed, and the rows are sorted last. The journal has to
 * be gathered before the results files, because whether and where a file counts depends on the
 * journal lines already in the map.
 */
#include "course/results/gradebook.h"

#include <unicode/ucasemap.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>

#include "course/results/collation.h"
#include "course/results/reader.h"
#include "records/cp1251.h"

namespace course {
namespace {

// Strips spaces and tabs only; a text of nothing else becomes empty.
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Lowercases UTF-8 by ICU's Russian rules. If ICU fails at any step the text comes back unchanged,
// so callers need no error path.
std::string Lower(const std::string& text) {
    UErrorCode status = U_ZERO_ERROR;
    UCaseMap* map = ucasemap_open("ru", 0, &status);
    // Lowercasing can change the length in bytes, so the buffer has room to spare; a result that
    // still did not fit would set a failure status and return the original.
    std::string out(text.size() * 2 + 4, '\0');
    int32_t n = U_SUCCESS(status)
                    ? ucasemap_utf8ToLower(map, out.data(), static_cast<int32_t>(out.size()), text.data(),
                                           static_cast<int32_t>(text.size()), &status)
                    : 0;
    if (map != nullptr) ucasemap_close(map);
    if (U_FAILURE(status)) return text;
    out.resize(static_cast<std::size_t>(n));
    return out;
}

// RFC 4180 fields of a whole text with `separator`; a quote never closed keeps what it holds.
std::vector<std::pair<int, std::vector<std::string>>> SplitFields(const std::string& text, char separator) {
    std::vector<std::pair<int, std::vector<std::string>>> lines;
    std::vector<std::string> fields;
    std::string field;
    // `any` remembers that a line held a quote or a separator. Without it a line of just "" would
    // look the same as a blank one and be dropped.
    bool quoted = false, any = false;
    // `line` counts line breaks, also those inside quotes; `start` is where the current record
    // began, and is the number returned with it.
    int line = 1, start = 1;
    std::size_t i = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    // Closes a record. Blank lines yield none, but they still count, so later records keep their
    // true line numbers.
    auto end = [&] {
        if (any || !field.empty() || !fields.empty()) {
            fields.push_back(field);
            lines.emplace_back(start, std::move(fields));
        }
        // The vector may just have been moved from; clearing it makes it a known empty one for the
        // next record.
        fields.clear();
        field.clear();
        any = false;
        start = line;
    };
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one, and the second is skipped so that it
            // does not close the field.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                if (c == '\n') ++line;
                field += c;
            }
        } else if (c == '"') {
            quoted = any = true;
        } else if (c == separator) {
            fields.push_back(field);
            field.clear();
            any = true;
        } else if (c == '\n') {
            // Counted before end(), which takes the number as the start of the next record.
            ++line;
            end();
        } else if (c != '\r') {
            field += c;
        }
    }
    // The last line may have no line break after it.
    end();
    return lines;
}

// Dates as yyyy-MM-dd and times as HH:mm:ss have fixed widths, so comparing them as text orders
// them in time.
bool Before(const records::Attempt& a, const records::Attempt& b) {
    return std::tie(a.date, a.time) < std::tie(b.date, b.time);
}

// The quiz is judged by its grade, a single character from 3 to 5. It must be handled first,
// because kPassRight has entries only for indexes 0 to 4.
bool Passed(std::size_t test, const records::Attempt& a) {
    if (test == kQuizColumn) return a.grade.size() == 1 && a.grade[0] >= '3' && a.grade[0] <= '5';
    return a.right >= kPassRight[test];
}

using Key = std::tuple<std::string, std::string, std::string>;  // surname, group, login

// The lists point into the vectors given to BuildGradebook and are valid only while those stay
// unchanged.
struct Student {
    BookRow row;
    std::array<std::vector<const records::Attempt*>, kBookTests> attempts;
    bool courseFromJournal = false;
};

// True for indexes 0 to 4: neither the quiz nor the -1 of an unknown name is a course test.
bool Course(int test) {
    return test >= 0 && static_cast<std::size_t>(test) < kQuizColumn;
}

}  // namespace

// The word must match exactly; another letter case or a trailing blank gives nullopt.
std::optional<Counting> ParseCounting(std::string_view word) {
    if (word == "best") return Counting::Best;
    if (word == "last") return Counting::Last;
    if (word == "first") return Counting::First;
    return std::nullopt;
}

int TestIndex(const std::string& test) {
    for (std::size_t i = 0; i < kBookTests; ++i)
        if (test == kTestNames[i]) return static_cast<int>(i);
    return -1;
}

// For example 3729 seconds give 1:02:09. Negative input is shown as zero.
std::string Clock(long long seconds) {
    if (seconds < 0) seconds = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

Roster ParseRoster(const std::string& text) {
    Roster roster;
    // A list saved by a spreadsheet set to Russian has semicolons.
    const std::string first = text.substr(0, text.find('\n'));
    // Semicolons are chosen only when the first line has one and no comma; a header with both is
    // split at commas.
    const char separator =
        first.find(';') != std::string::npos && first.find(',') == std::string::npos ? ';' : ',';
    const auto lines = SplitFields(text, separator);
    if (lines.empty()) {
        roster.faults.push_back("список пуст");
        return roster;
    }
    int surname = -1, group = -1, login = -1;
    const std::vector<std::string>& header = lines.front().second;
    for (std::size_t c = 0; c < header.size(); ++c) {
        const std::string name = Lower(Trim(header[c]));
        int* column = name == "фамилия" || name == "surname" ? &surname
                      : name == "группа" || name == "group"  ? &group
                      : name == "логин" || name == "login"   ? &login
                                                             : nullptr;
        // When a heading occurs twice, the first column keeps the role.
        if (column != nullptr && *column < 0) *column = static_cast<int>(c);
    }
    if (surname < 0 || group < 0) {
        roster.faults.push_back("в первой строке нет столбцов «Фамилия» и «Группа»");
        return roster;
    }
    for (std::size_t r = 1; r < lines.size(); ++r) {
        const int line = lines[r].first;
        const std::vector<std::string>& fields = lines[r].second;
        // A column the header lacks, or a row too short to reach it, reads as empty.
        auto at = [&](int c) {
            return c >= 0 && static_cast<std::size_t>(c) < fields.size()
                       ? Trim(fields[static_cast<std::size_t>(c)])
                       : "";
        };
        RosterEntry entry{at(surname), at(group), at(login)};
        // Rows with all three fields empty, such as a lone comma, are passed over without a fault.
        if (entry.surname.empty() && entry.group.empty() && entry.login.empty()) continue;
        if (entry.surname.empty()) {
            roster.faults.push_back("строка " + std::to_string(line) + ": нет фамилии");
            continue;
        }
        roster.entries.push_back(std::move(entry));
    }
    return roster;
}

// Makes five attempts of each file, the four sections and the final test, all with the file's one
// date and with no time of day.
std::vector<records::Attempt> AttemptsOfResultsFiles(const std::vector<ReadRow>& rows) {
    std::vector<records::Attempt> out;
    out.reserve(rows.size() * 5);
    for (const ReadRow& row : rows) {
        const records::ResultRecord& r = row.record;
        // dd.MM.yyyy, as the codec checked.
        const std::string date = r.date.substr(6, 4) + "-" + r.date.substr(3, 2) + "-" + r.date.substr(0, 2);
        for (std::size_t t = 0; t < 5; ++t) {
            records::Attempt a;
            a.date = date;
            a.surname = records::FromCp1251(r.surname);
            a.group = records::FromCp1251(r.group);
            a.test = kTestNames[t];
            a.right = r.scores[t];
            a.total = t == 4 ? 15 : 5;
            const std::string& time = r.times[t];  // H:mm:ss
            const std::size_t colon = time.find(':');
            // The hours run up to the first colon and may have more than one digit; minutes and
            // seconds have two each. 1:02:09 gives 3600 + 120 + 9 = 3729.
            a.duration = std::stoll(time.substr(0, colon)) * 3600 +
                         std::stoll(time.substr(colon + 1, 2)) * 60 + std::stoll(time.substr(colon + 4, 2));
            a.file = row.path;
            a.owner = row.owner;
            // In the class folder's layout the file lies in its account's folder.
            if (!row.folder.empty()) a.login = row.owner;
            out.push_back(std::move(a));
        }
    }
    return out;
}

std::vector<records::Attempt> OfGroup(std::vector<records::Attempt> attempts, const std::string& group) {
    if (group.empty()) return attempts;
    std::erase_if(attempts, [&group](const records::Attempt& a) { return !SameName(a.group, group); });
    return attempts;
}

std::vector<BookRow> BuildGradebook(const std::vector<records::Attempt>& journal,
                                    const std::vector<records::Attempt>& resultsFiles,
                                    const BookOptions& options) {
    std::map<Key, Student> students;
    auto student = [&](const records::Attempt& a) -> Student& {
        // Creates the student on first sight. References into a std::map stay valid as it grows,
        // so the pointers taken below hold through later insertions.
        Student& s = students[Key{a.surname, a.group, a.login}];
        s.row.surname = a.surname;
        s.row.group = a.group;
        s.row.login = a.login;
        return s;
    };
    auto wanted = [&](const std::string& group) {
        return options.group.empty() || SameName(group, options.group);
    };
    for (const records::Attempt& a : journal) {
        const int test = TestIndex(a.test);
        if (test < 0 || !wanted(a.group)) continue;
        Student& s = student(a);
        s.attempts[static_cast<std::size_t>(test)].push_back(&a);
        // Quiz lines do not set the flag, so a student whose journal has only the quiz can still
        // take course results from a file.
        if (Course(test)) s.courseFromJournal = true;
    }
    // A results file without an account (the old layout) belongs to the one account that wrote
    // the journal lines of that surname and group.
    for (const records::Attempt& a : resultsFiles) {
        const int test = TestIndex(a.test);
        if (!Course(test) || !wanted(a.group)) continue;
        Student* s = nullptr;
        if (a.login.empty()) {
            // The students of that surname and group stand together in the map, from its empty login
            // on: a look there, not over every student, for each of thousands of files.
            int same = 0;
            // An empty login sorts before any other, so the search lands at the first student of
            // that surname and group, and the loop ends at the first key that differs in either.
            for (auto at = students.lower_bound(Key{a.surname, a.group, ""});
                 at != students.end() && std::get<0>(at->first) == a.surname &&
                 std::get<1>(at->first) == a.group;
                 ++at)
                if (!std::get<2>(at->first).empty()) {
                    s = &at->second;
                    ++same;
                }
            // With no account, or with two or more, the owner is unknown, and the file gets a row
            // of its own with an empty login.
            if (same != 1) s = nullptr;
        }
        if (s == nullptr) s = &student(a);
        // The flag is asked, not the list: several results files of one student still add up when
        // the journal has no course test.
        if (s->courseFromJournal) continue;
        s->attempts[static_cast<std::size_t>(test)].push_back(&a);
    }

    std::vector<BookRow> rows;
    rows.reserve(students.size() + (options.roster != nullptr ? options.roster->entries.size() : 0));
    for (auto& [key, s] : students) {
        for (std::size_t t = 0; t < kBookTests; ++t) {
            auto& list = s.attempts[t];
            // Attempts of the same second keep the order in which they came in.
            std::stable_sort(
                list.begin(), list.end(),
                [](const records::Attempt* a, const records::Attempt* b) { return Before(*a, *b); });
            Mark& mark = s.row.marks[t];
            mark.attempts = static_cast<int>(list.size());
            if (list.empty()) continue;
            const records::Attempt* pick = list.front();
            if (options.counting == Counting::Last) pick = list.back();
            // Shares are compared by cross-multiplying, without division: 4 of 5 against 12 of 15
            // is 60 against 60, a tie. Only a strictly better attempt replaces the pick, so the
            // earliest of equals counts.
            if (options.counting == Counting::Best)
                for (const records::Attempt* a : list)
                    if (static_cast<long long>(a->right) * pick->total >
                        static_cast<long long>(pick->right) * a->total)
                        pick = a;
            mark.counting =
                Counted{pick->date, pick->time, pick->right, pick->total, pick->duration, pick->grade};
            // Passing follows the attempt that counts: under First or Last a pass in another
            // attempt does not help.
            mark.passed = Passed(t, *pick);
            s.row.anyAttempt = true;
        }
        rows.push_back(std::move(s.row));
    }
    if (options.roster != nullptr) {
        // Grows together with `rows`, so that both have the same indexes. Absent students just
        // added are searched too, and an entry listed twice does not add a second row.
        std::vector<bool> listed(rows.size(), false);
        for (const RosterEntry& e : options.roster->entries) {
            if (!wanted(e.group)) continue;
            bool found = false;
            for (std::size_t i = 0; i < rows.size(); ++i) {
                const BookRow& r = rows[i];
                // An entry without a login matches every account with that surname and group, and
                // marks them all as listed.
                if (SameName(r.surname, e.surname) && SameName(r.group, e.group) &&
                    (e.login.empty() || r.login == e.login)) {
                    listed[i] = found = true;
                }
            }
            if (!found) {
                BookRow absent;
                absent.surname = e.surname;
                absent.group = e.group;
                absent.login = e.login;
                absent.anyAttempt = false;
                rows.push_back(std::move(absent));
                listed.push_back(true);
            }
        }
        for (std::size_t i = 0; i < rows.size(); ++i) rows[i].listed = listed[i];
    }
    // Names that differ only in letter case are still different here, so such students stand next
    // to each other but are not merged.
    std::stable_sort(rows.begin(), rows.end(), [](const BookRow& a, const BookRow& b) {
        if (a.group != b.group) return RussianLess(a.group, b.group);
        if (a.surname != b.surname) return RussianLess(a.surname, b.surname);
        return a.login < b.login;
    });
    return rows;
}

// Groups are told apart byte by byte, so two spellings of one group both appear.
std::vector<std::string> Groups(const std::vector<BookRow>& rows) {
    std::vector<std::string> groups;
    for (const BookRow& r : rows)
        if (std::find(groups.begin(), groups.end(), r.group) == groups.end()) groups.push_back(r.group);
    std::stable_sort(groups.begin(), groups.end(), RussianLess);
    return groups;
}

}  // namespace course
