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
#include "native/sim/World.h"

namespace native {
class Runtime;
}

namespace sim {

class ClientFeed;

// The simulated plaza: accounts, bank, items, game tree and messages. The
// users are the world's (sim::World), shared with the simulated web API, so
// a purchase here is seen there and the reverse; the session key a login
// issues is the one the web API checks. The plaza's own world (items, system
// messages, game tree) comes from res/sim/plaza.json.
// Every answer is delivered on a later step of the main loop.
class SimPlaza : public native::PlazaServer, public std::enable_shared_from_this<SimPlaza> {
public:
    using User = WorldUser;

    // Reads the plaza's world; a missing or broken one gives an empty plaza
    // and a log line. A null world is an empty one that keeps nothing.
    SimPlaza(native::Runtime& rt, const std::string& worldPath, std::shared_ptr<World> world);

    // Makes a plaza for the runtime from the resource folder and plugs it in.
    // Without a world given, it opens the world of the resource folder with its
    // state in the runtime's writable folder.
    static std::shared_ptr<SimPlaza> install(native::Runtime& rt, const std::string& resDir,
                                             std::shared_ptr<World> world = nullptr);

    bool loaded() const { return _loaded; }
    World& world() { return *_world; }
    const std::shared_ptr<World>& sharedWorld() const { return _world; }
    // The user; nullptr when unknown. While the web API runs on its thread, hold
    // world().lock() for as long as the user is used.
    User* findUser(int64_t id);
    void setWealthLocked(int64_t userId, bool locked);
    // A letter arrives for the user: EVENT_NEW_LETTER when that user is logged in.
    void sendLetter(int64_t userId, const std::string& sender, const std::string& title);
    // Told of each accepted login (the world locked), before the client hears
    // of it: the simulated device follows the player who signs in on it.
    using SignInListener = std::function<void(const User&)>;
    void addSignInListener(SignInListener fn) { _signInListeners.push_back(std::move(fn)); }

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
    void questShareWechat(int questId) override;
    void buyMallItem(int mallId, int count, int payType) override;
    void buyItemPacket(int itemId, int count, bool flag) override;
    void updateBoxList() override;
    void createGameBox(const native::CreateGameBoxRequest& request) override;
    void joinGameBox(int boxCode) override;

    // An open private room of the world, as its room server seats it.
    struct OpenBox {
        int boxCode = 0;
        int gameId = 0;
        int roomId = 0;
        int64_t owner = 0;
        // How many rounds the box lasts, a round being one deal for each
        // seat (five games), so that everybody deals as often.
        int rounds = 1;
        int played = 0;  // games finished so far
        int64_t baseScore = 1;
        std::string options;
        std::vector<int64_t> members;  // in the order they came; the owner first
    };
    static constexpr size_t kBoxSeats = 5;
    // The open box of that room the user belongs to, if any.
    std::optional<OpenBox> openBoxOf(int64_t userId, int roomId);
    std::optional<OpenBox> findBox(int boxCode);
    // A game of the box was played; after its last round the box ends: it is
    // gone from its members' lists, and the signed-in member hears so.
    void boxRoundPlayed(int boxCode);
    // Its players agreed to dismiss the box before its last round: it ends
    // as after its last one (closed, gone from its members' lists, the
    // signed-in member told); its code finds nothing from now on.
    void dismissBox(int boxCode);
    // One seat of a finished box game, as the round log keeps it.
    struct BoxSeat {
        int64_t userId = 0;
        bool bot = false;
        std::string nickname;
        int64_t score = 0;
    };
    // Writes the finished game into the web world's round logs: one record
    // per box (its players and their totals, its rounds in order, each with
    // its save id), seen by the box's players who are users of the world.
    void recordBoxRound(int boxCode, const std::vector<BoxSeat>& seats);
    // The box room of a game: the room of its tree marked to show boxes.
    std::optional<int> boxRoomOf(int gameId) const;

private:
    void saveBox(const OpenBox& box, bool open);
    void refuseBox(const std::string& text);
    void answerSeat(const OpenBox& box);
    // The signed-in member, if the box was his, hears that it is gone.
    void tellBoxGone(const OpenBox& box);
    void loadWorld(const nlohmann::json& w);
    void loadClientConfig(const nlohmann::json& w);
    void loadGuestItems(const nlohmann::json& w);
    void loadPrototypes(const nlohmann::json& w);
    // Keeps the change to u when the world is saved; otherwise puts u back as
    // it was and answers false, so no change is acknowledged that is not kept.
    bool keep(User& u, const User& before);
    // Runs fn on a later main-loop step, if the plaza and runtime still exist.
    void later(std::function<void(SimPlaza&)> fn);
    User* me();
    // The user the identity names, or the refusal's code and text.
    struct Found {
        User* user = nullptr;
        int code = 0;
        std::string text;
    };
    Found findForLogin(const native::LoginIdentity& who);
    Found findGuest(const native::LoginIdentity& who);
    Found findByToken(const native::LoginIdentity& who);
    void acceptAs(User& u, const native::LoginIdentity& who);
    std::shared_ptr<native::GameTreeNode> buildNode(const nlohmann::json& j,
                                                    std::map<int, std::shared_ptr<native::GameInfo>>& games,
                                                    std::map<int, std::shared_ptr<native::RoomInfo>>& rooms,
                                                    std::map<int, std::shared_ptr<native::CategoryInfo>>& cats,
                                                    int parentGameId);
    void sendTree();
    void sendInit();
    void sendUserUpdate();
    void sendItems();
    void sendItemChange(int itemId);
    void refuse(int code, const std::string& text);
    // The shop's wealth and diamond packages sold for VB, by mall id.
    struct MallPackage {
        int64_t vbPrice = 0;
        int64_t wealth = 0;
        int64_t diamond = 0;
    };
    int buy(const native::ItemPrototype& proto, int count, bool withVb);
    int buyPackage(const MallPackage& package, int count, int payType);
    void answerBuy(int event, int code, int itemId);

    native::Runtime& _rt;
    std::shared_ptr<World> _world;
    // The ledger's changes made elsewhere (web API, tables) reach the client through it.
    std::shared_ptr<ClientFeed> _feed;
    bool _loaded = false;
    std::map<int, native::ItemPrototype> _protos;
    std::map<int, MallPackage> _mallPackages;
    std::vector<native::PlazaSysMsg> _sysMsgs;
    nlohmann::json _tree;
    int _renameCardItemId = 3;
    int _bigHornItemId = native::ITEM_ID_BIG_HORN;
    // What the server hands every client: its switch options and settings
    // by id ("clientConfig"), and the items a new guest starts with.
    uint32_t _switchOptions = 0;
    std::map<int, bool> _clientBools;
    std::vector<std::pair<int, int64_t>> _guestItems;
    int64_t _current = 0;  // the logged-in user
    std::vector<SignInListener> _signInListeners;
    bool _bankLoggedIn = false;
};

}  // namespace sim
