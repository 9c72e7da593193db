/*
 * Passes room calls on to a plugged-in RoomServer and keeps one session per room id.
 * SessionMgr::CreateRoomSession builds a session and, if a factory is set, gives it a server; the
 * caller then connects and logs in. The calls here are recorded in the runtime's call log before
 * they take effect. With no server, Connect posts a failure event, while logins and requests end
 * at the log.
 */
#include "native/RoomSession.h"

#include "native/Runtime.h"

namespace native {

namespace {
std::string num(int64_t v) {
    return std::to_string(v);
}
}  // namespace

RoomSession::RoomSession(Runtime& rt, std::shared_ptr<RoomInfo> room)
    : ScriptObject("RoomSession"), _rt(rt), _room(std::move(room)) {
    // The RoomInfo is shared with the GameRoom, not copied. Its match starts null, so callers of
    // GetMatch must expect null.
    _gameRoom = std::make_shared<GameRoom>();
    _gameRoom->info = _room;
}

void RoomSession::log(const std::string& method, std::vector<std::string> args) {
    // The room id goes in front so that records of several sessions can be told apart: Connect(0)
    // on room 7 is logged with "room 7", "0".
    args.insert(args.begin(), "room " + num(GetId()));
    _rt.callLog().record(objectName(), method, std::move(args));
}

void RoomSession::SetClientVersion(const std::string& v) {
    log("SetClientVersion", {textArg(v)});
    _clientVersion = v;
}
void RoomSession::SetClientId(const std::string& v) {
    log("SetClientId", {textArg(v)});
    _clientId = v;
}
void RoomSession::SetClientType(int t) {
    log("SetClientType", {num(t)});
    _clientType = t;
}
void RoomSession::SetDeviceName(const std::string& v) {
    log("SetDeviceName", {textArg(v)});
    _deviceName = v;
}
void RoomSession::SetAppId(int id) {
    log("SetAppId", {num(id)});
    _appId = id;
}
void RoomSession::SetOsName(const std::string& v) {
    log("SetOsName", {textArg(v)});
    _osName = v;
}

void RoomSession::Connect(int flags) {
    log("Connect", {num(flags)});
    // _closed keeps its value on this path: in a new session it stays true, so a later Close does
    // nothing.
    if (!_server) {
        PostEvent(EVENT_CONNECT_FAILED, {int64_t(-1), std::string("no room server")});
        return;
    }
    // Cleared before the call, so that a Close made from inside the server's connect is not turned
    // away as already closed.
    _closed = false;
    _server->connect(*this);
}

void RoomSession::Close() {
    log("Close");
    if (_closed) return;
    // Set before the server is told, so that a Close made from within its close returns early.
    _closed = true;
    if (_server) _server->close(*this);
}

void RoomSession::SendThirdPlatformLogin(int64_t userId, const std::string& platformId, const std::string& accessToken,
                                         const std::string& deviceId, const std::string& extra) {
    log("SendThirdPlatformLogin", {num(userId), textArg(platformId), secretArg(accessToken), textArg(deviceId)});
    // The server gets the values as text, by position, and the login kind tells it which list this
    // is.
    if (_server) _server->login(*this, LOGIN_THIRD_PLATFORM, {num(userId), platformId, accessToken, deviceId});
}

void RoomSession::SendLoginWithToken(int64_t userId, const std::string& accessToken, const std::string& extra,
                                     const std::string& deviceId) {
    log("SendLoginWithToken", {num(userId), secretArg(accessToken), textArg(deviceId)});
    if (_server) _server->login(*this, LOGIN_TOKEN, {num(userId), accessToken, deviceId});
}

void RoomSession::SendGuestLogin(const std::string& guestSerialId) {
    log("SendGuestLogin", {secretArg(guestSerialId)});
    if (_server) _server->login(*this, LOGIN_GUEST, {guestSerialId});
}

void RoomSession::SendLogin(int64_t userId, const std::string& passwdHash, const std::string& extra,
                            const std::string& deviceId) {
    log("SendLogin", {num(userId), secretArg(passwdHash), textArg(deviceId)});
    if (_server) _server->login(*this, LOGIN_PASSWORD, {num(userId), passwdHash, deviceId});
}

void RoomSession::SetSendRequestId(int id) {
    log("SetSendRequestId", {num(id)});
    _requestId = id;
}

// #name turns the method's name into the text that is logged and sent, so renaming one of these
// methods also changes the request the server sees.
#define ROOM_REQUEST(name)                           \
    void RoomSession::name() {                       \
        log(#name);                                  \
        if (_server) _server->request(*this, #name); \
    }
ROOM_REQUEST(SendUserSignMatch)
ROOM_REQUEST(SendQuitMatch)
ROOM_REQUEST(SendMatchTable)
ROOM_REQUEST(SendConfirmEntryMatch)
ROOM_REQUEST(SendSysSync)
#undef ROOM_REQUEST

void RoomSession::SendSitdown(int tableId, int chairId, const std::string& password) {
    log("SendSitdown", {num(tableId), num(chairId), secretArg(password)});
    // Uses sitDown so that seat and password reach the server; one that does not override it gets
    // just the request name.
    if (_server) _server->sitDown(*this, tableId, chairId, password);
}

std::shared_ptr<RoomSession> SessionMgr::CreateRoomSession(const std::shared_ptr<RoomInfo>& room) {
    _rt.callLog().record("theSessionMgr", "CreateRoomSession", {num(room ? room->GetId() : 0)});
    if (!room) return nullptr;
    // The old session is closed before the map entry is replaced; `old` keeps it alive during
    // Close.
    if (auto old = find(room->GetId())) old->Close();
    auto s = std::make_shared<RoomSession>(_rt, room);
    if (_factory) s->setServer(_factory(*room));
    _sessions[room->GetId()] = s;
    return s;
}

void SessionMgr::RemoveRoomSession(int id) {
    _rt.callLog().record("theSessionMgr", "RemoveRoomSession", {num(id)});
    // Drops the map's reference without calling Close; a session held elsewhere lives on.
    _sessions.erase(id);
}

std::shared_ptr<RoomSession> SessionMgr::find(int id) const {
    auto it = _sessions.find(id);
    return it == _sessions.end() ? nullptr : it->second;
}

}  // namespace native
