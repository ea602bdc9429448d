// The start-up references, ended the way the programs' harnesses end:
//   bench_reference_start a   one window with one Cyrillic label and one button
//   bench_reference_start b   one window with about ten such controls
//   bench_reference_start c   98 windows of about ten controls, built hidden; the first shown
#include <QApplication>
#include <cstring>
#include <vector>

#include "bench/paint.h"
#include "bench/reference.h"

int main(int argc, char** argv) {
    const auto start = bench::Clock::now();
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
    bench::Paint(*windows.front());
    bench::Report(start);
}
