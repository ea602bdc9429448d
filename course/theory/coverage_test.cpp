// Coverage of the question banks by the theory pages (course/theory/coverage.cpp): every
// question window names the page of its own section that answers it, the phrase on that page
// which states the fact the accepted answer rests on, and the heading above that phrase. The pages are read
// from the source folder (KVELT_PAGES) and reduced to the plain text a reader sees.

#include "course/theory/coverage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "course/tests/bank.h"
#include "records/cp1251.h"

#ifndef KVELT_PAGES
#error "KVELT_PAGES must name the folder of the theory pages"
#endif

namespace course {
namespace {

struct Bank {
    const char* name;
    const std::vector<BankRow>& (*rows)();
    int section;  // 1 to 4; 0 for the final test, whose page names give the section
};

const Bank kBanks[] = {
    {"Section1", Section1Bank, 1}, {"Section2", Section2Bank, 2}, {"Section3", Section3Bank, 3},
    {"Section4", Section4Bank, 4}, {"Final", FinalBank, 0},
};

// The character an entity body ("amp", "#171", "#xAB") stands for; false if unknown.
bool DecodeEntity(std::string_view name, std::string& out) {
    static const std::map<std::string_view, std::uint32_t> named = {
        {"amp", '&'},    {"lt", '<'},       {"gt", '>'},       {"quot", '"'},     {"apos", '\''},
        {"nbsp", 0x20},  {"laquo", 0xAB},   {"raquo", 0xBB},   {"mdash", 0x2014}, {"ndash", 0x2013},
        {"times", 0xD7}, {"lambda", 0x3BB}, {"asymp", 0x2248}, {"middot", 0xB7},  {"hellip", 0x2026},
    };
    if (name.size() > 1 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const std::string digits(name.substr(hex ? 2 : 1));
        if (digits.empty()) return false;
        std::size_t used = 0;
        unsigned long c = 0;
        try {
            c = std::stoul(digits, &used, hex ? 16 : 10);
        } catch (...) {
            return false;
        }
        if (used != digits.size() || c == 0 || c > 0x10FFFF) return false;
        records::AppendUtf8(c == 0xA0 ? 0x20 : static_cast<std::uint32_t>(c), out);
        return true;
    }
    const auto it = named.find(name);
    if (it == named.end()) return false;
    records::AppendUtf8(it->second, out);
    return true;
}

// Tags that run inside a line of text; every other tag separates words, as a browser shows it.
bool InlineTag(std::string_view tag) {
    std::string name;
    for (char c : tag.substr(tag.starts_with("/") ? 1 : 0)) {
        if (c == ' ' || c == '>' || c == '/' || c == '\t' || c == '\n' || c == '\r') break;
        name += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    static const char* const kInline[] = {"a",   "b",    "i",    "u",    "em",    "strong", "sup",
                                          "sub", "span", "font", "code", "small", "big",    "abbr"};
    for (const char* t : kInline)
        if (name == t) return true;
    return false;
}

// The text a reader sees: the head and comments dropped, tags removed (block tags leave a blank),
// entities decoded, runs of white space collapsed to one blank, no blank at either end.
std::string PlainText(std::string_view html) {
    std::string text;
    std::size_t i = 0;
    const auto lower = [](std::string_view s) {
        std::string r(s);
        for (char& c : r)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return r;
    };
    const std::string low = lower(html);
    while (i < html.size()) {
        const char c = html[i];
        if (c == '<') {
            if (html.substr(i, 4) == "<!--") {
                const std::size_t end = html.find("-->", i + 4);
                i = end == std::string_view::npos ? html.size() : end + 3;
                continue;
            }
            if (low.compare(i, 5, "<head") == 0 &&
                (i + 5 >= low.size() || low[i + 5] == '>' || low[i + 5] == ' ')) {
                const std::size_t end = low.find("</head>", i);
                i = end == std::string::npos ? html.size() : end + 7;
                text += ' ';
                continue;
            }
            const std::size_t end = html.find('>', i);
            if (end == std::string_view::npos) break;
            if (!InlineTag(html.substr(i + 1, end - i - 1))) text += ' ';
            i = end + 1;
            continue;
        }
        if (c == '&') {
            const std::size_t semi = html.find(';', i);
            if (semi != std::string_view::npos && semi - i <= 10 &&
                DecodeEntity(html.substr(i + 1, semi - i - 1), text)) {
                i = semi + 1;
                continue;
            }
        }
        text += c;
        ++i;
    }
    std::string collapsed;
    for (char ch : text) {
        const bool blank = ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f';
        if (!blank)
            collapsed += ch;
        else if (!collapsed.empty() && collapsed.back() != ' ')
            collapsed += ' ';
    }
    if (!collapsed.empty() && collapsed.back() == ' ') collapsed.pop_back();
    return collapsed;
}

// Plain text of a page of the source folder; empty with a failure when it cannot be read.
std::string PageText(const std::string& page) {
    std::ifstream in(std::string(KVELT_PAGES) + "/" + page, std::ios::binary);
    if (!in) {
        ADD_FAILURE() << "cannot read " << page << " in " << KVELT_PAGES;
        return {};
    }
    std::ostringstream html;
    html << in.rdbuf();
    return PlainText(html.str());
}

// Section digit s of "TVopros<s>_<n>", or 0.
int SectionOfWindow(std::string_view window) {
    constexpr std::string_view prefix = "TVopros";
    if (!window.starts_with(prefix) || window.size() < prefix.size() + 3 || window[prefix.size() + 1] != '_')
        return 0;
    const char s = window[prefix.size()];
    return s >= '1' && s <= '4' ? s - '0' : 0;
}

// Section s of a page file "s-n.html", or 0.
int SectionOfPage(std::string_view page) {
    if (page.size() < 3 || page[1] != '-' || page[0] < '1' || page[0] > '4') return 0;
    return page[0] - '0';
}

TEST(TheoryCoverage, PlainTextIsWhatTheReaderSees) {
    struct Case {
        const char* html;
        const char* text;
    };
    const Case cases[] = {
        {"<p>называется <b>пакетом</b>.</p>", "называется пакетом."},
        {"<tr><td>STM-16</td><td>2,5 Гбит/с</td></tr>", "STM-16 2,5 Гбит/с"},
        {"<li>один;</li>\n<li>два</li>", "один; два"},
        {"<A HREF=\"x.html\">ATM</A>-сеть", "ATM-сеть"},
        {"&laquo;петля&raquo; &amp; &#171;x&#xBB;&nbsp;&mdash;", "«петля» & «x» —"},
        {"&unknown; R&amp;D", "&unknown; R&D"},
        {"<head><title>Заголовок окна</title></head><body>  текст\n\t страницы </body>", "текст страницы"},
        {"до<!-- <b>скрыто</b> -->после<br>строка", "допосле строка"},
    };
    for (const Case& c : cases) EXPECT_EQ(PlainText(c.html), c.text) << c.html;
}

// The plain text under each heading of a page (h1 to h4), up to the next heading, by heading.
std::multimap<std::string, std::string> Parts(const std::string& page) {
    std::ifstream in(std::string(KVELT_PAGES) + "/" + page, std::ios::binary);
    std::ostringstream read;
    read << in.rdbuf();
    const std::string html = read.str();
    std::string low = html;
    for (char& c : low)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    std::vector<std::size_t> starts;
    for (std::size_t at = low.find("<h"); at != std::string::npos; at = low.find("<h", at + 2))
        if (at + 2 < low.size() && low[at + 2] >= '1' && low[at + 2] <= '4') starts.push_back(at);
    std::multimap<std::string, std::string> parts;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : html.size();
        const std::string close = "</h" + std::string(1, low[starts[i] + 2]) + ">";
        const std::size_t headEnd = std::min(end, low.find(close, starts[i]));
        parts.emplace(PlainText(std::string_view(html).substr(starts[i], headEnd - starts[i])),
                      PlainText(std::string_view(html).substr(starts[i], end - starts[i])));
    }
    return parts;
}

TEST(TheoryCoverage, EachPhraseStandsOnItsPage) {
    std::map<std::string, std::string> texts;
    std::map<std::string, std::multimap<std::string, std::string>> parts;
    for (const TheoryCoverage& c : TheoryCoverageTable()) {
        SCOPED_TRACE(c.window);
        EXPECT_NE(std::string_view(c.phrase).find(' '), std::string_view::npos)
            << "a phrase stating the fact, not a keyword: " << c.phrase;
        auto it = texts.find(c.page);
        if (it == texts.end()) it = texts.emplace(c.page, PageText(c.page)).first;
        EXPECT_NE(it->second.find(c.phrase), std::string::npos) << c.page << " does not state: " << c.phrase;
        // The heading the teachers' reader names is the one right above the phrase.
        auto part = parts.find(c.page);
        if (part == parts.end()) part = parts.emplace(c.page, Parts(c.page)).first;
        const auto [from, to] = part->second.equal_range(c.heading);
        EXPECT_NE(from, to) << c.page << " has no heading «" << c.heading << "»";
        EXPECT_TRUE(std::any_of(from, to,
                                [&](const auto& p) { return p.second.find(c.phrase) != std::string::npos; }))
            << "on " << c.page << " the phrase does not stand under «" << c.heading << "»: " << c.phrase;
    }
}

TEST(TheoryCoverage, EveryQuestionWindowHasOneRowOnAPageOfItsSection) {
    std::map<std::string, const TheoryCoverage*> rows;
    for (const TheoryCoverage& c : TheoryCoverageTable())
        EXPECT_TRUE(rows.emplace(c.window, &c).second) << c.window << " has a second row";
    std::set<std::string> asked;
    for (const Bank& b : kBanks) {
        SCOPED_TRACE(b.name);
        for (const BankRow& r : b.rows()) {
            asked.insert(r.page);
            const auto it = rows.find(r.page);
            if (it == rows.end()) {
                ADD_FAILURE() << r.page << " has no row";
                continue;
            }
            const int section = b.section ? b.section : SectionOfWindow(r.page);
            EXPECT_NE(section, 0) << r.page;
            EXPECT_EQ(SectionOfPage(it->second->page), section)
                << r.page << " is answered by " << it->second->page << ", a page of another section";
        }
    }
    for (const TheoryCoverage& c : TheoryCoverageTable())
        EXPECT_TRUE(asked.contains(c.window)) << c.window << " is in no bank";
}

}  // namespace
}  // namespace course
