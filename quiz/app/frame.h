#pragma once

#include <string>

#include "forms/picture.h"
#include "forms/types.h"

namespace forms {
class Form;
class Label;
}  // namespace forms

namespace quiz {

inline constexpr char kBackground[] = ":/quiz/background.jpg";
inline constexpr char kTitlePicture[] = ":/quiz/title.jpg";
// Their pixels, made at build time from those JPEGs (quiz/CMakeLists.txt): the main window
// shows the title at start without decoding it.
extern const forms::PreparedPixels kBackgroundPixels;
extern const forms::PreparedPixels kTitlePixels;

// What every quiz window shares: a fixed 534 x 409 client area, the window font
// and the picture `Image1` filling it from the corner. Call first in FormCreate,
// so that the picture lies behind every later control.
void SetUpQuizWindow(forms::Form& form, forms::BorderStyle border, bool systemMenu,
                     const std::string& picture);

// A label in "MS Sans Serif" on the picture, sized to its text.
forms::Label& AddLabel(forms::Form& form, const std::string& name, int left, int top,
                       const std::string& caption, int pixels, bool bold,
                       forms::Color color = forms::colors::Black);

}  // namespace quiz
