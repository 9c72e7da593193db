#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace baohuang {

// The game's numbers and small tables shared by the protocol client, the
// rules and the table views.
struct GameShare {
    static constexpr int GAME_ID = 528;
    static constexpr std::string_view GAME_NAME = "BAOHUANG";
    static constexpr std::string_view GAME_CN_NAME = "保皇";
    static constexpr int GAME_PLAYER = 5;
    static constexpr int HAND_CARD_COUNT = 33;

    static constexpr int INVALID_CHAIR_ID = 65535;
    static constexpr int INVALID_VIEW_ID = 65535;
    static constexpr int INVALID_INDEX_ID = 65535;

    // Countdown defaults in seconds, until the scene packet brings the room's own.
    static constexpr int TIME_WAIT_START = 30;
    static constexpr int TIME_WAIT_OUT_CARD = 30;
    static constexpr int TIME_WAIT_ASCEND = 10;
    static constexpr int TIME_WAIT_SHOW_REVOLT = 10;
    static constexpr int TIME_WAIT_KICK = 10;

    // Room option bit 27: a private box table.
    static constexpr uint32_t ROOM_OPT_GAMEBOX_TABLE = 134217728u;

    // Table scenes as the native frame keeps them.
    static constexpr int GAME_SCENE_FREE = 0;
    static constexpr int GAME_SCENE_PLAYING = 100;
    static constexpr int GAME_SCENE_ASCEND = 101;
    static constexpr int GAME_SCENE_PROTECT_REVOLT = 102;
    static constexpr int GAME_SCENE_KICK = 103;
    static constexpr int GAME_SCENE_OUT_CARD = 104;

    // Finishing ranks, in the order seats empty their hands.
    static constexpr int USER_RANK_NULL = 0;
    static constexpr int USER_RANK_FIRST = 1;
    static constexpr int USER_RANK_SECOND = 2;
    static constexpr int USER_RANK_THREE = 3;
    static constexpr int USER_RANK_FOURTH = 4;
    static constexpr int USER_RANK_TAIL = 5;

    // A seat's status in the current trick.
    static constexpr int USER_OUT_CARD_NULL = 0;
    static constexpr int USER_OUT_CARD_PASS = 1;
    static constexpr int USER_OUT_CARD_OUT = 2;

    // The reason byte of the round-end packet.
    struct GameEndReason {
        static constexpr int GER_NORMAL = 0;
        static constexpr int GER_DISMISS = 1;
        static constexpr int GER_USER_LEFT = 2;
    };

    struct en_ProtocolVersion {
        static constexpr int MOBILE_PROTO_GAME_VER_0 = 1;
        static constexpr int PC_PROTO_GAME_VER_0 = 100;
    };

    // The native message box.
    static constexpr int MSGBOX_TYPE_OK = 1;
    static constexpr int MSGBOX_TYPE_OK_CANCEL = 2;
    static constexpr int MSGBOX_RESULT_OK = 1;
    static constexpr int MSGBOX_RESULT_CANCEL = 2;

    // Result codes of the share plug-in.
    struct Share {
        static constexpr int kShareSuccess = 0;
        static constexpr int kShareFail = 1;
        static constexpr int kShareCancel = 2;
        static constexpr int kShareTimeOut = 3;
    };

    // The play layer and seat panels compare a finishing rank with
    // CARD_TYPE_NULL, so it must stay equal to USER_RANK_NULL.
    static constexpr int CARD_TYPE_NULL = 0;
    static constexpr int CARD_TYPE_SINGLE = 1;
    static constexpr int CARD_TYPE_PAIRS = 2;
    static constexpr int CARD_TYPE_THREE = 3;
    static constexpr int CARD_TYPE_BOMB = 4;

    // Kept from the four-seat layout; nothing at this table reads them.
    // "NULL" and the leading underscore of the message flags cannot be C++ names.
    struct ViewId {
        static constexpr int ME = 0;
        static constexpr int RIGHT = 1;
        static constexpr int TOP = 2;
        static constexpr int LEFT = 3;
        static constexpr int VIEW_NULL = -1;
    };
    static constexpr int MSG_FLAG_SHOWMASK = 15;
    static constexpr int MSG_FLAG_SHOW_INFO = 0;
    static constexpr int MSG_FLAG_SHOW_POPUP = 1;
    static constexpr int MSG_FLAG_SHOW_GAME = 2;
    static constexpr int MSG_FLAG_SHOW_TIP = 3;
    static constexpr int MSG_FLAG_SHOW_SCROLLER = 4;

    // Quick chat phrases, numbered from 1; the chat panel offers the first ten.
    static constexpr std::array<std::string_view, 11> chatString = {
        "等的都快睡着了",       "你凶什么！", "淡定！别慌", "炸弹留着带回家吗？", "动作快点~~", "对家，没料吗？",
        "形势已经被我看透了！", "哈哈！偷机", "霉运当头啊", "一手手慢慢出",       "逃哪里去~~"};

    // Phrase at position n (1..11), or empty outside the list.
    static constexpr std::string_view chatStringAt(int n) {
        return n >= 1 && n <= static_cast<int>(chatString.size()) ? chatString[n - 1] : std::string_view{};
    }
};

}  // namespace baohuang
