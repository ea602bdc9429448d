#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace forms {

// A failed file operation; the layer shows it in the error box.
class InOutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Date-time values count days since 30 December 1899; the fraction is the time of day.
double DateTimeFromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

// A duration (difference of two date-times) as a time of day in the Russian long time
// format, H:mm:ss (0:07:35), whatever the user's region: the course is Russian, and its
// results file must read back the same on every machine. Whole days are dropped; a
// negative value shows the size of its fraction.
std::string FormatLongTime(double dateTime);

// The date part in the Russian short date format, dd.MM.yyyy (21.12.2026), whatever the region.
std::string FormatShortDate(double dateTime);

// The directory of the running executable, with a trailing separator.
std::string ExecutableDirectory();

// Windows-1251 <-> UTF-8. ToCp1251 gives nothing when a character has no code there.
std::optional<std::string> ToCp1251(const std::string& utf8);
std::string FromCp1251(const std::string& bytes);

}  // namespace forms
