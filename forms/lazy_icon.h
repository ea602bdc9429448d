#pragma once

#include <string>
#include <vector>

class QIcon;

namespace forms::detail {

// One icon at several sizes, from image files (Qt resources), decoded only when something
// first asks for its pixels: offscreen never, under X11 when the first native window is made.
// A file named *.bgra is a square of raw pixels (B, G, R, A bytes, straight alpha), read as is.
QIcon LazyIcon(const std::vector<std::string>& files);

}  // namespace forms::detail
