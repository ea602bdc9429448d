#pragma once

#include <memory>
#include <vector>

class QWidget;

namespace forms {
class Control;
class FormWidget;
}  // namespace forms

namespace forms::detail {

// The one place that decides what a hidden top-level window keeps. Qt holds a shown
// window's native window and its drawing buffer (a whole window of pixels) until the widget
// goes, so a program that shows many windows one after the other would grow with every
// window the student met. A hidden window gives them back and keeps its widgets: their
// values, the focus, the caption, flags and geometry live in the widgets, and Qt makes the
// native side again from them on the next show. Nothing happens while the window, or a
// box standing over it, is still shown.
void ReleaseNative(FormWidget& window);

// What a window does once hidden: its controls let go of what they can make again
// (Control::Release; Form::Show restores them), then the native side goes.
void ReleaseHidden(FormWidget& window, const std::vector<std::unique_ptr<Control>>& controls);

// Process-wide limits, set once before the first window, that keep a program's memory from
// growing with the windows it has shown (Qt's pixmap cache, the allocator's big blocks).
void KeepMemoryFlat();

// True while the window has a native window (and so may hold a drawing buffer).
bool HoldsNative(const QWidget& window);

}  // namespace forms::detail
