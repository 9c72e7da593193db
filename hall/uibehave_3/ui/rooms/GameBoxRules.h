#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace hall {

// The twelve-key pad of the join page: keys 0-9 type a digit, 10 clears the
// pad, 11 takes back the last digit. The digit that fills the last position
// completes a code, which the pad hands out once and then empties itself.
class BoxCodePad {
public:
    explicit BoxCodePad(size_t length) : _digits(length) {}

    // The completed code when this key filled the last position.
    std::optional<std::string> press(int key);
    size_t length() const { return _digits.size(); }
    // The 1-based position of the next digit; 1 when nothing is typed.
    size_t inputNumCount() const { return _typed + 1; }
    const std::vector<std::string>& digits() const { return _digits; }

private:
    std::vector<std::string> _digits;
    size_t _typed = 0;
};

// A typed box code as the native join call takes it: decimal digits read as
// a 64-bit number, refused when empty, not all digits, or above what an int
// holds. Leading zeros fall away.
std::optional<int> parseBoxCode(const std::string& digits);

}  // namespace hall
