/*
 * Checks how the results folder setting is read and how a folder is judged fit for results. The
 * fixture gives each test a scratch folder and a config path inside it; a test writes the file if
 * it needs one, reads it with a made-up environment, and compares the returned fields. The
 * process's real environment and the installed config file stay out of it. The last test calls the
 * folder check directly and needs an account without root's rights, so it may run that check in a
 * child process.
 */
#include "forms/settings.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

namespace forms {
namespace {

namespace fs = std::filesystem;

// What `body` returns, run by an account that is not root: in a child as "nobody" when the
// tests run as root, else right here.
std::string Unprivileged(const std::function<std::string()>& body) {
    // Root passes permission checks that would stop an ordinary user, so only root needs the
    // child. Only the returned string comes back through the pipe: an expectation that fails
    // inside `body` would be recorded in the child and lost.
    if (geteuid() != 0) return body();
    int out[2];
    if (pipe(out) != 0) return "pipe failed";
    const pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        const uid_t nobody = 65534;
        // The user id goes last: once it is no longer root, the process may not change its groups.
        // The && chain stops at the first failure, so `body` never runs with rights half dropped.
        std::string said = setgroups(0, nullptr) == 0 && setresgid(nobody, nobody, nobody) == 0 &&
                                   setresuid(nobody, nobody, nobody) == 0
                               ? body()
                               : "could not drop privileges";
        ssize_t ignored = write(out[1], said.data(), said.size());
        (void)ignored;
        // _exit skips exit handlers and static destructors, so the child neither goes on with the
        // test run nor cleans up what the parent still uses.
        _exit(0);
    }
    // The parent must close its own copy of the write end, or read would never report the end of
    // the data and the loop below would hang.
    close(out[1]);
    std::string said;
    char buffer[512];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    // Waiting comes after the reading: a child with more to say than the pipe holds would block in
    // write while the parent blocked here.
    waitpid(child, &status, 0);
    return said;
}

class Settings : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        dir = fs::temp_directory_path() / ("kvelt-settings-" + std::to_string(getpid()));
        fs::create_directories(dir);
        // Only the path is set here; the file does not exist until WriteConfig, and one test
        // relies on that.
        config = (dir / "kvelt.conf").string();
    }
    void TearDown() override {
        // A test may have taken away the write right, without which the entries could not be
        // removed.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }
    // Replaces any earlier content. The temporary stream closes at the end of the statement, so
    // the text is on disk before the next Read.
    void WriteConfig(const std::string& text) { std::ofstream(config) << text; }
    ResultsFolder Read(const std::map<std::string, std::string>& env = {}) {
        return ReadResultsFolder(
            [&](const char* name) -> const char* {
                auto it = env.find(name);
                // A missing name gives null, as the real getenv does. The pointer leads into
                // `env`, which outlives the call.
                return it == env.end() ? nullptr : it->second.c_str();
            },
            config);
    }
    fs::path dir;
    std::string config;
};

TEST_F(Settings, TheEnvironmentWinsOverTheFileAndAnEmptyValueIsNone) {
    WriteConfig("results_dir=/srv/from-file\n");
    ResultsFolder env = Read({{"KVELT_RESULTS_DIR", "/srv/from-env"}});
    EXPECT_EQ(env.path, "/srv/from-env");
    EXPECT_EQ(env.source, "KVELT_RESULTS_DIR");

    // The variable is present but empty, which must count as not set, so the file decides.
    ResultsFolder file = Read({{"KVELT_RESULTS_DIR", ""}});
    EXPECT_EQ(file.path, "/srv/from-file");
    EXPECT_EQ(file.source, config);
}

TEST_F(Settings, FileSyntax) {
    struct Case {
        const char* what;
        const char* text;
        const char* path;
    };
    // A \x escape takes in every hex digit that follows. These end properly because r and # are
    // not hex digits; a text starting with a letter from a to f would need a split literal.
    const Case cases[] = {
        {"commented out, as shipped", "# results_dir=/srv/kvelt\n", ""},
        {"blanks around key and value", "  results_dir =  /srv/kvelt/ИВТ-21  \n", "/srv/kvelt/ИВТ-21"},
        {"blanks inside the value kept", "results_dir=/srv/Результаты курса\n", "/srv/Результаты курса"},
        {"Windows line ends", "results_dir=/srv/kvelt\r\n", "/srv/kvelt"},
        {"notes and blank lines", "; note\n\n   \n#results_dir=/a\nresults_dir=/b\n", "/b"},
        {"a byte-order mark", "\xEF\xBB\xBFresults_dir=/srv/kvelt\n", "/srv/kvelt"},
        {"a byte-order mark before a note", "\xEF\xBB\xBF# KVELT\r\nresults_dir=/srv/kvelt\r\n",
         "/srv/kvelt"},
        {"the last one wins", "results_dir=/a\nresults_dir=/b\n", "/b"},
        {"an empty value is none", "results_dir=\n", ""},
        {"no line end at the end", "results_dir=/srv/kvelt", "/srv/kvelt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteConfig(c.text);
        ResultsFolder folder = Read();
        EXPECT_EQ(folder.path, c.path);
        EXPECT_EQ(folder.error, "");
        EXPECT_EQ(folder.mistake, "");
        // A source is expected only together with a path: a commented-out or empty setting names
        // no origin.
        EXPECT_EQ(folder.source, *c.path == '\0' ? "" : config);
    }
}

// What the programs would not understand is named with its line, and sets no folder at all.
TEST_F(Settings, ALineThatIsNoKnownSettingIsNamedWithItsLine) {
    struct Case {
        const char* what;
        const char* text;
        std::string mistake;
    };
    const std::string at = "В файле настроек «" + config + "», строка ";
    const Case cases[] = {
        {"a key in capitals", "# class folder\nRESULTS_DIR=/srv/kvelt\n",
         at + "2: неизвестный параметр «RESULTS_DIR» (известен только results_dir)."},
        {"a longer key", "results_dir=/a\nresults_dir_old=/b\n",
         at + "2: неизвестный параметр «results_dir_old» (известен только results_dir)."},
        {"a byte-order mark in the middle", "results_dir=/a\n\xEF\xBB\xBFresults_dir=/b\n",
         at + "2: неизвестный параметр «\xEF\xBB\xBFresults_dir» (известен только results_dir)."},
        {"no equals sign", "\xEF\xBB\xBF\n\nresults_dir /srv/kvelt\n",
         at + "3: «results_dir /srv/kvelt» — не строка вида имя=значение."},
        {"no key", "results_dir=/a\n = /srv/kvelt\n",
         at + "2: «= /srv/kvelt» — не строка вида имя=значение."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteConfig(c.text);
        ResultsFolder folder = Read();
        EXPECT_EQ(folder.mistake, c.mistake);
        // Holds even where a good results_dir=/a stands before the bad line: one mistake voids the
        // whole file.
        EXPECT_EQ(folder.path, "");
        EXPECT_EQ(folder.source, "");
    }
}

TEST_F(Settings, ARelativePathIsTakenFromTheCurrentFolder) {
    const std::string cwd = fs::current_path().string();
    EXPECT_EQ(Read({{"KVELT_RESULTS_DIR", "results"}}).path, cwd + "/results");
}

TEST_F(Settings, NoFileIsNoSettingButAnUnreadableFileIsAnError) {
    ResultsFolder none = Read();
    EXPECT_EQ(none.path, "");
    EXPECT_EQ(none.error, "");

    // A folder in the file's place cannot be read, even by root.
    fs::create_directory(config);
    ResultsFolder unreadable = Read();
    EXPECT_EQ(unreadable.path, "");
    EXPECT_NE(unreadable.error.find(config), std::string::npos) << unreadable.error;
}

TEST_F(Settings, FolderProblemsNameTheFolder) {
    EXPECT_EQ(FolderProblem(dir.string()), "");

    const std::string missing = (dir / "нет такой").string();
    EXPECT_EQ(FolderProblem(missing), "Папка «" + missing + "» не существует.");

    WriteConfig("x");
    EXPECT_EQ(FolderProblem(config), "«" + config + "» — не папка.");

    // Root may write into any folder: the check runs as an ordinary account then.
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    // Under root the folder stays at mode 0755, so "nobody" can enter and list it but not write.
    // Otherwise the tests' own account owns it, so the owner's write right must go too, leaving
    // 0500.
    if (geteuid() != 0) fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(Unprivileged([&] { return FolderProblem(dir.string()); }),
              "В папку «" + dir.string() + "» нельзя записывать файлы: нет прав.");
}

}  // namespace
}  // namespace forms
