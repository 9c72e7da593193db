#pragma once

#include <string_view>

namespace baohuang {

// Why the server removed the user from the table: the code of the native
// frame's kicked-by-system event.
struct GameDefine {
    static constexpr int KICKED_OUT_TABLE_LESSTHANROOMMINSCORE = 1;
    static constexpr int KICKED_OUT_TABLE_GREATERTHANROOMMAXSCORE = 2;
    static constexpr int KICKED_OUT_TABLE_LOCK_WEALTH_FAILURE = 3;
    static constexpr int KICKED_OUT_TABLE_PLAYER_LEFT = 4;
    static constexpr int KICKED_OUT_TABLE_MIN_ROUND_COMPLETED = 5;
    static constexpr int KICKED_OUT_TABLE_LESSTHANROOMMINROUND = 6;
    static constexpr int KICKED_OUT_TABLE_GREATERTHANROOMMAXROUND = 7;
    static constexpr int KICKED_OUT_TABLE_LESSTHANTABLEMINSCORE = 8;
    static constexpr int KICKED_OUT_TABLE_GREATERTHANTABLEMAXSCORE = 9;
    static constexpr int KICKED_OUT_TABLE_HAS_PARTY_MEMBER_CANNOT_SIT = 10;
    static constexpr int KICKED_OUT_TABLE_NO_PLAY_WEALTH_RIGHT = 11;
    static constexpr int KICKED_OUT_TABLE_NO_PLAY_RIGHT = 12;
    static constexpr int KICKED_OUT_TABLE_LONG_TIME_NO_GAME = 13;
    static constexpr int KICKED_OUT_TABLE_ROOM_CLOSED = 14;
    static constexpr int KICKED_OUT_TABLE_BOX_PREDISMISS = 15;
    static constexpr int KICKED_OUT_TABLE_UNKNOWN = 255;

    // The GameString key of the message shown for a kick code; a code outside
    // the table gets the general kicked-by-system text.
    static std::string_view kickTextKey(int code);
};

}  // namespace baohuang
