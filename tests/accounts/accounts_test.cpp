// Two real accounts take the real course and quiz into a class folder made by
// kvelt-class-folder, then try everything against each other's records. Runs as root (as CI
// does): the accounts are made with useradd and removed afterwards.
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Ran {
    // Stays -1 when no pipe could be made. A program ended by signal n gives 128 + n, so 137 for
    // SIGKILL, and 126 or 127 can mean that the child could not change account or start the
    // program.
    int status = -1;
    std::string out;
};

// Runs `argv` in a child, as `user` when given (its own uid and gid, no supplementary groups
// but those the account has), with `env`.
Ran Exec(const std::vector<std::string>& argv, const std::string& user,
         const std::vector<std::string>& env = {}) {
    int pipe[2];
    // Close-on-exec keeps the pipe's own descriptors out of the program; the copies that dup2 puts
    // at 1 and 2 do not carry the flag and stay open.
    if (::pipe2(pipe, O_CLOEXEC) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipe[1], 1);
        ::dup2(pipe[1], 2);
        if (!user.empty()) {
            // Groups come first and the user id last: once the uid is dropped, the process no
            // longer has the right to change its groups. Setting real, effective and saved ids
            // leaves no way back to root.
            const passwd* pw = ::getpwnam(user.c_str());
            if (pw == nullptr || ::initgroups(user.c_str(), pw->pw_gid) != 0 ||
                ::setresgid(pw->pw_gid, pw->pw_gid, pw->pw_gid) != 0 ||
                ::setresuid(pw->pw_uid, pw->pw_uid, pw->pw_uid) != 0)
                ::_exit(126);
        }
        std::vector<std::string> environment = {"PATH=/usr/sbin:/usr/bin:/sbin:/bin",
                                                "QT_QPA_PLATFORM=offscreen", "LC_ALL=C.UTF-8", "HOME=/tmp"};
        // The sanitizers' settings of the run (their suppressions) go on to the programs.
        for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
            if (const char* value = std::getenv(name)) environment.push_back(std::string(name) + "=" + value);
        environment.insert(environment.end(), env.begin(), env.end());
        // execve takes arrays of pointers ended by a null. They point into argv and environment,
        // which therefore must not change after this.
        std::vector<char*> a, e;
        for (const std::string& s : argv) a.push_back(const_cast<char*>(s.c_str()));
        for (const std::string& s : environment) e.push_back(const_cast<char*>(s.c_str()));
        a.push_back(nullptr);
        e.push_back(nullptr);
        ::execve(a[0], a.data(), e.data());
        ::_exit(127);
    }
    ::close(pipe[1]);
    // The parent reads to the end before it waits: a child with more output than the pipe holds
    // would otherwise block for ever. The end comes because the parent has closed its own write
    // end.
    Ran run;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        run.out.append(buffer, static_cast<std::size_t>(n));
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

// Runs `body` in a child as `user`; gives what it returned (0 to 255).
int As(const std::string& user, const std::function<int()>& body) {
    // The body runs in a copy of the process, so what it changes in captured variables is lost and
    // its return value is the whole answer. 255 is also given when the switch of account failed,
    // 254 when a signal ended the child.
    const pid_t pid = ::fork();
    if (pid == 0) {
        const passwd* pw = ::getpwnam(user.c_str());
        if (pw == nullptr || ::initgroups(user.c_str(), pw->pw_gid) != 0 ||
            ::setresgid(pw->pw_gid, pw->pw_gid, pw->pw_gid) != 0 ||
            ::setresuid(pw->pw_uid, pw->pw_uid, pw->pw_uid) != 0)
            ::_exit(255);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 254;
}

// The accounts, the group and the base folder are made once and shared by the tests through static
// members, so each test must use a class folder name of its own.
class Accounts : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Without root nothing is made and ok stays false; SetUp then skips before it looks at ok.
        if (::geteuid() != 0) return;
        const std::string tag = std::to_string(::getpid() % 100000);
        teachers = "kvt" + tag;
        student1 = "kva" + tag;
        student2 = "kvb" + tag;
        teacher = "kvt" + tag + "t";
        // The chain stops at the first failure. The students and the teacher share the primary
        // group users, and just the teacher joins the teachers' group, so that membership is what
        // tells the roles apart.
        ok = Exec({"/usr/sbin/groupadd", teachers}, "").status == 0 &&
             Exec({"/usr/sbin/useradd", "-M", "-N", "-g", "users", "-s", "/usr/sbin/nologin", student1}, "")
                     .status == 0 &&
             Exec({"/usr/sbin/useradd", "-M", "-N", "-g", "users", "-s", "/usr/sbin/nologin", student2}, "")
                     .status == 0 &&
             Exec({"/usr/sbin/useradd", "-M", "-N", "-g", "users", "-G", teachers, "-s", "/usr/sbin/nologin",
                   teacher},
                  "")
                     .status == 0;
        base = fs::temp_directory_path() / ("kvelt-accounts-" + tag);
        fs::create_directories(base);
        // Mode 0755: the accounts may enter and read, but not create anything directly here.
        fs::permissions(base, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
        // The programs as the accounts can run them: the build folder may be closed to them.
        for (const char* program : {KVELT_TAKE_TESTS, KVELT_READER}) {
            const fs::path to = base / fs::path(program).filename();
            fs::copy_file(program, to, fs::copy_options::overwrite_existing);
            fs::permissions(to, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec |
                                    fs::perms::group_read | fs::perms::others_read);
        }
        // So are the sanitizers' suppressions: the children read them as the accounts.
        if (const char* lsan = std::getenv("LSAN_OPTIONS")) {
            std::string options = lsan;
            const std::string key = "suppressions=";
            // The options are joined by colons, and a missing colon means the value runs to the
            // end. In "suppressions=/a/b.supp:x=1" the value starts at 13, the colon is at 22 and
            // the length is 9.
            if (const std::size_t at = options.find(key); at != std::string::npos) {
                const std::size_t from = at + key.size();
                const std::size_t to = options.find(':', from);
                const std::size_t length = to == std::string::npos ? std::string::npos : to - from;
                const fs::path copy = base / "lsan.supp";
                std::error_code ec;
                fs::copy_file(options.substr(from, length), copy, fs::copy_options::overwrite_existing, ec);
                fs::permissions(copy,
                                fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                    fs::perms::others_read,
                                ec);
                options.replace(from, length, copy.string());
                ::setenv("LSAN_OPTIONS", options.c_str(), 1);  // read by the children, not by this process
            }
        }
    }
    static void TearDownTestSuite() {
        if (::geteuid() != 0) return;
        // Results are ignored, so that after a set-up that failed half-way the remaining accounts
        // are still removed.
        for (const std::string& user : {student1, student2, teacher}) Exec({"/usr/sbin/userdel", user}, "");
        Exec({"/usr/sbin/groupdel", teachers}, "");
        std::error_code ec;
        fs::remove_all(base, ec);
    }
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "needs root: this test makes real accounts with useradd";
        ASSERT_TRUE(ok) << "useradd or groupadd failed";
    }
    // A class folder as the administrator makes it.
    static fs::path ClassFolder(const std::string& name) {
        const fs::path dir = base / name;
        const Ran made = Exec({KVELT_CLASS_FOLDER, "create", dir.string(), "--teachers", teachers}, "");
        // EXPECT and not ASSERT: a fatal assertion returns without a value and cannot be used in
        // this function.
        EXPECT_EQ(made.status, 0) << made.out;
        return dir;
    }
    static Ran Take(const std::string& what, const std::string& user, const fs::path& dir,
                    const std::string& surname) {
        return Exec({(base / "kvelt_take_tests").string(), what, surname, "ИКТ-21"}, user,
                    {"KVELT_RESULTS_DIR=" + dir.string()});
    }
    static inline std::string teachers, student1, student2, teacher;
    static inline fs::path base;
    static inline bool ok = false;
};

TEST_F(Accounts, NeitherStudentCanReadAppendRenameOrDeleteWhatTheOtherWrote) {
    const fs::path dir = ClassFolder("class");
    // Both students finish first, so that each has a folder and files for the other to try.
    for (const std::string& user : {student1, student2}) {
        const std::string surname = user == student1 ? "Иванов" : "Петров";
        const Ran course = Take("course", user, dir, surname);
        EXPECT_EQ(course.status, 0) << course.out;
        EXPECT_NE(course.out.find("Результат записан"), std::string::npos) << course.out;
        const Ran quiz = Take("quiz", user, dir, surname);
        EXPECT_EQ(quiz.status, 0) << quiz.out;
        EXPECT_EQ(quiz.out.find("BOX 3"), std::string::npos) << "no error box\n" << quiz.out;
    }
    const Ran check = Exec({KVELT_CLASS_FOLDER, "check", dir.string()}, "");
    EXPECT_EQ(check.status, 0) << check.out;

    // Each student against the other's folder and each of its files.
    for (const auto& [me, other, surname] : {std::tuple{student1, student2, std::string("Петров")},
                                             std::tuple{student2, student1, std::string("Иванов")}}) {
        SCOPED_TRACE(me + " against " + other);
        const fs::path theirs = dir / other;
        const std::vector<fs::path> files = {theirs / (surname + "-ИКТ-21.txt"),
                                             theirs / "course-journal.csv", theirs / "quiz-journal.csv"};
        // Checked as root: opening a missing file fails too and would look like a refusal.
        for (const fs::path& f : files) ASSERT_TRUE(fs::exists(f)) << f;
        // Each bit is one thing that succeeded, so 0 means that everything was refused and a
        // failure tells what was not. Read and append come before rename and delete, since a
        // success of those would take the name away from the later tries. The descriptors end with
        // the child.
        const int done = As(me, [&] {
            int did = 0;
            if (::opendir(dir.c_str()) != nullptr) did |= 1;     // list the class folder
            if (::opendir(theirs.c_str()) != nullptr) did |= 2;  // list the other's folder
            for (const fs::path& f : files) {
                if (::open(f.c_str(), O_RDONLY) >= 0) did |= 4;
                if (::open(f.c_str(), O_WRONLY | O_APPEND) >= 0) did |= 8;
                if (::rename(f.c_str(), (f.string() + ".x").c_str()) == 0) did |= 16;
                if (::unlink(f.c_str()) == 0) did |= 32;
            }
            if (::rename(theirs.c_str(), (dir / "moved").c_str()) == 0) did |= 64;
            if (::rmdir(theirs.c_str()) == 0) did |= 128;
            return did;
        });
        EXPECT_EQ(done, 0)
            << "bits: 1 list class, 2 list theirs, 4 read, 8 append, 16 rename, 32 delete, 64 move "
               "their folder, 128 remove it";
        for (const fs::path& f : files) EXPECT_TRUE(fs::exists(f)) << f;
    }

    // The teacher reads it all and sees whose each row is.
    const Ran table = Exec({(base / "course-results").string(), dir.string()}, teacher);
    EXPECT_EQ(table.status, 0) << table.out;
    for (const std::string& user : {student1, student2})
        EXPECT_NE(table.out.find(user), std::string::npos) << table.out;
    const fs::path page = base / "report.html";
    // The report goes into base itself, so the teacher needs write access there for this one run;
    // afterwards it is taken away from group and others, which leaves 0755 again.
    fs::permissions(base, fs::perms::all);
    const Ran written =
        Exec({(base / "course-results").string(), "--report", page.string(), dir.string()}, teacher);
    fs::permissions(base, fs::perms::others_write | fs::perms::group_write, fs::perm_options::remove);
    EXPECT_EQ(written.status, 0) << written.out;
    std::ifstream in(page);
    // The (2) looked for below comes from the helper, which takes section 1 twice: first with one
    // right answer of five, then with five.
    const std::string html((std::istreambuf_iterator<char>(in)), {});
    // A gradebook row for each account, with the failed first attempt of section 1 counted.
    EXPECT_NE(html.find(" <small>(2)</small></td>"), std::string::npos);
    for (const std::string& user : {student1, student2})
        EXPECT_NE(html.find("<small class=\"login\">" + user + "</small>"), std::string::npos);
}

TEST_F(Accounts, AFolderAnotherAccountMadeOrALinkAtTheLoginIsRefusedAtStartAndNothingLandsThere) {
    const fs::path dir = ClassFolder("squat");
    // The second student makes the first one's folder before the first ever starts.
    ASSERT_EQ(As(student2, [&] { return ::mkdir((dir / student1).c_str(), 0777) == 0 ? 0 : 1; }), 0);
    for (const char* what : {"course", "quiz"}) {
        SCOPED_TRACE(what);
        const Ran run = Take(what, student1, dir, "Иванов");
        // Exit code 1 is what the helper gives when the start-up did not accept the folder; an
        // exception would give 3.
        EXPECT_EQ(run.status, 1) << run.out;
        EXPECT_NE(run.out.find("принадлежит учётной записи «" + student2 + "»"), std::string::npos)
            << run.out;
    }
    EXPECT_TRUE(fs::is_empty(dir / student1));
    // A link at the login, to a folder the second student owns.
    ASSERT_EQ(As(student2,
                 [&] {
                     // The second student owns the empty folder and may remove it to put the link
                     // in its place. The link's target does not exist yet, since this student has
                     // taken nothing in this class folder; a program that followed the link could
                     // create it.
                     return ::rmdir((dir / student1).c_str()) == 0 &&
                                    ::symlink((dir / student2).c_str(), (dir / student1).c_str()) == 0
                                ? 0
                                : 1;
                 }),
              0)
        << "the second student could not set the trap";
    for (const char* what : {"course", "quiz"}) {
        SCOPED_TRACE(what);
        const Ran run = Take(what, student1, dir, "Иванов");
        EXPECT_EQ(run.status, 1) << run.out;
        EXPECT_NE(run.out.find("лежит ссылка"), std::string::npos) << run.out;
    }
    EXPECT_FALSE(fs::exists(dir / student2)) << "nothing was made where the link points";
    // The check names both traps' remains.
    const Ran check = Exec({KVELT_CLASS_FOLDER, "check", dir.string()}, "");
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.out.find(student1 + ": ссылка в папке класса"), std::string::npos) << check.out;
}

TEST_F(Accounts, AJournalLockHeldTenSecondsCostsTheStudentAtMostAboutTwoSecondsAndOneLine) {
    const fs::path dir = ClassFolder("locked");
    // The first quiz creates the journal, so that there is a file to lock.
    const Ran first = Take("quiz", student1, dir, "Иванов");
    ASSERT_EQ(first.status, 0) << first.out;
    const fs::path journal = dir / student1 / "quiz-journal.csv";
    // The holder sends one byte once it has the lock, and the parent's read waits for it. The
    // clock therefore starts with the journal already locked.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        // An flock lock needs no write access and belongs to the open file, so it goes when the
        // holder exits or is killed.
        const int fd = ::open(journal.c_str(), O_RDONLY);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
        if (::write(ready[1], "x", 1) != 1) ::_exit(1);
        ::sleep(10);
        ::_exit(0);
    }
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    const auto start = std::chrono::steady_clock::now();
    const Ran run = Take("quiz", student1, dir, "Иванов");
    const auto took = std::chrono::steady_clock::now() - start;
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("занят другой программой"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Оценка на экране верна"), std::string::npos) << run.out;
    const std::size_t at = run.out.find("LONGEST_MS ");
    ASSERT_NE(at, std::string::npos);
    // 11 is the length of "LONGEST_MS ", and stol stops at the newline after the digits.
    const long longest = std::stol(run.out.substr(at + 11));
    // The helper times each answer click. At least 1500 ms shows that the program kept trying, and
    // under 3000 ms that it gave up in time.
    EXPECT_GE(longest, 1500) << "it did try for a while";
    EXPECT_LT(longest, 3000) << "the answer that ended the test waited " << longest << " ms";
    // The lock is held for 10 s, so a quiz that waited for its release could not finish within 8.
    EXPECT_LT(took, std::chrono::seconds(8)) << "the quiz did not wait for the holder";
}

}  // namespace
