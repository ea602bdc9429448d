// Writes the harnesses' seed inputs, every results file in them made by the course's own encoder:
//   fuzz_seeds FOLDER   (FOLDER/decoder and FOLDER/reader, replaced)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_util.h"
#include "records/codec.h"

namespace {

namespace fs = std::filesystem;
using records::ResultRecord;

// Windows-1251 bytes of a few names.
const std::string kIvanov = "\xC8\xE2\xE0\xED\xEE\xE2";            // Иванов
const std::string kSidorova = "\xD1\xE8\xE4\xEE\xF0\xEE\xE2\xE0";  // Сидорова
// A hex escape runs on over any hex digits that follow it, so the dash is what ends \xD2 before
// "21".
const std::string kGroup = "\xC8\xCA\xD2-21";                      // ИКТ-21
const std::string kTop = "\xFF\xDF\xB8\xA8";                       // яЯёЁ, the top of the code page

// The order matters: main picks the files by position, and its near misses are built on record 0,
// whose first score must be 5. The records vary the forms of input: 12-hour and 24-hour times,
// three ways to write a date, and names with outer spaces.
std::vector<records::ResultRecord> Records() {
    const std::array<std::string, 5> times = {"0:07:35", "0:08:35", "0:09:35", "0:10:00", "0:21:03"};
    std::vector<records::ResultRecord> records = {
        {{5, 4, 3, 3, 12}, times, "21.12.2026", kIvanov, kGroup},
        {{0, 0, 0, 0, 0}, {"0:00:00", "0:00:00", "0:00:00", "0:00:00", "0:00:00"}, "01.01.2000", "A", "B"},
        {{5, 5, 5, 5, 15},
         {"10:00:00", "23:59:59", "9:59:59", "1:00:01", "12:00:00"},
         "31.12.2099",
         kSidorova,
         "\xD2\xCA\xD1-31"},
        {{3, 3, 3, 3, 9},
         {"11:59:59 PM", "9:05:01 am", "0:07:35", "0:07:35", "0:07:35"},
         "12/21/2026",
         " " + kIvanov + " ",
         " " + kGroup},
        {{15, 15, 15, 15, 15}, times, "2026-12-21", kTop, kTop},
        // Names a spreadsheet would take for formulas, and CSV's own characters.
        {{4, 4, 4, 4, 10}, times, "21.12.2026", "=HYPERLINK(\"x\")", "@SUM(A1)"},
        {{4, 4, 4, 4, 10}, times, "21.12.2026", "O\"Brien, Jr", "+7 -1"},
        {{2, 1, 0, 5, 8}, times, "21.12.2026", std::string(60, '\xE0'), "a  b"},
    };
    return records;
}

// Binary mode keeps the CR LF pairs as they are on any platform. The folder must already exist.
void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds FOLDER\n");
        return 2;
    }
    const fs::path folder = argv[1];
    for (const char* harness : {"decoder", "reader"}) {
        // Clears only the two harness folders, so seeds from an earlier run do not linger and
        // anything else in FOLDER stays.
        fs::remove_all(folder / harness);
        fs::create_directories(folder / harness);
    }

    const std::vector<records::ResultRecord> records = Records();
    std::vector<std::string> files;
    // files[i] is record i encoded; the inputs below count on that match.
    for (const records::ResultRecord& record : records) files.push_back(kvelt_fuzz::FileOf(record));
    for (std::size_t i = 0; i < files.size(); ++i)
        Write(folder / "decoder" / ("record" + std::to_string(i)), files[i]);
    // Near misses: a final line break, a line short, a score byte one past 15.
    Write(folder / "decoder" / "trailing_break", files[0] + "\r\n");
    // Cuts from the last CR LF on, which drops the final line together with the separator before
    // it.
    Write(folder / "decoder" / "short", files[0].substr(0, files[0].rfind("\r\n")));
    std::string high = files[0];
    // The file's first byte carries the first score, 5 in record 0, so adding 11 makes it 16.
    high[0] = static_cast<char>(high[0] + 11);
    Write(folder / "decoder" / "score16", high);

    using kvelt_fuzz::ReaderInput;
    // "@N" counts within the input's own list, not among the records: in "--csv @0 @1 @M", "@0" is
    // the file made from record 6. A "*" leaves the naming to the harness, which reads the surname
    // and group from the bytes.
    const std::vector<ReaderInput> inputs = {
        {"@0", {{"*", files[0]}}},
        {"--csv @D", {{"*", files[0]}, {"*", files[2]}, {"*", files[5]}, {"notes.md", "x"}}},
        {"--csv @0 @1 @M", {{"*", files[6]}, {"wrong-name.txt", files[1]}}},
        {"@D", {{"*", files[3]}, {"sub/*", files[4]}, {"broken.txt", files[0].substr(0, 40)}}},
        {"-- -x.txt @0", {{"-x.txt", files[7]}}},
        {"--csv -- @S", {{"sub/*", files[1]}, {"sub/*", files[6]}}},
        {"--help", {}},
        {"--bogus @0", {{"*", files[0]}}},
        {"", {}},
        {"--excel @0", {{"*", files[0]}}},
        {"--report @D", {{"*", files[0]}, {"*", files[2]}}},
        {"--report report.html @D", {{"*", files[0]}, {"report.html", "<p>"}}},
        {"--report @0 @0 @1", {{"*", files[0]}, {"*", files[2]}}},
        {"@0 @0 - @D", {{"*", files[5]}, {"-", files[0]}}},
    };
    // Serialize writes the form that the harness takes apart with Parse, so the harness sees these
    // same arguments and files.
    for (std::size_t i = 0; i < inputs.size(); ++i)
        Write(folder / "reader" / ("input" + std::to_string(i)), kvelt_fuzz::Serialize(inputs[i]));
    return 0;
}
