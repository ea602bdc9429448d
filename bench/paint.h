#pragma once

#include <sys/resource.h>

#include <QCoreApplication>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>

// What every start-up harness shares, so that the programs and the bare window are
// timed and ended the same way.
namespace bench {

// "Painted": the window draws itself into its backing store now, then Qt delivers
// whatever the show queued (expose, layout, update requests).
inline void Paint(QWidget& window) {
    window.repaint();
    QCoreApplication::processEvents();
}

// Handles what earlier work left queued, so that a timed step does not pay for it.
inline void Drain() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

using Clock = std::chrono::steady_clock;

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
