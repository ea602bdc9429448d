#include "forms/release.h"

#include <malloc.h>

#include <QBackingStore>
#include <QPixmapCache>
#include <QWidget>

#include "forms/controls.h"
#include "forms/form_widget.h"

namespace forms::detail {
namespace {

// A box or another window that has this one for its parent, still shown: it may still be
// drawn over ours, so ours keeps its buffer until it goes.
bool HasShownWindowAbove(const QWidget& window) {
    for (const QObject* child : window.children()) {
        const auto* w = qobject_cast<const QWidget*>(child);
        if (w != nullptr && w->isWindow() && w->isVisible()) return true;
    }
    return false;
}

// What a released window's buffer keeps: nothing. (A buffer of one pixel would still be a
// shared-memory segment of the X server's, made and given back with a round trip each.)
constexpr QSize kReleased(0, 0);

}  // namespace

// The buffer is what costs: a window of pixels in the program. The native window itself
// is a few hundred bytes here and lives in the X server; making it again on every show
// (QWidget::destroy) would cost a new window, its properties and its mapping by the window
// manager, 2 to 3 ms of X round trips per answer under openbox, where a hidden window that
// keeps it is mapped again as it was, frame and place included. So the buffer shrinks to
// nothing; Qt's repaint manager, finding it smaller than the window at the next show, makes it
// whole again and repaints every widget into it.
void ReleaseNative(FormWidget& window) {
    if (!window.isWindow() || window.isVisible() || HasShownWindowAbove(window)) return;
    QBackingStore* store = window.backingStore();
    if (store == nullptr || store->size() == kReleased) return;
    store->resize(kReleased);
}

void ReleaseHidden(FormWidget& window, const std::vector<std::unique_ptr<Control>>& controls) {
    if (window.isVisible()) return;
    bool freed = false;
    for (const auto& c : controls) freed = c->Release() || freed;
    // A page's pictures and layout leave holes all over the heap, resident, that the next
    // window's blocks seldom fit: their pages go back to the system. (Not after every window:
    // a drawing buffer's freed pages are the next buffer's, already resident.)
    if (freed) malloc_trim(0);
}

void KeepMemoryFlat() {
    // glibc raises its threshold for serving a block from the system on its own (up to 32 MB)
    // once a block that large is given back, and with it its threshold for giving back the
    // heap's free top: after the first window's drawing buffer (2.3 MB) went, the free top
    // was given back only past 4.6 MB, and a whole course ended with 6.5 MB free in a heap of
    // 9.7. Fixed, the free top goes back past a megabyte (1 MB less at the end of a course).
    // Blocks up to 4 MB still come from the heap: served from the system, a drawing buffer or
    // a picture would be faulted in afresh at every show (an answer 1.3x slower with 1 MB).
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
    // The style keeps a picture of every button, frame and box size it has drawn, up to
    // 10 MB; a program of fixed windows needs the few it shows at a time. A quarter of a
    // megabyte keeps a window's own pictures (a course window's, 0.7 MB less at the end of
    // the course), at a few tenths of a millisecond more painting of a window that brings
    // new sizes.
    QPixmapCache::setCacheLimit(256);
}

bool HoldsBuffer(const QWidget& window) {
    const QBackingStore* store = window.backingStore();
    return store != nullptr && store->size() != kReleased;
}

}  // namespace forms::detail
