#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "native/Event.h"
#include "native/table/ClientPacket.h"
#include "native/table/GameTable.h"
#include "native/table/TableUser.h"

namespace native {

class RoomSession;
class RoomSessionTable;

// The table end of a room session; the game's protocol client derives from
// it. Requests go to the session's table server and into the call log; the
// server's answers come back as the events below, on the main loop.
class GameFrame : public ScriptObject {
public:
    // The comment gives the handler's arguments in order (numbers as int64_t).
    enum EventType : int {
        EVENT_GAME_OPCODE = 1,    // shared_ptr<ClientPacket>
        EVENT_GAME_SCENE_OPCODE,  // shared_ptr<ClientPacket>
        FRAME_INIT_COMPLETE,      // ()
        EVENT_FRAME_RESET,        // ()
        EVENT_FRAME_REINIT,       // ()
        // The user events carry the user: shared_ptr<TableUser>.
        EVENT_USER_COME,
        EVENT_USER_SIT,
        EVENT_USER_READY,
        EVENT_USER_LEFT,
        EVENT_USER_LOOKON,
        EVENT_USER_PLAY,
        EVENT_USER_OFFLINE,
        EVENT_USER_RECONNECTED,
        EVENT_USER_UPDATE,
        EVENT_KICKED_BY_SYSTEM,   // int64 reason (the game's kick codes)
        EVENT_USER_CHAT,          // shared_ptr<UserChat>
        EVENT_GAME_DISMISS,       // int64 reason
        EVENT_STAND_UP_REQ,       // shared_ptr<TableUser> requester, string text
        EVENT_STAND_UP_ANS,       // int64 answer (1 refused), shared_ptr<TableUser> who refused (may be null)
        EVENT_INTERACTIVE_ITEM2,  // int64 result (0 done), shared_ptr<TableUser> from, to (null on failure), int64 item
        EVENT_SAFE_STAND_UP,      // ()
        // Only logged by the game.
        EVENT_PLAYER_CALL,
        EVENT_KICKED_BY_MASTER,
        EVENT_KICKED_BY_USER,
        EVENT_SYS_MSG,  // int64, int64, string text
        EVENT_COMPLAIN,
        EVENT_TYPE_COUNT
    };

    struct UserChat {
        std::string msg;
        std::shared_ptr<TableUser> sendUser;
    };

    // One request of the frame with its packet, for tests that check bytes.
    struct Request {
        std::string name;
        ClientPacket packet;
        std::vector<std::any> args;
    };

    // Without a session (tests of the game alone) the frame keeps its own
    // user and table and sends nowhere.
    explicit GameFrame(std::shared_ptr<RoomSession> session);
    ~GameFrame() override;

    const std::shared_ptr<RoomSession>& GetRoomSession() const { return _session; }
    std::shared_ptr<TableUser> GetMyself() const;
    // Null before seating.
    std::shared_ptr<GameTable> GetTable() const;
    int GetGameScene() const { return _gameScene; }
    void SetGameScene(int scene) { _gameScene = scene; }

    void SendFrameInit(bool lookon, const ClientPacket& packet);
    void SendGamePacket(const ClientPacket& packet);
    void SendGetReady();
    void SendSafeStandUp();
    void SendStandUpReq(const std::string& text);
    void SendStandUpAns(int requesterChair, bool agree);
    void SendUserChat(int target, const std::string& text, int flags);
    void SendUseInteractiveItem(int itemId, int64_t targetUserId, bool payWithWealth);

    // Box round, 0 before the first.
    int GetCurrentRound() const;
    int64_t GetOwnerUserId() const;
    // The box's running totals by chair, as the server last sent them.
    const std::vector<int64_t>& GetTotalResult() const;
    // The frame is done: handlers dropped, detached from the session, and
    // later requests are dropped.
    void Purge();
    bool IsPurged() const { return _purged; }

    // Runtime side.
    void SetMyself(std::shared_ptr<TableUser> me);
    void SetTable(std::shared_ptr<GameTable> table);
    void SetBoxInfo(int currentRound, int64_t ownerUserId, std::vector<int64_t> totalResult);
    void DeliverGamePacket(const ClientPacket& packet);
    // Sets the server's scene, hands the scene packet on, then FRAME_INIT_COMPLETE.
    void DeliverScenePacket(int gameScene, const ClientPacket& packet);

    const std::vector<Request>& GetRequests() const { return _requests; }
    void ClearRequests() { _requests.clear(); }

private:
    bool request(const std::string& name, std::vector<std::string> logArgs, ClientPacket packet = {},
                 std::vector<std::any> args = {});

    std::shared_ptr<RoomSession> _session;
    std::shared_ptr<RoomSessionTable> _link;
    std::shared_ptr<TableUser> _myself;
    std::shared_ptr<GameTable> _table;
    int _gameScene = 0;
    int _currentRound = 0;
    int64_t _ownerUserId = 0;
    std::vector<int64_t> _totalResult;
    std::vector<Request> _requests;
    bool _purged = false;
};

}  // namespace native
