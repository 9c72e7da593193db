#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace native {
class GameTreeNode;
class RoomInfo;
}  // namespace native

// The room list's rules that need no screen.
namespace hall::RoomRules {

// True when a poor user gets the day's discount offer instead of the room:
// the relief fund is switched on and its information has come, and the
// user's wealth with the bank's is below both the room's minimum and the
// fund's threshold `Wealth`.
bool reliefOfferInstead(bool reliefSwitchedOff, const nlohmann::json& reliefInfo, int64_t wealth,
                        int64_t bankWealth, int64_t roomMinScore);

// What a child of the game node becomes in the room list.
enum class RoomButton {
    None,        // no button
    Room,        // enters the room
    FriendRoom,  // opens the private-room dialog
    Station,     // a fast-start station: fast-starts the game
};
// `shownOnChannel` is the black-channel test of the node. A node needs its
// room information; match rooms belong to the match list.
RoomButton roomButtonKind(const native::GameTreeNode& node, const native::RoomInfo* room, bool shownOnChannel);

std::string roomPicture(int64_t uiBehaveId);
// The badge of a room with an option other than 0; "" without one.
std::string roomBadge(int roomId, const std::optional<uint32_t>& option);
// The title picture of a game over its room list.
std::string gameTitlePicture(int gameId);
// Rooms that fit on one screen do not scroll.
inline constexpr size_t kRoomsWithoutScroll = 6;

}  // namespace hall::RoomRules
