#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "native/table/ClientPacket.h"
#include "native/table/GameTable.h"
#include "native/table/TableUser.h"

namespace native {

class RoomSession;

// The table end of a room session: the game's protocol client derives from
// it. Requests go out through the room session; the session hands table
// events back through the deliver calls, on the main loop.
class GameFrame {
public:
    // Events of the frame; the comment gives the handler's arguments in order.
    struct EventType {
        static constexpr int EVENT_GAME_OPCODE = 1;        // ClientPacket
        static constexpr int EVENT_GAME_SCENE_OPCODE = 2;  // ClientPacket
        static constexpr int FRAME_INIT_COMPLETE = 3;
        static constexpr int EVENT_FRAME_RESET = 4;
        static constexpr int EVENT_FRAME_REINIT = 5;
        // The user events carry the user (shared_ptr<TableUser>).
        static constexpr int EVENT_USER_COME = 10;
        static constexpr int EVENT_USER_SIT = 11;
        static constexpr int EVENT_USER_READY = 12;
        static constexpr int EVENT_USER_LEFT = 13;
        static constexpr int EVENT_USER_LOOKON = 14;
        static constexpr int EVENT_USER_PLAY = 15;
        static constexpr int EVENT_USER_OFFLINE = 16;
        static constexpr int EVENT_USER_RECONNECTED = 17;
        static constexpr int EVENT_USER_UPDATE = 18;
        static constexpr int EVENT_KICKED_BY_SYSTEM = 20;   // int reason (GameDefine code)
        static constexpr int EVENT_USER_CHAT = 21;          // UserChat
        static constexpr int EVENT_GAME_DISMISS = 22;       // int reason
        static constexpr int EVENT_STAND_UP_REQ = 23;       // user, std::string text
        static constexpr int EVENT_STAND_UP_ANS = 24;       // int answer (1 refused), user who refused
        static constexpr int EVENT_INTERACTIVE_ITEM2 = 25;  // int result (0 done), from user, to user or null, int item
        static constexpr int EVENT_SAFE_STAND_UP = 26;
        // Only logged by the game.
        static constexpr int EVENT_PLAYER_CALL = 30;
        static constexpr int EVENT_KICKED_BY_MASTER = 31;
        static constexpr int EVENT_KICKED_BY_USER = 32;
        static constexpr int EVENT_SYS_MSG = 33;  // int, int, std::string text
        static constexpr int EVENT_COMPLAIN = 34;
    };

    struct UserChat {
        std::string msg;
        std::shared_ptr<TableUser> sendUser;
    };

    using ScriptArgs = std::vector<std::any>;
    using ScriptHandler = std::function<void(const ScriptArgs&)>;

    // One request of the frame, as it went to the room session.
    struct Request {
        std::string name;
        ClientPacket packet;
        std::vector<std::any> args;
    };

    explicit GameFrame(std::shared_ptr<RoomSession> session);
    virtual ~GameFrame();
    GameFrame(const GameFrame&) = delete;
    GameFrame& operator=(const GameFrame&) = delete;

    // One handler per event type; a later registration replaces it.
    void RegisterScriptHandler(int type, ScriptHandler fn);
    void UnregisterScriptHandler(int type);
    bool HasScriptHandler(int type) const;

    const std::shared_ptr<RoomSession>& GetRoomSession() const { return _session; }
    std::shared_ptr<TableUser> GetMyself() const { return _myself; }
    // Null before seating.
    std::shared_ptr<GameTable> GetTable() const { return _table; }
    int GetGameScene() const { return _gameScene; }
    void SetGameScene(int scene) { _gameScene = scene; }

    void SendFrameInit(bool lookon, const ClientPacket& packet);
    void SendGamePacket(const ClientPacket& packet);
    void SendGetReady();
    void SendSafeStandUp();
    void SendStandUpReq(const std::string& text);
    void SendStandUpAns(int requesterChair, bool agree);
    void SendUserChat(int target, const std::string& text, int flags);
    void SendUseInteractiveItem(int itemId, uint32_t targetUserId, bool payWithWealth);

    // Box round, 0 before the first.
    int GetCurrentRound() const { return _currentRound; }
    uint32_t GetOwnerUserId() const { return _ownerUserId; }
    // The box's running totals by chair, as the server last sent them.
    const std::vector<int64_t>& GetTotalResult() const { return _totalResult; }
    // Drops every handler and the table; the frame is done.
    void Purge();
    bool IsPurged() const { return _purged; }

    // Runtime side: the room session keeps these current.
    void SetMyself(std::shared_ptr<TableUser> me) { _myself = std::move(me); }
    void SetTable(std::shared_ptr<GameTable> table) { _table = std::move(table); }
    void SetBoxInfo(int currentRound, uint32_t ownerUserId, std::vector<int64_t> totalResult);
    void DeliverGamePacket(const ClientPacket& packet);
    // Sets the server's scene, then hands the scene packet on, then FRAME_INIT_COMPLETE.
    void DeliverScenePacket(int gameScene, const ClientPacket& packet);
    void FireEvent(int type, const ScriptArgs& args = {});

    // Every request since construction, oldest first.
    const std::vector<Request>& GetRequests() const { return _requests; }
    void ClearRequests() { _requests.clear(); }

private:
    void request(std::string name, ClientPacket packet = {}, std::vector<std::any> args = {});

    std::shared_ptr<RoomSession> _session;
    std::map<int, ScriptHandler> _handlers;
    std::shared_ptr<TableUser> _myself;
    std::shared_ptr<GameTable> _table;
    int _gameScene = 0;
    int _currentRound = 0;
    uint32_t _ownerUserId = 0;
    std::vector<int64_t> _totalResult;
    std::vector<Request> _requests;
    bool _purged = false;
};

}  // namespace native
