/*
 * Filters input for the whole Qt application before the target widget gets it. Events for a form
 * that takes no input are swallowed, and so are presses stamped too soon after a form was hidden.
 * The filter records the time of input it lets through, and NoteWindowHidden starts the hold from
 * that time.
 */
#include "forms/input_gate.h"

#include <QApplication>
#include <QEvent>
#include <QInputEvent>
#include <QWidget>

#include "forms/form.h"
#include "forms/form_widget.h"

namespace forms {
namespace {

bool IsInput(QEvent::Type type) {
    switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::InputMethod:
        case QEvent::ContextMenu:
            return true;
        default:
            return false;
    }
}

// Presses, not releases or moves: a release that follows a dropped press does nothing.
bool IsPress(QEvent::Type type) {
    return type == QEvent::KeyPress || type == QEvent::MouseButtonPress ||
           type == QEvent::MouseButtonDblClick;
}

// Timestamps of input events (milliseconds of the window system's clock; 0 when unknown).
quint64 current = 0;
quint64 hold = 0;
bool holding = false;

class InputGate : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!IsInput(event->type()) || !watched->isWidgetType()) return false;
        // Events usually land on a child control, so the form is found through its top-level
        // window; other windows pass unfiltered.
        const auto* window = dynamic_cast<const FormWidget*>(static_cast<QWidget*>(watched)->window());
        if (window == nullptr) return false;
        if (!window->Owner().TakesInput()) return true;
        const quint64 at = static_cast<QInputEvent*>(event)->timestamp();
        // With hold at 10000, a press at 10200 is dropped and moves hold there; one at 10449 is
        // dropped too, but one at 10699 passes.
        if (at != 0 && IsPress(event->type()) && holding && at >= hold && at < hold + kSettleMs) {
            // A storm goes on being part of the same press until it pauses.
            hold = at;
            return true;
        }
        current = at;
        return false;
    }
};

}  // namespace

void NoteWindowHidden() {
    // Without a known input time there is nothing to measure later presses from.
    if (current == 0) return;
    hold = current;
    holding = true;
}

void ResetInputGate() {
    current = hold = 0;
    holding = false;
}

void InstallInputGate() {
    // Runs once; the application must already exist, as it owns the gate.
    static InputGate* gate = [] {
        auto* g = new InputGate(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(g);
        return g;
    }();
    (void)gate;
}

}  // namespace forms
