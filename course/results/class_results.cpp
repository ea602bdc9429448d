/*
 * Turns the configured results folder into an HTML report in the user's cache folder, or into a
 * message saying why there is none. BuildClassResults goes through the setting, the folder's
 * content, the cache folder and the write in that order; the first step that fails fills `problem`
 * and returns. `report` is set last, so a caller that finds `problem` empty has a written file. An
 * empty path from ReportCacheFolder is one of the cases it reports.
 */
#include "course/results/class_results.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "course/results/class_report.h"
#include "course/results/reader.h"
#include "course/results/views.h"
#include "records/save.h"

namespace course {

std::string ReportCacheFolder(const std::function<const char*(const char*)>& getenv) {
    const char* cache = getenv("XDG_CACHE_HOME");
    // An empty value fails the test for a leading slash just as a relative one does, so both fall
    // through to HOME.
    if (cache != nullptr && cache[0] == '/') return std::string(cache) + "/kvelt";
    const char* home = getenv("HOME");
    if (home != nullptr && home[0] == '/') return std::string(home) + "/.cache/kvelt";
    return "";
}

ClassResults BuildClassResults(const std::string& folder, const std::string& source,
                               const std::string& settingError, const std::string& cache) {
    ClassResults out;
    if (!settingError.empty()) {
        out.problem = "Не удалось узнать папку результатов: " + settingError;
        return out;
    }
    if (folder.empty()) {
        out.problem = "Папка результатов не настроена. Администратор задаёт её строкой results_dir= в " +
                      source + " или переменной KVELT_RESULTS_DIR.";
        return out;
    }
    ReadOutcome outcome = ReadResults({folder}, true);
    // Refused files alone do not stop the report: one row or one journal entry is enough to go on.
    if (outcome.rows.empty() && outcome.journal.empty()) {
        out.problem =
            "В папке результатов " + Printable(folder) + " не удалось прочитать ни одного результата.";
        // At most the first three refusals are quoted, each below the message with its path and
        // reason.
        for (std::size_t i = 0; i < outcome.refusals.size() && i < 3; ++i)
            out.problem += "\n" + Printable(outcome.refusals[i].path) + ": " + outcome.refusals[i].reason;
        return out;
    }
    if (cache.empty()) {
        out.problem = "Не удалось узнать папку для отчёта: не задана домашняя папка (HOME).";
        return out;
    }
    std::error_code ec;
    std::filesystem::create_directories(cache, ec);
    // When no error code came back but the path is still not a directory, ENOTDIR supplies the
    // reason.
    if (ec || !std::filesystem::is_directory(cache)) {
        out.problem = "Не удалось создать папку для отчёта " + Printable(cache) + ": " +
                      records::WriteFailureReason(ec ? ec.value() : ENOTDIR);
        return out;
    }
    // The class's names are for the teacher alone.
    ::chmod(cache.c_str(), 0700);
    // Counted before the save, so the number stays filled in even when the save fails.
    out.students = static_cast<int>(MakeViews(outcome, {}).book.size());
    const std::string report = cache + "/report.html";
    try {
        records::SaveFileAtomically(report, FormatReport(outcome));
    } catch (const std::exception& e) {
        out.problem = "Отчёт не записан: " + std::string(e.what());
        return out;
    }
    out.report = report;
    return out;
}

}  // namespace course
