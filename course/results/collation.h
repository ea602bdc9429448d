#pragma once

#include <string>

namespace course {

// Russian order of UTF-8 texts as a Russian reader expects it (Ё with Е, Cyrillic before
// Latin, case after letters, numbers by value), from ICU's collation; bytes decide only between texts ICU
// finds equal, so the order is total and stable.
bool RussianLess(const std::string& a, const std::string& b);

}  // namespace course

namespace course {

// The same name to a teacher: equal but for letter case (Ё and Е stay apart) and blanks
// at either end.
bool SameName(const std::string& a, const std::string& b);

}  // namespace course
