#pragma once

#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "baohuang/models/core/GameClient.h"
#include "native/Records.h"

namespace baohuang {

// The catalogue of throwable items, table themes and head frames, and the two
// lookups over owned and worn items.
struct GameItems {
    struct Interactive {
        int _id;
        const char* name;
        int price;         // wealth per throw when none is owned
        const char* append;  // charm change for the digit sheet: "." plus, "/" minus
        const char* icon;
        const char* img;
        int64_t count = 0;  // owned, refreshed when the player card lists them
    };
    struct Worn {
        int eid;  // item id
        int rid;  // theme (themes only)
        int sid;  // equip slot
    };
    static constexpr int kThemeSlot = 23001;
    static constexpr int kHeadFrameSlot = 23002;

    static std::vector<Interactive>& interactive();
    static const std::vector<Worn>& _theme_ids();
    static const std::vector<Worn>& _avatar_head();
    // The animated layout of a head frame, "" for an unknown one.
    static std::string SS_AVATAR(int eid);
    // Self-use items: none are ever offered.
    static const std::vector<Interactive>& userself();

    // The local player's items by id.
    static std::map<int, native::UserItem> getUserItems();
    // Whether the seat wears that tool in that slot, unexpired: expiredTime 0
    // never expires, otherwise it must be later than now. Now is the room's
    // server time when the runtime gives one, else the device clock.
    static bool isUseItem(const GameClient& client, int chair, uint32_t toolId, uint32_t slotId);
    // The same at the visit's table (the game core's client).
    static bool isUseItem(int chair, uint32_t toolId, uint32_t slotId);
    static bool isUseItem(const std::vector<UserSlotToolInfo>& slots, uint32_t toolId, uint32_t slotId,
                          std::time_t now);
    static std::time_t now(const GameClient& client);
    static void initItems() {}
};

}  // namespace baohuang
