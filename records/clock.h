#pragma once

#include <string>

// The one calendar of the records. Date-times count days since 30 December 1899, the fraction
// being the time of day, as the programs' clock gives them.
namespace records {

double DateTimeFromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

struct CivilTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
// Rounded to the second; a moment that rounds to 24:00:00 is the next day's midnight.
CivilTime CivilFromDateTime(double dateTime);

// A duration (difference of two date-times) as a time of day in the Russian long time
// format, H:mm:ss (0:07:35), whatever the user's region: the results file must read back the
// same on every machine. Whole days drop out, also when the rest rounds up to one; a negative
// value shows the size of its fraction.
std::string FormatLongTime(double dateTime);

// The date part in the Russian short date format, dd.MM.yyyy (21.12.2026), whatever the region.
std::string FormatShortDate(double dateTime);

// A duration in whole seconds (rounded; negative and non-finite give 0).
long long DurationSeconds(double days);

// The journals' forms: YYYY-MM-DD, HH:MM:SS, and H:MM:SS with hours not wrapped at 24.
std::string IsoDate(const CivilTime& t);
std::string IsoTime(const CivilTime& t);
std::string FormatDuration(long long seconds);

}  // namespace records
