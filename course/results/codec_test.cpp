/*
 * Checks that a record comes back unchanged after EncodeRecord and DecodeRecord. RoundTrips does
 * the work: it encodes, looks for bytes that would break a line, lets FileOf build the whole file
 * around the lines, decodes that and compares field by field. The first tests feed it wide sets of
 * names, scores, times and dates. The last two use TimeLine to look at a single encoded time and
 * see which of its positions are changed.
 */
#include "course/results/codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace course {
namespace {

// The whole file as the course writes it: lines 0 to 12, then 38 blank lines, CR LF
// between lines and none after the last.
std::string FileOf(const std::vector<std::string>& scrambled) {
    std::string file;
    for (int i = 0; i < kRecordLines; ++i) {
        if (i > 0) file += "\r\n";
        // `scrambled` is indexed unchecked and must hold at least kScrambledLines strings;
        // RoundTrips checks the count before it calls this.
        file += i < kScrambledLines ? scrambled[static_cast<std::size_t>(i)] : std::string(kBlankLine);
    }
    return file;
}

// Every character the registration boxes accept.
std::string AcceptedBytes() {
    std::string bytes;
    // The counter is an int because a one-byte counter could never pass 0xFF and end the loop. The
    // range has 224 values, so 222 remain without the two left out.
    for (int b = 0x20; b <= 0xFF; ++b)
        if (b != 0x7F && b != 0x98) bytes.push_back(static_cast<char>(b));
    return bytes;
}

// Returns an AssertionResult rather than a bool, so that a failed ASSERT_TRUE prints which step or
// field went wrong.
testing::AssertionResult RoundTrips(const ResultRecord& record) {
    const std::vector<std::string> lines = EncodeRecord(record);
    if (lines.size() != static_cast<std::size_t>(kScrambledLines))
        return testing::AssertionFailure() << lines.size() << " encoded lines";
    // Looked for before decoding: a line break inside an encoded line would split it in the file
    // and shift every line after it.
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
    // Each character also stands alone as a name, so a failure points at one byte. With the five
    // above this makes 227 names.
    for (char c : all) names.push_back(std::string(1, c));
    const std::vector<std::string> times = {"0:00:00",  "0:07:35",     "9:59:59",   "10:00:00",
                                            "23:59:59", "11:59:59 PM", "9:05:01 am"};
    const std::vector<std::string> dates = {"21.12.2026", "01.01.1900", "12/31/2026", "2026-12-31",
                                            "1/2/2026"};

    // Runs on across both loops and is never reset, so times, dates and groups keep rotating
    // against names and scores: 227 names by 16 scores give 3632 records.
    std::size_t k = 0;
    for (const std::string& name : names) {
        for (int s = 0; s <= 15; ++s, ++k) {
            ResultRecord r;
            for (std::size_t i = 0; i < 5; ++i) {
                // With s = 13 the five scores are 13, 14, 15, 0 and 1.
                r.scores[i] = (s + static_cast<int>(i)) % 16;  // every line sees every score
                r.times[i] = times[(k + i) % times.size()];
            }
            r.date = dates[k % dates.size()];
            r.surname = name;
            // Picked by k and not by the surname's place in the list, so each surname meets
            // sixteen different groups.
            r.group = names[(k + 1) % names.size()];
            SCOPED_TRACE(testing::Message() << "name of " << name.size() << " bytes from " << int(name[0])
                                            << ", score " << s << ", " << r.times[0] << ", " << r.date);
            ASSERT_TRUE(RoundTrips(r));
        }
    }
}

// Any character a regional format may use, at every scrambled position of every line.
TEST(CodecTest, TimeAndDateAlphabetsNeverScrambleToLineBreaksOrZero) {
    for (char c : std::string("0123456789:. APMapm")) {
        SCOPED_TRACE(testing::Message() << "time character '" << c << "'");
        ResultRecord r;
        // Eight equal characters put c at every position of a time as long as 23:59:59, in all
        // five times at once.
        r.times.fill(std::string(8, c));
        r.date = "21.12.2026";
        r.surname = r.group = "x";
        ASSERT_TRUE(RoundTrips(r));
    }
    for (char c : std::string("0123456789./-")) {
        SCOPED_TRACE(testing::Message() << "date character '" << c << "'");
        ResultRecord r;
        r.times.fill("0:07:35");
        // Eleven characters, one more than 21.12.2026 has.
        r.date = std::string(11, c);
        r.surname = r.group = "x";
        ASSERT_TRUE(RoundTrips(r));
    }
}

std::string TimeLine(const std::string& time) {
    ResultRecord r;
    r.times[0] = time;
    return EncodeRecord(r)[5];
}

TEST(CodecTest, ShortTimeIsScrambledOnlyAsFarAsItReaches) {
    const std::string line = TimeLine("1:00");
    ASSERT_EQ(line.size(), 4u);
    // Scrambling is by position, so the short text scrambles as the start of a long one.
    EXPECT_EQ(line, TimeLine("1:00:00").substr(0, 4));
    // Without this, an encoder that left the text as it was would pass the two checks above.
    for (std::size_t p = 0; p < 4; ++p) EXPECT_NE(line[p], "1:00"[p]) << "position " << p + 1;

    // The short forms must also decode: a time of four characters and a date of six.
    ResultRecord r;
    r.times.fill("1:00");
    r.date = "1/2/26";
    r.surname = r.group = "x";
    EXPECT_TRUE(RoundTrips(r));
}

TEST(CodecTest, EighthCharacterOfTenHoursStandsUnscrambled) {
    const std::string line = TimeLine("10:00:00");
    ASSERT_EQ(line.size(), 8u);
    EXPECT_EQ(line[7], '0');
    // The first seven characters encode as they would with no eighth one, so the unscrambled last
    // character has no effect on those before it.
    EXPECT_EQ(line.substr(0, 7), TimeLine("10:00:0"));
    for (std::size_t p = 0; p < 7; ++p) EXPECT_NE(line[p], "10:00:00"[p]) << "position " << p + 1;
}

}  // namespace
}  // namespace course
