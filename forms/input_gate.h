#pragma once

namespace forms {

// Keeps user input away from windows of ours that are hidden or disabled: keys queued
// behind the press that hid a page, or clicks faster than the next window appears, would
// otherwise answer that page again. Installed once on the Qt application.
void InstallInputGate();

}  // namespace forms
