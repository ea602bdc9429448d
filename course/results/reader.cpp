#include "course/results/reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "records/cp1251.h"

namespace course {
namespace {

namespace fs = std::filesystem;

constexpr const char* kNotResults = "не файл результатов курса";

const std::vector<std::string> kHeaders = {
    "Фамилия", "Группа",  "Разд. 1", "Разд. 2", "Разд. 3",     "Разд. 4", "Итог",
    "Время 1", "Время 2", "Время 3", "Время 4", "Время итога", "Дата",    "Файл",
};
constexpr std::size_t kFirstScoreColumn = 2;
constexpr std::size_t kFirstDateColumn = 12;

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

void ReadInto(const fs::path& path, ReadOutcome& outcome) {
    std::string why;
    if (auto record = ReadResultsFile(path, &why))
        outcome.rows.push_back({path.string(), std::move(*record)});
    else
        outcome.refusals.push_back({path.string(), why});
}

void ReadFolder(const fs::path& folder, bool journals, ReadOutcome& outcome) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        outcome.refusals.push_back({folder.string(), "папка не читается: " + ErrnoReason(ec.value())});
        return;
    }
    std::vector<fs::path> files;
    bool journal = false;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const fs::path& entry = it->path();
        const std::string name = entry.filename().string();
        std::error_code kind;
        if (journals && name == kJournalName) journal = true;
        if (!EndsWith(name, ".txt") || it->is_directory(kind)) continue;
        files.push_back(entry);
    }
    if (ec) {
        outcome.refusals.push_back(
            {folder.string(), "папка прочитана не до конца: " + ErrnoReason(ec.value())});
        return;
    }
    if (files.empty() && !journal) {
        outcome.refusals.push_back({folder.string(), "в папке нет файлов .txt"});
        return;
    }
    // Names taken once: a class folder can hold thousands of files.
    std::vector<std::pair<std::string, std::size_t>> order;
    order.reserve(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) order.emplace_back(files[i].filename().string(), i);
    std::sort(order.begin(), order.end());
    for (const auto& [name, i] : order) ReadInto(files[i], outcome);
    if (journal) ReadJournal(folder / kJournalName, outcome.journal, outcome.refusals);
}

// Terminal columns of a UTF-8 text: its code points (Cyrillic and Latin are one wide).
std::size_t Width(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::vector<std::string> Cells(const ReadRow& row) {
    const records::ResultRecord& r = row.record;
    std::vector<std::string> cells = {records::FromCp1251(r.surname), records::FromCp1251(r.group)};
    for (int score : r.scores) cells.push_back(std::to_string(score));
    for (const std::string& time : r.times) cells.push_back(time);  // ASCII, as the codec checked
    cells.push_back(r.date);
    cells.push_back(Printable(row.path));
    return cells;
}

// The length of the UTF-8 sequence at `at`, or 0 when it is broken or overlong.
std::size_t SequenceAt(const std::string& text, std::size_t at) {
    const auto b = static_cast<unsigned char>(text[at]);
    std::size_t n;
    unsigned min;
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
    return n;
}

}  // namespace

std::string Printable(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const std::size_t n = SequenceAt(text, i);
        if (n == 0 || b < 0x20 || b == 0x7F) {
            out += '?';
            ++i;
        } else {
            out.append(text, i, n);
            i += n;
        }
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

    // The course names the file after the surname and group it holds.
    const std::string expected = records::FromCp1251(record->surname) + "-" + records::FromCp1251(record->group);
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
            ReadJournal(path, outcome.journal, outcome.refusals);
        else if (path.filename() == kJournalName)
            outcome.refusals.push_back(
                {text, "журнал теста, а не файл результатов курса: его оценки входят в --report"});
        else
            ReadInto(path, outcome);
    }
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
