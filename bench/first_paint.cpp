// Loaded with LD_PRELOAD into a program, shipped or reference, unchanged: ends it once its
// first window has painted, and prints the time from the library's load (before main) and the
// peak resident memory, as "startup_us=N maxrss_kib=N". The program runs its own main() to
// that point; the library only watches.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include "bench/paint.h"

namespace {

const bench::Clock::time_point loaded = bench::Clock::now();

class FirstPaint final : public QObject {
protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::Paint && object->isWidgetType() &&
            static_cast<QWidget*>(object)->isWindow()) {
            seen_ = true;
            // The window paints into its backing store, which is flushed to the screen right
            // after; the report waits for that.
            QTimer::singleShot(0, [] { bench::Report(loaded); });
        }
        return false;
    }

private:
    bool seen_ = false;
};

void Watch() {
    QCoreApplication::instance()->installEventFilter(new FirstPaint);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Watch)
