#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace records {

// What a results file holds. Texts are Windows-1251 bytes, unscrambled.
struct ResultRecord {
    std::array<int, 5> scores{};         // sections 1 to 4, then the final test
    std::array<std::string, 5> times{};  // time spent, H:mm:ss (0:07:35)
    std::string date;                    // the day of writing, dd.MM.yyyy
    std::string surname;
    std::string group;
};

inline constexpr int kRecordLines = 51;
inline constexpr int kScrambledLines = 13;
inline constexpr const char* kBlankLine = "     ";

// Lines 0 to 12 of a results file.
std::vector<std::string> EncodeRecord(const ResultRecord& record);

// Reads a whole results file (its bytes), refusing what the course cannot have written
// (a section score over 5, a time not H:mm:ss, a date that is no real dd.MM.yyyy day).
// On refusal gives nothing and says why in `why`.
std::optional<ResultRecord> DecodeRecord(std::string_view file, std::string* why);

}  // namespace records
