#pragma once

#include <functional>
#include <string>

// What the administrator sets for a classroom, read once at start-up by both programs.
namespace forms {

// The folder where results go: the course starts in it, the quiz keeps its journal there.
struct ResultsFolder {
    // Absolute; empty when nothing is set.
    std::string path;
    // Where the setting came from, for messages: "KVELT_RESULTS_DIR" or the config file's path.
    std::string source;
    // Non-empty when the config file exists but cannot be read: the setting is unknown.
    std::string error;
    // Non-empty when the config file holds a line that is not a known key=value: the file,
    // the line and what stands there, in Russian. A program does not start with it.
    std::string mistake;
};

// KVELT_RESULTS_DIR if set and not empty, else results_dir= in the config file, else nothing.
// The file holds lines `results_dir=value`, blank lines and notes starting with # or ;.
// A relative path is taken from the current folder at the time of the call.
ResultsFolder ReadResultsFolder(const std::function<const char*(const char*)>& getenv,
                                const std::string& configFile);
// The same with the process's environment and the installed config file.
ResultsFolder ReadResultsFolder();

// The installed config file, /etc/kvelt/kvelt.conf in the package.
std::string ConfigFile();

// Why `folder` cannot take results, in Russian, or empty when it can: it exists, is a
// folder, and the user may create files in it.
std::string FolderProblem(const std::string& folder);

}  // namespace forms
