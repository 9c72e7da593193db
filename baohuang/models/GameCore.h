#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "baohuang/models/core/GameClient.h"
#include "native/Event.h"

namespace native {
class RoomSession;
}

namespace baohuang {

// The hub of a table visit (module "baohuang.models.GameCore"): owns the one
// protocol client, turns every native frame, client, room and hall event the
// table needs into a game event, keeps the table-wide flags, and is the way
// out of the game.
class GameCore : public std::enable_shared_from_this<GameCore> {
public:
    enum Kind : int { _RoomSession = 1, _GameFrame = 2, _GameClient = 3, _Hall = 4 };

    struct Registration {
        int id;
        std::string handler;
        friend bool operator==(const Registration&, const Registration&) = default;
    };
    using Handler = void (GameCore::*)(const native::EventArgs&);

    // What a voice line is handed to: answers true when the text was a voice
    // line (played, and no further), false for plain chat. The callback is
    // for the voice module to call once every voice line has finished.
    // True when the text is a voice line (played or dropped, never chat);
    // the sender and the table decide whether it may be played.
    using VoiceChatHandler = std::function<bool(const std::string& text, std::function<void()> onAllPlayed,
                                                const native::TableUser* sender, const native::GameTable* table)>;

    static constexpr const char* kItemUseFailed = "使用失败，没有足够的金币购买或者道具数量不足！";
    static constexpr const char* kVoicePrefix = "/voice";

    // The visit's core, made on first use.
    static std::shared_ptr<GameCore> getInstance();
    GameCore();
    ~GameCore();
    GameCore(const GameCore&) = delete;
    GameCore& operator=(const GameCore&) = delete;

    void createInstance();
    std::shared_ptr<GameClient> getClient();
    void bindingSingal();
    void RegisterAllHandle();
    void UnRegisterAllHandle();
    void DynamicRegist(Kind kind, int id, const std::string& handlerName, Handler fn);

    std::vector<Registration> GetFrameReg() const;
    std::vector<Registration> GetClientReg() const;
    std::vector<Registration> GetRoomReg() const;
    std::vector<Registration> GetHallReg() const;
    const std::map<int, std::vector<int>>& registrations() const { return _registered; }

    bool isKickedBySystem() const { return _kickedBySystem; }
    void kickedBySystem() { _kickedBySystem = false; }
    std::optional<int> resultId() const { return _kickReason; }
    bool isRoundStarted() const { return _roundStarted; }
    bool isFrameReset() const { return _frameReset; }
    bool hasClient() const { return _client != nullptr; }

    // Both leave the table: the runtime is asked to exit once per visit,
    // however many roads lead here; the hall-bus handlers go first.
    void deletIntance();
    void gameExit();
    // The visit is over (the next start forgets it): nothing of it hears the
    // hall bus any more.
    void releaseVisit();

    void setVoiceChatHandler(VoiceChatHandler handler) { _voice = std::move(handler); }

    // Frame.
    void handleFrameInitComplete(const native::EventArgs& a);
    void handleUserCome(const native::EventArgs& a);
    void handleUserSit(const native::EventArgs& a);
    void handleUserReady(const native::EventArgs& a);
    void handleKickedBySystem(const native::EventArgs& a);
    void handleUserLeft(const native::EventArgs& a);
    void handleUserLookon(const native::EventArgs& a);
    void handleUserPlay(const native::EventArgs& a);
    void handleUserOffline(const native::EventArgs& a);
    void handleUserReconnected(const native::EventArgs& a);
    void handleUserUpdate(const native::EventArgs& a);
    void handleUserChat(const native::EventArgs& a);
    void handleGameDismiss(const native::EventArgs& a);
    void handlePlayerCall(const native::EventArgs& a);
    void handleKickedByMaster(const native::EventArgs& a);
    void handleKickedByUser(const native::EventArgs& a);
    void handleSafeStandUp(const native::EventArgs& a);
    void handleStandUpReq(const native::EventArgs& a);
    void handleStandUpAns(const native::EventArgs& a);
    void handleSysMsg(const native::EventArgs& a);
    void handleComplatn(const native::EventArgs& a);
    void handleInteractiveItem2(const native::EventArgs& a);
    void handleReset(const native::EventArgs& a);
    void handleReInit(const native::EventArgs& a);
    // Client.
    void handleGameStart(const native::EventArgs& a);
    void handleTuoGuan(const native::EventArgs& a);
    void handleShortMsg(const native::EventArgs& a);
    void handleUserRank(const native::EventArgs& a);
    void handlePass(const native::EventArgs& a);
    void handleOutCard(const native::EventArgs& a);
    void handleGameEnd(const native::EventArgs& a);
    void handleDengJi(const native::EventArgs& a);
    void handleGuardInfo(const native::EventArgs& a);
    void handleProtectRevoltResult(const native::EventArgs& a);
    void handleKick(const native::EventArgs& a);
    void handleProtectRevoltSingle(const native::EventArgs& a);
    void handleGamePlay(const native::EventArgs& a);
    void handleRevoltSingle(const native::EventArgs& a);
    // Room.
    void handleUserSitRet(const native::EventArgs& a);
    void handleUpdateQuestProgress(const native::EventArgs& a);
    void handleConnectClosed(const native::EventArgs& a);
    // Hall.
    void handleTask(const native::EventArgs& a);
    void handleTaskOneKeyCollection(const native::EventArgs& a);
    // Named by no registration table: they never run at this table.
    void handleAllUseTool(const native::EventArgs& a);
    void handleDismissBox(const native::EventArgs& a);

private:
    struct HallOwner {};

    void leaveToHall();
    void removeHallHandlers();
    void exitOnce();

    std::shared_ptr<GameClient> _client;
    std::shared_ptr<native::RoomSession> _roomSession;
    bool _roundStarted = false;
    bool _kickedBySystem = false;
    std::optional<int> _kickReason;
    bool _frameReset = false;
    bool _exitAsked = false;
    bool _connectClosed = false;
    std::map<int, std::vector<int>> _registered;
    // Handlers of the room session that this visit's own ones replaced (the
    // match daemon's, when the table runs on its session), put back when the
    // visit lets the session go.
    std::weak_ptr<native::RoomSession> _displacedSession;
    std::map<int, native::ScriptHandler> _displacedRoomHandlers;
    // The owner of the core's hall-bus handlers: the bus holds it, not the
    // core, so a visit that is over can go away.
    std::shared_ptr<HallOwner> _hallOwner = std::make_shared<HallOwner>();
    VoiceChatHandler _voice;
};

}  // namespace baohuang
