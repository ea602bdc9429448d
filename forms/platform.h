#pragma once

#include <sys/types.h>

#include <functional>
#include <string>

namespace forms {

// True under a Wayland session with an X server beside it (XWayland: DISPLAY set) when the
// user has chosen no Qt platform: only X11 lets a program place its windows by screen
// position, which both programs do.
bool ShouldUseXWayland(const std::function<const char*(const char*)>& getenv);

// Sets QT_QPA_PLATFORM=xcb when ShouldUseXWayland holds; call before the first window layer use.
void PreferXWayland();

// The folder to name in XDG_RUNTIME_DIR when it is unset, as under su, sudo or without a login
// session: the login's own /run/user/UID (under `sessionRoot`) when it is there, else the
// user's private runtime-NAME under `tempRoot`, made if missing, which is where Qt would fall
// back to after a warning at every start. Either must be a real folder of `uid` that only it
// may enter. Empty when XDG_RUNTIME_DIR is set or neither folder is fit: Qt then says why.
std::string RuntimeFolder(const std::function<const char*(const char*)>& getenv, uid_t uid,
                          const std::string& sessionRoot, const std::string& tempRoot);

// Sets XDG_RUNTIME_DIR from RuntimeFolder (/run/user, $TMPDIR or /tmp); call before the first
// window layer use.
void ProvideRuntimeFolder();

}  // namespace forms
