#include "forms/release.h"

#include <malloc.h>

#include <QPixmapCache>
#include <QWidget>

#include "forms/controls.h"
#include "forms/form_widget.h"

namespace forms::detail {
namespace {

// A box or another window that has this one for its parent, still shown: its native window
// is the transient child of ours, so ours stays until it goes.
bool HasShownWindowAbove(const QWidget& window) {
    for (const QObject* child : window.children()) {
        const auto* w = qobject_cast<const QWidget*>(child);
        if (w != nullptr && w->isWindow() && w->isVisible()) return true;
    }
    return false;
}

}  // namespace

void ReleaseNative(FormWidget& window) {
    if (!window.isWindow() || window.isVisible() || !HoldsNative(window) || HasShownWindowAbove(window))
        return;
    // Deletes the QWindow, its platform window and its backing store; the widget tree stays.
    // The next show() creates them again from what the widgets hold.
    window.destroy(true, true);
}

void ReleaseHidden(FormWidget& window, const std::vector<std::unique_ptr<Control>>& controls) {
    if (window.isVisible()) return;
    bool freed = false;
    for (const auto& c : controls) freed = c->Release() || freed;
    ReleaseNative(window);
    // A page's pictures and layout leave holes all over the heap, resident, that the next
    // window's blocks seldom fit: their pages go back to the system. (Not after every window:
    // a drawing buffer's freed pages are the next buffer's, already resident.)
    if (freed) malloc_trim(0);
}

void KeepMemoryFlat() {
    // The style keeps a picture of every button, frame and box size it has drawn, up to
    // 10 MB; a program of fixed windows needs the few it shows at a time.
    // (The allocator is left as it is: a drawing buffer freed on hiding is taken up again by
    // the next window's, already resident; fresh pages for each would cost an answer more than
    // all its painting.)
    QPixmapCache::setCacheLimit(1024);
}

bool HoldsNative(const QWidget& window) {
    return window.testAttribute(Qt::WA_WState_Created) && window.windowHandle() != nullptr;
}

}  // namespace forms::detail
