#include "native/RoomController.h"

#include "engine/base/Log.h"
#include "native/Defines.h"
#include "native/Runtime.h"

namespace native {

namespace {
bool wealthFits(const RoomInfo& room, int64_t wealth) {
    if (room.GetScoreType() != ScoreType::WEALTH) return true;
    return wealth >= room.GetMinScore() && (room.GetMaxScore() <= 0 || wealth <= room.GetMaxScore());
}
}  // namespace

void RoomController::TryEnterRoom(const std::shared_ptr<GameTreeNode>& node) {
    _rt.callLog().record(objectName(), "TryEnterRoom", {std::to_string(node ? node->GetId() : 0)});
    auto room = _rt.scriptMgr().GetRoomInfoPtr(node);
    if (!room) {
        engine::cclog("native: TryEnterRoom without a room node");
        return;
    }
    EnterRoom(room);
}

void RoomController::EnterRoom(const std::shared_ptr<RoomInfo>& room) {
    _rt.callLog().record(objectName(), "EnterRoom", {std::to_string(room ? room->GetId() : 0)});
    if (!room) return;
    if (room->GetScoreType() == ScoreType::WEALTH && _rt.myself().GetWealth() < room->GetMinScore()) {
        PostEvent(EVENT_ADD_RECHARGE_MESSAGE_LAYER);
        return;
    }
    engine::cclog("native: entering room " + std::to_string(room->GetId()) + " of game " +
                  std::to_string(room->GetGameId()));
    _room = room;
    auto session = _rt.sessionMgr().CreateRoomSession(room);
    if (!session) return;
    // The room knows the user only after its login, which carries the seat's
    // id and wealth to the table; it goes out right behind the connect, so
    // it is answered before anything the game asks once it runs.
    session->Connect(0);
    session->SendLoginWithToken(_rt.myself().GetId(), _rt.myself().GetSessionKey(), "",
                                _rt.appDelegate().getDeviceId());
    auto app = _rt.plazaController().getGameAppInfo(room->GetGameId());
    _rt.gameAppRuntime().startApp(app, session);
}

void RoomController::FastStartGame(const std::shared_ptr<GameTreeNode>& gameNode) {
    _rt.callLog().record(objectName(), "FastStartGame", {std::to_string(gameNode ? gameNode->GetId() : 0)});
    if (!gameNode) return;
    const int64_t wealth = _rt.myself().GetWealth();
    // The richest room of the game the user can afford: the highest entry
    // minimum among the rooms that take the user's wealth; on a tie the first
    // in tree order.
    std::shared_ptr<RoomInfo> best;
    std::vector<std::shared_ptr<GameTreeNode>> todo{gameNode};
    for (size_t i = 0; i < todo.size(); ++i) {
        const auto n = todo[i];  // a copy: the list grows below
        if (n->GetType() == GameDefine::GTI_ROOM) {
            auto room = _rt.objectMgr().GetRoom(n->GetData());
            if (room && room->GetScoreType() != ScoreType::MATCH && wealthFits(*room, wealth) &&
                (!best || room->GetMinScore() > best->GetMinScore()))
                best = room;
        }
        for (size_t c = 0; c < n->GetChildCount(); ++c) todo.push_back(n->GetChild(c));
    }
    if (best) {
        EnterRoom(best);
        return;
    }
    PostEvent(EVENT_ADD_RECHARGE_MESSAGE_LAYER);
}

void RoomController::Reset() {
    _rt.callLog().record(objectName(), "Reset");
    _room.reset();
}

}  // namespace native
