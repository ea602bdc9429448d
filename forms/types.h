#pragma once

#include <cstdint>
#include <string>

namespace forms {

struct Color {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Color&, const Color&) = default;
};

namespace colors {
inline constexpr Color Black{0, 0, 0};
inline constexpr Color White{255, 255, 255};
inline constexpr Color Navy{0, 0, 128};
inline constexpr Color Purple{128, 0, 128};
inline constexpr Color Red{255, 0, 0};
inline constexpr Color MoneyGreen{192, 220, 192};
}  // namespace colors

// A font as a control asks for it. Size either in pixels (character height) or points.
struct Font {
    std::string name = "MS Sans Serif";
    int pixels = 0;  // 0: use points
    int points = 0;  // 0 with pixels 0: inherit the window's size
    bool bold = false;
    Color color = colors::Black;
};

enum class BorderStyle {
    Sizeable,  // the default frame
    Single,    // fixed size, no maximise button
    Dialog,    // fixed size, dialog frame
};

enum class CloseAction { None, Hide, Free };

}  // namespace forms
