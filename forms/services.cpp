#include "forms/services.h"

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTime>
#include <QUrl>
#include <random>

#include "forms/control_util.h"
#include "forms/form.h"
#include "forms/runtime.h"
#include "forms/x11.h"

namespace forms {
namespace {

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// A box has neither a minimise nor a maximise button: minimised, it would take the window it
// stands over with it, and a click on the main window would bring neither back. Said as it is
// shown, when its native window is made and not yet mapped (winId() would make every control
// of the window under it native too).
class Box : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        SetWindowFunctions(windowHandle(),
                           {.resize = false, .minimize = false, .maximize = false, .dialog = true});
        QMessageBox::showEvent(event);
    }
};

class QtDialogs : public Dialogs {
public:
    void Information(const std::string& text) override {
        Box box(QMessageBox::Information, detail::TitleBarText({}), Q(text), QMessageBox::Ok,
                QApplication::activeWindow());
        box.exec();
    }
    void Plain(const std::string& text) override {
        Box box(QMessageBox::NoIcon, detail::TitleBarText({}), Q(text), QMessageBox::Ok,
                QApplication::activeWindow());
        box.exec();
    }
    bool Confirm(const std::string& text) override {
        Box box(QMessageBox::Question, QStringLiteral("Confirm"), Q(text), QMessageBox::Yes | QMessageBox::No,
                QApplication::activeWindow());
        box.setDefaultButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    }
    bool Ask(const std::string& text) override {
        Box box(QMessageBox::Question, detail::TitleBarText({}), Q(text), QMessageBox::Yes | QMessageBox::No,
                QApplication::activeWindow());
        box.button(QMessageBox::Yes)->setText(QStringLiteral("Да"));
        box.button(QMessageBox::No)->setText(QStringLiteral("Нет"));
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    }
    void Error(const std::string& text) override {
        Box box(QMessageBox::Critical, QStringLiteral("Ошибка"), Q(text), QMessageBox::Ok,
                QApplication::activeWindow());
        box.exec();
    }
};

class SystemClock : public Clock {
public:
    double Now() override {
        const QDateTime now = QDateTime::currentDateTime();
        const QDate d = now.date();
        const QTime t = now.time();
        return DateTimeFromParts(d.year(), d.month(), d.day()) + t.msecsSinceStartOfDay() / 86400000.0;
    }
};

class SeededRandom : public Random {
public:
    SeededRandom() { Randomize(); }
    void Randomize() override {
        engine_.seed(static_cast<unsigned>(QTime::currentTime().msecsSinceStartOfDay()));
    }
    int Below(int bound) override {
        if (bound <= 1) return 0;
        return std::uniform_int_distribution<int>(0, bound - 1)(engine_);
    }

private:
    std::mt19937 engine_;
};

class DesktopShell : public Shell {
public:
    void Open(const std::string& file, Form* /*owner*/) override {
        // A bare name is looked up in the current directory.
        QDesktopServices::openUrl(QUrl::fromLocalFile(QDir::current().absoluteFilePath(Q(file))));
    }
};

}  // namespace

Services Services::Real() {
    Services s;
    s.dialogs = std::make_unique<QtDialogs>();
    s.clock = std::make_unique<SystemClock>();
    s.random = std::make_unique<SeededRandom>();
    s.shell = std::make_unique<DesktopShell>();
    return s;
}

}  // namespace forms
