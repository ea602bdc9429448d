#pragma once
// «Результаты группы» from the desktop menu: the report of the configured results folder,
// built into the user's cache folder for the browser to open.

#include <functional>
#include <string>

namespace course {

struct ClassResults {
    std::string report;   // the written report, when all went well
    std::string problem;  // else what to tell the teacher, in Russian
    int students = 0;
};

// $XDG_CACHE_HOME/kvelt, or ~/.cache/kvelt when that is unset or not absolute; empty when
// neither can be known.
std::string ReportCacheFolder(const std::function<const char*(const char*)>& getenv);

// Reads `folder` (the configured results folder; empty when none is configured, with
// `source` naming where the setting is looked for and `settingError` why it is unknown) and
// writes its report as report.html in `cache`, made private to the user when new.
ClassResults BuildClassResults(const std::string& folder, const std::string& source,
                               const std::string& settingError, const std::string& cache);

}  // namespace course
