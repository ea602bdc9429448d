#include "records/journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <thread>

#include "records/clock.h"
#include "records/error.h"
#include "records/save.h"

namespace records {
namespace {

constexpr std::size_t kColumns = 11;

std::string Field(const std::string& text) {
    std::string value = text;
    if (!value.empty() && std::strchr("=+-@'", value.front()) != nullptr) value.insert(0, "'");
    if (value.find_first_of(",\"\r\n") == std::string::npos) return value;
    std::string quoted = "\"";
    for (char c : value) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

// The protective apostrophe: every writer puts one before a leading apostrophe too, so one
// leading apostrophe always comes off.
std::string Unprotect(std::string field) {
    if (!field.empty() && field.front() == '\'') field.erase(0, 1);
    return field;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// One CSV record of one physical line (without its CR LF); false for an unclosed quote or a
// quote inside an unquoted field.
bool SplitRecord(const std::string& line, std::vector<std::string>& fields, std::string& why) {
    fields.clear();
    std::string field;
    std::size_t i = 0;
    while (true) {
        field.clear();
        if (i < line.size() && line[i] == '"') {
            ++i;
            while (true) {
                if (i >= line.size()) {
                    why = "кавычка не закрыта до конца строки";
                    return false;
                }
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i++];
            }
            if (i < line.size() && line[i] != ',') {
                why = "после закрывающей кавычки не запятая";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ',') {
                if (line[i] == '"') {
                    why = "кавычка посреди поля";
                    return false;
                }
                field += line[i++];
            }
        }
        fields.push_back(field);
        if (i >= line.size()) return true;
        ++i;  // the comma
    }
}

bool Digits(const std::string& s, std::size_t from, std::size_t n) {
    if (from + n > s.size()) return false;
    for (std::size_t i = from; i < from + n; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

int Num(const std::string& s, std::size_t from, std::size_t n) {
    int v = 0;
    for (std::size_t i = from; i < from + n; ++i) v = v * 10 + (s[i] - '0');
    return v;
}

bool IsoDateOk(const std::string& s) {
    if (s.size() != 10 || !Digits(s, 0, 4) || s[4] != '-' || !Digits(s, 5, 2) || s[7] != '-' ||
        !Digits(s, 8, 2))
        return false;
    const int y = Num(s, 0, 4), m = Num(s, 5, 2), d = Num(s, 8, 2);
    if (m < 1 || m > 12 || d < 1) return false;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return d <= kDays[m - 1] + (m == 2 && leap ? 1 : 0);
}

bool IsoTimeOk(const std::string& s) {
    return s.size() == 8 && Digits(s, 0, 2) && s[2] == ':' && Digits(s, 3, 2) && s[5] == ':' &&
           Digits(s, 6, 2) && Num(s, 0, 2) < 24 && Num(s, 3, 2) < 60 && Num(s, 6, 2) < 60;
}

// H:MM:SS, hours not wrapped.
bool ParseDuration(const std::string& s, long long& seconds) {
    const std::size_t colon = s.find(':');
    if (colon == std::string::npos || colon == 0 || colon > 6 || s.size() != colon + 6 ||
        !Digits(s, 0, colon) || !Digits(s, colon + 1, 2) || s[colon + 3] != ':' || !Digits(s, colon + 4, 2))
        return false;
    const int m = Num(s, colon + 1, 2), sec = Num(s, colon + 4, 2);
    if (m >= 60 || sec >= 60) return false;
    seconds = static_cast<long long>(Num(s, 0, colon)) * 3600 + m * 60 + sec;
    return true;
}

bool ParseCount(const std::string& s, int& value) {
    if (s.empty() || s.size() > 4 || !Digits(s, 0, s.size())) return false;
    value = Num(s, 0, s.size());
    return true;
}

// The columns a journal may have, found by their names (Russian or English, any case, in any
// order): the quiz's earlier journal had only date, time, surname, group, right answers and
// grade, and a teacher may have put columns in another order in a spreadsheet.
enum Column { kDate, kTime, kLogin, kSurname, kGroup, kTest, kRight, kTotal, kDuration, kGrade, kAnswers };
struct ColumnNames {
    bool required;
    std::vector<const char*> names;
};
const std::array<ColumnNames, kColumns> kColumnNames = {{
    {true, {"дата", "date"}},
    {true, {"время", "time"}},
    {false, {"логин", "login"}},
    {true, {"фамилия", "surname"}},
    {true, {"группа", "group"}},
    {false, {"тест", "test"}},
    {true,
     {"верно", "верных ответов", "правильных ответов", "верных", "правильных", "right answers", "correct"}},
    {false, {"из", "вопросов", "total"}},
    {false, {"длительность", "duration"}},
    {true, {"оценка", "grade"}},
    {false, {"ответы", "answers"}},
}};

// ASCII and Cyrillic letters to lower case, blanks around taken off, for matching names.
std::string Lower(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b >= 'A' && b <= 'Z') {
            out += static_cast<char>(b - 'A' + 'a');
        } else if (b == 0xD0 && i + 1 < utf8.size()) {
            const auto n = static_cast<unsigned char>(utf8[++i]);
            if (n >= 0x90 && n <= 0x9F) {  // А-П
                out += "\xD0";
                out += static_cast<char>(n + 0x20);
            } else if (n >= 0xA0 && n <= 0xAF) {  // Р-Я
                out += "\xD1";
                out += static_cast<char>(n - 0x20);
            } else if (n == 0x81) {  // Ё
                out += "\xD1\x91";
            } else {
                out += "\xD0";
                out += static_cast<char>(n);
            }
        } else {
            out += static_cast<char>(b);
        }
    }
    const auto first = out.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

// ISO, as the programs write it, or dd.MM.yyyy, as a spreadsheet may have saved it.
bool DateOk(const std::string& s) {
    if (IsoDateOk(s)) return true;
    return s.size() == 10 && s[2] == '.' && s[5] == '.' &&
           IsoDateOk(s.substr(6, 4) + "-" + s.substr(3, 2) + "-" + s.substr(0, 2));
}

std::string LockReason(int error) {
    switch (error) {
        case ELOOP:
            return "на месте журнала лежит ссылка";
        case EISDIR:
            return "на месте журнала лежит папка";
        case ENXIO:
            return "на месте журнала лежит не обычный файл";
        case EWOULDBLOCK:
            return "журнал занят другой программой дольше двух секунд";
        default:
            return WriteFailureReason(error);
    }
}

// Every byte or the reason why not: after a short write the next one names the cause.
bool WriteAll(int fd, const std::string& text) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::string SectionTestName(int section) {
    return "Раздел " + std::to_string(section);
}

std::string TypedAnswer(const std::string& text) {
    std::string out;
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F || c == '%' || c == ';' || c == ',') {
            constexpr char kHex[] = "0123456789ABCDEF";
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 15];
        } else {
            out += c;
        }
    }
    return out;
}

std::string UntypedAnswer(const std::string& field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '%' && i + 2 < field.size() && HexValue(field[i + 1]) >= 0 &&
            HexValue(field[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(field[i + 1]) * 16 + HexValue(field[i + 2]));
            i += 2;
        } else {
            out += field[i];
        }
    }
    return out;
}

std::string ChoiceAnswer(const std::vector<int>& numbers) {
    std::string out;
    for (int n : numbers) out += (out.empty() ? "" : ",") + std::to_string(n);
    return out;
}

std::string AnswersField(const std::vector<AnswerItem>& answers) {
    std::string out;
    for (const AnswerItem& a : answers) {
        if (!out.empty()) out += ';';
        out += a.window + (a.right ? ":+:" : ":-:") + a.answer;
    }
    return out;
}

bool ParseAnswers(const std::string& field, std::vector<AnswerItem>& answers) {
    answers.clear();
    if (field.empty()) return true;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = std::min(field.find(';', start), field.size());
        const std::string item = field.substr(start, end - start);
        const std::size_t colon = item.find(':');
        if (colon == std::string::npos || colon == 0 || item.size() < colon + 3 || item[colon + 2] != ':' ||
            (item[colon + 1] != '+' && item[colon + 1] != '-'))
            return false;
        answers.push_back({item.substr(0, colon), item[colon + 1] == '+', item.substr(colon + 3)});
        if (end == field.size()) return true;
        start = end + 1;
    }
}

std::string JournalLine(const Attempt& a) {
    const std::array<std::string, kColumns> fields = {a.date,
                                                      a.time,
                                                      a.login,
                                                      a.surname,
                                                      a.group,
                                                      a.test,
                                                      std::to_string(a.right),
                                                      std::to_string(a.total),
                                                      FormatDuration(a.duration),
                                                      a.grade,
                                                      AnswersField(a.answers)};
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) line += (i ? "," : "") + Field(fields[i]);
    return line + "\r\n";
}

ParsedJournal ParseJournal(const std::string& text) {
    ParsedJournal out;
    // Lines end in CR LF, as the programs write them (a bare LF then stays inside its quoted
    // field), or in LF throughout, as an editor may have saved the file. A record never spans
    // lines, so a broken quote or a half line costs its own line only.
    const std::size_t firstEnd = text.find('\n');
    const bool crlf = firstEnd != std::string::npos && firstEnd > 0 && text[firstEnd - 1] == '\r';
    const std::string end = crlf ? "\r\n" : "\n";
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t stop = text.find(end, start);
        lines.push_back(text.substr(start, stop == std::string::npos ? std::string::npos : stop - start));
        if (stop == std::string::npos) break;
        start = stop + end.size();
    }
    while (!lines.empty() && lines.front().empty()) lines.erase(lines.begin());
    if (lines.empty()) {
        out.fault = "журнал пуст";
        return out;
    }
    std::string header = lines.front();
    if (header.compare(0, 3, "\xEF\xBB\xBF") == 0) header.erase(0, 3);
    std::vector<std::string> f;
    std::string why;
    if (!SplitRecord(header, f, why)) {
        out.fault = "не журнал: первая строка не заголовок (" + why + ")";
        return out;
    }
    std::array<int, kColumns> at{};
    at.fill(-1);
    for (std::size_t c = 0; c < f.size(); ++c) {
        const std::string name = Lower(f[c]);
        for (std::size_t k = 0; k < kColumns; ++k)
            for (const char* alias : kColumnNames[k].names)
                if (name == alias && at[k] < 0) at[k] = static_cast<int>(c);
    }
    std::string missing;
    for (std::size_t k = 0; k < kColumns; ++k)
        if (kColumnNames[k].required && at[k] < 0)
            missing += std::string(missing.empty() ? "" : ", ") + kColumnNames[k].names.front();
    if (!missing.empty()) {
        out.fault = "не журнал: в первой строке нет столбцов: " + missing;
        return out;
    }
    const std::size_t columns = f.size();
    // One line as an attempt, or nothing and why not.
    auto take = [&](const std::string& line, std::string& reason) -> std::optional<Attempt> {
        if (!SplitRecord(line, f, reason)) return std::nullopt;
        if (f.size() != columns) {
            reason = "полей " + std::to_string(f.size()) + " вместо " + std::to_string(columns);
            return std::nullopt;
        }
        for (std::string& field : f) field = Unprotect(field);
        auto get = [&](Column c) { return at[c] < 0 ? std::string() : f[static_cast<std::size_t>(at[c])]; };
        Attempt a;
        a.date = get(kDate), a.time = get(kTime), a.login = get(kLogin), a.surname = get(kSurname);
        a.group = get(kGroup), a.grade = get(kGrade);
        // The quiz's earlier journal: one test of thirty questions.
        a.test = at[kTest] < 0 ? kQuizTest : get(kTest);
        if (!ParseCount(get(kRight), a.right))
            reason = "число верных ответов «" + get(kRight) + "» не число";
        else if (at[kTotal] >= 0 && !ParseCount(get(kTotal), a.total))
            reason = "число вопросов «" + get(kTotal) + "» не число";
        else if (at[kDuration] >= 0 && !ParseDuration(get(kDuration), a.duration))
            reason = "длительность «" + get(kDuration) + "» не вида Ч:ММ:СС";
        else if (!ParseAnswers(get(kAnswers), a.answers))
            reason = "ответы не вида ОКНО:+:ОТВЕТ;…";
        else if (!DateOk(a.date) || !IsoTimeOk(a.time))
            reason = "дата или время не вида ГГГГ-ММ-ДД ЧЧ:ММ:СС";
        if (!reason.empty()) return std::nullopt;
        if (at[kTotal] < 0) a.total = 30;
        if (a.right > a.total || a.total == 0)
            reason = "верных ответов " + std::to_string(a.right) + " из " + std::to_string(a.total);
        else if (!a.grade.empty() && (a.grade.size() != 1 || a.grade[0] < '2' || a.grade[0] > '5'))
            reason = "оценка «" + a.grade + "» не от 2 до 5";
        if (!reason.empty()) return std::nullopt;
        return a;
    };
    // Where a line glued to a half line may begin: its date and time, the first two columns.
    auto lineStart = [&](const std::string& line, std::size_t p) {
        return at[kDate] == 0 && at[kTime] == 1 && p + 20 <= line.size() && line[p + 10] == ',' &&
               line[p + 19] == ',' && IsoDateOk(line.substr(p, 10)) && IsoTimeOk(line.substr(p + 11, 8));
    };
    for (std::size_t n = 1; n < lines.size(); ++n) {
        const int number = static_cast<int>(n + 1);
        const std::string& line = lines[n];
        if (line.empty()) continue;
        std::string reason;
        if (std::optional<Attempt> a = take(line, reason)) {
            out.attempts.push_back(std::move(*a));
            continue;
        }
        // A half line that an interrupted writer left, with the next line glued to it: the half
        // line is refused, the next kept when it stands whole from its own date and time on.
        std::optional<Attempt> glued;
        for (std::size_t p = 1; p < line.size() && !glued; ++p) {
            std::string ignored;
            if (lineStart(line, p)) glued = take(line.substr(p), ignored);
        }
        if (!glued) {
            out.refusals.push_back({number, reason});
            continue;
        }
        out.refusals.push_back(
            {number, "недописанная строка, к которой приклеена следующая (" + reason + ")"});
        out.attempts.push_back(std::move(*glued));
    }
    return out;
}

void AppendToJournal(int dirFd, const std::string& dirPath, const std::string& name, const Attempt& attempt,
                     std::chrono::milliseconds patience) {
    const std::string path = dirPath + "/" + name;
    auto fail = [&path](int error) {
        throw InOutError("Попытка не записана в журнал «" + path + "»: " + LockReason(error) + ".");
    };
    // Non-blocking only so that a named pipe planted in its place cannot hang the program.
    const int fd = ::openat(dirFd, name.c_str(),
                            O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0640);
    if (fd < 0) fail(errno);
    int error = 0;
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        error = errno;
    else if (!S_ISREG(st.st_mode))
        error = ENXIO;
    // The lock without waiting, tried again for a while: whoever holds it must not freeze the
    // window the student is looking at.
    if (error == 0) {
        const auto until = std::chrono::steady_clock::now() + patience;
        while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR) {
                error = errno;
                break;
            }
            if (std::chrono::steady_clock::now() >= until) {
                error = EWOULDBLOCK;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    // The size as it stands under the lock.
    if (error == 0 && ::fstat(fd, &st) != 0) error = errno;
    if (error == 0) {
        const IgnoreFileSizeSignal guard;
        std::string text = JournalLine(attempt);
        if (st.st_size == 0) {
            text.insert(0, kJournalHeader);
            if (::fchmod(fd, 0640) != 0) error = errno;
        } else {
            // A writer that died mid-line left no CR LF: close its line, so that it costs only itself.
            char tail[2] = {};
            if (::pread(fd, tail, 2, st.st_size - 2 < 0 ? 0 : st.st_size - 2) >= 1 &&
                !(st.st_size >= 2 && tail[0] == '\r' && tail[1] == '\n'))
                text.insert(0, "\r\n");
        }
        if (error == 0 && !WriteAll(fd, text)) {
            error = errno;
            // Take a partial line back, under the lock, so that no half line stays.
            if (::ftruncate(fd, st.st_size) != 0) {
                // The write's error is still the one to report.
            }
        } else if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
            error = errno;
        }
    }
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) fail(error);
}

}  // namespace records
