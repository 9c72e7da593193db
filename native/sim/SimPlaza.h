#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "native/Myself.h"
#include "native/PlazaServer.h"
#include "native/Records.h"

namespace native {
class Runtime;
}

namespace sim {

// The simulated plaza: accounts, users, bank, items, game tree and messages.
// The world comes from a JSON file (res/sim/plaza.json); what changes is kept
// in a state file under the writable folder and read again on the next start,
// so a second run sees the first run's deposits and purchases.
// Every answer is delivered on a later step of the main loop.
class SimPlaza : public native::PlazaServer, public std::enable_shared_from_this<SimPlaza> {
public:
    struct Token {
        std::string token;
        int64_t expires = 0;  // seconds since 1970
    };
    struct User {
        native::UserRecord rec;
        std::string passwd;  // kept form
        std::string mobile;
        std::string guestSerial;
        std::string thirdPlatformId, thirdOpenId;
        std::vector<Token> tokens;
        bool locked = false;
        bool wealthLocked = false;  // while a game holds the wealth
        int64_t bankWealth = 0;
        std::string bankPasswd;  // MD5 of the bank password; empty: not set
        std::map<int, native::UserItem> items;
        std::map<int, int> equipped;
        std::vector<native::BoxInfo> boxes;
        int unreadLetters = 0, unreadNotices = 0;
    };

    // Reads the world; a missing or broken world gives an empty plaza and a
    // log line. statePath may be empty (nothing persists).
    SimPlaza(native::Runtime& rt, const std::string& worldPath, const std::string& statePath);

    // Makes a plaza for the runtime from the resource folder and the runtime's
    // writable folder, and plugs it in.
    static std::shared_ptr<SimPlaza> install(native::Runtime& rt, const std::string& resDir);

    bool loaded() const { return _loaded; }
    // Told of each session key as it is issued, before the client has it, so
    // a web API that must accept the key knows it first.
    using SessionKeyListener = std::function<void(int64_t userId, const std::string& sessionKey)>;
    void setSessionKeyListener(SessionKeyListener f) { _sessionKeyListener = std::move(f); }
    User* findUser(int64_t id);
    void setWealthLocked(int64_t userId, bool locked);
    // A letter arrives for the user: EVENT_NEW_LETTER when that user is logged in.
    void sendLetter(int64_t userId, const std::string& sender, const std::string& title);

    void login(const native::LoginIdentity& who) override;
    void logout() override;
    void checkBankPassInit(int64_t userId) override;
    void loginBank(const std::string& password, int verifyType) override;
    void depositWealth(int64_t amount) override;
    void withdrawWealth(const std::string& bankPassword, int64_t amount, int verifyType) override;
    void modifyBankPass(const std::string& oldPass, const std::string& newPass) override;
    void modifyPassword(const std::string& oldPass, const std::string& newPass) override;
    void modifyNickname(const std::string& nickname) override;
    void modifyProfile(const native::PropertyData& data) override;
    void equipSlotEquip(int slotId, int itemId) override;
    void equipSlotUnwield(int slotId) override;
    void sysSync() override;
    void speakOverAll(const std::string& text) override;
    void buyMallItem(int mallId, int count, int payType) override;
    void buyItemPacket(int itemId, int count, bool flag) override;
    void updateBoxList() override;

private:
    void loadWorld(const nlohmann::json& w);
    void loadState();
    void saveState() const;
    // Runs fn on a later main-loop step, if the plaza and runtime still exist.
    void later(std::function<void(SimPlaza&)> fn);
    User* me();
    int64_t newGuestId() const;
    std::shared_ptr<native::GameTreeNode> buildNode(const nlohmann::json& j,
                                                    std::map<int, std::shared_ptr<native::GameInfo>>& games,
                                                    std::map<int, std::shared_ptr<native::RoomInfo>>& rooms,
                                                    std::map<int, std::shared_ptr<native::CategoryInfo>>& cats,
                                                    int parentGameId);
    void sendTree();
    void sendInit();
    void sendUserUpdate();
    void sendItems();
    void refuse(int code, const std::string& text);
    int buy(const native::ItemPrototype& proto, int count, bool withVb);

    native::Runtime& _rt;
    std::string _statePath;
    bool _loaded = false;
    std::map<int64_t, User> _users;
    std::map<int, native::ItemPrototype> _protos;
    std::vector<native::PlazaSysMsg> _sysMsgs;
    nlohmann::json _tree;
    int _renameCardItemId = 3;
    int _bigHornItemId = native::ITEM_ID_BIG_HORN;
    int64_t _current = 0;  // the logged-in user
    bool _bankLoggedIn = false;
    SessionKeyListener _sessionKeyListener;
};

}  // namespace sim
