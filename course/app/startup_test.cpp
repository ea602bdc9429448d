/*
 * Runs EnterResultsFolder on real folders under the system's temporary folder, while the test
 * services record the boxes. Success is judged by the current folder, the umask and the absence of
 * boxes; refusal by an unchanged current folder and a single box with the expected words. Both the
 * current folder and the umask outlive a test within the process, so the fixture restores the
 * first and the test that checks the second puts it back itself.
 */
#include "course/app/startup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "forms/testing/testing.h"

namespace course {
namespace {

namespace fs = std::filesystem;
namespace ft = forms::testing;

class ResultsFolderAtStart : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<forms::Application>(services.Take());
        start = fs::current_path();
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir = fs::temp_directory_path() / ("kvelt-results-" + std::to_string(getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        // Leave the folder before deleting it: a test may end with the process inside, and the
        // next SetUp reads the current folder.
        fs::current_path(start);
        fs::remove_all(dir);
    }
    ft::TestServices services;
    std::unique_ptr<forms::Application> app;
    fs::path start, dir;
};

TEST_F(ResultsFolderAtStart, TheAccountsFolderInTheSetFolderBecomesTheCurrentOne) {
    // Starting from 0 shows that the call set the mask rather than inherited it. umask returns the
    // previous mask, so putting `old` back also yields the value to check: 0666 without the bits
    // of 027 is 0640.
    const mode_t old = umask(0);
    std::optional<records::AccountFolder> account;
    EXPECT_TRUE(EnterResultsFolder(*app, {dir.string(), "KVELT_RESULTS_DIR", "", ""}, &account));
    const mode_t mask = umask(old);
    const std::string login = records::LoginOf(geteuid());
    EXPECT_EQ(fs::current_path(), dir / login);
    ASSERT_TRUE(account.has_value());
    EXPECT_EQ(account->Login(), login);
    EXPECT_EQ(mask, 027u) << "the account's files are 0640";
    EXPECT_TRUE(services.dialogs->shown.empty());
}

TEST_F(ResultsFolderAtStart, AFolderAnotherAccountHoldsIsNamedWithItsOwnerAndNothingIsWritten) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can make a folder of another account here";
    const std::string login = records::LoginOf(geteuid());
    fs::create_directories(dir / login);
    // The folder now belongs to user 65534. Root is not normally stopped by permission bits, so
    // the refusal has to come from the ownership.
    ASSERT_EQ(chown((dir / login).c_str(), 65534, 65534), 0);
    EXPECT_FALSE(EnterResultsFolder(*app, {dir.string(), "KVELT_RESULTS_DIR", "", ""}));
    EXPECT_EQ(fs::current_path(), start);
    ASSERT_EQ(services.dialogs->shown.size(), 1u);
    const std::string& text = services.dialogs->shown[0].text;
    // rfind with position 0 can match only at the beginning, so this checks how the text starts.
    EXPECT_EQ(text.rfind("Курс не запущен", 0), 0u) << text;
    EXPECT_NE(text.find("принадлежит учётной записи «" + records::LoginOf(65534) + "»"), std::string::npos)
        << text;
    EXPECT_TRUE(fs::is_empty(dir / login));
}

TEST_F(ResultsFolderAtStart, WithoutASettingTheCurrentFolderStays) {
    fs::current_path(dir);
    // With an empty path the starting folder itself is tested, and no account folder is made in
    // it.
    EXPECT_TRUE(EnterResultsFolder(*app, {}));
    EXPECT_EQ(fs::current_path(), dir);
    EXPECT_TRUE(services.dialogs->shown.empty());
}

TEST_F(ResultsFolderAtStart, AFolderThatCannotTakeResultsIsNamedAndTheCourseDoesNotStart) {
    struct Case {
        const char* what;
        forms::ResultsFolder setting;
        std::string named;
    };
    const std::string missing = (dir / "ИКТ-21").string();
    const std::string file = (dir / "file").string();
    fs::create_directories(dir / "linked");
    // The link leads to an existing folder, so it is the link that gets refused and not a missing
    // target.
    fs::create_symlink(dir, dir / "linked" / records::LoginOf(geteuid()));
    {
        std::FILE* f = std::fopen(file.c_str(), "w");
        std::fclose(f);
    }
    // Each setting lists path, source, error and mistake. The last two cases carry an error or a
    // mistake and are refused before a folder is looked at; the others fail on the path itself.
    const Case cases[] = {
        {"missing, from the environment", {missing, "KVELT_RESULTS_DIR", "", ""}, missing},
        {"missing, from the config file",
         {missing, "/etc/kvelt/kvelt.conf", "", ""},
         "/etc/kvelt/kvelt.conf"},
        {"a file, not a folder", {file, "KVELT_RESULTS_DIR", "", ""}, file},
        {"a link at the login", {(dir / "linked").string(), "KVELT_RESULTS_DIR", "", ""}, "лежит ссылка"},
        {"an unreadable config file",
         {"", "", "Не удалось прочитать файл настроек «/etc/kvelt/kvelt.conf».", ""},
         "/etc/kvelt/kvelt.conf"},
        {"a line of the config file it does not know",
         {"", "", "",
          "В файле настроек «/etc/kvelt/kvelt.conf», строка 2: неизвестный параметр «RESULTS_DIR»"},
         "строка 2: неизвестный параметр «RESULTS_DIR»"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Boxes pile up in the shared services, so they are cleared for the count of one below to
        // concern this case alone.
        services.dialogs->shown.clear();
        EXPECT_FALSE(EnterResultsFolder(*app, c.setting));
        EXPECT_EQ(fs::current_path(), start);
        ASSERT_EQ(services.dialogs->shown.size(), 1u);
        const ft::Box& box = services.dialogs->shown.front();
        EXPECT_EQ(box.kind, ft::Box::Error);
        // Only the words common to both openings are compared: a mistake in the config file puts a
        // full stop after them, the other refusals a colon.
        EXPECT_EQ(box.text.rfind("Курс не запущен", 0), 0u) << box.text;
        EXPECT_NE(box.text.find(c.named), std::string::npos) << box.text;
    }
}

}  // namespace
}  // namespace course
