#include "forms/screen_fit.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QRect>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace forms {
namespace {

bool cramped = false;

// The corner along one axis: `pos` and `size` the window's, `b0`..`b1` its buttons' span
// from its corner, `a0` and `alen` the area's.
int Along(int pos, int size, int b0, int b1, int a0, int alen) {
    if (size <= alen) return std::clamp(pos, a0, a0 + alen - size);
    // Not even the buttons fit: the last ones, where a window's answer and back buttons are.
    if (b1 - b0 > alen) return a0 + alen - b1;
    // The buttons inside, and no strip of the area left bare where the window could cover it.
    int lo = a0 - b0, hi = a0 + alen - b1;
    const int coverLo = std::max(lo, a0 + alen - size), coverHi = std::min(hi, a0);
    if (coverLo <= coverHi) lo = coverLo, hi = coverHi;
    return std::clamp(pos, lo, hi);
}

}  // namespace

double FitScale(double desktop, Extent available, Extent design) {
    if (design.width <= 0 || design.height <= 0 || available.width <= 0 || available.height <= 0)
        return desktop;
    const double fit = std::min(static_cast<double>(available.width) / design.width,
                                static_cast<double>(available.height) / design.height);
    // Hundredths: a scale a hair too large would push the last pixel row off the screen.
    return std::min(desktop, std::max(1.0, std::floor(fit * 100.0 + 1e-9) / 100.0));
}

Box KeepOnScreen(Box window, Box buttons, Box area) {
    if (buttons.width <= 0 || buttons.height <= 0) buttons = {0, 0, window.width, window.height};
    window.left =
        Along(window.left, window.width, buttons.left, buttons.left + buttons.width, area.left, area.width);
    window.top =
        Along(window.top, window.height, buttons.top, buttons.top + buttons.height, area.top, area.height);
    return window;
}

namespace detail {

void StartQtFitting(int& argc, char** argv, Extent design, QApplication* (*make)(int&, char**)) {
    auto* app = make(argc, argv);
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (design.width <= 0 || design.height <= 0 || screen == nullptr) return;
    const double desktop = screen->devicePixelRatio();
    const QRect free = screen->availableGeometry();
    // Qt gives the area in its own pixels, rounded: back in the screen's pixels, rounded again.
    const Extent available{static_cast<int>(std::lround(free.width() * desktop)),
                           static_cast<int>(std::lround(free.height() * desktop))};
    const double scale = FitScale(desktop, available, design);
    cramped = available.width < design.width || available.height < design.height;
    if (std::abs(scale - desktop) < 1e-6) return;
    // Qt takes its scale once, as its application object starts, and no window exists yet:
    // it is started again with a factor that brings the desktop's scale to the chosen one.
    const QByteArray before = qgetenv("QT_SCALE_FACTOR");
    const double factor = (before.isEmpty() ? 1.0 : before.toDouble()) * scale / desktop;
    delete app;
    qputenv("QT_SCALE_FACTOR", QByteArray::number(factor, 'g', 12));
    make(argc, argv);
    // What the program opens for the student (the slide show) keeps the desktop's scale.
    if (before.isEmpty())
        qunsetenv("QT_SCALE_FACTOR");
    else
        qputenv("QT_SCALE_FACTOR", before);
}

bool Cramped() {
    return cramped;
}

double DrawRatio() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->devicePixelRatio() : 1.0;
}

std::string SharpVariant(const std::string& path) {
    if (DrawRatio() <= 1.0) return path;
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
    std::string doubled = path;
    doubled.insert(dot, "@2x");
    return QFile::exists(QString::fromStdString(doubled)) ? doubled : path;
}

}  // namespace detail
}  // namespace forms
