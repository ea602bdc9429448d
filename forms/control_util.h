#pragma once

#include <QString>
#include <string>

#include "forms/types.h"

class QWidget;

// Helpers the control families share; not for use outside forms/.
namespace forms::detail {

inline QString Q(const std::string& s) {
    return QString::fromStdString(s);
}
inline std::string S(const QString& s) {
    return s.toStdString();
}

// What a title bar is given for a title. An empty one becomes one blank: some window
// managers (openbox) write "Unnamed Window" where a window has no name at all.
inline QString TitleBarText(const QString& title) {
    return title.isEmpty() ? QStringLiteral(" ") : title;
}

void SetBackground(QWidget* w, Color c);
// The installed family that stands for a face the windows were drawn for.
QString Face(const std::string& name);

}  // namespace forms::detail
