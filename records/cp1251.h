#pragma once

#include <optional>
#include <string>

namespace records {

// Windows-1251 <-> UTF-8, as the C library's iconv converts (its table of the 256 codes, asked
// once). ToCp1251 gives nothing when a
// character has no code there (or the text is no valid UTF-8); FromCp1251 shows the one
// unassigned code, 0x98, as U+FFFD.
std::optional<std::string> ToCp1251(const std::string& utf8);
std::string FromCp1251(const std::string& bytes);

// Appends the UTF-8 bytes of one code point.
void AppendUtf8(char32_t c, std::string& out);

}  // namespace records
