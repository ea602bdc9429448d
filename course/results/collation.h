#pragma once

#include <string>
#include <string_view>

namespace course {

// Russian order of UTF-8 texts as a Russian reader expects it (Ё with Е, Cyrillic before
// Latin, case after letters, numbers by value), from ICU's collation; bytes decide only between texts ICU
// finds equal, so the order is total and stable.
bool RussianLess(const std::string& a, const std::string& b);

// The key of a text in that order, appended to `into`: two texts' keys compare as bytes (as
// std::string_view does) the way RussianLess compares the texts, but for texts ICU finds equal,
// whose keys are equal. Empty when ICU has no Russian collation. For sorting many texts: one
// key each instead of a collation at every comparison.
void AppendRussianKey(std::string_view utf8, std::string& into);

}  // namespace course

namespace course {

// The same name to a teacher: equal but for letter case (Ё and Е stay apart) and blanks
// at either end.
bool SameName(const std::string& a, const std::string& b);

}  // namespace course
