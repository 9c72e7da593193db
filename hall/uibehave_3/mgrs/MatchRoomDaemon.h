#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "native/Event.h"

namespace engine {
class Node;
}
namespace native {
class MatchInstance;
class MessageBoxLayer;
class RoomInfo;
class RoomSession;
class SessionUser;
}  // namespace native

namespace hall {

class HallEventArgs;

// The hall's own connection to one match room: its room session, the room
// login, the match instance it follows, sign-up and quitting, and the start
// of the card game on that very session. One per match room id, made through
// the shared data's factory.
class MatchRoomDaemon : public MatchRoomDaemonBase, public std::enable_shared_from_this<MatchRoomDaemon> {
public:
    // The one screen-wide waiting indicator, shared by the daemons of one
    // hall: it stays up while any of them connects, and a cancel gives every
    // connecting daemon a fresh, unconnected session.
    class Waiting;

    static constexpr const char* kInfoLayerModule = "hall.uibehave_3.ui.MatchInfoLayer";
    static constexpr const char* kPrepareLayerModule = "hall.uibehave_3.ui.MatchPrepareLayer";
    static constexpr const char* kTimerLayerModule = "hall.uibehave_3.ui.MatchTimerLayer";
    // A closed connection of a signed-up user is retried this often, the
    // first time at once and then after 2, 4 ... seconds.
    static constexpr int kMaxReconnectTries = 4;
    static constexpr float kReconnectBackoffSeconds = 2.0f;

    // A daemon with its session made (or none, when the session manager
    // refuses one). Daemons of one hall pass the same indicator.
    static std::shared_ptr<MatchRoomDaemon> create(std::shared_ptr<native::RoomInfo> roomInfo,
                                                   std::shared_ptr<Waiting> waiting = nullptr);
    // What the hall context installs in the shared data.
    static HallDataMgr::DaemonFactory factory();

    explicit MatchRoomDaemon(std::shared_ptr<native::RoomInfo> roomInfo, std::shared_ptr<Waiting> waiting);
    ~MatchRoomDaemon() override;
    MatchRoomDaemon(const MatchRoomDaemon&) = delete;
    MatchRoomDaemon& operator=(const MatchRoomDaemon&) = delete;

    // Session and login.
    void initRoomSession();
    void reset() override;
    void connect() override;
    void login();
    // The session, made afresh first when the daemon has none or holds one
    // the session manager no longer knows (a game's exit closes and forgets
    // the session it ran on). Stays without one while another live session
    // of the same room exists, so that one is not closed.
    std::shared_ptr<native::RoomSession> getRoomSession();
    std::shared_ptr<native::RoomInfo> geRoomInfo() const { return _roomInfo; }
    int64_t roomId() const override;
    void setMatchName(const std::string& name) override { _matchName = name; }
    const std::string& getMatchName() const { return _matchName; }
    void setSort(int sort) override { _sort = sort; }
    int getSort() const { return _sort; }
    bool isConnect() const { return _isConnect; }

    // Sign-up, match status and game start.
    void signMatch();
    bool sign();
    void quit();
    bool canSignMatch() const;
    std::shared_ptr<native::MatchInstance> isSignedMatch() const;
    // Signed up for an instance the user has already played to its end.
    bool isFinishedMatch() const;
    bool confirmEntryMatch();
    void startApp();
    std::shared_ptr<native::MatchInstance> getCurrentInstance() const { return _currentInstance; }
    int getMatchStage() const;
    std::string getRewardDetail() const;
    std::string getMatchDetail() const;
    bool isEnterRoom() const;
    // The last count of signed-up players the room reported (the room info's
    // own until the first report).
    int64_t getMatcherCount() const { return _matcherCount; }

    // The floating countdown.
    void setMatchTimerName();
    std::optional<std::string> getMatchTimer() const override { return _matchTimerName; }
    void addMatchTimer() override;
    void removeMatchTimer();
    // The countdown was taken off the scene by its own tap (the name stays).
    void forgetMatchTimerLayer() { _timerLayer.reset(); }

    void openMatchInfoLayer();
    void openMatchPrepareLayer();

    void handleMatchSignError();
    void handleMatchClosed();

    // The texts of the sign-up and quit answers, by code.
    static std::string_view signMatchErrorKey(int64_t code);
    static std::string_view quitMatchErrorKey(int64_t code);

    bool _isSwitchGameApp = false;
    bool _isStarting = false;
    bool _signing = false;

private:
    using SessionHandler = void (MatchRoomDaemon::*)(const native::EventArgs&);
    void listen(int sessionEvent, SessionHandler fn);
    template <typename... Ts>
    void post(int hallEvent, Ts&&... values);
    void repost(int hallEvent, native::EventArgs values);
    void registerBus(int hallEvent, void (MatchRoomDaemon::*fn)(const HallEventArgs&));
    bool ensureSession();
    void hideWaiting();
    std::shared_ptr<native::SessionUser> ownUser() const;
    void reconnectAfterClose();
    void scheduleReconnect();
    std::shared_ptr<engine::Node> createScreen(const char* module, const char* what);
    // Adds a dialog of this match to the running scene under its name, unless
    // one of that name is open there already.
    void openDialog(const char* module, const char* name, const char* what);

    // Session events.
    void onConnectSuccess(const native::EventArgs& a);
    void onConnectClosed(const native::EventArgs& a);
    void onConnectFailed(const native::EventArgs& a);
    void onLoginSuccess(const native::EventArgs& a);
    void onLoginFailed(const native::EventArgs& a);
    void onInfoInitFinished(const native::EventArgs& a);
    void onMatchStatusUpdate(const native::EventArgs& a);
    void onSignMatch(const native::EventArgs& a);
    void onQuitMatch(const native::EventArgs& a);
    void onUserUpdate(const native::EventArgs& a);
    void onLoginOtherWhere(const native::EventArgs& a);
    void onRoomMsg(const native::EventArgs& a);
    void onMatchEnded(const native::EventArgs& a);
    // Bus events.
    void onAppReset(const HallEventArgs& a);
    void onSwitchToHallScene(const HallEventArgs& a);
    void onStartGameApp(const HallEventArgs& a);
    void onExitGameApp(const HallEventArgs& a);
    void onRoomInfoUpdated(const HallEventArgs& a);

    std::shared_ptr<native::RoomInfo> _roomInfo;
    std::shared_ptr<native::RoomSession> _roomSession;
    std::shared_ptr<Waiting> _waiting;
    bool _isConnect = false;
    std::string _deviceId;
    std::string _matchName;
    int _sort = 0;
    std::shared_ptr<native::MatchInstance> _currentInstance;
    std::optional<std::string> _matchTimerName;
    // The scene owns the countdown; the countdown holds its daemon, so the
    // daemon only watches it (a strong hold would keep both alive forever).
    std::weak_ptr<engine::Node> _timerLayer;
    int64_t _matcherCount = 0;
    // The instance whose entry was confirmed (-1: the room's, without one).
    std::optional<int> _confirmedInstance;
    int _reconnectTries = 0;
    std::weak_ptr<native::MessageBoxLayer> _reconnectBox;
    std::weak_ptr<native::MessageBoxLayer> _switchBox;
};

}  // namespace hall
