/*
 * Sits between a card table's event sources and its views: what the frame, the protocol client,
 * the room session and the hall bus report goes out again through postEvent. A row names an event
 * and a handler; the Get...Reg methods resolve the event to an id, RegisterAllHandle resolves the
 * handler, and DynamicRegist hooks a guarded wrapper into the source. createInstance has to run
 * before bindingSingal, because the client is built on the room session fetched there. Flags such
 * as _roundStarted, _kickedBySystem and _frameReset carry what one event learned to the handler of
 * a later one. Leaving runs through exitOnce, which asks the runtime a single time.
 */
#include "baohuang/models/GameCore.h"

#include "baohuang/models/VoiceModule.h"

#include <exception>
#include <unordered_map>

#include "baohuang/Loader.h"
#include "baohuang/models/GameEventEnum.h"
#include "baohuang/views/GameTaskMgr.h"
#include "engine/2d/Scene.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "hall/HallContext.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/lobby/NoviceBootLayer.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"
#include "native/Defines.h"
#include "native/MessageBoxLayer.h"
#include "native/Runtime.h"
#include "native/table/GameTable.h"
#include "native/table/TableUser.h"

namespace baohuang {

namespace {

using native::eventArg;
using Frame = native::GameFrame;
using UserPtr = std::shared_ptr<native::TableUser>;

// One event-to-handler pair, both by name. A new event needs a row here, its constant in the map
// of its kind and its handler in handlers(), spelled alike in each place. A constant that is not
// found drops the row without a word in build; an unknown handler name is logged in
// RegisterAllHandle.
struct Row {
    const char* constant;
    const char* handler;
};

// The registration tables: which event each handler hears, by the name of
// its constant in the native build.
constexpr Row kFrameRows[] = {
    {"FRAME_INIT_COMPLETE", "handleFrameInitComplete"},
    {"EVENT_USER_COME", "handleUserCome"},
    {"EVENT_USER_SIT", "handleUserSit"},
    {"EVENT_USER_READY", "handleUserReady"},
    {"EVENT_KICKED_BY_SYSTEM", "handleKickedBySystem"},
    {"EVENT_USER_LEFT", "handleUserLeft"},
    {"EVENT_USER_LOOKON", "handleUserLookon"},
    {"EVENT_USER_PLAY", "handleUserPlay"},
    {"EVENT_USER_OFFLINE", "handleUserOffline"},
    {"EVENT_USER_RECONNECTED", "handleUserReconnected"},
    {"EVENT_USER_UPDATE", "handleUserUpdate"},
    {"EVENT_USER_CHAT", "handleUserChat"},
    {"EVENT_GAME_DISMISS", "handleGameDismiss"},
    {"EVENT_PLAYER_CALL", "handlePlayerCall"},
    {"EVENT_KICKED_BY_MASTER", "handleKickedByMaster"},
    {"EVENT_KICKED_BY_USER", "handleKickedByUser"},
    {"EVENT_SAFE_STAND_UP", "handleSafeStandUp"},
    {"EVENT_STAND_UP_REQ", "handleStandUpReq"},
    {"EVENT_STAND_UP_ANS", "handleStandUpAns"},
    {"EVENT_SYS_MSG", "handleSysMsg"},
    {"EVENT_COMPLAIN", "handleComplatn"},
    {"EVENT_INTERACTIVE_ITEM2", "handleInteractiveItem2"},
    {"EVENT_FRAME_RESET", "handleReset"},
    {"EVENT_FRAME_REINIT", "handleReInit"},
};
// These ids go to registerGameEventHandler, the frame's to RegisterScriptHandler. The kinds are
// kept apart all the way through, so equal numbers in two tables do not collide.
constexpr Row kClientRows[] = {
    {"GAME_EVENT_GAME_START", "handleGameStart"},
    {"GAME_EVENT_TUO_GUAN", "handleTuoGuan"},
    {"GAME_EVENT_SHORT_MSG", "handleShortMsg"},
    {"GAME_EVENT_UPDATE_RANK", "handleUserRank"},
    {"GAME_EVENT_PASS", "handlePass"},
    {"GAME_EVENT_OUT_CARD", "handleOutCard"},
    {"GAME_EVENT_GAME_END", "handleGameEnd"},
    {"GAME_EVENT_DENGJI", "handleDengJi"},
    {"GAME_EVENT_GUARD_INFO", "handleGuardInfo"},
    {"GAME_EVENT_PROTECT_REVOLT_RESULT", "handleProtectRevoltResult"},
    {"GAME_EVENT_KICK", "handleKick"},
    {"GAME_EVENT_PROTECT_REVLOT_SINGLE", "handleProtectRevoltSingle"},
    {"GAME_EVENT_GAME_PLAY", "handleGamePlay"},
    {"GAME_EVENT_REVOLT_SINGLE", "handleRevoltSingle"},
};
// The room session outlives this table's interest in it and may already carry handlers for these
// ids, so DynamicRegist saves what it replaces for this kind alone.
constexpr Row kRoomRows[] = {
    {"USER_SITDOWN", "handleUserSitRet"},
    {"EVENT_UPDATE_QUEST_PROGRESS", "handleUpdateQuestProgress"},
    {"EVENT_CONNECT_CLOSED", "handleConnectClosed"},
};
// The one table without a constants map here: HallEventType::byName resolves the names, and a name
// it has no id for is left out.
constexpr Row kHallRows[] = {
    {"EVENT_TASK", "handleTask"},
    {"EVENT_TASK_ONE_KEY_COLLECTION", "handleTaskOneKeyCollection"},
};

using Constants = std::unordered_map<std::string_view, int>;

// Built on the first call and kept for the rest of the run. The string_view keys point at
// literals, so they stay valid; a key made from a temporary string would dangle.
const Constants& frameConstants() {
    static const Constants c{
        {"FRAME_INIT_COMPLETE", Frame::FRAME_INIT_COMPLETE},
        {"EVENT_FRAME_RESET", Frame::EVENT_FRAME_RESET},
        {"EVENT_FRAME_REINIT", Frame::EVENT_FRAME_REINIT},
        {"EVENT_USER_COME", Frame::EVENT_USER_COME},
        {"EVENT_USER_SIT", Frame::EVENT_USER_SIT},
        {"EVENT_USER_READY", Frame::EVENT_USER_READY},
        {"EVENT_USER_LEFT", Frame::EVENT_USER_LEFT},
        {"EVENT_USER_LOOKON", Frame::EVENT_USER_LOOKON},
        {"EVENT_USER_PLAY", Frame::EVENT_USER_PLAY},
        {"EVENT_USER_OFFLINE", Frame::EVENT_USER_OFFLINE},
        {"EVENT_USER_RECONNECTED", Frame::EVENT_USER_RECONNECTED},
        {"EVENT_USER_UPDATE", Frame::EVENT_USER_UPDATE},
        {"EVENT_KICKED_BY_SYSTEM", Frame::EVENT_KICKED_BY_SYSTEM},
        {"EVENT_USER_CHAT", Frame::EVENT_USER_CHAT},
        {"EVENT_GAME_DISMISS", Frame::EVENT_GAME_DISMISS},
        {"EVENT_STAND_UP_REQ", Frame::EVENT_STAND_UP_REQ},
        {"EVENT_STAND_UP_ANS", Frame::EVENT_STAND_UP_ANS},
        {"EVENT_INTERACTIVE_ITEM2", Frame::EVENT_INTERACTIVE_ITEM2},
        {"EVENT_SAFE_STAND_UP", Frame::EVENT_SAFE_STAND_UP},
        {"EVENT_PLAYER_CALL", Frame::EVENT_PLAYER_CALL},
        {"EVENT_KICKED_BY_MASTER", Frame::EVENT_KICKED_BY_MASTER},
        {"EVENT_KICKED_BY_USER", Frame::EVENT_KICKED_BY_USER},
        {"EVENT_SYS_MSG", Frame::EVENT_SYS_MSG},
        {"EVENT_COMPLAIN", Frame::EVENT_COMPLAIN},
    };
    return c;
}

// Keys have to match kClientRows letter for letter, including the spelling REVLOT. Correcting it
// on one side alone would make the lookup miss and the event go unheard.
const Constants& clientConstants() {
    static const Constants c{
        {"GAME_EVENT_GAME_START", GameClient::GAME_EVENT_GAME_START},
        {"GAME_EVENT_TUO_GUAN", GameClient::GAME_EVENT_TUO_GUAN},
        {"GAME_EVENT_SHORT_MSG", GameClient::GAME_EVENT_SHORT_MSG},
        {"GAME_EVENT_UPDATE_RANK", GameClient::GAME_EVENT_UPDATE_RANK},
        {"GAME_EVENT_PASS", GameClient::GAME_EVENT_PASS},
        {"GAME_EVENT_OUT_CARD", GameClient::GAME_EVENT_OUT_CARD},
        {"GAME_EVENT_GAME_END", GameClient::GAME_EVENT_GAME_END},
        {"GAME_EVENT_DENGJI", GameClient::GAME_EVENT_DENGJI},
        {"GAME_EVENT_PROTECT_REVOLT_RESULT", GameClient::GAME_EVENT_PROTECT_REVOLT_RESULT},
        {"GAME_EVENT_GAME_PLAY", GameClient::GAME_EVENT_GAME_PLAY},
        {"GAME_EVENT_PROTECT_REVLOT_SINGLE", GameClient::GAME_EVENT_PROTECT_REVLOT_SINGLE},
        {"GAME_EVENT_GUARD_INFO", GameClient::GAME_EVENT_GUARD_INFO},
        {"GAME_EVENT_KICK", GameClient::GAME_EVENT_KICK},
        {"GAME_EVENT_REVOLT_SINGLE", GameClient::GAME_EVENT_REVOLT_SINGLE},
    };
    return c;
}

const Constants& roomConstants() {
    static const Constants c{
        {"USER_SITDOWN", native::RoomSession::USER_SITDOWN},
        {"EVENT_UPDATE_QUEST_PROGRESS", native::RoomSession::EVENT_UPDATE_QUEST_PROGRESS},
        {"EVENT_CONNECT_CLOSED", native::RoomSession::EVENT_CONNECT_CLOSED},
    };
    return c;
}

// Turns a handler name into a member pointer, which is still to be called on a GameCore object. An
// entry here registers nothing by itself; a row has to name it.
const std::unordered_map<std::string_view, GameCore::Handler>& handlers() {
    static const std::unordered_map<std::string_view, GameCore::Handler> h{
        {"handleFrameInitComplete", &GameCore::handleFrameInitComplete},
        {"handleUserCome", &GameCore::handleUserCome},
        {"handleUserSit", &GameCore::handleUserSit},
        {"handleUserReady", &GameCore::handleUserReady},
        {"handleKickedBySystem", &GameCore::handleKickedBySystem},
        {"handleUserLeft", &GameCore::handleUserLeft},
        {"handleUserLookon", &GameCore::handleUserLookon},
        {"handleUserPlay", &GameCore::handleUserPlay},
        {"handleUserOffline", &GameCore::handleUserOffline},
        {"handleUserReconnected", &GameCore::handleUserReconnected},
        {"handleUserUpdate", &GameCore::handleUserUpdate},
        {"handleUserChat", &GameCore::handleUserChat},
        {"handleGameDismiss", &GameCore::handleGameDismiss},
        {"handlePlayerCall", &GameCore::handlePlayerCall},
        {"handleKickedByMaster", &GameCore::handleKickedByMaster},
        {"handleKickedByUser", &GameCore::handleKickedByUser},
        {"handleSafeStandUp", &GameCore::handleSafeStandUp},
        {"handleStandUpReq", &GameCore::handleStandUpReq},
        {"handleStandUpAns", &GameCore::handleStandUpAns},
        {"handleSysMsg", &GameCore::handleSysMsg},
        {"handleComplatn", &GameCore::handleComplatn},
        {"handleInteractiveItem2", &GameCore::handleInteractiveItem2},
        {"handleReset", &GameCore::handleReset},
        {"handleReInit", &GameCore::handleReInit},
        {"handleGameStart", &GameCore::handleGameStart},
        {"handleTuoGuan", &GameCore::handleTuoGuan},
        {"handleShortMsg", &GameCore::handleShortMsg},
        {"handleUserRank", &GameCore::handleUserRank},
        {"handlePass", &GameCore::handlePass},
        {"handleOutCard", &GameCore::handleOutCard},
        {"handleGameEnd", &GameCore::handleGameEnd},
        {"handleDengJi", &GameCore::handleDengJi},
        {"handleGuardInfo", &GameCore::handleGuardInfo},
        {"handleProtectRevoltResult", &GameCore::handleProtectRevoltResult},
        {"handleKick", &GameCore::handleKick},
        {"handleProtectRevoltSingle", &GameCore::handleProtectRevoltSingle},
        {"handleGamePlay", &GameCore::handleGamePlay},
        {"handleRevoltSingle", &GameCore::handleRevoltSingle},
        {"handleUserSitRet", &GameCore::handleUserSitRet},
        {"handleUpdateQuestProgress", &GameCore::handleUpdateQuestProgress},
        {"handleConnectClosed", &GameCore::handleConnectClosed},
        {"handleTask", &GameCore::handleTask},
        {"handleTaskOneKeyCollection", &GameCore::handleTaskOneKeyCollection},
        {"handleAllUseTool", &GameCore::handleAllUseTool},
        {"handleDismissBox", &GameCore::handleDismissBox},
    };
    return h;
}

// Resolves a table in row order. The array is taken by reference so that N is deduced, and the
// lookup may return a plain int or an optional.
template <size_t N, typename Lookup>
std::vector<GameCore::Registration> build(const Row (&rows)[N], Lookup lookup) {
    std::vector<GameCore::Registration> out;
    for (const Row& r : rows) {
        // Starts empty for each row, so a lookup that throws costs that row alone and the
        // remaining ones are still resolved.
        std::optional<int> id;
        try {
            id = lookup(r.constant);
        } catch (const std::exception& e) {
            engine::cclog(std::string("GameCore: looking up ") + r.constant + " failed: " + e.what());
        }
        if (id) out.push_back({*id, r.handler});
    }
    return out;
}

// An empty optional marks an unknown name, which leaves 0 free to be a real event id.
std::optional<int> in(const Constants& table, std::string_view name) {
    auto it = table.find(name);
    return it == table.end() ? std::nullopt : std::optional<int>(it->second);
}

// Chairs and other small numbers travel as int64_t in the event arguments, so they are read in
// that type first and narrowed afterwards.
int chairOf(const native::EventArgs& a, size_t i) {
    return static_cast<int>(eventArg<int64_t>(a, i));
}

// No user of our own and a user without a seat give the same answer, INVALID_CHAIR_ID.
// handleUserLeft relies on this to see that we are no longer at the table.
int myChairOf(const GameClient& client) {
    const auto me = client.GetMyself();
    return me ? me->GetChairId() : native::GameTable::INVALID_CHAIR_ID;
}

}  // namespace

// The name has to equal the one in the module registration at the end; the registry finds the
// factory by it.
std::shared_ptr<GameCore> GameCore::getInstance() {
    return vesk().require<GameCore>("baohuang.models.GameCore");
}

GameCore::GameCore() = default;

// Takes the hall entries off the bus, which would otherwise stay there under _hallOwner. Wrappers
// still held by other sources have only a weak pointer to the core and return at once when called.
GameCore::~GameCore() {
    removeHallHandlers();
}

// May run again: the session is fetched anew each time, while an existing client and an already
// installed voice handler are kept. The session comes first because the client's constructor takes
// it.
void GameCore::createInstance() {
    _roomSession = native::theGameAppRuntime().GetRoomSession();
    hall::startGuidedRoundCount();
    if (!_client) _client = std::make_shared<GameClient>(_roomSession);
    // Voice lines of the chat go to the voice module; the music comes back
    // once no recording is playing any more.
    if (!_voice) {
        // Adapts the two callback shapes: the voice module reports with a bool, which is ignored
        // here, while the chat side wants a call without arguments. If two recordings are waiting,
        // the report of the first finds playback unfinished and does nothing; the last one brings
        // the music back.
        setVoiceChatHandler([](const std::string& text, std::function<void()> onAllPlayed,
                               const native::TableUser* sender, const native::GameTable* table) {
            return VoiceModule::handleChatMsg(
                text,
                [onAllPlayed = std::move(onAllPlayed)](bool) {
                    if (VoiceModule::isAllVoicePlayFinished() && onAllPlayed) onAllPlayed();
                },
                sender, table);
        });
    }
}

// Makes the client on demand, so the result is not null. Code that must not bring a client to
// life, such as the clean-up and chat paths, tests _client itself instead.
std::shared_ptr<GameClient> GameCore::getClient() {
    if (!_client) _client = std::make_shared<GameClient>(_roomSession);
    return _client;
}

// Run it after createInstance: a client made here takes whatever _roomSession holds at that
// moment, and createInstance does not replace a client that exists.
void GameCore::bindingSingal() {
    getClient();
    RegisterAllHandle();
}

std::vector<GameCore::Registration> GameCore::GetFrameReg() const {
    return build(kFrameRows, [](std::string_view n) { return in(frameConstants(), n); });
}
std::vector<GameCore::Registration> GameCore::GetClientReg() const {
    return build(kClientRows, [](std::string_view n) { return in(clientConstants(), n); });
}
std::vector<GameCore::Registration> GameCore::GetRoomReg() const {
    return build(kRoomRows, [](std::string_view n) { return in(roomConstants(), n); });
}
std::vector<GameCore::Registration> GameCore::GetHallReg() const {
    return build(kHallRows, [](std::string_view n) { return hall::HallEventType::byName(n); });
}

// Resets the record of what is registered and fills it again. It does not take handlers off their
// sources; that is the work of UnRegisterAllHandle.
void GameCore::RegisterAllHandle() {
    _registered.clear();
    const std::pair<Kind, std::vector<Registration>> kinds[] = {
        {_GameFrame, GetFrameReg()}, {_GameClient, GetClientReg()}, {_RoomSession, GetRoomReg()}, {_Hall, GetHallReg()}};
    for (const auto& [kind, rows] : kinds) {
        // One handler per id within a kind: if two rows resolved to id 5, the later row would win.
        // The map also makes registration run in ascending id order, not in table order.
        std::map<int, std::string> byId;
        for (const auto& r : rows) byId[r.id] = r.handler;
        for (const auto& [id, name] : byId) {
            auto it = handlers().find(name);
            if (it == handlers().end()) {
                engine::cclog("Register sig " + std::to_string(id) + " without handler " + name);
                continue;
            }
            DynamicRegist(kind, id, name, it->second);
        }
    }
}

// The wrapper copies the member pointer, id and name and holds the core weakly, so no event source
// keeps a finished visit alive. The core has to be owned by a shared_ptr already, or
// weak_from_this yields an empty pointer and the events are ignored.
void GameCore::DynamicRegist(Kind kind, int id, const std::string& handlerName, Handler fn) {
    // A failing handler is logged with its event; the event's other effects
    // already happened and the table goes on.
    auto call = [weak = weak_from_this(), fn, id, handlerName](const native::EventArgs& a) {
        // The strong pointer lasts until the handler returns, so a handler that tears the visit
        // down, as handleSafeStandUp does, still runs on a living object.
        auto self = weak.lock();
        if (!self) return;
        // Handlers throw std::invalid_argument for a missing user or chat and count on this catch.
        // Exceptions not derived from std::exception pass through.
        try {
            ((*self).*fn)(a);
        } catch (const std::exception& e) {
            engine::cclog("GameCore: " + handlerName + " of event " + std::to_string(id) + " failed: " + e.what());
        }
    };
    switch (kind) {
        case _RoomSession: {
            auto session = native::theGameAppRuntime().GetRoomSession();
            // Returning here skips the entry in _registered, so UnRegisterAllHandle will not try
            // to remove an id that was not hooked up.
            if (!session) {
                engine::cclog("GameCore: no room session for event " + std::to_string(id));
                return;
            }
            // Saved handlers belong to one session object. When another session has taken its
            // place, or the old one has expired and locks to null, they are dropped, as they must
            // not be put on the new one.
            if (_displacedSession.lock() != session) {
                _displacedRoomHandlers.clear();
                _displacedSession = session;
            }
            // Only the first registration of a visit finds another's handler.
            if (!_displacedRoomHandlers.contains(id)) _displacedRoomHandlers[id] = session->GetScriptHandler(id);
            // This replaces the handler of the id, so the old one has to be read before it.
            session->RegisterScriptHandler(id, call);
            break;
        }
        // Frame and game events both end at the same client but in two separate registries, each
        // with its own call for removal.
        case _GameFrame:
            getClient()->RegisterScriptHandler(id, call);
            break;
        case _GameClient:
            getClient()->registerGameEventHandler(id, call);
            break;
        case _Hall:
            // The bus hands over its own argument type; the inner lambda unwraps it to plain
            // values, so hall handlers share the signature of all the others. _hallOwner is the
            // key under which they can be removed together.
            hall::theHallEventMgr().registerUiHandler(id, _hallOwner,
                                                      [call](const hall::HallEventArgs& a) { call(a.values()); });
            break;
    }
    // Reached only after the handler was hooked up; this list is what UnRegisterAllHandle walks.
    _registered[kind].push_back(id);
}

// Undoes DynamicRegist entry by entry from _registered. As the records are cleared at the end, a
// second call finds nothing to do.
void GameCore::UnRegisterAllHandle() {
    for (const auto& [kind, ids] : _registered) {
        for (int id : ids) {
            switch (kind) {
                case _RoomSession:
                    // The session is asked for again, not taken from _roomSession, and may be gone
                    // by now.
                    if (auto session = native::theGameAppRuntime().GetRoomSession()) {
                        session->UnregisterScriptHandler(id);
                        // Leaves the switch when the current session is not the one the saved
                        // handlers came from; only our own id is removed then.
                        if (session != _displacedSession.lock()) break;
                        auto it = _displacedRoomHandlers.find(id);
                        // An empty saved handler means that nobody listened before us, so nothing
                        // is put back. Putting back has to follow the removal above, which would
                        // otherwise take off the restored handler.
                        if (it != _displacedRoomHandlers.end() && it->second) {
                            session->RegisterScriptHandler(id, it->second);
                        }
                    }
                    break;
                case _GameFrame:
                    // Tests _client and does not use getClient(), which would create a client just
                    // to remove a handler from it.
                    if (_client) _client->UnregisterScriptHandler(id);
                    break;
                case _GameClient:
                    if (_client) _client->removeGameEventHandler(id);
                    break;
                case _Hall:
                    // The bus is touched only while a hall context is current, here and in
                    // removeHallHandlers, because this clean-up can also run late, from the
                    // destructor.
                    if (hall::HallContext::current()) hall::theHallEventMgr().removeUiHandler(_hallOwner, id);
                    break;
            }
        }
    }
    _registered.clear();
    _displacedRoomHandlers.clear();
    _displacedSession.reset();
}

// Without an id the bus drops everything under _hallOwner. Erasing the _Hall list keeps
// UnRegisterAllHandle from removing the same ids once more.
void GameCore::removeHallHandlers() {
    if (hall::HallContext::current()) hall::theHallEventMgr().removeUiHandler(_hallOwner);
    _registered.erase(_Hall);
}

// Ends hall events alone: the client, the frame and room handlers and the exit flag stay as they
// are.
void GameCore::releaseVisit() {
    removeHallHandlers();
}

// A latch for the whole life of the core: nothing sets _exitAsked back to false, so another visit
// needs another core.
void GameCore::exitOnce() {
    if (_exitAsked) {
        engine::cclog("GameCore: the game is already leaving");
        return;
    }
    // Set before the two calls below, so that a call coming back here from inside them ends at the
    // test above.
    _exitAsked = true;
    hall::leaveGuidedGame();
    native::theGameAppRuntime().Exit();
}

// The order matters: handlers come off while _client still exists to remove them from, then the
// client is purged, and only then released. When called twice, the second run finds empty records
// and no client, and exitOnce merely logs.
void GameCore::deletIntance() {
    UnRegisterAllHandle();
    if (_client) _client->Purge();
    _client.reset();
    _roomSession.reset();
    exitOnce();
}

// The lighter way out: the client is purged but kept, and frame and room handlers stay registered.
// Without a client it does nothing at all, so after deletIntance it has no effect and does not ask
// for the exit either.
void GameCore::gameExit() {
    if (!_client) return;
    removeHallHandlers();
    _client->Purge();
    exitOnce();
}

// --- frame ---

void GameCore::handleFrameInitComplete(const native::EventArgs&) {
    postEvent(GameEvents::E_GAME_INIT);
}

void GameCore::handleUserCome(const native::EventArgs& a) {
    postEvent(GameEvents::E_GAME_USER_COME, UserPayload(eventArg<UserPtr>(a, 0)));
}

// Logs only, with -1 standing for a missing user; the views learn of sitting down through
// handleUserSitRet.
void GameCore::handleUserSit(const native::EventArgs& a) {
    const auto& user = eventArg<UserPtr>(a, 0);
    engine::cclog("GameCore: user sat on chair " + std::to_string(user ? user->GetChairId() : -1));
}

void GameCore::handleUserReady(const native::EventArgs& a) {
    postEvent(GameEvents::E_GAME_USER_READY, UserPayload(eventArg<UserPtr>(a, 0)));
}

// Posts nothing. The flag waits for handleUserLeft, which picks the way out by it.
// kickedBySystem() clears the flag but leaves the reason readable through resultId().
void GameCore::handleKickedBySystem(const native::EventArgs& a) {
    _kickedBySystem = true;
    _kickReason = static_cast<int>(eventArg<int64_t>(a, 0));
}

// Tells two cases apart by our own chair, not by comparing users: without a seat of our own we are
// the one who is off the table; otherwise somebody else left and we stay.
void GameCore::handleUserLeft(const native::EventArgs& a) {
    const auto& user = eventArg<UserPtr>(a, 0);
    if (!user) throw std::invalid_argument("no user");
    // The last chair is asked for because the user has already left it; the views need the number
    // to clear that seat.
    const int chair = user->GetLastChairId();
    // This local pointer keeps the client alive to the end of the method, although deletIntance
    // drops the core's own one.
    auto client = getClient();
    if (myChairOf(*client) == native::GameTable::INVALID_CHAIR_ID) {
        if (client->getIsChangeTable()) return;  // the play layer sits down again
        // In a box the dismissal is announced first. Then, with a round started and no kick, the
        // method ends after E_BOX_RESULT and the table stays up for the result; with neither a
        // round nor a kick, it leaves at once.
        if (client->GetBoxMode()) {
            postEvent(GameEvents::E_REQ_SHOWDISMISS);
            if (_roundStarted) postEvent(GameEvents::E_BOX_RESULT);  // the box's result is still to be shown
            // Taken off by the system (a box dismissed early, ...): the table
            // scene shows why, and its OK is the way out. Without that the
            // player would leave without a word, or stay at a table that has
            // no seat for him and nothing to show.
            if (_kickedBySystem) {
                postEvent(GameEvents::E_EVENT_KICKED_BY_SYS);
            } else if (!_roundStarted) {
                deletIntance();
            }
            return;
        }
        // Outside a box a kick is only announced, and the core does not leave by itself here, so
        // that the reason can be seen first.
        if (_kickedBySystem) {
            postEvent(GameEvents::E_EVENT_KICKED_BY_SYS);
            return;
        }
        deletIntance();
        return;
    }
    // Here we still have a seat, and another player's leaving ends the box for all.
    if (client->GetBoxMode()) {
        postEvent(GameEvents::E_REQ_SHOWDISMISS);
        if (_roundStarted) postEvent(GameEvents::E_BOX_RESULT);
        _roundStarted = false;
    }
    // Sent in box mode too, after the dismissal events.
    postEvent(GameEvents::E_GAME_USER_LEFT, ChairPayload{chair});
}

void GameCore::handleUserLookon(const native::EventArgs& a) {
    const auto& user = eventArg<UserPtr>(a, 0);
    engine::cclog("GameCore: user looks on at chair " + std::to_string(user ? user->GetChairId() : -1));
}

void GameCore::handleUserPlay(const native::EventArgs& a) {
    const auto& user = eventArg<UserPtr>(a, 0);
    engine::cclog("GameCore: user plays at chair " + std::to_string(user ? user->GetChairId() : -1));
}

// A missing user throws and is logged by the wrapper, so no event goes out with a made-up chair.
// handleUserReconnected does the same.
void GameCore::handleUserOffline(const native::EventArgs& a) {
    const auto& user = eventArg<UserPtr>(a, 0);
    if (!user) throw std::invalid_argument("no user");
    postEvent(GameEvents::E_USER_OFFLINE, ChairPayload{user->GetChairId()});
}

void GameCore::handleUserReconnected(const native::EventArgs& a) {
    const auto& user = eventArg<UserPtr>(a, 0);
    if (!user) throw std::invalid_argument("no user");
    postEvent(GameEvents::E_USER_RECCONNECT, ChairPayload{user->GetChairId()});
}

// Wealth is reported for whoever sits at the table, score only for ourselves. One update of our
// own user with both fields changed therefore posts two events.
void GameCore::handleUserUpdate(const native::EventArgs& a) {
    const auto& user = eventArg<UserPtr>(a, 0);
    if (!user) throw std::invalid_argument("no user");
    auto client = getClient();
    if (user->IsFieldUpdate(native::UserGameFields::WEALTH)) {
        if (auto table = client->GetTable()) {
            // Chairs run from 0 to 4. Users are matched by id, so a different object for the same
            // user still counts, and an onlooker without a chair triggers nothing.
            for (int c = 0; c < 5; ++c) {
                const auto seated = table->GetChair(c);
                if (seated && seated->GetId() == user->GetId()) {
                    postEvent(GameEvents::E_EVENT_UPDATE_WEALTH, UserUpdatePayload{user});
                    break;
                }
            }
        }
    }
    const auto me = client->GetMyself();
    // Everything below concerns our own score; updates of other users end here.
    if (!me || me->GetId() != user->GetId()) return;
    if (user->IsFieldUpdate(native::UserGameFields::SCORE)) {
        postEvent(GameEvents::E_EVENT_UPDATE_SCORE, UserUpdatePayload{user});
    }
}

// Sorts voice lines from text: a voice line goes to the voice handler and is not posted as chat.
void GameCore::handleUserChat(const native::EventArgs& a) {
    const auto& chat = eventArg<std::shared_ptr<Frame::UserChat>>(a, 0);
    if (!chat) throw std::invalid_argument("no chat");
    // Captures nothing, so it may be called long after this method has returned, even when the
    // core is gone.
    auto resumeMusic = [] { engine::AudioEngine::getInstance().resumeBackgroundMusic(); };
    bool voice = false;
    if (_voice) {
        const auto table = _client ? _client->GetTable() : nullptr;
        // Sender and table are passed as raw pointers, held alive by the chat object and the local
        // table. They hold for the length of this call, so a handler must not keep them.
        voice = _voice(chat->msg, resumeMusic, chat->sendUser.get(), table.get());
    } else {
        // Without a voice module a voice line is still no chat text.
        voice = chat->msg.rfind(kVoicePrefix, 0) == 0;
    }
    // Without a voice handler the prefix test decides, and rfind from position 0 looks at the
    // start alone: "/voice7" gives 0 and is dropped, while "hi /voice7" gives npos and goes out as
    // chat.
    if (voice) return;
    const int chair = chat->sendUser ? chat->sendUser->GetChairId() : native::GameTable::INVALID_CHAIR_ID;
    postEvent(GameEvents::E_GAME_USER_CHAT, UserChatPayload{chat->msg, chair});
}

// Clearing _roundStarted keeps E_BOX_RESULT from being posted twice, since handleUserLeft tests
// and clears the same flag when a player leaves a box.
void GameCore::handleGameDismiss(const native::EventArgs&) {
    postEvent(GameEvents::E_REQ_SHOWDISMISS);
    if (_roundStarted) postEvent(GameEvents::E_BOX_RESULT);
    _roundStarted = false;
}

void GameCore::handlePlayerCall(const native::EventArgs&) {
    engine::cclog("GameCore: player call");
}
void GameCore::handleKickedByMaster(const native::EventArgs&) {
    engine::cclog("GameCore: kicked by the table's master");
}
void GameCore::handleKickedByUser(const native::EventArgs&) {
    engine::cclog("GameCore: kicked by a user");
}

void GameCore::handleSafeStandUp(const native::EventArgs&) {
    deletIntance();
}

void GameCore::handleStandUpReq(const native::EventArgs& a) {
    postEvent(GameEvents::E_STAND_UP_REQ, StandUpReqPayload{eventArg<UserPtr>(a, 0), eventArg<std::string>(a, 1)});
}

void GameCore::handleStandUpAns(const native::EventArgs& a) {
    UserPtr who;
    // The user is optional: a missing or empty second argument leaves who null, and the answer is
    // posted all the same.
    if (a.size() > 1 && a[1].has_value()) who = eventArg<UserPtr>(a, 1);
    postEvent(GameEvents::E_STAND_UP_ANS, StandUpAnsPayload{static_cast<int>(eventArg<int64_t>(a, 0)), who});
}

void GameCore::handleSysMsg(const native::EventArgs& a) {
    // The text is the third argument; the two before it are not read.
    const std::string text = eventArg<std::string>(a, 2);
    engine::cclog("GameCore: system message " + text);
    // The table's own words (a round it could not keep, ...): shown as they come.
    if (!text.empty()) hall::ToastLayer::show(text);
}

void GameCore::handleComplatn(const native::EventArgs&) {
    engine::cclog("GameCore: complaint");
}

void GameCore::handleInteractiveItem2(const native::EventArgs& a) {
    const int result = static_cast<int>(eventArg<int64_t>(a, 0));
    const auto& from = eventArg<UserPtr>(a, 1);
    UserPtr to;
    if (a.size() > 2 && a[2].has_value()) to = eventArg<UserPtr>(a, 2);
    // Without a target there is nobody to show the item on, so the player gets the failure tip,
    // whatever the result says.
    if (!to) {
        postEvent(kShowTipEvent, ShowTipPayload{kItemUseFailed});
        return;
    }
    InteractiveItem2Payload payload{result, std::nullopt};
    // The fourth argument is read only on result 0. For example, result 0 from chair 1 to chair 3
    // with value 7 gives data_ {1, 3, 7}; result 2 is posted with data_ empty.
    if (result == 0) {
        payload.data_ = InteractiveItemUse{from ? from->GetChairId() : native::GameTable::INVALID_CHAIR_ID,
                                           to->GetChairId(), static_cast<int>(eventArg<int64_t>(a, 3))};
    }
    postEvent(GameEvents::E_EVENT_INTERACTIVE_ITEM2, payload);
}

void GameCore::handleReset(const native::EventArgs&) {
    // Stays true until handleReInit. In between, handleUpdateQuestProgress drops what arrives.
    _frameReset = true;
    postEvent(GameEvents::E_EVENT_RESET);
}

void GameCore::handleReInit(const native::EventArgs&) {
    _frameReset = false;
    postEvent(GameEvents::E_EVENT_REINIT);
}

// --- client ---

void GameCore::handleGameStart(const native::EventArgs&) {
    // Posted before the flag is set, so a listener running inside this call still reads
    // isRoundStarted() as false on the first round.
    postEvent(GameEvents::E_GAME_START);
    // Means that a round has begun at this table, not that one is running: handleGameEnd leaves it
    // true, and the box endings clear it. That is how a box between two rounds still gets its
    // result shown.
    _roundStarted = true;
}

void GameCore::handleTuoGuan(const native::EventArgs& a) {
    postEvent(GameEvents::E_TUOGUAN, TuoGuanPayload{chairOf(a, 0), eventArg<bool>(a, 1)});
}

void GameCore::handleShortMsg(const native::EventArgs& a) {
    postEvent(GameEvents::E_SHORTMSG, ShortMsgPayload{chairOf(a, 0), chairOf(a, 1)});
}

void GameCore::handleUserRank(const native::EventArgs&) {
    postEvent(GameEvents::E_USERRANK);
}

void GameCore::handlePass(const native::EventArgs& a) {
    postEvent(GameEvents::E_PASS, PassPayload{chairOf(a, 0), chairOf(a, 1)});
}

void GameCore::handleOutCard(const native::EventArgs& a) {
    postEvent(GameEvents::E_OUTCARD, OutCardPayload{chairOf(a, 0), eventArg<CardList>(a, 1), eventArg<bool>(a, 2)});
}

void GameCore::handleGameEnd(const native::EventArgs& a) {
    // A finished round is the end of the guided game, when this is it.
    hall::noteGuidedRoundFinished();
    postEvent(GameEvents::E_GAME_RESULT,
              GameResultPayload{chairOf(a, 0), eventArg<std::vector<int64_t>>(a, 1)});
}

void GameCore::handleDengJi(const native::EventArgs& a) {
    // Only the second argument is passed on; the first member of the payload goes out empty.
    postEvent(GameEvents::E_DENG_JI, DengJiPayload{{}, eventArg<bool>(a, 1)});
}

void GameCore::handleGuardInfo(const native::EventArgs&) {
    postEvent(GameEvents::E_GUARD);
}

void GameCore::handleProtectRevoltResult(const native::EventArgs& a) {
    postEvent(GameEvents::E_PROTECT_REVOLT_RESULT, ProtectRevoltResultPayload{eventArg<bool>(a, 0), eventArg<bool>(a, 1)});
}

void GameCore::handleKick(const native::EventArgs& a) {
    postEvent(GameEvents::E_KICK, KickPayload{chairOf(a, 0), eventArg<bool>(a, 1)});
}

void GameCore::handleProtectRevoltSingle(const native::EventArgs&) {
    postEvent(GameEvents::E_PROTECT_REVOLT_SINGLE);
}

void GameCore::handleGamePlay(const native::EventArgs&) {
    postEvent(GameEvents::E_GAMEPLAY);
}

void GameCore::handleRevoltSingle(const native::EventArgs& a) {
    postEvent(GameEvents::E_REVOLT_SINGLE, RevoltSinglePayload{chairOf(a, 0)});
}

// --- room ---

void GameCore::handleUserSitRet(const native::EventArgs& a) {
    postEvent(GameEvents::E_EVENT_USER_SITDOWN, SitDownPayload{static_cast<int>(eventArg<int64_t>(a, 0))});
}

// The room connection is gone under the table: nothing more will come from
// it, so the user is told as the hall tells of a lost match room, and OK
// leaves the table the way every exit does.
void GameCore::handleConnectClosed(const native::EventArgs&) {
    // A table already on its way out closes the connection itself.
    if (_connectClosed || _exitAsked) return;
    // Set before the box is shown, so that a repeated close event cannot stack a second one on
    // top.
    _connectClosed = true;
    engine::cclog("GameCore: the room connection closed");
    // The box may stay open for as long as the player likes; a weak pointer keeps it from holding
    // the core, and OK does nothing once the core is gone.
    std::weak_ptr<GameCore> weak = weak_from_this();
    native::MessageBoxLayer::show(hall::ClientString::get("STRING_ROOM_CONNECT_CLOSED2"), native::MSGBOX_TYPE_OK,
                                  [weak](native::MessageBoxLayer&) {
                                      if (auto self = weak.lock()) self->deletIntance();
                                  });
}

void GameCore::handleUpdateQuestProgress(const native::EventArgs& a) {
    if (_frameReset) return;
    // Stays empty when the argument is missing, which the task manager can tell from a count of 0.
    std::optional<int64_t> objCount;
    if (a.size() > 2 && a[2].has_value()) objCount = eventArg<int64_t>(a, 2);
    nlohmann::json eventCount;
    if (a.size() > 3 && a[3].has_value()) {
        // The pointer form of any_cast gives null on another type and does not throw, so a plain
        // number and ready JSON are both accepted: an int64_t 5 becomes the JSON number 5. A
        // missing argument stays JSON null.
        if (const auto* n = std::any_cast<int64_t>(&a[3])) {
            eventCount = *n;
        } else {
            eventCount = eventArg<nlohmann::json>(a, 3);
        }
    }
    // The task manager is updated before the event goes out, so listeners that read it see the new
    // progress.
    GameTaskMgr::getInstance()->UpdateQuestProgress(eventArg<int64_t>(a, 0), eventArg<int64_t>(a, 1), objCount,
                                                    eventCount);
    postEvent(GameEvents::E_EVENT_UPDATE_QUEST_PROGRESS);
}

// --- hall ---

void GameCore::handleTask(const native::EventArgs& a) {
    const bool ok = eventArg<bool>(a, 0);
    nlohmann::json answer;
    if (a.size() > 1 && a[1].has_value()) answer = eventArg<nlohmann::json>(a, 1);
    // Besides null, an empty object or array counts as no answer, and the views hear nothing.
    if (!ok || answer.is_null() || answer.empty()) return;
    if (answer.is_object()) {
        // Only an explicit boolean false refuses the answer. A missing IsSuccess, or one of
        // another type, lets it through to AnalyseTask.
        const auto success = answer.find("IsSuccess");
        if (success != answer.end() && success->is_boolean() && !success->get<bool>()) return;
    }
    // The event tells the views that tasks are ready to read, so it is held back when the manager
    // could not take the answer in.
    if (!GameTaskMgr::getInstance()->AnalyseTask(answer)) return;
    postEvent(GameEvents::E_EVENT_WEB_TASK);
}

void GameCore::handleTaskOneKeyCollection(const native::EventArgs& a) {
    const bool ok = eventArg<bool>(a, 0);
    nlohmann::json answer;
    if (a.size() > 1 && a[1].has_value()) answer = eventArg<nlohmann::json>(a, 1);
    if (!ok || answer.is_null() || answer.empty()) return;
    // The answer goes out whole and unparsed, so it is the listener that has to read it. The task
    // list is requested again afterwards, as collecting rewards changes it.
    postEvent(GameEvents::E_EVENT_WEB_TASK_REWARD, WebTaskRewardPayload{answer});
    GameTaskMgr::getInstance()->RequestTask();
}

void GameCore::handleAllUseTool(const native::EventArgs&) {
    postEvent(GameEvents::E_ALL_USE_TOOLS);
}

void GameCore::handleDismissBox(const native::EventArgs& a) {
    // Strictly greater than 1: in round 1 nothing is posted, from round 2 on the dismissal is.
    if (getClient()->GetCurrentRound() > 1) {
        postEvent(GameEvents::E_BOX_DISMISS, BoxDismissPayload{static_cast<int>(eventArg<int64_t>(a, 0))});
    }
}

}  // namespace baohuang

// The factory has to use make_shared: shared ownership is what makes weak_from_this work in
// DynamicRegist and handleConnectClosed.
VESK_REGISTER_MODULE("baohuang.models.GameCore", baohuang::GameCore,
                     [](const engine::ModuleArgs&) { return std::make_shared<baohuang::GameCore>(); });
