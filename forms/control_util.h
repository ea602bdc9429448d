#pragma once

#include <QString>
#include <string>

#include "forms/types.h"

class QWidget;
class QGroupBox;

// Helpers the control families share; not for use outside forms/.
namespace forms::detail {

inline QString Q(const std::string& s) {
    return QString::fromStdString(s);
}
inline std::string S(const QString& s) {
    return s.toStdString();
}

void SetBackground(QWidget* w, Color c);
// Fills a group box inside its frame only, with the caption set into the frame line
// (a palette fill would also paint the strip above the frame).
void SetBoxBackground(QGroupBox* box, Color c);

}  // namespace forms::detail
