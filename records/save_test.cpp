/*
 * Saves real files in a scratch folder and then checks both what the target holds and which names
 * the folder still has, so a forgotten temporary file fails a test as surely as wrong contents.
 * The fixture gives each test its own folder and clears it away. Failures are provoked from
 * outside the save: by a process-wide size limit, a tiny mounted file system, or something other
 * than a regular file planted at the target. Tests of the clean-up build their leftovers from
 * TemporaryNamePattern.
 */
#include "records/save.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "records/error.h"

namespace records {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Hidden names are included, so a temporary file starting with a dot shows up; the set makes
// comparisons independent of directory order.
std::set<std::string> Names(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

class SaveFile : public ::testing::Test {
protected:
    void SetUp() override {
        static int n = 0;
        dir_ = fs::temp_directory_path() /
               ("kvelt_save_" + std::to_string(::getpid()) + "_" + std::to_string(++n));
        fs::create_directories(dir_);
    }
    // The unmount must come before the removal, because a mount point cannot be removed. In tests
    // that mounted nothing it fails, and the result is ignored.
    void TearDown() override {
        std::error_code ignored;
        ::umount2(dir_.c_str(), MNT_DETACH);
        fs::remove_all(dir_, ignored);
    }
    std::string Target() const { return (dir_ / "Иванов-ИКТ-21.txt").string(); }
    fs::path dir_;
};

TEST_F(SaveFile, ReplacesTheFileWholeAndLeavesNothingElse) {
    std::ofstream(Target()) << "earlier, longer than what replaces it";
    // The length is given because the text holds a zero byte: a, CR, LF, b, NUL and c make 6,
    // where a plain literal would stop at 4.
    SaveFileAtomically(Target(), std::string("a\r\nb\0c", 6));
    EXPECT_EQ(Read(Target()), std::string("a\r\nb\0c", 6));
    EXPECT_EQ(Names(dir_), std::set<std::string>{"Иванов-ИКТ-21.txt"});
    // Readable by a teacher as any file this user makes.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // With a mask of 022 the expected mode is 0644; a temporary file created as 0600 and renamed
    // unchanged would fail here.
    EXPECT_EQ(static_cast<mode_t>(fs::status(Target()).permissions()) & 0777, 0666 & ~mask);
}

// A size limit makes writes fail with EFBIG, as a full disk does with ENOSPC.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        // Just the soft limit changes: the hard one stays, so that the destructor can raise the
        // soft limit again without root.
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &old_); }

private:
    rlimit old_{};
};

TEST_F(SaveFile, AFailedWriteKeepsTheEarlierFileAndSaysWhy) {
    std::ofstream(Target()) << "earlier";
    const std::string big(64 * 1024, 'x');
    {
        // 65536 bytes meet a limit of 4096. The inner scope lifts the limit before the second
        // save, which must succeed with the same bytes.
        const FileSizeLimit limit(4096);
        try {
            SaveFileAtomically(Target(), big);
            FAIL() << "a write past the limit was reported as done";
        } catch (const InOutError& e) {
            EXPECT_NE(std::string(e.what()).find("Иванов-ИКТ-21.txt"), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(Read(Target()), "earlier");
    EXPECT_EQ(Names(dir_), std::set<std::string>{"Иванов-ИКТ-21.txt"});
    // The program goes on: the signal that the limit raises did not end it.
    EXPECT_NO_THROW(SaveFileAtomically(Target(), big));
    EXPECT_EQ(Read(Target()), big);
}

TEST_F(SaveFile, AFullFileSystemKeepsTheEarlierFile) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
    // 16 KiB holds the short earlier file but not the 64 KiB replacement. The mount covers the
    // fixture's folder, so TearDown has to undo it.
    if (::mount("kvelt", dir_.c_str(), "tmpfs", 0, "size=16k") != 0) GTEST_SKIP() << "no tmpfs here";
    std::ofstream(Target()) << "earlier";
    EXPECT_THROW(SaveFileAtomically(Target(), std::string(64 * 1024, 'x')), InOutError);
    EXPECT_EQ(Read(Target()), "earlier");
    EXPECT_EQ(Names(dir_), std::set<std::string>{"Иванов-ИКТ-21.txt"});
}

TEST_F(SaveFile, RefusesWhatIsNotARegularFileAndLeavesItAlone) {
    const fs::path elsewhere = dir_ / "elsewhere";
    fs::create_directory(elsewhere);
    std::ofstream(elsewhere / "victim") << "victim";
    const struct {
        const char* what;
        std::function<void(const fs::path&)> plant;
    } cases[] = {
        {"link to a file", [&](const fs::path& p) { fs::create_symlink(elsewhere / "victim", p); }},
        {"link to nowhere", [&](const fs::path& p) { fs::create_symlink(elsewhere / "made", p); }},
        {"link to a folder", [&](const fs::path& p) { fs::create_directory_symlink(elsewhere, p); }},
        {"folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path target = dir_ / "Петров-ИКТ-21.txt";
        c.plant(target);
        // symlink_status looks at the link itself, so a link replaced by a regular file would
        // change the type.
        const auto before = fs::symlink_status(target).type();
        EXPECT_THROW(SaveFileAtomically(target.string(), "results"), InOutError);
        EXPECT_EQ(fs::symlink_status(target).type(), before);
        EXPECT_EQ(Read(elsewhere / "victim"), "victim");
        EXPECT_FALSE(fs::exists(elsewhere / "made"));
        EXPECT_EQ(Names(dir_), (std::set<std::string>{"elsewhere", "Петров-ИКТ-21.txt"}));
        fs::remove(target);
    }
}

TEST_F(SaveFile, ASuccessfulSaveRemovesWhatAnInterruptedOneLeft) {
    const std::string pattern = TemporaryNamePattern(Target());
    const std::string leftover = pattern.substr(0, pattern.size() - 6) + "a1B2c3";
    std::ofstream(dir_ / leftover) << "complete but never moved into place";
    std::ofstream(dir_ / ".Другой-ИКТ-21.txt.a1B2c3") << "another student's";
    // The name matches but it is a link, which the clean-up must pass over. It points nowhere, so
    // it is checked with is_symlink: exists follows links and would say false.
    fs::create_symlink(dir_ / "nowhere", dir_ / (pattern.substr(0, pattern.size() - 6) + "zzzzzz"));
    SaveFileAtomically(Target(), "results");
    EXPECT_FALSE(fs::exists(dir_ / leftover));
    EXPECT_TRUE(fs::exists(dir_ / ".Другой-ИКТ-21.txt.a1B2c3"));
    EXPECT_TRUE(fs::is_symlink(dir_ / (pattern.substr(0, pattern.size() - 6) + "zzzzzz")));
}

TEST_F(SaveFile, TheCleanUpLeavesAnotherAccountsLeftoverAlone) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can make a file of another account here";
    const std::string pattern = TemporaryNamePattern(Target());
    const fs::path theirs = dir_ / (pattern.substr(0, pattern.size() - 6) + "q9W8e7");
    std::ofstream(theirs) << "another account's save under way";
    // Root could delete this file, so its survival shows that the save looks at the owner and not
    // merely at the name.
    ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
    SaveFileAtomically(Target(), "results");
    EXPECT_TRUE(fs::exists(theirs)) << "a leftover of another account is never removed";
    EXPECT_EQ(Read(Target()), "results");
}

TEST_F(SaveFile, TheTemporaryNameFitsBesideTheLongestName) {
    // A name of two-byte letters too long for the temporary name is cut between letters.
    std::string name;
    // 124 letters of 2 bytes and a 4-byte ending make 252 bytes. A leading dot and the 7-byte
    // suffix would bring that to 260, over 255, so at most 247 bytes of the name fit, and 246 if
    // no letter is split.
    for (int i = 0; i < 124; ++i) name += "ж";
    name += ".txt";
    ASSERT_LE(name.size(), 255u);
    const std::string pattern = TemporaryNamePattern((dir_ / name).string());
    EXPECT_LE(pattern.size(), 255u);
    EXPECT_EQ(pattern.substr(pattern.size() - 7), ".XXXXXX");
    const std::string kept = pattern.substr(1, pattern.size() - 8);
    EXPECT_EQ(kept.size() % 2, 0u) << "cut inside a letter";
    EXPECT_EQ(name.compare(0, kept.size(), kept), 0);
    SaveFileAtomically((dir_ / name).string(), "results");
    EXPECT_EQ(Read(dir_ / name), "results");
    EXPECT_EQ(Names(dir_), std::set<std::string>{name});
}

}  // namespace
}  // namespace records
