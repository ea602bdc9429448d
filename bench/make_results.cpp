// Writes N results files into a folder, as the course writes them, for timing course-results.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "records/codec.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_make_results FOLDER COUNT\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const int count = std::atoi(argv[2]);
    std::filesystem::create_directories(folder);
    for (int i = 0; i < count; ++i) {
        records::ResultRecord record;
        // Passing scores only: the course writes its file once every test is passed.
        record.scores = {3 + i % 3, 3 + (i / 3) % 3, 3 + (i / 9) % 3, 3 + (i / 27) % 3, 10 + (i / 81) % 6};
        record.times = {"0:07:35", "0:08:35", "0:09:35", "0:10:00", "0:21:03"};
        record.date = "21.12.2026";
        record.surname = "\xC8\xE2\xE0\xED\xEE\xE2" + std::to_string(i);  // Иванов, in Windows-1251
        record.group = "\xC8\xCA\xD2-" + std::to_string(10 + i % 40);     // ИКТ-NN
        std::vector<std::string> lines = records::EncodeRecord(record);
        while (lines.size() < static_cast<std::size_t>(records::kRecordLines))
            lines.emplace_back(records::kBlankLine);
        std::string file;
        for (std::size_t l = 0; l < lines.size(); ++l) file += (l > 0 ? "\r\n" : "") + lines[l];
        // Named as the course names it, after the surname and group, in UTF-8.
        const std::string name =
            "Иванов" + std::to_string(i) + "-ИКТ-" + std::to_string(10 + i % 40) + ".txt";
        std::ofstream(folder / name, std::ios::binary) << file;
    }
    return 0;
}
