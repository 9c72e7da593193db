/*
 * Passes a game's requests to the table server of its room session and hands arriving packets to
 * the game as events. With a link to the session, the user, table and box figures are read from
 * and written to the link; without one, the frame's own fields serve. The Send methods go through
 * request, which records the call and says whether a server is there to take it. After Purge
 * nothing more is sent.
 */
#include "native/table/GameFrame.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "native/CallLog.h"
#include "native/Runtime.h"
#include "native/table/RoomSessionTable.h"

namespace native {

namespace {

std::string num(int64_t v) {
    return std::to_string(v);
}

// "sub 3: 03 00 03 01 02"
std::string packetArg(const ClientPacket& p) {
    std::string s = "sub " + num(p.GetSubOpcode()) + ":";
    // Room for a space, two hex digits and the terminating zero.
    char hex[4];
    for (uint8_t b : p.body()) {
        std::snprintf(hex, sizeof hex, " %02x", b);
        s += hex;
    }
    return s;
}

}  // namespace

// The link is looked up from _session because the parameter is already moved from; this needs
// _session declared before _link. Without a link the frame makes a default user, so GetMyself has
// one from the start.
GameFrame::GameFrame(std::shared_ptr<RoomSession> session)
    : ScriptObject("GameFrame"), _session(std::move(session)), _link(RoomSessionTable::of(_session)) {
    if (_link) {
        _link->attach(this);
    } else {
        _myself = std::make_shared<TableUser>();
    }
}

GameFrame::~GameFrame() {
    // Purge may have detached already, so detach has to accept the same frame twice.
    if (_link) _link->detach(this);
}

std::shared_ptr<TableUser> GameFrame::GetMyself() const {
    return _link ? _link->myself() : _myself;
}

std::shared_ptr<GameTable> GameFrame::GetTable() const {
    return _link ? _link->table() : _table;
}

void GameFrame::SetMyself(std::shared_ptr<TableUser> me) {
    if (_link) return;  // the session's own user stands
    _myself = std::move(me);
}

void GameFrame::SetTable(std::shared_ptr<GameTable> table) {
    if (_link) {
        _link->setTable(std::move(table));
    } else {
        _table = std::move(table);
    }
}

void GameFrame::DeliverGamePacket(const ClientPacket& packet) {
    // The handler gets its own copy, which may outlive the caller's packet.
    FireEvent(EVENT_GAME_OPCODE, {std::make_shared<ClientPacket>(packet)});
}

void GameFrame::DeliverScenePacket(int gameScene, const ClientPacket& packet) {
    // Set first, so that handlers of both events already read the new scene from GetGameScene.
    SetGameScene(gameScene);
    FireEvent(EVENT_GAME_SCENE_OPCODE, {std::make_shared<ClientPacket>(packet)});
    FireEvent(FRAME_INIT_COMPLETE);
}

int GameFrame::GetCurrentRound() const {
    return _link ? _link->currentRound() : _currentRound;
}

int64_t GameFrame::GetOwnerUserId() const {
    return _link ? _link->ownerUserId() : _ownerUserId;
}

const std::vector<int64_t>& GameFrame::GetTotalResult() const {
    return _link ? _link->totalResult() : _totalResult;
}

void GameFrame::SetBoxInfo(int currentRound, int64_t ownerUserId, std::vector<int64_t> totalResult) {
    if (_link) return _link->setBoxInfo(currentRound, ownerUserId, std::move(totalResult));
    _currentRound = currentRound;
    _ownerUserId = ownerUserId;
    _totalResult = std::move(totalResult);
}

// True only when a link with a server exists, so callers use _link->server() without a check.
// Without a server the request is still recorded; a purged frame records nothing.
bool GameFrame::request(const std::string& name, std::vector<std::string> logArgs, ClientPacket packet,
                        std::vector<std::any> args) {
    if (_purged) {
        engine::cclogf("GameFrame: %s after Purge dropped", name.c_str());
        return false;
    }
    if (Runtime* rt = Runtime::current()) rt->callLog().record(objectName(), name, std::move(logArgs));
    _requests.push_back(Request{name, std::move(packet), std::move(args)});
    return _link && _link->server();
}

void GameFrame::SendFrameInit(bool lookon, const ClientPacket& packet) {
    if (request("SendFrameInit", {lookon ? "true" : "false", packetArg(packet)}, packet, {lookon})) {
        _link->server()->frameInit(*_link, lookon, packet);
    }
}

void GameFrame::SendGamePacket(const ClientPacket& packet) {
    if (request("SendGamePacket", {packetArg(packet)}, packet)) _link->server()->gamePacket(*_link, packet);
}

void GameFrame::SendGetReady() {
    if (request("SendGetReady", {})) _link->server()->getReady(*_link);
}

void GameFrame::SendSafeStandUp() {
    if (request("SendSafeStandUp", {})) _link->server()->safeStandUp(*_link);
}

void GameFrame::SendStandUpReq(const std::string& text) {
    if (request("SendStandUpReq", {textArg(text)}, {}, {text})) _link->server()->standUpReq(*_link, text);
}

void GameFrame::SendStandUpAns(int requesterChair, bool agree) {
    if (request("SendStandUpAns", {num(requesterChair), agree ? "true" : "false"}, {}, {requesterChair, agree})) {
        _link->server()->standUpAns(*_link, requesterChair, agree);
    }
}

void GameFrame::SendUserChat(int target, const std::string& text, int flags) {
    if (request("SendUserChat", {num(target), textArg(text), num(flags)}, {}, {target, text, flags})) {
        _link->server()->userChat(*_link, target, text, flags);
    }
}

void GameFrame::SendUseInteractiveItem(int itemId, int64_t targetUserId, bool payWithWealth) {
    // The arguments keep their exact types, here int, int64_t and bool, and std::any_cast must
    // name the same ones.
    if (request("SendUseInteractiveItem", {num(itemId), num(targetUserId), payWithWealth ? "true" : "false"}, {},
                {itemId, targetUserId, payWithWealth})) {
        _link->server()->useInteractiveItem(*_link, itemId, targetUserId, payWithWealth);
    }
}

void GameFrame::Purge() {
    UnregisterScriptHandler();
    // _link itself is kept, so the getters still answer from the session afterwards.
    if (_link) _link->detach(this);
    _purged = true;
}

}  // namespace native
