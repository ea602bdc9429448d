/*
 * Settles two environment variables that Qt reads as it starts, XDG_RUNTIME_DIR and
 * QT_QPA_PLATFORM. For each, one function decides from a getter passed in, and a second gives it
 * the real environment and stores the outcome with setenv. Deciding on the runtime folder may also
 * create it. A value that is already set and not empty is left alone.
 */
#include "forms/platform.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace forms {
namespace {

bool Set(const char* value) {
    return value != nullptr && *value != '\0';
}

// A folder (not a link to one) of `uid` that no one else may enter.
bool IsPrivateFolderOf(const std::string& path, uid_t uid) {
    struct stat st {};
    // lstat does not follow a link, so a link fails the S_ISDIR test. The mask includes the
    // setuid, setgid and sticky bits: 02700 is refused as well as 0755.
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid &&
           (st.st_mode & 07777) == 0700;
}

std::string UserName(uid_t uid) {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it knows no limit.
    std::string buffer(size > 0 ? static_cast<std::size_t>(size) : 16384, '\0');
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_name[0] != '\0')
        return found->pw_name;
    return std::to_string(uid);
}

}  // namespace

std::string RuntimeFolder(const std::function<const char*(const char*)>& getenv, uid_t uid,
                          const std::string& sessionRoot, const std::string& tempRoot) {
    if (Set(getenv("XDG_RUNTIME_DIR"))) return "";
    const std::string session = sessionRoot + "/" + std::to_string(uid);
    if (IsPrivateFolderOf(session, uid)) return session;
    const std::string fallback = tempRoot + "/runtime-" + UserName(uid);
    // A folder that already exists is no failure here, but its owner and mode are unknown, so the
    // check below decides.
    if (::mkdir(fallback.c_str(), 0700) != 0 && errno != EEXIST) return "";
    return IsPrivateFolderOf(fallback, uid) ? fallback : "";
}

void ProvideRuntimeFolder() {
    // A relative TMPDIR is passed over for /tmp.
    const char* tmp = std::getenv("TMPDIR");
    const std::string folder = RuntimeFolder([](const char* name) { return std::getenv(name); }, ::geteuid(),
                                             "/run/user", tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp");
    if (!folder.empty()) setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
}

bool ShouldUseXWayland(const std::function<const char*(const char*)>& getenv) {
    if (Set(getenv("QT_QPA_PLATFORM")) || !Set(getenv("DISPLAY"))) return false;
    const char* session = getenv("XDG_SESSION_TYPE");
    return Set(getenv("WAYLAND_DISPLAY")) || (session != nullptr && std::strcmp(session, "wayland") == 0);
}

void PreferXWayland() {
    if (ShouldUseXWayland([](const char* name) { return std::getenv(name); }))
        setenv("QT_QPA_PLATFORM", "xcb", 1);
}

}  // namespace forms
