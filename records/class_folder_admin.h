#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// kvelt-class-folder: the administrator makes the class folder and checks it.
namespace records {

struct FolderFault {
    std::string path;
    std::string what;  // Russian
};

// Makes `dir` (its parent must exist) or takes the folder already there: owner root, group
// `teachers`, mode 3753 (setgid, sticky; the group may read, others may only enter and create).
// Throws InOutError with the reason. Needs root.
void CreateClassFolder(const std::string& dir, const std::string& teachers);

// What is wrong with a class folder: its own owner and mode; in it, an account folder not named
// after its owner, not mode 2750 or not of the class folder's group, a link, a file of the
// earlier single-journal layout or any other file; in an account folder, a file another account
// owns, or not mode 0640 or not of the class folder's group, a link, a subfolder.
std::vector<FolderFault> CheckClassFolder(const std::string& dir);

// The whole command: arguments without the program name; exit status 0 all well, 1 faults found
// (check) or the folder not made (create), 2 usage error.
int RunClassFolder(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace records
