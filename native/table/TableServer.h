#pragma once

#include <cstdint>
#include <string>

#include "native/table/ClientPacket.h"

namespace native {

class RoomSessionTable;

// The table side of a room server: where the frame's requests go. The
// simulated table server implements it; answers come back through the
// deliver calls of RoomSessionTable, on the main loop.
class TableServer {
public:
    virtual ~TableServer() = default;
    // Answered by the scene packet (RoomSessionTable::deliverScenePacket).
    virtual void frameInit(RoomSessionTable& table, bool lookon, const ClientPacket& packet) = 0;
    virtual void gamePacket(RoomSessionTable& table, const ClientPacket& packet) = 0;
    virtual void getReady(RoomSessionTable& table) {}
    // Answered by EVENT_SAFE_STAND_UP.
    virtual void safeStandUp(RoomSessionTable& table) {}
    virtual void standUpReq(RoomSessionTable& table, const std::string& text) {}
    virtual void standUpAns(RoomSessionTable& table, int requesterChair, bool agree) {}
    // Echoed to every seat as EVENT_USER_CHAT.
    virtual void userChat(RoomSessionTable& table, int target, const std::string& text, int flags) {}
    virtual void useInteractiveItem(RoomSessionTable& table, int itemId, int64_t targetUserId, bool payWithWealth) {}
};

}  // namespace native
