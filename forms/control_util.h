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

void SetBackground(QWidget* w, Color c);
// The installed family that stands for a face the windows were drawn for.
QString Face(const std::string& name);

}  // namespace forms::detail
