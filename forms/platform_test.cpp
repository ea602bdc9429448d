/*
 * Checks both environment decisions with tables of cases, each handing the function a getter of
 * its own, so the process's environment is never changed. The window system table is plain data.
 * The runtime folder table builds real folders under a temporary root that is wiped before each
 * case, so no case sees what another left. Expected paths are worked out from the user running the
 * test, so they hold for root and for an ordinary user.
 */
#include "forms/platform.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace forms {
namespace {

TEST(Platform, XWaylandOnlyUnderWaylandWithAnXServerAndNoChoiceMade) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> env;
        bool xwayland;
    };
    const Case cases[] = {
        {"Wayland session with XWayland", {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}, true},
        {"session type only", {{"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", ":1"}}, true},
        {"the user chose wayland",
         {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "wayland"}},
         false},
        {"the user chose offscreen",
         {{"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "offscreen"}},
         false},
        {"an empty choice is none",
         {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", ""}},
         true},
        {"no X server", {{"WAYLAND_DISPLAY", "wayland-0"}}, false},
        {"empty DISPLAY", {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ""}}, false},
        {"plain X11", {{"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "x11"}}, false},
        {"nothing", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A missing name gives null and an empty value gives "", two states the table tells apart.
        // The pointer stays valid because the map lives in cases.
        auto getenv = [&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(ShouldUseXWayland(getenv), c.xwayland);
    }
}

// Has to give the same name as the code under test, including the bare number for a user without a
// password entry.
std::string RuntimeName(uid_t uid) {
    const passwd* entry = getpwuid(uid);
    return entry != nullptr ? entry->pw_name : std::to_string(uid);
}

// Without XDG_RUNTIME_DIR (su, sudo, no login session) Qt warns at every start; the folder a
// login would have named, or Qt's own fallback, is given instead, but only when it is private.
TEST(Platform, RuntimeFolderIsTheSessionsOrAPrivateOneOfTheUsers) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("kvelt-runtime-" + std::to_string(getpid()));
    const uid_t me = geteuid();
    // Some user other than the one running: 65534 for root, otherwise root.
    const uid_t other = me == 0 ? 65534 : 0;
    const auto none = [](const char*) -> const char* { return nullptr; };
    struct Case {
        const char* what;
        std::function<void(const fs::path& session, const fs::path& temp)> prepare;
        std::string expected;  // "session", "temp" or "" for none
        std::function<const char*(const char*)> getenv;
    };
    const auto mine = [](const fs::path& p, unsigned mode) {
        fs::create_directories(p);
        // Set in a second step, since the mode of a newly created folder is cut by the umask.
        fs::permissions(p, fs::perms(mode));
    };
    const Case cases[] = {
        {"the login's folder first",
         [&](const fs::path& s, const fs::path&) { mine(s / std::to_string(me), 0700); }, "session", none},
        {"else a private folder in the temporary folder, made", [](const fs::path&, const fs::path&) {},
         "temp", none},
        {"a login folder open to others is passed over",
         [&](const fs::path& s, const fs::path&) { mine(s / std::to_string(me), 0755); }, "temp", none},
        {"a link planted in the temporary folder is not taken",
         [&](const fs::path&, const fs::path& t) {
             // The target is private and the user's own, so the link itself is the only reason to
             // refuse it.
             mine(t / "elsewhere", 0700);
             fs::create_directory_symlink(t / "elsewhere", t / ("runtime-" + RuntimeName(me)));
         },
         "", none},
        {"a folder of the same name open to others is not taken",
         [&](const fs::path&, const fs::path& t) { mine(t / ("runtime-" + RuntimeName(me)), 0777); }, "",
         none},
        {"a folder of the same name owned by another is not taken",
         [&](const fs::path&, const fs::path& t) {
             const fs::path f = t / ("runtime-" + RuntimeName(me));
             mine(f, 0700);
             // Only root can hand a folder over, so only then is the owner tested; for others this
             // case comes down to the mode.
             if (me == 0) {
                 ASSERT_EQ(chown(f.c_str(), other, other), 0);
             } else {
                 fs::permissions(f, fs::perms(0755));  // an ordinary user cannot give a folder away
             }
         },
         "", none},
        {"a folder already named is left as it is",
         [&](const fs::path& s, const fs::path&) { mine(s / std::to_string(me), 0700); }, "",
         [](const char* name) -> const char* {
             // The login's folder is ready and private here, so an empty result shows that the
             // variable alone decides.
             return std::string(name) == "XDG_RUNTIME_DIR" ? "/run/user/1000" : nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Also clears what a run with the same process number left; removing a missing folder is
        // no error.
        fs::remove_all(root);
        const fs::path session = root / "run-user";
        const fs::path temp = root / "tmp";
        fs::create_directories(session);
        fs::create_directories(temp);
        c.prepare(session, temp);
        const std::string got = RuntimeFolder(c.getenv, me, session.string(), temp.string());
        // The table holds only the words "session" and "temp", which become full paths here.
        const std::string expected = c.expected == "session" ? (session / std::to_string(me)).string()
                                     : c.expected == "temp" ? (temp / ("runtime-" + RuntimeName(me))).string()
                                                            : "";
        EXPECT_EQ(got, expected);
        if (c.expected == "temp") {
            // In both "temp" cases nothing was prepared there, so this is the mode the function
            // itself gave the new folder.
            EXPECT_EQ(fs::status(got).permissions(), fs::perms(0700));
        }
    }
    fs::remove_all(root);
}

}  // namespace
}  // namespace forms
