// Data check of the five question banks: shape of the tables,
// the two paths of each section, the answer rules, and a few texts that are easy to get wrong.

#include "course/tests/bank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace course {
namespace {

// One bank as the tests see it. The table is reached through its function, so it is fetched when a
// test runs. The section number also picks the rules: 0 means one path of fifteen pages, any other
// number two paths of five.
struct Bank {
    const char* name;
    const std::vector<BankRow>& (*rows)();
    int section;  // 1 to 4; 0 for the final test
};

const Bank kBanks[] = {
    {"Section1", Section1Bank, 1}, {"Section2", Section2Bank, 2}, {"Section3", Section3Bank, 3},
    {"Section4", Section4Bank, 4}, {"Final", FinalBank, 0},
};

// Page number n of "TVopros<s>_<n>", or 0 if the name has another form.
int PageNumber(const std::string& page, int* section) {
    // For "TVopros3_13" this returns 13 and sets *section to 3. On a name of another form *section
    // is left as it was, so callers set it to 0 beforehand.
    const std::string prefix = "TVopros";
    // The three extra characters are the section digit, the underscore and at least one digit of
    // the number, which makes "TVopros1_1" with its ten characters the shortest name. The length
    // test also keeps the two index reads below in range.
    if (page.size() < prefix.size() + 3 || page.compare(0, prefix.size(), prefix) != 0) return 0;
    const char s = page[prefix.size()];
    if (s < '1' || s > '4' || page[prefix.size() + 1] != '_') return 0;
    const std::string digits = page.substr(prefix.size() + 2);
    // A leading zero is refused, so "TVopros1_03" is no second spelling of page 3. With one or two
    // digits left, stoi can neither throw nor overflow.
    if (digits.empty() || digits.size() > 2 || digits[0] == '0' ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    *section = s - '0';
    return std::stoi(digits);
}

// The pointer leads into rows itself. A missing page gives null, where BankRowOf would throw, so a
// test can report it with its own message.
const BankRow* Find(const std::vector<BankRow>& rows, const std::string& page) {
    for (const BankRow& r : rows)
        if (r.page == page) return &r;
    return nullptr;
}

TEST(BankTest, RowCountsAndUniqueNames) {
    // One set serves all five banks, because BankRowOf returns the first match: a name used twice
    // would hide the later row.
    std::set<std::string> all;
    for (const Bank& b : kBanks) {
        SCOPED_TRACE(b.name);
        EXPECT_EQ(b.rows().size(), b.section ? 10u : 15u);
        for (const BankRow& r : b.rows()) {
            EXPECT_TRUE(all.insert(r.page).second) << "duplicate page " << r.page;
            int section = 0;
            // A malformed name leaves both n and section at 0, which fails the checks of either
            // branch below.
            const int n = PageNumber(r.page, &section);
            if (b.section) {
                EXPECT_EQ(section, b.section) << r.page;
                EXPECT_TRUE(n >= 1 && n <= 10) << r.page;
            } else {
                // The final test mixes pages of all sections, so only the number tells them apart:
                // section pages end at 10, final pages start at 11.
                EXPECT_TRUE(section >= 1 && n >= 11) << r.page;
            }
        }
    }
}

// Follows the next links as a student would, instead of trusting the order of the table, and
// compares the two at each step.
TEST(BankTest, SectionPaths) {
    for (const Bank& b : kBanks) {
        if (!b.section) continue;
        SCOPED_TRACE(b.name);
        const std::vector<BankRow>& rows = b.rows();
        // An ASSERT, because the index below reaches 9 and must not run past a shorter table.
        ASSERT_EQ(rows.size(), 10u);
        std::set<std::string> visited;
        for (int path = 0; path < 2; ++path) {
            // Path 0 starts at page 1 of the section and path 1 at page 2; from there on only the
            // links lead.
            std::string page = "TVopros" + std::to_string(b.section) + "_" + std::to_string(path + 1);
            for (int number = 1; number <= 5; ++number) {
                const BankRow* r = Find(rows, page);
                // Stops the test before a null row is read. A link that ends too early also lands
                // here, since no page has an empty name.
                ASSERT_NE(r, nullptr) << "path " << path << " reaches unknown page " << page;
                EXPECT_EQ(r->path, path) << page;
                EXPECT_EQ(r->number, number) << page;
                // Path 1, number 3 must be rows[7], as 5 * 1 + 3 - 1 = 7.
                EXPECT_EQ(rows[5 * path + number - 1].page, page) << "table order";
                // The set is kept across both paths, so it catches a page shared by them as well
                // as a loop within one.
                EXPECT_TRUE(visited.insert(page).second) << page << " lies on both paths";
                EXPECT_EQ(r->next.empty(), number == 5) << page;
                page = r->next;
            }
        }
        // Ten different pages out of ten rows mean that no row is left unreachable.
        EXPECT_EQ(visited.size(), 10u);
    }
}

TEST(BankTest, FinalSequence) {
    const std::vector<BankRow>& rows = FinalBank();
    // Needed before front() and back() below, which have no meaning on an empty table.
    ASSERT_EQ(rows.size(), 15u);
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].page);
        EXPECT_EQ(rows[i].path, 0);
        EXPECT_EQ(rows[i].number, static_cast<int>(i + 1));
        // Each row must link to the row after it, and the fifteenth to nothing, which is how a
        // page knows that it is the last.
        EXPECT_EQ(rows[i].next, i + 1 < rows.size() ? rows[i + 1].page : std::string());
        // Just these two pages have a picture. QuestionPage picks the image by page name and gives
        // every page but TVopros3_13 the second one, so a new picture page needs a change there
        // too.
        EXPECT_EQ(rows[i].picture, rows[i].page == "TVopros3_13" || rows[i].page == "TVopros3_14");
    }
    EXPECT_EQ(rows.front().page, "TVopros1_11");
    EXPECT_EQ(rows.back().page, "TVopros3_14");
}

TEST(BankTest, AnswerRules) {
    // Counted over all banks. With the page name checked below, the final count of 1 proves that
    // TVopros1_9 is there and is the only one of its kind.
    int ordering = 0;
    for (const Bank& b : kBanks) {
        for (const BankRow& r : b.rows()) {
            SCOPED_TRACE(r.page);
            EXPECT_FALSE(r.question.empty());
            const size_t br = r.question.find("\r\n");
            // The second search starts at br + 2, past the pair just found, so one line break
            // passes and two fail.
            EXPECT_TRUE(br == std::string::npos || r.question.find("\r\n", br + 2) == std::string::npos);
            if (b.section) {
                EXPECT_FALSE(r.picture);
            }
            switch (r.kind) {
                case AnswerKind::Choice: {
                    const int n = static_cast<int>(r.options.size());
                    EXPECT_TRUE(n >= 2 && n <= 7);
                    EXPECT_FALSE(r.ticked.empty());
                    // With the check above, neither leaving all boxes clear nor ticking all of
                    // them can be a right answer.
                    EXPECT_LT(static_cast<int>(r.ticked.size()), n) << "every box ticked";
                    EXPECT_TRUE(std::is_sorted(r.ticked.begin(), r.ticked.end()));
                    // is_sorted lets equal neighbours through, so {1, 1} would pass it; the set
                    // shrinks to one entry and shows the duplicate.
                    EXPECT_EQ(std::set<int>(r.ticked.begin(), r.ticked.end()).size(), r.ticked.size());
                    for (int t : r.ticked) EXPECT_TRUE(t >= 1 && t <= n) << "no box " << t;
                    EXPECT_TRUE(r.accepted.empty());
                    break;
                }
                case AnswerKind::Text:
                case AnswerKind::Ordering:
                    if (r.kind == AnswerKind::Ordering) {
                        ++ordering;
                        EXPECT_EQ(r.page, "TVopros1_9");
                        EXPECT_EQ(r.options.size(), 3u);  // the item texts
                    } else {
                        // FormCreate shows no options on a Text page, so any given here would
                        // never reach the student.
                        EXPECT_TRUE(r.options.empty());
                    }
                    // JudgeText finds nothing in an empty list, so such a page could never be
                    // answered correctly.
                    EXPECT_FALSE(r.accepted.empty());
                    EXPECT_TRUE(r.ticked.empty());
                    // An empty accepted text would make an untouched edit box a right answer.
                    for (const std::string& a : r.accepted) EXPECT_FALSE(a.empty());
                    break;
            }
        }
    }
    EXPECT_EQ(ordering, 1);
}

// Texts whose blanks, quotes, line breaks or letters are easy to lose. index -1: the question text.
struct TextCase {
    const char* page;
    char field;  // 'q' question, 'o' option/item, 'a' accepted text
    // Counts from 0, unlike the box numbers in ticked: 'o' with index 2 is the third option.
    int index;
    const char* text;
};

// \u0410\u0422\u041c is the Cyrillic "АТМ"; a plain ATM is Latin.
const TextCase kTextCases[] = {
    {"TVopros1_1", 'o', 0, " Только программно"},
    {"TVopros1_1", 'o', 1, " Скорее программно, чем аппаратно "},
    {"TVopros1_5", 'q', -1,
     "Верно ли утверждение: в одной сети могут использоваться разные протоколы\r\n"
     " поверх базовых протоколов данного стека?"},
    {"TVopros1_9", 'q', -1,
     "Расположите в правильном порядке (сверху вниз) данные протоколы,\r\n"
     " для получения стека TCP/IP(Цифры вводить через запятую)"},
    {"TVopros1_9", 'o', 2, "3)FTP"},
    {"TVopros2_3", 'q', -1,
     "На какие функциональные подуровни делится физический уровень \u0410\u0422\u041c?"},
    {"TVopros2_6", 'o', 2, "Сложность выделения цифровых потоков  "},
    {"TVopros3_2", 'o', 1, "X.25  и RTP "},
    {"TVopros3_9", 'q', -1, "Какова длина заголовка ячейки \u0410\u0422\u041c? (Байт)"},
    {"TVopros3_9", 'a', 1, "5 "},
    {"TVopros3_10", 'o', 0,
     "Используется специальное поле в заголовке и соответствующие механизмы его обработки  "},
    {"TVopros3_6", 'a', 0, "MAC, LLC"},
    {"TVopros3_6", 'a', 3, "mac,llc"},
    {"TVopros4_3", 'o', 2, "Для устранения \"заблудившихся\" пакетов"},
    {"TVopros4_8", 'q', -1, "Какова длина заголовка пакета  IPv6? (в байтах)"},
    {"TVopros4_9", 'q', -1, "Какая из этих записей адреса IPv4 является не верной? "},
    {"TVopros4_9", 'o', 0, "192.168.0.1  "},
    {"TVopros4_10", 'a', 1, "128 "},
    {"TVopros1_14", 'q', -1,
     "Каким уровням модели OSI соответствует уровень сетевых интерфейсов\r\n стека протоколов TCP/IP. "},
    {"TVopros1_15", 'o', 0, "ES-IS  "},
    {"TVopros3_13", 'q', -1, "Введите пропущенное поле в заголовке ATM  "},
    {"TVopros3_13", 'a', 1, "PTI "},
    {"TVopros2_12", 'q', -1, "Введите аббривиатуру интерфейса пользователь-сеть в сети \u0410\u0422\u041c  "},
    {"TVopros2_13", 'q', -1, "Какие плюсы даёт фиксированная длина ячейки в технологии \u0410\u0422\u041c? "},
    {"TVopros3_12", 'q', -1,
     "Укажите аббревиатуры основных типов виртуального соединения\r\n в технологии ATM. (Через запятую)  "},
    {"TVopros3_12", 'a', 0, "PVC, SVC"},
    {"TVopros3_14", 'a', 1, "CLP "},
};

TEST(BankTest, TrickyTexts) {
    for (const TextCase& c : kTextCases) {
        // A failure is labelled like "TVopros1_9 o2", or "TVopros1_5 q-1" for a question.
        SCOPED_TRACE(std::string(c.page) + " " + c.field + std::to_string(c.index));
        // A case does not name its bank, so the banks are searched in turn until one has the page.
        const BankRow* r = nullptr;
        for (const Bank& b : kBanks)
            if (!r) r = Find(b.rows(), c.page);
        ASSERT_NE(r, nullptr);
        if (c.field == 'q') {
            EXPECT_EQ(r->question, c.text);
            // Question cases end here, so their index of -1 never reaches the vector below.
            continue;
        }
        const std::vector<std::string>& v = c.field == 'o' ? r->options : r->accepted;
        // Must stop the test, as the next line reads v without a range check.
        ASSERT_LT(static_cast<size_t>(c.index), v.size());
        EXPECT_EQ(v[c.index], c.text);
    }
}

}  // namespace
}  // namespace course
