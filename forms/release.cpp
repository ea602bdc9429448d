#include "forms/release.h"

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
    for (const auto& c : controls) c->Release();
    ReleaseNative(window);
}

bool HoldsNative(const QWidget& window) {
    return window.testAttribute(Qt::WA_WState_Created) && window.windowHandle() != nullptr;
}

}  // namespace forms::detail
