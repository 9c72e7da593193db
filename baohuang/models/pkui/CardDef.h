#pragma once

#include <cstdint>

namespace baohuang {

// The card code as the card views read it. Same suits and values as Card,
// but "no suit" is -1 here and the views have their own named codes.
struct CardDef {
    static constexpr int COLOR_NULL = -1;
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

    static constexpr uint8_t CARD_NULL = 0;
    static constexpr uint8_t CARD_INVALID = 255;
    static constexpr uint8_t CARD_BJOKER = 94;
    static constexpr uint8_t CARD_RJOKER = 95;

    static constexpr int color(int code) { return (code / 16) * 16; }
    static constexpr int value(int code) { return code % 16; }
    static constexpr int make(int color, int value) { return color | value; }
};

}  // namespace baohuang
