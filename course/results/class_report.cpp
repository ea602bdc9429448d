/*
 * Turns the results read from files into one HTML page with its style sheet and SVG charts inline.
 * FormatReport builds the views and notes and passes them to FormatClassReport, which picks out
 * the rows of each group, reduces them with Sum and hands rows and summary to the table and chart
 * builders. Questions, notes and refused files follow after the groups. The page grows by string
 * concatenation, so text from the data must go through HtmlText exactly once: Cell expects
 * finished HTML, while Bars escapes its labels and values itself. Marks are addressed by column, 0
 * to 4 for the course's tests and kQuizColumn for the OSI quiz.
 */
#include "course/results/class_report.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "course/results/collation.h"
#include "course/results/reader.h"

namespace course {
namespace {

// The captions of the course's main menu, which name the five tests.
constexpr std::array<const char*, 5> kCaptions = {"Общая информация", "Физический уровень",
                                                  "Канальный уровень", "Сетевой уровень", "Итоговый тест"};
// Column heads of the gradebook, long and, for a phone, short.
constexpr std::array<const char*, kBookTests> kShort = {"Разд. 1", "Разд. 2", "Разд. 3",
                                                        "Разд. 4", "Итог",    "OSI"};
// The order here and in kShort must follow BookRow::marks, since BookTable prints entry t of both
// above marks[t].
constexpr std::array<const char*, kBookTests> kShorter = {"Р1", "Р2", "Р3", "Р4", "Ит.", "OSI"};
// Highest score of each course test, printed after the average as in \"4,3 из 5\". The 15 goes
// with the 16 slots, 0 to 15, that Summary::finals and FinalChart use.
constexpr std::array<int, 5> kMost = {5, 5, 5, 5, 15};

// Print: A4 landscape, headers repeat on every page, no heading left at a page foot, page
// numbers at the foot; a group's gradebook of 30 fits one page. Screen: one column that
// reads from a 390 px phone to a 1920 px monitor; charts scale with it.
constexpr const char* kStyle = R"(
:root { --ink: #222; --muted: #555; --line: #c8c8c8; --head: #eef2f0; }
* { box-sizing: border-box; }
body { font-family: "DejaVu Sans", "Liberation Sans", Arial, sans-serif; margin: 0 auto; padding: 16px clamp(8px, 3vw, 32px);
       max-width: 1400px; color: var(--ink); font-size: 15px; line-height: 1.35; }
h1 { font-size: clamp(20px, 4vw, 28px); margin: 8px 0 4px; }
h2 { font-size: clamp(17px, 3vw, 22px); margin: 28px 0 8px; border-bottom: 2px solid #9ab; padding-bottom: 3px; }
h3 { font-size: 16px; margin: 20px 0 6px; }
h1, h2, h3 { break-after: avoid; page-break-after: avoid; overflow-wrap: anywhere; }
.lead { color: var(--muted); margin: 4px 0 10px; }
.wide { overflow-x: auto; max-width: 100%; }
table { border-collapse: collapse; font-size: 14px; margin: 4px 0 8px; }
thead { display: table-header-group; }
tr { break-inside: avoid; page-break-inside: avoid; }
th, td { border: 1px solid var(--line); padding: 3px 6px; vertical-align: top; }
th { background: var(--head); text-align: left; font-weight: bold; }
td.n, th.n { text-align: right; font-variant-numeric: tabular-nums; }
td.n { white-space: nowrap; }
td.done { color: #2d6e47; }
td.low { color: #b00020; font-weight: bold; }
td.none { color: var(--muted); }
td.name { min-width: 7em; max-width: 24em; overflow-wrap: anywhere; }
.short { display: none; }
td.wrap { max-width: 28em; overflow-wrap: anywhere; }
small { color: var(--muted); font-weight: normal; }
small.login { white-space: nowrap; }
tbody tr:nth-child(even) td { background: #fafafa; }
tr.marked td { background: #fff4e0 !important; }
.note { color: #8a4b00; font-weight: bold; }
.group { break-before: page; page-break-before: always; }
.group:first-of-type { break-before: auto; page-break-before: auto; }
.charts { display: flex; flex-wrap: wrap; gap: 12px 32px; align-items: flex-start; }
.chart { flex: 1 1 320px; min-width: 0; max-width: 640px; break-inside: avoid; page-break-inside: avoid; }
.chart h3 { margin-top: 8px; }
.chart svg { display: block; width: 100%; height: auto; }
svg text { font-family: "DejaVu Sans", "Liberation Sans", Arial, sans-serif; font-size: 12px; fill: #222; }
.bars { display: grid; grid-template-columns: minmax(0, 1fr); gap: 2px; }
.bars .label { overflow-wrap: anywhere; margin-top: 4px; }
.bars .bar { display: flex; flex-wrap: wrap; align-items: center; gap: 2px 8px; min-width: 0; }
.bars .bar svg { flex: 1 1 120px; min-width: 60px; height: 14px; }
.bars .value { flex: 0 1 auto; min-width: 0; overflow-wrap: anywhere; font-variant-numeric: tabular-nums; font-size: 13px; }
.refused li { margin: 2px 0; overflow-wrap: anywhere; }
@media (max-width: 600px) {
  body { font-size: 14px; }
  table { font-size: 12px; }
  th, td { padding: 2px 3px; }
  .no, .long { display: none; }
  table.cards, table.cards tbody, table.cards tr, table.cards td { display: block; width: 100%; }
  table.cards thead { display: none; }
  table.cards tr { border: 1px solid var(--line); margin: 0 0 6px; }
  table.cards td { border: 0; border-top: 1px solid #eee; display: flex; gap: 8px; justify-content: space-between;
                   text-align: right; white-space: normal; max-width: none; }
  table.cards td::before { content: attr(data-label); color: var(--muted); text-align: left; flex: 0 0 auto; max-width: 55%; }
  table.cards td.title { font-weight: bold; border-top: 0; }
  table.cards td:empty { display: none; }
  .short { display: inline; }
}
@page { size: A4 landscape; margin: 10mm 10mm 14mm;
        @bottom-center { content: "Страница " counter(page) " из " counter(pages); font-size: 9pt; color: #555; } }
@media print {
  body { max-width: none; padding: 0; font-size: 9pt; line-height: 1.2; }
  h1 { font-size: 15pt; margin: 0 0 2px; }
  h2 { font-size: 12pt; margin: 0 0 3px; }
  h3 { font-size: 10pt; margin: 6px 0 2px; }
  .lead { margin: 2px 0 4px; }
  .wide { overflow: visible; }
  table { font-size: 8pt; line-height: 1.15; width: 100%; margin: 2px 0 4px; }
  th, td { padding: 0 4px; }
  td.name { max-width: 60mm; }
  h2 { margin-top: 0; }
  .chart { max-width: 48%; }
  .bars .value { font-size: 8pt; }
}
)";

std::string Decimal(double value) {
    const long long tenths = std::llround(value * 10);
    return std::to_string(tenths / 10) + "," + std::to_string(tenths % 10);
}

// Two decimals with the comma, a minus for a negative index.
std::string Hundredths(double value) {
    // The sign comes from the rounded number, so -0.004 prints as \"0,00\" without a minus. For
    // -0.05, h is -5 and a is 5, and the added zero makes \"−0,05\".
    const long long h = std::llround(value * 100);
    const long long a = h < 0 ? -h : h;
    return std::string(h < 0 ? "−" : "") + std::to_string(a / 100) + "," + (a % 100 < 10 ? "0" : "") +
           std::to_string(a % 100);
}

// Takes a share from 0 to 1 and rounds to a whole per cent: 2 of 3 gives \"67 %\".
std::string Percent(double share) {
    return std::to_string(std::llround(share * 100)) + " %";
}

// "YYYY-MM-DD" as the Russian dd.MM.yyyy.
std::string RussianDate(const std::string& date) {
    // Checks the length and the two dashes, not the digits. Text of another shape, the empty
    // string included, comes back unchanged.
    if (date.size() != 10 || date[4] != '-' || date[7] != '-') return date;
    return date.substr(8, 2) + "." + date.substr(5, 2) + "." + date.substr(0, 4);
}

// Picks the Russian noun form for a count of zero or more. The last digit decides, except that 11
// to 14 take the third form: 21 gives one, 22 gives few, 5, 12 and 111 give many.
std::string Plural(long long n, const char* one, const char* few, const char* many) {
    const long long d = n % 10, h = n % 100;
    if (d == 1 && h != 11) return one;
    if (d >= 2 && d <= 4 && (h < 12 || h > 14)) return few;
    return many;
}

// Bars laid out by the page, each bar a scaling SVG and each label page text, so that a
// label wraps and is never cut whatever the width.
struct Bar {
    // Plain text, escaped by Bars; callers must not escape it beforehand.
    std::string label, value;
    double share;  // of the longest bar, 0..1
    const char* colour;
};
std::string Bars(const std::string& title, const std::vector<Bar>& bars) {
    std::string out = "<div class=\"bars\" role=\"img\" aria-label=\"" + HtmlText(title) + "\">\n";
    for (const Bar& b : bars) {
        // The drawing is 1000 units wide, so a share of 0.25 becomes 250. Clamping keeps a bar
        // inside its track, and preserveAspectRatio \"none\" lets the width stretch while the
        // style sheet fixes the height.
        const long long length = std::llround(std::clamp(b.share, 0.0, 1.0) * 1000);
        out += "<div class=\"label\">" + HtmlText(b.label) + "</div><div class=\"bar\">" +
               "<svg viewBox=\"0 0 1000 16\" preserveAspectRatio=\"none\" aria-hidden=\"true\">"
               "<rect x=\"0\" y=\"0\" width=\"1000\" height=\"16\" fill=\"#eef1f4\"/>"
               "<rect x=\"0\" y=\"0\" width=\"" +
               std::to_string(length) + "\" height=\"16\" fill=\"" + b.colour +
               "\"/></svg><span class=\"value\">" + HtmlText(b.value) + "</span></div>\n";
    }
    return out + "</div>\n";
}

// Columns of the final test's scores 0 to 15, in a drawing that scales to its box; every
// label lies inside the drawing's own bounds.
std::string FinalChart(const std::array<int, 16>& finals) {
    // Starting from 1 avoids a division by zero when no score was counted.
    const int most = std::max(1, *std::max_element(finals.begin(), finals.end()));
    constexpr int kLeft = 6, kBar = 20, kGap = 5, kTop = 18, kHeight = 120;
    // Margins of 6 on both sides and 16 bars of 20 with gaps of 5, less the gap after the last
    // bar: 12 + 400 - 5 = 407.
    const int width = kLeft * 2 + 16 * (kBar + kGap) - kGap;
    std::string out = "<svg viewBox=\"0 0 " + std::to_string(width) + " " +
                      std::to_string(kTop + kHeight + 20) +
                      "\" role=\"img\" aria-label=\"Баллы итогового теста\">\n";
    out += "<line x1=\"0\" y1=\"" + std::to_string(kTop + kHeight) + "\" x2=\"" + std::to_string(width) +
           "\" y2=\"" + std::to_string(kTop + kHeight) + "\" stroke=\"#666\"/>\n";
    for (int s = 0; s <= 15; ++s) {
        const int count = finals[static_cast<std::size_t>(s)];
        // The highest count fills the full 120 units and the others scale by integer division.
        // With a highest count of 3, a count of 2 gives h = 80 and y = 18 + 120 - 80 = 58.
        const int h = count * kHeight / most;
        const int x = kLeft + s * (kBar + kGap);
        const int y = kTop + kHeight - h;
        // The colour changes at the pass mark of the final test. The legend in GroupCharts states
        // that mark as plain text, so a change to kPassRight[4] needs one there too.
        out += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
               std::to_string(kBar) + "\" height=\"" + std::to_string(h) + "\" fill=\"" +
               (s >= kPassRight[4] ? "#3a8f5c" : "#c98a3a") + "\"/>\n";
        // An empty column gets no number above it but keeps its score below. The 18 units of kTop
        // leave room for the number over the highest bar, whose text sits at y = 14.
        if (count > 0)
            out += "<text x=\"" + std::to_string(x + kBar / 2) + "\" y=\"" + std::to_string(y - 4) +
                   "\" text-anchor=\"middle\">" + std::to_string(count) + "</text>\n";
        out += "<text x=\"" + std::to_string(x + kBar / 2) + "\" y=\"" + std::to_string(kTop + kHeight + 15) +
               "\" text-anchor=\"middle\">" + std::to_string(s) + "</text>\n";
    }
    return out + "</svg>\n";
}

// Figures for one group. The arrays of five go by course test, with the final test at 4. Where
// tookIt is 0 the average and times remain 0 and mean nothing, so readers test tookIt first.
struct Summary {
    std::size_t students = 0, taken = 0, courseDone = 0;
    std::array<int, 5> passed{}, tookIt{};
    std::array<double, 5> average{};
    std::array<long long, 5> meanTime{}, longest{};
    std::array<int, 16> finals{};
    std::map<std::string, int> grades;
};

// Adds up scores and times in one pass over the rows and divides afterwards, so a test's average
// covers just the students who have a counting attempt in it. The row pointers must not be null.
Summary Sum(const std::vector<const BookRow*>& rows) {
    Summary s;
    std::array<long long, 5> scores{}, times{};
    for (const BookRow* r : rows) {
        ++s.students;
        s.taken += r->anyAttempt ? 1 : 0;
        bool done = true;
        for (std::size_t t = 0; t < 5; ++t) {
            const Mark& m = r->marks[t];
            // Read before the skip below, so a test without a counting attempt still has its say
            // in whether the course is done.
            done = done && m.passed;
            if (!m.counting) continue;
            ++s.tookIt[t];
            s.passed[t] += m.passed ? 1 : 0;
            scores[t] += m.counting->right;
            times[t] += m.counting->duration;
            s.longest[t] = std::max(s.longest[t], m.counting->duration);
            // The range check protects the 16 slots of finals. A score outside 0 to 15 is left out
            // of the chart but still counts in the average.
            if (t == 4 && m.counting->right >= 0 && m.counting->right <= 15)
                ++s.finals[static_cast<std::size_t>(m.counting->right)];
        }
        s.courseDone += done ? 1 : 0;
        // The quiz stands outside the loop over the course's tests, so it has no effect on
        // courseDone.
        if (r->marks[kQuizColumn].counting) ++s.grades[r->marks[kQuizColumn].counting->grade];
    }
    for (std::size_t t = 0; t < 5; ++t)
        if (s.tookIt[t] > 0) {
            // The cast prevents integer division: scores 4, 4 and 5 add up to 13, and 13 / 3 is
            // kept as 4.33, not 4.
            s.average[t] = static_cast<double>(scores[t]) / s.tookIt[t];
            s.meanTime[t] = std::llround(static_cast<double>(times[t]) / s.tookIt[t]);
        }
    return s;
}

// A cell that names its column, so that on a phone the row reads as a card of labelled lines.
std::string Cell(const char* column, const std::string& html, const char* cls = nullptr) {
    // The html argument must already be escaped. Empty content leaves out the span, so that the
    // cell matches td:empty in the style sheet and its line disappears from the phone card.
    return std::string("<td") + (cls != nullptr ? std::string(" class=\"") + cls + "\"" : std::string()) +
           " data-label=\"" + column + "\">" + (html.empty() ? "" : "<span>" + html + "</span>") + "</td>";
}

// The column names are given twice, in the head and in each Cell, because the phone layout hides
// the head and shows the name stored in the cell. A renamed column has to change in both places.
std::string SummaryTable(const Summary& s) {
    std::string out =
        "<div class=\"wide\"><table class=\"cards\"><thead><tr><th>Тест</th><th class=\"n\">Прошли</th>"
        "<th class=\"n\">Сдали</th><th class=\"n\">Средний балл</th><th class=\"n\">Среднее время</th>"
        "<th class=\"n\">Дольше всех</th></tr></thead><tbody>\n";
    for (std::size_t t = 0; t < 5; ++t) {
        out += "<tr>" + Cell("Тест", kCaptions[t], "title") +
               Cell("Прошли", std::to_string(s.tookIt[t]) + " из " + std::to_string(s.students), "n") +
               Cell("Сдали",
                    std::to_string(s.passed[t]) + " <small>(" + std::to_string(kPassRight[t]) +
                        " и больше)</small>",
                    "n");
        // A dash keeps a test that nobody took from looking like one with an average of 0,0.
        if (s.tookIt[t] == 0) {
            out += Cell("Средний балл", "—", "n none") + Cell("Среднее время", "—", "n none") +
                   Cell("Дольше всех", "—", "n none") + "</tr>\n";
            continue;
        }
        out += Cell("Средний балл", Decimal(s.average[t]) + " из " + std::to_string(kMost[t]), "n") +
               Cell("Среднее время", Clock(s.meanTime[t]), "n") +
               Cell("Дольше всех", Clock(s.longest[t]), "n") + "</tr>\n";
    }
    return out + "</tbody></table></div>\n";
}

// One line per student, numbered in the order of the rows given. The spans marked long and short
// carry both forms of a column head, and the style sheet shows the one that suits the screen
// width.
std::string BookTable(const std::vector<const BookRow*>& rows) {
    std::string out =
        "<div class=\"wide\"><table class=\"book\"><thead><tr><th class=\"no\">№</th><th>Фамилия <small>и логин</small></th>";
    for (std::size_t t = 0; t < kBookTests; ++t) {
        out += "<th class=\"n\"><span class=\"long\">" + std::string(kShort[t]) +
               "</span><span class=\"short\">" + kShorter[t] + "</span></th>";
    }
    out += "<th>Отметка</th></tr></thead><tbody>\n";
    int number = 0;
    for (const BookRow* r : rows) {
        out += "<tr><td class=\"n no\">" + std::to_string(++number) + "</td><td class=\"name\">" +
               HtmlText(r->surname) +
               (r->login.empty() ? "" : " <small class=\"login\">" + HtmlText(r->login) + "</small>") +
               "</td>";
        bool done = true;
        for (std::size_t t = 0; t < kBookTests; ++t) {
            const Mark& m = r->marks[t];
            // Only the columns before kQuizColumn decide whether the course is done; a poor quiz
            // grade does not undo it.
            if (t < kQuizColumn) done = done && m.passed;
            if (!m.counting) {
                out += "<td class=\"n none\">—</td>";
            } else {
                // The quiz column shows the grade as text, the others the number of right answers.
                const std::string shown =
                    t == kQuizColumn ? m.counting->grade : std::to_string(m.counting->right);
                out += std::string("<td class=\"n") + (m.passed ? "" : " low") + "\">" + HtmlText(shown);
                // The number of attempts appears from the second one on, so \"4 (3)\" means a
                // score of 4 with three attempts made.
                if (m.attempts > 1) out += " <small>(" + std::to_string(m.attempts) + ")</small>";
                out += "</td>";
            }
        }
        std::string note = BookNote(*r);
        // The pass message goes in front and the comma appears just when there is a note to
        // follow. The cell then takes the class done, even if a note is attached.
        if (done) note = "курс сдан" + (note.empty() ? "" : ", " + note);
        out +=
            std::string("<td class=\"") + (done ? "done" : "note") + "\">" + HtmlText(note) + "</td></tr>\n";
    }
    return out + "</tbody></table></div>\n";
}

// Adds each chart only when it has data, so a group without counting attempts gets an empty
// container.
std::string GroupCharts(const Summary& s) {
    std::string out = "<div class=\"charts\">\n";
    if (s.tookIt[4] > 0)
        out += "<div class=\"chart\"><h3>Итоговый тест: баллы</h3>\n" + FinalChart(s.finals) +
               "<p class=\"lead\">Над столбцом — число студентов; зелёные сдали (9 и больше).</p></div>\n";
    // The longest single time over the five tests sets the scale for the mean times, starting at 1
    // to avoid dividing by zero. With a mean of 300 s and a longest time of 1200 s, the bar's
    // share is 0.25.
    long long most = 1;
    for (long long l : s.longest) most = std::max(most, l);
    std::vector<Bar> times;
    for (std::size_t t = 0; t < 5; ++t)
        if (s.tookIt[t] > 0)
            times.push_back({kCaptions[t],
                             Clock(s.meanTime[t]) + " в среднем, " + Clock(s.longest[t]) + " дольше всех",
                             static_cast<double>(s.meanTime[t]) / static_cast<double>(most), "#3c6e9f"});
    if (!times.empty())
        out +=
            "<div class=\"chart\"><h3>Время по тестам</h3>\n" + Bars("Время по тестам", times) + "</div>\n";
    if (!s.grades.empty()) {
        int top = 1;
        for (const auto& [grade, n] : s.grades) top = std::max(top, n);
        std::vector<Bar> grades;
        // The map sorts its keys as text, so walking it backwards puts the highest grade first.
        // The comparison with \"3\" is also one of text, which suits grades of a single digit.
        for (auto it = s.grades.rbegin(); it != s.grades.rend(); ++it)
            grades.push_back(
                {"оценка " + it->first,
                 std::to_string(it->second) + " " + Plural(it->second, "студент", "студента", "студентов"),
                 static_cast<double>(it->second) / top, it->first >= "3" ? "#3a8f5c" : "#c98a3a"});
        out += "<div class=\"chart\"><h3>Тест по модели OSI: оценки</h3>\n" +
               Bars("Оценки теста OSI", grades) + "</div>\n";
    }
    return out + "</div>\n";
}

std::string ItemTable(const std::vector<ItemRow>& items) {
    std::string out =
        "<div class=\"wide\"><table class=\"cards\"><thead><tr><th>Тест</th><th>Вопрос</th><th class=\"n\">Задан</th>"
        "<th class=\"n\">Верно</th><th class=\"n\">Индекс</th><th>Частый неверный ответ</th><th>Отметка</th>"
        "<th>Где в теории</th></tr></thead><tbody>\n";
    for (const ItemRow& i : items) {
        std::string wrong;
        // A wrong answer left blank still counts and is shown as \"пусто\"; a given one reads like
        // «TCP» ×3. With no wrong answers the string stays empty and Cell writes an empty cell.
        if (i.wrongCount > 0)
            wrong = (i.wrongAnswer.empty() ? std::string("<small>пусто</small>")
                                           : "«" + HtmlText(i.wrongAnswer) + "»") +
                    " <small>×" + std::to_string(i.wrongCount) + "</small>";
        // The class marked tints the whole row, while ItemNote gives the reason in words. The
        // index is optional, and a dash stands for a question that has none.
        out += std::string("<tr") + (i.Marked() ? " class=\"marked\"" : "") + ">" +
               Cell("Тест", HtmlText(i.test), "title") + Cell("Вопрос", HtmlText(i.window)) +
               Cell("Задан", std::to_string(i.asked), "n") + Cell("Верно", Percent(i.Share()), "n") +
               Cell("Индекс", i.index ? Hundredths(*i.index) : std::string("—"), "n") +
               Cell("Частый неверный ответ", wrong, "wrap") + Cell("Отметка", HtmlText(ItemNote(i)), "note") +
               Cell("Где в теории", HtmlText(i.teaches), "wrap") + "</tr>\n";
    }
    return out + "</tbody></table></div>\n";
}

}  // namespace

std::string HtmlText(const std::string& text) {
    std::string out;
    // Works byte by byte, which suits UTF-8 because the five characters replaced are ASCII and do
    // not occur inside longer sequences. Quotes are replaced as well, since Bars puts the result
    // into an attribute. A second call on the same text would spoil it: \"<\" becomes \"&lt;\" and
    // then \"&amp;lt;\".
    for (char c : Printable(text)) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Writes the page from top to bottom: title and totals, a section for each group, the questions,
// then notes and refusals. The input is read without being changed, and empty input still gives a
// complete page.
std::string FormatClassReport(const ReportInput& input) {
    const std::vector<BookRow>& book = input.views.book;
    const std::vector<std::string> groups = Groups(book);
    std::string first, last;
    for (const records::Attempt& a : input.views.attempts) {
        // Dates written as YYYY-MM-DD sort as text in the order of time, so plain comparison finds
        // both ends. Attempts without a date are skipped; if none has one, first and last stay
        // empty and the page says that there are no attempts.
        if (a.date.empty()) continue;
        if (first.empty() || a.date < first) first = a.date;
        if (last.empty() || a.date > last) last = a.date;
    }
    std::string title = groups.empty()       ? "Результаты"
                        : groups.size() == 1 ? "Результаты группы "
                                             : "Результаты групп ";
    // Group names are joined unescaped here, because HtmlText is applied to the finished title in
    // both places that use it.
    for (std::size_t g = 0; g < groups.size(); ++g) title += (g > 0 ? ", " : "") + groups[g];
    std::string when;
    if (!first.empty())
        when = first == last ? RussianDate(first) : "с " + RussianDate(first) + " по " + RussianDate(last);

    std::string out =
        "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>" +
        HtmlText(title + (when.empty() ? "" : ", " + when)) + "</title>\n<style>" + kStyle +
        "</style>\n</head>\n<body>\n<h1>" + HtmlText(title) + "</h1>\n";
    // The wording must match the rule by which the views were built; FormatReport takes both from
    // the same options.
    const char* counting = input.counting == Counting::Best   ? "лучшая"
                           : input.counting == Counting::Last ? "последняя"
                                                              : "первая";
    out += "<p class=\"lead\">" + (when.empty() ? std::string("Попыток нет") : "Попытки " + when) +
           ". Студентов: " + std::to_string(book.size()) + ". Засчитана " + counting +
           " попытка каждого теста; в скобках — число попыток." +
           " Не принято файлов: " + std::to_string(input.refusals.size()) + ".</p>\n";
    // Without rows there are no group sections either, but the notes and refusals below are still
    // written.
    if (book.empty()) out += "<p>Ни одного файла результатов не прочитано.</p>\n";

    for (const std::string& group : groups) {
        // Holds pointers into the book, which stays unchanged while the page is built. The rows
        // keep the book's order.
        std::vector<const BookRow*> rows;
        for (const BookRow& r : book)
            if (r.group == group) rows.push_back(&r);
        const Summary s = Sum(rows);
        // Counted in any case but printed just when a roster was given, since without a list
        // nobody can be missing from it.
        std::size_t unlisted = 0;
        for (const BookRow* r : rows) unlisted += r->listed ? 0 : 1;
        out += "<section class=\"group\">\n<h2>Группа " + HtmlText(group) +
               "</h2>\n<p class=\"lead\">Студентов: " + std::to_string(s.students) +
               (input.roster ? " (нет в списке: " + std::to_string(unlisted) + ")" : std::string()) +
               ", пытались: " + std::to_string(s.taken) + ", курс сдали: " + std::to_string(s.courseDone) +
               ".</p>\n";
        out += "<h3>Журнал</h3>\n" + BookTable(rows);
        out += "<h3>Тесты курса</h3>\n" + SummaryTable(s);
        out += GroupCharts(s);
        out += "</section>\n";
    }
    // One table for the items of all groups together. The limits in the text are plain words, so a
    // change to the rule behind ItemRow::Marked needs the same change here.
    if (!input.views.items.empty()) {
        out +=
            "<section class=\"group\">\n<h2>Вопросы</h2>\n<p class=\"lead\">По засчитанным попыткам. Индекс "
            "различения — доля верных ответов у лучших 27 % отвечавших минус доля у худших 27 %. Отмечены "
            "слишком лёгкие (верно больше 95 %), слишком трудные (меньше 30 %) и плохо различающие (индекс "
            "меньше 0,2).</p>\n" +
            ItemTable(input.views.items) + "</section>\n";
    }
    if (!input.notes.empty()) {
        out += "<h2>Что проверить</h2>\n<ul class=\"refused\">\n";
        // Each entry names the place, then the owning account if there is one, then the flag.
        for (const Note& n : input.notes)
            out += "<li>" + HtmlText(n.where) +
                   (n.owner.empty() ? "" : " (учётная запись " + HtmlText(n.owner) + ")") + ": " +
                   HtmlText(n.flag) + "</li>\n";
        out += "</ul>\n";
    }
    if (!input.refusals.empty()) {
        out += "<h2>Не приняты</h2>\n<ul class=\"refused\">\n";
        for (const Refusal& r : input.refusals)
            out += "<li>" + HtmlText(r.path) + ": " + HtmlText(r.reason) + "</li>\n";
        out += "</ul>\n";
    }
    return out + "</body>\n</html>\n";
}

// Fills the input from a single outcome and a single set of options, so that tables, totals and
// wording agree. The roster is passed on as a yes or no, and a null pointer means that no list was
// given.
std::string FormatReport(const ReadOutcome& outcome, const ViewOptions& options) {
    ReportInput input;
    input.views = MakeViews(outcome, options);
    input.refusals = outcome.refusals;
    input.counting = options.counting;
    input.roster = options.roster != nullptr;
    input.notes = NotesOf(outcome);
    return FormatClassReport(input);
}

}  // namespace course
