#pragma once

#include <string>

namespace hall {

// One fault of a screen's layout: the file is missing or broken, or a widget
// the screen needs is absent or of another type.
struct LayoutError {
    std::string layout;
    std::string widget;  // empty when the file itself failed
    std::string problem;
};

}  // namespace hall
