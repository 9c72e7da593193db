/*
 * Keeps the fixed item tables and answers whether a seat wears a given tool. The wear checks
 * funnel into the overload that scans slot records against a given time; the others supply the
 * client, the seat's records and the clock. The table of throwables is one mutable object shared
 * by its callers, unlike the const theme and head frame lists.
 */
#include "baohuang/views/GameItems.h"

#include "baohuang/models/DebugLog.h"
#include "baohuang/models/GameCore.h"
#include "engine/text/Clock.h"
#include "native/Myself.h"
#include "native/RoomSession.h"
#include "native/Runtime.h"

namespace baohuang {

// Built on the first call. The entries leave out count, so it starts at 0, and a value written
// through the returned reference is seen by later callers.
std::vector<GameItems::Interactive>& GameItems::interactive() {
    static std::vector<Interactive> items{
        {1011, "点赞", 100, ".1", "1011_icon.png", "1011"}, {1012, "鸡蛋", 100, "/1", "1012_icon.png", "1012"},
        {1013, "鲜花", 200, ".2", "1013_icon.png", "1013"}, {1014, "板砖", 200, "/2", "1014_icon.png", "1014"},
        {1015, "爱心", 300, ".3", "1015_icon.png", "1015"}, {1016, "手雷", 300, "/3", "1016_icon.png", "1016"},
    };
    return items;
}

// Two item ids can lead to one theme: 2101 and 2501 both give 2101.
const std::vector<GameItems::Worn>& GameItems::_theme_ids() {
    static const std::vector<Worn> themes{
        {2101, 2101, kThemeSlot}, {2501, 2101, kThemeSlot}, {2102, 2102, kThemeSlot}, {2502, 2102, kThemeSlot}};
    return themes;
}

const std::vector<GameItems::Worn>& GameItems::_avatar_head() {
    static const std::vector<Worn> heads{
        {2201, 0, kHeadFrameSlot}, {2601, 0, kHeadFrameSlot}, {2202, 0, kHeadFrameSlot}, {2602, 0, kHeadFrameSlot}};
    return heads;
}

// Must be kept in step with _avatar_head: a frame added there without a case here gets no layout.
std::string GameItems::SS_AVATAR(int eid) {
    switch (eid) {
        case 2201:
        case 2601:
            return "baohuang/animation/ani_head_frame/ani_head_spring.csb";
        case 2202:
        case 2602:
            return "baohuang/animation/ani_head_frame/ani_head_dog.csb";
        default:
            return "";
    }
}

const std::vector<GameItems::Interactive>& GameItems::userself() {
    static const std::vector<Interactive> none;
    return none;
}

// Builds a separate map, so adding or erasing entries in it leaves the player's own map unchanged.
std::map<int, native::UserItem> GameItems::getUserItems() {
    std::map<int, native::UserItem> out;
    for (const auto& [id, item] : native::theMyself().GetItemMap()) {
        // Counts are the player's holdings: debug output only.
        debugLog("item id:" + std::to_string(id) + " count:" + std::to_string(item.count));
        out[id] = item;
    }
    return out;
}

std::time_t GameItems::now(const GameClient& client) {
    if (const auto& session = client.GetRoomSession()) {
        // A server time of zero or less counts as not given and falls through to the device clock.
        const auto server = session->GetServerTime();
        if (server.msec > 0) return static_cast<std::time_t>(server.seconds());
    }
    return engine::Clock::time();
}

// An expired match does not end the scan, because a later record for the same tool and slot may
// still be valid.
bool GameItems::isUseItem(const std::vector<UserSlotToolInfo>& slots, uint32_t toolId, uint32_t slotId,
                          std::time_t now) {
    for (const auto& s : slots) {
        if (s.slotId != slotId || s.toolId != toolId) continue;
        // The moment of expiry itself is already too late: with now at 1000, an expiredTime of
        // 1000 fails and 1001 passes.
        if (s.expiredTime == 0 || static_cast<std::time_t>(s.expiredTime) > now) return true;
    }
    return false;
}

bool GameItems::isUseItem(const GameClient& client, int chair, uint32_t toolId, uint32_t slotId) {
    return isUseItem(client.GetUserSlotToolInfo(chair), toolId, slotId, now(client));
}

}  // namespace baohuang

namespace baohuang {

// The game core must already hold a client, since it is dereferenced here.
bool GameItems::isUseItem(int chair, uint32_t toolId, uint32_t slotId) {
    return isUseItem(*GameCore::getInstance()->getClient(), chair, toolId, slotId);
}

}  // namespace baohuang
