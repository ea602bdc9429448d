#include "forms/input_gate.h"

#include <QApplication>
#include <QEvent>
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

class InputGate : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!IsInput(event->type()) || !watched->isWidgetType()) return false;
        const auto* window = dynamic_cast<const FormWidget*>(static_cast<QWidget*>(watched)->window());
        return window != nullptr && !window->Owner().TakesInput();
    }
};

}  // namespace

void InstallInputGate() {
    static InputGate* gate = [] {
        auto* g = new InputGate(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(g);
        return g;
    }();
    (void)gate;
}

}  // namespace forms
