/*
 * Builds the server's packets: each function opens a Writer on a sub-opcode, chains the fields and
 * takes the packet out with done(). The order of the calls is the layout on the wire, since
 * nothing names or tags a field, so a call moved or given another width shifts all that follows it
 * for the reader. Packets without fields are constructed directly.
 */
#include "native/sim/table/TablePackets.h"

#include "native/table/ByteArchive.h"

namespace sim::packets {

using native::ByteArchive;
using native::ClientPacket;

namespace {

// Writes into a packet of one sub-opcode.
class Writer {
public:
    // The archive is built on _p, so _p must stay declared before _ar: members are initialised in
    // the order of their declaration.
    explicit Writer(int sub) : _p(0, 0, sub), _ar(_p, ByteArchive::ENCODE_GB2312) {}
    Writer& u8(int v) {
        _ar.WriteUInt8(static_cast<uint8_t>(v));
        return *this;
    }
    // Keeps the low 16 bits. NO_CHAIR, 65535, just fits and goes out as it is.
    Writer& u16(int v) {
        _ar.WriteUInt16(static_cast<uint16_t>(v));
        return *this;
    }
    Writer& u32(uint32_t v) {
        _ar.WriteUInt32(v);
        return *this;
    }
    Writer& i32(int32_t v) {
        _ar.WriteInt32(v);
        return *this;
    }
    Writer& b(bool v) {
        _ar.WriteBoolean(v);
        return *this;
    }
    // A 16-bit count, then one byte per card; an empty list is the count 0 alone.
    Writer& cards(const Cards& list) {
        u16(static_cast<int>(list.size()));
        for (const uint8_t c : list) u8(c);
        return *this;
    }
    Writer& info(const PlayInfo& i) { return u8(i.keyCount).u8(i.keyValue).u8(i.jokerCount).u8(i.topJoker); }
    // Writes five values with no count before them, as the reader knows the number of seats. The
    // writer comes as a member pointer, so the same loop serves numbers, flags and whole card
    // lists.
    template <typename T, typename F>
    Writer& x5(const std::array<T, 5>& v, F write) {
        for (const T& x : v) (this->*write)(x);
        return *this;
    }
    // Returns the packet by value, so it outlives the temporary Writer a chain runs on.
    ClientPacket done() { return _p; }

private:
    ClientPacket _p;
    ByteArchive _ar;
};

}  // namespace

ClientPacket gameStart(uint32_t baseScore, int candidate, const Cards& hand, const std::array<int, 5>& counts) {
    return Writer(opcode::SUB_S_GAME_START).u32(baseScore).u16(candidate).cards(hand).x5(counts, &Writer::u16).done();
}

ClientPacket shortMsg(int chair, int number) {
    return Writer(opcode::SUB_S_SHORT_MSG).u16(chair).u8(number).done();
}

ClientPacket tuoGuan(int chair, bool on) {
    return Writer(opcode::SUB_S_TUO_GUAN).u16(chair).b(on).done();
}

ClientPacket outCard(int next, int chair, const Cards& cards, bool gameEnd, const PlayInfo& info) {
    return Writer(opcode::SUB_S_OUT_CARD).u16(next).u16(chair).cards(cards).b(gameEnd).info(info).done();
}

ClientPacket pass(int next, int passer, int turnWin) {
    return Writer(opcode::SUB_S_PASS).u16(next).u16(passer).u16(turnWin).done();
}

ClientPacket gameEnd(int reason, const std::array<Cards, 5>& remaining, const std::array<int32_t, 5>& scores,
                     const std::array<int32_t, 5>& totals) {
    Writer w(opcode::SUB_S_GAME_END);
    w.u8(reason).x5(remaining, &Writer::cards);
    return w.x5(scores, &Writer::i32).x5(totals, &Writer::i32).done();
}

ClientPacket updateRank(const std::array<int, 5>& ranks) {
    return Writer(opcode::SUB_S_UPDATE_RANK).x5(ranks, &Writer::u8).done();
}

// Shares its sub-opcode with abdicated; the leading flag, true here and false there, tells the
// reader which fields follow.
ClientPacket ascended(int king, const Cards& extras) {
    return Writer(opcode::SUB_S_DENGJI).b(true).u16(king).cards(extras).done();
}

// The empty card list still writes its count of 0, which keeps its place before the leaving card.
ClientPacket abdicated(int next, int chair, uint8_t leavingCard) {
    return Writer(opcode::SUB_S_DENGJI).b(false).u16(next).u16(chair).cards({}).u8(leavingCard).done();
}

ClientPacket protectRevoltResult(bool guardProtectWay, bool farmersRevolt) {
    return Writer(opcode::SUB_S_PROTECT_REVOLT_RESULT).b(guardProtectWay).b(farmersRevolt).done();
}

ClientPacket kickResult(int chair, bool kick) {
    return Writer(opcode::SUB_S_KICK_RESULT).u16(chair).b(kick).done();
}

ClientPacket protectRevoltSingle() {
    return ClientPacket(0, 0, opcode::SUB_S_PROTECT_REVLOT_SINGLE);
}

ClientPacket gamePlay() {
    return ClientPacket(0, 0, opcode::SUB_S_GAME_PLAY);
}

ClientPacket guardInfo(int guard) {
    return Writer(opcode::SUB_S_GUARD_INFO).u16(guard).done();
}

ClientPacket revoltSingle(int chair) {
    return Writer(opcode::SUB_S_REVOLT_SINGLE).u16(chair).done();
}

ClientPacket allUseTool() {
    Writer w(opcode::SUB_S_ALL_USE_TOOL);
    // Each zero is the 16-bit count of an empty list.
    for (int c = 0; c < rules::SEATS; ++c) w.u16(0);
    return w.done();
}

// The fields follow the wire's order, not that of the structs: boxMode, declared last in
// SceneHead, goes out before the phase times. With a null round the packet ends after the totals.
ClientPacket scenePacket(const SceneHead& h, const SceneRound* r) {
    Writer w(0);
    w.u32(h.baseScore).u16(h.readyTime).u32(h.fee).u16(h.outCardTime).b(h.boxMode).u32(10).u32(0);
    w.u16(h.ascendTime).u16(h.protectRevoltTime).u16(h.kickTime).x5(h.totals, &Writer::i32);
    if (!r) return w.done();
    w.x5(r->tuoGuan, &Writer::b).u16(r->curKing).u16(r->cur).u16(r->king).info(r->trick).u16(r->turnWin);
    w.cards(r->myHand).x5(r->counts, &Writer::u16).x5(r->outCards, &Writer::cards);
    w.x5(r->ranks, &Writer::u8).x5(r->outStatus, &Writer::u8).b(r->guardProtectWay).b(r->farmersRevolt);
    w.u16(r->guard).u16(r->leftTime).x5(r->revolt, &Writer::b).x5(r->kick, &Writer::b);
    return w.done();
}

}  // namespace sim::packets
