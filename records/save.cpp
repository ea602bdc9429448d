/*
 * Replaces a file in one step, so that its name leads either to the old content or to the whole
 * new one. The bytes go to a temporary file in the same folder, are forced to disk and renamed
 * over the target; on a failure before that the temporary file is removed and InOutError thrown.
 * Once the new file is in place, temporary files left by earlier broken-off saves are cleared
 * away.
 */
#include "records/save.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "records/error.h"
#include "records/names.h"

namespace records {
namespace {

// mkostemp() demands these six characters at the end of its template and replaces them.
constexpr std::string_view kRandom = "XXXXXX";

struct Split {
    std::string dir;  // with a trailing '/', or empty for the current folder
    std::string base;
};

// "a/b.txt" gives "a/" and "b.txt". The slash stays with the folder, so that folder and name can
// simply be joined.
Split SplitPath(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return {"", path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

// The message promises that the old file is unchanged, so call this only while rename() has not
// succeeded.
[[noreturn]] void Fail(const std::string& path, int error) {
    throw InOutError("Не удалось записать файл «" + path + "»: " + WriteFailureReason(error) +
                     ". Прежний файл с этим именем, если он был, не изменён.");
}

// write() may take only part of the bytes, so the loop goes on with the rest. On false, errno
// holds the reason; a write of zero bytes sets none, hence EIO.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A leftover of `pattern`: the same name with six letters or digits in place of "XXXXXX".
bool IsLeftover(const std::string& name, const std::string& pattern) {
    if (name.size() != pattern.size()) return false;
    const std::size_t at = pattern.size() - kRandom.size();
    if (name.compare(0, at, pattern, 0, at) != 0) return false;
    for (std::size_t i = at; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    }
    return true;
}

// A failure here is passed over: the new file is already in place, and a leftover does it no harm.
void RemoveLeftovers(const Split& target, const std::string& pattern, const std::string& keep) {
    const std::string dir = target.dir.empty() ? "." : target.dir;
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) return;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name == keep || !IsLeftover(name, pattern)) continue;
        struct stat st {};
        // Only regular files of our own: never a link, never another user's file.
        if (::fstatat(::dirfd(d), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == ::geteuid())
            ::unlinkat(::dirfd(d), name.c_str(), 0);
    }
    ::closedir(d);
}

}  // namespace

// By default SIGXFSZ ends the program when a write passes the file size limit. Ignored, it lets
// write() fail with EFBIG, which can be reported. The action is process-wide, so the old one is
// kept and put back by the destructor.
IgnoreFileSizeSignal::IgnoreFileSizeSignal() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &old_);
}

IgnoreFileSizeSignal::~IgnoreFileSizeSignal() {
    sigaction(SIGXFSZ, &old_, nullptr);
}

std::string WriteFailureReason(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
            return "на диске нет места";
        case EFBIG:
            return "файл больше, чем разрешено";
        case EACCES:
        case EPERM:
            return "нет прав на запись";
        case EROFS:
            return "диск только для чтения";
        case ENAMETOOLONG:
            return "слишком длинное имя файла";
        case ENOENT:
            return "папка не существует";
        case ENOTDIR:
            return "путь к папке ведёт не в папку";
        case EISDIR:
            return "на этом месте папка";
        case EBADF:
            return "поток закрыт";
        case EIO:
            return "ошибка ввода-вывода";
        // A failure that left no error number; strerror(0) would read as success.
        case 0:
            return "ошибка записи";
        default:
            return std::strerror(error);
    }
}

std::string TemporaryNamePattern(const std::string& path) {
    const Split split = SplitPath(path);
    std::string base = split.base;
    // "." + base + "." + XXXXXX must stay a valid name: shorten base at a character boundary.
    const std::size_t room = kMaxFileName - 2 - kRandom.size();
    if (base.size() > room) {
        // With 247 bytes of room and 130 two-byte letters, byte 247 is the second half of a
        // letter, so the cut moves back to 246 and keeps 123 whole letters.
        std::size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80) --cut;
        base.resize(cut);
    }
    return "." + base + "." + std::string(kRandom);
}

void SaveFileAtomically(const std::string& path, std::string_view bytes) {
    const Split split = SplitPath(path);
    struct stat st {};
    // lstat() looks at the name itself, so a link is refused here rather than replaced by the
    // rename. A name not yet in use passes.
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        const char* what = S_ISLNK(st.st_mode) ? "символическая ссылка" : "не обычный файл";
        throw InOutError("Не удалось записать файл «" + path + "»: под этим именем уже есть " + what +
                         ", она оставлена как есть. Удалите её или выберите другое имя.");
    }
    const IgnoreFileSizeSignal guard;
    const std::string pattern = TemporaryNamePattern(path);
    // In the target's folder, because rename() cannot cross file systems. mkostemp() writes the
    // name it chose into `temp`.
    std::string temp = split.dir + pattern;
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) Fail(path, errno);
    // Takes the error by value, since close() and unlink() may change errno.
    auto abandon = [&](int error) {
        ::close(fd);
        ::unlink(temp.c_str());
        Fail(path, error);
    };
    // A results file is for others to read, as a plain file would be (mkstemp gives 0600).
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // With a umask of 022 this gives 0644.
    if (::fchmod(fd, 0666 & ~mask) != 0) abandon(errno);
    if (!WriteAll(fd, bytes)) abandon(errno);
    // Before the rename, or a power cut could leave the new name on a file without its content.
    if (::fsync(fd) != 0) abandon(errno);
    // Not through abandon(), which would close the descriptor a second time.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        Fail(path, error);
    }
    // rename() replaces a name, never what a link at that name points to.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        Fail(path, error);
    }
    // Syncing the folder makes the rename itself last. A failure is not reported, as the file has
    // already been replaced.
    const int dirFd = ::open(split.dir.empty() ? "." : split.dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    RemoveLeftovers(split, pattern, SplitPath(temp).base);
}

}  // namespace records
