/*
 * Maps chairs to screen places as the local player sees them and back, and derives a few answers
 * from the room session's state. The two mappings undo each other for valid seats, and -1 stands
 * for no place or no chair.
 */
#include "baohuang/models/GameClientEx.h"

#include <memory>

#include "baohuang/models/core/GameShare.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"

namespace baohuang {

int GameClient::chairToView(int chair) const {
    return chairToView(chair, myChair());
}

int GameClient::chairToView(int chair, int base) const {
    if (base == GameShare::INVALID_CHAIR_ID) {
        engine::cclog("GameClient:chairToView invalid chairId");
        return -1;
    }
    // A chair that is no seat has no place on screen; callers skip -1.
    if (chair < 0 || chair >= GameShare::GAME_PLAYER || base < 0 || base >= GameShare::GAME_PLAYER) return -1;
    // Adding GAME_PLAYER keeps the left side from going negative, since % keeps the sign in C++.
    // With four seats, chair 1 seen from chair 3 is (1 - 3 + 4) % 4 = 2.
    return (chair - base + GameShare::GAME_PLAYER) % GameShare::GAME_PLAYER;
}

int GameClient::viewToChair(int view) const {
    const int me = myChair();
    if (me == GameShare::INVALID_CHAIR_ID) return -1;
    if (view < 0 || view >= GameShare::GAME_PLAYER) return -1;
    // The way back: with four seats, view 2 for a player on chair 3 is (2 + 3 + 4) % 4 = chair 1.
    return (view + me + GameShare::GAME_PLAYER) % GameShare::GAME_PLAYER;
}

bool GameClient::isInFrameResume() const {
    return GetGameScene() != GameShare::GAME_SCENE_FREE;
}

CardTypeInfo GameClient::GetTurnWinCardInfo() const {
    // Guards the four reads below; a record of another length gives a default CardTypeInfo.
    if (_turnWinCardInfo.size() != 4) return {};
    return CardTypeInfo{_turnWinCardInfo[0], _turnWinCardInfo[1], _turnWinCardInfo[2], _turnWinCardInfo[3]};
}

std::optional<std::string> GameClient::getShareLink() const {
    if (!GetBoxMode()) return std::nullopt;
    // Without a box id the boxid parameter stays in the link with an empty value.
    std::string link = _share.site + "wx/wx_fx.html?gameid=" + std::to_string(GameShare::GAME_ID) +
                       "&appid=" + std::to_string(_share.appId) +
                       "&boxid=" + (_share.boxId ? std::to_string(*_share.boxId) : std::string()) +
                       "&command=entergamebox";
    return link;
}

VESK_REGISTER_MODULE("baohuang.models.GameClientEx", GameClient, [](const engine::ModuleArgs& a) {
    return std::make_shared<GameClient>(engine::moduleArg<std::shared_ptr<native::RoomSession>>(a, 0));
});

}  // namespace baohuang
