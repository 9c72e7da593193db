/*
 * Connects the table's events to the engine's dispatcher: a static table lists key, dispatched
 * name and payload type, and thin functions add listeners and post. Control runs from postEvent
 * through the Director's dispatcher into the methods given to addEvent, with the payload
 * travelling as a std::any. Neither posting nor listening consults the table, so a payload of
 * another type is not caught here but shows up where a listener reads it. Names outside the table,
 * such as kVoiceEvent, pass the same way.
 */
#include "baohuang/models/GameEventEnum.h"

#include "engine/2d/Node.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"

namespace baohuang {

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// The language runs that initialisation once even when threads race for it.
const std::vector<GameEventInfo>& gameEventTable() {
    // NoPayload is a marker: a post without payload holds an empty std::any, whose type() is
    // typeid(void), so a check against this column has to treat it apart. Types must match
    // exactly, because std::any does not convert: UserPayload is an alias for the shared pointer
    // itself, while UserUpdatePayload is a struct around one.
    static const std::vector<GameEventInfo> table{
        {"E_GAME_INIT", GameEvents::E_GAME_INIT, typeid(NoPayload)},
        {"E_GAME_START", GameEvents::E_GAME_START, typeid(NoPayload)},
        {"E_GAME_END", GameEvents::E_GAME_END, typeid(NoPayload)},
        {"E_GAME_USER_COME", GameEvents::E_GAME_USER_COME, typeid(UserPayload)},
        {"E_GAME_USER_READY", GameEvents::E_GAME_USER_READY, typeid(UserPayload)},
        {"E_GAME_USER_LEFT", GameEvents::E_GAME_USER_LEFT, typeid(ChairPayload)},
        {"E_GAME_USER_CHAT", GameEvents::E_GAME_USER_CHAT, typeid(UserChatPayload)},
        {"E_TABLE_USER_CHANGE", GameEvents::E_TABLE_USER_CHANGE, typeid(NoPayload)},
        {"E_TUOGUAN", GameEvents::E_TUOGUAN, typeid(TuoGuanPayload)},
        {"E_SHORTMSG", GameEvents::E_SHORTMSG, typeid(ShortMsgPayload)},
        {"E_DISCARD", GameEvents::E_DISCARD, typeid(NoPayload)},
        {"E_GAMEPLAY", GameEvents::E_GAMEPLAY, typeid(NoPayload)},
        {"E_USERRANK", GameEvents::E_USERRANK, typeid(NoPayload)},
        {"E_FRIENDCARD", GameEvents::E_FRIENDCARD, typeid(NoPayload)},
        {"E_PASS", GameEvents::E_PASS, typeid(PassPayload)},
        {"E_OUTCARD", GameEvents::E_OUTCARD, typeid(OutCardPayload)},
        {"E_GAME_RESULT", GameEvents::E_GAME_RESULT, typeid(GameResultPayload)},
        {"E_HIDE_END_CARD", GameEvents::E_HIDE_END_CARD, typeid(NoPayload)},
        {"E_USER_OFFLINE", GameEvents::E_USER_OFFLINE, typeid(ChairPayload)},
        {"E_USER_RECCONNECT", GameEvents::E_USER_RECCONNECT, typeid(ChairPayload)},
        {"E_DENG_JI", GameEvents::E_DENG_JI, typeid(DengJiPayload)},
        {"E_FAN", GameEvents::E_FAN, typeid(NoPayload)},
        {"E_DU", GameEvents::E_DU, typeid(NoPayload)},
        {"E_GUARD", GameEvents::E_GUARD, typeid(NoPayload)},
        {"E_KICK", GameEvents::E_KICK, typeid(KickPayload)},
        {"E_PROTECT_REVOLT_RESULT", GameEvents::E_PROTECT_REVOLT_RESULT, typeid(ProtectRevoltResultPayload)},
        {"E_PROTECT_REVOLT_SINGLE", GameEvents::E_PROTECT_REVOLT_SINGLE, typeid(NoPayload)},
        {"E_REVOLT_SINGLE", GameEvents::E_REVOLT_SINGLE, typeid(RevoltSinglePayload)},
        {"E_HIDE_RESULT", GameEvents::E_HIDE_RESULT, typeid(NoPayload)},
        {"E_SHOW_CHAT", GameEvents::E_SHOW_CHAT, typeid(NoPayload)},
        {"E_SHOW_USERINFO", GameEvents::E_SHOW_USERINFO, typeid(ViewIndexPayload)},
        {"E_HIDE_USERINFO", GameEvents::E_HIDE_USERINFO, typeid(ViewIndexPayload)},
        {"E_SHOW_DISMISS_BOX", GameEvents::E_SHOW_DISMISS_BOX, typeid(NoPayload)},
        {"E_SELECTED_CARD", GameEvents::E_SELECTED_CARD, typeid(NoPayload)},
        {"E_BOX_DISMISS", GameEvents::E_BOX_DISMISS, typeid(BoxDismissPayload)},
        {"E_BOX_RESULT", GameEvents::E_BOX_RESULT, typeid(NoPayload)},
        {"E_TOUCH_SHOW_BOX_RESULT", GameEvents::E_TOUCH_SHOW_BOX_RESULT, typeid(NoPayload)},
        {"E_START_JINGONG", GameEvents::E_START_JINGONG, typeid(NoPayload)},
        {"E_START_HUANGONG", GameEvents::E_START_HUANGONG, typeid(NoPayload)},
        {"E_JINGONG", GameEvents::E_JINGONG, typeid(NoPayload)},
        {"E_HUANGONG", GameEvents::E_HUANGONG, typeid(NoPayload)},
        {"E_JINGONG_END", GameEvents::E_JINGONG_END, typeid(NoPayload)},
        {"E_ALL_USE_TOOLS", GameEvents::E_ALL_USE_TOOLS, typeid(NoPayload)},
        {"E_STAND_UP_REQ", GameEvents::E_STAND_UP_REQ, typeid(StandUpReqPayload)},
        {"E_STAND_UP_ANS", GameEvents::E_STAND_UP_ANS, typeid(StandUpAnsPayload)},
        {"E_REQ_SHOWDISMISS", GameEvents::E_REQ_SHOWDISMISS, typeid(NoPayload)},
        {"E_FLAG_BOX_DISMISS", GameEvents::E_FLAG_BOX_DISMISS, typeid(NoPayload)},
        {"E_EVENT_AUTO", GameEvents::E_EVENT_AUTO, typeid(NoPayload)},
        {"E_EVENT_CARDVIEW_STYLE", GameEvents::E_EVENT_CARDVIEW_STYLE, typeid(NoPayload)},
        {"E_EVENT_RESET", GameEvents::E_EVENT_RESET, typeid(NoPayload)},
        {"E_EVENT_REINIT", GameEvents::E_EVENT_REINIT, typeid(NoPayload)},
        {"E_EVENT_ON_RET_CLOSED", GameEvents::E_EVENT_ON_RET_CLOSED, typeid(NoPayload)},
        {"E_EVENT_KICKED_BY_SYS", GameEvents::E_EVENT_KICKED_BY_SYS, typeid(NoPayload)},
        {"E_EVENT_INTERACTIVE_ITEM2", GameEvents::E_EVENT_INTERACTIVE_ITEM2, typeid(InteractiveItem2Payload)},
        {"E_EVENT_UPDATE_QUEST_PROGRESS", GameEvents::E_EVENT_UPDATE_QUEST_PROGRESS, typeid(NoPayload)},
        {"E_EVENT_WEB_TASK", GameEvents::E_EVENT_WEB_TASK, typeid(NoPayload)},
        {"E_EVENT_WEB_TASK_REWARD", GameEvents::E_EVENT_WEB_TASK_REWARD, typeid(WebTaskRewardPayload)},
        {"E_EVENT_TASK_REWARD_UPDATE", GameEvents::E_EVENT_TASK_REWARD_UPDATE, typeid(NoPayload)},
        {"E_EVENT_USER_SITDOWN", GameEvents::E_EVENT_USER_SITDOWN, typeid(SitDownPayload)},
        {"E_EVENT_USER_INFO_CHANGE", GameEvents::E_EVENT_USER_INFO_CHANGE, typeid(UserPayload)},
        {"E_EVENT_ON_JHG_CARD_ANIM_END", GameEvents::E_EVENT_ON_JHG_CARD_ANIM_END, typeid(NoPayload)},
        {"E_EVENT_UPDATE_WEALTH", GameEvents::E_EVENT_UPDATE_WEALTH, typeid(UserUpdatePayload)},
        {"E_EVENT_UPDATE_CHARM", GameEvents::E_EVENT_UPDATE_CHARM, typeid(NoPayload)},
        {"E_EVENT_UPDATE_SCORE", GameEvents::E_EVENT_UPDATE_SCORE, typeid(UserUpdatePayload)},
    };
    return table;
}

// Takes the constant's identifier, not the dispatched name: "E_TABLE_USER_CHANGE" gives
// "event_user_change", while "event_user_change" gives an empty view. The result points at a
// string literal, so it outlives the key passed in.
std::string_view gameEventName(std::string_view key) {
    for (const auto& e : gameEventTable()) {
        // Compares characters, case-sensitively, not addresses.
        if (key == e.key) return e.name;
    }
    return {};
}

void addEvent(const std::string& name, engine::Node* node, GameEventMethod method) {
    // The member-function overload in the header ends up here too; a null node stays null through
    // its cast and is caught. An empty std::function would otherwise throw std::bad_function_call
    // when a post calls it.
    if (!node || !method) {
        engine::cclogf("GameEventEnum: listener for %s without node or method is ignored", name.c_str());
        return;
    }
    auto listener = engine::EventListenerCustom::create(name, std::move(method));
    // Scene graph priority ties the listener's life to the node. The header's overload captures
    // the node as a raw pointer, so a listener that outlived it would call into a destroyed
    // object.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

// The listeners have run when this returns, so the caller sees their changes on its next line.
// Moving the std::any avoids copying the strings or vectors inside it.
void postEvent(const std::string& name, std::any payload) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, std::move(payload));
}

}  // namespace baohuang
