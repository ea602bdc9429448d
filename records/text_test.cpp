// The calendar, the times and Windows-1251 of the records.
#include <gtest/gtest.h>
#include <iconv.h>

#include "records/clock.h"
#include "records/cp1251.h"
#include "records/names.h"

namespace records {
namespace {

TEST(Clock, LongTimeOfDurations) {
    struct Case {
        double days;
        const char* text;
    };
    // Times are fractions of a day, so 455 s is 455 / 86400. Whole days fall away, and 1e300 has
    // no fraction left, which gives zero. Near midnight 86399.9996 s wraps to 0:00:00, while both
    // ways of writing 86399.4 s stay at 23:59:59.
    const Case cases[] = {
        {0, "0:00:00"},
        {(7 * 60 + 35) / 86400.0, "0:07:35"},
        {10 / 24.0, "10:00:00"},
        {25 / 24.0, "1:00:00"},                 // a whole day drops out
        {-(7 * 60 + 35) / 86400.0, "0:07:35"},  // negative: no crash, the size of the fraction
        {1e300, "0:00:00"},
        // A rest that rounds up to a whole day drops out too: the course never writes 24:00:00.
        {(86400 - 0.0004) / 86400.0, "0:00:00"},
        {(86400 - 0.6) / 86400.0, "23:59:59"},
        {(86399 + 0.4) / 86400.0, "23:59:59"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.days);
        EXPECT_EQ(FormatLongTime(c.days), c.text);
    }
}

TEST(Clock, ShortDateAndDayCount) {
    // Day 0 is 30 December 1899 and the time of day is the fraction, so 23:59:59 must not push the
    // date on to the 22nd.
    EXPECT_EQ(DateTimeFromParts(1899, 12, 30), 0.0);
    EXPECT_EQ(DateTimeFromParts(2026, 12, 21), 46377.0);
    EXPECT_EQ(FormatShortDate(DateTimeFromParts(2026, 12, 21, 23, 59, 59)), "21.12.2026");
    EXPECT_EQ(FormatShortDate(DateTimeFromParts(2027, 1, 5)), "05.01.2027");
}

TEST(Cp1251, RoundTripAndRefusal) {
    const std::string all = "Ёё АЯая №«»—–€";
    const auto bytes = ToCp1251(all);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, "\xA8\xB8\x20\xC0\xDF\xE0\xFF\x20\xB9\xAB\xBB\x97\x96\x88");
    EXPECT_EQ(FromCp1251(*bytes), all);
    // One character outside the code page refuses the whole text; nothing is replaced by a
    // substitute.
    EXPECT_FALSE(ToCp1251("日本").has_value());
    EXPECT_FALSE(ToCp1251("Ω").has_value());
}

// The conversions give what iconv gives, for each of the 256 codes and each character of the
// Basic Multilingual Plane, and refuse what is no valid UTF-8 as iconv does.
TEST(Cp1251, SameAsIconvForEveryCode) {
    auto viaIconv = [](const char* to, const char* from,
                       const std::string& in) -> std::optional<std::string> {
        const iconv_t cd = iconv_open(to, from);
        // No code of the page needs more than 3 bytes of UTF-8, so 4 per input byte plus 4 is room
        // enough and a failure means refused input. After the call, room holds the number of
        // unused bytes.
        std::string out(in.size() * 4 + 4, '\0');
        char* src = const_cast<char*>(in.data());
        char* dst = out.data();
        std::size_t left = in.size(), room = out.size();
        const bool ok = iconv(cd, &src, &left, &dst, &room) != static_cast<std::size_t>(-1) && left == 0;
        iconv_close(cd);
        if (!ok) return std::nullopt;
        out.resize(out.size() - room);
        return out;
    };
    for (unsigned b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const std::string byte(1, static_cast<char>(b));
        const std::optional<std::string> utf8 = viaIconv("UTF-8", "CP1251", byte);
        // A code that iconv refuses must come out as the bytes EF BF BD, which is U+FFFD; it has
        // no way back, so the reverse is checked for the others alone.
        EXPECT_EQ(FromCp1251(byte), utf8.value_or("\xEF\xBF\xBD"));
        if (utf8) {
            EXPECT_EQ(ToCp1251(*utf8), byte);
        }
    }
    for (char32_t c = 0; c < 0x10000; ++c) {
        // Surrogates are not characters and have no valid UTF-8 form.
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        std::string utf8;
        // Encodes by hand, independently of the code under test: U+0416 becomes D0 96, U+20AC
        // becomes E2 82 AC.
        if (c < 0x80) {
            utf8 = std::string(1, static_cast<char>(c));
        } else if (c < 0x800) {
            utf8 = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
        } else {
            utf8 = {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                    static_cast<char>(0x80 | (c & 0x3F))};
        }
        const std::optional<std::string> expected = viaIconv("CP1251", "UTF-8", utf8);
        // Reports mismatches alone and names the character, since the loop passes over 63488 of
        // them.
        if (ToCp1251(utf8) != expected) ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(c);
    }
    // In order: a lead byte cut short, an overlong zero, a surrogate, a lone continuation byte, a
    // lead byte followed by no continuation, and a five-byte form. The valid letter put before
    // each shows that a good start does not save the text.
    for (const char* broken :
         {"\xD0", "\xC0\x80", "\xED\xA0\x80", "\x80", "\xD0\xC0", "\xF8\x88\x80\x80\x80"}) {
        SCOPED_TRACE(broken);
        EXPECT_FALSE(ToCp1251(std::string("a") + broken).has_value());
        EXPECT_FALSE(viaIconv("CP1251", "UTF-8", std::string("a") + broken).has_value());
    }
}

TEST(Clock, JournalStampsAndDurations) {
    // A moment before midnight rounds into the next day, also across a year.
    const CivilTime t = CivilFromDateTime(DateTimeFromParts(2026, 12, 31) + 1 - 1e-7);
    // 1e-7 of a day is 8.64 ms, so the nearest second is midnight and the carry runs through day,
    // month and year.
    EXPECT_EQ(IsoDate(t) + " " + IsoTime(t), "2027-01-01 00:00:00");
    const CivilTime leap = CivilFromDateTime(DateTimeFromParts(2024, 2, 29, 9, 5, 7));
    EXPECT_EQ(IsoDate(leap) + " " + IsoTime(leap), "2024-02-29 09:05:07");
    const CivilTime old = CivilFromDateTime(DateTimeFromParts(1950, 1, 1, 23, 59, 59));
    EXPECT_EQ(IsoDate(old) + " " + IsoTime(old), "1950-01-01 23:59:59");
    // Hours are not wrapped at 24 in a journal's duration.
    EXPECT_EQ(FormatDuration(DurationSeconds(25 / 24.0 + 61 / 86400.0)), "25:01:01");
    EXPECT_EQ(FormatDuration(DurationSeconds(455 / 86400.0)), "0:07:35");
    // A negative duration is zero here, unlike in FormatLongTime, which takes the size of the
    // fraction.
    EXPECT_EQ(FormatDuration(DurationSeconds(-1)), "0:00:00");
}

TEST(Cp1251, EveryAssignedCodeRoundTripsAndTheUnassignedOneIsMarked) {
    for (int b = 1; b <= 0xFF; ++b) {
        SCOPED_TRACE(b);
        const std::string byte(1, static_cast<char>(b));
        const std::string utf8 = FromCp1251(byte);
        if (b == 0x98) {
            EXPECT_EQ(utf8, "\xEF\xBF\xBD");
            EXPECT_FALSE(ToCp1251(utf8).has_value());
            continue;
        }
        EXPECT_EQ(ToCp1251(utf8), byte);
    }
    EXPECT_FALSE(ToCp1251("\xD0").has_value()) << "a UTF-8 sequence cut short";
    EXPECT_FALSE(ToCp1251("\xFF\xFE").has_value()) << "no UTF-8 at all";
    // 0xE0 is a Cyrillic letter of 2 UTF-8 bytes, so 1000 codes make 2000.
    EXPECT_EQ(FromCp1251(std::string(1000, '\xE0')).size(), 2000u) << "longer than one buffer";
}

TEST(Names, WhatTheCourseCouldNotHaveRegisteredIsNamed) {
    struct Case {
        const char* surname;
        const char* group;
        const char* reason;  // empty: accepted
    };
    const Case cases[] = {
        {"Иванов", "ИКТ-21", ""},         {"  ", "ИКТ-21", ""},  // two blanks: the course takes them
        {"", "ИКТ-21", "фамилия пуста"},  {" ", "ИКТ-21", "фамилия пуста"},
        {"Иванов", " ", "группа пуста"},  {"Иванов*", "ИКТ-21", "символ /"},
        {"Иванов", "<b>", "символ /"},    {"\"Иванов\"", "1", "символ /"},
        {"Ива\tнов", "1", "управляющий"}, {"Ωмега", "1", "Windows-1251"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.surname) + "-" + c.group);
        const std::string reason = NameRefusal(c.surname, c.group);
        // An empty fragment would be found in any text, so acceptance needs its own exact
        // comparison.
        if (*c.reason == '\0')
            EXPECT_EQ(reason, "");
        else
            EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    }
    // 200 and 60 letters make 260 bytes, over the 255 a file name may have, before any separator
    // or ending is added.
    EXPECT_NE(NameRefusal(std::string(200, 'a'), std::string(60, 'b')), "");
}

}  // namespace
}  // namespace records
