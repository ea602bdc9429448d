// The reference: a bare Qt program that creates one empty window, shows and paints it.
// Built a second time with BARE_LABEL, it paints one line of text too: the least that
// any window with text pays for starting Qt's fonts, which the empty window never does.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include "bench/paint.h"

int main() {
    const auto start = bench::Clock::now();
    int argc = 1;
    char name[] = "bare";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QWidget window;
    window.resize(900, 700);
#ifdef BARE_LABEL
    QLabel label(QStringLiteral("Регистрация"), &window);
    label.move(10, 10);
#endif
    window.show();
    bench::Paint(window);
    bench::Report(start);
}
