#pragma once

#include <array>
#include <cstdint>

namespace baohuang {

// The one-byte card code: the high nibble times 16 is the suit, the low
// nibble the value. The suits, values and masks are the same for every
// reader of a code; Card (the protocol client and the rules) and CardDef (the
// card views) add what only they name.
struct CardCode {
    static constexpr int COLOR_FANG_KUAI = 16;
    static constexpr int COLOR_MEI_HUA = 32;
    static constexpr int COLOR_HONG_TAO = 48;
    static constexpr int COLOR_HEI_TAO = 64;
    static constexpr int COLOR_JOKER = 80;
    static constexpr int COLOR_MASK = 240;

    static constexpr int VALUE_NULL = 0;
    static constexpr int VALUE_A = 1;
    static constexpr int VALUE_2 = 2;
    static constexpr int VALUE_3 = 3;
    static constexpr int VALUE_4 = 4;
    static constexpr int VALUE_5 = 5;
    static constexpr int VALUE_6 = 6;
    static constexpr int VALUE_7 = 7;
    static constexpr int VALUE_8 = 8;
    static constexpr int VALUE_9 = 9;
    static constexpr int VALUE_10 = 10;
    static constexpr int VALUE_J = 11;
    static constexpr int VALUE_Q = 12;
    static constexpr int VALUE_K = 13;
    static constexpr int VALUE_BJOKE = 14;
    static constexpr int VALUE_RJOKE = 15;
    static constexpr int VALUE_MASK = 15;

    static constexpr int color(int code) { return (code / 16) * 16; }
    static constexpr int value(int code) { return code % 16; }
};

// The card code as the protocol client and the rules read it.
struct Card : CardCode {
    static constexpr int COLOR_NULL = 0;

    // Suit above the jokers and a small-joker value: the rules count it as a
    // small joker, the seat holding it is the guard.
    static constexpr uint8_t CARD_GUARD = 0x6E;

    // One pack, ace to king per suit, then the two jokers.
    static constexpr std::array<uint8_t, 54> CARD_LIST = {
        0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D,  //
        0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D,  //
        0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D,  //
        0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D,  //
        0x5E, 0x5F};
};

}  // namespace baohuang
