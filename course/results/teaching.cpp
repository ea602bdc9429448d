#include "course/results/items.h"

namespace course {

std::string TeachingOf(const std::string& window) {
    (void)window;
    return "";
}

}  // namespace course
