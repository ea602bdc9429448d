/*
 * Finds the running executable's directory through Qt once an application object exists and
 * through the /proc/self/exe link before that, so callers need not wait for Qt.
 */
#include "forms/runtime.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace forms {

std::string ExecutableDirectory() {
    QString dir = QCoreApplication::instance() != nullptr
                      ? QCoreApplication::applicationDirPath()
                      : QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    if (QCoreApplication::instance() == nullptr) dir = QFileInfo(dir).absolutePath();
    if (!dir.endsWith(QDir::separator())) dir += QDir::separator();
    return dir.toStdString();
}

}  // namespace forms
