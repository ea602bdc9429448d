#pragma once

#include <string>
#include <vector>

class QIcon;

namespace forms::detail {

// One icon at several sizes, from image files (Qt resources), decoded only when something
// first asks for its pixels: offscreen never, under X11 when the first native window is made.
QIcon LazyIcon(const std::vector<std::string>& files);

}  // namespace forms::detail
