/*
 * Turns date-times, counted in days, into calendar parts and texts and back, with integer
 * arithmetic and no use of the system's time zone or region. Dates pass through a day count from 1
 * March of year 0, shifted by one constant to the records' own starting day. Values the arithmetic
 * can't hold are replaced by 0 before use, so formatting never fails. The functions round
 * differently, which matters close to midnight or a full second.
 */
#include "records/clock.h"

#include <cmath>
#include <cstdio>

namespace records {
namespace {

constexpr long kEpochFromCivilZero = 693899;  // days from 0000-03-01 to 1899-12-30

// Days since 0000-03-01 of a proleptic Gregorian date, and back.
long DaysFromCivil(int y, int m, int d) {
    // The year is counted from March, so January and February belong to the year before and the
    // leap day comes last, where it shifts no other month.
    y -= m <= 2 ? 1 : 0;
    // Division in C++ rounds towards zero; the - 399 makes it round down, so year -1 falls in era
    // -1 with yoe 399 and yoe stays within 0 to 399.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    // (153 * month + 2) / 5 gives the days before a month counted from March. For 21.12.2026 the
    // month is 9, so 275 + 20 = 295; with yoe 26 doe is 9791, the total 740276, and less the
    // constant 46377.
    const long doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe;
}

void CivilFromDays(long z, int& year, int& month, int& day) {
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    // Takes the leap days out before dividing by 365: for doe 9791 that is (9791 - 6) / 365 = 26.
    // The last term acts only on the final day of an era, 146096, which would otherwise give year
    // 400 instead of 399.
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

// Far outside any real date the calendar's arithmetic would overflow.
double Sane(double dateTime) {
    // NaN, infinities and huge values become 0, which then reads as 30.12.1899, 0:00:00.
    return std::isfinite(dateTime) && std::fabs(dateTime) < 1e8 ? dateTime : 0;
}

}  // namespace

double DateTimeFromParts(int year, int month, int day, int hour, int minute, int second) {
    const double days = static_cast<double>(DaysFromCivil(year, month, day) - kEpochFromCivilZero);
    // The time is added forwards even before the starting day: 29.12.1899 06:00 is -1 + 0.25 =
    // -0.75. CivilFromDateTime takes the floor, so it reads this back correctly.
    return days + (hour * 3600 + minute * 60 + second) / 86400.0;
}

CivilTime CivilFromDateTime(double dateTime) {
    dateTime = Sane(dateTime);
    const double whole = std::floor(dateTime);
    long long seconds = std::llround((dateTime - whole) * 86400.0);
    long days = static_cast<long>(whole);
    // Rounding can reach a full day: 46377.999999 gives 86400 seconds, which becomes 0 seconds of
    // day 46378. Without the carry the hour would be 24.
    if (seconds >= 86400) {
        seconds -= 86400;
        ++days;
    }
    CivilTime t;
    CivilFromDays(days + kEpochFromCivilZero, t.year, t.month, t.day);
    t.hour = static_cast<int>(seconds / 3600);
    t.minute = static_cast<int>(seconds / 60 % 60);
    t.second = static_cast<int>(seconds % 60);
    return t;
}

std::string FormatLongTime(double dateTime) {
    dateTime = Sane(dateTime);
    // trunc, not floor, so that a negative value shows its size: -1.25 gives 0.25, or 6:00:00,
    // where floor would give 0.75.
    const double fraction = std::fabs(dateTime - std::trunc(dateTime));
    // A rest that rounds up to a whole day drops out as the whole days did: the course never
    // writes 24:00:00, and its reader would refuse it.
    const long long ms = std::llround(fraction * 86400000.0) % 86400000LL;
    // Rounding to the millisecond removes the error of binary fractions; the rest of the second is
    // then cut off. So 455.6 seconds show as 0:07:35, while DurationSeconds makes them 456.
    const long long seconds = ms / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

std::string FormatShortDate(double dateTime) {
    int year = 0, month = 0, day = 0;
    // The day is cut, not rounded: 46377.999999 is still 21.12.2026 here, though CivilFromDateTime
    // gives the 22nd.
    CivilFromDays(static_cast<long>(std::floor(Sane(dateTime))) + kEpochFromCivilZero, year, month, day);
    char text[32];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", day, month, year);
    return text;
}

long long DurationSeconds(double days) {
    // More than a million days also counts as no duration and gives 0.
    if (!std::isfinite(days) || days <= 0 || days > 1e6) return 0;
    return std::llround(days * 86400.0);
}

std::string IsoDate(const CivilTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.year, t.month, t.day);
    return text;
}

std::string IsoTime(const CivilTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    return text;
}

std::string FormatDuration(long long seconds) {
    // A negative remainder would put minus signs inside the text. Hours run on past a day: 90000
    // seconds give 25:00:00.
    if (seconds < 0) seconds = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

}  // namespace records
