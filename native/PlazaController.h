#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "native/Event.h"
#include "native/PlazaServer.h"
#include "native/Records.h"

namespace native {

class Runtime;

// Login settings, the plaza login itself, game apps and scene switches.
class PlazaController : public ScriptObject {
public:
    enum EventType : int {
        EVENT_GAMEAPP_UPDATE_STATUS_CHANGED = 1,  // (shared_ptr<GameAppInfo>)
        EVENT_SWITCH_HALL_SCENE,                  // ()
        EVENT_SWITCH_LOGIN_SCENE,                 // ()
        EVENT_ADD_CLOSE_LAYER,                    // ()
        EVENT_ADD_RECHARGE_LAYER,                 // ()
        EVENT_SHOW_TOAST_LAYER,                   // (string text, int64 seconds)
        EVENT_TYPE_COUNT
    };

    explicit PlazaController(Runtime& rt) : ScriptObject("thePlazaController"), _rt(rt) {}

    void setLoginType(int t);
    int getLoginType() const { return _who.loginType; }
    void setUserName(const std::string& name);
    void setUserPwd(const std::string& keptForm);
    void setUserId(int64_t id);
    void setAccessToken(const std::string& token);
    void setLoginMobilephoneNum(const std::string& phone);
    void setGuestSerialId(const std::string& serial);
    void setThirdPlatform(int64_t userId, const std::string& thirdPlatformId, const std::string& accessToken,
                          bool hasBankPwd);
    // Logs in with the identity that was set.
    void connectPlaza();
    // Logs in with the identity of the last saved account.
    void loginPlaza(bool silent);
    void setUserInfoForPlugin();
    int64_t getUserId() const { return _who.userId; }
    const std::string& getPlatformId() const { return _who.thirdPlatformId; }
    const std::string& getAccessToken() const { return _who.accessToken; }
    const std::string& getGuestSerialId() const { return _who.guestSerialId; }
    std::string getSerialId(const std::string& macText) const;
    // The kept form of a typed password (lower-case hex MD5).
    std::string getUserPassword(const std::string& typed) const;
    std::string formatTimeToString(NativeTime t) const;
    std::shared_ptr<GameAppInfo> getPlazaAppInfo() const { return _plazaApp; }
    // The plaza library's own version; screens add their label.
    std::string getVersion() const { return _plazaVersion; }
    std::shared_ptr<GameAppInfo> getGameAppInfo(int gameId);
    void checkUpdateGame(int gameId);
    void updateGameApp(const std::shared_ptr<GameAppInfo>& app);
    void setSelectGameId(int id);
    int getSelectGameId() const { return _selectGameId; }
    // Keeps the held bank password with the saved account of the local user.
    void saveAccount();
    bool is64bit() const { return sizeof(void*) == 8; }
    bool isPlazaInitFinished() const { return _plazaInitFinished; }
    int getReconnectTimes() const { return _reconnectTimes; }
    void tryEnterGameBox(int code);
    void tryCreateGameBox(int gameId, int boxRound, int64_t baseScore, const std::string& options, int duration,
                          int payRule, int reqChairCount, bool reqCanStart);
    void swithToHallScene();
    std::optional<int> getBoxId() const { return _boxId; }

    // Runtime side.
    const LoginIdentity& identity() const { return _who; }
    void setPlazaInitFinished(bool on) { _plazaInitFinished = on; }
    void setBoxId(std::optional<int> id) { _boxId = id; }
    // The plaza seated the user in a box: it becomes the current box and
    // thePlazaSession reports EVENT_USER_JOIN_BOX.
    void joinedBox(int boxCode, int roomId, int gameId);
    void setReconnectTimes(int n) { _reconnectTimes = n; }
    // Registers an installed game package (the sim world and tests add them).
    void addGameApp(std::shared_ptr<GameAppInfo> app) { _apps[app->gameId] = std::move(app); }

private:
    Runtime& _rt;
    LoginIdentity _who;
    int _selectGameId = 0;
    bool _plazaInitFinished = false;
    int _reconnectTimes = -1;
    std::optional<int> _boxId;
    std::shared_ptr<GameAppInfo> _plazaApp = std::make_shared<GameAppInfo>();
    std::string _plazaVersion = "1.0.0";
    std::map<int, std::shared_ptr<GameAppInfo>> _apps;
};

}  // namespace native
