#include "forms/press_rule.h"

#include <QGuiApplication>
#include <QInputEvent>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <deque>
#include <set>

#include "forms/application.h"
#include "forms/form.h"
#include "forms/form_widget.h"
#include "forms/x11.h"

namespace forms {
namespace {

enum class Kind { None, Press, Other };

// Presses are judged by when they were made; the rest of the input by the window alone. A
// key's repeats and releases, a button's release, do not press anything by themselves.
Kind KindOf(QEvent::Type type) {
    switch (type) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            return Kind::Press;
        case QEvent::KeyRelease:
        case QEvent::MouseButtonRelease:
        case QEvent::Wheel:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletRelease:
        case QEvent::InputMethod:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
            return Kind::Other;
        default:
            return Kind::None;
    }
}

// Only these event types are QInputEvents with a timestamp.
const QInputEvent* Timed(const QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::ContextMenu:
            return static_cast<const QInputEvent*>(event);
        default:
            return nullptr;
    }
}

bool IsKey(const QEvent* event) {
    return event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
}

// How long the accessibility bridge can hold a key for a screen reader: its call times out
// well within this, so a record older than this was answered (or eaten) long ago.
constexpr auto kRelayLifetime = std::chrono::seconds(2);

}  // namespace

// A key that Qt's accessibility bridge took at a window to ask the screen reader about.
struct PressRule::Relayed {
    QEvent::Type type;
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    bool repeat;
    unsigned shown;
    std::chrono::steady_clock::time_point at;
    bool Matches(const QKeyEvent& e) const {
        return e.type() == type && e.key() == key && e.modifiers() == modifiers && e.text() == text &&
               e.isAutoRepeat() == repeat;
    }
};

// What the rule knows of one window since it was last shown.
struct PressRule::Sight {
    unsigned shown = 0;  // how many times it has been shown
    bool seenHere = false;
    std::uint64_t seenAt = 0;  // where the window system gives no time of its own
    std::set<int> held;        // keys pressed here since it was shown, not yet released
    std::deque<Relayed> relayed;
};

PressRule::PressRule(Application& app)
    : app_(app), context_(std::make_unique<QObject>()), server_(ServerSight::Start()) {}

PressRule::~PressRule() = default;

bool PressRule::MadeAfter(std::uint64_t at, std::uint64_t seen, bool strictly) {
    // Server time is 32 bits of milliseconds and wraps after 49 days.
    const auto delta =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(at) - static_cast<std::uint32_t>(seen));
    return strictly ? delta > 0 : delta >= 0;
}

PressRule::Sight& PressRule::SightOf(QWindow* window) {
    auto& slot = sights_[window];
    if (slot == nullptr) {
        slot = std::make_unique<Sight>();
        QObject::connect(window, &QObject::destroyed, context_.get(),
                         [this, window] { sights_.erase(window); });
    }
    return *slot;
}

bool PressRule::TakesInput(QWindow* window) const {
    for (const auto& form : app_.Forms())
        if (form->Created() && form->Widget()->windowHandle() == window) return form->TakesInput();
    // A message box or another window of Qt's own: Qt keeps input from what it blocks.
    return window->isVisible();
}

bool PressRule::Seen(QWindow* window, Sight& sight) {
    if (server_ != nullptr) return server_->SeenAt(window).has_value();
    return sight.seenHere;
}

bool PressRule::Admits(QObject* receiver, QEvent* event) {
    const QEvent::Type type = event->type();
    if (receiver->isWindowType()) {
        auto* window = static_cast<QWindow*>(receiver);
        if (type == QEvent::Show) {
            Sight& sight = SightOf(window);
            ++sight.shown;
            sight.held.clear();
            sight.relayed.clear();
            // Without the server's time, the latest one the program has seen stands for the moment
            // the window appeared: what came with that time or earlier was made before it.
            sight.seenHere = true;
            sight.seenAt = lastStamp_;
            return true;
        }
        if (type == QEvent::Hide) {
            SightOf(window).seenHere = false;
            return true;
        }
        if (KindOf(type) == Kind::None) return true;
        const QInputEvent* timed = Timed(event);
        if (IsKey(event) && !event->spontaneous() && timed->timestamp() == 0)
            return JudgeCopy(window, SightOf(window), event);
        return JudgeAtWindow(window, event);
    }
    if (KindOf(type) == Kind::None || !receiver->isWidgetType()) return true;
    if (event->spontaneous()) {
        // Handed on from its window, where it was judged: a key here was not taken by a filter.
        if (event == pending_) {
            Sight& sight = SightOf(pendingWindow_);
            if (!sight.relayed.empty()) sight.relayed.pop_back();
            pending_ = nullptr;
        }
        return true;
    }
    return JudgeAtWidget(receiver, event);
}

void PressRule::Delivered(QObject* /*receiver*/, QEvent* event) {
    if (event == pending_) pending_ = nullptr;
}

bool PressRule::JudgeAtWindow(QWindow* window, QEvent* event) {
    Sight& sight = SightOf(window);
    const QInputEvent* timed = Timed(event);
    const std::uint64_t at = timed != nullptr ? timed->timestamp() : 0;
    if (at != 0) lastStamp_ = at;
    if (!TakesInput(window) || !Seen(window, sight)) return false;
    bool counts = true;
    const auto* key = event->type() == QEvent::KeyPress ? static_cast<const QKeyEvent*>(event) : nullptr;
    if (key != nullptr && key->isAutoRepeat()) {
        // A held key is one press, made when it went down: its repeats go on only where it did.
        counts = sight.held.count(key->key()) != 0;
    } else if (KindOf(event->type()) == Kind::Press && at != 0) {
        counts = server_ != nullptr ? MadeAfter(at, *server_->SeenAt(window), false)
                                    : MadeAfter(at, sight.seenAt, true);
    }
    if (counts && key != nullptr && !key->isAutoRepeat()) sight.held.insert(key->key());
    if (event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (!key->isAutoRepeat()) sight.held.erase(key->key());
    }
    if (counts && IsKey(event) && event->spontaneous()) {
        // Qt's accessibility bridge may take the key here, ask the screen reader, and send a copy
        // without a timestamp later; it is judged by this record.
        const auto now = std::chrono::steady_clock::now();
        while (!sight.relayed.empty() && now - sight.relayed.front().at > kRelayLifetime)
            sight.relayed.pop_front();
        const auto* key = static_cast<const QKeyEvent*>(event);
        sight.relayed.push_back(
            {key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), sight.shown, now});
        pending_ = event;
        pendingWindow_ = window;
    }
    return counts;
}

bool PressRule::JudgeCopy(QWindow* window, Sight& sight, QEvent* event) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    const auto it = std::find_if(sight.relayed.begin(), sight.relayed.end(),
                                 [&](const Relayed& r) { return r.Matches(*key); });
    if (it == sight.relayed.end()) return TakesInput(window) && Seen(window, sight);
    const bool sameShowing = it->shown == sight.shown;
    sight.relayed.erase(it);
    return sameShowing && TakesInput(window) && Seen(window, sight);
}

bool PressRule::JudgeAtWidget(QObject* receiver, QEvent* event) {
    // Sent straight to a control (a test driver, an input method, Qt itself): its window decides.
    QWidget* top = static_cast<QWidget*>(receiver)->window();
    const auto* form = dynamic_cast<const FormWidget*>(top);
    const bool takes = form != nullptr ? form->Owner().TakesInput() : top->isVisible() && top->isEnabled();
    if (!takes) return false;
    QWindow* window = top->windowHandle();
    return window != nullptr && JudgeAtWindow(window, event);
}

void RunPress(Form& form, const std::function<void()>& handler) {
    if (!handler || !form.TakesInput()) return;
    form.App().Guard(handler);
}

}  // namespace forms
