#pragma once

#include <functional>

namespace forms {

// True under a Wayland session with an X server beside it (XWayland: DISPLAY set) when the
// user has chosen no Qt platform: only X11 lets a program place its windows by screen
// position, which both programs do.
bool ShouldUseXWayland(const std::function<const char*(const char*)>& getenv);

// Sets QT_QPA_PLATFORM=xcb when ShouldUseXWayland holds; call before the first window layer use.
void PreferXWayland();

}  // namespace forms
