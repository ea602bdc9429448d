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
// window's drawing buffer (a whole window of pixels) until the widget goes, so a program
// that shows many windows one after the other would grow with every window the student met.
// A hidden window gives its buffer back and keeps everything else: its widgets (values,
// focus, captions, accessible names) and its native window (type, class, flags, the frame and
// place the window manager gave it); Qt makes the buffer again, whole, at the next show.
// Nothing happens while the window, or a box standing over it, is still shown.
void ReleaseNative(FormWidget& window);

// For a window about to be shown or made ready ahead, with no buffer of its size: where its
// buffer would be shared memory, the buffer is made now (a segment of the X server's, a round
// trip, before the window manager is busy with the map), with none of its pages resident; they
// are faulted in as the window shows (BringBackPages). Elsewhere nothing.
void PrepareBuffer(FormWidget& window);

// Called as a window is about to be shown: the pages its buffer gave back are faulted in again
// on another thread while this one waits for the window to be mapped.
void BringBackPages(FormWidget& window);

// What a window does once hidden: its controls let go of what they can make again
// (Control::Release; Form::Show restores them). Its buffer goes a moment later, at the latest
// as the next window shows (Application::ReleaseLater, then ReleaseNative).
void ReleaseHidden(FormWidget& window, const std::vector<std::unique_ptr<Control>>& controls);

// Process-wide limits, set once before the first window, that keep a program's memory from
// growing with the windows it has shown (Qt's pixmap cache).
void KeepMemoryFlat();

// True while the window holds a drawing buffer of its own size.
bool HoldsBuffer(const QWidget& window);

}  // namespace forms::detail
