// Output that fails is said as a failure: a full disk, a closed standard output, a report
// that cannot be written. The real program runs here, with its standard streams as a shell
// would give them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>

#include "course/results/reader.h"

namespace course {
namespace {

namespace fs = std::filesystem;

// What one run left behind: `status` is the exit status, or -1 when the pipe could not be made or
// the program did not exit by itself; `err` is all it wrote to standard error.
struct Ran {
    int status = -1;
    std::string err;
};

// /dev/full opens without trouble and then fails each write with ENOSPC, so it stands in for a
// full disk. Closed leaves descriptor 1 unopened, and main() then fills that number with a
// read-only /dev/null, where writes fail too.
enum class Stdout { DevFull, Closed, DevNull, File };

// Runs course-results with `args`; standard error comes back, standard output goes where told
// (to `file` with Stdout::File).
Ran Program(const std::vector<std::string>& args, Stdout to, rlim_t fileLimit = RLIM_INFINITY,
            const std::string& file = "") {
    // The pipe carries standard error alone; what the program prints to standard output is judged
    // by its status and message, or by the size of `file`.
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], 2);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        if (to == Stdout::Closed) {
            ::close(1);
        } else if (to == Stdout::File) {
            const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(fd, 1);
            ::close(fd);
        } else {
            const int fd = ::open(to == Stdout::DevFull ? "/dev/full" : "/dev/null", O_WRONLY);
            ::dup2(fd, 1);
            ::close(fd);
        }
        // The size limit and the ignored signal both outlive execv, so setting them in the child
        // binds the program and leaves the test process as it was. The limit counts for regular
        // files, so messages still pass through the pipe.
        if (fileLimit != RLIM_INFINITY) {
            ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
            const rlimit limit{fileLimit, fileLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        std::vector<char*> argv = {const_cast<char*>(KVELT_READER)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        // execv finds the end of the arguments by this null pointer. If the program cannot be
        // started, the child leaves with 127, which no test takes for the program's own 0 or 3.
        argv.push_back(nullptr);
        ::execv(KVELT_READER, argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    Ran run;
    char buffer[4096];
    // Read to the end before waiting: a child with more to say than the pipe holds would block,
    // and waitpid would wait for it forever. End of file comes once no write end is open, hence
    // the parent's close above.
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        run.err.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A program ended by a signal has no exit status; -1 keeps a crash from passing for one of the
    // expected statuses.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Gives each test a folder of its own process with one good results file in it, and removes the
// folder afterwards, so whatever else a test finds there was put there by the test or the program.
class ReaderOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("course_reader_output_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        records::ResultRecord r;
        r.scores = {5, 4, 3, 5, 12};
        r.times = {"0:07:35", "0:08:35", "0:09:35", "0:10:35", "1:02:03"};
        r.date = "21.12.2026";
        r.surname = "Ivanov";
        r.group = "IKT-21";
        std::vector<std::string> lines = records::EncodeRecord(r);
        // The encoded lines cover only the start of a results file; the reader wants all
        // kRecordLines, so the rest are filled with the blank line.
        while (lines.size() < static_cast<std::size_t>(records::kRecordLines))
            lines.emplace_back(records::kBlankLine);
        std::string file;
        // The break goes between lines and not after the last one, since a break at the end of the
        // file is refused.
        for (std::size_t i = 0; i < lines.size(); ++i) file += (i > 0 ? "\r\n" : "") + lines[i];
        // The name has to be surname, hyphen and group as they stand inside the file, or the
        // reader refuses it before any output matters.
        good_ = (dir_ / "Ivanov-IKT-21.txt").string();
        std::ofstream(good_, std::ios::binary) << file;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Sorted, because a directory is listed in no promised order. An unfinished temporary file
    // beside a report would show up here.
    std::vector<std::string> Leftovers() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
    std::string good_;
};

// The case with the missing file "x" has two failures: its refusal is printed first, and the lost
// output then decides the status, 3 instead of the 1 a refusal alone gives.
TEST_F(ReaderOutputTest, AFullDiskOrAClosedStandardOutputEndsWithAMessageAndStatus3) {
    const struct {
        std::vector<std::string> args;
        Stdout to;
        std::string err;
    } cases[] = {
        {{good_}, Stdout::DevFull, "course-results: вывод не записан: на диске нет места\n"},
        {{"--csv", good_}, Stdout::DevFull, "course-results: вывод не записан: на диске нет места\n"},
        {{"--excel", good_}, Stdout::DevFull, "course-results: вывод не записан: на диске нет места\n"},
        {{"--help"}, Stdout::DevFull, "course-results: вывод не записан: на диске нет места\n"},
        {{"x"},
         Stdout::DevFull,
         "x: нет такого файла или папки\ncourse-results: вывод не записан: на диске нет места\n"},
        {{good_}, Stdout::Closed, "course-results: вывод не записан: поток закрыт\n"},
        {{"--help"}, Stdout::Closed, "course-results: вывод не записан: поток закрыт\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const Ran run = Program(c.args, c.to);
        EXPECT_EQ(run.status, 3);
        EXPECT_EQ(run.err, c.err);
    }
    // The same file with an output that works: without this, a program that failed every time
    // would pass the cases above.
    const Ran fine = Program({good_}, Stdout::DevNull);
    EXPECT_EQ(fine.status, 0);
    EXPECT_EQ(fine.err, "");
}

// A report needs no standard output, so a closed one does not stop it; a report that cannot
// be written whole leaves the earlier one and no piece of itself.
TEST_F(ReaderOutputTest, AReportIsWrittenWholeOrNotAtAll) {
    const std::string report = (dir_ / "report.html").string();
    Ran run = Program({"--report", report, good_}, Stdout::Closed);
    EXPECT_EQ(run.status, 0) << run.err;
    std::stringstream written;
    written << std::ifstream(report).rdbuf();
    EXPECT_NE(written.str().find("Ivanov"), std::string::npos);
    EXPECT_EQ(written.str().substr(written.str().size() - 8), "</html>\n");

    // Too large for the file-size limit.
    std::ofstream(report) << "earlier";
    // 100 bytes are too few for the page, so writing breaks off partway. The seven bytes of
    // "earlier" must survive, and the folder listing must show no piece under another name.
    run = Program({"--report", report, good_}, Stdout::DevNull, 100);
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, "course-results: отчёт " + report + " не записан: файл больше, чем разрешено\n");
    std::stringstream kept;
    kept << std::ifstream(report).rdbuf();
    EXPECT_EQ(kept.str(), "earlier");
    EXPECT_EQ(Leftovers(), (std::vector<std::string>{"Ivanov-IKT-21.txt", "report.html"}));

    run = Program({"--report", (dir_ / "missing" / "r.html").string(), good_}, Stdout::DevNull);
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.err.find("не записан: папка не существует"), std::string::npos) << run.err;
}

// The table streams out in pieces: a stream that takes the first pieces and refuses the next
// still ends in status 3 with one message, and nothing more is offered to it.
TEST_F(ReaderOutputTest, AStreamThatFailsMidwayGivesStatus3Once) {
    // The output has to outgrow the 70000 bytes accepted below: with 800 files, rows of 88 bytes
    // on average are enough.
    for (int i = 0; i < 800; ++i) {
        records::ResultRecord r;
        r.scores = {5, 4, 3, 5, 12};
        r.times = {"0:07:35", "0:08:35", "0:09:35", "0:10:35", "1:02:03"};
        r.date = "21.12.2026";
        r.surname = "Ivanov" + std::to_string(i);
        r.group = "IKT-21";
        std::vector<std::string> lines = records::EncodeRecord(r);
        while (lines.size() < static_cast<std::size_t>(records::kRecordLines))
            lines.emplace_back(records::kBlankLine);
        std::string file;
        for (std::size_t l = 0; l < lines.size(); ++l) file += (l > 0 ? "\r\n" : "") + lines[l];
        std::ofstream(dir_ / (r.surname + "-IKT-21.txt"), std::ios::binary) << file;
    }
    // Accepts whole pieces while the total stays within 70000 bytes and refuses the one that would
    // cross it. `offered` counts refused pieces as well, so further attempts after a failure are
    // seen even though `taken` stands still.
    struct Taking : std::streambuf {
        std::size_t taken = 0, offered = 0;
        std::streamsize xsputn(const char*, std::streamsize n) override {
            offered += static_cast<std::size_t>(n);
            if (taken + static_cast<std::size_t>(n) > 70000) {
                // The message's reason comes from errno, so the stream must set it just as a
                // failed write would.
                errno = ENOSPC;
                return 0;
            }
            taken += static_cast<std::size_t>(n);
            return n;
        }
        int overflow(int) override { return traits_type::eof(); }
    };
    for (const char* format : {"", "--csv"}) {
        SCOPED_TRACE(format);
        Taking taking;
        std::ostream out(&taking);
        std::ostringstream err;
        std::vector<std::string> args = {dir_.string()};
        if (*format != 0) args.insert(args.begin(), format);
        EXPECT_EQ(RunReader(args, out, err), 3);
        EXPECT_EQ(err.str(), "course-results: вывод не записан: на диске нет места\n");
        EXPECT_GT(taking.taken, 0u);
        EXPECT_LT(taking.offered, 3 * 70000u) << "the rest is not offered once a piece failed";
    }
    // Through the real program, into a file that may not grow past 50 KB.
    const std::string out = (dir_ / "out").string();
    // The output lies in the very folder being read; without a .txt ending it is not taken for a
    // results file.
    const Ran run = Program({dir_.string()}, Stdout::File, 50000, out);
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, "course-results: вывод не записан: файл больше, чем разрешено\n");
    EXPECT_GT(fs::file_size(out), 0u);
}

// The same check inside the process, for any stream that refuses what it is given.
TEST(ReaderStreamTest, AStreamThatRefusesGivesStatus3) {
    // With no buffer and no xsputn of its own, the stream sends its first character to overflow,
    // so not one byte is accepted.
    struct Refusing : std::streambuf {
        int overflow(int) override {
            errno = ENOSPC;
            return traits_type::eof();
        }
    } refusing;
    std::ostream out(&refusing);
    std::ostringstream err;
    EXPECT_EQ(RunReader({"--help"}, out, err), 3);
    EXPECT_EQ(err.str(), "course-results: вывод не записан: на диске нет места\n");
}

}  // namespace
}  // namespace course
