/*
 * Holds one login identity that the setters fill field by field and connectPlaza hands to the
 * plaza server; loginPlaza instead rebuilds it from the last saved account. The same object keeps
 * game package records by game id, which are created on first lookup and then shared, so update
 * progress written to one is seen by whoever holds it. Entering or creating a box is a request to
 * the server, and a granted seat comes back through joinedBox, which sets the current box. With no
 * server attached, logins and box creation end after the call log entry, while box entry falls
 * back to the user's own boxes.
 */
#include "native/PlazaController.h"

#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "native/Runtime.h"

namespace native {

namespace {
std::string num(int64_t v) {
    return std::to_string(v);
}
}  // namespace

void PlazaController::setLoginType(int t) {
    _rt.callLog().record(objectName(), "setLoginType", {num(t)});
    _who.loginType = t;
}

void PlazaController::setUserName(const std::string& name) {
    _rt.callLog().record(objectName(), "setUserName", {textArg(name)});
    _who.userName = name;
}

void PlazaController::setUserPwd(const std::string& keptForm) {
    _rt.callLog().record(objectName(), "setUserPwd", {secretArg(keptForm)});
    _who.passwdKept = keptForm;
}

void PlazaController::setUserId(int64_t id) {
    _rt.callLog().record(objectName(), "setUserId", {num(id)});
    _who.userId = id;
}

void PlazaController::setAccessToken(const std::string& token) {
    _rt.callLog().record(objectName(), "setAccessToken", {secretArg(token)});
    _who.accessToken = token;
}

void PlazaController::setLoginMobilephoneNum(const std::string& phone) {
    _rt.callLog().record(objectName(), "setLoginMobilephoneNum", {textArg(phone)});
    _who.mobilephoneNum = phone;
}

void PlazaController::setGuestSerialId(const std::string& serial) {
    _rt.callLog().record(objectName(), "setGuestSerialId", {secretArg(serial)});
    _who.guestSerialId = serial;
}

// Writes the same userId and accessToken fields as setUserId and setAccessToken, so whichever call
// comes last wins. The login type is left alone and has to be set separately.
void PlazaController::setThirdPlatform(int64_t userId, const std::string& thirdPlatformId,
                                       const std::string& accessToken, bool hasBankPwd) {
    _rt.callLog().record(
        objectName(), "setThirdPlatform",
        {num(userId), textArg(thirdPlatformId), secretArg(accessToken), hasBankPwd ? "true" : "false"});
    _who.userId = userId;
    _who.thirdPlatformId = thirdPlatformId;
    _who.accessToken = accessToken;
    _who.hasBankPwd = hasBankPwd;
}

// The identity is not cleared before or after the login, so a field set for an earlier attempt is
// sent again unless its setter has run since.
void PlazaController::connectPlaza() {
    _rt.callLog().record(objectName(), "connectPlaza", {num(_who.loginType)});
    _who.deviceId = _rt.appDelegate().getDeviceId();
    // Cleared before the request goes out, so that isPlazaInitFinished does not go on reporting
    // the previous login's state.
    _plazaInitFinished = false;
    if (auto* s = _rt.plazaServer()) s->login(_who);
}

// The silent flag is only logged; both values take the same path.
void PlazaController::loginPlaza(bool silent) {
    _rt.callLog().record(objectName(), "loginPlaza", {silent ? "true" : "false"});
    auto last = _rt.configMgr().GetLastLoginAccount();
    if (!last) {
        engine::cclog("native: loginPlaza without a saved account");
        PostEvent(EVENT_SWITCH_LOGIN_SCENE);
        return;
    }
    // Starts from an empty identity so nothing from earlier setters leaks into this login. The
    // mobile phone number, for one, is not refilled below and goes out empty.
    _who = LoginIdentity{};
    _who.loginType = last->loginType;
    _who.userId = last->userId;
    _who.userName = last->userName;
    _who.passwdKept = last->userPasswd;
    _who.accessToken = last->accessToken;
    // A guest's saved record carries the serial in its accessToken field, so for that login type
    // both identity fields receive the same value.
    if (last->loginType == GlobalDef::LOGIN_T_GUEST) _who.guestSerialId = last->accessToken;
    _who.thirdPlatformId = last->thirdPlatformId;
    // The server is told only whether a bank password is remembered, not the password itself.
    _who.hasBankPwd = !last->bankPasswd.empty();
    _who.deviceId = _rt.appDelegate().getDeviceId();
    _plazaInitFinished = false;
    if (auto* s = _rt.plazaServer()) s->login(_who);
}

void PlazaController::setUserInfoForPlugin() {
    _rt.callLog().record(objectName(), "setUserInfoForPlugin");
}

// Takes the first 20 of the 32 hex digits of an MD5, so equal input gives an equal serial. The
// fixed prefix keeps it from matching the start of getUserPassword for the same text.
std::string PlazaController::getSerialId(const std::string& macText) const {
    return MD5String("vesk-serial:" + macText).substr(0, 20);
}

std::string PlazaController::getUserPassword(const std::string& typed) const {
    return MD5String(typed);
}

std::string PlazaController::formatTimeToString(NativeTime t) const {
    return std::to_string(t.seconds());
}

std::shared_ptr<GameAppInfo> PlazaController::getGameAppInfo(int gameId) {
    _rt.callLog().record(objectName(), "getGameAppInfo", {num(gameId)});
    if (auto it = _apps.find(gameId); it != _apps.end()) return it->second;
    // A game of the tree without a registered package counts as built in.
    auto game = _rt.objectMgr().GetGame(gameId);
    // An unknown id is not cached, so a later call can still succeed once the game tree holds the
    // game.
    if (!game) return nullptr;
    auto app = std::make_shared<GameAppInfo>();
    app->gameId = gameId;
    app->appName = game->GetName();
    // The card package reads its saved rounds (the stand-in's replay player).
    app->replayEntry = app->packageName + ".replay";
    // Stored so that later lookups return this same object; a fresh one per call would lose the
    // update state written by updateGameApp.
    _apps[gameId] = app;
    return app;
}

void PlazaController::checkUpdateGame(int gameId) {
    _rt.callLog().record(objectName(), "checkUpdateGame", {num(gameId)});
    auto it = _apps.find(gameId);
    // Looks in the map first because getGameAppInfo adds its own call log entry; only an id not
    // yet registered takes that route.
    auto app = it != _apps.end() ? it->second : getGameAppInfo(gameId);
    if (!app) return;
    app->updateChecked = true;
    PostEvent(EVENT_GAMEAPP_UPDATE_STATUS_CHANGED, {app});
}

void PlazaController::updateGameApp(const std::shared_ptr<GameAppInfo>& app) {
    _rt.callLog().record(objectName(), "updateGameApp", {num(app ? app->gameId : 0)});
    if (!app) return;
    // The stand-in has every package at hand: the download runs and ends at once.
    app->updateStatus = 1;
    app->updatePercent = 0;
    PostEvent(EVENT_GAMEAPP_UPDATE_STATUS_CHANGED, {app});
    std::weak_ptr<GameAppInfo> weak = app;
    // The queued job may outlive both the package and this controller, so it holds weak references
    // and stops before touching either if one is gone.
    engine::MainQueue::instance().post([this, weak, alive = aliveToken()] {
        auto a = weak.lock();
        if (!a || alive.expired()) return;
        // Status goes from 1 (running) to 3 (done) and percent from 0 to 100. All fields are set
        // before the event, so listeners read a finished state.
        a->updateStatus = 3;
        a->updatePercent = 100;
        a->installed = true;
        a->hasUpdate = false;
        a->updateChecked = true;
        FireEvent(EVENT_GAMEAPP_UPDATE_STATUS_CHANGED, {a});
    });
}

void PlazaController::setSelectGameId(int id) {
    _rt.callLog().record(objectName(), "setSelectGameId", {num(id)});
    _selectGameId = id;
}

void PlazaController::saveAccount() {
    _rt.callLog().record(objectName(), "saveAccount");
    auto& me = _rt.myself();
    auto rec = _rt.configMgr().FindAccount(me.GetId());
    // A user with no saved account is left without one; only the bank password of an existing
    // record is replaced.
    if (!rec) return;
    rec->bankPasswd = me.GetBankPasswd();
    _rt.configMgr().SaveAccount(*rec);
}

void PlazaController::tryEnterGameBox(int code) {
    _rt.callLog().record(objectName(), "tryEnterGameBox", {num(code)});
    if (auto* s = _rt.plazaServer()) {
        s->joinGameBox(code);
        return;
    }
    // Without a plaza only the user's own boxes are known.
    if (auto box = _rt.myself().FindGameBoxInfo(code)) {
        // Set before the event, so a listener that calls getBoxId already gets the new box. On the
        // error path below, the previous box id stays.
        _boxId = code;
        _rt.plazaSession().PostEvent(PlazaSession::EVENT_USER_JOIN_BOX,
                                     {int64_t(code), int64_t(box->GetRoomId()), int64_t(box->GetGameId())});
        return;
    }
    _rt.roomController().PostEvent(RoomController::EVENT_ENTER_GAMEBOX_ERROR, {std::string("房间不存在"), false});
}

void PlazaController::tryCreateGameBox(int gameId, int boxRound, int64_t baseScore, const std::string& options,
                                       int duration, int payRule, int reqChairCount, bool reqCanStart) {
    _rt.callLog().record(objectName(), "tryCreateGameBox",
                         {num(gameId), num(boxRound), num(baseScore), textArg(options), num(duration), num(payRule),
                          num(reqChairCount), reqCanStart ? "true" : "false"});
    // The braces fill CreateGameBoxRequest by position. Several neighbours are plain ints, so a
    // swapped pair such as duration and payRule would still compile.
    if (auto* s = _rt.plazaServer())
        s->createGameBox({gameId, boxRound, baseScore, options, duration, payRule, reqChairCount, reqCanStart});
}

void PlazaController::joinedBox(int boxCode, int roomId, int gameId) {
    _boxId = boxCode;
    _rt.plazaSession().FireEvent(PlazaSession::EVENT_USER_JOIN_BOX,
                                 {int64_t(boxCode), int64_t(roomId), int64_t(gameId)});
}

void PlazaController::swithToHallScene() {
    _rt.callLog().record(objectName(), "swithToHallScene");
    PostEvent(EVENT_SWITCH_HALL_SCENE);
}

}  // namespace native
