/*
 * Builds the common look of the quiz windows: SetUpQuizWindow lays the picture down, then AddLabel
 * puts text over it.
 */
#include "quiz/app/frame.h"

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/picture.h"

namespace quiz {
namespace {

// The two shared pictures come with pixels prepared at build time; another resource is passed on
// without any.
std::shared_ptr<const forms::Picture> WindowPicture(const std::string& resource) {
    if (resource == kTitlePicture) return forms::Picture::Embedded(resource, kTitlePixels);
    if (resource == kBackground) return forms::Picture::Embedded(resource, kBackgroundPixels);
    return forms::Picture::Embedded(resource);
}

}  // namespace

void SetUpQuizWindow(forms::Form& form, forms::BorderStyle border, bool systemMenu,
                     const std::string& picture) {
    form.SetBorderStyle(border);
    form.SetSystemMenu(systemMenu);
    form.SetCaption("");
    form.SetFontPixels(11);
    form.SetClientSize(534, 409);
    auto& image = form.Add<forms::Image>("Image1");
    // Three pixels wider than the client area, so the right edge of the picture is cut off.
    image.SetBounds(0, 0, 537, 409);
    image.SetPicture(WindowPicture(picture));
}

forms::Label& AddLabel(forms::Form& form, const std::string& name, int left, int top,
                       const std::string& caption, int pixels, bool bold, forms::Color color) {
    auto& label = form.Add<forms::Label>(name);
    label.SetFont(forms::Font{.pixels = pixels, .bold = bold, .color = color});
    // Lets the picture show through behind the text.
    label.SetTransparent(true);
    label.SetPosition(left, top);
    label.SetCaption(caption);
    return label;
}

}  // namespace quiz
