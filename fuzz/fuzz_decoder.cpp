// The results decoder over any bytes. A refusal must say why in one line; an accepted file
// must be exactly what the encoder writes for the record read, and the table and CSV made
// from it must stay well-formed, whatever the names, times and date hold.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "course/results/reader.h"
#include "fuzz/fuzz_util.h"
#include "records/codec.h"
#include "records/cp1251.h"

namespace {

using kvelt_fuzz::Width;

[[noreturn]] void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "fuzz_decoder: %s\n%s\n", what, detail.c_str());
    std::abort();
}

std::vector<std::string> Split(const std::string& text, const std::string& by) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(by, start)) != std::string::npos; start = at + by.size())
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

// One string per code point, so that columns can be cut where the table counts them.
std::vector<std::string> CodePoints(const std::string& utf8) {
    std::vector<std::string> points;
    for (char c : utf8) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 || points.empty())
            points.emplace_back(1, c);
        else
            points.back() += c;
    }
    return points;
}

std::string Join(const std::vector<std::string>& points, std::size_t from, std::size_t count) {
    std::string text;
    for (std::size_t i = from; i < from + count; ++i) text += i < points.size() ? points[i] : " ";
    return text;
}

// The columns every table has, taken from the header the reader prints for no rows.
const std::vector<std::string>& TableHeaders() {
    static const std::vector<std::string> headers = [] {
        std::string line = course::FormatTable({});
        if (line.empty() || line.back() != '\n') Fail("header table does not end its line", line);
        line.pop_back();
        return Split(line, "  ");
    }();
    return headers;
}

const std::vector<std::string>& CsvHeaders() {
    static const std::vector<std::string> headers = [] {
        std::vector<std::vector<std::string>> records;
        const std::string csv = course::FormatCsv({});
        if (!kvelt_fuzz::ParseCsv(csv, &records) || records.size() != 1) Fail("header CSV malformed", csv);
        return records[0];
    }();
    return headers;
}

// The cells the record gives, in the reader's column order (the file's own columns first).
std::vector<std::string> Cells(const records::ResultRecord& r) {
    std::vector<std::string> cells = {records::FromCp1251(r.surname), records::FromCp1251(r.group)};
    for (int score : r.scores) cells.push_back(std::to_string(score));
    for (const std::string& time : r.times) cells.push_back(records::FromCp1251(time));
    cells.push_back(records::FromCp1251(r.date));
    return cells;
}

// Every line of the table holds each column at the same place: the cell padded on one side
// to the column's width, then two blanks before the next column.
void CheckTable(const std::string& table, const std::vector<std::string>& cells) {
    if (!kvelt_fuzz::ValidUtf8(table)) Fail("table is not UTF-8", table);
    if (table.empty() || table.back() != '\n') Fail("table does not end its last line", table);
    std::vector<std::string> lines = Split(table.substr(0, table.size() - 1), "\n");
    if (lines.size() != 2) Fail("table of one row has not two lines", table);
    for (const std::string& line : lines)
        for (char c : line)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                Fail("control character in the table", table);

    const std::vector<std::string>& headers = TableHeaders();
    if (headers.size() < cells.size()) Fail("table has fewer columns than the file has fields", table);
    const std::vector<std::string> header = CodePoints(lines[0]);
    const std::vector<std::string> row = CodePoints(lines[1]);
    std::size_t x = 0;
    for (std::size_t c = 0; c < cells.size(); ++c) {
        const std::size_t width = std::max(Width(headers[c]), Width(cells[c]));
        auto holds = [&](const std::vector<std::string>& line, const std::string& cell) {
            const std::string slice = Join(line, x, width);
            const std::string pad(width - Width(cell), ' ');
            return slice == cell + pad || slice == pad + cell;
        };
        if (!holds(header, headers[c]) || !holds(row, cells[c]))
            Fail(("column " + std::to_string(c + 1) + " out of place").c_str(), table);
        x += width;
        const bool last = c + 1 == headers.size();
        if (!last && (Join(header, x, 2) != "  " || Join(row, x, 2) != "  "))
            Fail(("no two blanks after column " + std::to_string(c + 1)).c_str(), table);
        x += 2;
    }
    if (headers.size() > cells.size() && (header.size() <= x || row.size() <= x))
        Fail("a column after the file's fields is missing", table);
}

// A spreadsheet reads a cell that starts with one of these as a formula unless it is marked as text.
bool FormulaStart(const std::string& cell) {
    return !cell.empty() && std::string("=+-@\t\r").find(cell.front()) != std::string::npos;
}

void CheckCsv(const std::string& csv, const std::vector<std::string>& cells) {
    if (!kvelt_fuzz::ValidUtf8(csv)) Fail("CSV is not UTF-8", csv);
    std::vector<std::vector<std::string>> records;
    if (!kvelt_fuzz::ParseCsv(csv, &records)) Fail("CSV malformed", csv);
    if (records.size() != 2) Fail("CSV of one row has not two records", csv);
    if (records[0] != CsvHeaders()) Fail("CSV header changed", csv);
    if (records[1].size() != records[0].size()) Fail("CSV row has not as many fields as the header", csv);
    if (records[1].size() < cells.size()) Fail("CSV has fewer fields than the file", csv);
    for (std::size_t c = 0; c < cells.size(); ++c) {
        const std::string& field = records[1][c];
        if (field != cells[c] && !(FormulaStart(cells[c]) && field == "'" + cells[c]))
            Fail(("CSV field " + std::to_string(c + 1) + " is not the file's").c_str(), csv);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string why;
    const auto record = records::DecodeRecord(bytes, &why);
    if (!record) {
        if (why.empty() || why.find('\n') != std::string::npos || !kvelt_fuzz::ValidUtf8(why))
            Fail("refusal without a one-line reason", why);
        return 0;
    }
    for (int score : record->scores)
        if (score < 0 || score > 15) Fail("score outside 0-15 accepted", std::to_string(score));
    if (kvelt_fuzz::FileOf(*record) != bytes) Fail("accepted file does not re-encode to its bytes", bytes);

    const std::vector<course::ReadRow> rows = {{"results.txt", *record}};
    const std::vector<std::string> cells = Cells(*record);
    CheckTable(course::FormatTable(rows), cells);
    CheckCsv(course::FormatCsv(rows), cells);
    return 0;
}
