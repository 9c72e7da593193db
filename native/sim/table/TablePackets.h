#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "native/sim/table/TableRules.h"
#include "native/table/ClientPacket.h"
#include "native/table/TableOpcodes.h"

namespace sim {

constexpr int NO_CHAIR = 65535;

// Sub-opcodes of the table protocol, the table the client reads too.
using opcode = native::TableOpcodes;

// Table scenes.
namespace scene {
constexpr int FREE = 0;
constexpr int ASCEND = 101;
constexpr int PROTECT_REVOLT = 102;
constexpr int KICK = 103;
constexpr int OUT_CARD = 104;
}  // namespace scene

// The fields every scene packet opens with: the room's figures and the
// table's running totals.
struct SceneHead {
    uint32_t baseScore = 1;
    int readyTime = 30;
    uint32_t fee = 0;
    int outCardTime = 30;
    int ascendTime = 10;
    int protectRevoltTime = 10;
    int kickTime = 10;
    std::array<int32_t, 5> totals{};
    // A private room's table (the game then counts scores, refuses auto-play
    // and offers the dismissal vote).
    bool boxMode = false;
};

// The round as one seat sees it, for the rest of a scene packet.
struct SceneRound {
    std::array<bool, 5> tuoGuan{};
    int curKing = NO_CHAIR, cur = NO_CHAIR, king = NO_CHAIR, turnWin = NO_CHAIR, guard = NO_CHAIR;
    PlayInfo trick;
    Cards myHand;
    std::array<int, 5> counts{};
    std::array<Cards, 5> outCards;
    std::array<int, 5> ranks{};
    std::array<int, 5> outStatus{};
    bool guardProtectWay = false, farmersRevolt = false;
    int leftTime = 0;
    std::array<bool, 5> revolt{};
    std::array<bool, 5> kick{};
};

// Server packets, field by field as the protocol client reads them.
namespace packets {
native::ClientPacket gameStart(uint32_t baseScore, int candidate, const Cards& hand, const std::array<int, 5>& counts);
native::ClientPacket shortMsg(int chair, int number);
native::ClientPacket tuoGuan(int chair, bool on);
native::ClientPacket outCard(int next, int chair, const Cards& cards, bool gameEnd, const PlayInfo& info);
native::ClientPacket pass(int next, int passer, int turnWin);
native::ClientPacket gameEnd(int reason, const std::array<Cards, 5>& remaining, const std::array<int32_t, 5>& scores,
                             const std::array<int32_t, 5>& totals);
native::ClientPacket updateRank(const std::array<int, 5>& ranks);
native::ClientPacket ascended(int king, const Cards& extras);
native::ClientPacket abdicated(int next, int chair, uint8_t leavingCard);
native::ClientPacket protectRevoltResult(bool guardProtectWay, bool farmersRevolt);
native::ClientPacket kickResult(int chair, bool kick);
native::ClientPacket protectRevoltSingle();
native::ClientPacket gamePlay();
native::ClientPacket guardInfo(int guard);
native::ClientPacket revoltSingle(int chair);
// No seat has tools at this table: five empty lists.
native::ClientPacket allUseTool();
// The playing part is written only when the round is under way.
native::ClientPacket scenePacket(const SceneHead& head, const SceneRound* round);
}  // namespace packets

}  // namespace sim
