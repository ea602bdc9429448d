// The whole course-results command line over files the fuzzer writes into a folder of its
// own: options, paths, folders, missing files, names taken from the surname and group inside.
// Whatever comes, the reader ends with a status it documents, says every refusal in one line,
// prints well-formed CSV, and leaves the files as they were.
#include <stdlib.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "course/results/reader.h"
#include "fuzz/fuzz_util.h"
#include "records/codec.h"
#include "records/cp1251.h"

namespace {

namespace fs = std::filesystem;

// Files past the eighth in an input are dropped. As names then holds at most eight entries, "@8"
// and "@9" always turn into missing.txt.
constexpr std::size_t kMaxFiles = 8;
constexpr std::size_t kMaxArgs = 16;
constexpr std::size_t kMaxName = 100;

// Made once by LLVMFuzzerInitialize, emptied at the start of each input and removed at exit.
// Snapshot and Expectations both build their paths from it, which is what makes those paths
// comparable.
fs::path g_folder;
fs::path g_home;
std::string g_call;  // the arguments and files of the input under way, for a finding's report

// Aborts so that libFuzzer records the input as a crash. abort runs no atexit handlers, so
// RemoveFolder is not called and the folder stays on disk.
[[noreturn]] void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "fuzz_reader: %s\n%s\n%s\n", what, g_call.c_str(), detail.c_str());
    std::abort();
}

// Runs as an exit handler, where an escaping exception would end in std::terminate, hence the
// error_code overload.
void RemoveFolder() {
    std::error_code ec;
    fs::remove_all(g_folder, ec);
}

// Names stay in the folder: no slash, nothing but printable ASCII, never "." or "..".
std::string SafeName(std::string name, std::size_t index) {
    if (name.size() > kMaxName) name.resize(kMaxName);
    for (char& c : name)
        if (c == '/' || static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) c = '_';
    // The index keeps fallback names apart: an empty name for file 3 becomes "f3.txt".
    if (name.empty() || name == "." || name == "..") name = "f" + std::to_string(index) + ".txt";
    return name;
}

// "*" names a file as the course would, from the surname and group it holds.
std::string FileName(const std::string& wanted, const std::string& bytes, std::size_t index) {
    if (wanted != "*") return SafeName(wanted, index);
    const auto record = records::DecodeRecord(bytes, nullptr);
    // Bytes that do not decode hold no surname or group to use, so the file gets the indexed
    // fallback name.
    if (!record) return SafeName("", index);
    std::string name =
        records::FromCp1251(record->surname) + "-" + records::FromCp1251(record->group) + ".txt";
    // Only the slash needs replacing: the "-" and ".txt" already rule out an empty name, "." and
    // "..", and letters outside ASCII are meant to reach the reader.
    for (char& c : name)
        if (c == '/') c = '_';
    // size() counts bytes, not letters. The limit keeps the name below the 255 bytes that common
    // file systems allow.
    return name.size() > 200 ? SafeName("", index) : name;
}

// Replaces byte for byte, so a word keeps its length. The path for "@D" does not go through here,
// since its slashes must survive.
std::string Sanitize(std::string word) {
    for (char& c : word)
        if (c == '/')
            c = '_';
        else if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
            c = '?';
    return word;
}

// Maps the path of whatever lies under the folder, at any depth, to its bytes. A folder's key ends
// in a slash and has empty content, so a file that turned into a folder shows up as one path gone
// and another new.
std::map<std::string, std::string> Snapshot() {
    std::map<std::string, std::string> files;
    std::error_code ec;
    // The error_code forms of the constructor and of increment end the walk on an error instead of
    // throwing.
    for (auto it = fs::recursive_directory_iterator(g_folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_directory()) {
            files[it->path().string() + "/"] = "";
            continue;
        }
        std::ifstream in(it->path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[it->path().string()] = bytes.str();
    }
    return files;
}

// Splits at LF. A final LF adds no empty line, and empty text gives no lines at all.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// What the reader may touch: the results files and journals it reads stay as they were; only
// the report it is asked for may appear, or replace another file (an earlier report).
struct Expect {
    // Stays empty when no report is asked for; the exit status check relies on that too.
    fs::path report;
    std::set<fs::path> read;
};

// Decides by the end of the name in any letter case, so "A.TXT" counts. Comparing the whole name
// also accepts a file called just ".txt", for which path::extension would return nothing.
bool Kept(const fs::path& path) {
    std::string name = path.filename().string();
    // tolower is undefined for negative values other than EOF, so bytes above 0x7F must pass
    // through unsigned char first.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto ends = [&](const char* tail) {
        const std::string t = tail;
        return name.size() >= t.size() && name.compare(name.size() - t.size(), t.size(), t) == 0;
    };
    return ends(".txt") || ends(".csv");
}

// Works out from the arguments alone which files the reader may read and which one it may write.
// Paths are joined to g_folder and normalized so that they compare equal to Snapshot's keys; an
// absolute argument such as the one from "@D" replaces g_folder in the join.
Expect Expectations(const std::vector<std::string>& args) {
    Expect expect;
    bool optionsEnd = false;
    auto add = [&](const std::string& arg) {
        const fs::path path = (g_folder / arg).lexically_normal();
        std::error_code ec;
        if (fs::is_directory(path, ec)) {
            // Takes the direct entries only. Files in a subfolder are not expected to be read
            // unless that subfolder is itself an argument.
            for (const auto& entry : fs::directory_iterator(path, ec))
                if (Kept(entry.path())) expect.read.insert(entry.path());
        } else if (Kept(path)) {
            expect.read.insert(path);
        }
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!optionsEnd && arg == "--") {
            optionsEnd = true;
        } else if (!optionsEnd && arg == "--report") {
            // The next word is the report's name whatever it looks like, even "--", and the
            // increment keeps it from being added as an input. As the last word, "--report" leaves
            // the report as it was. A later report option replaces an earlier one.
            if (i + 1 < args.size()) expect.report = (g_folder / args[++i]).lexically_normal();
        } else if (!optionsEnd && arg.rfind("--report=", 0) == 0) {
            // 9 is the length of "--report=".
            expect.report = (g_folder / arg.substr(9)).lexically_normal();
        } else if (optionsEnd || arg.size() < 2 || arg[0] != '-') {
            // A lone "-" is taken as a file name. An empty word joined to the folder names the
            // folder itself, so the files in it count as read.
            add(arg);
        }
    }
    return expect;
}

// The first pass finds removed and altered files, the second finds new ones.
void CheckFiles(const std::map<std::string, std::string>& before,
                const std::map<std::string, std::string>& after, const Expect& expect) {
    for (const auto& [path, bytes] : before) {
        const auto now = after.find(path);
        if (now == after.end()) Fail("the reader removed a file", path);
        // Being the report is not enough if the file is also an input: with "--report @0 @0 @1"
        // file 0 is in both places and must keep its bytes.
        if (now->second != bytes && (fs::path(path) != expect.report || expect.read.count(path) > 0))
            Fail("the reader changed a file it read or was not asked to write", path);
    }
    for (const auto& [path, bytes] : after)
        if (before.count(path) == 0 && fs::path(path) != expect.report) Fail("the reader left a file", path);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/kvelt-fuzz-XXXXXX";
    // mkdtemp overwrites the X's in place, so pattern holds the real folder name only after this
    // call.
    if (::mkdtemp(pattern.data()) == nullptr) Fail("cannot make a folder", pattern);
    g_folder = pattern;
    std::atexit(RemoveFolder);
    g_home = fs::current_path();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const kvelt_fuzz::ReaderInput input =
        kvelt_fuzz::Parse(std::string(reinterpret_cast<const char*>(data), size));

    std::error_code ec;
    // Nothing of the previous input may remain, or a finding would not repeat from its input
    // alone.
    for (const auto& entry : fs::directory_iterator(g_folder)) fs::remove_all(entry.path(), ec);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < input.files.size() && i < kMaxFiles; ++i) {
        const auto& [wanted, bytes] = input.files[i];
        // "sub/" puts the file in a subfolder, which reading the folder must pass over.
        const bool nested = wanted.rfind("sub/", 0) == 0;
        const std::string name = FileName(nested ? wanted.substr(4) : wanted, bytes, i);
        const fs::path path = nested ? g_folder / "sub" / name : g_folder / name;
        if (nested) fs::create_directories(g_folder / "sub", ec);
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // Snapshot reads them. Two files with one name share a path, and the later one wins.
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        names.push_back(nested ? "sub/" + name : name);
    }

    std::vector<std::string> args;
    std::size_t start = 0;
    // Splits at single spaces and keeps empty words: "a  b" gives "a", "" and "b", and an empty
    // line gives one empty argument. After the last word start is size + 1, which ends the loop.
    while (args.size() < kMaxArgs && start <= input.args.size()) {
        const std::size_t end = std::min(input.args.find(' ', start), input.args.size());
        const std::string word = input.args.substr(start, end - start);
        start = end + 1;
        // Takes exactly one digit, so "@12" is passed on as an ordinary word.
        if (word.size() == 2 && word[0] == '@' && word[1] >= '0' && word[1] <= '9') {
            const auto n = static_cast<std::size_t>(word[1] - '0');
            args.push_back(n < names.size() ? names[n] : "missing.txt");
        } else if (word == "@D") {
            args.push_back(g_folder.string());
        } else if (word == "@S") {
            args.push_back("sub");
        } else if (word == "@M") {
            args.push_back("missing.txt");
        } else {
            args.push_back(Sanitize(word));
        }
    }

    g_call = "course-results";
    for (const std::string& arg : args) g_call += " '" + arg + "'";
    for (const std::string& name : names) g_call += "\n  file " + name;
    const auto before = Snapshot();
    std::ostringstream out, err;
    // Relative paths resolve in the harness's folder; libFuzzer's own files stay where it was started.
    fs::current_path(g_folder);
    const int status = course::RunReader(args, out, err);
    fs::current_path(g_home);
    const std::string o = out.str(), e = err.str();

    const Expect expect = Expectations(args);
    // Status 3 is accepted only when a report was asked for; otherwise 2 is the highest.
    if (status < 0 || status > (expect.report.empty() ? 2 : 3))
        Fail("undocumented exit status", std::to_string(status));
    if (!kvelt_fuzz::ValidUtf8(o) || !kvelt_fuzz::ValidUtf8(e)) Fail("output is not UTF-8", o + e);
    if (status == 0 && !e.empty()) Fail("status 0 with messages", e);
    if (status != 0 && e.empty()) Fail("failure status without a message", std::to_string(status));
    if (status == 2 && !o.empty()) Fail("usage error with output", o);
    if (status == 1 || status == 3)
        for (const std::string& line : Lines(e))
            if (line.find(": ") == std::string::npos) Fail("refusal without path and reason", e);
    CheckFiles(before, Snapshot(), expect);

    // The header of an empty table, formatted once. Output that begins with it, or with the byte
    // order mark, is taken to be CSV without looking at the options.
    static const std::string csvHeader = course::FormatCsv({});
    static const std::string bom = "\xEF\xBB\xBF";
    const bool excel = o.rfind(bom, 0) == 0;
    if (status != 2 && (excel || o.rfind(csvHeader, 0) == 0)) {
        std::vector<std::vector<std::string>> records;
        if (!kvelt_fuzz::ParseCsv(excel ? o.substr(bom.size()) : o, &records, excel ? ';' : ','))
            Fail("CSV malformed", o);
        // When only the byte order mark was printed there are no records, and the loop never
        // touches records[0].
        for (const auto& record : records)
            if (record.size() != records[0].size()) Fail("CSV records of different lengths", o);
    }
    return 0;
}
