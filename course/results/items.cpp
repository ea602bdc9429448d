/*
 * Turns a list of test attempts into one statistics row per question window. One attempt is first
 * picked for each student and test by the counting rule, and its answers are then gathered by test
 * and window. Each gathered set gives the share right, the most frequent wrong answer and, with
 * enough answers, a discrimination index; the marks are set from the share and the index. Rows
 * come out sorted by test, then by window with digit runs compared as numbers.
 */
#include "course/results/items.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace course {
namespace {

using Key = std::tuple<std::string, std::string, std::string, std::string>;  // surname, group, login, test

// Cross-multiplying compares the shares without rounding: 3 of 5 and 6 of 10 give 30 against 30,
// so neither is better. long long keeps the products from overflowing int.
bool Better(const records::Attempt& a, const records::Attempt& b) {
    return static_cast<long long>(a.right) * b.total > static_cast<long long>(b.right) * a.total;
}

double Score(const records::Attempt& a) {
    return a.total > 0 ? static_cast<double>(a.right) / a.total : 0.0;
}

// TVopros1_11 after TVopros1_2, TForm10 after TForm9.
bool NaturalLess(const std::string& a, const std::string& b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const bool da = a[i] >= '0' && a[i] <= '9', db = b[j] >= '0' && b[j] <= '9';
        if (da && db) {
            std::size_t ei = i, ej = j;
            while (ei < a.size() && a[ei] >= '0' && a[ei] <= '9') ++ei;
            while (ej < b.size() && b[ej] >= '0' && b[ej] <= '9') ++ej;
            const std::string na = a.substr(i, ei - i), nb = b.substr(j, ej - j);
            // The longer run of digits counts as the larger number, so 2 comes before 10 with no
            // conversion to an integer. Leading zeros add length: 007 sorts after 10.
            if (na.size() != nb.size()) return na.size() < nb.size();
            if (na != nb) return na < nb;
            i = ei;
            j = ej;
        } else {
            if (a[i] != b[j]) return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    return a.size() - i < b.size() - j;
}

}  // namespace

std::string ItemNote(const ItemRow& row) {
    if (row.tooEasy) return "слишком лёгкий";
    if (row.tooHard) return "слишком трудный";
    if (row.weak) return "плохо различает";
    return "";
}

// The pointers lead into `attempts`, which must outlive the result and not be resized. Their order
// is that of each key's first appearance in the list, whichever attempt is picked.
std::vector<const records::Attempt*> CountingAttempts(const std::vector<records::Attempt>& attempts,
                                                      Counting counting) {
    std::map<Key, const records::Attempt*> pick;
    std::vector<Key> order;
    for (const records::Attempt& a : attempts) {
        const Key key{a.surname, a.group, a.login, a.test};
        auto [it, added] = pick.emplace(key, &a);
        if (added) {
            order.push_back(key);
            continue;
        }
        const records::Attempt& held = *it->second;
        // Date and time are compared as text, which follows the calendar for fixed-width,
        // year-first values. On equal times First keeps the held attempt and Last takes the one
        // further down the list; Best looks at the time when neither share is better.
        const bool earlier = std::tie(a.date, a.time) < std::tie(held.date, held.time);
        if ((counting == Counting::First && earlier) || (counting == Counting::Last && !earlier) ||
            (counting == Counting::Best && (Better(a, held) || (!Better(held, a) && earlier))))
            it->second = &a;
    }
    std::vector<const records::Attempt*> out;
    for (const Key& key : order) out.push_back(pick[key]);
    return out;
}

std::vector<ItemRow> AnalyseItems(const std::vector<records::Attempt>& attempts, Counting counting) {
    struct Seen {
        ItemRow row;
        std::vector<std::pair<double, bool>> answers;  // the attempt's score, this answer right
        std::vector<std::pair<std::string, int>> wrong;
    };
    std::map<std::pair<std::string, std::string>, Seen> items;
    for (const records::Attempt* a : CountingAttempts(attempts, counting)) {
        for (const records::AnswerItem& answer : a->answers) {
            Seen& seen = items[{a->test, answer.window}];
            seen.row.test = a->test;
            seen.row.window = answer.window;
            ++seen.row.asked;
            seen.row.right += answer.right ? 1 : 0;
            seen.answers.emplace_back(Score(*a), answer.right);
            if (answer.right) continue;
            const std::string given = records::UntypedAnswer(answer.answer);
            auto it = std::find_if(seen.wrong.begin(), seen.wrong.end(),
                                   [&](const auto& w) { return w.first == given; });
            if (it == seen.wrong.end())
                seen.wrong.emplace_back(given, 1);
            else
                ++it->second;
        }
    }
    std::vector<ItemRow> rows;
    for (auto& [key, seen] : items) {
        ItemRow& row = seen.row;
        // Strictly greater, so of equally frequent wrong answers the one met first stays.
        for (const auto& [given, count] : seen.wrong)
            if (count > row.wrongCount) row.wrongAnswer = given, row.wrongCount = count;
        const auto n = static_cast<int>(seen.answers.size());
        if (n >= kFewestForIndex) {
            // Highest scores first; equal scores keep the order of CountingAttempts, which can
            // decide who falls into an end group.
            std::stable_sort(seen.answers.begin(), seen.answers.end(),
                             [](const auto& x, const auto& y) { return x.first > y.first; });
            // Ten answers give lround(2.7) = 3 at each end: 3 right above and 0 below make an
            // index of 1, the reverse -1.
            const int group = std::max(1, static_cast<int>(std::lround(kGroupShare * n)));
            int upper = 0, lower = 0;
            for (int i = 0; i < group; ++i) {
                upper += seen.answers[static_cast<std::size_t>(i)].second ? 1 : 0;
                lower += seen.answers[static_cast<std::size_t>(n - 1 - i)].second ? 1 : 0;
            }
            row.index = static_cast<double>(upper - lower) / group;
        }
        const double share = row.Share();
        // Both bounds are strict: 19 of 20 is not too easy, 3 of 10 not too hard.
        row.tooEasy = share > kTooEasy;
        row.tooHard = share < kTooHard;
        // All or none right leave nothing to separate: the difficulty says it already.
        row.weak = !row.tooEasy && !row.tooHard && row.index && *row.index < kWeakIndex;
        row.teaches = TeachingOf(row.window);
        rows.push_back(std::move(row));
    }
    std::stable_sort(rows.begin(), rows.end(), [](const ItemRow& a, const ItemRow& b) {
        const int ta = TestIndex(a.test), tb = TestIndex(b.test);
        // As unsigned, a negative index becomes a huge one, so such a test goes after those with
        // an index from 0 up.
        if (ta != tb) return static_cast<unsigned>(ta) < static_cast<unsigned>(tb);
        if (a.test != b.test) return a.test < b.test;
        return NaturalLess(a.window, b.window);
    });
    return rows;
}

}  // namespace course
