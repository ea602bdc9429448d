#include "course/results/reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ostream>
#include <system_error>

#include "forms/runtime.h"

namespace course {
namespace {

namespace fs = std::filesystem;

constexpr const char* kNotResults = "не файл результатов";

constexpr const char* kUsage =
    "Использование: course-results [--csv] ПУТЬ...\n"
    "Usage: course-results [--csv] PATH...\n"
    "Подробнее / more: course-results --help\n";

constexpr const char* kHelp =
    "Использование: course-results [--csv] ПУТЬ...\n"
    "\n"
    "Читает файлы результатов курса (Фамилия-Группа.txt) и выводит их таблицей.\n"
    "ПУТЬ - файл или папка; из папки читаются её файлы *.txt по порядку имён,\n"
    "вложенные папки не просматриваются.\n"
    "\n"
    "  --csv       вывести CSV (UTF-8, первая строка - заголовки) вместо таблицы\n"
    "  -h, --help  показать эту справку\n"
    "  --          дальше только пути (для имён, начинающихся с '-')\n"
    "\n"
    "Столбцы: фамилия, группа, баллы разделов 1-4, балл итогового теста, время\n"
    "разделов 1-4 и итогового теста, дата записи.\n"
    "Файлы, которые не удалось прочесть, перечисляются в стандартном потоке ошибок\n"
    "строками \"путь: причина\"; остальные всё равно выводятся.\n"
    "Код завершения: 0 - прочитано всё, 1 - какой-то файл не принят,\n"
    "2 - ошибка в параметрах.\n"
    "\n"
    "Usage: course-results [--csv] PATH...\n"
    "\n"
    "Reads the course's results files (Surname-Group.txt) and prints them as a table.\n"
    "PATH is a file or a folder; a folder's *.txt files are read in name order,\n"
    "its subfolders are not.\n"
    "\n"
    "  --csv       print CSV (UTF-8, header row first) instead of the table\n"
    "  -h, --help  show this help\n"
    "  --          only paths follow (for names starting with '-')\n"
    "\n"
    "Columns: surname, group, scores of sections 1-4, final test score, times of\n"
    "sections 1-4 and of the final test, date written.\n"
    "Files that could not be read are listed on standard error as \"path: reason\";\n"
    "the others are printed all the same.\n"
    "Exit status: 0 all read, 1 some file refused, 2 usage error.\n";

const std::vector<std::string> kHeaders = {
    "Фамилия", "Группа",  "Разд. 1", "Разд. 2", "Разд. 3",     "Разд. 4", "Итог",
    "Время 1", "Время 2", "Время 3", "Время 4", "Время итога", "Дата",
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

bool EndsWithTxt(const std::string& name) {
    if (name.size() < 4) return false;
    std::string tail = name.substr(name.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    return tail == ".txt";
}

// Reads at most kMaxResultsFileBytes + 1 bytes, so a file that grows meanwhile is still caught.
std::optional<std::string> ReadCapped(int fd, std::string* why) {
    std::string bytes;
    char buffer[8192];
    while (bytes.size() <= kMaxResultsFileBytes) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            *why = "ошибка чтения";
            return std::nullopt;
        }
        if (n == 0) return bytes;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    *why = std::string(kNotResults) + " (больше 64 КиБ)";
    return std::nullopt;
}

void ReadInto(const fs::path& path, ReadOutcome& outcome) {
    std::string why;
    if (auto record = ReadResultsFile(path, &why))
        outcome.rows.push_back({path.string(), std::move(*record)});
    else
        outcome.refusals.push_back({path.string(), why});
}

void ReadFolder(const fs::path& folder, ReadOutcome& outcome) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        outcome.refusals.push_back({folder.string(), "папка не читается: " + ErrnoReason(ec.value())});
        return;
    }
    std::vector<fs::path> files;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const fs::path& entry = it->path();
        std::error_code kind;
        if (!EndsWithTxt(entry.filename().string()) || it->is_directory(kind)) continue;
        files.push_back(entry);
    }
    if (ec) {
        outcome.refusals.push_back(
            {folder.string(), "папка прочитана не до конца: " + ErrnoReason(ec.value())});
        return;
    }
    if (files.empty()) {
        outcome.refusals.push_back({folder.string(), "в папке нет файлов .txt"});
        return;
    }
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        return a.filename().string() < b.filename().string();
    });
    for (const fs::path& file : files) ReadInto(file, outcome);
}

// Terminal columns of a UTF-8 text: its code points (Cyrillic and Latin are one wide).
std::size_t Width(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::vector<std::string> Cells(const ResultRecord& r) {
    std::vector<std::string> cells = {forms::FromCp1251(r.surname), forms::FromCp1251(r.group)};
    for (int score : r.scores) cells.push_back(std::to_string(score));
    for (const std::string& time : r.times) cells.push_back(forms::FromCp1251(time));
    cells.push_back(forms::FromCp1251(r.date));
    return cells;
}

// A path from the file system may hold any byte; one refusal must stay one line.
std::string Printable(const std::string& path) {
    std::string out = path;
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return out;
}

}  // namespace

std::optional<ResultRecord> ReadResultsFile(const fs::path& path, std::string* why) {
    std::string reason;
    auto refuse = [&](const std::string& text) -> std::optional<ResultRecord> {
        if (why != nullptr) *why = text;
        return std::nullopt;
    };
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return refuse(ErrnoReason(errno));
    if (S_ISDIR(info.st_mode)) return refuse("это папка");
    // A pipe or a device could block or never end.
    if (!S_ISREG(info.st_mode)) return refuse(std::string(kNotResults) + " (не обычный файл)");
    if (static_cast<unsigned long long>(info.st_size) > kMaxResultsFileBytes)
        return refuse(std::string(kNotResults) + " (больше 64 КиБ)");

    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return refuse(ErrnoReason(errno));
    std::optional<std::string> bytes;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        reason = std::string(kNotResults) + " (не обычный файл)";
    else
        bytes = ReadCapped(fd, &reason);
    ::close(fd);
    if (!bytes) return refuse(reason);

    auto record = DecodeRecord(*bytes, &reason);
    if (!record) return refuse(reason);
    return record;
}

ReadOutcome ReadResults(const std::vector<std::string>& paths) {
    ReadOutcome outcome;
    for (const std::string& text : paths) {
        const fs::path path(text);
        std::error_code ec;
        if (fs::is_directory(path, ec))
            ReadFolder(path, outcome);
        else
            ReadInto(path, outcome);
    }
    return outcome;
}

std::string FormatTable(const std::vector<ReadRow>& rows) {
    std::vector<std::vector<std::string>> lines = {kHeaders};
    for (const ReadRow& row : rows) lines.push_back(Cells(row.record));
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

std::string CsvField(const std::string& text) {
    const bool needs = text.find_first_of(",\"\r\n") != std::string::npos ||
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

std::string FormatCsv(const std::vector<ReadRow>& rows) {
    auto line = [](const std::vector<std::string>& cells) {
        std::string text;
        for (std::size_t c = 0; c < cells.size(); ++c) text += (c > 0 ? "," : "") + CsvField(cells[c]);
        return text + "\r\n";
    };
    std::string out = line(kHeaders);
    for (const ReadRow& row : rows) out += line(Cells(row.record));
    return out;
}

int RunReader(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    bool csv = false;
    bool help = false;
    bool optionsEnd = false;
    std::vector<std::string> paths;
    std::vector<std::string> unknown;
    for (const std::string& arg : args) {
        if (optionsEnd || arg.empty() || arg[0] != '-' || arg == "-") {
            paths.push_back(arg);
        } else if (arg == "--") {
            optionsEnd = true;
        } else if (arg == "--csv") {
            csv = true;
        } else if (arg == "--help" || arg == "-h") {
            help = true;
        } else {
            unknown.push_back(arg);
        }
    }
    if (help) {
        out << kHelp;
        return 0;
    }
    if (!unknown.empty()) {
        err << "course-results: неизвестный параметр / unknown option: " << Printable(unknown.front()) << "\n"
            << kUsage;
        return 2;
    }
    if (paths.empty()) {
        err << kUsage;
        return 2;
    }

    const ReadOutcome outcome = ReadResults(paths);
    for (const Refusal& refusal : outcome.refusals)
        err << Printable(refusal.path) << ": " << refusal.reason << "\n";
    out << (csv ? FormatCsv(outcome.rows) : FormatTable(outcome.rows));
    out.flush();
    return outcome.refusals.empty() ? 0 : 1;
}

}  // namespace course
