#include "records/codec.h"

#include <algorithm>
#include <string_view>

namespace records {
namespace {

// The scrambler. No scrambled byte of lines 0 to 12 may be 0, 10 or 13, so that the
// file always splits back into the same 51 lines and no editor mistakes it for text:
// - a count line holds one byte, score + offset, for scores 0 to 15: each offset below
//   keeps offset..offset+15 clear of 0, 10 and 13;
// - a time or date character is its code + position * kPositionFactor + offset, for
//   positions 1 to 7 (times) and 1 to 10 (date), over the digits, separators
//   (: . / - and blank) and the letters A M P of any regional format; the offsets below
//   were checked against all of them (codec_test.cpp checks them again);
// - a name byte is its code + kNameOffset (mod 256). The edit boxes take only
//   Windows-1251 characters without controls, so codes 0x20-0x7E and 0x80-0xFF but
//   0x98. Adding 0xF9 is subtracting 7: only 7, 17 and 20 would become 0, 10 and 13,
//   and those are control codes that can never be typed.
constexpr std::array<unsigned char, 5> kCountOffset = {0x41, 0x52, 0x63, 0x74, 0xA5};
constexpr std::array<unsigned char, 5> kTimeOffset = {0x29, 0x35, 0x41, 0x4D, 0x59};
constexpr unsigned char kDateOffset = 0x65;
constexpr unsigned char kNameOffset = 0xF9;
constexpr unsigned char kPositionFactor = 3;
constexpr std::size_t kTimeChars = 7;
constexpr std::size_t kDateChars = 10;

char Add(char c, unsigned value) {
    return static_cast<char>((static_cast<unsigned char>(c) + value) & 0xFF);
}
char Sub(char c, unsigned value) {
    return static_cast<char>((static_cast<unsigned char>(c) + 256 - (value & 0xFF)) & 0xFF);
}

std::string ScramblePositions(std::string text, std::size_t count, unsigned offset) {
    for (std::size_t p = 1; p <= std::min(count, text.size()); ++p)
        text[p - 1] = Add(text[p - 1], static_cast<unsigned>(p * kPositionFactor + offset));
    return text;
}

std::string UnscramblePositions(std::string_view view, std::size_t count, unsigned offset) {
    std::string text(view);
    for (std::size_t p = 1; p <= std::min(count, text.size()); ++p)
        text[p - 1] = Sub(text[p - 1], static_cast<unsigned>(p * kPositionFactor + offset));
    return text;
}

std::string ShiftName(std::string_view view, bool back) {
    std::string text(view);
    for (char& c : text) c = back ? Sub(c, kNameOffset) : Add(c, kNameOffset);
    return text;
}

// The lines of a file split at CR LF, as views of it: the first kRecordLines + 1 of them, and
// how many there are in all.
struct Lines {
    std::array<std::string_view, kRecordLines + 1> first;
    std::size_t count = 0;
};

Lines SplitLines(std::string_view file) {
    Lines lines;
    std::size_t start = 0;
    // Lines are a few bytes each: a plain walk beats a search per line.
    for (std::size_t i = 0; i + 1 < file.size(); ++i) {
        if (file[i] != '\r' || file[i + 1] != '\n') continue;
        if (lines.count < lines.first.size()) lines.first[lines.count] = file.substr(start, i - start);
        ++lines.count;
        start = ++i + 1;
    }
    if (lines.count < lines.first.size()) lines.first[lines.count] = file.substr(start);
    ++lines.count;
    return lines;
}

bool Typable(const std::string& name) {
    return std::all_of(name.begin(), name.end(), [](char ch) {
        const auto b = static_cast<unsigned char>(ch);
        return b >= 0x20 && b != 0x7F && b != 0x98;
    });
}

bool Digits(const std::string& text, std::size_t from, std::size_t count) {
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(from),
                       text.begin() + static_cast<std::ptrdiff_t>(from + count),
                       [](char c) { return c >= '0' && c <= '9'; });
}

int Number(const std::string& text, std::size_t from, std::size_t count) {
    int n = 0;
    for (std::size_t i = from; i < from + count; ++i) n = n * 10 + (text[i] - '0');
    return n;
}

// What the course writes for a duration: H:mm:ss, hours 0 to 23 without a leading zero
// (whole days drop out), as in 0:07:35 or 23:59:59.
bool CourseTime(const std::string& text) {
    if (text.size() != 7 && text.size() != 8) return false;
    const std::size_t h = text.size() - 6;  // digits of the hours
    if (!Digits(text, 0, h) || text[h] != ':' || !Digits(text, h + 1, 2) || text[h + 3] != ':' ||
        !Digits(text, h + 4, 2))
        return false;
    if (h == 2 && (text[0] == '0' || Number(text, 0, 2) > 23)) return false;
    return Number(text, h + 1, 2) < 60 && Number(text, h + 4, 2) < 60;
}

// What the course writes for the day: a real date as dd.MM.yyyy.
bool CourseDate(const std::string& text) {
    if (text.size() != 10 || !Digits(text, 0, 2) || text[2] != '.' || !Digits(text, 3, 2) || text[5] != '.' ||
        !Digits(text, 6, 4))
        return false;
    const int day = Number(text, 0, 2), month = Number(text, 3, 2), year = Number(text, 6, 4);
    if (year < 1 || month < 1 || month > 12 || day < 1) return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

// A text of the file quoted in a refusal: bytes above ASCII and controls shown as '?',
// since the reason is UTF-8 and one line.
std::string Quoted(const std::string& text) {
    std::string out = "«";
    for (char c : text.substr(0, 16)) {
        const auto b = static_cast<unsigned char>(c);
        out += (b < 0x20 || b >= 0x7F) ? '?' : c;
    }
    return out + (text.size() > 16 ? "…»" : "»");
}

constexpr const char* kNotByCourse = ", курс такого не записывает";

}  // namespace

std::vector<std::string> EncodeRecord(const ResultRecord& record) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < 5; ++i)
        lines.push_back(std::string(1, Add(static_cast<char>(record.scores[i] & 0xFF), kCountOffset[i])));
    for (std::size_t i = 0; i < 5; ++i)
        lines.push_back(ScramblePositions(record.times[i], kTimeChars, kTimeOffset[i]));
    lines.push_back(ScramblePositions(record.date, kDateChars, kDateOffset));
    lines.push_back(ShiftName(record.surname, false));
    lines.push_back(ShiftName(record.group, false));
    return lines;
}

std::optional<ResultRecord> DecodeRecord(std::string_view file, std::string* why) {
    auto refuse = [why](const std::string& reason) -> std::optional<ResultRecord> {
        if (why != nullptr) *why = reason;
        return std::nullopt;
    };
    if (file.empty()) return refuse("файл пуст");
    const Lines split = SplitLines(file);
    const auto& lines = split.first;
    if (split.count != static_cast<std::size_t>(kRecordLines)) {
        if (split.count == static_cast<std::size_t>(kRecordLines) + 1 && lines.back().empty())
            return refuse("лишний перевод строки в конце файла");
        return refuse("строк " + std::to_string(split.count) + " вместо " + std::to_string(kRecordLines));
    }
    for (int i = kScrambledLines; i < kRecordLines; ++i)
        if (lines[static_cast<std::size_t>(i)] != kBlankLine)
            return refuse("строка " + std::to_string(i + 1) + " не из пяти пробелов");

    ResultRecord record;
    for (std::size_t i = 0; i < 5; ++i) {
        auto line = [i] { return "строка " + std::to_string(i + 1); };
        if (lines[i].size() != 1) return refuse(line() + ": ожидался один байт оценки");
        const int score = static_cast<unsigned char>(Sub(lines[i][0], kCountOffset[i]));
        // A section test has five questions, the final test fifteen.
        const int most = i < 4 ? 5 : 15;
        if (score > most)
            return refuse(line() + ": оценка " + std::to_string(score) + " больше " + std::to_string(most) +
                          kNotByCourse);
        record.scores[i] = score;
    }
    for (std::size_t i = 0; i < 5; ++i) {
        record.times[i] = UnscramblePositions(lines[5 + i], kTimeChars, kTimeOffset[i]);
        if (!CourseTime(record.times[i]))
            return refuse("строка " + std::to_string(6 + i) + ": время " + Quoted(record.times[i]) +
                          " не вида Ч:ММ:СС" + kNotByCourse);
    }
    record.date = UnscramblePositions(lines[10], kDateChars, kDateOffset);
    if (!CourseDate(record.date))
        return refuse("строка 11: дата " + Quoted(record.date) + " не дата вида ДД.ММ.ГГГГ" + kNotByCourse);
    record.surname = ShiftName(lines[11], true);
    record.group = ShiftName(lines[12], true);
    if (record.surname.empty() || !Typable(record.surname)) return refuse("строка 12: фамилия не читается");
    if (record.group.empty() || !Typable(record.group)) return refuse("строка 13: группа не читается");
    return record;
}

}  // namespace records
