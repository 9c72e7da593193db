#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class EventCustom;
class Node;
}  // namespace engine

namespace native {
class TableUser;
}

namespace baohuang {

// The game events of the card table, by key. Listeners match on these names,
// so they stay as the table has always spelled them.
namespace GameEvents {
inline constexpr const char* E_GAME_INIT = "event_game_init";
inline constexpr const char* E_GAME_START = "event_game_start";
inline constexpr const char* E_GAME_END = "event_game_end";
inline constexpr const char* E_GAME_USER_COME = "event_game_user_come";
inline constexpr const char* E_GAME_USER_READY = "event_game_user_ready";
inline constexpr const char* E_GAME_USER_LEFT = "event_game_user_left";
inline constexpr const char* E_GAME_USER_CHAT = "event_game_user_chat";
inline constexpr const char* E_TABLE_USER_CHANGE = "event_user_change";
inline constexpr const char* E_TUOGUAN = "event_game_tuoguan";
inline constexpr const char* E_SHORTMSG = "event_game_shortmsg";
inline constexpr const char* E_DISCARD = "event_game_discard";
inline constexpr const char* E_GAMEPLAY = "event_game_gameplay";
inline constexpr const char* E_USERRANK = "event_game_userrank";
inline constexpr const char* E_FRIENDCARD = "event_game_friendcard";
inline constexpr const char* E_PASS = "event_game_pass";
inline constexpr const char* E_OUTCARD = "event_game_outcard";
inline constexpr const char* E_GAME_RESULT = "event_game_result";
inline constexpr const char* E_HIDE_END_CARD = "event_game_hide_endcard";
inline constexpr const char* E_USER_OFFLINE = "event_user_offline";
inline constexpr const char* E_USER_RECCONNECT = "event_user_reconnect";
inline constexpr const char* E_DENG_JI = "event_deng_ji";
inline constexpr const char* E_FAN = "event_fan";
inline constexpr const char* E_DU = "event_du";
inline constexpr const char* E_GUARD = "event_guard";
inline constexpr const char* E_KICK = "event_kick";
inline constexpr const char* E_PROTECT_REVOLT_RESULT = "event_protect_revolt";
inline constexpr const char* E_PROTECT_REVOLT_SINGLE = "event_protect_signle";
inline constexpr const char* E_REVOLT_SINGLE = "event_revolt_single";
inline constexpr const char* E_HIDE_RESULT = "event_hide_result";
inline constexpr const char* E_SHOW_CHAT = "event_show_chat";
inline constexpr const char* E_SHOW_USERINFO = "event_show_userinfo";
inline constexpr const char* E_HIDE_USERINFO = "event_hide_userinfo";
inline constexpr const char* E_SHOW_DISMISS_BOX = "event_show_dismiss_box";
inline constexpr const char* E_SELECTED_CARD = "event_selected_card";
inline constexpr const char* E_BOX_DISMISS = "event_box_dismiss";
inline constexpr const char* E_BOX_RESULT = "event_box_result";
inline constexpr const char* E_TOUCH_SHOW_BOX_RESULT = "event_touch_show_result";
inline constexpr const char* E_START_JINGONG = "event_game_start_jingong";
inline constexpr const char* E_START_HUANGONG = "event_game_start_huangong";
inline constexpr const char* E_JINGONG = "event_game_jingong";
inline constexpr const char* E_HUANGONG = "event_game_huangong";
inline constexpr const char* E_JINGONG_END = "event_game_jingong_end";
inline constexpr const char* E_ALL_USE_TOOLS = "event_all_use_tools";
inline constexpr const char* E_STAND_UP_REQ = "event_game_stand_up_req";
inline constexpr const char* E_STAND_UP_ANS = "event_game_stand_up_ans";
inline constexpr const char* E_REQ_SHOWDISMISS = "event_req_showdismiss";
inline constexpr const char* E_FLAG_BOX_DISMISS = "event_flag_box_dismiss";
inline constexpr const char* E_EVENT_AUTO = "event_game_auto";
inline constexpr const char* E_EVENT_CARDVIEW_STYLE = "event_cardview_style";
inline constexpr const char* E_EVENT_RESET = "event_reset";
inline constexpr const char* E_EVENT_REINIT = "event_reinit";
inline constexpr const char* E_EVENT_ON_RET_CLOSED = "event_on_ret_closed";
inline constexpr const char* E_EVENT_KICKED_BY_SYS = "event_on_kicked_by_sys";
inline constexpr const char* E_EVENT_INTERACTIVE_ITEM2 = "event_interactive_item2";
inline constexpr const char* E_EVENT_UPDATE_QUEST_PROGRESS = "event_update_quest_progress";
inline constexpr const char* E_EVENT_WEB_TASK = "event_web_task";
inline constexpr const char* E_EVENT_WEB_TASK_REWARD = "event_web_task_reward";
inline constexpr const char* E_EVENT_TASK_REWARD_UPDATE = "event_task_reward_update";
inline constexpr const char* E_EVENT_USER_SITDOWN = "event_user_sitdown";
inline constexpr const char* E_EVENT_USER_INFO_CHANGE = "event_user_info_change";
inline constexpr const char* E_EVENT_ON_JHG_CARD_ANIM_END = "event_on_jhg_card_anim_end";
inline constexpr const char* E_EVENT_UPDATE_WEALTH = "event_update_wealth";
inline constexpr const char* E_EVENT_UPDATE_CHARM = "event_update_charm";
inline constexpr const char* E_EVENT_UPDATE_SCORE = "event_update_score";
}  // namespace GameEvents

// The voice module's event travels on the same dispatcher but is not one of
// the table's game events.
inline constexpr const char* kVoiceEvent = "event_voice";

// Payloads. A listener reads one with event->getUserDataAs<T>(); events
// without a payload carry an empty std::any.
using TablePlayer = std::shared_ptr<native::TableUser>;

// E_GAME_USER_COME, E_GAME_USER_READY, E_EVENT_USER_INFO_CHANGE: the user.
using UserPayload = TablePlayer;
// E_GAME_USER_LEFT, E_USER_OFFLINE, E_USER_RECCONNECT: a chair.
struct ChairPayload {
    int chair = 0;
};
// E_SHOW_USERINFO, E_HIDE_USERINFO: a view index.
struct ViewIndexPayload {
    int view = 0;
};
struct UserChatPayload {  // E_GAME_USER_CHAT
    std::string text;
    int chair = 0;
};
struct TuoGuanPayload {  // E_TUOGUAN
    int chairId = 0;
    bool tuoGuan = false;
};
struct ShortMsgPayload {  // E_SHORTMSG
    int chairId = 0;
    int msgType = 0;
};
struct PassPayload {  // E_PASS
    int curChairID = 0;  // now to act
    int chairiD = 0;     // passed
};
struct OutCardPayload {  // E_OUTCARD
    int chairId = 0;
    std::vector<uint8_t> cardList;
    bool gameEnd = false;
};
struct GameResultPayload {  // E_GAME_RESULT
    int reason = 0;
    std::vector<int64_t> scores;  // by chair
};
// E_DENG_JI: the list's first item has always been empty; the second is
// whether the candidate became emperor.
struct DengJiPayload {
    std::monostate first;
    bool ascended = false;
};
struct KickPayload {  // E_KICK
    int chair = 0;
    bool flag = false;
};
struct ProtectRevoltResultPayload {  // E_PROTECT_REVOLT_RESULT
    bool guardProtectsOpenly = false;
    bool commonersRevolt = false;
};
struct RevoltSinglePayload {  // E_REVOLT_SINGLE
    int chair = 0;
};
struct BoxDismissPayload {  // E_BOX_DISMISS
    int err = 0;
};
struct StandUpReqPayload {  // E_STAND_UP_REQ
    TablePlayer user;
    std::string msg;
};
struct StandUpAnsPayload {  // E_STAND_UP_ANS
    int answer = 0;  // 1 refused
    TablePlayer disagreeUser;
};
struct InteractiveItemUse {
    int fromChair = 0;
    int toChair = 0;
    int itemId = 0;
};
struct InteractiveItem2Payload {  // E_EVENT_INTERACTIVE_ITEM2
    int result_ = 0;
    std::optional<InteractiveItemUse> data_;  // only when result_ is 0
};
// A short banner over the table that the model asks for and the item layer
// shows (the model makes no views). Like the voice event, it is a name of
// its own beside the table's.
inline constexpr const char* kShowTipEvent = "event_show_tip";
struct ShowTipPayload {  // kShowTipEvent
    std::string text;
};
struct WebTaskRewardPayload {  // E_EVENT_WEB_TASK_REWARD
    nlohmann::json answer;
};
struct SitDownPayload {  // E_EVENT_USER_SITDOWN
    int code = 0;  // 0 seated
};
struct UserUpdatePayload {  // E_EVENT_UPDATE_WEALTH, E_EVENT_UPDATE_SCORE
    TablePlayer user;
};
// For the events without a payload in the table below.
struct NoPayload {};

struct GameEventInfo {
    const char* key;
    const char* name;
    std::type_index payload;
};
// All 64 game events in table order, each with the type its posts carry.
const std::vector<GameEventInfo>& gameEventTable();
// The name of a key ("E_GAME_START"), or empty for an unknown key.
std::string_view gameEventName(std::string_view key);

using GameEventMethod = std::function<void(engine::EventCustom*)>;

// Adds a listener for the named event bound to the node: it hears posts while
// the node is in the running scene, front-most node first, and ends with the
// node. Adding twice gives two calls per post.
void addEvent(const std::string& name, engine::Node* node, GameEventMethod method);

template <typename T>
void addEvent(const std::string& name, T* node, void (T::*method)(engine::EventCustom*)) {
    addEvent(name, static_cast<engine::Node*>(node), [node, method](engine::EventCustom* e) { (node->*method)(e); });
}

// Delivers the event synchronously to every active listener of the name; the
// listeners share the one payload object.
void postEvent(const std::string& name, std::any payload = {});

}  // namespace baohuang
