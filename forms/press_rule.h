#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class QEvent;
class QObject;
class QWindow;

namespace forms {

class Application;
class Form;
class ServerSight;

// The one rule for the student's input: a press counts if and only if it was made after the
// window it lands on became visible, and that window takes input (visible and enabled). So
// every press made once the student could see the window counts, however fast; a press typed
// ahead, before the window could be seen, is dropped wherever it lands. Releases, wheel turns
// and input-method text need only a window that takes input and has been seen.
//
// "Made" is the window system's timestamp of the event; "became visible" is the window
// system's time at which the window was first exposed after it was mapped (under X11 the
// first server time seen after its Expose; elsewhere the latest input timestamp the program
// had seen when it showed the window). A held key's repeats are judged by its first press.
// An event without a timestamp (a test driver's, an input method's) is judged by the window
// alone, except the copies that the accessibility bridge sends of keys it held for a screen
// reader: those are judged as their originals were, and dropped when the window has been
// hidden or shown again since.
//
// Each Application has one; it sees every event before Qt's own filters do.
class PressRule {
public:
    explicit PressRule(Application& app);
    ~PressRule();
    PressRule(const PressRule&) = delete;
    PressRule& operator=(const PressRule&) = delete;

    // False when `event`, on its way to `receiver`, must be dropped.
    bool Admits(QObject* receiver, QEvent* event);
    // After Qt delivered an event that Admits let through.
    void Delivered(QObject* receiver, QEvent* event);

    // The rule's answer for a pure window-system time: a press at `at` on a window that
    // became visible at `seen` (both in milliseconds of the same clock, which wraps).
    static bool MadeAfter(std::uint64_t at, std::uint64_t seen, bool strictly);

private:
    struct Relayed;
    struct Sight;
    Sight& SightOf(QWindow* window);
    bool TakesInput(QWindow* window) const;
    bool Seen(QWindow* window, Sight& sight);
    bool JudgeAtWindow(QWindow* window, QEvent* event);
    bool JudgeAtWidget(QObject* receiver, QEvent* event);
    bool JudgeCopy(QWindow* window, Sight& sight, QEvent* event);

    Application& app_;
    std::map<QWindow*, std::unique_ptr<Sight>> sights_;
    std::unique_ptr<QObject> context_;
    std::uint64_t lastStamp_ = 0;  // the latest input timestamp seen
    // A key let through at a window, until Qt hands it on to a widget (else a filter took it).
    QEvent* pending_ = nullptr;
    QWindow* pendingWindow_ = nullptr;
    std::unique_ptr<ServerSight> server_;
};

// Runs a control's handler for a press on `form`: only while the window takes input, since a
// screen reader's action reaches a button with no input event, and a little late. Guarded.
void RunPress(Form& form, const std::function<void()>& handler);

}  // namespace forms
