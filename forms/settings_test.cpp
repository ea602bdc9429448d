#include "forms/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace forms {
namespace {

namespace fs = std::filesystem;

class Settings : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("kvelt-settings-" + std::to_string(getpid()));
        fs::create_directories(dir);
        config = (dir / "kvelt.conf").string();
    }
    void TearDown() override {
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }
    void WriteConfig(const std::string& text) { std::ofstream(config) << text; }
    ResultsFolder Read(const std::map<std::string, std::string>& env = {}) {
        return ReadResultsFolder(
            [&](const char* name) -> const char* {
                auto it = env.find(name);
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
    const Case cases[] = {
        {"commented out, as shipped", "# results_dir=/srv/kvelt\n", ""},
        {"blanks around key and value", "  results_dir =  /srv/kvelt/ИВТ-21  \n", "/srv/kvelt/ИВТ-21"},
        {"blanks inside the value kept", "results_dir=/srv/Результаты курса\n", "/srv/Результаты курса"},
        {"Windows line ends", "results_dir=/srv/kvelt\r\n", "/srv/kvelt"},
        {"other keys and comments ignored", "; note\nlanguage=ru\n#results_dir=/a\nresults_dir=/b\n", "/b"},
        {"the last one wins", "results_dir=/a\nresults_dir=/b\n", "/b"},
        {"an empty value is none", "results_dir=\n", ""},
        {"no line end at the end", "results_dir=/srv/kvelt", "/srv/kvelt"},
        {"a longer key is another key", "results_dir_old=/a\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteConfig(c.text);
        ResultsFolder folder = Read();
        EXPECT_EQ(folder.path, c.path);
        EXPECT_EQ(folder.error, "");
        EXPECT_EQ(folder.source, *c.path == '\0' ? "" : config);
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

    if (geteuid() == 0) GTEST_SKIP() << "root may write into any folder";
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(FolderProblem(dir.string()),
              "В папку «" + dir.string() + "» нельзя записывать файлы: нет прав.");
}

}  // namespace
}  // namespace forms
