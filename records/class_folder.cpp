/*
 * Serves both sides of a class folder: the account that writes its results and the reader who
 * collects everybody's. For writing, AccountFolder::Open finds or makes the account's folder,
 * checks it, and keeps it as an open descriptor that Append hands on to the journal code. For
 * reading, WalkClassFolder lists the top folder, hands over its files, then goes one level down
 * into each subfolder; ScanClassFolder is that walk with the entries copied into a list. Both
 * sides look names up relative to an open folder and do not follow links found there.
 */
#include "records/class_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#include "records/error.h"
#include "records/journal.h"
#include "records/save.h"

namespace records {
namespace {

// Ignores case for ASCII letters only, so "A.TXT" matches; a file called just ".txt" does too.
bool EndsWithTxt(std::string_view name) {
    if (name.size() < 4) return false;
    std::string tail(name.substr(name.size() - 4));
    for (char& c : tail)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return tail == ".txt";
}

// Gives the end of a Russian message, to stand after a colon.
std::string FolderReason(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return "нет доступа";
        case ENOENT:
            return "не существует";
        case ENOTDIR:
            return "не папка";
        default:
            return "не читается";
    }
}

// A folder's names in byte order, kept in one block: a class folder may hold thousands.
struct Names {
    // Entries hold offsets, not pointers, because the block moves as it grows. A pointer from Name
    // is good only while this object lives and bytes stays unchanged.
    std::string bytes;                                             // each name ends with its NUL
    std::vector<std::pair<std::uint32_t, unsigned char>> entries;  // where it starts, its d_type
    const char* Name(std::size_t i) const { return bytes.data() + entries[i].first; }
};

// The names of an open folder but . and .., with their types; DT_UNKNOWN, where the file system
// does not say, is settled by a look that does not follow a link.
Names SortedNames(DIR* d) {
    Names names;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name = e->d_name;
        if (name == "." || name == "..") continue;
        // The offset is taken before the name is appended: "a.txt" and then "b" start at 0 and 6,
        // the NUL included.
        names.entries.emplace_back(static_cast<std::uint32_t>(names.bytes.size()), e->d_type);
        names.bytes.append(name).push_back('\0');
    }
    std::sort(names.entries.begin(), names.entries.end(), [&names](const auto& a, const auto& b) {
        return std::strcmp(names.bytes.data() + a.first, names.bytes.data() + b.first) < 0;
    });
    for (auto& [at, type] : names.entries) {
        if (type != DT_UNKNOWN) continue;
        struct stat st {};
        // An entry that cannot be looked at keeps DT_UNKNOWN, which WalkClassFolder passes over.
        if (::fstatat(::dirfd(d), names.bytes.data() + at, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        type = S_ISDIR(st.st_mode)    ? DT_DIR
               : S_ISLNK(st.st_mode)  ? DT_LNK
               : S_ISREG(st.st_mode)  ? DT_REG
               : S_ISFIFO(st.st_mode) ? DT_FIFO
               : S_ISCHR(st.st_mode)  ? DT_CHR
               : S_ISBLK(st.st_mode)  ? DT_BLK
                                      : DT_SOCK;
    }
    return names;
}

// Journal names are compared exactly and come before the ending, so a journal is never classed as
// a results file. When it returns false, kind is left as it was.
bool KindOf(std::string_view name, FoundFile::Kind& kind) {
    if (name == kCourseJournal)
        kind = FoundFile::Kind::CourseJournal;
    else if (name == kQuizJournal)
        kind = FoundFile::Kind::QuizJournal;
    else if (EndsWithTxt(name))
        kind = FoundFile::Kind::Results;
    else
        return false;
    return true;
}

}  // namespace

std::string LoginOf(uid_t uid) {
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    // getpwuid_r returns 0 with a null result for an unknown uid, so both are tested. An entry too
    // large for the buffer is an error and also ends in "#uid". The name points into buffer and is
    // copied out by the return.
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr &&
        found->pw_name != nullptr && *found->pw_name != '\0')
        return found->pw_name;
    return "#" + std::to_string(uid);
}

AccountFolder::AccountFolder(std::string path, std::string login, int fd)
    : path_(std::move(path)), login_(std::move(login)), fd_(fd) {}

// Leaves -1 behind, so that the destructor of the moved-from object does not close the descriptor
// now held here.
AccountFolder::AccountFolder(AccountFolder&& other) noexcept
    : path_(std::move(other.path_)), login_(std::move(other.login_)), fd_(std::exchange(other.fd_, -1)) {}

AccountFolder& AccountFolder::operator=(AccountFolder&& other) noexcept {
    // Without this test a self-move would close the descriptor and then keep its number.
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        path_ = std::move(other.path_);
        login_ = std::move(other.login_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

AccountFolder::~AccountFolder() {
    if (fd_ >= 0) ::close(fd_);
}

// Looks at the name, creates the folder if it is missing, refuses what is not the account's own,
// opens it, and compares the open folder with the one looked at. A folder that was already there
// loses only mode bits outside 2750: 02775 becomes 02750, while 0700 stays as it is.
AccountFolder AccountFolder::Open(const std::string& classFolder) {
    const uid_t uid = ::geteuid();
    const std::string login = LoginOf(uid);
    // LoginOf marks a missing name with '#', and it never returns an empty string, so front() has
    // a character to read.
    if (login.front() == '#')
        throw InOutError("У учётной записи с номером " + login.substr(1) +
                         " нет имени: папку для её результатов не назвать.");
    const std::string path = classFolder + (classFolder.ends_with('/') ? "" : "/") + login;
    // Only search permission is needed here: a class folder does not let its students list it.
    const int classFd = ::open(classFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (classFd < 0) {
        // Saved at once, because building the messages may change errno.
        const int error = errno;
        if (error == ENOENT) throw InOutError("Папка «" + classFolder + "» не существует.");
        if (error == ENOTDIR) throw InOutError("«" + classFolder + "» — не папка.");
        throw InOutError("Папка «" + classFolder + "» недоступна: " + FolderReason(error) + ".");
    }
    // Closes the class folder on every way out, the throws included; the account folder's own
    // descriptor does not depend on it.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{classFd};

    struct stat st {};
    if (::fstatat(classFd, login.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT)
            throw InOutError("Папка «" + path + "» недоступна: " + FolderReason(errno) + ".");
        // The group and its setgid bit come from the class folder; the umask must not take the
        // teachers' read access away, and a chmod afterwards would drop the setgid bit.
        const mode_t mask = ::umask(0);
        // The mask 0777 leaves 0750, as the setgid bit is inherited. The umask belongs to the
        // whole process, so it is put back right after this call, before anything can throw, with
        // errno saved first.
        const int made = ::mkdirat(classFd, login.c_str(), kAccountFolderMode & 0777);
        const int error = errno;
        ::umask(mask);
        // EEXIST means the folder appeared since the first look; it then goes through the same
        // checks as one found there.
        if (made != 0 && error != EEXIST) {
            if (error == EROFS)
                throw InOutError("Папка «" + classFolder + "» лежит на диске только для чтения.");
            if (error == EACCES || error == EPERM)
                throw InOutError("В папке «" + classFolder + "» нельзя создать папку «" + login +
                                 "» для ваших результатов: нет прав.");
            throw InOutError("Не удалось создать папку «" + path + "»: " + WriteFailureReason(error) + ".");
        }
        if (::fstatat(classFd, login.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            throw InOutError("Папка «" + path + "» недоступна: " + FolderReason(errno) + ".");
    }
    const std::string tail = " Туда ничего не будет записано.";
    // The look did not follow links, so a link shows up as itself. Testing for it first gives it
    // its own message, since it would also fail the folder test.
    if (S_ISLNK(st.st_mode))
        throw InOutError("На месте папки для ваших результатов «" + path + "» лежит ссылка." + tail);
    if (!S_ISDIR(st.st_mode))
        throw InOutError("На месте папки для ваших результатов «" + path + "» лежит не папка." + tail);
    if (st.st_uid != uid)
        throw InOutError("Папка «" + path + "» принадлежит учётной записи «" + LoginOf(st.st_uid) +
                         "», а не вашей («" + login + "»)." + tail);
    // Opened for reading and not with O_PATH, because fchmod needs an ordinary descriptor.
    // O_NOFOLLOW makes the open fail if a link has taken the folder's place since the check.
    const int fd = ::openat(classFd, login.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) throw InOutError("Папка «" + path + "» недоступна: " + FolderReason(errno) + ".");
    // What was checked by name must be what was opened.
    struct stat opened {};
    // Device and inode number together identify a folder, so a different one put under the same
    // name in between is noticed.
    if (::fstat(fd, &opened) != 0 || opened.st_uid != uid || opened.st_ino != st.st_ino ||
        opened.st_dev != st.st_dev) {
        ::close(fd);
        throw InOutError("Папка «" + path + "» подменена во время открытия." + tail);
    }
    // A folder that lets others write in or read it is closed again. Only then: a chmod by
    // an account outside the teachers' group drops the setgid bit that gives files their group.
    if ((opened.st_mode & 0027) != 0) ::fchmod(fd, opened.st_mode & kAccountFolderMode);
    // From here the returned object owns fd and closes it.
    return AccountFolder(path, login, fd);
}

void AccountFolder::Append(const std::string& journal, const Attempt& attempt) const {
    AppendToJournal(fd_, path_, journal, attempt);
}

std::vector<FolderScan::Refusal> WalkClassFolder(const std::string& folder,
                                                 const std::function<void(const FoundEntry&)>& found) {
    std::vector<FolderScan::Refusal> refusals;
    const std::string base = folder.ends_with('/') ? folder : folder + "/";
    DIR* top = ::opendir(folder.c_str());
    if (top == nullptr) {
        refusals.push_back({folder, "папка не читается: " + FolderReason(errno)});
        return refusals;
    }
    const Names names = SortedNames(top);
    // Subfolders are put aside so that the flat files are handed over first, as the header
    // promises.
    std::vector<std::size_t> folders;
    // One entry is reused for the whole walk. While the flat files go out, folder is still empty,
    // which marks the earlier layout.
    FoundEntry entry;
    entry.dirFd = ::dirfd(top);
    entry.folderPath = base;
    for (std::size_t i = 0; i < names.entries.size(); ++i) {
        const char* name = names.Name(i);
        const unsigned char type = names.entries[i].second;
        if (type == DT_UNKNOWN) continue;  // gone meanwhile
        if (type == DT_DIR) {
            folders.push_back(i);
        } else if (type == DT_LNK) {
            FoundFile::Kind ignored;
            // A link is reported only where it could stand for something wanted: a journal or
            // results name, or a name without a dot, which may be an account folder. A link
            // "ivanov" is reported, "notes.pdf" is not.
            if (KindOf(name, ignored) || std::strchr(name, '.') == nullptr)
                refusals.push_back({base + name, "ссылка: не прочитана"});
        } else if (KindOf(name, entry.kind)) {
            entry.name = name;
            entry.type = type;
            found(entry);
        }
    }
    std::string path;
    for (const std::size_t i : folders) {
        const char* name = names.Name(i);
        path = base + name;
        const int fd = ::openat(::dirfd(top), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat st {};
        // fdopendir takes over fd on success, and closedir then closes it; on failure fd is still
        // ours and is closed below.
        DIR* d = fd >= 0 && ::fstat(fd, &st) == 0 ? ::fdopendir(fd) : nullptr;
        if (d == nullptr) {
            refusals.push_back({path, "папка не читается: " + FolderReason(errno)});
            if (fd >= 0) ::close(fd);
            continue;
        }
        path += '/';
        entry.dirFd = ::dirfd(d);
        // Set after the slash is added, because appending may move the string and leave the view
        // dangling.
        entry.folderPath = path;
        // Cuts off the base and the final slash: with base "/c/" and path "/c/ivanov/" it takes 10
        // - 3 - 1 = 6 characters from offset 3, "ivanov".
        entry.folder = std::string_view(path).substr(base.size(), path.size() - base.size() - 1);
        entry.folderUid = st.st_uid;
        const Names files = SortedNames(d);
        for (std::size_t k = 0; k < files.entries.size(); ++k) {
            const char* file = files.Name(k);
            const unsigned char type = files.entries[k].second;
            // The walk ends at this level, so a folder inside an account folder is skipped even
            // when named like a results file.
            if (!KindOf(file, entry.kind) || type == DT_UNKNOWN || type == DT_DIR) continue;
            if (type == DT_LNK) {
                refusals.push_back({path + file, "ссылка: не прочитана"});
                continue;
            }
            entry.name = file;
            // A FIFO or device with a matching name is handed over too, so the receiver must look
            // at type before opening it.
            entry.type = type;
            found(entry);
        }
        ::closedir(d);
    }
    ::closedir(top);
    return refusals;
}

FolderScan ScanClassFolder(const std::string& folder) {
    FolderScan scan;
    scan.refusals = WalkClassFolder(folder, [&scan](const FoundEntry& e) {
        struct stat st {};
        // A file that has vanished since the listing is left out without a refusal.
        if (::fstatat(e.dirFd, e.name, &st, AT_SYMLINK_NOFOLLOW) != 0) return;
        // The strings are copied because the entry's pointers and views last only for this call.
        // An empty folder gets no owner, as folderUid is then just its default 0 and would name
        // the wrong account.
        scan.files.push_back({e.kind, std::string(e.folderPath) + e.name, LoginOf(st.st_uid),
                              std::string(e.folder), e.folder.empty() ? "" : LoginOf(e.folderUid)});
    });
    return scan;
}

}  // namespace records
