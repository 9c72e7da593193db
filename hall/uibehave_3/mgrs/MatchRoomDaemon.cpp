/*
 * Keeps the session of one match room and turns what that session reports into hall events,
 * message boxes and game starts. A connect runs through a chain of session events: connected,
 * logged in, room info loaded, and there the daemon picks the match instance it follows and
 * registers for match events. From then on status updates, sign-up answers and room messages move
 * the followed instance along until startApp() hands the session to the game. The session manager
 * may hold another session of the same room, so ensureSession() decides before each connect
 * whether this daemon may use, rebuild or must leave it. Callbacks hold the daemon weakly, and
 * reset() undoes the registrations that initRoomSession() makes, so the two belong together in
 * that order.
 */
#include "hall/uibehave_3/mgrs/MatchRoomDaemon.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/base/Scheduler.h"
#include "engine/platform/Device.h"
#include "hall/HallContext.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/config/ServiceString.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/core/VeskAppHelper.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "native/Defines.h"
#include "native/GameAppRuntime.h"
#include "native/MessageBoxLayer.h"
#include "native/RoomSession.h"
#include "native/Runtime.h"
#include "native/WaitingLayer.h"

namespace hall {

namespace {

namespace HE = HallEventType;
using native::eventArg;
using native::EventArgs;
using native::RoomSession;
namespace GD = native::GameDefine;

constexpr const char* kReconnectKey = "MatchRoomDaemon.reconnect";

// A null instance is in no stage, so callers can pass the result of a failed lookup straight in.
bool stageIs(const std::shared_ptr<native::MatchInstance>& inst, int stage) {
    return inst && inst->GetMatchStage() == stage;
}

// Goes through the controller's text form of the time and accepts it only if the whole text is one
// integer. "1700000000" gives that number, while "12:30" stops parsing at the colon and an empty
// text fails at once, so both give nullopt.
std::optional<int64_t> epochSeconds(native::NativeTime t) {
    const std::string text = native::thePlazaController().formatTimeToString(t);
    int64_t v = 0;
    const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (err != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

std::shared_ptr<native::MessageBoxLayer> plainBox(const std::string& text) {
    return native::MessageBoxLayer::show(text);
}

// onOk runs only when the box ends with the OK result, and it may be empty: then the box merely
// informs.
std::shared_ptr<native::MessageBoxLayer> okBox(const std::string& text, std::function<void()> onOk) {
    return native::MessageBoxLayer::show(text, native::MSGBOX_TYPE_OK, [onOk = std::move(onOk)](auto& box) {
        if (box.getResult() == native::MSGBOX_RESULT_OK && onOk) onOk();
    });
}

}  // namespace

// --- the shared waiting indicator ---

class MatchRoomDaemon::Waiting : public std::enable_shared_from_this<Waiting> {
public:
    // Adds the daemon to those the layer is waiting for, at most once, and shows the layer only
    // for the first of them. The object must be owned by a shared_ptr, because weak_from_this()
    // would otherwise give the layer's callback nothing to lock.
    void begin(const std::shared_ptr<MatchRoomDaemon>& daemon) {
        prune();
        const bool known =
            std::any_of(_connecting.begin(), _connecting.end(), [&](const auto& w) { return w.lock() == daemon; });
        if (!known) _connecting.push_back(daemon);
        if (_shown) return;
        _shown = true;
        std::weak_ptr<Waiting> weak = weak_from_this();
        native::WaitingLayer::show(true, true, 0, [weak](native::WaitingLayer& layer) {
            if (auto self = weak.lock()) self->ended(layer.getResult());
        });
    }
    // The layer goes away only with the last connecting daemon. With A and B connecting, A's end
    // leaves B in the list and the layer up; B's end empties the list and hides it. Calling this
    // for a daemon that is not listed is harmless.
    void end(const MatchRoomDaemon* daemon) {
        std::erase_if(_connecting, [daemon](const auto& w) {
            auto d = w.lock();
            return !d || d.get() == daemon;
        });
        if (!_connecting.empty() || !_shown) return;
        _shown = false;
        native::WaitingLayer::show(false);
    }

private:
    void prune() {
        std::erase_if(_connecting, [](const auto& w) { return w.expired(); });
    }
    void ended(int result) {
        // Cleared first, so that the end() calls made by reset() below do not try to hide a layer
        // that has already ended.
        _shown = false;
        if (result != native::WAITINGLAYER_RESULT_CANCEL) return;
        // The list is taken out before the loop because reset() calls end(), which erases from
        // _connecting; looping over the member itself would invalidate the iterators.
        const auto cancelled = std::move(_connecting);
        _connecting.clear();
        for (const auto& w : cancelled) {
            if (auto d = w.lock()) {
                // Cancelling drops the half-open session and prepares a new one without connecting
                // it, so the daemon hears the bus again and waits for the next connect().
                d->reset();
                d->initRoomSession();
            }
        }
    }

    // Weak, so that waiting for a connection does not keep a daemon alive; expired entries are
    // dropped in begin() and end().
    std::vector<std::weak_ptr<MatchRoomDaemon>> _connecting;
    bool _shown = false;
};

// --- creation and the session ---

std::shared_ptr<MatchRoomDaemon> MatchRoomDaemon::create(std::shared_ptr<native::RoomInfo> roomInfo,
                                                         std::shared_ptr<Waiting> waiting) {
    // Without room info there is no daemon, so callers must expect null.
    if (!roomInfo) return nullptr;
    if (!waiting) waiting = std::make_shared<Waiting>();
    auto d = std::make_shared<MatchRoomDaemon>(std::move(roomInfo), std::move(waiting));
    // Cannot move into the constructor: the handlers need weak_from_this() and shared_from_this(),
    // which work only once make_shared has finished.
    d->initRoomSession();
    return d;
}

HallDataMgr::DaemonFactory MatchRoomDaemon::factory() {
    // One indicator is shared by the daemons this factory makes, so several rooms connecting at
    // once show a single layer. The returned function keeps it alive.
    auto waiting = std::make_shared<Waiting>();
    return [waiting](std::shared_ptr<native::RoomInfo> roomInfo) -> std::shared_ptr<MatchRoomDaemonBase> {
        return create(std::move(roomInfo), waiting);
    };
}

MatchRoomDaemon::MatchRoomDaemon(std::shared_ptr<native::RoomInfo> roomInfo, std::shared_ptr<Waiting> waiting)
    : _roomInfo(std::move(roomInfo)), _waiting(std::move(waiting)) {
    _isReConnect = false;
    _isRestartApp = false;
    if (_roomInfo) _matcherCount = _roomInfo->GetMatcherCount();
    // A daemon made at login for a room the user is signed up for has no
    // tree node to name it: until one does, the room's own match name.
    if (_roomInfo) _matchName = _roomInfo->GetMatchName();
}

MatchRoomDaemon::~MatchRoomDaemon() {
    // Timers are filed under this raw address, so they must go before the memory can be reused.
    // The director is only peeked at because it may already be gone at shutdown.
    if (auto* d = engine::Director::peekInstance()) d->getScheduler()->unscheduleAllForTarget(this);
}

int64_t MatchRoomDaemon::roomId() const {
    return _roomInfo ? _roomInfo->GetId() : 0;
}

// The session is owned by the daemon, so its handler holds both weakly; a strong capture would
// make a cycle that frees neither. Needs a non-null _roomSession.
void MatchRoomDaemon::listen(int sessionEvent, SessionHandler fn) {
    std::weak_ptr<MatchRoomDaemon> weak = weak_from_this();
    std::weak_ptr<RoomSession> from = _roomSession;
    _roomSession->RegisterScriptHandler(sessionEvent, [weak, from, fn](const EventArgs& a) {
        auto self = weak.lock();
        // A session the daemon has let go of speaks for nobody.
        if (!self || !self->_roomSession || self->_roomSession != from.lock()) return;
        ((*self).*fn)(a);
    });
}

// The handler is registered under this object's address, and reset() removes it by the same
// address. Calling it again without a reset() between would register it on top of the earlier one.
void MatchRoomDaemon::registerBus(int hallEvent, void (MatchRoomDaemon::*fn)(const HallEventArgs&)) {
    std::weak_ptr<MatchRoomDaemon> weak = weak_from_this();
    theHallEventMgr().registerUiHandler(hallEvent, shared_from_this(), [weak, fn](const HallEventArgs& a) {
        if (auto self = weak.lock()) ((*self).*fn)(a);
    });
}

template <typename... Ts>
void MatchRoomDaemon::post(int hallEvent, Ts&&... values) {
    // Without a hall context there is no bus to send to, and the event is dropped.
    if (!HallContext::current()) return;
    theHallEventMgr().send(hallEvent, std::forward<Ts>(values)...);
}

// Forwards a session event to the UI handlers with the room id added as the last value, so
// listeners can tell rooms apart. Values {5} from room 12 arrive as {5, 12}. The list is taken by
// value, which leaves the caller's arguments unchanged.
void MatchRoomDaemon::repost(int hallEvent, EventArgs values) {
    if (!HallContext::current()) return;
    values.emplace_back(roomId());
    theHallEventMgr().sendUiHandler(hallEvent, HallEventArgs::fromValues(std::move(values)));
}

// Creates the session and sets it up without connecting. Only connection, login and status events
// are registered here; those about sign-up and users follow in onInfoInitFinished(), when a match
// is known. Apart from the first call in create(), reset() has to run before it.
void MatchRoomDaemon::initRoomSession() {
    _roomSession = native::theSessionMgr().CreateRoomSession(_roomInfo);
    if (!_roomSession) return;
    // A confirmation counts for the session it was sent on, so a new session has to send its own.
    _confirmedInstance.reset();
    listen(RoomSession::EVENT_CONNECT_SUCCESS, &MatchRoomDaemon::onConnectSuccess);
    listen(RoomSession::EVENT_CONNECT_CLOSED, &MatchRoomDaemon::onConnectClosed);
    listen(RoomSession::EVENT_CONNECT_FAILED, &MatchRoomDaemon::onConnectFailed);
    listen(RoomSession::EVENT_LOGIN_SUCCESS, &MatchRoomDaemon::onLoginSuccess);
    listen(RoomSession::EVENT_LOGIN_ERROR, &MatchRoomDaemon::onLoginFailed);
    listen(RoomSession::EVENT_INFO_INIT_FINISHED, &MatchRoomDaemon::onInfoInitFinished);
    listen(RoomSession::EVENT_MATCH_STATUS, &MatchRoomDaemon::onMatchStatusUpdate);
    if (HallContext::current()) {
        registerBus(HE::EVENT_APP_RESET, &MatchRoomDaemon::onAppReset);
        registerBus(HE::EVENT_SWITCH_HALL_SCENE, &MatchRoomDaemon::onSwitchToHallScene);
        registerBus(HE::EVENT_START_APP, &MatchRoomDaemon::onStartGameApp);
        registerBus(HE::EVENT_EXIT_APP, &MatchRoomDaemon::onExitGameApp);
    }

    const auto app = native::thePlazaController().getPlazaAppInfo();
    _roomSession->SetClientVersion(app ? app->GetAppVersion() : std::string());
    // Without an app helper the channel falls back to "release", so an app named "x" would
    // identify itself as "x.mobile.release".
    const std::string channel = VeskAppHelper::current() ? VeskAppHelper::current()->getAppChannel() : "release";
    _roomSession->SetClientId(native::theConfigMgr().GetAppName() + ".mobile." + channel);
    _roomSession->SetClientType(2);
    std::string device;
    if (VeskAppHelper::current()) device = VeskAppHelper::current()->getDeviceName().value_or("");
    _roomSession->SetDeviceName(device);
    _roomSession->SetAppId(native::theConfigMgr().GetAppId());
    _roomSession->SetOsName(engine::Device::getPlatformName());
}

// Takes the daemon back to having no session, timers or bus handlers, and may be called when some
// of these are already gone. _isReConnect and _isSwitchGameApp are left as they are, since
// connect() can pass through here in the middle of a reconnect.
void MatchRoomDaemon::reset() {
    if (auto* d = engine::Director::peekInstance()) d->getScheduler()->unscheduleAllForTarget(this);
    _reconnectTries = 0;
    // Handlers go before Close(), so that a close event raised by it cannot reach
    // onConnectClosed() and start a reconnect run.
    if (_roomSession) _roomSession->UnregisterScriptHandler();
    if (HallContext::current()) theHallEventMgr().removeRaw(static_cast<const void*>(this));
    if (_waiting) _waiting->end(this);
    if (_roomSession) {
        _roomSession->Close();
        // Only our own entry: the manager may hold a newer session of the room.
        auto& mgr = native::theSessionMgr();
        if (mgr.find(_roomSession->GetId()) == _roomSession) mgr.RemoveRoomSession(_roomSession->GetId());
        _roomSession.reset();
    }
    _isConnect = false;
    _signing = false;
    _isStarting = false;
    removeMatchTimer();
}

// Has three outcomes: our session is the registered one and is kept; another open session holds
// the room and we stay out, returning false; or there is none, or only a closed one, and ours is
// rebuilt. After a rebuild, handlers and identification are set but the session is not connected.
bool MatchRoomDaemon::ensureSession() {
    auto& mgr = native::theSessionMgr();
    const auto known = mgr.find(static_cast<int>(roomId()));
    if (_roomSession && known == _roomSession) return true;
    if (known && !known->IsClosed()) {
        engine::cclog("MatchRoomDaemon: room " + std::to_string(roomId()) +
                      " is in use by another session; the match waits for it");
        return false;
    }
    reset();
    initRoomSession();
    return _roomSession != nullptr;
}

// Hands the session out only while the manager knows it as the room's session. When another open
// session holds the room, the result is null even though the daemon may still have its own.
std::shared_ptr<native::RoomSession> MatchRoomDaemon::getRoomSession() {
    ensureSession();
    const auto known = native::theSessionMgr().find(static_cast<int>(roomId()));
    return known == _roomSession ? _roomSession : nullptr;
}

void MatchRoomDaemon::connect() {
    if (!ensureSession()) return;
    // Must come before Connect(): if the attempt failed at once, hideWaiting() would otherwise run
    // first and the layer would stay up.
    _waiting->begin(shared_from_this());
    _roomSession->Connect(0);
}

void MatchRoomDaemon::hideWaiting() {
    if (_waiting) _waiting->end(this);
}

std::shared_ptr<native::SessionUser> MatchRoomDaemon::ownUser() const {
    return _roomSession ? _roomSession->GetMyself() : nullptr;
}

// Picks the login request by how the user entered the plaza, testing platform and token logins
// first; the password is looked at only when neither applies. Runs from onConnectSuccess(), which
// has set _deviceId by then.
void MatchRoomDaemon::login() {
    if (!_roomSession) return;
    auto& pc = native::thePlazaController();
    auto& me = native::theMyself();
    const int type = pc.getLoginType();
    if (type == native::GlobalDef::LOGIN_T_THIRD_PLATFORM) {
        _roomSession->SendThirdPlatformLogin(pc.getUserId(), pc.getPlatformId(), pc.getAccessToken(), _deviceId, "");
    } else if (type == native::GlobalDef::LOGIN_T_MOBILE_TOKEN) {
        _roomSession->SendLoginWithToken(pc.getUserId(), pc.getAccessToken(), "", _deviceId);
    } else if (me.GetPasswd() == HallConstants::EMPTY_MD5_STRING || me.GetUserType() == native::UserDefine::UT_GUEST ||
               type == native::GlobalDef::LOGIN_T_GUEST) {
        // An account without a password enters as the device's guest.
        _roomSession->SendGuestLogin(pc.getGuestSerialId());
    } else {
        _roomSession->SendLogin(me.GetId(), me.GetPasswd(), "", _deviceId);
    }
}

// --- session events ---

void MatchRoomDaemon::onConnectSuccess(const EventArgs& a) {
    repost(HE::EVENT_ROOM_CONNECT_SUCCESS, a);
    // Must be set before login(), because the platform, token and password requests carry it.
    _deviceId = native::theAppDelegateBase().getDeviceId();
    _isConnect = true;
    login();
}

// Clears what depended on the connection, then chooses: a signed-up user gets a reconnect run, a
// user whose running game uses this room is offered the way back to the hall, and for others only
// the events go out.
void MatchRoomDaemon::onConnectClosed(const EventArgs& a) {
    repost(HE::EVENT_ROOM_CONNECT_CLOSED, a);
    _isConnect = false;
    _isRestartApp = false;
    // An answer lost with the connection never comes.
    _signing = false;
    removeMatchTimer();
    hideWaiting();
    post(HE::EVENT_CONNECT_CLOSED, _roomInfo);
    if (isSignedMatch()) {
        // The box is held weakly and reused while open, so repeated closes during a run do not
        // pile up boxes.
        auto box = _reconnectBox.lock();
        if (!box || !box->isOpen()) _reconnectBox = plainBox(ClientString::get("STRING_ROOM_CONNECT_CLOSED2"));
        // Makes onInfoInitFinished() report a renewed login instead of going through signMatch()
        // again.
        _isReConnect = true;
        // Each close starts a run of tries of its own.
        if (auto* d = engine::Director::peekInstance()) d->getScheduler()->unschedule(kReconnectKey, this);
        _reconnectTries = 0;
        scheduleReconnect();
        return;
    }
    auto& ga = native::theGameAppRuntime();
    const auto running = ga.GetRoomSession();
    if (ga.IsStarted() && running && running->GetId() == roomId()) {
        okBox(ClientString::get("STRING_ROOM_CONNECT_CLOSED2"),
              [] { native::thePlazaController().swithToHallScene(); });
    }
}

// Each call makes or schedules one try, and onConnectFailed() calls it again for the next. Once
// the limit is reached the counter returns to zero, which also tells onConnectFailed() that no run
// is going on.
void MatchRoomDaemon::scheduleReconnect() {
    if (_reconnectTries >= kMaxReconnectTries) {
        engine::cclog("MatchRoomDaemon: room " + std::to_string(roomId()) + " did not come back after " +
                      std::to_string(_reconnectTries) + " tries");
        _reconnectTries = 0;
        return;
    }
    // Counted before connecting, because onConnectFailed() takes a counter above zero as the sign
    // of a run, even if the failure comes back at once.
    const int attempt = _reconnectTries++;
    if (attempt == 0) {
        connect();
        return;
    }
    // Try 0 went out without delay above. With a base of b seconds, try 1 waits b, try 2 waits 2b
    // and try 3 waits 4b.
    float delay = kReconnectBackoffSeconds;
    for (int i = 1; i < attempt; ++i) delay *= 2;
    auto* director = engine::Director::peekInstance();
    if (!director) return;
    std::weak_ptr<MatchRoomDaemon> weak = weak_from_this();
    // A single shot under a fixed key, so that a new close or a finished login can unschedule it
    // by that key.
    director->getScheduler()->schedule(
        [weak](float) {
            if (auto self = weak.lock()) self->connect();
        },
        this, 0, 0, delay, false, kReconnectKey);
}

void MatchRoomDaemon::onConnectFailed(const EventArgs& a) {
    repost(HE::EVENT_ROOM_CONNECT_FAILED, a);
    _isConnect = false;
    _signing = false;
    hideWaiting();
    // Inside a reconnect run a failed connect is tried again later.
    if (_reconnectTries > 0) scheduleReconnect();
}

void MatchRoomDaemon::onLoginSuccess(const EventArgs& a) {
    repost(HE::EVENT_ROOM_LOGIN_SUCCESS, a);
}

// Values are the error code and, optionally, a text from the server, which is preferred over the
// local one. The failure also ends any reconnect run.
void MatchRoomDaemon::onLoginFailed(const EventArgs& a) {
    const int64_t code = eventArg<int64_t>(a, 0);
    const std::string message = a.size() > 1 ? eventArg<std::string>(a, 1) : std::string();
    // Listeners get the values without the code: {7, "text"} from room 12 goes out as {"text",
    // 12}. The min() keeps the start inside an empty list.
    EventArgs rest(a.begin() + std::min<size_t>(1, a.size()), a.end());
    repost(HE::EVENT_ROOM_LOGIN_ERROR, std::move(rest));
    hideWaiting();
    _isConnect = false;
    _signing = false;
    _reconnectTries = 0;
    if (!message.empty()) {
        plainBox(message);
        return;
    }
    if (code == native::LoginResult::LOGIN_ERR_SUCCESS) {
        // A success reported on the error road is a success.
        _isConnect = true;
        repost(HE::EVENT_ROOM_LOGIN_SUCCESS, {});
        return;
    }
    plainBox(ServiceString::roomLoginErrorText(static_cast<int>(code), ""));
}

// The room data is complete here, so this is where the daemon chooses an instance to follow,
// registers the match handlers and decides whether to sign, prepare or start. Without a match or
// an own user it stops after ending the wait and the reconnect run.
void MatchRoomDaemon::onInfoInitFinished(const EventArgs& a) {
    hideWaiting();
    repost(HE::EVENT_ROOM_INFO_INIT_FINISHED, a);
    _reconnectTries = 0;
    if (auto* d = engine::Director::peekInstance()) d->getScheduler()->unschedule(kReconnectKey, this);
    _roomSession->SetSendRequestId(1);
    const auto room = _roomSession->GetGameRoom();
    const auto match = room ? room->GetMatch() : nullptr;
    const auto me = ownUser();
    if (!match || !me) return;

    std::shared_ptr<native::MatchInstance> own = me->GetMatchInstance();
    // The user record may carry just the index of its instance; the match then supplies the
    // object.
    if (!own && me->GetMatchInstIndex() != native::SessionUser::NO_MATCH_INSTANCE) {
        own = match->GetInstance(static_cast<size_t>(me->GetMatchInstIndex()));
    }
    // The user's own instance counts only while it accepts sign-ups or is being played. If it is
    // already ending, the one in preparation is followed, or else the first in the list. With no
    // instance at all, the match handlers are not registered.
    if (stageIs(own, HallConstants::MATCH_STATUS_STAGE_ACCEPTSIGN) ||
        stageIs(own, HallConstants::MATCH_STATUS_STAGE_MATCHING)) {
        _currentInstance = own;
    } else if (match->GetPrepareInstance()) {
        _currentInstance = match->GetPrepareInstance();
    } else if (match->GetInstanceCount() > 0) {
        _currentInstance = match->GetInstance(0);
    } else {
        _currentInstance.reset();
        return;
    }

    listen(RoomSession::EVENT_SIGN_MATCH, &MatchRoomDaemon::onSignMatch);
    listen(RoomSession::EVENT_QUIT_MATCH, &MatchRoomDaemon::onQuitMatch);
    listen(RoomSession::EVENT_USER_UPDATE, &MatchRoomDaemon::onUserUpdate);
    listen(RoomSession::EVENT_LOGIN_OTHER_WHERE, &MatchRoomDaemon::onLoginOtherWhere);
    listen(RoomSession::EVENT_ROOM_MSG, &MatchRoomDaemon::onRoomMsg);
    listen(RoomSession::EVENT_MATCH_ENDED, &MatchRoomDaemon::onMatchEnded);
    if (HallContext::current()) registerBus(HE::EVENT_ROOM_INFO_UPDATED, &MatchRoomDaemon::onRoomInfoUpdated);

    // A first entry goes on to signMatch(), which may open a layer or start the game. After a
    // reconnect the listeners are only told that the login is back.
    if (!_isReConnect) {
        signMatch();
    } else {
        post(HE::EVENT_MATCH_LOGIN_SUCCESS, _roomInfo);
    }
    // The handlers above may have reset the daemon.
    if (!_roomSession || !_currentInstance) return;
    if (stageIs(_currentInstance, HallConstants::MATCH_STATUS_STAGE_ACCEPTSIGN)) {
        // Only a sign-up for the instance about to start has something to
        // join; a finished one's user follows the next instance unsigned.
        const bool signedForIt = own && own->GetIndex() == _currentInstance->GetIndex() &&
                                 !me->HasMatchFlags(GD::USER_MATCH_FLAG_FINISHED);
        if (signedForIt && isEnterRoom()) {
            setMatchTimerName();
            openMatchPrepareLayer();
        }
    } else if (stageIs(_currentInstance, HallConstants::MATCH_STATUS_STAGE_MATCHING) &&
               me->HasMatchFlags(GD::USER_MATCH_FLAG_MATCHER)) {
        startApp();
    }
    post(HE::EVENT_MATCH_CAN_SIGN, canSignMatch());
}

// Keeps _currentInstance up to date and derives the start of the game and the sign-up state from
// it. Updates about instances other than the followed one are passed on to listeners but otherwise
// ignored.
void MatchRoomDaemon::onMatchStatusUpdate(const EventArgs& a) {
    auto inst = eventArg<std::shared_ptr<native::MatchInstance>>(a, 0);
    repost(HE::EVENT_ROOM_MATCH_STATUS, a);
    post(HE::EVENT_ROOM_INFO_UPDATED_HAS_ROOMINFO, _roomInfo);
    if (!inst || !_roomSession) return;
    const auto me = ownUser();
    const auto room = _roomSession->GetGameRoom();
    const auto match = room ? room->GetMatch() : nullptr;
    if (me && (!me->GetMatchInstance() || me->HasMatchFlags(GD::USER_MATCH_FLAG_FINISHED))) {
        // A user free of any instance follows the one being prepared.
        const auto prepare = match ? match->GetPrepareInstance() : nullptr;
        // A user who is free gets an update for instance 3 while 4 is being prepared: inst becomes
        // 4, and the rest of the method works on 4.
        if (prepare && prepare->GetIndex() != inst->GetIndex()) inst = prepare;
        if (!_currentInstance || _currentInstance->GetIndex() != inst->GetIndex()) _currentInstance = inst;
    }
    // A user still playing in instance 3 ends up here when 4 changes, so that 4 cannot end or
    // start anything for them.
    if (_currentInstance && _currentInstance->GetIndex() != inst->GetIndex()) return;
    if (_currentInstance) _currentInstance = inst;  // the latest record of the followed instance
    const int stage = inst->GetMatchStage();
    if (stage == HallConstants::MATCH_STATUS_STAGE_ENDING) {
        // With nothing followed, canSignMatch() is false and isEnterRoom() falls back to the
        // room's valid time, until a later update brings an instance to follow.
        _currentInstance.reset();
        return;
    }
    if (stage == HallConstants::MATCH_STATUS_STAGE_MATCHING) {
        removeMatchTimer();
        if (me && me->HasMatchFlags(GD::USER_MATCH_FLAG_MATCHER)) startApp();
    }
    // In loop mode sign-up stays open while the match is being played; in other modes it needs the
    // sign-up stage. canSignMatch() applies the same stage rule.
    const bool loop = _roomInfo->GetMatchMode() == HallConstants::MATCH_MODE_LOOP;
    const bool can = _currentInstance && me && !me->GetMatchInstance() &&
                     (stageIs(_currentInstance, HallConstants::MATCH_STATUS_STAGE_ACCEPTSIGN) ||
                      (loop && stageIs(_currentInstance, HallConstants::MATCH_STATUS_STAGE_MATCHING)));
    post(HE::EVENT_MATCH_CAN_SIGN, can);
}

// Unknown codes get the general failure text. The views point at string literals, so they remain
// valid after the call.
std::string_view MatchRoomDaemon::signMatchErrorKey(int64_t code) {
    static const std::map<int64_t, std::string_view> table{
        {HallConstants::SIGN_MATCH_ERR_PREPARE, "STRING_MATCH_NOT_START"},
        {HallConstants::SIGN_MATCH_ERR_MATCHING, "STRING_SIGN_MATCH_ERR_MATCHING"},
        {HallConstants::SIGN_MATCH_ERR_NO_QUALIFICATION, "STRING_SIGN_MATCH_ERR_NO_QUALIFICATION"},
        {HallConstants::SIGN_MATCH_ERR_WEALTH_LOCKED, "STRING_SIGN_MATCH_ERR_WEALTH_LOCKED"},
        {HallConstants::SIGN_MATCH_ERR_WEALTH_NOT_ENOUGH, "STRING_SIGN_MATCH_ERR_WEALTH_NOT_ENOUGH"},
        {HallConstants::SIGN_MATCH_ERR_ITEM_NOT_ENOUGH, "STRING_SIGN_MATCH_ERR_ITEM_NOT_ENOUGH"},
        {HallConstants::SIGN_MATCH_ERR_HAS_NO_ITEM, "STRING_SIGN_MATCH_ERR_HAS_NO_ITEM"},
        {HallConstants::SIGN_MATCH_ERR_ENDED, "STRING_SIGN_MATCH_ERR_ENDED"},
        {HallConstants::SIGN_MATCH_ERR_NO_INSTANCE, "STRING_SIGN_MATCH_ERR_NO_INSTANCE"},
        {HallConstants::SIGN_MATCH_ERR_CLIENT_MATCHER_FULL, "STRING_SIGN_MATCH_ERR_CLIENT_MATCHER_FULL"},
        {HallConstants::SIGN_MATCH_ERR_DIAMOND_NOT_ENOUGH, "STRING_SIGN_MATCH_ERR_DIAMOND_NOT_ENOUGH"},
    };
    if (code == HallConstants::SIGN_MATCH_ERR_SUCCESS) return "STRING_MATCH_SIGN_SUCCESS";
    const auto it = table.find(code);
    return it == table.end() ? std::string_view("STRING_SIGN_MATCH_ERR_FAILED") : it->second;
}

std::string_view MatchRoomDaemon::quitMatchErrorKey(int64_t code) {
    switch (code) {
        case HallConstants::QUIT_MATCH_ERR_SUCCESS:
            return "STRING_QUIT_MATCH_SUCCESS";
        case HallConstants::QUIT_MATCH_ERR_NOT_ALLOW:
            return "STRING_QUIT_MATCH_NOT_ALLOW";
        case HallConstants::QUIT_MATCH_ERR_MATCHING:
            return "STRING_QUIT_MATCH_MATCHING";
        default:
            return "STRING_QUIT_MATCH_FAILED";
    }
}

void MatchRoomDaemon::onSignMatch(const EventArgs& a) {
    const int64_t code = eventArg<int64_t>(a, 0);
    // Cleared before the event goes out, so a listener that signs again from its handler is not
    // refused by sign().
    _signing = false;
    repost(HE::EVENT_ROOM_SIGN_MATCH, a);
    post(HE::EVENT_ROOM_INFO_UPDATED_HAS_ROOMINFO, _roomInfo);
    const auto room = _roomSession ? _roomSession->GetGameRoom() : nullptr;
    if (code == HallConstants::SIGN_MATCH_ERR_SUCCESS && room) {
        post(HE::EVENT_MATCH_SIGN_SUCCESS, _roomInfo);
        plainBox(ClientString::get(signMatchErrorKey(code)));
        if (!_roomSession) return;  // a listener reset the daemon
        // The table request is sent only if the room runs in loop mode and its option bit for user
        // tables is set.
        if (_roomInfo->GetMatchMode() == HallConstants::MATCH_MODE_LOOP &&
            (room->GetRoomOption() & GD::ROOM_OPT_MATCH_TABLE_FOR_USER) != 0) {
            _roomSession->SendMatchTable();
        }
        // If the start is near enough the user enters right away; otherwise this does nothing, and
        // entry comes later through a status update or a room message.
        confirmEntryMatch();
        return;
    }
    plainBox(ClientString::get(signMatchErrorKey(code)));
    post(HE::EVENT_MATCH_SIGN_FAILED);
}

void MatchRoomDaemon::onQuitMatch(const EventArgs& a) {
    const int64_t code = eventArg<int64_t>(a, 0);
    repost(HE::EVENT_ROOM_QUIT_MATCH, a);
    post(HE::EVENT_ROOM_INFO_UPDATED_HAS_ROOMINFO, _roomInfo);
    if (code == HallConstants::QUIT_MATCH_ERR_SUCCESS) {
        post(HE::EVENT_MATCH_QUIT_SUCCESS, _roomInfo);
        removeMatchTimer();
        // Lets a user who signs up again for the same instance confirm again; otherwise
        // confirmEntryMatch() would take it as already confirmed.
        _confirmedInstance.reset();
    }
    plainBox(ClientString::get(quitMatchErrorKey(code)));
}

// Passes every update on, but acts only on the user's own record and only when its instance index
// changed, which is what signing up or leaving alters.
void MatchRoomDaemon::onUserUpdate(const EventArgs& a) {
    const auto user = eventArg<std::shared_ptr<native::SessionUser>>(a, 0);
    repost(HE::EVENT_ROOM_USER_UPDATE, a);
    const auto me = ownUser();
    if (!user || !me || user->GetId() != me->GetId() ||
        !user->IsFieldUpdate(native::UpdateDefine::USER_GAME_FIELD_MATCH_INST_INDEX)) {
        return;
    }
    if (_currentInstance) {
        const bool loop = _roomInfo->GetMatchMode() == HallConstants::MATCH_MODE_LOOP;
        // Loop mode counts the users in play, the other modes those signed up. If the last count
        // was 10 and this one is 11, the change is posted; a further update with 11 posts no count
        // event.
        const int64_t count = loop ? _currentInstance->GetMatchingUserCount() : _currentInstance->GetMatcherCount();
        // Compared with the last count shown, not the room's count at login.
        if (count != _matcherCount) {
            _matcherCount = count;
            post(HE::EVENT_MATCHER_COUNT_CHANGED, _roomInfo, count);
        }
    }
    post(HE::EVENT_ROOM_INFO_UPDATED_HAS_ROOMINFO, _roomInfo);
}

void MatchRoomDaemon::onLoginOtherWhere(const EventArgs& a) {
    repost(HE::EVENT_ROOM_LOGIN_OTHER_WHERE, a);
    plainBox(ClientString::get("STRING_LOGIN_OTHER_WHERE"));
    // A sign-up still waiting for its answer is reported as a sign error, anything else as a
    // closed match.
    if (_signing) {
        handleMatchSignError();
    } else {
        handleMatchClosed();
    }
}

void MatchRoomDaemon::handleMatchSignError() {
    _signing = false;
    post(HE::EVENT_MATCH_SIGN_ERROR);
}

void MatchRoomDaemon::handleMatchClosed() {
    post(HE::EVENT_MATCH_CLOSED);
}

// Values are type, flags and text. Only match messages to a signed-up user are acted on here: one
// opens the prepare layer, the other is passed on as a scrolling system message. The flags are
// compared as a whole, so a combination of both matches neither branch.
void MatchRoomDaemon::onRoomMsg(const EventArgs& a) {
    const int64_t type = eventArg<int64_t>(a, 0);
    const int64_t flags = eventArg<int64_t>(a, 1);
    const std::string text = eventArg<std::string>(a, 2);
    repost(HE::EVENT_ROOM_MSG, a);
    if (type != GD::MSG_TYPE_MATCH || !isSignedMatch()) return;
    if (flags == GD::MSG_FLAG_SHOW_INFO) {
        setMatchTimerName();
        openMatchPrepareLayer();
    } else if (flags == GD::MSG_FLAG_SHOW_SCROLLER) {
        post(HE::EVENT_PLAZA_MESSAGE, int64_t(GD::MSG_TYPE_SYSTEM), int64_t(GD::MSG_FLAG_SHOW_SCROLLER), text);
    }
}

void MatchRoomDaemon::onMatchEnded(const EventArgs& a) {
    repost(HE::EVENT_ROOM_MATCH_ENDED, a);
}

// --- bus events ---

void MatchRoomDaemon::onAppReset(const HallEventArgs&) {
    reset();
}

void MatchRoomDaemon::onRoomInfoUpdated(const HallEventArgs&) {
    post(HE::EVENT_ROOM_INFO_UPDATED_HAS_ROOMINFO, _roomInfo);
}

// Second half of a switch between games: startApp() asked the running game to exit, and the new
// one starts once the hall is back. The flag is cleared first so that onExitGameApp() does not
// start it again.
void MatchRoomDaemon::onSwitchToHallScene(const HallEventArgs&) {
    if (!_isSwitchGameApp) return;
    _isSwitchGameApp = false;
    startApp();
}

void MatchRoomDaemon::onStartGameApp(const HallEventArgs& a) {
    const bool ok = a.get<bool>(0);
    // Start events of other rooms arrive here too, and must not clear this daemon's _isStarting.
    if (a.get<int64_t>(1) != roomId()) return;
    const bool asked = _isStarting;
    _isStarting = false;
    // A failure is shown only if this daemon asked for the start.
    if (!ok && asked) okBox(ClientString::get("STRING_START_GAME_FAILD"), {});
}

void MatchRoomDaemon::onExitGameApp(const HallEventArgs&) {
    _isStarting = false;
    // The game's exit closed and forgot the session it ran on, without a close
    // event: the daemon takes a fresh one, and a user still in the match is
    // taken back to it.
    if (_roomSession && native::theSessionMgr().find(static_cast<int>(roomId())) != _roomSession) {
        // Read before ensureSession(), which drops the old session and with it the way to the
        // user's record.
        const auto me = ownUser();
        const bool stillIn = me && me->GetMatchInstance() && !me->HasMatchFlags(GD::USER_MATCH_FLAG_FINISHED);
        if (ensureSession() && stillIn) {
            _isReConnect = true;
            connect();
        }
    }
    if (!_isSwitchGameApp) return;
    // The hall scene's own switch may come first; whichever does, starts.
    std::weak_ptr<MatchRoomDaemon> weak = weak_from_this();
    engine::MainQueue::instance().post([weak] {
        auto self = weak.lock();
        if (!self || !self->_isSwitchGameApp || !HallContext::current()) return;
        self->_isSwitchGameApp = false;
        self->startApp();
    });
}

// --- sign-up, entry and start ---

void MatchRoomDaemon::signMatch() {
    if (_isReConnect) return;
    if (!_isConnect) {
        connect();
        return;
    }
    const auto me = ownUser();
    const auto own = me ? me->GetMatchInstance() : nullptr;
    if (stageIs(own, HallConstants::MATCH_STATUS_STAGE_ACCEPTSIGN)) {
        if (!confirmEntryMatch()) openMatchInfoLayer();
    } else if (stageIs(own, HallConstants::MATCH_STATUS_STAGE_MATCHING)) {
        startApp();
    } else {
        openMatchInfoLayer();
    }
}

// Returns whether a request was sent, not whether the sign-up succeeded; that comes in
// onSignMatch(). _signing blocks a second request until an answer, a lost connection or a reset
// clears it.
bool MatchRoomDaemon::sign() {
    if (!_roomSession || _signing) return false;
    const auto room = _roomSession->GetGameRoom();
    if (!room || !room->GetMatch()) return false;
    const auto me = ownUser();
    if (!me) return false;
    if (me->GetMatchInstance() && me->HasMatchFlags(GD::USER_MATCH_FLAG_FINISHED)) return false;
    _signing = true;
    _roomSession->SendUserSignMatch();
    return true;
}

void MatchRoomDaemon::quit() {
    if (_roomSession) _roomSession->SendQuitMatch();
}

bool MatchRoomDaemon::canSignMatch() const {
    if (!_roomSession || _roomSession->IsClosed() || !_currentInstance) return false;
    const auto me = ownUser();
    if (!me || me->GetMatchInstance()) return false;
    if (_roomInfo->GetMatchMode() == HallConstants::MATCH_MODE_LOOP) {
        return stageIs(_currentInstance, HallConstants::MATCH_STATUS_STAGE_ACCEPTSIGN) ||
               stageIs(_currentInstance, HallConstants::MATCH_STATUS_STAGE_MATCHING);
    }
    return stageIs(_currentInstance, HallConstants::MATCH_STATUS_STAGE_ACCEPTSIGN);
}

// Gives the instance itself, so it serves as a yes or no as well. It is also set for a finished
// match, which isFinishedMatch() tells apart.
std::shared_ptr<native::MatchInstance> MatchRoomDaemon::isSignedMatch() const {
    const auto me = ownUser();
    return me ? me->GetMatchInstance() : nullptr;
}

bool MatchRoomDaemon::isFinishedMatch() const {
    const auto me = ownUser();
    return me && me->GetMatchInstance() && me->HasMatchFlags(GD::USER_MATCH_FLAG_FINISHED);
}

// True once the time left is within the entry limit, including when it has run out. Without a
// followed instance the time left is the room's valid time minus the server's clock, and a time
// that cannot be read counts as too early.
bool MatchRoomDaemon::isEnterRoom() const {
    int64_t secondsLeft = 0;
    if (_currentInstance) {
        secondsLeft = _currentInstance->GetMatchStageRemainSeconds();
    } else {
        if (!_roomSession) return false;
        const auto valid = epochSeconds(_roomInfo->GetValidTime());
        const auto now = epochSeconds(_roomSession->GetServerTime());
        if (!valid || !now) return false;
        secondsLeft = *valid - *now;
    }
    int64_t limit = 60;
    const auto room = _roomSession ? _roomSession->GetGameRoom() : nullptr;
    const auto match = room ? room->GetMatch() : nullptr;
    // The limit is 60 seconds unless the match sets its own in minutes: 5 gives 300, so 240
    // seconds left lets the user in and 301 does not.
    if (match && match->GetMinSignStageEndingMins() > 0) limit = int64_t(match->GetMinSignStageEndingMins()) * 60;
    return secondsLeft <= limit;
}

// Returns false, changing nothing, while it is too early to enter. Otherwise it confirms once per
// instance and session, and tries to start the game on each call.
bool MatchRoomDaemon::confirmEntryMatch() {
    if (!isEnterRoom()) return false;
    removeMatchTimer();
    // An empty _confirmedInstance differs from every index, even from the -1 used without an
    // instance, so the first call always confirms when there is a session.
    const int which = _currentInstance ? _currentInstance->GetIndex() : -1;
    if (_confirmedInstance != which && _roomSession) {
        _roomSession->SendConfirmEntryMatch();
        _confirmedInstance = which;
    }
    startApp();
    return true;
}

// Starts the room's game, or first asks to leave the game of another room. It does nothing if this
// room's game already runs, so the many paths leading here need not check.
void MatchRoomDaemon::startApp() {
    auto& ga = native::theGameAppRuntime();
    if (ga.IsStarted()) {
        const auto running = ga.GetRoomSession();
        if (running && running->GetId() == roomId()) return;
        auto open = _switchBox.lock();
        if (open && open->isOpen()) return;
        std::weak_ptr<MatchRoomDaemon> weak = weak_from_this();
        _switchBox = native::MessageBoxLayer::show(ClientString::get("STRING_SWITCH_OTHER_GAMEROOM"),
                                                   native::MSGBOX_TYPE_OK_CANCEL, [weak](native::MessageBoxLayer& box) {
                                                       auto self = weak.lock();
                                                       if (!self || box.getResult() != native::MSGBOX_RESULT_OK) return;
                                                       // Set before Exit(), because the exit and scene
                                                       // handlers start the new game only if they find the
                                                       // flag.
                                                       self->_isSwitchGameApp = true;
                                                       native::theGameAppRuntime().Exit();
                                                   });
        return;
    }
    if (_isStarting) {
        engine::cclog("MatchRoomDaemon: the game of room " + std::to_string(roomId()) + " is already starting");
        return;
    }
    if (!_roomSession) return;
    const auto app = native::thePlazaController().getGameAppInfo(_roomInfo->GetGameId());
    if (!app) {
        okBox(ClientString::get("STRING_START_GAME_FAILD"), {});
        return;
    }
    // Set before the call, so that a start result arriving during it is recognised by
    // onStartGameApp() as ours and clears the flag.
    _isStarting = true;
    app->StartAppFormLua(_roomSession);
}

// Taken from the room info, not from the instance being followed.
int MatchRoomDaemon::getMatchStage() const {
    return _roomInfo->GetMatchStage();
}

std::string MatchRoomDaemon::getRewardDetail() const {
    return _roomInfo->GetRewardDetail();
}

std::string MatchRoomDaemon::getMatchDetail() const {
    return _roomInfo->GetMatchDetail();
}

}  // namespace hall
