/*
 * Tests how an account's own folder is opened inside a class folder, and how a class folder is
 * scanned. Each test gets a fresh, empty class folder and works as whoever runs it, so the
 * expected login is looked up and not fixed. What needs another account's folder runs only for
 * root.
 */
#include "records/class_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "records/error.h"
#include "records/journal.h"

namespace records {
namespace {

namespace fs = std::filesystem;

// Unlike the real thing, the class folder here belongs to the tester and has an ordinary mode; a
// test that depends on the mode sets it itself.
class ClassFolder : public ::testing::Test {
protected:
    void SetUp() override {
        static int n = 0;
        dir = fs::temp_directory_path() /
              ("kvelt-class-" + std::to_string(getpid()) + "-" + std::to_string(++n));
        fs::remove_all(dir);
        fs::create_directories(dir);
        login = LoginOf(geteuid());
    }
    void TearDown() override { fs::remove_all(dir); }
    // Gives the reason Open refused, or an empty text if it didn't refuse. The search for a reason
    // then fails, so an unexpected success is caught as well.
    std::string Refusal(const std::string& folder) {
        try {
            AccountFolder::Open(folder);
        } catch (const InOutError& e) {
            return e.what();
        }
        return "";
    }
    fs::path dir;
    std::string login;
};

TEST_F(ClassFolder, TheAccountsFolderIsMadeOnFirstUseClosedToOthersAndTakesTheClassGroup) {
    // Setgid on the class folder is what hands its group down to folders made in it.
    ASSERT_EQ(::chmod(dir.c_str(), 03777), 0);
    // Under this umask a plain mkdir would lose the group's rights: 0750 would become 0700. The
    // test thus shows that the mode doesn't depend on the user's umask. The umask belongs to the
    // whole process, so it is put back right after the call.
    const mode_t old = ::umask(077);
    const AccountFolder folder = AccountFolder::Open(dir.string());
    ::umask(old);
    EXPECT_EQ(folder.Path(), (dir / login).string());
    struct stat st {
    }, top{};
    ASSERT_EQ(::stat((dir / login).c_str(), &st), 0);
    ASSERT_EQ(::stat(dir.c_str(), &top), 0);
    EXPECT_EQ(st.st_mode & 07777, kAccountFolderMode) << std::oct << (st.st_mode & 07777);
    EXPECT_EQ(st.st_gid, top.st_gid);
    // Once more: the folder is there and is the account's own.
    EXPECT_EQ(AccountFolder::Open(dir.string()).Path(), folder.Path());
}

TEST_F(ClassFolder, AFolderOpenToOthersIsClosedAgain) {
    fs::create_directories(dir / login);
    ASSERT_EQ(::chmod((dir / login).c_str(), 0777), 0);
    AccountFolder::Open(dir.string());
    struct stat st {};
    ASSERT_EQ(::stat((dir / login).c_str(), &st), 0);
    // 0027 picks out writing by the group and everything for others. Both were open in 0777 and
    // must be gone; the other bits are not judged here.
    EXPECT_EQ(st.st_mode & 0027, 0u);
}

TEST_F(ClassFolder, WhatCannotBeTheAccountsFolderIsNamedAndNothingIsWrittenThere) {
    struct Case {
        const char* what;
        std::function<void()> plant;
        std::string reason;
        bool rootOnly = false;
    };
    // The target of the planted link. If Open followed the link and wrote there, this folder would
    // no longer be empty.
    fs::create_directories(dir / "elsewhere");
    // The order matters: the last case removes the whole class folder, and with it the place where
    // the others plant theirs.
    const Case cases[] = {
        {"a link at the login", [&] { fs::create_symlink(dir / "elsewhere", dir / login); }, "лежит ссылка"},
        {"a file at the login", [&] { std::ofstream(dir / login) << "x"; }, "лежит не папка"},
        {"a folder of another account",
         [&] {
             fs::create_directories(dir / login);
             // ADD_FAILURE records a failed chown, so the case can't quietly run with the wrong
             // owner.
             if (::chown((dir / login).c_str(), 65534, 65534) != 0) ADD_FAILURE() << "chown";
         },
         "принадлежит учётной записи «" + LoginOf(65534) + "», а не вашей («" + login + "»)", true},
        {"no class folder", [&] { fs::remove_all(dir); }, "не существует"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.rootOnly && geteuid() != 0) {
            std::cout << "  (" << c.what << ": only root can make a folder of another account)\n";
            continue;
        }
        // Clears what the previous case planted. For a link, remove_all removes the link itself
        // and leaves its target.
        fs::remove_all(dir / login);
        c.plant();
        const std::string text = Refusal(dir.string());
        EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        // After the last case "elsewhere" is gone together with the class folder, hence the test
        // for existence first.
        EXPECT_TRUE(!fs::exists(dir / "elsewhere") || fs::is_empty(dir / "elsewhere"));
    }
}

// Six ordinary files and one link are laid out. Five files are expected: two directly in the class
// folder and three in petrov's. "notes.odt" appears neither among the files nor among the
// refusals.
TEST_F(ClassFolder, TheScanFindsBothLayoutsWithTheirOwners) {
    std::ofstream(dir / "Иванов-ИКТ-21.txt") << "x";
    std::ofstream(dir / kQuizJournal) << "x";
    std::ofstream(dir / "notes.odt") << "x";
    fs::create_directories(dir / "petrov");
    std::ofstream(dir / "petrov" / "Петров-ИКТ-21.txt") << "x";
    std::ofstream(dir / "petrov" / kCourseJournal) << "x";
    std::ofstream(dir / "petrov" / kQuizJournal) << "x";
    // The link leads to a real journal, so a scan that followed it would count that journal twice.
    // It must come back as the one refusal.
    fs::create_symlink(dir / "petrov" / kQuizJournal, dir / "sidorov");
    const FolderScan scan = ScanClassFolder(dir.string());
    ASSERT_EQ(scan.files.size(), 5u);
    // The class folder's own files come first, with an empty `folder`, then those of the account
    // folders. Among them "quiz-journal.csv" precedes the Cyrillic name, whose UTF-8 bytes are
    // higher.
    EXPECT_EQ(scan.files[0].path, (dir / "quiz-journal.csv").string());
    EXPECT_EQ(scan.files[0].folder, "");
    EXPECT_EQ(scan.files[0].owner, login);
    EXPECT_EQ(scan.files[1].kind, FoundFile::Kind::Results);
    EXPECT_EQ(scan.files[2].folder, "petrov");
    EXPECT_EQ(scan.files[2].folderOwner, login);
    EXPECT_EQ(scan.files[2].kind, FoundFile::Kind::CourseJournal);
    ASSERT_EQ(scan.refusals.size(), 1u);
    EXPECT_NE(scan.refusals[0].reason.find("ссылка"), std::string::npos);
}

}  // namespace
}  // namespace records
