/*
 * Checks the results-file codec from both ends: valid records must survive encoding and decoding
 * unchanged, and records with impossible values must be refused with an exact message.
 * EncodeRecord returns only the scrambled lines, so FileOf pads them to a whole file before
 * DecodeRecord reads it. The refusal cases rely on the encoder taking values that the decoder
 * turns down. The last tests look at single encoded time lines and pin down which positions are
 * scrambled.
 */
#include "records/codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace records {
namespace {

// The whole file as the course writes it: lines 0 to 12, then 38 blank lines, CR LF
// between lines and none after the last.
std::string FileOf(const std::vector<std::string>& scrambled) {
    std::string file;
    for (int i = 0; i < kRecordLines; ++i) {
        if (i > 0) file += "\r\n";
        // Indexes the vector without a bounds check, so the caller must pass at least 13 lines;
        // RoundTrips checks the count first.
        file += i < kScrambledLines ? scrambled[static_cast<std::size_t>(i)] : std::string(kBlankLine);
    }
    return file;
}

// Every character the registration boxes accept.
std::string AcceptedBytes() {
    std::string bytes;
    // The counter is an int because an unsigned char would wrap from 0xFF to 0 and the loop would
    // never end. The result has 222 bytes: the 224 codes from 0x20 up, less two.
    for (int b = 0x20; b <= 0xFF; ++b)
        if (b != 0x7F && b != 0x98) bytes.push_back(static_cast<char>(b));
    return bytes;
}

// Compares field by field, so that a failure names the step or field that broke. Pass only records
// that DecodeRecord accepts, since a refusal counts as a failure here.
testing::AssertionResult RoundTrips(const ResultRecord& record) {
    const std::vector<std::string> lines = EncodeRecord(record);
    if (lines.size() != static_cast<std::size_t>(kScrambledLines))
        return testing::AssertionFailure() << lines.size() << " encoded lines";
    // Checked before FileOf joins the lines: a stray line break would shift the lines after it and
    // could show up as a misleading refusal or difference.
    for (std::size_t i = 0; i < lines.size(); ++i)
        for (char c : lines[i])
            if (c == 0 || c == '\n' || c == '\r')
                return testing::AssertionFailure() << "line " << i << " holds byte " << int(c);
    std::string why;
    const auto back = DecodeRecord(FileOf(lines), &why);
    if (!back) return testing::AssertionFailure() << "refused: " << why;
    if (back->scores != record.scores) return testing::AssertionFailure() << "scores differ";
    if (back->times != record.times) return testing::AssertionFailure() << "times differ";
    if (back->date != record.date) return testing::AssertionFailure() << "date differs";
    if (back->surname != record.surname) return testing::AssertionFailure() << "surname differs";
    if (back->group != record.group) return testing::AssertionFailure() << "group differs";
    return testing::AssertionSuccess();
}

TEST(CodecTest, EveryAcceptedNameScoreTimeAndDateComesBack) {
    const std::string all = AcceptedBytes();
    std::vector<std::string> names = {
        all,
        std::string(all.rbegin(), all.rend()),
        "\xFF\xDF\xB8\xA8",            // яЯёЁ, the top of the code page
        "  ",                          // two blanks
        " \xC8\xE2\xE0\xED\xEE\xE2 ",  // " Иванов ", blanks kept at both ends
    };
    // Each byte also stands alone as a name, so that a failing byte is reported by itself. With
    // the five names above this makes 227.
    for (char c : all) names.push_back(std::string(1, c));
    const std::vector<std::string> times = {"0:00:00", "0:07:35", "9:59:59", "10:00:00", "23:59:59"};
    const std::vector<std::string> dates = {"21.12.2026", "01.01.1900", "29.02.2024", "31.12.9999",
                                            "01.01.0001"};

    // Counts records across all names without restarting, so 227 names by 16 scores give 3632
    // records and the group index passes through every name.
    std::size_t k = 0;
    for (const std::string& name : names) {
        for (int s = 0; s <= 15; ++s, ++k) {
            ResultRecord r;
            // For s = 7 the scores are 1, 2, 3, 4 and 11. Sections wrap at 6 because DecodeRecord
            // refuses a section score above 5.
            for (std::size_t i = 0; i < 5; ++i) {
                // every line sees every score it can hold: 0 to 5, the final 0 to 15
                r.scores[i] = (s + static_cast<int>(i)) % (i < 4 ? 6 : 16);
                r.times[i] = times[(k + i) % times.size()];
            }
            r.date = dates[k % dates.size()];
            r.surname = name;
            // Taken from another place in the list than the surname in nearly every record, so
            // that swapped fields would show.
            r.group = names[(k + 1) % names.size()];
            // The first byte is printed as a number, since a lone byte above 0x7F is not valid
            // UTF-8; it comes out negative where char is signed.
            SCOPED_TRACE(testing::Message() << "name of " << name.size() << " bytes from " << int(name[0])
                                            << ", score " << s << ", " << r.times[0] << ", " << r.date);
            ASSERT_TRUE(RoundTrips(r));
        }
    }
}

// The scrambler keeps clear of 0, 10 and 13 for every score up to 15 and for any character a
// regional time or date format may use, at every scrambled position of every line, even
// though the reader takes only what the course writes.
TEST(CodecTest, ScoresAndTimeAndDateAlphabetsNeverScrambleToLineBreaksOrZero) {
    // Stops at the encoder on purpose: the section scores above 5 and the repeated characters
    // tried below would be refused by DecodeRecord.
    auto clear = [](const ResultRecord& r) {
        for (const std::string& line : EncodeRecord(r))
            for (char c : line)
                if (c == 0 || c == '\n' || c == '\r') return false;
        return true;
    };
    for (int s = 0; s <= 15; ++s) {
        ResultRecord r;
        r.scores.fill(s);
        EXPECT_TRUE(clear(r)) << "score " << s;
    }
    for (char c : std::string("0123456789:. APMapm")) {
        ResultRecord r;
        r.times.fill(std::string(8, c));
        EXPECT_TRUE(clear(r)) << "time character '" << c << "'";
    }
    for (char c : std::string("0123456789./-")) {
        ResultRecord r;
        // Eleven copies reach one position past the ten of dd.MM.yyyy.
        r.date = std::string(11, c);
        EXPECT_TRUE(clear(r)) << "date character '" << c << "'";
    }
}

// What the course cannot write is refused, with the line and the reason.
TEST(CodecTest, WhatTheCourseCannotWriteIsRefused) {
    // The baseline must decode, or a refusal below would prove nothing about the one field that
    // its case changes.
    ResultRecord good;
    good.scores = {5, 4, 3, 0, 15};
    good.times = {"0:07:35", "23:59:59", "10:00:00", "0:00:00", "9:59:59"};
    good.date = "29.02.2024";
    good.surname = good.group = "x";
    std::string why;
    ASSERT_TRUE(DecodeRecord(FileOf(EncodeRecord(good)), &why)) << why;

    const std::string tail = ", курс такого не записывает";
    const struct {
        const char* what;
        int line;           // 1 to 5 a score, 6 a time, 11 the date
        std::string value;  // the score in decimal, or the text
        std::string reason;
    } cases[] = {
        {"section 1 scores 6", 1, "6", "строка 1: оценка 6 больше 5"},
        {"section 4 scores 15", 4, "15", "строка 4: оценка 15 больше 5"},
        {"final scores 16", 5, "16", "строка 5: оценка 16 больше 15"},
        {"nonsense time", 6, "99:99:99", "строка 6: время «99:99:99» не вида Ч:ММ:СС"},
        {"only colons", 6, ":::::::", "строка 6: время «:::::::» не вида Ч:ММ:СС"},
        {"leading zero", 6, "00:07:35", "строка 6: время «00:07:35» не вида Ч:ММ:СС"},
        {"a whole day", 6, "24:00:00", "строка 6: время «24:00:00» не вида Ч:ММ:СС"},
        {"60 minutes", 6, "0:60:00", "строка 6: время «0:60:00» не вида Ч:ММ:СС"},
        {"60 seconds", 6, "0:00:60", "строка 6: время «0:00:60» не вида Ч:ММ:СС"},
        {"one-digit minutes", 6, "0:7:35", "строка 6: время «0:7:35» не вида Ч:ММ:СС"},
        {"English clock", 6, "12:07:35 AM", "строка 6: время «12:07:35 AM» не вида Ч:ММ:СС"},
        {"no seconds", 6, "1:00", "строка 6: время «1:00» не вида Ч:ММ:СС"},
        {"dashes", 11, "----------", "строка 11: дата «----------» не дата вида ДД.ММ.ГГГГ"},
        {"31 February", 11, "31.02.2026", "строка 11: дата «31.02.2026» не дата вида ДД.ММ.ГГГГ"},
        {"29 February of 2025", 11, "29.02.2025", "строка 11: дата «29.02.2025» не дата вида ДД.ММ.ГГГГ"},
        {"29 February of 1900", 11, "29.02.1900", "строка 11: дата «29.02.1900» не дата вида ДД.ММ.ГГГГ"},
        {"month 13", 11, "01.13.2026", "строка 11: дата «01.13.2026» не дата вида ДД.ММ.ГГГГ"},
        {"day 0", 11, "00.12.2026", "строка 11: дата «00.12.2026» не дата вида ДД.ММ.ГГГГ"},
        {"year 0", 11, "01.01.0000", "строка 11: дата «01.01.0000» не дата вида ДД.ММ.ГГГГ"},
        {"American", 11, "12/21/2026", "строка 11: дата «12/21/2026» не дата вида ДД.ММ.ГГГГ"},
        {"short", 11, "1.1.2026", "строка 11: дата «1.1.2026» не дата вида ДД.ММ.ГГГГ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResultRecord r = good;
        if (c.line <= 5) r.scores[static_cast<std::size_t>(c.line - 1)] = std::stoi(c.value);
        if (c.line == 6) r.times[0] = c.value;
        if (c.line == 11) r.date = c.value;
        // Cleared so that the reason left by the previous case cannot be taken for this one's.
        why.clear();
        EXPECT_FALSE(DecodeRecord(FileOf(EncodeRecord(r)), &why));
        EXPECT_EQ(why, c.reason + tail);
    }
}

std::string TimeLine(const std::string& time) {
    ResultRecord r;
    r.times[0] = time;
    return EncodeRecord(r)[5];
}

TEST(CodecTest, ShortTimeIsScrambledOnlyAsFarAsItReaches) {
    const std::string line = TimeLine("1:00");
    // Stops the test here on a wrong length, because the loop below indexes four characters.
    ASSERT_EQ(line.size(), 4u);
    // Scrambling is by position, so the short text scrambles as the start of a long one.
    EXPECT_EQ(line, TimeLine("1:00:00").substr(0, 4));
    for (std::size_t p = 0; p < 4; ++p) EXPECT_NE(line[p], "1:00"[p]) << "position " << p + 1;
}

TEST(CodecTest, EighthCharacterOfTenHoursStandsUnscrambled) {
    const std::string line = TimeLine("10:00:00");
    ASSERT_EQ(line.size(), 8u);
    EXPECT_EQ(line[7], '0');
    // The eighth character must not influence the seven before it, so they equal the encoding of
    // the text cut to seven.
    EXPECT_EQ(line.substr(0, 7), TimeLine("10:00:0"));
    for (std::size_t p = 0; p < 7; ++p) EXPECT_NE(line[p], "10:00:00"[p]) << "position " << p + 1;
}

}  // namespace
}  // namespace records
