#include "native/table/GameFrame.h"

#include <exception>

#include "engine/base/Log.h"

namespace native {

GameFrame::GameFrame(std::shared_ptr<RoomSession> session)
    : _session(std::move(session)), _myself(std::make_shared<TableUser>()) {}

GameFrame::~GameFrame() = default;

void GameFrame::RegisterScriptHandler(int type, ScriptHandler fn) {
    if (fn) _handlers[type] = std::move(fn);
}

void GameFrame::UnregisterScriptHandler(int type) {
    _handlers.erase(type);
}

bool GameFrame::HasScriptHandler(int type) const {
    return _handlers.count(type) != 0;
}

void GameFrame::FireEvent(int type, const ScriptArgs& args) {
    auto it = _handlers.find(type);
    if (it == _handlers.end()) return;
    // A copy: the handler may unregister itself or purge the frame.
    ScriptHandler fn = it->second;
    try {
        fn(args);
    } catch (const std::exception& e) {
        engine::cclogf("GameFrame: handler of event %d failed: %s", type, e.what());
    }
}

void GameFrame::DeliverGamePacket(const ClientPacket& packet) {
    FireEvent(EventType::EVENT_GAME_OPCODE, {packet});
}

void GameFrame::DeliverScenePacket(int gameScene, const ClientPacket& packet) {
    SetGameScene(gameScene);
    FireEvent(EventType::EVENT_GAME_SCENE_OPCODE, {packet});
    FireEvent(EventType::FRAME_INIT_COMPLETE);
}

void GameFrame::SetBoxInfo(int currentRound, uint32_t ownerUserId, std::vector<int64_t> totalResult) {
    _currentRound = currentRound;
    _ownerUserId = ownerUserId;
    _totalResult = std::move(totalResult);
}

void GameFrame::request(std::string name, ClientPacket packet, std::vector<std::any> args) {
    if (_purged) {
        engine::cclogf("GameFrame: %s after Purge dropped", name.c_str());
        return;
    }
    _requests.push_back(Request{std::move(name), std::move(packet), std::move(args)});
}

void GameFrame::SendFrameInit(bool lookon, const ClientPacket& packet) {
    request("SendFrameInit", packet, {lookon});
}

void GameFrame::SendGamePacket(const ClientPacket& packet) {
    request("SendGamePacket", packet);
}

void GameFrame::SendGetReady() {
    request("SendGetReady");
}

void GameFrame::SendSafeStandUp() {
    request("SendSafeStandUp");
}

void GameFrame::SendStandUpReq(const std::string& text) {
    request("SendStandUpReq", {}, {text});
}

void GameFrame::SendStandUpAns(int requesterChair, bool agree) {
    request("SendStandUpAns", {}, {requesterChair, agree});
}

void GameFrame::SendUserChat(int target, const std::string& text, int flags) {
    request("SendUserChat", {}, {target, text, flags});
}

void GameFrame::SendUseInteractiveItem(int itemId, uint32_t targetUserId, bool payWithWealth) {
    request("SendUseInteractiveItem", {}, {itemId, targetUserId, payWithWealth});
}

void GameFrame::Purge() {
    _handlers.clear();
    _table.reset();
    _purged = true;
}

}  // namespace native
