#include "records/journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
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

// The columns a journal may have, by their header names; the quiz's earlier journal had six.
enum Column { kDate, kTime, kLogin, kSurname, kGroup, kTest, kRight, kTotal, kDuration, kGrade, kAnswers };
constexpr std::array<const char*, kColumns> kNames = {
    "Дата", "Время", "Логин", "Фамилия", "Группа", "Тест", "Верно", "Из", "Длительность", "Оценка", "Ответы"};
constexpr char kEarlierHeader[] = "Дата,Время,Фамилия,Группа,Правильных ответов,Оценка";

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
    // Physical lines end in CR LF; a bare LF stays inside its line, as a quoted field may hold one.
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    if (lines.empty()) {
        out.fault = "журнал пуст";
        return out;
    }
    std::string header = lines.front();
    if (header.compare(0, 3, "\xEF\xBB\xBF") == 0) header.erase(0, 3);
    const std::string current(kJournalHeader, std::strlen(kJournalHeader) - 2);
    const bool earlier = header == kEarlierHeader;
    if (header != current && !earlier) {
        out.fault = "не журнал: первая строка не заголовок журнала";
        return out;
    }
    const std::size_t columns = earlier ? 6 : kColumns;
    std::vector<std::string> f;
    for (std::size_t n = 1; n < lines.size(); ++n) {
        const int number = static_cast<int>(n + 1);
        const std::string& line = lines[n];
        if (line.empty()) continue;
        std::string why;
        auto refuse = [&](const std::string& reason) { out.refusals.push_back({number, reason}); };
        if (!SplitRecord(line, f, why)) {
            refuse(why);
            continue;
        }
        if (f.size() != columns) {
            refuse("полей " + std::to_string(f.size()) + " вместо " + std::to_string(columns));
            continue;
        }
        for (std::string& field : f) field = Unprotect(field);
        Attempt a;
        if (earlier) {
            a.date = f[0], a.time = f[1], a.surname = f[2], a.group = f[3], a.grade = f[5];
            a.test = kQuizTest;
            a.total = 30;
            if (!ParseCount(f[4], a.right)) {
                refuse("число верных ответов «" + f[4] + "» не число");
                continue;
            }
        } else {
            a.date = f[kDate], a.time = f[kTime], a.login = f[kLogin], a.surname = f[kSurname];
            a.group = f[kGroup], a.test = f[kTest], a.grade = f[kGrade];
            if (!ParseCount(f[kRight], a.right) || !ParseCount(f[kTotal], a.total)) {
                refuse("число верных ответов или вопросов не число");
                continue;
            }
            if (!ParseDuration(f[kDuration], a.duration)) {
                refuse("длительность «" + f[kDuration] + "» не вида Ч:ММ:СС");
                continue;
            }
            if (!ParseAnswers(f[kAnswers], a.answers)) {
                refuse("ответы не вида ОКНО:+:ОТВЕТ;…");
                continue;
            }
        }
        if (!IsoDateOk(a.date) || !IsoTimeOk(a.time)) {
            refuse("дата или время не вида ГГГГ-ММ-ДД ЧЧ:ММ:СС");
            continue;
        }
        if (a.right > a.total || a.total == 0) {
            refuse("верных ответов " + std::to_string(a.right) + " из " + std::to_string(a.total));
            continue;
        }
        if (!a.grade.empty() && (a.grade.size() != 1 || a.grade[0] < '2' || a.grade[0] > '5')) {
            refuse("оценка «" + a.grade + "» не от 2 до 5");
            continue;
        }
        out.attempts.push_back(std::move(a));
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
