#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The class folder: with a results folder FOLDER set, each account writes only in
// FOLDER/<login>/, a folder it owns (mode 2750, its group the teachers' group that the class
// folder's setgid bit hands down), its files mode 0640. The administrator makes FOLDER with
// kvelt-class-folder (owner root, group the teachers, mode 3753), so that any account can
// create its own folder there but cannot list the class folder or touch another's.
namespace records {

inline constexpr mode_t kAccountFolderMode = 02750;
inline constexpr mode_t kAccountFileMode = 0640;
inline constexpr mode_t kClassFolderMode = 03753;

// The login of an account, or "#uid" when it has no name.
std::string LoginOf(uid_t uid);

// FOLDER/<login> of the running account, checked and open. Nothing another account created
// can make a write land elsewhere: the folder is opened without following a link, must be
// the account's own, and every file is created relative to that open folder.
class AccountFolder {
public:
    // Opens FOLDER/<login>, creating it when missing. Throws InOutError with a Russian message
    // (for a student) when the class folder is missing or closed to the account, when
    // FOLDER/<login> is a link or anything but a folder, or belongs to another account (named).
    static AccountFolder Open(const std::string& classFolder);

    AccountFolder(AccountFolder&& other) noexcept;
    AccountFolder& operator=(AccountFolder&& other) noexcept;
    AccountFolder(const AccountFolder&) = delete;
    AccountFolder& operator=(const AccountFolder&) = delete;
    ~AccountFolder();

    const std::string& Path() const { return path_; }
    const std::string& Login() const { return login_; }
    int Fd() const { return fd_; }

    // Appends an attempt to one of the journals (kCourseJournal, kQuizJournal) of the folder;
    // see AppendToJournal.
    void Append(const std::string& journal, const struct Attempt& attempt) const;

private:
    AccountFolder(std::string path, std::string login, int fd);
    std::string path_, login_;
    int fd_ = -1;
};

// What a reader finds in a class folder, in either layout.
struct FoundFile {
    enum class Kind { Results, CourseJournal, QuizJournal };
    Kind kind = Kind::Results;
    std::string path;
    std::string owner;        // the account owning the file
    std::string folder;       // the account folder's name; empty in the earlier flat layout
    std::string folderOwner;  // the account owning that folder; empty in the flat layout
};
struct FolderScan {
    std::vector<FoundFile> files;  // flat files first, then each account folder, in name order
    struct Refusal {
        std::string path, reason;
    };
    std::vector<Refusal> refusals;  // folders that could not be read
};
// Results files (*.txt) and journals directly in `folder` (the earlier layout) and in each of
// its subfolders (one per account). Links are not followed.
FolderScan ScanClassFolder(const std::string& folder);

// One file of a walk, valid during the call that hands it over: open it relative to `dirFd`
// (without following a link), never by a path looked up again.
struct FoundEntry {
    FoundFile::Kind kind = FoundFile::Kind::Results;
    int dirFd = -1;               // the folder holding it, open
    const char* name = nullptr;   // its name in that folder
    unsigned char type = 0;       // DT_REG, DT_FIFO...: never a link or a folder
    std::string_view folderPath;  // that folder's path, ending in '/'
    std::string_view folder;      // the account folder's name; empty in the flat layout
    uid_t folderUid = 0;          // that folder's owner, with `folder`
};
// The same walk as ScanClassFolder, handing each file to `found` as it comes, in the same
// order, without a stat of each file or a list of them all: a class folder may hold
// thousands. Gives what could not be read (links, folders closed to the reader).
std::vector<FolderScan::Refusal> WalkClassFolder(const std::string& folder,
                                                 const std::function<void(const FoundEntry&)>& found);

}  // namespace records
