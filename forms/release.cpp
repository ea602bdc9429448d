#include "forms/release.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <QBackingStore>
#include <QGuiApplication>
#include <QImage>
#include <QPixmapCache>
#include <QThreadPool>
#include <QWidget>
#include <cstdint>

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

// MADV_POPULATE_WRITE, which glibc's headers name only from 2.35 on.
#ifdef MADV_POPULATE_WRITE
constexpr int kPopulateWrite = MADV_POPULATE_WRITE;
#else
constexpr int kPopulateWrite = 23;
#endif

// What a released window's buffer keeps: nothing.
constexpr QSize kReleased(0, 0);

// Under X11 Qt draws a window into a shared-memory segment attached to the X server. Given
// back by resizing, the segment is detached, and made and attached again at the next show:
// a round trip each, which waits while the window manager maps the next window. Its pages
// are given back instead (a hole punched in the segment: nothing resident, for the program
// or the server), and the segment stays attached; the pages come back, zeroed, as the next
// show repaints the whole window. False where the buffer is not shared memory (offscreen,
// a remote display): those are resized to nothing.
FormWidget::Pages GiveBackPages(QBackingStore& store) {
    QPaintDevice* device = store.paintDevice();
    if (device == nullptr || device->devType() != QInternal::Image) return {};
    const auto* image = static_cast<const QImage*>(device);
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(image->constBits());
    const std::uintptr_t begin = (start + page - 1) & ~(page - 1);
    const std::uintptr_t end = (start + static_cast<std::uintptr_t>(image->sizeInBytes())) & ~(page - 1);
    // A private mapping (the heap) refuses: its pages cannot be punched out.
    if (end <= begin || madvise(reinterpret_cast<void*>(begin), end - begin, MADV_REMOVE) != 0) return {};
    return {reinterpret_cast<void*>(begin), end - begin};
}

}  // namespace

// The buffer is what costs: a window of pixels in the program. The native window itself
// is a few hundred bytes here and lives in the X server; making it again on every show
// (QWidget::destroy) would cost a new window, its properties and its mapping by the window
// manager, 2 to 3 ms of X round trips per answer under openbox, where a hidden window that
// keeps it is mapped again as it was, frame and place included. So only the buffer goes: its
// pages where it is shared memory, else the buffer itself, shrunk to nothing (Qt's repaint
// manager, finding it smaller than the window at the next show, makes it whole again). Every
// show repaints every widget of the window.
void ReleaseNative(FormWidget& window) {
    if (!window.isWindow() || window.isVisible() || HasShownWindowAbove(window)) return;
    QBackingStore* store = window.backingStore();
    if (store == nullptr || store->size() == kReleased || window.GivenBack().length != 0) return;
    const FormWidget::Pages pages = GiveBackPages(*store);
    if (pages.length != 0)
        window.SetGivenBack(pages);
    else
        store->resize(kReleased);
}

void PrepareBuffer(FormWidget& window) {
    // Whether buffers here are shared memory, learnt from the first one made.
    static bool shared = true;
    if (!shared || window.isVisible() || QGuiApplication::platformName() != QLatin1String("xcb")) return;
    QBackingStore* store = window.backingStore();
    if (store == nullptr || store->size() == window.size()) return;
    store->resize(window.size());
    // Nothing of a new segment is resident, and punching it out changes nothing; the heap
    // (no shared memory) refuses, and its buffer would be resident beside the shown window's.
    const FormWidget::Pages pages = GiveBackPages(*store);
    if (pages.length != 0) {
        window.SetGivenBack(pages);
    } else {
        shared = false;
        store->resize(kReleased);
    }
}

void BringBackPages(FormWidget& window) {
    const FormWidget::Pages pages = window.GivenBack();
    window.SetGivenBack({});
    if (pages.length == 0) return;
    // Faulting a page in costs microseconds (4 us on a virtual machine here: 2.3 ms for a course
    // window), spent otherwise as the window is first painted, after the map. Asked for now, on
    // a thread of the pool, it is done while this thread waits for the X server and the window
    // manager. Populating changes no byte: the painting may begin alongside. (Before Linux
    // 5.14 the request is refused and the paint faults the pages in, as before.)
    QThreadPool::globalInstance()->start([pages] { madvise(pages.begin, pages.length, kPopulateWrite); });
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
    const auto* form = dynamic_cast<const FormWidget*>(&window);
    return store != nullptr && store->size() != kReleased &&
           (form == nullptr || form->GivenBack().length == 0);
}

}  // namespace forms::detail
