/*
 * Finds the game's texts at run time, by the constant's name or by an item-use result number. Both
 * lookups answer a pointer into static storage, which the caller must not free and which stays
 * valid for the whole run, or nullptr when there is no such text.
 */
#include "baohuang/conf/GameString.h"

#include <map>
#include <memory>

#include "engine/base/ModuleRegistry.h"

namespace baohuang {

namespace {

// Makes the key from the constant's own spelling, so key and text can't drift apart, and a
// misspelt name fails to compile.
#define VESK_GAME_STRING(key) \
    { #key, &GameString::key }

// Built on the first call and shared afterwards. The entries are listed by hand: a constant added
// to the header stays unknown to get until it has a line here. STRING_USE_ITEM is an array,
// doesn't fit the value type, and is reached through useItemText instead.
const std::map<std::string_view, const std::string_view*>& byKey() {
    static const std::map<std::string_view, const std::string_view*> table = {
        VESK_GAME_STRING(STRING_34),
        VESK_GAME_STRING(STRING_35),
        VESK_GAME_STRING(STRING_36),
        VESK_GAME_STRING(STRING_40),
        VESK_GAME_STRING(STRING_41),
        VESK_GAME_STRING(STRING_42),
        VESK_GAME_STRING(STRING_50),
        VESK_GAME_STRING(STRING_51),
        VESK_GAME_STRING(STRING_52),
        VESK_GAME_STRING(STRING_53),
        VESK_GAME_STRING(STRING_54),
        VESK_GAME_STRING(STRING_55),
        VESK_GAME_STRING(STRING_56),
        VESK_GAME_STRING(STRING_57),
        VESK_GAME_STRING(STRING_60),
        VESK_GAME_STRING(STRING_TUOGUAN),
        VESK_GAME_STRING(STRING_TUOGUAN_TAP),
        VESK_GAME_STRING(STRING_FRAME_TABLE_LESSTHANROOMMINSCORE),
        VESK_GAME_STRING(STRING_FRAME_TABLE_GREATERTHANROOMMAXSCORE),
        VESK_GAME_STRING(STRING_FRAME_TABLE_LOCK_WEALTH_FAILURE),
        VESK_GAME_STRING(STRING_FRAME_TABLE_PLAYER_LEFT),
        VESK_GAME_STRING(STRING_FRAME_TABLE_MIN_ROUND_COMPLETED),
        VESK_GAME_STRING(STRING_FRAME_TABLE_LESSTHANROOMMINROUND),
        VESK_GAME_STRING(STRING_FRAME_TABLE_GREATERTHANROOMMAXROUND),
        VESK_GAME_STRING(STRING_FRAME_TABLE_LESSTHANTABLEMINSCORE),
        VESK_GAME_STRING(STRING_FRAME_TABLE_GREATERTHANTABLEMAXSCORE),
        VESK_GAME_STRING(STRING_FRAME_NOT_SUITFORTABLE),
        VESK_GAME_STRING(STRING_FRAME_SIT_DOWN_ERR_NO_PLAY_WEALTH_RIGHT),
        VESK_GAME_STRING(STRING_FRAME_TABLE_NO_PLAY_RIGHT),
        VESK_GAME_STRING(STRING_FRAME_NOT_STARTFORTIME),
        VESK_GAME_STRING(STRING_FRAME_BOX_CLOSE),
        VESK_GAME_STRING(STRING_FRAME_BOX_TABLE_PREDISMISS),
        VESK_GAME_STRING(STRING_FRAME_BOX_ISKICKEDB_UNKNOWN),
        VESK_GAME_STRING(STRING_FRAME_KICKED_OUT_BY_SYSTEM),
    };
    return table;
}

#undef VESK_GAME_STRING

}  // namespace

// Matches the whole name, case included. Placeholders come back unfilled, such as the %d in
// STRING_54, so the caller has to replace them.
const std::string_view* GameString::get(std::string_view key) {
    const auto& table = byKey();
    const auto it = table.find(key);
    return it == table.end() ? nullptr : it->second;
}

// Result codes count from 1 and the array from 0: n = 2 reads element 1, while 0 and 4 are turned
// away before the index is formed.
const std::string_view* GameString::useItemText(int n) {
    if (n < 1 || n > static_cast<int>(STRING_USE_ITEM.size())) return nullptr;
    return &STRING_USE_ITEM[static_cast<size_t>(n - 1)];
}

VESK_REGISTER_MODULE("baohuang.conf.GameString", GameString,
                     [](const engine::ModuleArgs&) { return std::make_shared<GameString>(); });

}  // namespace baohuang
