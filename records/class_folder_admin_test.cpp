/*
 * Runs the command against real folders in the temporary directory and reads its texts and exit
 * status. Each test first builds a folder that passes the check; the fault test then breaks one
 * thing at a time and looks for the matching line. Since it changes owners, it needs root and is
 * skipped otherwise.
 */
#include "records/class_folder_admin.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "records/class_folder.h"
#include "records/error.h"
#include "records/journal.h"

namespace records {
namespace {

namespace fs = std::filesystem;

// `status` is filled by Check(), so a test must call Check() before reading it; -1 means no check
// has run.
class ClassFolderCommand : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "making a class folder and other accounts' files needs root";
        static int n = 0;
        // The process number keeps parallel runs apart and the counter keeps tests of one run
        // apart. The folder is removed but not made, because creating it is the command's job.
        dir = fs::temp_directory_path() /
              ("kvelt-class-cmd-" + std::to_string(getpid()) + "-" + std::to_string(++n));
        fs::remove_all(dir);
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code form doesn't throw, so a failed clean-up can't turn a finished test into
        // a failure.
        fs::remove_all(dir, ec);
    }
    // A class folder as the command makes it, with root's own folder and journal in it.
    void MakeGood() {
        std::ostringstream out, err;
        ASSERT_EQ(RunClassFolder({"create", dir.string(), "--teachers", "root"}, out, err), 0) << err.str();
        // Opening as root gives the folder an account folder named after root, and Append puts a
        // journal in it. Many of the planted faults need both.
        const AccountFolder own = AccountFolder::Open(dir.string());
        Attempt a;
        // The check looks at owner, mode and group, not at contents, so any attempt would do here.
        a.date = "2026-12-21", a.time = "10:00:00", a.test = kQuizTest, a.total = 30, a.grade = "2";
        own.Append(kQuizJournal, a);
    }
    std::string Check() {
        std::ostringstream out, err;
        status = RunClassFolder({"check", dir.string()}, out, err);
        // Both streams are joined, so an exact comparison also shows that nothing went to the
        // error stream.
        return out.str() + err.str();
    }
    fs::path dir;
    int status = -1;
};

TEST_F(ClassFolderCommand, CreateMakesAFolderEveryAccountMayEnterButNoneMayList) {
    MakeGood();
    struct stat st {};
    ASSERT_EQ(::stat(dir.c_str(), &st), 0);
    // Read digit by digit: 3 is setgid and sticky, 7 the owner, 5 the group reading and entering,
    // 3 the others writing and entering without reading.
    EXPECT_EQ(st.st_mode & 07777, 03753u);
    EXPECT_EQ(st.st_uid, 0u);
    EXPECT_EQ(Check(), "«" + dir.string() + "»: всё в порядке\n");
    EXPECT_EQ(status, 0);
    // Again on the folder that is there: it stays as it is.
    std::ostringstream out, err;
    // This create audits a folder that now has an account folder and a journal in it, so 0 also
    // shows that those two pass.
    EXPECT_EQ(RunClassFolder({"create", dir.string(), "--teachers", "root"}, out, err), 0) << err.str();
    // The unknown group is refused before the folder is touched. Leaving out --teachers is a usage
    // error, hence 2 and not 1.
    EXPECT_EQ(RunClassFolder({"create", dir.string(), "--teachers", "no-such-group-kvelt"}, out, err), 1);
    EXPECT_NE(err.str().find("группы «no-such-group-kvelt» нет"), std::string::npos) << err.str();
    EXPECT_EQ(RunClassFolder({"create", dir.string()}, out, err), 2);
}

// `plant` breaks a good folder and `found` is a piece of the expected report. The search is for a
// piece because one change may cause several faults. Logins come from LoginOf here too, so the
// test holds whatever name the machine gives to 65534.
TEST_F(ClassFolderCommand, CheckFindsEachFaultItNames) {
    const std::string root = LoginOf(0), nobody = LoginOf(65534);
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> plant;
        std::string found;
    };
    const Case cases[] = {
        {"the class folder open to all", [](const fs::path& d) { fs::permissions(d, fs::perms::all); },
         "права 0777 вместо 3753"},
        {"the class folder not root's",
         [](const fs::path& d) { EXPECT_EQ(::chown(d.c_str(), 65534, -1), 0); },
         "владелец «" + nobody + "», а не root"},
        {"an account folder not named after its owner",
         [](const fs::path& d) {
             fs::create_directories(d / "ivanov");
             // The right mode is set so that the name is the one thing wrong with this folder:
             // root made it, so "ivanov" isn't its owner.
             fs::permissions(d / "ivanov", static_cast<fs::perms>(02750));
         },
         "ivanov: папка принадлежит учётной записи «" + root + "»: имя папки не её владелец"},
        {"an account folder others may enter",
         [&](const fs::path& d) { fs::permissions(d / root, static_cast<fs::perms>(0755)); },
         "права 0755 вместо 2750"},
        {"an account folder of another group",
         [&](const fs::path& d) { EXPECT_EQ(::chown((d / root).c_str(), -1, 65534), 0); },
         "учителя её не прочтут"},
        {"the earlier single journal", [](const fs::path& d) { std::ofstream(d / kQuizJournal) << "x"; },
         "quiz-journal.csv: файл прежнего устройства папки"},
        {"an earlier results file", [](const fs::path& d) { std::ofstream(d / "Иванов-ИКТ-21.txt") << "x"; },
         "Иванов-ИКТ-21.txt: файл прежнего устройства папки"},
        {"a link in the class folder", [](const fs::path& d) { fs::create_symlink("/tmp", d / "petrov"); },
         "petrov: ссылка в папке класса"},
        {"a file another account owns in an account folder",
         [&](const fs::path& d) {
             std::ofstream(d / root / "Петров-ИКТ-21.txt") << "x";
             EXPECT_EQ(::chown((d / root / "Петров-ИКТ-21.txt").c_str(), 65534, -1), 0);
             // A new file's mode depends on the umask; setting 0640 leaves the foreign owner as
             // the planted fault.
             fs::permissions(d / root / "Петров-ИКТ-21.txt", static_cast<fs::perms>(0640));
         },
         "файл принадлежит учётной записи «" + nobody + "», а не владельцу папки «" + root + "»"},
        {"a file others may read",
         [&](const fs::path& d) { fs::permissions(d / root / kQuizJournal, static_cast<fs::perms>(0644)); },
         "quiz-journal.csv: права 0644 вместо 0640"},
        {"a link in an account folder",
         [&](const fs::path& d) { fs::create_symlink("/etc/passwd", d / root / "x.txt"); },
         "x.txt: ссылка в папке учётной записи"},
        {"no folder at all", [](const fs::path& d) { fs::remove_all(d); }, "папки нет"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh good folder, otherwise the faults of earlier cases would
        // stay in the report and could hide a missing one.
        fs::remove_all(dir);
        MakeGood();
        c.plant(dir);
        const std::string report = Check();
        EXPECT_EQ(status, 1) << report;
        EXPECT_NE(report.find(c.found), std::string::npos) << report;
    }
}

}  // namespace
}  // namespace records
