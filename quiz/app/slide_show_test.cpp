/*
 * Checks where the slide show's cache folder lies and which path is handed to the viewer. The
 * folder tests feed SlideShowCacheFolder a made-up environment. The SlideShow tests build a
 * program folder and a student folder under the temporary directory, then run SlideShowToOpen in a
 * child process that cannot write to the program folder. The child sends its answer back through a
 * pipe, and the parent examines the files left behind.
 */
#include "quiz/app/slide_show.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace quiz {
namespace {

namespace fs = std::filesystem;

// Serves as user id and group id alike, both for the child process and for the folders handed to
// it.
constexpr uid_t kNobody = 65534;

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& file, const std::string& bytes) {
    // The unnamed stream is closed at the end of the statement, so the bytes are in the file
    // before the next step reads it.
    std::ofstream(file, std::ios::binary) << bytes;
}

TEST(SlideShowCacheFolder, FromTheBaseDirectoryVariables) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> env;
        std::string folder;
    };
    const Case cases[] = {
        {"XDG_CACHE_HOME first", {{"XDG_CACHE_HOME", "/c"}, {"HOME", "/h"}}, "/c/kvelt"},
        {"else the home's .cache", {{"HOME", "/home/ученик"}}, "/home/ученик/.cache/kvelt"},
        {"an empty XDG_CACHE_HOME is unset", {{"XDG_CACHE_HOME", ""}, {"HOME", "/h"}}, "/h/.cache/kvelt"},
        {"a relative XDG_CACHE_HOME is ignored",
         {{"XDG_CACHE_HOME", "c"}, {"HOME", "/h"}},
         "/h/.cache/kvelt"},
        {"no absolute folder at all", {{"HOME", "h"}}, ""},
        {"nothing set", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Like the real getenv, gives a null pointer for an unset variable and an empty string for
        // one set to nothing. The pointer stays good because the map outlives the call.
        EXPECT_EQ(SlideShowCacheFolder([&](const char* name) -> const char* {
                      const auto it = c.env.find(name);
                      return it == c.env.end() ? nullptr : it->second.c_str();
                  }),
                  c.folder);
    }
}

// The installed case: the slide show in a folder of root's that the student may read, not write.
// The student is played by nobody in a child process (CI runs as root); as an ordinary user the
// program folder is made read-only instead.
class SlideShow : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart; remove_all clears what
        // an earlier run with the same id may have left.
        root = fs::temp_directory_path() / ("kvelt-slides-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "program");
        fs::create_directories(root / "student");
        // The child, running as another user, has to be able to pass through this folder, whatever
        // the umask.
        fs::permissions(root, fs::perms(0755));
        show = (root / "program" / "Trenvik.pps").string();
        Write(show, "slides, first edition");
        fs::permissions(show, fs::perms(0644));
        if (geteuid() == 0) {
            // Root created the folder, so without this the child could not make its cache there.
            ASSERT_EQ(chown((root / "student").c_str(), kNobody, kNobody), 0);
        } else {
            fs::permissions(root / "program", fs::perms(0555));
        }
        // Only a path so far: neither "cache" nor "kvelt" exists, so SlideShowToOpen has to make
        // both levels.
        cache = (root / "student" / "cache" / "kvelt").string();
    }
    void TearDown() override {
        // An ordinary user cannot delete the file inside while its folder is read-only.
        fs::permissions(root / "program", fs::perms(0755));
        fs::remove_all(root);
    }

    // SlideShowToOpen as the student runs it.
    std::string OpenAsStudent(const std::string& file, const std::string& folder) {
        int out[2];
        if (pipe(out) != 0) return "pipe failed";
        const pid_t child = fork();
        if (child == 0) {
            close(out[0]);
            // Groups go first and the user id last: once root is given up, the process may no
            // longer change its groups.
            if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
                                   setresuid(kNobody, kNobody, kNobody) != 0))
                _exit(2);
            const std::string handed = SlideShowToOpen(file, folder);
            // _exit leaves without running the exit handlers or flushing the buffers copied from
            // the test process.
            _exit(write(out[1], handed.data(), handed.size()) == static_cast<ssize_t>(handed.size()) ? 0 : 3);
        }
        // While the parent holds a write end, read would never report the end of the data.
        close(out[1]);
        std::string handed;
        char buffer[256];
        for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) handed.append(buffer, n);
        close(out[0]);
        int status = 0;
        waitpid(child, &status, 0);
        // The text matches no expected path, so a failed child shows up in the caller's
        // comparison.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed";
        return handed;
    }

    fs::path root;
    std::string show;
    std::string cache;
};

TEST_F(SlideShow, AWritableFolderKeepsTheFileItselfAndCopiesNothing) {
    // Writable for everyone, so the access check passes for the child too and the function returns
    // before it reads anything.
    fs::permissions(root / "program", fs::perms(0777));
    EXPECT_EQ(OpenAsStudent(show, cache), show);
    EXPECT_FALSE(fs::exists(root / "student" / "cache"));
}

TEST_F(SlideShow, AReadOnlyFolderHandsAPrivateCopyRefreshedWhenTheInstalledFileChanges) {
    const std::string copy = cache + "/Trenvik.pps";
    ASSERT_EQ(OpenAsStudent(show, cache), copy);
    EXPECT_EQ(Read(copy), "slides, first edition");
    EXPECT_EQ(fs::status(cache).permissions(), fs::perms(0700));
    EXPECT_EQ(fs::status(root / "student" / "cache").permissions(), fs::perms(0700));

    // Unchanged: the copy is handed again as it is.
    const auto written = fs::last_write_time(copy);
    EXPECT_EQ(OpenAsStudent(show, cache), copy);
    // Holds finds equal bytes and the save is skipped; a rewrite would have moved the time.
    EXPECT_EQ(fs::last_write_time(copy), written);

    // An update of the package, even to a file of the same size, is copied again.
    fs::permissions(root / "program", fs::perms(0755));
    Write(show, "slides, second edition");
    // An ordinary user needs the folder read-only again, or the next call would hand back the
    // installed path.
    if (geteuid() != 0) fs::permissions(root / "program", fs::perms(0555));
    EXPECT_EQ(OpenAsStudent(show, cache), copy);
    EXPECT_EQ(Read(copy), "slides, second edition");
    // Nothing but the copy is left in the cache (the save's temporary file is gone).
    EXPECT_EQ(std::distance(fs::directory_iterator(cache), fs::directory_iterator()), 1);
}

TEST_F(SlideShow, WithoutACopyTheInstalledFileItselfIsHanded) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::string folder;
    };
    // Lies outside "cache", so clearing that folder between cases does not touch it.
    const fs::path planted = root / "student" / "planted";
    // In the second case a plain file stands where "cache" should be: mkdir on it reports EEXIST
    // and is passed over, then making "kvelt" below it fails, and MakeFolders returns false.
    const Case cases[] = {
        {"no cache folder known", [] {}, ""},
        {"the cache folder cannot be made",
         [&] { Write(root / "student" / "cache", "a file where the folder should be"); }, cache},
        {"a link planted at the copy's name is not followed",
         [&] {
             fs::create_directories(cache);
             Write(planted, "the student's own file");
             fs::create_symlink(planted, cache + "/Trenvik.pps");
             // The student has to own the folders and the target; otherwise missing rights, not
             // the link, could be what prevents the copy.
             if (geteuid() == 0) {
                 for (const fs::path& p : {root / "student" / "cache", fs::path(cache), planted})
                     ASSERT_EQ(lchown(p.c_str(), kNobody, kNobody), 0);
             }
         },
         cache},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root / "student" / "cache");
        c.prepare();
        EXPECT_EQ(OpenAsStudent(show, c.folder), show);
    }
    // Both checks rely on the link case being the last, since each round begins by removing the
    // cache.
    EXPECT_EQ(Read(planted), "the student's own file");
    EXPECT_TRUE(fs::is_symlink(cache + "/Trenvik.pps"));
}

TEST_F(SlideShow, AMissingSlideShowIsHandedAsItIsForTheViewerToReport) {
    const std::string missing = (root / "program" / "Нет.pps").string();
    EXPECT_EQ(OpenAsStudent(missing, cache), missing);
    // The file is read before any folder is made, so a failed read leaves no empty cache behind.
    EXPECT_FALSE(fs::exists(root / "student" / "cache"));
}

}  // namespace
}  // namespace quiz
