#pragma once

namespace forms {

// Keeps user input away from windows of ours that are hidden or disabled: keys queued
// behind the press that hid a page, or clicks faster than the next window appears, would
// otherwise answer that page again. Installed once on the Qt application.
void InstallInputGate();

// A window of ours was hidden. When that happened while an input event was handled (the
// press that answered a page), the presses that follow it less than kSettleMs apart were
// typed before the student could see the next window: they were aimed at the page just
// answered, and are dropped wherever they land.
void NoteWindowHidden();
inline constexpr unsigned long kSettleMs = 250;

// For tests: forgets the last answer's moment.
void ResetInputGate();

}  // namespace forms
