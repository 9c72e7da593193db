#pragma once

#include <string>
#include <string_view>

namespace baohuang {

// Free helpers of the card game's views, called as utility::Name(...).
struct utility {
    // A nickname cut to a display width: one unit for an ASCII character, two
    // for any other. A name wider than maxWidth keeps its leading characters
    // until their width reaches keepWidth (maxWidth - 3 when negative) and
    // gets "..". Bytes that begin no UTF-8 character count for nothing and
    // are dropped from a shortened name.
    static std::string GetShortName(std::string_view name, int maxWidth = 12, int keepWidth = -1);
};

}  // namespace baohuang
