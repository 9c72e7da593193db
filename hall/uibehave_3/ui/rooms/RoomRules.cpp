/*
 * Decides which button a game node gets and when the relief offer replaces entry, and builds
 * picture paths, all from the values passed in.
 */
#include "hall/uibehave_3/ui/rooms/RoomRules.h"

#include "native/Defines.h"
#include "native/Records.h"

namespace hall::RoomRules {

bool reliefOfferInstead(bool reliefSwitchedOff, const nlohmann::json& reliefInfo, int64_t wealth,
                        int64_t bankWealth, int64_t roomMinScore) {
    if (reliefSwitchedOff || !reliefInfo.is_object() || reliefInfo.empty()) return false;
    const auto threshold = reliefInfo.find("Wealth");
    if (threshold == reliefInfo.end() || !threshold->is_number()) return false;
    // Both comparisons are strict: wealth 300 and bank 200 with minimum 1000 and threshold 600
    // give the offer, but with threshold 500 they do not.
    const int64_t total = wealth + bankWealth;
    return total < roomMinScore && total < threshold->get<int64_t>();
}

RoomButton roomButtonKind(const native::GameTreeNode& node, const native::RoomInfo* room, bool shownOnChannel) {
    namespace GD = native::GameDefine;
    if (!room || !shownOnChannel) return RoomButton::None;
    if (node.GetType() == GD::GTI_STATION)
        return node.HasOption(GD::GT_NODE_OPT_FLAG_FAST_START) ? RoomButton::Station : RoomButton::None;
    // The match test precedes the game-box option, so a match room with that option still gets no
    // button.
    if (node.GetType() != GD::GTI_ROOM || room->GetScoreType() == native::ScoreType::MATCH) return RoomButton::None;
    return node.HasOption(GD::GT_NODE_OPT_SHOW_GAMEBOX) ? RoomButton::FriendRoom : RoomButton::Room;
}

std::string roomPicture(int64_t uiBehaveId) { return "images/Room3/room_" + std::to_string(uiBehaveId) + ".png"; }

std::string roomBadge(int roomId, const std::optional<uint32_t>& option) {
    if (!option || *option == 0) return {};
    // Room 12 with option 3 gives "images/Room3/option_12_3.png".
    return "images/Room3/option_" + std::to_string(roomId) + "_" + std::to_string(*option) + ".png";
}

std::string gameTitlePicture(int gameId) { return "images/addin/game/title/" + std::to_string(gameId) + ".png"; }

}  // namespace hall::RoomRules
