#include "course/results/reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <map>
#include <set>
#include <system_error>

#include "records/class_folder.h"
#include "records/cp1251.h"
#include "records/names.h"

namespace course {
namespace {

namespace fs = std::filesystem;

constexpr const char* kNotResults = "не файл результатов курса";

const std::vector<std::string> kHeaders = {
    "Фамилия", "Группа",  "Учётная запись", "Разд. 1", "Разд. 2",     "Разд. 3", "Разд. 4", "Итог",
    "Время 1", "Время 2", "Время 3",        "Время 4", "Время итога", "Дата",    "Файл",    "Замечания",
};
constexpr std::size_t kFirstScoreColumn = 3;
constexpr std::size_t kFirstDateColumn = 13;
// What the course asks before it writes a results file at all.
constexpr std::array<int, 5> kPassMarks = {3, 3, 3, 3, 9};

std::string ErrnoReason(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return "нет такого файла или папки";
        case EACCES:
        case EPERM:
            return "нет доступа";
        default:
            return "не читается";
    }
}

bool EndsWith(const std::string& name, const char* tail) {
    const std::string t(tail);
    if (name.size() < t.size()) return false;
    return std::equal(
        t.begin(), t.end(), name.end() - static_cast<std::ptrdiff_t>(t.size()),
        [](char a, char b) { return a == ((b >= 'A' && b <= 'Z') ? static_cast<char>(b - 'A' + 'a') : b); });
}

// Reads at most cap + 1 bytes, so a file that grows meanwhile is still caught.
std::optional<std::string> ReadCapped(int fd, std::size_t cap, std::string* why) {
    std::string bytes;
    char buffer[8192];
    while (bytes.size() <= cap) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            *why = "ошибка чтения";
            return std::nullopt;
        }
        if (n == 0) return bytes;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    *why = "больше " + std::to_string(cap / 1024) + " КиБ";
    return std::nullopt;
}

void ReadInto(const fs::path& path, const Origin& origin, ReadOutcome& outcome) {
    std::string why;
    if (auto record = ReadResultsFile(path, &why)) {
        ReadRow row;
        static_cast<Origin&>(row) = origin;
        row.path = path.string();
        row.record = std::move(*record);
        outcome.rows.push_back(std::move(row));
    } else {
        outcome.refusals.push_back({path.string(), why});
    }
}

Origin OwnerOf(const fs::path& path) {
    struct stat st {};
    Origin origin;
    if (::stat(path.c_str(), &st) == 0) origin.owner = records::LoginOf(st.st_uid);
    return origin;
}

void ReadFolder(const fs::path& folder, bool journals, ReadOutcome& outcome) {
    const records::FolderScan scan = records::ScanClassFolder(folder.string());
    if (scan.files.empty() && scan.refusals.size() == 1 && scan.refusals[0].path == folder.string()) {
        outcome.refusals.push_back({folder.string(), scan.refusals[0].reason});
        return;
    }
    bool any = false;
    for (const records::FoundFile& file : scan.files) {
        const Origin origin{file.owner, file.folder, file.folderOwner, {}};
        if (file.kind == records::FoundFile::Kind::Results) {
            ReadInto(file.path, origin, outcome);
            any = true;
        } else if (journals) {
            ReadJournal(file.path, origin, outcome.journal, outcome.refusals);
            any = true;
        }
    }
    for (const auto& refusal : scan.refusals) outcome.refusals.push_back({refusal.path, refusal.reason});
    if (!any && scan.refusals.empty())
        outcome.refusals.push_back({folder.string(), "в папке нет файлов .txt"});
}

// What looks wrong about where rows came from; see Origin.
void Flag(ReadOutcome& outcome) {
    std::map<std::string, std::set<std::string>> accounts;  // surname-group -> owners
    for (const ReadRow& row : outcome.rows)
        accounts[records::FromCp1251(row.record.surname) + "-" + records::FromCp1251(row.record.group)]
            .insert(row.owner);
    for (const JournalRow& row : outcome.journal)
        accounts[row.attempt.surname + "-" + row.attempt.group].insert(row.owner);
    auto flag = [&accounts](Origin& origin, const std::string& name, const std::string& login) {
        const std::set<std::string>& owners = accounts[name];
        if (owners.size() > 1) {
            std::string list;
            for (const std::string& o : owners) list += (list.empty() ? "" : ", ") + o;
            origin.flags.push_back("«" + name + "» пишут разные учётные записи: " + list);
        }
        if (!origin.folder.empty() && origin.owner != origin.folderOwner)
            origin.flags.push_back("файл принадлежит «" + origin.owner + "», а папка — «" +
                                   origin.folderOwner + "»");
        if (!origin.folder.empty() && origin.folder != origin.folderOwner)
            origin.flags.push_back("папка «" + origin.folder + "» принадлежит «" + origin.folderOwner + "»");
        if (!login.empty() && login != origin.owner)
            origin.flags.push_back("в строке логин «" + login + "», а файл принадлежит «" + origin.owner +
                                   "»");
    };
    for (ReadRow& row : outcome.rows)
        flag(row, records::FromCp1251(row.record.surname) + "-" + records::FromCp1251(row.record.group), "");
    for (JournalRow& row : outcome.journal)
        flag(row, row.attempt.surname + "-" + row.attempt.group, row.attempt.login);
}

std::string Hex(unsigned value, int digits) {
    constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (int d = digits - 1; d >= 0; --d) out += kHex[(value >> (4 * d)) & 15];
    return out;
}

// Characters that move or hide text on a terminal: C1 controls, marks of direction, zero-width
// ones and the byte-order mark.
bool Invisible(unsigned code) {
    return (code >= 0x80 && code <= 0x9F) || code == 0x061C || (code >= 0x200B && code <= 0x200F) ||
           (code >= 0x202A && code <= 0x202E) || (code >= 0x2060 && code <= 0x2069) || code == 0xFEFF;
}

// Terminal columns of a UTF-8 text: its code points (Cyrillic and Latin are one wide).
std::size_t Width(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::vector<std::string> Cells(const ReadRow& row) {
    const records::ResultRecord& r = row.record;
    std::vector<std::string> cells = {records::FromCp1251(r.surname), records::FromCp1251(r.group),
                                      Printable(row.owner)};
    for (int score : r.scores) cells.push_back(std::to_string(score));
    for (const std::string& time : r.times) cells.push_back(time);  // ASCII, as the codec checked
    cells.push_back(r.date);
    cells.push_back(Printable(row.path));
    std::string flags;
    for (const std::string& f : row.flags) flags += (flags.empty() ? "" : "; ") + Printable(f);
    cells.push_back(flags);
    return cells;
}

// The length of the UTF-8 sequence at `at`, or 0 when it is broken or overlong; its code in `codeOut`.
std::size_t SequenceAt(const std::string& text, std::size_t at, unsigned& codeOut) {
    const auto b = static_cast<unsigned char>(text[at]);
    std::size_t n;
    unsigned min;
    codeOut = b;
    if (b < 0x80) return 1;
    if (b >= 0xC2 && b <= 0xDF)
        n = 2, min = 0x80;
    else if (b >= 0xE0 && b <= 0xEF)
        n = 3, min = 0x800;
    else if (b >= 0xF0 && b <= 0xF4)
        n = 4, min = 0x10000;
    else
        return 0;
    if (at + n > text.size()) return 0;
    unsigned code = b & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(text[at + k]);
        if ((c & 0xC0) != 0x80) return 0;
        code = (code << 6) | (c & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    codeOut = code;
    return n;
}

}  // namespace

std::string Printable(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        unsigned code = 0;
        const std::size_t n = SequenceAt(text, i, code);
        if (n == 0) {
            out += "\\x" + Hex(b, 2);
            ++i;
            continue;
        }
        if (code < 0x20 || code == 0x7F || Invisible(code))
            out += "\\u" + Hex(code, 4);
        else
            out.append(text, i, n);
        i += n;
    }
    return out;
}

std::optional<std::string> ReadRegularFile(const fs::path& path, std::size_t cap, std::string* why,
                                           bool* otherKind) {
    auto refuse = [&](std::string text, bool other) -> std::optional<std::string> {
        *why = std::move(text);
        if (otherKind != nullptr) *otherKind = other;
        return std::nullopt;
    };
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return refuse(ErrnoReason(errno), false);
    if (S_ISDIR(info.st_mode)) return refuse("это папка", false);
    // A pipe or a device could block or never end.
    if (!S_ISREG(info.st_mode)) return refuse("не обычный файл", true);
    if (static_cast<unsigned long long>(info.st_size) > cap)
        return refuse("больше " + std::to_string(cap / 1024) + " КиБ", true);

    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return refuse(ErrnoReason(errno), false);
    std::optional<std::string> bytes;
    std::string reason;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        reason = "не обычный файл";
    else
        bytes = ReadCapped(fd, cap, &reason);
    ::close(fd);
    if (!bytes) return refuse(reason, reason != "ошибка чтения");
    return bytes;
}

std::optional<records::ResultRecord> ReadResultsFile(const fs::path& path, std::string* why) {
    std::string reason;
    auto refuse = [&](const std::string& text) -> std::optional<records::ResultRecord> {
        if (why != nullptr) *why = text;
        return std::nullopt;
    };
    bool otherKind = false;
    const std::optional<std::string> bytes = ReadRegularFile(path, kMaxResultsFileBytes, &reason, &otherKind);
    if (!bytes) return refuse(otherKind ? std::string(kNotResults) + " (" + reason + ")" : reason);
    auto record = records::DecodeRecord(*bytes, &reason);
    if (!record) return refuse(std::string(kNotResults) + ": " + reason);
    // The course writes a file only for a passed course, and only for a name its boxes took.
    for (std::size_t t = 0; t < 5; ++t)
        if (record->scores[t] < kPassMarks[t])
            return refuse(std::string(kNotResults) + ": " +
                          (t < 4 ? "раздел " + std::to_string(t + 1) : std::string("итоговый тест")) + " — " +
                          std::to_string(record->scores[t]) + ", ниже проходного " +
                          std::to_string(kPassMarks[t]) + ": курс записывает файл только после сдачи");
    const std::string refusal =
        records::NameRefusal(records::FromCp1251(record->surname), records::FromCp1251(record->group));
    if (!refusal.empty())
        return refuse(std::string(kNotResults) + ": " + refusal + ", курс такого не записывает");

    // The course names the file after the surname and group it holds.
    const std::string expected =
        records::FromCp1251(record->surname) + "-" + records::FromCp1251(record->group);
    const std::string name = path.filename().string();
    if (name.size() != expected.size() + 4 || name.compare(0, expected.size(), expected) != 0 ||
        !EndsWith(name, ".txt"))
        return refuse(std::string(kNotResults) + ": курс назвал бы его «" + expected +
                      ".txt» по фамилии и группе в нём, а не «" + Printable(name) + "»");
    return record;
}

ReadOutcome ReadResults(const std::vector<std::string>& paths, bool journals) {
    ReadOutcome outcome;
    for (const std::string& text : paths) {
        const fs::path path(text);
        std::error_code ec;
        if (fs::is_directory(path, ec))
            ReadFolder(path, journals, outcome);
        else if (journals && EndsWith(text, ".csv"))
            ReadJournal(path, OwnerOf(path), outcome.journal, outcome.refusals);
        else if (path.filename() == kJournalName || path.filename() == records::kCourseJournal)
            outcome.refusals.push_back(
                {text, "журнал, а не файл результатов курса: его строки входят в --report"});
        else
            ReadInto(path, OwnerOf(path), outcome);
    }
    Flag(outcome);
    return outcome;
}

std::string FormatTable(const std::vector<ReadRow>& rows) {
    std::vector<std::vector<std::string>> lines = {kHeaders};
    lines.reserve(rows.size() + 1);
    for (const ReadRow& row : rows) lines.push_back(Cells(row));
    std::vector<std::size_t> widths(kHeaders.size(), 0);
    for (const auto& line : lines)
        for (std::size_t c = 0; c < line.size(); ++c) widths[c] = std::max(widths[c], Width(line[c]));

    std::string out;
    for (const auto& line : lines) {
        std::string text;
        for (std::size_t c = 0; c < line.size(); ++c) {
            const std::string pad(widths[c] - Width(line[c]), ' ');
            if (c > 0) text += "  ";
            // Numbers and times line up on their last digit.
            const bool right = c >= kFirstScoreColumn && c < kFirstDateColumn;
            text += right ? pad + line[c] : line[c] + pad;
        }
        text.erase(text.find_last_not_of(' ') + 1);
        out += text + "\n";
    }
    return out;
}

std::string SpreadsheetText(const std::string& text) {
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos)
        return "'" + text;
    return text;
}

std::string CsvField(const std::string& text, char separator) {
    const char special[] = {separator, '"', '\r', '\n', '\0'};
    const bool needs = text.find_first_of(special) != std::string::npos ||
                       (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.back() == ' ' ||
                                          text.back() == '\t'));
    if (!needs) return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string FormatCsv(const std::vector<ReadRow>& rows, char separator) {
    std::string out;
    auto line = [&](const std::vector<std::string>& cells) {
        for (std::size_t c = 0; c < cells.size(); ++c) {
            if (c > 0) out += separator;
            out += CsvField(SpreadsheetText(cells[c]), separator);
        }
        out += "\r\n";
    };
    line(kHeaders);
    for (const ReadRow& row : rows) line(Cells(row));
    return out;
}

}  // namespace course

namespace course {

void ReadJournal(const fs::path& path, const Origin& origin, std::vector<JournalRow>& rows,
                 std::vector<Refusal>& refusals) {
    // A journal gains one short line per test; a few megabytes are years of classes.
    constexpr std::size_t kMaxJournalBytes = 16 * 1024 * 1024;
    const std::string where = path.string();
    std::string why;
    bool otherKind = false;
    const std::optional<std::string> text = ReadRegularFile(path, kMaxJournalBytes, &why, &otherKind);
    if (!text) {
        refusals.push_back({where, otherKind ? "не журнал теста (" + why + ")" : why});
        return;
    }
    const records::ParsedJournal parsed = records::ParseJournal(*text);
    if (!parsed.fault.empty()) {
        refusals.push_back({where, parsed.fault});
        return;
    }
    for (const auto& r : parsed.refusals)
        refusals.push_back({where, "строка " + std::to_string(r.line) + ": " + r.reason});
    for (const records::Attempt& a : parsed.attempts) {
        JournalRow row;
        static_cast<Origin&>(row) = origin;
        row.attempt = a;
        row.attempt.file = where;
        row.attempt.owner = origin.owner;
        rows.push_back(std::move(row));
    }
}

}  // namespace course
