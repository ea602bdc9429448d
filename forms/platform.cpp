#include "forms/platform.h"

#include <cstdlib>
#include <cstring>

namespace forms {
namespace {

bool Set(const char* value) {
    return value != nullptr && *value != '\0';
}

}  // namespace

bool ShouldUseXWayland(const std::function<const char*(const char*)>& getenv) {
    if (Set(getenv("QT_QPA_PLATFORM")) || !Set(getenv("DISPLAY"))) return false;
    const char* session = getenv("XDG_SESSION_TYPE");
    return Set(getenv("WAYLAND_DISPLAY")) || (session != nullptr && std::strcmp(session, "wayland") == 0);
}

void PreferXWayland() {
    if (ShouldUseXWayland([](const char* name) { return std::getenv(name); }))
        setenv("QT_QPA_PLATFORM", "xcb", 1);
}

}  // namespace forms
