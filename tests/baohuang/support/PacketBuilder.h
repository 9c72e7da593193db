/*
 * Builds packet bodies field by field and wraps them with the sub-opcodes the game client handles.
 * Every writer on Body ends in u8 and returns the body itself, so calls chain and their order is
 * the order on the wire. Nothing checks a field's width or place, so a sequence has to match what
 * the client reads exactly. The free functions below fix that sequence for the common packets.
 */
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "native/table/ClientPacket.h"

namespace testsupport {

// Little-endian packet bodies from field values, the way the table server
// writes them.
class Body {
public:
    // Keeps the low eight bits and drops the rest, which lets the wider writers pass a shifted
    // value without masking it.
    Body& u8(uint32_t v) {
        _b.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    // Low byte first: 0x1234 is written as 0x34, then 0x12.
    Body& u16(uint32_t v) { return u8(v).u8(v >> 8); }
    Body& u32(uint32_t v) { return u16(v).u16(v >> 16); }
    Body& i32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
    Body& b(bool v) { return u8(v ? 1 : 0); }
    Body& cards(const std::vector<uint8_t>& list) {
        // The count takes two bytes even for an empty list, so cards({}) still writes two zero
        // bytes.
        u16(static_cast<uint32_t>(list.size()));
        for (uint8_t c : list) u8(c);
        return *this;
    }
    Body& u16x5(const std::array<int, 5>& v) {
        for (int x : v) u16(static_cast<uint32_t>(x));
        return *this;
    }
    Body& u8x5(const std::array<int, 5>& v) {
        for (int x : v) u8(static_cast<uint32_t>(x));
        return *this;
    }
    Body& bx5(const std::array<bool, 5>& v) {
        for (bool x : v) b(x);
        return *this;
    }
    Body& i32x5(const std::array<int32_t, 5>& v) {
        for (int32_t x : v) i32(x);
        return *this;
    }
    Body& info(int keyCount, int keyValue, int jokerCount, int topJoker) {
        return u8(keyCount).u8(keyValue).u8(jokerCount).u8(topJoker);
    }

    native::ClientPacket packet(int subOpcode) const { return native::ClientPacket(0, 0, subOpcode, _b); }
    const std::vector<uint8_t>& bytes() const { return _b; }

private:
    std::vector<uint8_t> _b;
};

inline native::ClientPacket gameStart(uint32_t baseScore, int candidate, const std::vector<uint8_t>& myHand,
                                      const std::array<int, 5>& counts) {
    return Body().u32(baseScore).u16(candidate).cards(myHand).u16x5(counts).packet(201);
}

inline native::ClientPacket outCard(int next, int chair, const std::vector<uint8_t>& cards, bool gameEnd,
                                    std::array<int, 4> info) {
    return Body().u16(next).u16(chair).cards(cards).b(gameEnd).info(info[0], info[1], info[2], info[3]).packet(204);
}

inline native::ClientPacket pass(int next, int passer, int turnWin) {
    return Body().u16(next).u16(passer).u16(turnWin).packet(205);
}

inline native::ClientPacket ascend(int king, const std::vector<uint8_t>& extra) {
    // Shares sub-opcode 208 with abdicate; the leading flag, true here and false there, tells the
    // reader which fields follow.
    return Body().b(true).u16(king).cards(extra).packet(208);
}

inline native::ClientPacket abdicate(int next, int chair, uint8_t leaving) {
    return Body().b(false).u16(next).u16(chair).cards({}).u8(leaving).packet(208);
}

// The part of the scene packet that every scene carries.
inline Body sceneHead(uint32_t baseScore = 5, const std::array<int32_t, 5>& totals = {}) {
    Body b;
    b.u32(baseScore).u16(20).u32(7).u16(25).b(true).u32(600).u32(2).u16(11).u16(12).u16(13).i32x5(totals);
    return b;
}

}  // namespace testsupport
