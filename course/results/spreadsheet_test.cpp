// The reader's CSV as a spreadsheet opens it: LibreOffice Calc, headless, reads the file as a
// program set to a Russian locale would (semicolons, Russian dates, formulas run) and writes
// the cells back out, one tab between them. Calc finds UTF-8 by itself; the byte-order mark
// that Excel needs is checked in reader_test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "course/results/reader.h"
#include "forms/runtime.h"

namespace course {
namespace {

namespace fs = std::filesystem;

std::string Calc() {
    const char* probe =
        "p=$(command -v soffice) && d=$(dirname \"$(readlink -f \"$p\")\") && test -e \"$d/libsclo.so\"";
    return std::system(probe) == 0 ? "soffice" : "";
}

std::vector<std::vector<std::string>> Cells(const fs::path& tsv) {
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(tsv, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> cells;
        std::size_t start = 0;
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            cells.push_back(line.substr(start, tab - start));
        cells.push_back(line.substr(start));
        for (std::string& cell : cells)
            if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"')
                cell = cell.substr(1, cell.size() - 2);
        rows.push_back(cells);
    }
    return rows;
}

class Spreadsheet : public ::testing::Test {
protected:
    void SetUp() override {
        if (Calc().empty()) GTEST_SKIP() << "needs LibreOffice Calc (libreoffice-calc)";
        dir_ = fs::temp_directory_path() / ("course_spreadsheet_" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "class");
        for (const auto& [surname, group] : std::vector<std::pair<std::string, std::string>>{
                 {"Иванов", "ИКТ-21"}, {"=1+1", "-21"}, {"@SUM(1;2)", "+7"}, {"Ли; Пак", " ИКТ, 22 "}}) {
            records::ResultRecord r;
            r.scores = {5, 4, 3, 5, 12};
            r.times = {"0:07:35", "0:08:35", "0:09:35", "10:00:00", "1:02:03"};
            r.date = "21.12.2026";
            r.surname = forms::ToCp1251(surname).value();
            r.group = forms::ToCp1251(group).value();
            std::vector<std::string> lines = records::EncodeRecord(r);
            while (lines.size() < static_cast<std::size_t>(records::kRecordLines))
                lines.emplace_back(records::kBlankLine);
            std::string file;
            for (std::size_t i = 0; i < lines.size(); ++i) file += (i > 0 ? "\r\n" : "") + lines[i];
            std::ofstream(dir_ / "class" / (surname + "-" + group + ".txt"), std::ios::binary) << file;
        }
    }
    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    // What Calc makes of `files`, each read with `options` (its CSV import settings).
    std::vector<std::vector<std::vector<std::string>>> Open(const std::vector<std::string>& files,
                                                            const std::string& options) {
        std::string command =
            "cd '" + dir_.string() + "' && timeout 180 soffice -env:UserInstallation=file://" +
            (dir_ / "profile").string() + " --headless --infilter='Text - txt - csv (StarCalc):" + options +
            "' --convert-to 'csv:Text - txt - csv (StarCalc):9,34,76,1' --outdir out";
        for (const std::string& f : files) command += " '" + f + "'";
        command += " >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::vector<std::vector<std::vector<std::string>>> sheets;
        for (const std::string& f : files) sheets.push_back(Cells(dir_ / "out" / f));
        return sheets;
    }

    std::string Reader(const std::string& option) {
        std::ostringstream out, err;
        EXPECT_EQ(RunReader({option, (dir_ / "class").string()}, out, err), 0) << err.str();
        return out.str();
    }

    fs::path dir_;
};

// Each sheet: the header, then the rows by group in Russian order (a blank, then - and + come
// before letters).
void ExpectTextCells(const std::vector<std::vector<std::string>>& sheet) {
    ASSERT_EQ(sheet.size(), 5u);
    for (const auto& row : sheet) EXPECT_EQ(row.size(), 16u) << testing::PrintToString(row);
    EXPECT_EQ(sheet[0][0], "Фамилия");
    EXPECT_EQ(sheet[0][14], "Файл");
    EXPECT_EQ(sheet[0][2], "Учётная запись");
    EXPECT_EQ(sheet[1][0], "Ли; Пак");
    EXPECT_EQ(sheet[1][1], " ИКТ, 22 ");
    EXPECT_EQ(sheet[2][0], "'=1+1");  // text, not 2
    EXPECT_EQ(sheet[2][1], "'-21");   // text, not minus 21
    EXPECT_EQ(sheet[3][0], "'@SUM(1;2)");
    EXPECT_EQ(sheet[3][1], "'+7");
    EXPECT_EQ(sheet[4][0], "Иванов");
    EXPECT_EQ(sheet[4][1], "ИКТ-21");
    EXPECT_EQ(sheet[4][7], "12");
}

TEST_F(Spreadsheet, ExcelFileOpensInARussianSpreadsheetWithNamesAsText) {
    std::ofstream(dir_ / "excel.csv", std::ios::binary) << Reader("--excel");
    // Without the apostrophe the same cell runs: the spreadsheet does evaluate formulas.
    std::ofstream(dir_ / "bare.csv", std::ios::binary) << "\xEF\xBB\xBF=1+1;-21\r\n";
    const auto sheets = Open({"excel.csv", "bare.csv"}, "59,34,,1,,1049");
    ExpectTextCells(sheets[0]);
    ASSERT_EQ(sheets[1].size(), 1u);
    EXPECT_EQ(sheets[1][0], (std::vector<std::string>{"2", "-21"}));
}

TEST_F(Spreadsheet, CsvFileOpensWithCommasAndNamesAsText) {
    std::ofstream(dir_ / "plain.csv", std::ios::binary) << Reader("--csv");
    const auto sheets = Open({"plain.csv"}, "44,34,76,1");
    ExpectTextCells(sheets[0]);
}

}  // namespace
}  // namespace course
