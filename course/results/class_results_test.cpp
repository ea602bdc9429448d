// What the menu entry «Результаты группы» builds, or tells, for each state of the folder.
#include "course/results/class_results.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace course {
namespace {

namespace fs = std::filesystem;

// Each test gets its own tree under the temporary directory: `class` with one results file,
// `empty` with nothing, and `junk` with a text that is not a results file. The process id in the
// name keeps test processes running at the same time apart.
class ClassResultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("course_class_results_" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "class");
        fs::create_directories(dir_ / "empty");
        fs::copy_file(fs::path(KVELT_TESTDATA) / "Иванов-ИКТ-21.txt", dir_ / "class" / "Иванов-ИКТ-21.txt");
        fs::create_directories(dir_ / "junk");
        std::ofstream(dir_ / "junk" / "x.txt") << "not a results file";
    }
    // The cache folder is made inside dir_ too, so this one call also removes the report.
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

// All cases share one cache folder, so their order matters: the failing ones come first, each
// checking that no report.html exists, and the case that writes it stands last. A failing case
// placed after it would find that file and fail.
TEST_F(ClassResultsTest, WritesTheReportIntoAPrivateCacheFolderOrSaysWhyNot) {
    const std::string cache = (dir_ / "cache" / "kvelt").string();
    const struct {
        std::string folder, error;
        const char* problem;  // expected in the message; nullptr when a report is written
    } cases[] = {
        {"", "",
         "Папка результатов не настроена. Администратор задаёт её строкой results_dir= в /etc/kvelt/kvelt.conf"},
        {"", "/etc/kvelt/kvelt.conf: нет доступа",
         "Не удалось узнать папку результатов: /etc/kvelt/kvelt.conf: нет доступа"},
        {(dir_ / "none").string(), "", "не удалось прочитать ни одного результата.\n"},
        {(dir_ / "empty").string(), "", "не удалось прочитать ни одного результата"},
        {(dir_ / "junk").string(), "", "x.txt: не файл результатов курса"},
        {(dir_ / "class").string(), "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder + " " + c.error);
        const ClassResults r = BuildClassResults(c.folder, "/etc/kvelt/kvelt.conf", c.error, cache);
        // Only a part of the message is compared, since the whole text can hold the temporary
        // path, which changes from run to run.
        if (c.problem != nullptr) {
            EXPECT_NE(r.problem.find(c.problem), std::string::npos) << r.problem;
            EXPECT_EQ(r.report, "");
            EXPECT_FALSE(fs::exists(cache + "/report.html"));
            continue;
        }
        EXPECT_EQ(r.problem, "");
        EXPECT_EQ(r.report, cache + "/report.html");
        // The `class` folder holds a single file of a single student.
        EXPECT_EQ(r.students, 1);
        std::stringstream page;
        page << std::ifstream(r.report).rdbuf();
        EXPECT_NE(page.str().find("<h1>Результаты группы ИКТ-21</h1>"), std::string::npos);
        struct stat info {};
        ASSERT_EQ(::stat(cache.c_str(), &info), 0);
        // The mask drops the file type bits that st_mode also carries, leaving the permissions:
        // all for the owner, none for the group or others.
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
    // A cache folder that cannot be made is named.
    std::ofstream(dir_ / "file") << "";
    // `file` is a regular file, so no directory can be made beneath it. The results folder is the
    // good one, as a bad one would return its own message before the cache is tried.
    const ClassResults blocked =
        BuildClassResults((dir_ / "class").string(), "", "", (dir_ / "file" / "kvelt").string());
    EXPECT_NE(blocked.problem.find("Не удалось создать папку для отчёта"), std::string::npos)
        << blocked.problem;
}

// An unset, an empty and a relative XDG_CACHE_HOME must all lead to HOME, and with neither
// variable the folder is empty.
TEST(ReportCacheFolderTest, FollowsTheBaseDirectoryRules) {
    const struct {
        std::map<std::string, std::string> env;
        const char* folder;
    } cases[] = {
        {{{"XDG_CACHE_HOME", "/c"}, {"HOME", "/h"}}, "/c/kvelt"},
        {{{"XDG_CACHE_HOME", "relative"}, {"HOME", "/h"}}, "/h/.cache/kvelt"},
        {{{"XDG_CACHE_HOME", ""}, {"HOME", "/h"}}, "/h/.cache/kvelt"},
        {{{"HOME", "/h"}}, "/h/.cache/kvelt"},
        {{}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReportCacheFolder([&](const char* name) -> const char* {
                      // A missing name gives nullptr, as the real getenv does, which keeps unset
                      // apart from set but empty. The returned pointer stays valid because the map
                      // outlives the call.
                      const auto it = c.env.find(name);
                      return it == c.env.end() ? nullptr : it->second.c_str();
                  }),
                  c.folder);
}

}  // namespace
}  // namespace course
