#pragma once

#include <chrono>
#include <string>
#include <vector>

// The journals of attempts: course-journal.csv and quiz-journal.csv in an account's folder,
// one line per finished test. Both programs write them and the reader reads them through this
// one definition. UTF-8 without BOM, RFC 4180 CSV with commas and CR LF, a header line, then
// one line per attempt; a field a spreadsheet would take for a formula (= + - @, or a leading
// apostrophe) is written after a protective apostrophe, which the reader takes off again.
namespace records {

// One question of an attempt: its window, whether it was right, and what the student gave:
// for choices the 1-based numbers of the chosen options joined by ',' (empty when none), for
// typed answers the text as typed with '%' ';' ',' and control characters as %XX.
struct AnswerItem {
    std::string window;
    bool right = false;
    std::string answer;
};

// One finished test.
struct Attempt {
    std::string date, time;  // "YYYY-MM-DD", "HH:MM:SS", local, when the test ended
    std::string login, surname, group, test;
    int right = 0, total = 0;
    long long duration = 0;  // seconds
    std::string grade;       // quiz "2".."5"; course ""
    std::vector<AnswerItem> answers;
    std::string file;   // the journal it came from (filled by the reader)
    std::string owner;  // the account owning that file (filled by the reader)
};

inline constexpr char kCourseJournal[] = "course-journal.csv";
inline constexpr char kQuizJournal[] = "quiz-journal.csv";
inline constexpr char kJournalHeader[] =
    "Дата,Время,Логин,Фамилия,Группа,Тест,Верно,Из,Длительность,Оценка,Ответы\r\n";
inline constexpr char kQuizTest[] = "Тест OSI";
inline constexpr char kFinalTest[] = "Итоговый тест";
// "Раздел 1" .. "Раздел 4".
std::string SectionTestName(int section);

// An answer typed by the student as the journal holds it, and back.
std::string TypedAnswer(const std::string& text);
std::string UntypedAnswer(const std::string& field);
// Chosen options, 1-based, as "1,3".
std::string ChoiceAnswer(const std::vector<int>& numbers);

// The Ответы field, and back; gives false for a field no writer made.
std::string AnswersField(const std::vector<AnswerItem>& answers);
bool ParseAnswers(const std::string& field, std::vector<AnswerItem>& answers);

// The attempt as one journal line, CR LF at its end.
std::string JournalLine(const Attempt& attempt);

// What a journal holds. A line that cannot be taken costs that line alone and is named in
// `refusals`; `fault` is set when the text is no journal at all (no known header).
struct ParsedJournal {
    std::vector<Attempt> attempts;
    struct Refusal {
        int line;  // from 1
        std::string reason;
    };
    std::vector<Refusal> refusals;
    std::string fault;
};
// Reads this header and the quiz's earlier one (Дата, Время, Фамилия, Группа, Правильных
// ответов, Оценка), whose lines become attempts of kQuizTest out of 30 with no login.
ParsedJournal ParseJournal(const std::string& text);

// How long an append tries to take the journal's lock before it gives up.
inline constexpr std::chrono::milliseconds kAppendPatience{2000};

// Appends the attempt to the journal `name` in the open folder `dirFd` (shown as `dirPath`),
// first with the header when the file is new (mode 0640). The lock is taken without waiting
// and tried again for `patience`; the line goes in one write at the end, or not at all, and a
// half line an interrupted writer left is closed first, so that it costs only itself. Throws
// InOutError naming the file and the reason.
void AppendToJournal(int dirFd, const std::string& dirPath, const std::string& name, const Attempt& attempt,
                     std::chrono::milliseconds patience = kAppendPatience);

}  // namespace records
