// The class report of two groups: a part each, and the page as Chromium prints it.
#include "course/results/class_report.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "course/results/reader.h"
#include "course/results/test_attempts.h"

namespace course {
namespace {

namespace fs = std::filesystem;

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

records::Attempt Attempt(const std::string& surname, const std::string& group, const std::string& test,
                         int right, const std::string& date, long long duration) {
    records::Attempt a;
    a.surname = surname;
    a.group = group;
    a.login = "u" + std::to_string(std::hash<std::string>{}(surname) % 100000);
    a.test = test;
    a.right = right;
    a.total = testing::QuestionsOf(test);
    a.grade = testing::GradeOf(test, right);
    a.date = date;
    a.time = "10:00:00";
    a.duration = duration;
    for (int q = 0; q < a.total; ++q)
        a.answers.push_back(
            {test == "Тест OSI" ? "TForm" + std::to_string(2 + q) : "TVopros1_" + std::to_string(1 + q),
             q < right, q < right ? "1" : "2"});
    return a;
}

// ИКТ-21 of 30 students, a full page of the gradebook; ИКТ-22 of 8, one with a surname of 120
// letters and one with markup for a name; one of the list has not begun.
ReportInput TwoGroups() {
    ReportInput input;
    std::vector<records::Attempt>& attempts = input.views.attempts;
    for (int i = 0; i < 38; ++i) {
        const bool second = i >= 30;
        std::string surname = "Студент" + std::to_string(i);
        if (i == 31)
            surname = std::string(120, 'x').replace(0, 120, [] {
                std::string s;
                for (int k = 0; k < 60; ++k) s += "Ш";
                for (int k = 0; k < 60; ++k) s += "ю";
                return s;
            }());
        if (i == 32) surname = "<b>O'Neil</b> & \"Co\"";
        const std::string group = second ? "ИКТ-22" : "ИКТ-21";
        const std::string day = "2026-12-" + std::to_string(10 + i % 10);
        for (int t = 0; t < 4; ++t)
            attempts.push_back(Attempt(surname, group, "Раздел " + std::to_string(t + 1), 2 + (i + t) % 4,
                                       day, 300 + 37 * i));
        attempts.push_back(Attempt(surname, group, "Итоговый тест", 6 + i % 10, day, 3729));
        attempts.push_back(Attempt(surname, group, "Итоговый тест", 3, "2026-12-01", 600));
        attempts.push_back(Attempt(surname, group, "Тест OSI", 14 + i % 17, day, 1500));
    }
    Roster roster;
    roster.entries = {{"Новиков", "ИКТ-22", ""}};
    input.roster = true;
    input.views.book = BuildGradebook(attempts, {}, {Counting::Best, &roster, ""});
    input.views.items = AnalyseItems(attempts, Counting::Best);
    input.refusals = {{"class/x.txt", "не файл результатов курса: файл пуст"}};
    return input;
}

TEST(ClassReportTest, TwoGroupsHaveAPartEachUnderATitleWithGroupsAndDates) {
    const std::string page = FormatClassReport(TwoGroups());
    EXPECT_NE(page.find("<h1>Результаты групп ИКТ-21, ИКТ-22</h1>"), std::string::npos);
    EXPECT_NE(page.find("<title>Результаты групп ИКТ-21, ИКТ-22, с 01.12.2026 по 19.12.2026</title>"),
              std::string::npos);
    EXPECT_EQ(Count(page, "<section class=\"group\">\n<h2>Группа "), 2u);
    const std::size_t first = page.find("<h2>Группа ИКТ-21</h2>"),
                      second = page.find("<h2>Группа ИКТ-22</h2>");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
    // Each part has its own gradebook, summary and charts.
    EXPECT_EQ(Count(page, "<table class=\"book\">"), 2u);
    EXPECT_EQ(Count(page, "aria-label=\"Баллы итогового теста\""), 2u);
    EXPECT_EQ(Count(page, "aria-label=\"Оценки теста OSI\""), 2u);
    EXPECT_NE(page.find("Студентов: 30 (нет в списке: 30), пытались: 30"), std::string::npos);
    EXPECT_NE(page.find("Студентов: 9 (нет в списке: 8), пытались: 8"), std::string::npos);
    EXPECT_NE(page.find(">нет попыток<"), std::string::npos);
    // The best of two final attempts counts, and the two are told.
    EXPECT_NE(page.find("<td class=\"n\">15 <small>(2)</small></td>"), std::string::npos);
    EXPECT_NE(page.find("&lt;b&gt;O&#39;Neil&lt;/b&gt; &amp; &quot;Co&quot;"), std::string::npos);
    EXPECT_NE(page.find("<li>class/x.txt: не файл результатов курса: файл пуст</li>"), std::string::npos);
    for (const char* outside : {"<script", "://", "src=", "href=", "url(", "@import", "<link", "<iframe"})
        EXPECT_EQ(page.find(outside), std::string::npos) << outside;
    // Headers repeat on printed pages; the charts scale to their box.
    EXPECT_NE(page.find("thead { display: table-header-group; }"), std::string::npos);
    EXPECT_EQ(page.find("<svg width="), std::string::npos);
}

TEST(ClassReportTest, ItemAnalysisMarksWhatEverybodyOrNobodyGetsRight) {
    const std::string page = FormatClassReport(TwoGroups());
    // Everyone answers right the first 2 questions of each section (each score is at least 2), the
    // first 6 of the final test (the best is at least 6) and the first 14 of the quiz.
    EXPECT_NE(
        page.find(
            "<tr class=\"marked\"><td class=\"title\" data-label=\"Тест\"><span>Раздел 1</span></td><td "
            "data-label=\"Вопрос\"><span>TVopros1_1</span></td>"),
        std::string::npos);
    EXPECT_EQ(Count(page, "data-label=\"Отметка\"><span>слишком лёгкий<"), 4u * 2u + 6u + 14u);
}

class ClassReportPrint : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v chromium >/dev/null 2>&1 && command -v pdftotext >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "needs chromium and pdftotext (poppler-utils)";
        dir_ = fs::temp_directory_path() / ("course_class_report_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    // The text of each printed page.
    std::vector<std::string> Print(const std::string& page) {
        const fs::path html = dir_ / "report.html", pdf = dir_ / "report.pdf";
        std::ofstream(html) << page;
        const std::string command =
            "timeout 120 chromium --headless --no-sandbox --disable-gpu --no-pdf-header-footer"
            " --user-data-dir='" +
            (dir_ / "profile").string() + "' --print-to-pdf='" + pdf.string() + "' 'file://" + html.string() +
            "' >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::vector<std::string> pages;
        for (int n = 1;; ++n) {
            const fs::path text = dir_ / ("page" + std::to_string(n) + ".txt");
            const std::string read = "pdftotext -layout -f " + std::to_string(n) + " -l " +
                                     std::to_string(n) + " '" + pdf.string() + "' '" + text.string() +
                                     "' 2>/dev/null";
            if (std::system(read.c_str()) != 0) break;
            std::stringstream s;
            s << std::ifstream(text).rdbuf();
            if (s.str().find_first_not_of(" \n\f") == std::string::npos) break;
            pages.push_back(s.str());
        }
        // The widest word's right edge against the page's width, from the bounding boxes.
        const std::string boxes = (dir_ / "boxes.html").string();
        EXPECT_EQ(std::system(("pdftotext -bbox '" + pdf.string() + "' '" + boxes + "'").c_str()), 0);
        std::stringstream b;
        b << std::ifstream(boxes).rdbuf();
        const std::string all = b.str();
        const std::regex page("<page width=\"([0-9.]+)\""), word("xMax=\"([0-9.]+)\"");
        std::smatch m;
        if (std::regex_search(all, m, page)) pageWidth_ = std::stod(m[1]);
        for (auto it = std::sregex_iterator(all.begin(), all.end(), word); it != std::sregex_iterator(); ++it)
            widest_ = std::max(widest_, std::stod((*it)[1]));
        return pages;
    }
    fs::path dir_;
    double pageWidth_ = 0, widest_ = 0;
};

TEST_F(ClassReportPrint, PrintsOnA4LandscapeWithHeadersOnEveryPageAndPageNumbers) {
    const ReportInput input = TwoGroups();
    const std::string html = FormatClassReport(input);
    if (const char* keep = std::getenv("KVELT_REPORT_SAMPLE")) std::ofstream(keep) << html;
    const std::vector<std::string> pages = Print(html);
    ASSERT_GE(pages.size(), 3u);
    EXPECT_NEAR(pageWidth_, 842, 2);  // A4 landscape, in points
    for (std::size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        EXPECT_NE(pages[p].find("Страница " + std::to_string(p + 1) + " из " + std::to_string(pages.size())),
                  std::string::npos)
            << pages[p];
    }
    // The 30 students of ИКТ-21 on its first page, under one header.
    const std::string& first = pages[0];
    EXPECT_NE(first.find("Группа ИКТ-21"), std::string::npos);
    for (int i = 0; i < 30; ++i)
        EXPECT_NE(first.find("Студент" + std::to_string(i) + " "), std::string::npos) << i;
    // Every page that holds rows of the item analysis starts its table with the header again.
    int itemPages = 0;
    for (const std::string& text : pages) {
        if (text.find("TVopros") == std::string::npos && text.find("TForm") == std::string::npos) continue;
        ++itemPages;
        EXPECT_NE(text.find("Частый неверный ответ"), std::string::npos) << text;
    }
    EXPECT_GE(itemPages, 2);
    // No heading alone at a page's foot: a page never ends with a part's heading.
    for (const std::string& text : pages) {
        std::string body = text.substr(0, text.rfind("Страница"));
        body.erase(body.find_last_not_of(" \n\f") + 1);
        const std::string tail = body.substr(body.rfind('\n') + 1);
        for (const char* heading : {"Группа ИКТ-2", "Журнал", "Тесты курса", "Вопросы"})
            EXPECT_EQ(tail.find(heading), std::string::npos) << tail;
    }
    // The surname of 120 letters wraps; nothing runs past the page's right edge.
    EXPECT_LE(widest_, pageWidth_ - 20);
}

}  // namespace
}  // namespace course
