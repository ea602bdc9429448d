#include "course/results/reader.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <system_error>

#include "records/class_folder.h"
#include "records/cp1251.h"
#include "records/names.h"

namespace course {
namespace {

namespace fs = std::filesystem;

constexpr const char* kNotResults = "не файл результатов курса";
// A journal gains one short line per test; a few megabytes are years of classes.
constexpr std::size_t kMaxJournalBytes = 16 * 1024 * 1024;

const std::vector<std::string> kHeaders = {
    "Фамилия", "Группа",  "Учётная запись", "Разд. 1", "Разд. 2",     "Разд. 3", "Разд. 4", "Итог",
    "Время 1", "Время 2", "Время 3",        "Время 4", "Время итога", "Дата",    "Файл",    "Замечания",
};
constexpr std::size_t kFirstScoreColumn = 3;
constexpr std::size_t kFirstDateColumn = 13;

// The terminal table: short heads, the notes of a row on lines of their own under it, so that
// a row fits a terminal of kTableWidth columns.
const std::vector<std::string> kTableHeaders = {
    "Фамилия", "Группа", "Логин", "Р1",    "Р2",      "Р3",   "Р4",   "Ит.",
    "Вр. 1",   "Вр. 2",  "Вр. 3", "Вр. 4", "Вр. ит.", "Дата", "Файл",
};
constexpr std::size_t kTableWidth = 120;
constexpr std::size_t kFileColumn = 14;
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

// Reads at most cap + 1 bytes into `bytes`, so a file that grows meanwhile is still caught.
// `size` is what fstat said: a read that gives exactly that much and less than it was asked
// for has met the end, and no second read is needed to learn it.
bool ReadCapped(int fd, std::size_t cap, off_t size, std::string& bytes, std::string* why) {
    bytes.clear();
    std::size_t want = size >= 0 && static_cast<unsigned long long>(size) < cap
                           ? static_cast<std::size_t>(size) + 1
                           : cap + 1;
    while (bytes.size() <= cap) {
        const std::size_t at = bytes.size();
        want = std::min(at == 0 ? want : std::max<std::size_t>(want, 8192), cap + 1 - at);
        bytes.resize(at + want);
        const ssize_t n = ::read(fd, bytes.data() + at, want);
        if (n < 0) {
            bytes.resize(at);
            if (errno == EINTR) continue;
            *why = "ошибка чтения";
            return false;
        }
        bytes.resize(at + static_cast<std::size_t>(n));
        if (n == 0 || (static_cast<std::size_t>(n) < want && static_cast<off_t>(bytes.size()) == size))
            return true;
    }
    *why = "больше " + std::to_string(cap / 1024) + " КиБ";
    return false;
}

// Opens `name` (in the folder `dirFd`, or a path with AT_FDCWD), never blocking on a pipe nor
// taking a terminal, and reads it when it is a regular file of at most `cap` bytes. With
// `follow` false a link is not followed. Says why not, and in `otherKind` whether the file
// is there but is no such file.
bool ReadAt(int dirFd, const char* name, bool follow, std::size_t cap, std::string& bytes, struct stat& info,
            std::string* why, bool* otherKind) {
    const int fd =
        ::openat(dirFd, name, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (follow ? 0 : O_NOFOLLOW));
    if (fd < 0) {
        const int error = errno;
        // Too large says more than closed, as a look before opening would have said.
        if (::fstatat(dirFd, name, &info, follow ? 0 : AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
            static_cast<unsigned long long>(info.st_size) > cap) {
            *why = "больше " + std::to_string(cap / 1024) + " КиБ";
            *otherKind = true;
        } else {
            *why = ErrnoReason(error);
            *otherKind = false;
        }
        return false;
    }
    bool read = false;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        *why = "не обычный файл";
    else if (static_cast<unsigned long long>(info.st_size) > cap)
        *why = "больше " + std::to_string(cap / 1024) + " КиБ";
    else
        read = ReadCapped(fd, cap, info.st_size, bytes, why);
    ::close(fd);
    if (!read) *otherKind = *why != "ошибка чтения";
    return read;
}

// Whether the bytes of a file named `name` are a results file the course wrote; its surname
// and group in UTF-8 to `surname` and `group`.
std::optional<records::ResultRecord> Judge(std::string_view bytes, const std::string& name, std::string* why,
                                           std::string& surname, std::string& group) {
    auto refuse = [&](const std::string& text) -> std::optional<records::ResultRecord> {
        if (why != nullptr) *why = text;
        return std::nullopt;
    };
    std::string reason;
    auto record = records::DecodeRecord(bytes, &reason);
    if (!record) return refuse(std::string(kNotResults) + ": " + reason);
    // The course writes a file only for a passed course, and only for a name its boxes took.
    for (std::size_t t = 0; t < 5; ++t)
        if (record->scores[t] < kPassMarks[t])
            return refuse(std::string(kNotResults) + ": " +
                          (t < 4 ? "раздел " + std::to_string(t + 1) : std::string("итоговый тест")) + " — " +
                          std::to_string(record->scores[t]) + ", ниже проходного " +
                          std::to_string(kPassMarks[t]) + ": курс записывает файл только после сдачи");
    surname = records::FromCp1251(record->surname);
    group = records::FromCp1251(record->group);
    const std::string refusal = records::NameRefusal(surname, group);
    if (!refusal.empty())
        return refuse(std::string(kNotResults) + ": " + refusal + ", курс такого не записывает");

    // The course names the file after the surname and group it holds.
    const std::size_t expected = surname.size() + 1 + group.size();
    if (name.size() != expected + 4 || name.compare(0, surname.size(), surname) != 0 ||
        name[surname.size()] != '-' || name.compare(surname.size() + 1, group.size(), group) != 0 ||
        !EndsWith(name, ".txt"))
        return refuse(std::string(kNotResults) + ": курс назвал бы его «" + surname + "-" + group +
                      ".txt» по фамилии и группе в нём, а не «" + Printable(name) + "»");
    return record;
}

// The last part of a path, as std::filesystem names it.
std::string_view FileName(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// What reading takes from one call to the next: the bytes of the file at hand, and the login
// of each account met, looked up once.
struct Reading {
    ReadTable& table;
    bool journals;
    std::string bytes;
    std::string name, surname, group;
    std::unordered_map<uid_t, std::string> logins;

    const std::string& Login(uid_t uid) {
        auto at = logins.find(uid);
        if (at == logins.end()) at = logins.emplace(uid, records::LoginOf(uid)).first;
        return at->second;
    }

    std::string Owner(const std::string& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? Login(st.st_uid) : std::string();
    }

    // A file named on the command line: links followed, as the teacher named it.
    void File(const std::string& path) {
        std::string why;
        bool otherKind = false;
        if (std::optional<std::string> read = ReadRegularFile(path, kMaxResultsFileBytes, &why, &otherKind)) {
            const std::string name(FileName(path));
            if (auto record = Judge(*read, name, &why, surname, group)) {
                table.rows.Add(*record, surname, group, name,
                               std::string_view(path).substr(0, path.size() - name.size()), Owner(path));
                return;
            }
        } else if (otherKind) {
            why = std::string(kNotResults) + " (" + why + ")";
        }
        table.refusals.push_back({path, why});
    }

    // A file the walk of a class folder found, opened where it was found.
    void Found(const records::FoundEntry& e) {
        auto path = [&e] { return std::string(e.folderPath) + e.name; };
        auto folderOwner = [&] { return e.folder.empty() ? std::string() : Login(e.folderUid); };
        const bool results = e.kind == records::FoundFile::Kind::Results;
        std::string why;
        bool otherKind = false;
        struct stat info {};
        // A pipe or a device could block or never end, and is not opened.
        if (e.type != DT_REG) {
            why = "не обычный файл";
            otherKind = true;
        } else if (ReadAt(e.dirFd, e.name, false, results ? kMaxResultsFileBytes : kMaxJournalBytes, bytes,
                          info, &why, &otherKind)) {
            if (!results) {
                ReadJournalText(bytes, path(), {Login(info.st_uid), std::string(e.folder), folderOwner(), {}},
                                table.journal, table.refusals);
                return;
            }
            name.assign(e.name);
            if (auto record = Judge(bytes, name, &why, surname, group)) {
                table.rows.Add(*record, surname, group, name, e.folderPath, Login(info.st_uid), e.folder,
                               folderOwner());
                return;
            }
            otherKind = false;
        }
        if (otherKind) why = std::string(results ? kNotResults : "не журнал теста") + " (" + why + ")";
        table.refusals.push_back({path(), why});
    }

    void Folder(const std::string& folder) {
        std::size_t found = 0;
        bool any = false;
        const std::vector<records::FolderScan::Refusal> walked =
            records::WalkClassFolder(folder, [&](const records::FoundEntry& e) {
                ++found;
                if (e.kind != records::FoundFile::Kind::Results && !journals) return;
                Found(e);
                any = true;
            });
        if (found == 0 && walked.size() == 1 && walked[0].path == folder) {
            table.refusals.push_back({folder, walked[0].reason});
            return;
        }
        for (const auto& refusal : walked) table.refusals.push_back({refusal.path, refusal.reason});
        if (!any && walked.empty()) table.refusals.push_back({folder, "в папке нет файлов .txt"});
    }
};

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

// The first columns of a text, its last one an ellipsis.
std::string Cut(const std::string& text, std::size_t width) {
    std::string out;
    std::size_t columns = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (starts && ++columns == width) break;
        out += text[i];
    }
    return out + "…";
}

// The cells of a row: the sixteen columns of the CSV; the table shows the first fifteen and
// the notes under them.
using Cells = std::array<std::string, 16>;
constexpr std::size_t kNotesColumn = 15;

void CellsOf(const ShownRow& row, Cells& cells, bool wholePath = true) {
    cells[0] = row.surname;
    cells[1] = row.group;
    cells[2] = Printable(row.owner);
    for (std::size_t t = 0; t < 5; ++t) {
        cells[kFirstScoreColumn + t] = std::to_string(row.scores[t]);
        cells[kFirstScoreColumn + 5 + t] = row.times[t];  // ASCII, as the codec checked
    }
    cells[kFirstDateColumn] = row.date;
    cells[kFileColumn] = Printable(wholePath ? row.path : std::string(FileName(row.path)));
    std::string& flags = cells[kNotesColumn];
    flags.clear();
    for (const std::string& f : row.flags) flags += (flags.empty() ? "" : "; ") + Printable(f);
}

void ShowRead(const ReadRow& row, ShownRow& shown) {
    shown.surname = records::FromCp1251(row.record.surname);
    shown.group = records::FromCp1251(row.record.group);
    shown.owner = row.owner;
    shown.path = row.path;
    shown.scores = row.record.scores;
    shown.times = row.record.times;
    shown.date = row.record.date;
    shown.flags = row.flags;
}

// Text is handed on in pieces of about this size.
constexpr std::size_t kPiece = 64 * 1024;

PutText Into(std::string& whole) {
    return [&whole](std::string& text) {
        whole += text;
        text.clear();
        return true;
    };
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
    std::size_t clean = 0;  // where the bytes that stay as they are begin
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b >= 0x20 && b < 0x7F) {
            ++i;
            continue;
        }
        unsigned code = 0;
        const std::size_t n = SequenceAt(text, i, code);
        if (n != 0 && code >= 0x20 && code != 0x7F && !Invisible(code)) {
            i += n;
            continue;
        }
        out.append(text, clean, i - clean);
        if (n == 0) {
            out += "\\x" + Hex(b, 2);
            ++i;
        } else {
            out += "\\u" + Hex(code, 4);
            i += n;
        }
        clean = i;
    }
    out.append(text, clean, text.size() - clean);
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

    std::string bytes, reason;
    bool other = false;
    if (!ReadAt(AT_FDCWD, path.c_str(), true, cap, bytes, info, &reason, &other))
        return refuse(reason, other);
    return bytes;
}

std::optional<records::ResultRecord> ReadResultsFile(const fs::path& path, std::string* why) {
    std::string reason, surname, group;
    bool otherKind = false;
    const std::optional<std::string> bytes = ReadRegularFile(path, kMaxResultsFileBytes, &reason, &otherKind);
    if (!bytes) {
        if (why != nullptr) *why = otherKind ? std::string(kNotResults) + " (" + reason + ")" : reason;
        return std::nullopt;
    }
    return Judge(*bytes, path.filename().string(), why, surname, group);
}

ReadTable ReadCompact(const std::vector<std::string>& paths, bool journals) {
    ReadTable table;
    Reading reading{table, journals, {}, {}, {}, {}, {}};
    for (const std::string& text : paths) {
        const fs::path path(text);
        std::error_code ec;
        if (fs::is_directory(path, ec))
            reading.Folder(text);
        else if (journals && EndsWith(text, ".csv"))
            ReadJournal(path, {reading.Owner(text), "", "", {}}, table.journal, table.refusals);
        else if (path.filename() == kJournalName || path.filename() == records::kCourseJournal)
            table.refusals.push_back(
                {text, "журнал, а не файл результатов курса: его строки входят в --report"});
        else
            reading.File(text);
    }
    table.rows.Flag(table.journal);
    return table;
}

ReadOutcome ReadResults(const std::vector<std::string>& paths, bool journals) {
    ReadTable table = ReadCompact(paths, journals);
    ReadOutcome outcome;
    outcome.rows.reserve(table.rows.Size());
    for (std::size_t i = 0; i < table.rows.Size(); ++i) outcome.rows.push_back(table.rows.Row(i));
    outcome.refusals = std::move(table.refusals);
    outcome.journal = std::move(table.journal);
    return outcome;
}

void WriteTable(std::size_t count, const RowAt& rowAt, bool paths, const PutText& put) {
    ShownRow shown;
    Cells cells;
    auto fill = [&](std::size_t i) {
        rowAt(i, shown);
        // The name is the surname and group already shown; the folder is the account, unless asked.
        CellsOf(shown, cells, paths);
    };
    std::vector<std::size_t> widths(kTableHeaders.size(), 0);
    for (std::size_t c = 0; c < widths.size(); ++c) widths[c] = Width(kTableHeaders[c]);
    for (std::size_t i = 0; i < count; ++i) {
        fill(i);
        for (std::size_t c = 0; c < widths.size(); ++c) widths[c] = std::max(widths[c], Width(cells[c]));
    }
    // Too wide: the longest of the texts gives way first, each down to a few letters.
    if (!paths) {
        const std::size_t shrinkable[] = {kFileColumn, 0, 2, 1};
        const std::size_t least[] = {10, 10, 8, 6};
        auto total = [&] {
            std::size_t sum = 2 * (widths.size() - 1);
            for (std::size_t w : widths) sum += w;
            return sum;
        };
        while (total() > kTableWidth) {
            std::size_t pick = 4;
            for (std::size_t k = 0; k < 4; ++k)
                if (widths[shrinkable[k]] > least[k] &&
                    (pick == 4 || widths[shrinkable[k]] > widths[shrinkable[pick]]))
                    pick = k;
            if (pick == 4) break;
            --widths[shrinkable[pick]];
        }
    }

    std::string out;
    auto line = [&](const std::string* line, const std::string& notes) {
        const std::size_t start = out.size();
        for (std::size_t c = 0; c < widths.size(); ++c) {
            const std::string cut = Width(line[c]) > widths[c] ? Cut(line[c], widths[c]) : std::string();
            const std::string& cell = cut.empty() ? line[c] : cut;
            const std::size_t pad = widths[c] - Width(cell);
            if (c > 0) out += "  ";
            // Numbers and times line up on their last digit.
            const bool right = c >= kFirstScoreColumn && c < kFirstDateColumn;
            if (right) out.append(pad, ' ');
            out += cell;
            if (!right) out.append(pad, ' ');
        }
        const std::size_t last = out.find_last_not_of(' ');
        out.resize(last == std::string::npos || last < start ? start : last + 1);
        out += '\n';
        if (!notes.empty()) out.append("    ! ").append(notes).append("\n");
    };
    line(kTableHeaders.data(), "");
    for (std::size_t i = 0; i < count; ++i) {
        fill(i);
        line(cells.data(), cells[kNotesColumn]);
        if (out.size() >= kPiece && !put(out)) return;
    }
    put(out);
}

std::string FormatTable(const std::vector<ReadRow>& rows, bool paths) {
    std::string whole;
    WriteTable(
        rows.size(), [&rows](std::size_t i, ShownRow& shown) { ShowRead(rows[i], shown); }, paths,
        Into(whole));
    return whole;
}

std::string SpreadsheetText(const std::string& text) {
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos)
        return "'" + text;
    return text;
}

std::string CsvField(const std::string& text, char separator) {
    // Both separators: a spreadsheet's import dialog may split at either whatever was chosen.
    const char special[] = {separator, ',', ';', '"', '\r', '\n', '\0'};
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

void WriteCsv(std::size_t count, const RowAt& rowAt, char separator, const PutText& put) {
    std::string out;
    auto line = [&](const std::string* cells, std::size_t n) {
        for (std::size_t c = 0; c < n; ++c) {
            if (c > 0) out += separator;
            out += CsvField(SpreadsheetText(cells[c]), separator);
        }
        out += "\r\n";
    };
    line(kHeaders.data(), kHeaders.size());
    ShownRow shown;
    Cells cells;
    for (std::size_t i = 0; i < count; ++i) {
        rowAt(i, shown);
        CellsOf(shown, cells);
        line(cells.data(), cells.size());
        if (out.size() >= kPiece && !put(out)) return;
    }
    put(out);
}

std::string FormatCsv(const std::vector<ReadRow>& rows, char separator) {
    std::string whole;
    WriteCsv(
        rows.size(), [&rows](std::size_t i, ShownRow& shown) { ShowRead(rows[i], shown); }, separator,
        Into(whole));
    return whole;
}

}  // namespace course

namespace course {

void ReadJournal(const fs::path& path, const Origin& origin, std::vector<JournalRow>& rows,
                 std::vector<Refusal>& refusals) {
    std::string why;
    bool otherKind = false;
    const std::optional<std::string> text = ReadRegularFile(path, kMaxJournalBytes, &why, &otherKind);
    if (!text) {
        refusals.push_back({path.string(), otherKind ? "не журнал теста (" + why + ")" : why});
        return;
    }
    ReadJournalText(*text, path.string(), origin, rows, refusals);
}

void ReadJournalText(const std::string& text, const std::string& where, const Origin& origin,
                     std::vector<JournalRow>& rows, std::vector<Refusal>& refusals) {
    const records::ParsedJournal parsed = records::ParseJournal(text);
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
