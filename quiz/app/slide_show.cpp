#include "quiz/app/slide_show.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <optional>

#include "forms/runtime.h"
#include "records/save.h"

namespace quiz {
namespace {

std::string FolderOf(const std::string& file) {
    const auto slash = file.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : file.substr(0, slash);
}

std::string NameOf(const std::string& file) {
    const auto slash = file.rfind('/');
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

std::optional<std::string> ReadAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return std::nullopt;
    return bytes;
}

// The same bytes in a regular file of this name (a link is not one: lstat, never followed).
bool Holds(const std::string& file, const std::string& bytes) {
    struct stat st {};
    if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (static_cast<std::size_t>(st.st_size) != bytes.size()) return false;
    const auto held = ReadAll(file);
    return held && *held == bytes;
}

// Every missing folder of an absolute path, private to the student as a cache folder should be.
bool MakeFolders(const std::string& folder) {
    for (std::size_t at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && folder[at] != '/') continue;
        const std::string part = folder.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string SlideShowCacheFolder(const std::function<const char*(const char*)>& getenv) {
    const char* cache = getenv("XDG_CACHE_HOME");
    if (cache != nullptr && cache[0] == '/') return std::string(cache) + "/kvelt";
    // A relative XDG_CACHE_HOME is invalid and ignored, as the base directory rules say.
    const char* home = getenv("HOME");
    if (home != nullptr && home[0] == '/') return std::string(home) + "/.cache/kvelt";
    return "";
}

std::string SlideShowToOpen(const std::string& file, const std::string& cacheFolder) {
    if (cacheFolder.empty() || ::access(FolderOf(file).c_str(), W_OK) == 0) return file;
    const auto bytes = ReadAll(file);
    if (!bytes) return file;
    const std::string copy = cacheFolder + "/" + NameOf(file);
    if (Holds(copy, *bytes)) return copy;
    if (!MakeFolders(cacheFolder)) return file;
    try {
        forms::SaveFileAtomically(copy, *bytes);
    } catch (const forms::InOutError&) {
        return file;
    }
    return copy;
}

}  // namespace quiz
