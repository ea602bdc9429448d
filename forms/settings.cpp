#include "forms/settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string_view>

namespace forms {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

std::string Absolute(const std::string& path) {
    if (path.empty() || path.front() == '/') return path;
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd) == nullptr) return path;
    return std::string(cwd) + "/" + path;
}

}  // namespace

ResultsFolder ReadResultsFolder(const std::function<const char*(const char*)>& getenv,
                                const std::string& configFile) {
    ResultsFolder folder;
    const char* env = getenv("KVELT_RESULTS_DIR");
    if (env != nullptr && *env != '\0') {
        folder.path = Absolute(env);
        folder.source = "KVELT_RESULTS_DIR";
        return folder;
    }
    std::ifstream in(configFile);
    if (!in) {
        // No file is no setting; a file there that cannot be read hides what was meant.
        if (access(configFile.c_str(), F_OK) == 0)
            folder.error = "Не удалось прочитать файл настроек «" + configFile + "».";
        return folder;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // Editors on other systems may begin a UTF-8 file with a byte-order mark.
        if (number == 1 && line.rfind(kByteOrderMark, 0) == 0) line.erase(0, kByteOrderMark.size());
        const std::string text = Trim(line);
        if (text.empty() || text.front() == '#' || text.front() == ';') continue;
        const auto eq = text.find('=');
        const std::string key = eq == std::string::npos ? std::string() : Trim(text.substr(0, eq));
        // A line the programs do not understand would silently drop what it was meant to set.
        const std::string where =
            "В файле настроек «" + configFile + "», строка " + std::to_string(number) + ": ";
        if (key.empty()) {
            folder.mistake = where + "«" + text + "» — не строка вида имя=значение.";
        } else if (key != "results_dir") {
            folder.mistake = where + "неизвестный параметр «" + key + "» (известен только results_dir).";
        }
        if (!folder.mistake.empty()) {
            folder.path.clear();
            return folder;
        }
        // The last one wins, as in most such files.
        folder.path = Absolute(Trim(text.substr(eq + 1)));
    }
    if (in.bad()) {
        folder.error = "Не удалось прочитать файл настроек «" + configFile + "».";
        folder.path.clear();
    }
    if (!folder.path.empty()) folder.source = configFile;
    return folder;
}

ResultsFolder ReadResultsFolder() {
    return ReadResultsFolder([](const char* name) { return std::getenv(name); }, ConfigFile());
}

std::string ConfigFile() {
    return KVELT_CONFIG_FILE;
}

std::string FolderProblem(const std::string& folder) {
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0) {
        if (errno == ENOENT) return "Папка «" + folder + "» не существует.";
        return "Папка «" + folder + "» недоступна: " + std::strerror(errno) + ".";
    }
    if (!S_ISDIR(st.st_mode)) return "«" + folder + "» — не папка.";
    // Creating a file needs write and search permission on the folder.
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        if (errno == EROFS) return "Папка «" + folder + "» лежит на диске только для чтения.";
        return "В папку «" + folder + "» нельзя записывать файлы: нет прав.";
    }
    return {};
}

}  // namespace forms
