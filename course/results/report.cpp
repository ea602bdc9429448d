/*
 * Builds the whole results report as one HTML page in a string, with its style sheet and SVG
 * charts inline. FormatReport drives it: result rows go through Summarize, whose Figures feed the
 * section table and both charts, while the student table reads the rows directly. Journal entries
 * and refused files follow in parts of their own, each left out when it has nothing to show. The
 * helpers only append to strings and share no mutable state, so their order matters only for the
 * layout of the page. Text fields from the input go through Html before they reach the markup.
 */
#include "course/results/report.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "records/clock.h"
#include "records/cp1251.h"

namespace course {
namespace {

// The captions of the course's main menu, which name the five tests.
constexpr std::array<const char*, 5> kTests = {"Общая информация", "Физический уровень", "Канальный уровень",
                                               "Сетевой уровень", "Итоговый тест"};
// Printed only as the "из" part of the average; nothing here checks scores against it. The final's
// 15 is also built into Figures::finals and the loop of FinalChart, so these change together.
constexpr std::array<int, 5> kMost = {5, 5, 5, 5, 15};
// The limits are inclusive and follow the order of kTests. The captions in FinalChart and
// FormatReport spell out 3 and 9 by hand, so a new limit has to be entered there too.
constexpr std::array<int, 5> kPass = {3, 3, 3, 3, 9};  // what the course asks before it writes a file

// The class names are tied to the markup written below. For print, .wide gives up its scrolling,
// since paper would otherwise cut off the right-hand columns.
constexpr const char* kStyle = R"(
body { font-family: "DejaVu Sans", Arial, sans-serif; margin: 24px auto; padding: 0 24px; max-width: 1300px; color: #222; }
h1 { font-size: 26px; margin-bottom: 4px; }
h2 { font-size: 19px; margin-top: 28px; border-bottom: 1px solid #bbb; padding-bottom: 3px; }
table { border-collapse: collapse; font-size: 14px; }
th, td { border: 1px solid #ccc; padding: 3px 8px; }
th { background: #eef2f0; text-align: left; }
td.n { text-align: right; font-variant-numeric: tabular-nums; }
td.low { color: #b00020; font-weight: bold; }
td.file { font-size: 12px; color: #555; }
td.name { white-space: nowrap; }
.wide { overflow-x: auto; }
@page { size: A4 landscape; margin: 12mm; }
@media print { body { padding: 0; max-width: none; } .wide { overflow: visible; } table { font-size: 11px; } }
tr:nth-child(even) td { background: #fafafa; }
.lead { color: #555; margin-top: 0; }
.refused li { margin: 2px 0; }
svg text { font-family: "DejaVu Sans", Arial, sans-serif; font-size: 12px; fill: #222; }
)";

// Replaces in a single pass, so the ampersand of an inserted entity is not escaped again: "a<b"
// becomes "a&lt;b". Both kinds of quote are covered because StudentTable also puts the result
// inside a title attribute. Working byte by byte suits UTF-8, where no byte of a multi-byte
// character equals one of these ASCII signs.
std::string Html(const std::string& text) {
    std::string out;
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

// One decimal, with the Russian decimal comma.
std::string Decimal(double value) {
    // Rounding comes before the split so that a carry reaches the whole part: 2.96 gives 30 tenths
    // and "3,0". The value must not be negative, or the remainder would bring its own minus sign.
    const long long tenths = std::llround(value * 10);
    return std::to_string(tenths / 10) + "," + std::to_string(tenths % 10);
}

// The codec took only H:mm:ss.
int Seconds(const std::string& time) {
    // Only the hours may vary in length; minutes and seconds sit at fixed offsets after the first
    // colon. "1:02:03" has its colon at 1, so minutes start at 2 and seconds at 5, giving 3600 +
    // 120 + 3 = 3723.
    const std::size_t colon = time.find(':');
    return std::stoi(time.substr(0, colon)) * 3600 + std::stoi(time.substr(colon + 1, 2)) * 60 +
           std::stoi(time.substr(colon + 4, 2));
}

// The reverse of Seconds: 3723 becomes "1:02:03". Hours are neither padded nor wrapped at 24.
std::string Clock(int seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

// The five-element arrays are indexed by test in the order of kTests, with times in seconds.
// Everything starts at zero, which is also what an empty set of rows yields.
struct Figures {
    std::array<double, 5> average{};
    std::array<int, 5> passed{};
    std::array<int, 5> meanTime{};
    std::array<int, 5> longest{};
    std::array<int, 16> finals{};  // how many have each final score
};

// Adds up all rows in one pass and divides afterwards. The early return for no rows keeps the
// divisor from being zero.
Figures Summarize(const std::vector<ReadRow>& rows) {
    Figures f;
    if (rows.empty()) return f;
    std::array<long long, 5> scores{}, times{};
    for (const ReadRow& row : rows) {
        for (std::size_t t = 0; t < 5; ++t) {
            const int s = row.record.scores[t], seconds = Seconds(row.record.times[t]);
            scores[t] += s;
            times[t] += seconds;
            f.passed[t] += s >= kPass[t] ? 1 : 0;
            f.longest[t] = std::max(f.longest[t], seconds);
        }
        // The final score itself is the index, so it must lie in 0 to 15.
        ++f.finals[static_cast<std::size_t>(row.record.scores[4])];
    }
    const auto n = static_cast<double>(rows.size());
    for (std::size_t t = 0; t < 5; ++t) {
        f.average[t] = static_cast<double>(scores[t]) / n;
        // Rounded to the nearest whole second: times of 100 and 101 average 100.5 and give 101.
        f.meanTime[t] = static_cast<int>(std::llround(static_cast<double>(times[t]) / n));
    }
    return f;
}

// The student count must be the number of rows that Summarize saw, since it is the total against
// which the passes are shown.
std::string SectionTable(const Figures& f, std::size_t students) {
    std::string out =
        "<table><tr><th>Тест</th><th>Средний балл</th><th>Сдали</th><th>Среднее время</th>"
        "<th>Дольше всех</th></tr>\n";
    for (std::size_t t = 0; t < 5; ++t) {
        out += "<tr><td>" + std::string(kTests[t]) + "</td><td class=\"n\">" + Decimal(f.average[t]) +
               " из " + std::to_string(kMost[t]) + "</td><td class=\"n\">" + std::to_string(f.passed[t]) +
               " из " + std::to_string(students) + " (" + std::to_string(kPass[t]) +
               " и больше)</td><td class=\"n\">" + Clock(f.meanTime[t]) + "</td><td class=\"n\">" +
               Clock(f.longest[t]) + "</td></tr>\n";
    }
    return out + "</table>\n";
}

// Columns of the final test's scores 0 to 15; those that pass in green.
std::string FinalChart(const Figures& f) {
    // The tallest column sets the scale; the floor of 1 keeps the division below valid if all
    // counts are zero.
    const int most = std::max(1, *std::max_element(f.finals.begin(), f.finals.end()));
    constexpr int kLeft = 40, kBar = 30, kGap = 8, kTop = 20, kHeight = 160;
    const int width = kLeft + 16 * (kBar + kGap) + 10;
    std::string out = "<svg role=\"img\" aria-label=\"Баллы итогового теста\" width=\"" +
                      std::to_string(width) + "\" height=\"" + std::to_string(kTop + kHeight + 44) + "\">\n";
    out += "<line x1=\"" + std::to_string(kLeft - 4) + "\" y1=\"" + std::to_string(kTop + kHeight) +
           "\" x2=\"" + std::to_string(width - 6) + "\" y2=\"" + std::to_string(kTop + kHeight) +
           "\" stroke=\"#666\"/>\n";
    for (int s = 0; s <= 15; ++s) {
        const int count = f.finals[static_cast<std::size_t>(s)];
        // Multiplying before the integer division keeps the proportion. With a highest count of 4,
        // a count of 1 gives 160 / 4 = 40 pixels, and its top lies at 180 - 40 = 140.
        const int h = count * kHeight / most;
        const int x = kLeft + s * (kBar + kGap);
        // SVG's y axis points down, so a column starts at its top edge and grows to the base line.
        const int y = kTop + kHeight - h;
        out += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
               std::to_string(kBar) + "\" height=\"" + std::to_string(h) + "\" fill=\"" +
               (s >= kPass[4] ? "#3a8f5c" : "#c98a3a") + "\"/>\n";
        // An empty score gets no count above it but keeps its label below, so the axis always
        // shows 0 to 15.
        if (count > 0)
            out += "<text x=\"" + std::to_string(x + kBar / 2) + "\" y=\"" + std::to_string(y - 4) +
                   "\" text-anchor=\"middle\">" + std::to_string(count) + "</text>\n";
        out += "<text x=\"" + std::to_string(x + kBar / 2) + "\" y=\"" + std::to_string(kTop + kHeight + 16) +
               "\" text-anchor=\"middle\">" + std::to_string(s) + "</text>\n";
    }
    out += "<text x=\"" + std::to_string(kLeft) + "\" y=\"" + std::to_string(kTop + kHeight + 38) +
           "\">балл итогового теста (зелёные: сдали, 9 и больше); над столбцом — число студентов</text>\n";
    return out + "</svg>\n";
}

// One bar per test: the mean time, with the longest beside it.
std::string TimeChart(const Figures& f) {
    // All tests share one scale, set by the longest single time, so bars can be compared between
    // rows.
    const int most = std::max(1, *std::max_element(f.longest.begin(), f.longest.end()));
    constexpr int kLabel = 160, kLength = 520, kRow = 30;
    std::string out = "<svg role=\"img\" aria-label=\"Время по разделам\" width=\"" +
                      std::to_string(kLabel + kLength + 260) + "\" height=\"" +
                      std::to_string(5 * kRow + 10) + "\">\n";
    for (std::size_t t = 0; t < 5; ++t) {
        const int y = static_cast<int>(t) * kRow + 6;
        // If the longest time overall is 600 seconds, a mean of 300 gives 300 * 520 / 600 = 260
        // pixels, half the full length.
        const int mean = f.meanTime[t] * kLength / most, longest = f.longest[t] * kLength / most;
        out += "<text x=\"0\" y=\"" + std::to_string(y + 15) + "\">" + kTests[t] + "</text>\n";
        // SVG paints in document order, so the pale bar for the longest time goes first. The mean
        // is never longer and would vanish beneath it if the two were swapped.
        out += "<rect x=\"" + std::to_string(kLabel) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
               std::to_string(longest) + "\" height=\"20\" fill=\"#d7e3ef\"/>\n";
        out += "<rect x=\"" + std::to_string(kLabel) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
               std::to_string(mean) + "\" height=\"20\" fill=\"#3c6e9f\"/>\n";
        out += "<text x=\"" + std::to_string(kLabel + longest + 8) + "\" y=\"" + std::to_string(y + 15) +
               "\">в среднем " + Clock(f.meanTime[t]) + ", дольше всех " + Clock(f.longest[t]) + "</text>\n";
    }
    return out + "</svg>\n";
}

// Serves result rows and journal rows alike through Origin. The joined text is still raw; callers
// pass it through Html.
std::string Flags(const Origin& origin) {
    std::string out;
    for (const std::string& f : origin.flags) out += (out.empty() ? "" : "; ") + f;
    return out;
}

std::string StudentTable(const std::vector<ReadRow>& rows) {
    std::string out =
        "<div class=\"wide\"><table><tr><th>Фамилия</th><th>Группа</th><th>Учётная запись</th><th>Разд. 1</th><th>Разд. 2</th><th>Разд. 3</th>"
        "<th>Разд. 4</th><th>Итог</th><th>Время 1</th><th>Время 2</th><th>Время 3</th><th>Время 4</th>"
        "<th>Время итога</th><th>Дата</th><th>Файл</th><th>Замечания</th></tr>\n";
    for (const ReadRow& row : rows) {
        const records::ResultRecord& r = row.record;
        // Surname and group are stored in CP1251 and are converted before escaping, as the page
        // declares UTF-8. The other fields are used without conversion.
        out += "<tr><td class=\"name\">" + Html(records::FromCp1251(r.surname)) + "</td><td class=\"name\">" +
               Html(records::FromCp1251(r.group)) + "</td><td>" + Html(row.owner) + "</td>";
        // A score below the limit gets the class "n low", which keeps the right alignment and adds
        // the red.
        for (std::size_t t = 0; t < 5; ++t)
            out += std::string("<td class=\"n") + (r.scores[t] < kPass[t] ? " low" : "") + "\">" +
                   std::to_string(r.scores[t]) + "</td>";
        for (const std::string& time : r.times) out += "<td class=\"n\">" + Html(time) + "</td>";
        // The file's name says enough beside its student; the whole path is in the tooltip.
        const std::string::size_type slash = row.path.rfind('/');
        // "a/b/x" is shown as "x"; a path without a slash is shown whole.
        const std::string name = slash == std::string::npos ? row.path : row.path.substr(slash + 1);
        out += "<td>" + Html(r.date) + "</td><td class=\"file\" title=\"" + Html(row.path) + "\">" +
               Html(name) + "</td><td>" + Html(Flags(row)) + "</td></tr>\n";
    }
    return out + "</table></div>\n";
}

// The grades flag governs both the heading and the cell in each row, so the columns stay aligned.
std::string JournalTable(const std::vector<const JournalRow*>& rows, bool grades) {
    std::string out =
        "<div class=\"wide\"><table><tr><th>Дата</th><th>Время</th><th>Фамилия</th><th>Группа</th>"
        "<th>Учётная запись</th><th>Тест</th><th>Верно</th><th>Длительность</th>";
    if (grades) out += "<th>Оценка</th>";
    out += "<th>Замечания</th></tr>\n";
    for (const JournalRow* row : rows) {
        const records::Attempt& a = row->attempt;
        out += "<tr><td>" + Html(a.date) + "</td><td>" + Html(a.time) + "</td><td class=\"name\">" +
               Html(a.surname) + "</td><td class=\"name\">" + Html(a.group) + "</td><td>" + Html(row->owner) +
               "</td><td>" + Html(a.test) + "</td><td class=\"n\">" + std::to_string(a.right) + " из " +
               std::to_string(a.total) + "</td><td class=\"n\">" + records::FormatDuration(a.duration) +
               "</td>";
        if (grades) out += "<td class=\"n\">" + Html(a.grade) + "</td>";
        out += "<td>" + Html(Flags(*row)) + "</td></tr>\n";
    }
    return out + "</table></div>\n";
}

std::string JournalPart(const std::vector<JournalRow>& journal) {
    // These point into the caller's journal, which must stay unchanged while the tables are built.
    // Each list keeps the journal's order.
    std::vector<const JournalRow*> quiz, course;
    for (const JournalRow& row : journal)
        (row.attempt.test == records::kQuizTest ? quiz : course).push_back(&row);
    std::string out;
    if (!quiz.empty()) {
        std::map<std::string, int> grades;
        for (const JournalRow* row : quiz) ++grades[row->attempt.grade];
        out += "<h2>Тест по модели OSI: оценки из журнала</h2>\n<p class=\"lead\">Записей: " +
               std::to_string(quiz.size()) + ".";
        // The map sorts grades as text, and walking it backwards puts "5" before "4" before "3".
        for (auto it = grades.rbegin(); it != grades.rend(); ++it)
            out += " Оценка " + Html(it->first) + ": " + std::to_string(it->second) + ".";
        out += "</p>\n" + JournalTable(quiz, true);
    }
    if (!course.empty()) {
        out += "<h2>Курс: все попытки тестов из журналов</h2>\n<p class=\"lead\">Попыток: " +
               std::to_string(course.size()) + ", сданы и нет, повторные тоже.</p>\n" +
               JournalTable(course, false);
    }
    return out;
}

}  // namespace

std::string FormatReport(const ReadOutcome& outcome) {
    const std::vector<ReadRow>& rows = outcome.rows;
    std::string out =
        "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<title>Результаты курса</title>\n<style>" +
        std::string(kStyle) + "</style>\n</head>\n<body>\n<h1>Результаты курса</h1>\n";
    out += "<p class=\"lead\">Студентов: " + std::to_string(rows.size()) +
           ". Не принято файлов: " + std::to_string(outcome.refusals.size()) + ".</p>\n";
    // Without result rows the figures and charts are skipped, but journal entries and refusals
    // below are still reported.
    if (rows.empty()) {
        out += "<p>Ни одного файла результатов не прочитано.</p>\n";
    } else {
        const Figures f = Summarize(rows);
        out += "<h2>Разделы</h2>\n" + SectionTable(f, rows.size());
        out += "<h2>Итоговый тест: распределение баллов</h2>\n" + FinalChart(f);
        out += "<h2>Время по разделам</h2>\n" + TimeChart(f);
        out +=
            "<h2>Студенты</h2>\n<p class=\"lead\">Красным — балл ниже проходного (в разделе 3, в итоговом "
            "тесте 9).</p>\n" +
            StudentTable(rows);
    }
    if (!outcome.journal.empty()) out += JournalPart(outcome.journal);
    if (!outcome.refusals.empty()) {
        out += "<h2>Не приняты</h2>\n<ul class=\"refused\">\n";
        for (const Refusal& r : outcome.refusals)
            out += "<li>" + Html(r.path) + ": " + Html(r.reason) + "</li>\n";
        out += "</ul>\n";
    }
    return out + "</body>\n</html>\n";
}

}  // namespace course
