#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Card codes for the hand and pattern-engine tests: suit constant plus value
// (ace 1, jack 11, queen 12, king 13).
namespace levelcards {

using Cards = std::vector<uint8_t>;
using Indices = std::vector<int>;

constexpr uint8_t D(int v) {
    return static_cast<uint8_t>(16 + v);
}
constexpr uint8_t C(int v) {
    return static_cast<uint8_t>(32 + v);
}
constexpr uint8_t H(int v) {
    return static_cast<uint8_t>(48 + v);
}
constexpr uint8_t S(int v) {
    return static_cast<uint8_t>(64 + v);
}
constexpr uint8_t SJ = 94;
constexpr uint8_t BJ = 95;
constexpr uint8_t GUARD = 110;
constexpr uint8_t w = H(2);  // the wildcard at level 2

inline std::string text(const Cards& cards) {
    std::string s = "[";
    for (size_t i = 0; i < cards.size(); ++i) s += (i ? "," : "") + std::to_string(cards[i]);
    return s + "]";
}

inline std::string text(const Indices& idx) {
    std::string s = "(";
    for (size_t i = 0; i < idx.size(); ++i) s += (i ? "," : "") + std::to_string(idx[i]);
    return s + ")";
}

}  // namespace levelcards
