#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "native/Event.h"
#include "native/Records.h"
#include "native/Types.h"

namespace native {

class Runtime;

class MatchInstance {
public:
    int GetIndex() const { return index; }
    int GetMatchStage() const { return matchStage; }  // 0-4, 256 paused
    int GetMatchStageRemainSeconds() const { return remainSeconds; }
    int GetMatcherCount() const { return matcherCount; }
    int GetMatchingUserCount() const { return matchingUserCount; }

    int index = 0, matchStage = 0, remainSeconds = 0, matcherCount = 0, matchingUserCount = 0;
};

class Match {
public:
    std::shared_ptr<MatchInstance> GetInstance(size_t i) const { return i < instances.size() ? instances[i] : nullptr; }
    size_t GetInstanceCount() const { return instances.size(); }
    std::shared_ptr<MatchInstance> GetPrepareInstance() const { return prepare; }
    int GetMinSignStageEndingMins() const { return minSignStageEndingMins; }

    std::vector<std::shared_ptr<MatchInstance>> instances;
    std::shared_ptr<MatchInstance> prepare;
    int minSignStageEndingMins = 0;
};

// The room a session is logged in to.
class GameRoom {
public:
    int GetGameId() const { return info ? info->GetGameId() : 0; }
    int GetScoreType() const { return info ? info->GetScoreType() : 0; }
    std::shared_ptr<Match> GetMatch() const { return match; }
    uint32_t GetRoomOption() const { return info ? info->GetRoomOption() : 0; }

    std::shared_ptr<RoomInfo> info;
    std::shared_ptr<Match> match;
};

// A user as a room session sees it (the local user in a match room, or a
// record of a room user update).
class SessionUser {
public:
    static constexpr int NO_MATCH_INSTANCE = 65535;
    int64_t GetId() const { return id; }
    std::shared_ptr<MatchInstance> GetMatchInstance() const { return matchInstance; }
    int GetMatchInstIndex() const { return matchInstIndex; }
    bool HasMatchFlags(uint32_t flags) const { return (matchFlags & flags) != 0; }
    bool IsFieldUpdate(int field) const {
        for (int f : updatedFields)
            if (f == field) return true;
        return false;
    }

    int64_t id = 0;
    std::shared_ptr<MatchInstance> matchInstance;
    int matchInstIndex = NO_MATCH_INSTANCE;
    uint32_t matchFlags = 0;
    std::vector<int> updatedFields;
};

// The server side of one room connection, when a simulated or real room
// server is plugged in. Answers come back as the session's events.
class RoomServer {
public:
    virtual ~RoomServer() = default;
    virtual void connect(RoomSession& session) = 0;
    virtual void close(RoomSession& session) {}
    virtual void login(RoomSession& session, int kind, const std::vector<std::string>& args) {}
    virtual void request(RoomSession& session, const std::string& what) {}
    // A sit-down keeps its arguments: a chosen table and chair, or both
    // INVALID_CHAIR_ID for any seat.
    virtual void sitDown(RoomSession& session, int tableId, int chairId, const std::string& password) {
        request(session, "SendSitdown");
    }
};

// One room connection. Its id is the room id.
class RoomSession : public ScriptObject, public std::enable_shared_from_this<RoomSession> {
public:
    enum EventType : int {
        USER_SITDOWN = 1,             // (int64 code)
        EVENT_UPDATE_QUEST_PROGRESS,  // (int64 questId, int64 status, int64 objCount, int64 eventCount)
        EVENT_CONNECT_SUCCESS,        // ()
        EVENT_CONNECT_CLOSED,         // ()
        EVENT_CONNECT_FAILED,         // (int64 code, string text)
        EVENT_LOGIN_SUCCESS,          // ()
        EVENT_LOGIN_ERROR,            // (int64 LoginResult, string text, int64 extra)
        EVENT_INFO_INIT_FINISHED,     // ()
        EVENT_MATCH_STATUS,           // (shared_ptr<MatchInstance>)
        EVENT_SIGN_MATCH,             // (int64 code)
        EVENT_QUIT_MATCH,             // (int64 code)
        EVENT_USER_UPDATE,            // (shared_ptr<SessionUser>)
        EVENT_LOGIN_OTHER_WHERE,      // ()
        EVENT_ROOM_MSG,               // (int64 type, int64 flags, string text)
        EVENT_MATCH_ENDED,            // (int64 x)
        EVENT_TYPE_COUNT
    };
    // Room login kinds handed to a RoomServer.
    enum LoginKind : int { LOGIN_PASSWORD = 0, LOGIN_TOKEN, LOGIN_GUEST, LOGIN_THIRD_PLATFORM };

    RoomSession(Runtime& rt, std::shared_ptr<RoomInfo> room);

    int GetId() const { return _room ? _room->GetId() : 0; }
    void SetClientVersion(const std::string& v);
    void SetClientId(const std::string& v);
    void SetClientType(int t);
    void SetDeviceName(const std::string& v);
    void SetAppId(int id);
    void SetOsName(const std::string& v);
    void Connect(int flags);
    void Close();
    bool IsClosed() const { return _closed; }
    void SendThirdPlatformLogin(int64_t userId, const std::string& platformId, const std::string& accessToken,
                                const std::string& deviceId, const std::string& extra);
    void SendLoginWithToken(int64_t userId, const std::string& accessToken, const std::string& extra,
                            const std::string& deviceId);
    void SendGuestLogin(const std::string& guestSerialId);
    void SendLogin(int64_t userId, const std::string& passwdHash, const std::string& extra,
                   const std::string& deviceId);
    void SetSendRequestId(int id);
    void SendUserSignMatch();
    void SendQuitMatch();
    void SendMatchTable();
    void SendConfirmEntryMatch();
    void SendSysSync();
    NativeTime GetServerTime() const { return _serverTime; }
    std::shared_ptr<GameRoom> GetGameRoom() const { return _gameRoom; }
    std::shared_ptr<SessionUser> GetMyself() const { return _myself; }
    // Sits anywhere when both chairs are INVALID_CHAIR_ID; answered by USER_SITDOWN.
    void SendSitdown(int tableId, int chairId, const std::string& password);

    // Table calls of the card game's frame are added here by the table package.

    // Runtime side.
    void setServer(std::shared_ptr<RoomServer> server) { _server = std::move(server); }
    void setServerTime(NativeTime t) { _serverTime = t; }
    void setMyself(std::shared_ptr<SessionUser> u) { _myself = std::move(u); }
    void setClosed(bool closed) { _closed = closed; }
    const std::string& clientVersion() const { return _clientVersion; }
    const std::string& clientId() const { return _clientId; }
    int clientType() const { return _clientType; }
    const std::string& deviceName() const { return _deviceName; }
    int appId() const { return _appId; }
    const std::string& osName() const { return _osName; }

private:
    void log(const std::string& method, std::vector<std::string> args = {});
    Runtime& _rt;
    std::shared_ptr<RoomInfo> _room;
    std::shared_ptr<GameRoom> _gameRoom;
    std::shared_ptr<SessionUser> _myself;
    std::shared_ptr<RoomServer> _server;
    bool _closed = true;
    NativeTime _serverTime;
    std::string _clientVersion, _clientId, _deviceName, _osName;
    int _clientType = 0, _appId = 0, _requestId = 0;
};

class SessionMgr {
public:
    explicit SessionMgr(Runtime& rt) : _rt(rt) {}
    // A new session for that room, or nullptr when there is no room. A second
    // session for the same room replaces the first one, which is closed.
    std::shared_ptr<RoomSession> CreateRoomSession(const std::shared_ptr<RoomInfo>& room);
    void RemoveRoomSession(int id);
    std::shared_ptr<RoomSession> find(int id) const;
    size_t count() const { return _sessions.size(); }
    // Room servers for new sessions (the simulated rooms plug in here).
    void setRoomServerFactory(std::function<std::shared_ptr<RoomServer>(const RoomInfo&)> f) {
        _factory = std::move(f);
    }

private:
    Runtime& _rt;
    std::map<int, std::shared_ptr<RoomSession>> _sessions;
    std::function<std::shared_ptr<RoomServer>(const RoomInfo&)> _factory;
};

}  // namespace native
