/*
 * Plays the plaza server for a Runtime, answering its requests from a World that keeps the users.
 * Changes are made under the world's lock, and answers go through later() to the main loop, so
 * they arrive after the request has returned. A login runs through findForLogin and acceptAs, then
 * the session, the game tree and the initial data follow in separate steps. _current holds the
 * signed-in user's id, which me() resolves and logout clears. Purchases and edits report success
 * only once the world has accepted or saved them.
 */
#include "native/sim/SimPlaza.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/Codecs.h"
#include "native/Defines.h"
#include "native/Runtime.h"
#include "native/sim/ClientFeed.h"
#include "native/sim/room/SimRooms.h"

namespace sim {

using namespace native;
using json = nlohmann::json;

namespace {

std::optional<json> readJson(const std::string& path) {
    const auto text = engine::readWholeFile(path);
    return text ? engine::parseJson(*text) : std::nullopt;
}

std::string lower(std::string s) {
    // The unsigned char parameter matters, since tolower is undefined for negative char values
    // such as UTF-8 bytes on some platforms.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

int nodeType(const std::string& t) {
    if (t == "station") return GameDefine::GTI_STATION;
    if (t == "category") return GameDefine::GTI_CATEGORY;
    if (t == "game") return GameDefine::GTI_GAME;
    if (t == "room") return GameDefine::GTI_ROOM;
    // The exception reaches the constructor through buildNode, so one misspelt type rejects the
    // whole world file.
    throw std::invalid_argument("unknown node type \"" + t + "\"");
}

// A member of j, or an empty array / object when absent (no temporaries to
// iterate over).
const json& listOf(const json& j, const char* key) {
    static const json empty = json::array();
    // A member of the wrong type counts as absent too. The fallback is static because the returned
    // reference must outlive this call.
    auto it = j.find(key);
    return it != j.end() && it->is_array() ? *it : empty;
}
const json& objectOf(const json& j, const char* key) {
    static const json empty = json::object();
    auto it = j.find(key);
    return it != j.end() && it->is_object() ? *it : empty;
}

// Counts characters of UTF-8 text.
size_t utf8Length(const std::string& s) {
    size_t n = 0;
    // Continuation bytes have the form 10xxxxxx and are skipped, so "游客12" with its 8 bytes counts
    // as 4 characters.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

bool hasBadNameChar(const std::string& s) {
    // Bytes from 0x80 up pass, so Chinese names are accepted. Control characters, spaces, quotes
    // and markup signs are not.
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f || c == ' ' || c == '<' || c == '>' || c == '&' || c == '\'' || c == '"') return true;
    return false;
}

// The room nodes whose rooms have tables take their stakes from the tables'
// records: score type, entry range, and for a wealth room the texts of its
// button ("底分 200", "1000 起"), so the list shows what is played.
void applyTableStakes(json& node, const std::map<int, SimRoomConfig>& tables) {
    if (!node.is_object()) return;
    // Rooms are matched by the node's "data" number, not by its "id". A room without a table keeps
    // the stakes written in the world file.
    if (node.value("type", "") == "room" && node.contains("data") && node["data"].is_number_integer()) {
        const auto it = tables.find(node["data"].get<int>());
        if (it != tables.end()) {
            const SimRoomConfig& t = it->second;
            // The index operator adds a null member when "room" is missing, and the next line
            // turns it into an object.
            json& room = node["room"];
            if (!room.is_object()) room = json::object();
            room["scoreType"] = t.scoreType;
            room["minScore"] = t.minScore;
            room["maxScore"] = t.maxScore;
            if (t.match) {
                // A match room shows the rules its server keeps: mode, fee, players and prizes.
                const MatchConfig& m = *t.match;
                room["matchMode"] = m.mode;
                room["matchSignMode"] = m.signMode;
                room["matchSignValue"] = m.signValue;
                room["matchFeeType"] = m.feeType;
                room["matchFeeValue"] = m.feeValue;
                room["matchFeeCount"] = m.feeCount;
                room["roomOption"] = m.roomOption;
                // Without prizes, a reward text already in the world file stays.
                if (!m.prizes.empty()) room["rewardDetail"] = m.rewardText();
            }
            if (t.scoreType == ScoreType::WEALTH) {
                room["displayField1"] = "底分 " + std::to_string(t.baseScore);
                room["displayField2"] = std::to_string(t.minScore) + " 起";
                // An entry range of 1000 to 5000 becomes "1000~5000". A maximum of 0 leaves the
                // end open, as "1000~".
                node["validWealthRange"] =
                    std::to_string(t.minScore) + "~" + (t.maxScore > 0 ? std::to_string(t.maxScore) : "");
            }
        }
    }
    // The tree is changed in place at every depth, because rooms usually lie below stations,
    // categories or games.
    if (auto c = node.find("children"); c != node.end() && c->is_array())
        for (json& child : *c) applyTableStakes(child, tables);
}

}  // namespace

// Without a given world the plaza runs on one in memory. The feed is made from _world, so that
// member has to be declared before _feed. Load errors are logged rather than thrown to the caller.
SimPlaza::SimPlaza(Runtime& rt, const std::string& worldPath, std::shared_ptr<World> world)
    : _rt(rt), _world(world ? std::move(world) : World::inMemory()), _feed(ClientFeed::attach(_world, rt)) {
    auto w = readJson(worldPath);
    if (!w || !w->is_object()) {
        engine::cclog("sim plaza: cannot read the world " + worldPath);
        return;
    }
    try {
        // The tables' rooms file lies beside the plaza's world.
        const auto roomsPath = std::filesystem::path(worldPath).parent_path() / "rooms.json";
        std::error_code ec;
        // The stakes must be merged in before loadWorld, which copies the tree into _tree. The
        // error_code form of exists() reports file system trouble without throwing.
        if (auto tree = w->find("gameTree"); tree != w->end() && std::filesystem::exists(roomsPath, ec))
            applyTableStakes(*tree, SimRooms::load(roomsPath.string()));
        loadWorld(*w);
        _loaded = _world->loaded();
    } catch (const std::exception& e) {
        engine::cclog(std::string("sim plaza: bad world ") + worldPath + ": " + e.what());
        // Prototypes, messages and tree read before the failure are dropped, so the client is not
        // given part of a list.
        _protos.clear();
        _sysMsgs.clear();
        _tree = json();
    }
}

std::shared_ptr<SimPlaza> SimPlaza::install(Runtime& rt, const std::string& resDir, std::shared_ptr<World> world) {
    // An empty directory stays empty, which keeps "sim/plaza.json" a relative path instead of one
    // from the file system root.
    std::string res = resDir.empty() || resDir.back() == '/' ? resDir : resDir + "/";
    if (!world) world = World::open(res, rt.writablePath());
    // The player hears of a world that had to start again from the seed.
    if (world->damagedAtStart()) rt.noteDamage("STRING_WORLD_DAMAGED");
    // Shared ownership is required: later() takes a weak pointer to this object, and without an
    // owner its steps would all be skipped.
    auto plaza = std::make_shared<SimPlaza>(rt, res + "sim/plaza.json", std::move(world));
    rt.setPlazaServer(plaza);
    // The options come from the world file, so they can be passed on only after the constructor
    // has read it.
    rt.configMgr().setSwitchOptions(plaza->_switchOptions);
    for (const auto& [id, on] : plaza->_clientBools) rt.configMgr().setBoolConfig(id, on);
    return plaza;
}

void SimPlaza::loadPrototypes(const json& w) {
    // The list and each "itemId" are required and throw when missing, while the other fields have
    // defaults. A repeated id replaces the earlier entry.
    for (const auto& p : w.at("itemPrototypes")) {
        ItemPrototype ip;
        ip.itemId = p.at("itemId").get<int>();
        ip.name = p.value("name", "");
        ip.intro = p.value("intro", "");
        ip.imageId = p.value("imageId", 0);
        ip.equipSlotId = p.value("equipSlotId", 0);
        ip.onBag = p.value("onBag", false);
        ip.price = p.value("price", int64_t(0));
        ip.vbPrice = p.value("vbPrice", int64_t(0));
        ip.mallid = p.value("mallid", 0);
        ip.onsale = p.value("onsale", false);
        ip.hotFlag = p.value("hotFlag", 0);
        _protos[ip.itemId] = ip;
    }
    // Packages are optional and keyed by mall id, apart from the prototypes. buyMallItem turns to
    // them when no item has the id.
    for (const auto& p : w.value("mallPackages", json::array())) {
        _mallPackages[p.at("mallId").get<int>()] =
            MallPackage{p.value("vbPrice", int64_t(0)), p.value("wealth", int64_t(0)), p.value("diamond", int64_t(0))};
    }
}

void SimPlaza::loadClientConfig(const json& w) {
    const auto config = w.find("clientConfig");
    if (config == w.end()) return;
    if (!config->is_object()) throw std::runtime_error("plaza world: clientConfig must be an object");
    _switchOptions = config->value("switchOptions", uint32_t(0));
    if (const auto bools = config->find("bools"); bools != config->end() && bools->is_object()) {
        // JSON keys are text, so "12" is turned into the number 12. A key that does not start with
        // a number throws and makes the world load fail.
        for (auto it = bools->begin(); it != bools->end(); ++it) _clientBools[std::stoi(it.key())] = it->get<bool>();
    }
}

void SimPlaza::loadGuestItems(const json& w) {
    // Kept as pairs and given out only when findGuest registers a new guest, so guests who exist
    // already gain nothing.
    for (const auto& item : listOf(w, "guestItems"))
        _guestItems.emplace_back(item.at("itemId").get<int>(), item.at("count").get<int64_t>());
}

void SimPlaza::loadWorld(const json& w) {
    _renameCardItemId = w.value("renameCardItemId", 3);
    _bigHornItemId = w.value("bigHornItemId", ITEM_ID_BIG_HORN);
    loadPrototypes(w);
    loadClientConfig(w);
    loadGuestItems(w);
    for (const auto& m : listOf(w, "sysMsgs")) {
        PlazaSysMsg msg;
        msg.content = m.value("content", "");
        msg.repeatTimes = m.value("repeatTimes", 0);
        msg.validTimeRange.Parse(m.value("validTimeRange", "~"), false);
        _sysMsgs.push_back(msg);
    }
    // A missing tree throws here, unlike the optional lists read above.
    _tree = w.at("gameTree");
    // Builds once here so that a broken tree is found at start, not at login.
    std::map<int, std::shared_ptr<GameInfo>> g;
    std::map<int, std::shared_ptr<RoomInfo>> r;
    std::map<int, std::shared_ptr<CategoryInfo>> c;
    buildNode(_tree, g, r, c, 0);
}

// Saves the world, or puts the user back as it was. The caller holds the world lock and takes the
// copy before its first change. On false nothing of the change remains in memory, so the caller
// can answer with a failure code.
bool SimPlaza::keep(User& u, const User& before) {
    if (_world->save()) return true;
    u = before;
    return false;
}

// Puts an answer on the main loop. It is dropped when this plaza is gone or another runtime has
// become current by then. The runtime pointer is only compared, so it need not still be valid.
void SimPlaza::later(std::function<void(SimPlaza&)> fn) {
    std::weak_ptr<SimPlaza> weak = weak_from_this();
    Runtime* rt = &_rt;
    engine::MainQueue::instance().post([weak, rt, fn = std::move(fn)] {
        auto self = weak.lock();
        if (!self || Runtime::current() != rt) return;
        fn(*self);
    });
}

SimPlaza::User* SimPlaza::findUser(int64_t id) {
    auto l = _world->lock();
    return _world->find(id);
}

// Call this with the world lock held and use the pointer only while it is held. It is null when
// nobody is signed in or the user is not in the world.
SimPlaza::User* SimPlaza::me() {
    return _current ? _world->find(_current) : nullptr;
}

void SimPlaza::setWealthLocked(int64_t userId, bool locked) {
    auto l = _world->lock();
    if (auto* u = _world->find(userId)) u->wealthLocked = locked;
}

void SimPlaza::sendLetter(int64_t userId, const std::string& sender, const std::string& title) {
    auto l = _world->lock();
    auto* u = _world->find(userId);
    if (!u) return;
    ++u->unreadLetters;
    // The new unread count doubles as the letter's id, so with two unread letters the next one is
    // announced as 3.
    const int64_t letterId = u->unreadLetters;
    // For a user who is not signed in the letter is only counted. The count goes out with the
    // initial data at the next sign-in.
    if (_current != userId) return;
    later([letterId, sender, title](SimPlaza& p) {
        p._rt.plazaSession().FireEvent(PlazaSession::EVENT_NEW_LETTER, {letterId, int64_t(0), sender, title});
    });
}

void SimPlaza::refuse(int code, const std::string& text) {
    later([code, text](SimPlaza& p) { p._rt.plazaSession().refuseLogin(code, text); });
}

namespace {
bool tokenOk(const WorldUser& u, const std::string& token) {
    return u.hasToken(token, nativeNow().seconds());
}
}  // namespace

SimPlaza::Found SimPlaza::findGuest(const LoginIdentity& who) {
    using namespace LoginResult;
    if (who.guestSerialId.empty()) return {nullptr, LOGIN_ERR_USER_NOT_EXIST, "游客序列号为空"};
    // The loop reads through readUsers, and find() then gives the pointer that may be changed. The
    // serial is compared with a stored digest, not with plain text.
    for (const auto& [id, u] : _world->readUsers())
        if (u.isGuest() && credentialMatches(u.guestSerial, who.guestSerialId)) return {_world->find(id)};
    // A new device: the plaza registers the guest on first login.
    User g;
    g.rec.userType = UserDefine::UT_GUEST;
    g.rec.wealth = 5000;
    g.guestSerial = credentialDigest(who.guestSerialId);
    for (const auto& [itemId, count] : _guestItems) g.addItems(itemId, count);
    User& added = _world->addUser(std::move(g));
    // The name needs the id that addUser hands out: user 1001 becomes "游客1001".
    added.rec.nickname = "游客" + std::to_string(added.rec.id);
    if (_world->save()) return {&added};
    // A guest that could not be saved is removed again, otherwise it would exist in memory until
    // the next start and then be lost.
    _world->users().erase(added.rec.id);
    return {nullptr, LOGIN_ERR_NOT_ALLOWED, kNotKeptText};
}

SimPlaza::Found SimPlaza::findByToken(const LoginIdentity& who) {
    using namespace LoginResult;
    using namespace GlobalDef;
    User* found = nullptr;
    // A third-platform login may come without a user id and is then looked up by its token. The
    // other kinds of login must name the user.
    if (who.loginType != LOGIN_T_THIRD_PLATFORM || who.userId) {
        found = _world->find(who.userId);
    } else {
        for (const auto& [id, u] : _world->readUsers())
            if (tokenOk(u, who.accessToken) && !u.thirdPlatformId.empty()) found = _world->find(id);
    }
    if (!found) return {nullptr, LOGIN_ERR_USER_NOT_EXIST, "用户不存在"};
    // The number is compared only when the client sends one.
    if (who.loginType == LOGIN_T_MOBILE && !who.mobilephoneNum.empty() && who.mobilephoneNum != found->mobile)
        return {nullptr, LOGIN_ERR_USER_NOT_EXIST, "手机号与账号不符"};
    // A third-platform login needs an account bound to a platform. A platform id that is sent must
    // equal either of the account's two ids, and an empty one is accepted on the strength of the
    // token checked below.
    const bool platformOk = who.loginType != LOGIN_T_THIRD_PLATFORM ||
                            (!found->thirdPlatformId.empty() &&
                             (who.thirdPlatformId.empty() || who.thirdPlatformId == found->thirdPlatformId ||
                              who.thirdPlatformId == found->thirdOpenId));
    if (!platformOk || !tokenOk(*found, who.accessToken))
        return {nullptr, LOGIN_ERR_ACCESS_TOKEN_WRONG, "登录凭证无效，请重新登录"};
    return {found};
}

SimPlaza::Found SimPlaza::findForLogin(const LoginIdentity& who) {
    using namespace LoginResult;
    using namespace GlobalDef;
    switch (who.loginType) {
        case LOGIN_T_GUEST:
            return findGuest(who);
        case LOGIN_T_USER_NAME: {
            for (const auto& [id, u] : _world->readUsers()) {
                // Users without an account name, such as new guests, are passed over, so an empty
                // user name cannot match one of them.
                if (u.rec.account.empty() || u.rec.account != who.userName) continue;
                // Lower case makes the kept password text compare alike however the client wrote
                // its letters.
                if (!passwordMatches(u.passwd, lower(who.passwdKept)))
                    return {nullptr, LOGIN_ERR_PASS_WRONG, "密码错误"};
                return {_world->find(id)};
            }
            return {nullptr, LOGIN_ERR_USER_NOT_EXIST, "用户不存在"};
        }
        case LOGIN_T_MOBILE:
        case LOGIN_T_MOBILE_TOKEN:
        case LOGIN_T_THIRD_PLATFORM:
            return findByToken(who);
        default:
            return {nullptr, LOGIN_ERR_NOT_ALLOWED, "不支持的登录方式"};
    }
}

void SimPlaza::login(const LoginIdentity& who) {
    // The plaza names the replay address of its web API when the shell set none.
    constexpr int kApiDomainUrl = 3, kReplayUrl = 8;
    auto& cfg = _rt.configMgr();
    if (cfg.GetUrl(kReplayUrl, true).empty() && !cfg.GetUrl(kApiDomainUrl, true).empty())
        cfg.setUrl(kReplayUrl, cfg.GetUrl(kApiDomainUrl, true) + "/replay/");
    // Held until acceptAs returns, because the found user is a pointer into the world.
    auto l = _world->lock();
    Found f = findForLogin(who);
    if (!f.user) return refuse(f.code, f.text);
    // This comes after the credential check, so a wrong password on a frozen account is answered
    // as a wrong password.
    if (f.user->locked) return refuse(LoginResult::LOGIN_ERR_LOCKED, "账号已被冻结");
    acceptAs(*f.user, who);
}

void SimPlaza::acceptAs(User& u, const LoginIdentity& who) {
    const int64_t userId = u.rec.id;
    AccountRecord account;
    account.loginType = who.loginType;
    account.userId = userId;
    account.userName = u.rec.account;
    // The password text is kept for user-name logins only. The other kinds log in again with the
    // token or guest serial below.
    account.userPasswd = who.loginType == GlobalDef::LOGIN_T_USER_NAME ? lower(who.passwdKept) : "";
    // A guest's serial is what logs it in again, so the saved login keeps it
    // where the account store keeps tokens (the secret store).
    account.accessToken = who.loginType == GlobalDef::LOGIN_T_GUEST ? who.guestSerialId : who.accessToken;
    account.thirdPlatformId = u.thirdPlatformId;
    account.faceId = u.rec.faceId;
    account.customFaceId = u.rec.customFace;
    // The expiry is filled in only when the token used is among the user's own.
    for (const auto& t : u.tokens)
        if (credentialMatches(t.token, who.accessToken)) account.tokenExpireTime = NativeTime::fromSeconds(t.expires);
    // The world knows the key before the client has it, so the web API accepts it at once.
    const User before = u;
    const std::string sessionKey = _world->issueSessionKey(u);
    if (!keep(u, before)) return refuse(LoginResult::LOGIN_ERR_NOT_ALLOWED, kNotKeptText);
    // Set only after the save, so a login that could not be kept leaves the previous sign-in state
    // alone.
    _current = userId;
    _bankLoggedIn = false;
    // Listeners run inside the login call, with the world lock held, before the client learns of
    // its success.
    for (const auto& listener : _signInListeners) listener(u);
    later([userId, account, sessionKey](SimPlaza& p) {
        std::optional<UserRecord> rec;
        {
            auto l = p._world->lock();
            // The user is looked up again because a logout or another login may have come in
            // between. In that case the answer is dropped.
            if (auto* x = p._world->find(userId); x && p._current == userId) rec = x->rec;
        }
        if (!rec) return;
        p._rt.plazaSession().acceptLogin(*rec, sessionKey, account);
        // The tree goes out in a step of its own, after the session has handled the accepted
        // login.
        p.later([](SimPlaza& q) { q.sendTree(); });
    });
}

std::shared_ptr<GameTreeNode> SimPlaza::buildNode(const json& j, std::map<int, std::shared_ptr<GameInfo>>& games,
                                                  std::map<int, std::shared_ptr<RoomInfo>>& rooms,
                                                  std::map<int, std::shared_ptr<CategoryInfo>>& cats,
                                                  int parentGameId) {
    // Builds one node and, by recursion, its children, while entering games, rooms and categories
    // in the three maps. The maps are keyed by "data", not by node id, and a repeated key keeps
    // the last entry. A missing "id" or "type" throws.
    auto n = std::make_shared<GameTreeNode>();
    n->id = j.at("id").get<int>();
    n->type = nodeType(j.at("type").get<std::string>());
    n->data = j.value("data", 0);
    n->name = j.value("name", "");
    n->sort = j.value("sort", 0);
    n->uiBehaveId = j.value("uiBehaveId", int64_t(0));
    n->validWealthRange = j.value("validWealthRange", "");
    n->blackChannel = j.value("blackChannel", "");
    if (j.contains("option")) n->option = j["option"].get<uint32_t>();
    // A room inherits the nearest game above it. Under a game with data 7 a room gets gameId 7,
    // unless its own record names another.
    int gameId = parentGameId;
    if (n->type == GameDefine::GTI_GAME) {
        gameId = n->data;
        auto g = std::make_shared<GameInfo>();
        g->id = n->data;
        g->name = n->name;
        g->node = n;
        games[g->id] = g;
    } else if (n->type == GameDefine::GTI_CATEGORY) {
        auto c = std::make_shared<CategoryInfo>();
        c->id = n->data;
        c->type = j.value("categoryType", 0);
        cats[c->id] = c;
    } else if (n->type == GameDefine::GTI_ROOM) {
        const json r = objectOf(j, "room");
        auto ri = std::make_shared<RoomInfo>();
        ri->id = n->data;
        ri->gameId = r.value("gameId", gameId);
        ri->name = n->name;
        ri->scoreType = r.value("scoreType", 0);
        ri->minScore = r.value("minScore", int64_t(0));
        ri->maxScore = r.value("maxScore", int64_t(0));
        ri->displayField1 = r.value("displayField1", "");
        ri->displayField2 = r.value("displayField2", "");
        ri->matchName = r.value("matchName", "");
        ri->matchMode = r.value("matchMode", 0);
        ri->matchSignMode = r.value("matchSignMode", 0);
        ri->matchSignValue = r.value("matchSignValue", 0);
        ri->matchFeeType = r.value("matchFeeType", 0);
        ri->matchFeeValue = r.value("matchFeeValue", 0);
        ri->matchFeeCount = r.value("matchFeeCount", 0);
        ri->rewardDetail = r.value("rewardDetail", "");
        ri->matchDetail = r.value("matchDetail", "");
        ri->roomOption = r.value("roomOption", 0u);
        rooms[ri->id] = ri;
    }
    for (const auto& c : listOf(j, "children")) n->addChild(buildNode(c, games, rooms, cats, gameId));
    return n;
}

void SimPlaza::sendTree() {
    auto& session = _rt.plazaSession();
    // The two events enclose the replacement: listeners of the first still find the old tree,
    // those of the second the new one.
    session.FireEvent(PlazaSession::EVENT_RECEIVE_GAME_TREE_BEFORE);
    std::map<int, std::shared_ptr<GameInfo>> games;
    std::map<int, std::shared_ptr<RoomInfo>> rooms;
    std::map<int, std::shared_ptr<CategoryInfo>> cats;
    // Built afresh for each login, so the client's nodes are not shared with an earlier tree.
    auto root = buildNode(_tree, games, rooms, cats, 0);
    _rt.objectMgr().setGameTree(root, std::move(games), std::move(rooms));
    _rt.scriptMgr().setCategories(std::move(cats));
    session.FireEvent(PlazaSession::EVENT_RECEIVE_GAME_TREE);
    later([](SimPlaza& p) { p.sendInit(); });
}

void SimPlaza::sendItems() {
    std::map<int, UserItem> items;
    std::map<int, int> equipped;
    {
        // The lock covers only the copying. The client is updated afterwards, when its code can
        // call back into the plaza without the lock being held.
        auto l = _world->lock();
        auto* u = me();
        if (!u) return;
        items = u->items;
        equipped = u->equipped;
    }
    _rt.myself().setItems(items);
    _rt.myself().setEquipped(equipped);
}

void SimPlaza::sendItemChange(int itemId) {
    // The items come before the event, so a listener that reads the count sees the new one.
    sendItems();
    _rt.plazaSession().FireEvent(PlazaSession::EVENT_ITEM_UPDATE, {int64_t(itemId)});
}

void SimPlaza::sendInit() {
    std::optional<User> u;
    {
        auto l = _world->lock();
        // The whole user is copied, so the many events below describe one state and fire without
        // the lock.
        if (auto* x = me()) u = *x;
    }
    if (!u) return;
    auto& session = _rt.plazaSession();
    // Prototypes go in before the user's items, which refer to them by id.
    _rt.objectMgr().setItemPrototypes(_protos);
    _rt.objectMgr().setPlazaSysMsgs(_sysMsgs);
    sendItems();
    for (const auto& b : u->boxes) _rt.myself().setBox(std::make_shared<BoxInfo>(b));
    session.FireEvent(PlazaSession::EVENT_USER_GET_BANK_WEALTH, {u->bankWealth});
    session.FireEvent(PlazaSession::EVENT_UNREAD_LETTER_COUNT, {int64_t(u->unreadLetters), int64_t(u->unreadNotices)});
    session.FireEvent(PlazaSession::EVENT_PLAZA_SYS_MSGS);
    // The match rooms the user is signed up for, as the world keeps them.
    std::vector<int64_t> signedRooms = match::signedRooms(*u);
    if (!signedRooms.empty())
        session.FireEvent(PlazaSession::EVENT_USER_MATCH_ROOM_SIGNED,
                          {std::make_shared<NativeList<int64_t>>(std::move(signedRooms))});
    // The flag is raised before the last event, so its listeners already see the plaza as ready.
    // Both must stay behind the data above.
    _rt.plazaController().setPlazaInitFinished(true);
    session.FireEvent(PlazaSession::EVENT_PLAZA_INIT_FINISHED);
}

void SimPlaza::sendUserUpdate() {
    std::optional<UserRecord> rec;
    {
        auto l = _world->lock();
        if (auto* u = me()) rec = u->rec;
    }
    if (rec) _rt.plazaSession().deliverUserUpdate(*rec);
}

void SimPlaza::logout() {
    // With 0 here me() returns null, and a login answer still waiting on the main loop finds
    // another current user and is dropped.
    _current = 0;
    _bankLoggedIn = false;
}

namespace {
// An item change the plaza answers for itself: the client hears of it in
// that answer, not from the feed.
Change quietItems(int itemId, int64_t count) {
    Change c;
    c.items[itemId] = count;
    c.announce = false;
    return c;
}
}  // namespace

void SimPlaza::modifyPassword(const std::string& oldPass, const std::string& newPass) {
    using namespace UserDefine;
    auto l = _world->lock();
    auto* u = me();
    // The old password must match, except that an account without one accepts an empty old
    // password and so can set its first. The checks compare the MD5 text, not the typed password.
    int64_t code = MODIFY_PWD_ERR_SUCCESS;
    if (!u || newPass.empty())
        code = MODIFY_PWD_ERR_FAILED;
    else if (!passwordMatches(u->passwd, MD5String(oldPass)) && !(u->passwd.empty() && oldPass.empty()))
        code = MODIFY_PWD_ERR_INCORRECT;
    else {
        const User before = *u;
        // The hash is made from the MD5 text, because passwordMatches above is given the same
        // form.
        u->passwd = hashPassword(MD5String(newPass));
        if (!keep(*u, before)) code = MODIFY_PWD_ERR_FAILED;
    }
    later([code](SimPlaza& p) { p._rt.plazaSession().FireEvent(PlazaSession::EVENT_MODIFY_PASSWORD, {code}); });
}

void SimPlaza::modifyNickname(const std::string& nickname) {
    using namespace UserDefine;
    auto l = _world->lock();
    auto* u = me();
    int64_t code = MODIFY_NICKNAME_ERR_SUCCESS;
    // Uses u without a test, so it may be called only after the null check below. The user's own
    // record is skipped, so the present name does not count as taken.
    auto taken = [&] {
        return std::any_of(_world->readUsers().begin(), _world->readUsers().end(),
                           [&](const auto& kv) { return kv.first != u->rec.id && kv.second.rec.nickname == nickname; });
    };
    // The first failed check decides the code, and the rename card is looked at last. Length is
    // counted in characters: 12 pass and 13 are too long, whatever their size in bytes.
    if (!u || nickname.empty())
        code = MODIFY_NICKNAME_ERR_FAILED;
    else if (utf8Length(nickname) > 12)
        code = MODIFY_NICKNAME_ERR_TOO_LONG;
    else if (hasBadNameChar(nickname))
        code = MODIFY_NICKNAME_ERR_HAS_INVALID_CHAR;
    else if (taken())
        code = MODIFY_NICKNAME_ERR_EXIST;
    else if (u->itemCount(_renameCardItemId) <= 0)
        code = MODIFY_NICKNAME_ERR_NO_ITEM;
    else {
        // The card and the name go together or not at all.
        World::Transaction t(*_world);
        // When the card cannot be taken the name is left alone and the transaction ends without a
        // commit.
        if (!_world->apply(u->rec.id, quietItems(_renameCardItemId, -1))) {
            code = MODIFY_NICKNAME_ERR_FAILED;
        } else {
            u->rec.nickname = nickname;
            if (!t.commit()) code = MODIFY_NICKNAME_ERR_FAILED;
        }
    }
    const int cardId = _renameCardItemId;
    later([code, cardId](SimPlaza& p) {
        p._rt.plazaSession().FireEvent(PlazaSession::EVENT_MODIFY_NICKNAME, {code});
        // After a refusal neither items nor record changed, so only the code is sent.
        if (code != MODIFY_NICKNAME_ERR_SUCCESS) return;
        p.sendItemChange(cardId);
        p.sendUserUpdate();
    });
}

void SimPlaza::modifyProfile(const PropertyData& data) {
    auto l = _world->lock();
    auto* u = me();
    if (!u) return;
    const User before = *u;
    if (data.HasProperty(UserAttr::USER_ATTR_GENDER)) {
        auto g = int(data.GetPropertyUint32(UserAttr::USER_ATTR_GENDER));
        // A gender outside the known range is ignored, while a face id in the same request still
        // takes effect.
        if (g >= UserDefine::GENDER_UNKNOWN && g <= UserDefine::GENDER_FEMALE) u->rec.gender = g;
    }
    if (data.HasProperty(UserAttr::USER_ATTR_FACEID))
        u->rec.faceId = int(data.GetPropertyUint32(UserAttr::USER_ATTR_FACEID));
    // If the save fails the old record is back in place, and the update below then sends those old
    // values to the client.
    keep(*u, before);
    later([](SimPlaza& p) { p.sendUserUpdate(); });
}

void SimPlaza::equipSlotEquip(int slotId, int itemId) {
    using namespace UserDefine;
    auto l = _world->lock();
    auto* u = me();
    // The user must own the item and its prototype must belong to this slot. Equipping replaces
    // what the slot held, and the item stays in the user's item list.
    int64_t code = EQUIP_SLOT_ERR_SUCCESS;
    auto proto = _protos.find(itemId);
    if (!u)
        code = EQUIP_SLOT_ERR_FAILED;
    else if (u->itemCount(itemId) <= 0)
        code = EQUIP_SLOT_ERR_NO_ITEM;
    else if (proto == _protos.end() || proto->second.equipSlotId != slotId)
        code = EQUIP_SLOT_ERR_WRONG_SLOT;
    else {
        const User before = *u;
        u->equipped[slotId] = itemId;
        if (!keep(*u, before)) code = EQUIP_SLOT_ERR_FAILED;
    }
    later([code](SimPlaza& p) {
        // Sent even after a failure, which brings the client back to what the world holds before
        // it reads the code.
        p.sendItems();
        p._rt.plazaSession().FireEvent(PlazaSession::EVENT_EQUIP_SLOT_EQUIP, {code});
    });
}

void SimPlaza::equipSlotUnwield(int slotId) {
    using namespace UserDefine;
    auto l = _world->lock();
    auto* u = me();
    // Starts as a failure, so an empty slot, a missing user and a failed save share one answer.
    int64_t code = EQUIP_SLOT_ERR_FAILED;
    if (u && u->equipped.count(slotId)) {
        const User before = *u;
        u->equipped.erase(slotId);
        if (keep(*u, before)) code = EQUIP_SLOT_ERR_SUCCESS;
    }
    later([code](SimPlaza& p) {
        p.sendItems();
        p._rt.plazaSession().FireEvent(PlazaSession::EVENT_EQUIP_SLOT_UNWIELD, {code});
    });
}

void SimPlaza::sysSync() {
    // The time is read when the step runs, so waiting in the queue does not make it stale.
    later([](SimPlaza& p) { p._rt.plazaSession().FireEvent(PlazaSession::EVENT_SERVER_TIME, {nativeNow()}); });
}

void SimPlaza::speakOverAll(const std::string& text) {
    auto l = _world->lock();
    auto* u = me();
    // These cases return without an answer, so the client hears nothing of a message that was not
    // sent.
    if (!u || text.empty() || u->itemCount(_bigHornItemId) <= 0) return;
    // The horn is used up before the message goes out. If that fails, nothing is broadcast.
    if (!_world->apply(u->rec.id, quietItems(_bigHornItemId, -1))) return;
    const std::string line = u->rec.nickname + "：" + text;
    const int hornId = _bigHornItemId;
    later([line, hornId](SimPlaza& p) {
        p.sendItemChange(hornId);
        p._rt.plazaSession().FireEvent(
            PlazaSession::EVENT_PLAZA_MESSAGE,
            {int64_t(GameDefine::MSG_TYPE_ITEM_USE), int64_t(GameDefine::MSG_FLAG_SHOW_SCROLLER), line});
    });
}

// A share reported from the hall finishes the share quest of that id: the web
// API's task list then shows it done, and its reward can be collected there.
void SimPlaza::questShareWechat(int questId) {
    auto l = _world->lock();
    auto* u = me();
    // Both branches give a temporary, and binding it to the const reference keeps it alive to the
    // end of the method.
    const json& tasks = _world->web().is_object() ? _world->web().value("tasks", json::array()) : json::array();
    auto task = std::find_if(tasks.begin(), tasks.end(),
                             [&](const json& t) { return t.is_object() && t.value("QuestId", int64_t(0)) == questId; });
    if (!u || task == tasks.end()) {
        engine::cclog("sim plaza: share of quest " + std::to_string(questId) + " ignored: no such quest or no user");
        return;
    }
    const User before = *u;
    if (!u->web.is_object()) u->web = json::object();
    // Missing levels appear as null through the index operator, and each is made an object before
    // the next is reached.
    json& all = u->web["Tasks"];
    if (!all.is_object()) all = json::object();
    json& progress = all[std::to_string(questId)];
    if (!progress.is_object()) progress = json::object();
    // A quest at status 2 or above stays as it is, so sharing again cannot set a later status back
    // to 2.
    if (progress.value("Status", int64_t(0)) >= 2) return;
    json events = task->value("Events", json::array());
    // Each event is filled to its target: an EventCount of 3 gives a CurrentCount of 3, and a
    // missing one counts as 1.
    for (json& e : events)
        if (e.is_object()) e["CurrentCount"] = e.value("EventCount", int64_t(1));
    progress["Status"] = 2;
    progress["Events"] = events;
    keep(*u, before);
}

int SimPlaza::buy(const ItemPrototype& proto, int count, bool withVb) {
    using namespace BuyItemResult;
    // The caller must hold the world lock. Items and price travel in one Change: three items at
    // 200 wealth give +3 items and -600 wealth, applied together by the world.
    auto* u = me();
    if (!u || count <= 0 || count > 9999) return BUY_ITEM_ERR_DENYED;
    const int64_t unit = withVb ? proto.vbPrice : proto.price;
    int64_t cost = 0;
    // A price of 0 or less means the item is not sold in this currency. The checked multiplication
    // refuses a cost too large for 64 bits, which could otherwise wrap to a small or negative one.
    if (unit <= 0 || __builtin_mul_overflow(unit, int64_t(count), &cost)) return BUY_ITEM_ERR_DENYED;
    Change c = quietItems(proto.itemId, count);
    if (withVb) {
        if (cost > u->rec.gold) return BUY_ITEM_ERR_NOT_ENOUGH_VB;
        c.gold = -cost;
    } else {
        // The lock concerns wealth alone, so a purchase with VB goes through while it is set.
        if (u->wealthLocked) return BUY_ITEM_ERR_WEALTH_LOCKED;
        if (cost > u->rec.wealth) return BUY_ITEM_ERR_NOT_ENOUGH_WEALTH;
        c.wealth = -cost;
    }
    return _world->apply(u->rec.id, c) ? int(BUY_ITEM_ERR_SUCCESS) : int(BUY_ITEM_ERR_DENYED);
}

void SimPlaza::answerBuy(int event, int code, int itemId) {
    later([event, code, itemId](SimPlaza& p) {
        // The result code goes first, whether the purchase succeeded or not.
        p._rt.plazaSession().FireEvent(event, {int64_t(code)});
        if (code != BuyItemResult::BUY_ITEM_ERR_SUCCESS) return;
        // Balances follow on a later step, as the plaza sends them.
        p.later([itemId](SimPlaza& q) {
            q.sendItemChange(itemId);
            q.sendUserUpdate();
        });
    });
}

void SimPlaza::buyMallItem(int mallId, int count, int payType) {
    using namespace BuyItemResult;
    auto l = _world->lock();
    int code = BUY_ITEM_ERR_CANT_FIND;
    int itemId = 0;
    for (const auto& [id, p] : _protos) {
        // Prototypes with mall id 0 are not in the mall, so a request for id 0 finds no item.
        if (p.mallid == 0 || p.mallid != mallId) continue;
        itemId = id;
        // Pay type 0 pays with VB and 1 with wealth. Any other type is denied, as is an item not
        // on sale.
        code = !p.onsale || (payType != 0 && payType != 1) ? int(BUY_ITEM_ERR_DENYED) : buy(p, count, payType == 0);
    }
    // Here itemId tells whether an item was found. It stays 0 for a package, and the item event
    // that follows a successful purchase then carries 0.
    if (auto pk = _mallPackages.find(mallId); itemId == 0 && pk != _mallPackages.end())
        code = buyPackage(pk->second, count, payType);
    answerBuy(PlazaSession::EVENT_BUY_MALL, code, itemId);
}

int SimPlaza::buyPackage(const MallPackage& package, int count, int payType) {
    using namespace BuyItemResult;
    auto* u = me();
    // A package of the shop is sold for VB only, one at a time.
    if (!u || payType != 0 || count != 1 || package.vbPrice <= 0) return BUY_ITEM_ERR_DENYED;
    if (package.vbPrice > u->rec.gold) return BUY_ITEM_ERR_NOT_ENOUGH_VB;
    // Copied before the three balances change, so a failed save restores them together. With 50
    // gold and a price of 30, 20 gold is left and the package's wealth and diamonds are added.
    const User before = *u;
    u->rec.gold -= package.vbPrice;
    u->rec.wealth += package.wealth;
    u->rec.diamond += package.diamond;
    return keep(*u, before) ? int(BUY_ITEM_ERR_SUCCESS) : int(BUY_ITEM_ERR_DENYED);
}

void SimPlaza::buyItemPacket(int itemId, int count, bool) {
    using namespace BuyItemResult;
    auto l = _world->lock();
    auto it = _protos.find(itemId);
    // The prototype decides the currency: one with a wealth price is paid in wealth, one without
    // in VB. The caller's last argument is not used.
    int code = it == _protos.end() ? int(BUY_ITEM_ERR_CANT_FIND) : buy(it->second, count, it->second.price <= 0);
    answerBuy(PlazaSession::EVENT_BUY_ITEM, code, itemId);
}

void SimPlaza::updateBoxList() {
    later([](SimPlaza& p) {
        std::vector<BoxInfo> boxes;
        {
            auto l = p._world->lock();
            auto* u = p.me();
            if (!u) return;
            // Copied so that the events below fire without the lock. A user without boxes causes
            // no event.
            boxes = u->boxes;
        }
        for (const auto& b : boxes) {
            // The client gets its own object for each box, so changes it makes there do not reach
            // the world's copy.
            auto box = std::make_shared<BoxInfo>(b);
            p._rt.myself().setBox(box);
            p._rt.plazaSession().FireEvent(PlazaSession::EVENT_UPDATE_GAMEBOXINFO, {box, true});
        }
    });
}

}  // namespace sim
