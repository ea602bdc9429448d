#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "records/codec.h"

// What the harnesses and the seed maker share.
namespace kvelt_fuzz {

// A whole results file as the course writes it: the 13 encoded lines, 38 blank ones, CR LF between.
std::string FileOf(const records::ResultRecord& record);

// The bytes are UTF-8 with no overlong form, surrogate or code point past U+10FFFF.
bool ValidUtf8(const std::string& text);

// Code points of UTF-8 text: the table's own measure of width.
std::size_t Width(const std::string& utf8);

// RFC 4180 records; false when the text is not CSV (an unbalanced quote, a bare CR or LF,
// a quote inside an unquoted field, a last record without its CR LF).
bool ParseCsv(const std::string& text, std::vector<std::vector<std::string>>* records, char separator = ',');

// The reader harness's input: an argument line, then files, each "name\n" and its bytes,
// set apart by kFileMark. In the argument line "@N" is file N, "@D" the folder the files
// lie in, "@M" a path that does not exist; other words pass as they are.
inline constexpr const char kFileMark[] = "\n\x01\x01\n";
struct ReaderInput {
    std::string args;
    std::vector<std::pair<std::string, std::string>> files;  // name, bytes
};
std::string Serialize(const ReaderInput& input);
ReaderInput Parse(const std::string& data);

}  // namespace kvelt_fuzz
