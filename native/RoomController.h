#pragma once

#include <memory>

#include "native/Event.h"
#include "native/Records.h"

namespace native {

class Runtime;

// Enters rooms: connects, creates the room session and starts the game package.
class RoomController : public ScriptObject {
public:
    enum EventType : int {
        EVENT_ENTER_GAMEBOX_ERROR = 1,     // (string text, bool flag)
        EVENT_ADD_RECHARGE_MESSAGE_LAYER,  // ()
        EVENT_ADD_UPDATA_ACCOUNT_LAYER,    // ()
        EVENT_SWITCH_TABLE_SCENE,          // ()
        EVENT_TYPE_COUNT
    };

    explicit RoomController(Runtime& rt) : ScriptObject("theRoomController"), _rt(rt) {}

    void TryEnterRoom(const std::shared_ptr<GameTreeNode>& node);
    void EnterRoom(const std::shared_ptr<RoomInfo>& room);
    void FastStartGame(const std::shared_ptr<GameTreeNode>& gameNode);
    void Reset();

    std::shared_ptr<RoomInfo> currentRoom() const { return _room; }

private:
    Runtime& _rt;
    std::shared_ptr<RoomInfo> _room;
};

}  // namespace native
