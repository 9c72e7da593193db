#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Scheduler;
}
namespace native {
class GameTreeNode;
class MessageBoxLayer;
class RoomInfo;
}  // namespace native

namespace hall {

// An app URL taken apart: "vedadiri://<command>?<query>". Nothing when the
// text does not start with the scheme or has no "?" after it.
struct AppUrl {
    std::string command;
    std::map<std::string, std::string> params;
};
std::optional<AppUrl> parseAppUrl(std::string_view url);
// A decimal id of at most nine digits (no sign, no spaces); nothing otherwise.
std::optional<int> parseAppUrlId(std::string_view text);

// The VB package that covers `shortfall`: the smallest whose amount reaches
// it, or else the largest; nothing for a shortfall of 0 or below or an empty
// list. `rate` is VB per money unit.
std::optional<nlohmann::json> chooseVbPackage(const nlohmann::json& packages, double shortfall, int rate);

// The hall's shared decisions that are not screens.
class VeskClientLogic {
public:
    using GameUrlHook = std::function<void(const std::string& url)>;
    using ToastFunc = std::function<void(const std::string& text)>;

    VeskClientLogic();
    ~VeskClientLogic();
    VeskClientLogic(const VeskClientLogic&) = delete;
    VeskClientLogic& operator=(const VeskClientLogic&) = delete;

    static VeskClientLogic* current();

    bool processAppUrl(std::string_view url);
    void setGameProcessAppUrlCallFunc(GameUrlHook hook) { _gameUrlHook = std::move(hook); }
    bool hasGameProcessAppUrlCallFunc() const { return static_cast<bool>(_gameUrlHook); }

    bool checkUpdateGame(int gameId);
    std::shared_ptr<native::RoomInfo> fastStartGame(const std::shared_ptr<native::GameTreeNode>& gameNode);

    void startPlazaSysMsgTimer();
    void stopPlazaSysMsgTimer();

    std::string getPluginEntryByJson(const nlohmann::json& entry) const;
    std::string getPluginEntryByJsonEx(const nlohmann::json& entry) const;
    bool isPluginEntryExist(const nlohmann::json& entry) const;

    // Unless `keep`, the serial is remembered in the secret store.
    void guestLoginPlaza(const std::string& serial, bool keep = false);
    // The remembered guest serial ("" when none); the login scene's guest
    // button reads it here.
    std::string getGuestSerial();
    // Moves a serial an earlier build kept in the plain key-value store into
    // the secret store; false while the secret store cannot take it.
    bool moveGuestSerialToSecretStore();

    std::optional<nlohmann::json> checkRightVbRechargePay(int64_t amount, bool whole = false);

    // Short notices; the toast layer plugs in here.
    void setToastFunc(ToastFunc f) { _toast = std::move(f); }

    int _time = 0;
    int _playingMsgID = 0;
    std::optional<unsigned int> schedulerID;

private:
    void runCommand(const AppUrl& url);
    void shareHall(const std::map<std::string, std::string>& params);
    void enterBootRoom();
    void onSysMsgTick();
    std::optional<std::string> pickSysMsg();
    int sysMsgInterval() const;
    void toast(const std::string& text) const;

    GameUrlHook _gameUrlHook;
    ToastFunc _toast;
    // The mobile-data question lives until answered; nothing else holds it here.
    std::shared_ptr<native::MessageBoxLayer> _downloadBox;
    engine::Scheduler* _scheduler = nullptr;  // the one schedulerID belongs to
    // Answers that arrive after this object is gone find the token expired.
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};

// The alive instance; throws std::logic_error when there is none.
VeskClientLogic& theVeskClientLogic();

}  // namespace hall
