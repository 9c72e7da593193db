/*
 * Collects key presses into a box code and reads such a code as an int, with no widget involved.
 */
#include "hall/uibehave_3/ui/rooms/GameBoxRules.h"

#include <cstdint>
#include <limits>

namespace hall {

// With a length of 3, the keys 1, 2, 11, 4, 5 return nothing four times and then "145".
std::optional<std::string> BoxCodePad::press(int key) {
    if (key >= 0 && key <= 9) {
        if (_typed >= _digits.size()) return std::nullopt;
        _digits[_typed++] = std::to_string(key);
        if (_typed < _digits.size()) return std::nullopt;
        std::string code;
        for (const auto& d : _digits) code += d;
        for (auto& d : _digits) d.clear();
        _typed = 0;
        return code;
    }
    if (key == 10) {
        for (auto& d : _digits) d.clear();
        _typed = 0;
    } else if (key == 11 && _typed > 0) {
        _digits[--_typed].clear();
    }
    return std::nullopt;
}

std::optional<int> parseBoxCode(const std::string& digits) {
    if (digits.empty()) return std::nullopt;
    uint64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto d = static_cast<uint64_t>(c - '0');
        // Tested before multiplying: value * 10 + d fits in 64 bits when this holds not, so a very
        // long input is refused instead of wrapping round to a small number.
        if (value > (std::numeric_limits<uint64_t>::max() - d) / 10) return std::nullopt;
        value = value * 10 + d;
    }
    if (value > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace hall
