#pragma once

#include <stdexcept>

namespace records {

// A failed file operation, with a Russian message that names the file; the window layer shows
// it in the error box.
class InOutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace records
