// The gradebook: which attempt counts, the class list, one group, Russian order.
#include "course/results/gradebook.h"

#include <gtest/gtest.h>

#include "course/results/collation.h"
#include "course/results/reader.h"
#include "course/results/test_attempts.h"
#include "records/cp1251.h"

namespace course {
namespace {

// Builds an attempt in group ИКТ-21 with the total and grade that fit the test. Without a login
// one is made from the byte length of the surname, so the same surname gives the same student:
// Иванов is 12 bytes and becomes u_12. Equal lengths do no harm, as the surname is part of a
// student's key too.
records::Attempt Try(const std::string& surname, const std::string& test, int right, const std::string& date,
                     const std::string& time = "10:00:00", const std::string& login = "") {
    records::Attempt a;
    a.surname = surname;
    a.group = "ИКТ-21";
    a.login = login.empty() ? "u_" + std::to_string(surname.size()) : login;
    a.test = test;
    a.right = right;
    a.total = testing::QuestionsOf(test);
    a.grade = testing::GradeOf(test, right);
    a.date = date;
    a.time = time;
    a.duration = right * 60;
    return a;
}

// One counting word and what the attempt picked by it must look like.
struct CountingCase {
    const char* word;
    int right;         // of the counting attempt
    const char* date;  // of the counting attempt
    bool passed;
};

class CountingTest : public ::testing::TestWithParam<CountingCase> {};

// In time order the five scores are 1, 2, 5, 5, 4, so each of the three rules has a different
// answer, and taking them in journal order would give wrong ones for first and last.
TEST_P(CountingTest, PicksTheAttemptItNames) {
    const CountingCase& c = GetParam();
    // Out of order in the journal; two best attempts of 5, the earlier counts.
    const std::vector<records::Attempt> journal = {
        Try("Иванов", "Раздел 1", 5, "2026-12-02"), Try("Иванов", "Раздел 1", 2, "2026-12-01", "09:00:00"),
        Try("Иванов", "Раздел 1", 4, "2026-12-03"), Try("Иванов", "Раздел 1", 5, "2026-12-02", "18:00:00"),
        Try("Иванов", "Раздел 1", 1, "2026-12-01", "08:59:59")};
    const std::optional<Counting> counting = ParseCounting(c.word);
    ASSERT_TRUE(counting);
    const std::vector<BookRow> book = BuildGradebook(journal, {}, {*counting, nullptr, ""});
    ASSERT_EQ(book.size(), 1u);
    const Mark& m = book[0].marks[0];
    EXPECT_EQ(m.attempts, 5);
    ASSERT_TRUE(m.counting);
    EXPECT_EQ(m.counting->right, c.right);
    EXPECT_EQ(m.counting->date, c.date);
    // Both fives are of the same date, so only the time shows that the earlier one was picked.
    if (std::string(c.word) == "best") {
        EXPECT_EQ(m.counting->time, "10:00:00");
    }
    EXPECT_EQ(m.passed, c.passed);
    // A test never taken has no attempts and no counting attempt, rather than one with zero right.
    EXPECT_EQ(book[0].marks[1].attempts, 0);
    EXPECT_FALSE(book[0].marks[1].counting);
}

// The first attempt has 1 right where 3 are needed, so the student does not pass under that rule
// in spite of the later fives.
INSTANTIATE_TEST_SUITE_P(Gradebook, CountingTest,
                         ::testing::Values(CountingCase{"best", 5, "2026-12-02", true},
                                           CountingCase{"last", 4, "2026-12-03", true},
                                           CountingCase{"first", 1, "2026-12-01", false}));

TEST(GradebookTest, RefusesAnUnknownCounting) {
    // A capital letter or a trailing blank is enough to be refused.
    for (const char* word : {"", "Best", "max", "best "}) EXPECT_FALSE(ParseCounting(word)) << word;
}

// Two right of a section and 8 of the final are each one short of the 3 and 9 needed. Of the two
// quiz attempts the default rule takes the one with 23 right, and its grade decides the pass.
TEST(GradebookTest, FailedStudentsAreInTheBookAndTheQuizCountsItsGrade) {
    const std::vector<records::Attempt> journal = {
        Try("Петрова", "Раздел 2", 2, "2026-12-01"), Try("Петрова", "Итоговый тест", 8, "2026-12-01"),
        Try("Петрова", "Тест OSI", 15, "2026-12-01"), Try("Петрова", "Тест OSI", 23, "2026-12-05")};
    const std::vector<BookRow> book = BuildGradebook(journal, {}, {});
    ASSERT_EQ(book.size(), 1u);
    EXPECT_FALSE(book[0].marks[1].passed);
    EXPECT_FALSE(book[0].marks[4].passed);
    EXPECT_EQ(book[0].marks[kQuizColumn].counting->grade, "4");
    EXPECT_TRUE(book[0].marks[kQuizColumn].passed);
    EXPECT_EQ(book[0].marks[kQuizColumn].attempts, 2);
}

// A results file as the reader returns it, with names in CP1251. The folder stays empty, so its
// attempts carry no login and BuildGradebook has to find the account.
ReadRow ResultsFile(const std::string& surname, int final) {
    ReadRow row;
    row.record.scores = {5, 4, 3, 3, final};
    row.record.times = {"0:07:35", "0:08:00", "0:09:00", "0:10:00", "1:02:09"};
    row.record.date = "21.12.2026";
    row.record.surname = records::ToCp1251(surname).value();
    row.record.group = records::ToCp1251("ИКТ-21").value();
    row.path = "class/" + surname + "-ИКТ-21.txt";
    return row;
}

TEST(GradebookTest, AResultsFileCountsOnlyWhereNoJournalHoldsTheCourse) {
    const std::vector<records::Attempt> files =
        AttemptsOfResultsFiles({ResultsFile("Иванов", 12), ResultsFile("Сидоров", 10)});
    // Two files with five tests each; index 4 is the final of the first file, whose 1:02:09 is
    // 3729 seconds.
    ASSERT_EQ(files.size(), 10u);
    EXPECT_EQ(files[4].date, "2026-12-21");
    EXPECT_EQ(files[4].duration, 3729);
    EXPECT_EQ(files[4].test, "Итоговый тест");
    // Иванов's journal holds his course: his file, the same attempts again, is not counted twice.
    const std::vector<records::Attempt> journal = {
        Try("Иванов", "Итоговый тест", 12, "2026-12-21", "10:00:00", "ivanov"),
        Try("Иванов", "Итоговый тест", 7, "2026-12-20", "10:00:00", "ivanov")};
    const std::vector<BookRow> book = BuildGradebook(journal, files, {});
    ASSERT_EQ(book.size(), 2u);
    EXPECT_EQ(book[0].surname, "Иванов");
    EXPECT_EQ(book[0].login, "ivanov");
    EXPECT_EQ(book[0].marks[4].attempts, 2);
    // His journal has only finals, yet the file's section results are left out as well: a single
    // course line in the journal sets the whole file aside.
    EXPECT_EQ(book[0].marks[0].attempts, 0);
    EXPECT_EQ(book[1].surname, "Сидоров");
    EXPECT_EQ(book[1].marks[0].attempts, 1);
    EXPECT_EQ(book[1].marks[4].counting->right, 10);
    EXPECT_TRUE(book[1].marks[4].passed);

    // Two accounts wrote Петров's lines: his file is neither's and stands alone; Орлов's one
    // account takes his file, and the other students of the class do not confuse either.
    const std::vector<records::Attempt> lines = {
        Try("Петров", "Раздел 1", 5, "2026-12-21", "10:00:00", "a"),
        Try("Петров", "Раздел 1", 4, "2026-12-21", "11:00:00", "b"),
        Try("Орлов", "Тест OSI", 20, "2026-12-21", "11:00:00", "orlov"),
        Try("Орловский", "Раздел 1", 5, "2026-12-21", "11:00:00", "o2")};
    const std::vector<BookRow> split = BuildGradebook(
        lines, AttemptsOfResultsFiles({ResultsFile("Петров", 12), ResultsFile("Орлов", 11)}), {});
    // Орлов, Орловский and three rows for Петров: the file's with an empty login, which sorts
    // first, then accounts a and b.
    ASSERT_EQ(split.size(), 5u);
    EXPECT_EQ(split[0].surname, "Орлов");
    EXPECT_EQ(split[0].login, "orlov");
    // His journal has only the quiz, so the final from the file joins the row of his account
    // instead of making a new one.
    EXPECT_EQ(split[0].marks[4].attempts, 1);
    EXPECT_EQ(split[2].surname, "Петров");
    EXPECT_EQ(split[2].login, "");
    EXPECT_EQ(split[2].marks[4].attempts, 1);
    EXPECT_EQ(split[3].login, "a");
    // The file's final must not have been given to either account.
    EXPECT_EQ(split[3].marks[4].attempts, 0);
}

TEST(GradebookTest, TheClassListAddsTheAbsentAndMarksTheUnlisted) {
    const Roster roster = ParseRoster(
        "\xEF\xBB\xBF"
        "Группа,Фамилия\r\nИКТ-21, иванов \r\nИКТ-21,Сидоров\r\n,\r\nИКТ-22,\r\n"
        "ИКТ-22,\"Петров, мл.\"\r\n");
    EXPECT_EQ(roster.faults, std::vector<std::string>{"строка 5: нет фамилии"});
    ASSERT_EQ(roster.entries.size(), 3u);
    EXPECT_EQ(roster.entries[2].surname, "Петров, мл.");
    const std::vector<records::Attempt> journal = {Try("Иванов", "Раздел 1", 4, "2026-12-01"),
                                                   Try("Кузнецов", "Раздел 1", 4, "2026-12-01")};
    const std::vector<BookRow> book = BuildGradebook(journal, {}, {Counting::Best, &roster, ""});
    // Two students come from the journal, and the list adds Сидоров and Петров, who have no
    // attempts.
    ASSERT_EQ(book.size(), 4u);
    EXPECT_EQ(book[0].surname, "Иванов");
    // The list has the name in lower case with blanks around it; it must still match the journal's
    // Иванов and not add an absent double.
    EXPECT_TRUE(book[0].listed && book[0].anyAttempt);
    EXPECT_EQ(book[1].surname, "Кузнецов");
    EXPECT_FALSE(book[1].listed);
    EXPECT_EQ(book[2].surname, "Сидоров");
    EXPECT_TRUE(book[2].listed);
    EXPECT_FALSE(book[2].anyAttempt);
    EXPECT_EQ(book[3].group, "ИКТ-22");

    // One group: the others' attempts and listed students are left out.
    const std::vector<BookRow> one = BuildGradebook(journal, {}, {Counting::Best, &roster, "икт-22"});
    // Both journal students are in ИКТ-21, so only the absent one from the list remains. The group
    // is asked for in lower case and must match all the same.
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].surname, "Петров, мл.");

    // An empty text, a header without a group column, and a header whose first name is not a known
    // one: each gives a fault and no entries.
    for (const char* bad : {"", "Фамилия;Имя\r\nА;Б\r\n", "Name,Group\nA,B\n"})
        EXPECT_TRUE(ParseRoster(bad).entries.empty() && !ParseRoster(bad).faults.empty()) << bad;
    // A list saved by a spreadsheet set to Russian.
    EXPECT_EQ(ParseRoster("Фамилия;Группа;Логин\r\nОрлов;ИКТ-21;orlov\r\n").entries[0].login, "orlov");
}

// Rows go by group first, so Борисов of IT-1 comes last in spite of his surname, since Latin
// follows Cyrillic.
TEST(GradebookTest, NamesAndGroupsInRussianOrder) {
    std::vector<records::Attempt> journal;
    for (const char* name : {"Smith", "Ёлкин", "Жуков", "алексеев", "Елисеев", "Алексеев", "Яковлев"})
        journal.push_back(Try(name, "Раздел 1", 3, "2026-12-01"));
    journal.push_back(Try("Борисов", "Раздел 1", 3, "2026-12-01"));
    journal.back().group = "IT-1";
    journal.push_back(Try("Аксёнов", "Раздел 1", 3, "2026-12-01"));
    journal.back().group = "ЭК-1";
    std::vector<std::string> order;
    for (const BookRow& r : BuildGradebook(journal, {}, {})) order.push_back(r.group + " " + r.surname);
    // Lower case comes before the same name with a capital. Ё counts as Е, so Елисеев and Ёлкин
    // are parted by their third letters, и before к.
    EXPECT_EQ(order, (std::vector<std::string>{"ИКТ-21 алексеев", "ИКТ-21 Алексеев", "ИКТ-21 Елисеев",
                                               "ИКТ-21 Ёлкин", "ИКТ-21 Жуков", "ИКТ-21 Яковлев",
                                               "ИКТ-21 Smith", "ЭК-1 Аксёнов", "IT-1 Борисов"}));
    EXPECT_TRUE(SameName(" ИКТ-21", "икт-21 "));
    // Matching is stricter than sorting: the two letters stand together in the order, but the
    // names are not the same student.
    EXPECT_FALSE(SameName("Ёлкин", "Елкин"));
}

}  // namespace
}  // namespace course
