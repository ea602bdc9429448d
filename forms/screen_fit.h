#pragma once

#include <string>

class QApplication;

namespace forms {

// A width and height in pixels.
struct Extent {
    int width = 0;
    int height = 0;
};

// The scale at which a program whose windows span `design` (at 1.0, from the screen's
// corner) is shown on a screen whose free area (without panels) is `available` device
// pixels and whose desktop asks for `desktop`: the desktop's scale where the windows fit
// at it, else the largest that fits, never below 1.0 nor above the desktop's. A scale
// below 1.0 would make the designed text too small to read; 1.0 is kept then and the
// windows are placed so that their buttons stay on the screen (see KeepOnScreen).
double FitScale(double desktop, Extent available, Extent design);

// Where a window goes on a screen too small for it: the corner nearest to the designed
// one at which the window lies inside `area` along each axis where it fits, and where
// `buttons` (the span of its buttons, in the window's outer coordinates) lies inside along
// an axis where the window does not (their far end, where the answer and back buttons are,
// where even they do not fit). Positions are `area`'s, corners are outer.
struct Box {
    int left = 0, top = 0, width = 0, height = 0;
};
Box KeepOnScreen(Box window, Box buttons, Box area);

namespace detail {
// Starts Qt's application object, made by `make`, at the scale that fits `design` on the
// primary screen.
void StartQtFitting(int& argc, char** argv, Extent design, QApplication* (*make)(int&, char**));
// True when the program's windows do not fit the screen even at 1.0: they are then
// placed by KeepOnScreen.
bool Cramped();
// The device pixels per designed pixel the program draws at.
double DrawRatio();
// `path` with "@2x" before its extension where the program draws at more than 1.0 and that
// file (or embedded resource) exists, else `path`.
std::string SharpVariant(const std::string& path);
}  // namespace detail

}  // namespace forms
