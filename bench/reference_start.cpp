// The start-up references, run to their event loop like the programs and ended the same way
// (bench_first_paint, preloaded, at the first painted window):
//   bench_reference_start a   one window with one Cyrillic label and one button
//   bench_reference_start b   one window with about ten such controls
//   bench_reference_start c   98 windows of about ten controls, built hidden; the first shown
#include <QApplication>
#include <vector>

#include "bench/reference.h"

int main(int argc, char** argv) {
    const char mode = argc > 1 ? argv[1][0] : 'a';
    int qtArgc = 1;
    char name[] = "reference";
    char* qtArgv[] = {name, nullptr};
    QApplication app(qtArgc, qtArgv);
    std::vector<std::unique_ptr<QWidget>> windows;
    if (mode == 'a') {
        windows.push_back(bench::SmallWindow());
    } else {
        const int count = mode == 'c' ? 98 : 1;
        for (int i = 0; i < count; ++i) windows.push_back(bench::TenControlWindow(i));
    }
    windows.front()->show();
    return QApplication::exec();
}
