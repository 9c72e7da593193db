#pragma once

#include <cstdint>

#include "baohuang/models/core/Card.h"

namespace baohuang {

// The card code as the card views read it: the suits and values of every
// code reader, but "no suit" is -1 here and the views have their own named
// codes.
struct CardDef : CardCode {
    static constexpr int COLOR_NULL = -1;

    static constexpr uint8_t CARD_NULL = 0;
    static constexpr uint8_t CARD_INVALID = 255;
    static constexpr uint8_t CARD_BJOKER = 94;
    static constexpr uint8_t CARD_RJOKER = 95;

    static constexpr int make(int color, int value) { return color | value; }
};

}  // namespace baohuang
