/*
 * Creates the class folder and audits it, behind one command whose exit status tells how it went.
 * Creation works through an open descriptor of the folder, so owner and mode land on the very
 * folder that was opened. The audit goes two levels down, class folder then account folders, using
 * lstat so that a link is reported and not followed. It changes nothing and gathers faults in one
 * list, stopping early just when the top itself is missing, not a folder or unreadable. The create
 * command ends with the same audit, so an old folder taken over is also judged by its contents.
 */
#include "records/class_folder_admin.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ostream>

#include "records/class_folder.h"
#include "records/error.h"
#include "records/journal.h"

namespace records {
namespace {

// Goes to the output stream when help is asked for and to the error stream when the arguments
// don't fit.
constexpr const char* kUsage =
    "Использование: kvelt-class-folder create ПАПКА --teachers ГРУППА\n"
    "               kvelt-class-folder check ПАПКА\n"
    "Usage: kvelt-class-folder create DIR --teachers GROUP | check DIR\n"
    "Подробнее / more: man kvelt-class-folder\n";

// The mask drops the file type bits that st_mode also carries: a folder's 040755 comes out as
// "0755". Four octal digits are the most that 07777 leaves, so eight bytes are enough.
std::string Mode(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

// Falls back to the number, as in "#1234", when the group has no entry or the lookup fails, for
// instance because the entry outgrows the buffer. A report can thus name a group that has been
// deleted.
std::string GroupName(gid_t gid) {
    struct group entry {};
    struct group* found = nullptr;
    char buffer[4096];
    // gr_name points into the local buffer; returning a std::string copies it before the buffer is
    // gone.
    if (::getgrgid_r(gid, &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr)
        return found->gr_name;
    return "#" + std::to_string(gid);
}

// Lists a folder without "." and "..". An empty result alone doesn't tell an empty folder from one
// that can't be opened: callers must look at *error, which is 0 or the errno of opendir.
std::vector<std::string> Names(const std::string& dir, int* error) {
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    if (d == nullptr) {
        *error = errno;
        return names;
    }
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(d);
    // readdir promises no order; sorting makes two reports on the same folder comparable line by
    // line.
    std::sort(names.begin(), names.end());
    *error = 0;
    return names;
}

// Changes just the wording of the fault: a file lying directly in the class folder is a fault
// either way.
bool EarlierLayoutFile(const std::string& name) {
    if (name == kQuizJournal || name == kCourseJournal) return true;
    // A bare ".txt" doesn't count, since a name must come before the ending. The size test also
    // keeps size() - 4 from wrapping round on shorter names.
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0;
}

// `folder` is the caller's lstat of `path`, and `group` is the class folder's group, not the
// account folder's. If the account folder has a wrong group, its files are still measured against
// the right one.
void CheckAccountFolder(const std::string& path, const struct stat& folder, gid_t group,
                        std::vector<FolderFault>& faults) {
    int error = 0;
    const std::vector<std::string> names = Names(path, &error);
    if (error != 0) {
        faults.push_back({path, "папка не читается: " + std::string(std::strerror(error))});
        return;
    }
    const std::string owner = LoginOf(folder.st_uid);
    for (const std::string& name : names) {
        const std::string file = path + "/" + name;
        struct stat st {};
        // An entry may vanish between the listing and this call, as when a program replaces a
        // file; it is passed over, not reported.
        if (::lstat(file.c_str(), &st) != 0) continue;
        // A link or a subfolder gets this one fault and no more: the owner, mode and group rules
        // below are for files. A single file can break all three and then gets three faults.
        if (S_ISLNK(st.st_mode)) {
            faults.push_back({file, "ссылка в папке учётной записи"});
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            faults.push_back({file, "папка в папке учётной записи"});
            continue;
        }
        // Numbers are compared, not names; the logins are looked up for the message.
        if (st.st_uid != folder.st_uid)
            faults.push_back({file, "файл принадлежит учётной записи «" + LoginOf(st.st_uid) +
                                        "», а не владельцу папки «" + owner + "»"});
        if ((st.st_mode & 07777) != kAccountFileMode)
            faults.push_back({file, "права " + Mode(st.st_mode) + " вместо " + Mode(kAccountFileMode)});
        if (st.st_gid != group)
            faults.push_back({file, "группа «" + GroupName(st.st_gid) + "», а не «" + GroupName(group) +
                                        "» папки класса: учителя его не прочтут"});
    }
}

}  // namespace

// The group is looked up before anything is touched, so a misspelt name leaves the disk as it was.
// Running it again on a finished folder sets the same owner and mode and leaves the contents
// alone.
void CreateClassFolder(const std::string& dir, const std::string& teachers) {
    struct group entry {};
    struct group* found = nullptr;
    char buffer[4096];
    if (::getgrnam_r(teachers.c_str(), &entry, buffer, sizeof buffer, &found) != 0 || found == nullptr)
        throw InOutError("группы «" + teachers + "» нет: создайте её (groupadd " + teachers +
                         ") и добавьте в неё учителей");
    const gid_t gid = found->gr_gid;
    if (::geteuid() != 0) throw InOutError("папку класса создаёт администратор: запустите команду от root");
    // A new folder starts closed to all but its owner, so nobody else can enter before the group
    // is set. EEXIST is let through: an existing folder is taken over, and the open below finds
    // out whether it is a folder.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        throw InOutError("папка «" + dir + "» не создана: " + std::strerror(errno));
    // O_NOFOLLOW and O_DIRECTORY make the open fail if the last part of the path is a link or a
    // plain file. From here on the descriptor is used, so renaming the path can't redirect the
    // changes.
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        throw InOutError("«" + dir + "» — " + (errno == ELOOP ? "ссылка" : "не папка") + ": не тронута");
    // Owner and group come first, the wide mode last: the other way round a new folder would open
    // up while it still had its old group. If the first step fails, the second is not tried.
    const int chowned = ::fchown(fd, 0, gid);
    // Both errno values are saved before close, which may overwrite errno.
    const int error = errno;
    const int chmodded = chowned == 0 ? ::fchmod(fd, kClassFolderMode) : -1;
    const int error2 = errno;
    ::close(fd);
    if (chowned != 0) throw InOutError("папке «" + dir + "» не дан владелец: " + std::strerror(error));
    if (chmodded != 0) throw InOutError("папке «" + dir + "» не даны права: " + std::strerror(error2));
}

// The first three tests end the check, since nothing further can be said about such a path. A
// wrong owner or mode at the top is noted and the check goes on, so one run shows as many faults
// as it can.
std::vector<FolderFault> CheckClassFolder(const std::string& dir) {
    std::vector<FolderFault> faults;
    struct stat top {};
    if (::lstat(dir.c_str(), &top) != 0) {
        faults.push_back({dir, std::string("папки нет: ") + std::strerror(errno)});
        return faults;
    }
    if (S_ISLNK(top.st_mode)) {
        faults.push_back({dir, "ссылка, а не папка класса"});
        return faults;
    }
    if (!S_ISDIR(top.st_mode)) {
        faults.push_back({dir, "не папка"});
        return faults;
    }
    if (top.st_uid != 0) faults.push_back({dir, "владелец «" + LoginOf(top.st_uid) + "», а не root"});
    if ((top.st_mode & 07777) != kClassFolderMode)
        faults.push_back({dir, "права " + Mode(top.st_mode) + " вместо " + Mode(kClassFolderMode) +
                                   " (kvelt-class-folder create их ставит)"});
    int error = 0;
    const std::vector<std::string> names = Names(dir, &error);
    if (error != 0) {
        faults.push_back({dir, "папка не читается: " + std::string(std::strerror(error))});
        return faults;
    }
    // Keeps paths tidy when the argument ends in a slash: "/srv/class/" gives "/srv/class/petrov",
    // not a doubled slash.
    const std::string base = dir.ends_with('/') ? dir : dir + "/";
    for (const std::string& name : names) {
        const std::string path = base + name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) continue;
        if (S_ISLNK(st.st_mode)) {
            faults.push_back(
                {path, "ссылка в папке класса: программы её не примут, она мешает «" + name + "»"});
        } else if (!S_ISDIR(st.st_mode)) {
            faults.push_back({path, EarlierLayoutFile(name)
                                        ? "файл прежнего устройства папки (один журнал и файлы всех в одной "
                                          "папке): его может изменить любой ученик; перенесите его в архив"
                                        : "посторонний файл в папке класса"});
        } else {
            // The folder's name is a claim and its owner the fact. They must match, because a
            // folder called "petrov" that belongs to "ivanov" would pass his files off as hers.
            const std::string owner = LoginOf(st.st_uid);
            if (owner != name)
                faults.push_back(
                    {path, "папка принадлежит учётной записи «" + owner + "»: имя папки не её владелец"});
            if ((st.st_mode & 07777) != kAccountFolderMode)
                faults.push_back({path, "права " + Mode(st.st_mode) + " вместо " + Mode(kAccountFolderMode)});
            if (st.st_gid != top.st_gid)
                faults.push_back({path, "группа «" + GroupName(st.st_gid) + "», а не «" +
                                            GroupName(top.st_gid) + "» папки класса: учителя её не прочтут"});
            // Called even when the folder itself has faults. Its files are compared with its
            // actual owner, so a wrongly named folder doesn't add a fault for each file in it.
            CheckAccountFolder(path, st, top.st_gid, faults);
        }
    }
    return faults;
}

// Arguments are matched by count and position: "--teachers" is accepted only as the third of four.
// Anything that fits no form gets the usage text and 2.
int RunClassFolder(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << kUsage;
        return 0;
    }
    if (args.size() == 4 && args[0] == "create" && args[2] == "--teachers") {
        try {
            CreateClassFolder(args[1], args[3]);
        } catch (const InOutError& e) {
            err << "kvelt-class-folder: " << e.what() << "\n";
            return 1;
        }
        // Printed before the audit, so with an old folder "ready" can be followed by faults on the
        // error stream and status 1: the folder was made, but its contents need attention.
        out << "Папка класса «" << args[1] << "» готова: владелец root, группа «" << args[3]
            << "», права 3753.\nУкажите её в /etc/kvelt/kvelt.conf строкой results_dir=" << args[1] << "\n";
        const std::vector<FolderFault> faults = CheckClassFolder(args[1]);
        for (const FolderFault& f : faults) err << f.path << ": " << f.what << "\n";
        return faults.empty() ? 0 : 1;
    }
    if (args.size() == 2 && args[0] == "check") {
        const std::vector<FolderFault> faults = CheckClassFolder(args[1]);
        // Here the faults are the result asked for, so they go to the output stream; after create
        // they go to the error stream.
        for (const FolderFault& f : faults) out << f.path << ": " << f.what << "\n";
        if (faults.empty()) out << "«" << args[1] << "»: всё в порядке\n";
        return faults.empty() ? 0 : 1;
    }
    err << kUsage;
    return 2;
}

}  // namespace records
