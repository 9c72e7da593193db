/*
 * Turns the number sent with a forced removal from the table into the key of the text to show,
 * through one switch with no state behind it. The registration at the end makes the type available
 * to the module loader by name.
 */
#include "baohuang/models/core/GameDefine.h"

#include <memory>

#include "engine/base/ModuleRegistry.h"

namespace baohuang {

// Each result views a string literal, so the caller may keep it for as long as the program runs
// without copying it.
std::string_view GameDefine::kickTextKey(int code) {
    switch (code) {
        case KICKED_OUT_TABLE_LESSTHANROOMMINSCORE:
            return "STRING_FRAME_TABLE_LESSTHANROOMMINSCORE";
        case KICKED_OUT_TABLE_GREATERTHANROOMMAXSCORE:
            return "STRING_FRAME_TABLE_GREATERTHANROOMMAXSCORE";
        case KICKED_OUT_TABLE_LOCK_WEALTH_FAILURE:
            return "STRING_FRAME_TABLE_LOCK_WEALTH_FAILURE";
        case KICKED_OUT_TABLE_PLAYER_LEFT:
            return "STRING_FRAME_TABLE_PLAYER_LEFT";
        case KICKED_OUT_TABLE_MIN_ROUND_COMPLETED:
            return "STRING_FRAME_TABLE_MIN_ROUND_COMPLETED";
        case KICKED_OUT_TABLE_LESSTHANROOMMINROUND:
            return "STRING_FRAME_TABLE_LESSTHANROOMMINROUND";
        case KICKED_OUT_TABLE_GREATERTHANROOMMAXROUND:
            return "STRING_FRAME_TABLE_GREATERTHANROOMMAXROUND";
        case KICKED_OUT_TABLE_LESSTHANTABLEMINSCORE:
            return "STRING_FRAME_TABLE_LESSTHANTABLEMINSCORE";
        case KICKED_OUT_TABLE_GREATERTHANTABLEMAXSCORE:
            return "STRING_FRAME_TABLE_GREATERTHANTABLEMAXSCORE";
        // From here on several keys do not echo the constant's name, so a key cannot be built from
        // the name and each pair has to be written out.
        case KICKED_OUT_TABLE_HAS_PARTY_MEMBER_CANNOT_SIT:
            return "STRING_FRAME_NOT_SUITFORTABLE";
        case KICKED_OUT_TABLE_NO_PLAY_WEALTH_RIGHT:
            return "STRING_FRAME_SIT_DOWN_ERR_NO_PLAY_WEALTH_RIGHT";
        case KICKED_OUT_TABLE_NO_PLAY_RIGHT:
            return "STRING_FRAME_TABLE_NO_PLAY_RIGHT";
        case KICKED_OUT_TABLE_LONG_TIME_NO_GAME:
            return "STRING_FRAME_NOT_STARTFORTIME";
        case KICKED_OUT_TABLE_ROOM_CLOSED:
            return "STRING_FRAME_BOX_CLOSE";
        case KICKED_OUT_TABLE_BOX_PREDISMISS:
            return "STRING_FRAME_BOX_TABLE_PREDISMISS";
        case KICKED_OUT_TABLE_UNKNOWN:
            return "STRING_FRAME_BOX_ISKICKEDB_UNKNOWN";
        // Code 255 has its own text above, while 0, 16 or a negative number ends here, so the
        // result is never empty.
        default:
            return "STRING_FRAME_KICKED_OUT_BY_SYSTEM";
    }
}

// A constant module holds no state; registering it lets the loader answer that it exists.
VESK_REGISTER_MODULE("baohuang.models.core.GameDefine", GameDefine,
                     [](const engine::ModuleArgs&) { return std::make_shared<GameDefine>(); });

}  // namespace baohuang
