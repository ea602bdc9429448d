#pragma once

#include <sys/resource.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <cstdlib>

// What every start-up harness shares, so that the programs and the bare window are
// timed and ended the same way.
namespace bench {

// The window a timed step showed last.
inline QPointer<QWidget>& LastShown() {
    static QPointer<QWidget> shown;
    return shown;
}

// "Painted": the window draws itself into its backing store now, then Qt delivers
// whatever the show queued (expose, layout, update requests).
inline void Paint(QWidget& window) {
    LastShown() = &window;
    window.repaint();
    QCoreApplication::processEvents();
}

// Waits until the window is on the screen: mapped (by the window manager, where there is
// one), exposed and painted, as a student sees it. Under X a window paints only at its
// expose, which comes after the window manager has taken it: a step timed to the return of
// show() ends before the work it caused.
inline void UntilOnScreen(QWidget& window) {
    using namespace std::chrono_literals;
    const auto until = std::chrono::steady_clock::now() + 300ms;
    QTimer wake;  // so that the wait ends at the limit with no event coming
    wake.start(1);
    while (window.isVisible() && (window.windowHandle() == nullptr || !window.windowHandle()->isExposed()) &&
           std::chrono::steady_clock::now() < until)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
}

// Handles what earlier work left queued, so that a timed step does not pay for it.
inline void Drain() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

using Clock = std::chrono::steady_clock;

// The event loop waits for a moment, as it does while a student reads: the window shown last
// is mapped by the window manager, exposed and painted now (an X server with a window manager
// takes some milliseconds for it, after the step that showed it was timed), and what a program
// leaves for idle time runs, instead of landing in the next timed step, which may be the other
// side's.
inline void Read() {
    // Without a window server (offscreen) a window is painted as it shows and nothing of a step
    // comes later: what was queued is handled, as before every step.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        Drain();
        return;
    }
    using namespace std::chrono_literals;
    const auto until = Clock::now() + 300ms;
    auto exposed = [] {
        QWidget* w = LastShown();
        return w == nullptr || !w->isVisible() ||
               (w->windowHandle() != nullptr && w->windowHandle()->isExposed());
    };
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (exposed() || Clock::now() > until) loop.quit();
    });
    tick.start(1);
    loop.exec();
    // And idle a while more, past the paint that the expose brought and the window manager's
    // own work for the window hidden with it, which would otherwise stall the next step's
    // round trips to the X server, whichever side's step that is.
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
    Drain();
}

inline long MaxRssKib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Prints the figures for run.sh and leaves at once: start-up ends at the first
// painted window, so tearing down the windows is not part of it.
[[noreturn]] inline void Report(Clock::time_point start) {
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
    std::printf("startup_us=%lld maxrss_kib=%ld\n", static_cast<long long>(us), MaxRssKib());
    std::fflush(stdout);
    std::_Exit(0);
}

}  // namespace bench
