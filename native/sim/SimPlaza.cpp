#include "native/sim/SimPlaza.h"

#include <openssl/rand.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/Codecs.h"
#include "native/Defines.h"
#include "native/Runtime.h"

namespace sim {

using namespace native;
using json = nlohmann::json;

namespace {

std::optional<json> readJson(const std::string& path) {
    const auto text = engine::readWholeFile(path);
    return text ? engine::parseJson(*text) : std::nullopt;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

std::string randomHex(size_t bytes) {
    std::vector<unsigned char> b(bytes);
    RAND_bytes(b.data(), int(bytes));
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned char c : b) {
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out;
}

int nodeType(const std::string& t) {
    if (t == "station") return GameDefine::GTI_STATION;
    if (t == "category") return GameDefine::GTI_CATEGORY;
    if (t == "game") return GameDefine::GTI_GAME;
    if (t == "room") return GameDefine::GTI_ROOM;
    throw std::invalid_argument("unknown node type \"" + t + "\"");
}

// A member of j, or an empty array / object when absent (no temporaries to
// iterate over).
const json& listOf(const json& j, const char* key) {
    static const json empty = json::array();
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
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

SimPlaza::SimPlaza(Runtime& rt, const std::string& worldPath, const std::string& statePath)
    : _rt(rt), _statePath(statePath) {
    auto w = readJson(worldPath);
    if (!w || !w->is_object()) {
        engine::cclog("sim plaza: cannot read the world " + worldPath);
        return;
    }
    try {
        loadWorld(*w);
        _loaded = true;
    } catch (const std::exception& e) {
        engine::cclog(std::string("sim plaza: bad world ") + worldPath + ": " + e.what());
        _users.clear();
        _protos.clear();
        _sysMsgs.clear();
        _tree = json();
        return;
    }
    loadState();
}

std::shared_ptr<SimPlaza> SimPlaza::install(Runtime& rt, const std::string& resDir) {
    std::string res = resDir.empty() || resDir.back() == '/' ? resDir : resDir + "/";
    std::string state;
    if (!rt.writablePath().empty()) {
        std::error_code ec;
        std::filesystem::create_directories(rt.writablePath() + "sim", ec);
        state = rt.writablePath() + "sim/plaza_state.json";
    }
    auto plaza = std::make_shared<SimPlaza>(rt, res + "sim/plaza.json", state);
    rt.setPlazaServer(plaza);
    return plaza;
}

void SimPlaza::loadWorld(const json& w) {
    _renameCardItemId = w.value("renameCardItemId", 3);
    _bigHornItemId = w.value("bigHornItemId", ITEM_ID_BIG_HORN);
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
    for (const auto& u : w.at("users")) {
        User x;
        x.rec.id = u.at("id").get<int64_t>();
        x.rec.account = u.value("account", "");
        x.rec.nickname = u.value("nickname", "");
        x.rec.userType = u.value("userType", int(UserDefine::UT_NORMAL));
        x.rec.gender = u.value("gender", 0);
        x.rec.guardianType = u.value("guardianType", 0);
        x.rec.faceId = u.value("faceId", 0);
        x.rec.customFace = u.value("customFace", "");
        x.rec.wealth = u.value("wealth", int64_t(0));
        x.rec.gold = u.value("gold", int64_t(0));
        x.rec.diamond = u.value("diamond", int64_t(0));
        x.rec.awardTicket = u.value("awardTicket", int64_t(0));
        x.rec.activeScore = u.value("activeScore", int64_t(0));
        x.rec.charm = u.value("charm", int64_t(0));
        x.rec.bindMobile = u.value("bindMobile", false);
        x.passwd = lower(u.value("passwd", ""));
        x.mobile = u.value("mobile", "");
        x.guestSerial = u.value("guestSerial", "");
        x.locked = u.value("locked", false);
        if (u.contains("thirdPlatform")) {
            const auto& t = u["thirdPlatform"];
            x.thirdPlatformId = t.value("platformId", "");
            x.thirdOpenId = t.value("openId", "");
            x.tokens.push_back({t.value("token", ""), t.value("expires", int64_t(0))});
        }
        for (const auto& t : listOf(u, "tokens"))
            x.tokens.push_back({t.value("token", ""), t.value("expires", int64_t(0))});
        if (u.contains("bank")) {
            x.bankWealth = u["bank"].value("wealth", int64_t(0));
            x.bankPasswd = lower(u["bank"].value("passwd", ""));
        }
        for (const auto& it : listOf(u, "items")) {
            UserItem ui{it.at("itemId").get<int>(), it.value("count", int64_t(0)),
                        NativeTime::fromSeconds(it.value("expires", int64_t(0)))};
            x.items[ui.itemId] = ui;
        }
        for (const auto& [slot, item] : objectOf(u, "equipped").items()) x.equipped[std::stoi(slot)] = item.get<int>();
        for (const auto& b : listOf(u, "boxes")) {
            BoxInfo bi;
            bi.boxCode = b.at("boxCode").get<int>();
            bi.gameId = b.value("gameId", 0);
            bi.roomId = b.value("roomId", 0);
            bi.settleContent = b.value("settleContent", "");
            bi.createTime = NativeTime::fromSeconds(b.value("createTime", int64_t(0)));
            bi.tableFlag = b.value("tableFlag", 0);
            bi.userCount = b.value("userCount", 0);
            x.boxes.push_back(bi);
        }
        if (u.contains("letters")) {
            x.unreadLetters = u["letters"].value("unread", 0);
            x.unreadNotices = u["letters"].value("notices", 0);
        }
        _users[x.rec.id] = std::move(x);
    }
    for (const auto& m : listOf(w, "sysMsgs")) {
        PlazaSysMsg msg;
        msg.content = m.value("content", "");
        msg.repeatTimes = m.value("repeatTimes", 0);
        msg.validTimeRange.Parse(m.value("validTimeRange", "~"), false);
        _sysMsgs.push_back(msg);
    }
    _tree = w.at("gameTree");
    // Builds once here so that a broken tree is found at start, not at login.
    std::map<int, std::shared_ptr<GameInfo>> g;
    std::map<int, std::shared_ptr<RoomInfo>> r;
    std::map<int, std::shared_ptr<CategoryInfo>> c;
    buildNode(_tree, g, r, c, 0);
}

void SimPlaza::loadState() {
    if (_statePath.empty()) return;
    if (!std::filesystem::exists(_statePath)) return;
    auto s = readJson(_statePath);
    if (!s || !s->is_object()) {
        // Kept for a look later; the next save would write over it.
        std::error_code ec;
        std::filesystem::rename(_statePath, _statePath + ".corrupt", ec);
        engine::cclog("sim plaza: the saved state is unreadable; kept as " + _statePath +
                      ".corrupt, starting from the world");
        return;
    }
    try {
        for (const auto& u : listOf(*s, "users")) {
            int64_t id = u.at("id").get<int64_t>();
            User& x = _users[id];
            x.rec.id = id;
            if (u.contains("guestSerial")) {
                x.guestSerial = u.value("guestSerial", "");
                x.rec.userType = UserDefine::UT_GUEST;
            }
            x.rec.nickname = u.value("nickname", x.rec.nickname);
            x.rec.gender = u.value("gender", x.rec.gender);
            x.rec.faceId = u.value("faceId", x.rec.faceId);
            x.rec.wealth = u.value("wealth", x.rec.wealth);
            x.rec.gold = u.value("gold", x.rec.gold);
            x.rec.diamond = u.value("diamond", x.rec.diamond);
            x.passwd = u.value("passwd", x.passwd);
            x.bankWealth = u.value("bankWealth", x.bankWealth);
            x.bankPasswd = u.value("bankPasswd", x.bankPasswd);
            if (u.contains("items")) {
                x.items.clear();
                for (const auto& it : u["items"])
                    x.items[it.at("itemId").get<int>()] =
                        UserItem{it.at("itemId").get<int>(), it.value("count", int64_t(0)),
                                 NativeTime{it.value("expires", int64_t(0))}};
            }
            if (u.contains("equipped")) {
                x.equipped.clear();
                for (const auto& [slot, item] : u["equipped"].items()) x.equipped[std::stoi(slot)] = item.get<int>();
            }
        }
    } catch (const std::exception& e) {
        engine::cclog(std::string("sim plaza: the saved state is damaged (") + e.what() + "); some of it was skipped");
    }
}

void SimPlaza::saveState() const {
    if (_statePath.empty()) return;
    json users = json::array();
    for (const auto& [id, x] : _users) {
        json u = {{"id", id},
                  {"nickname", x.rec.nickname},
                  {"gender", x.rec.gender},
                  {"faceId", x.rec.faceId},
                  {"wealth", x.rec.wealth},
                  {"gold", x.rec.gold},
                  {"diamond", x.rec.diamond},
                  {"passwd", x.passwd},
                  {"bankWealth", x.bankWealth},
                  {"bankPasswd", x.bankPasswd}};
        if (x.rec.userType == UserDefine::UT_GUEST) u["guestSerial"] = x.guestSerial;
        json items = json::array();
        for (const auto& [iid, it] : x.items)
            items.push_back({{"itemId", iid}, {"count", it.count}, {"expires", it.timeExpired.msec}});
        u["items"] = items;
        json eq = json::object();
        for (const auto& [slot, item] : x.equipped) eq[std::to_string(slot)] = item;
        u["equipped"] = eq;
        users.push_back(u);
    }
    if (!engine::atomicWriteFile(_statePath, json{{"users", users}}.dump(1)))
        engine::cclog("sim plaza: cannot save the state");
}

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
    auto it = _users.find(id);
    return it == _users.end() ? nullptr : &it->second;
}

SimPlaza::User* SimPlaza::me() {
    return _current ? findUser(_current) : nullptr;
}

void SimPlaza::setWealthLocked(int64_t userId, bool locked) {
    if (auto* u = findUser(userId)) u->wealthLocked = locked;
}

void SimPlaza::sendLetter(int64_t userId, const std::string& sender, const std::string& title) {
    auto* u = findUser(userId);
    if (!u) return;
    ++u->unreadLetters;
    const int64_t letterId = u->unreadLetters;
    if (_current != userId) return;
    later([letterId, sender, title](SimPlaza& p) {
        p._rt.plazaSession().FireEvent(PlazaSession::EVENT_NEW_LETTER, {letterId, int64_t(0), sender, title});
    });
}

int64_t SimPlaza::newGuestId() const {
    int64_t id = 900001;
    for (const auto& [uid, u] : _users) id = std::max(id, uid + 1);
    return id;
}

void SimPlaza::refuse(int code, const std::string& text) {
    later([code, text](SimPlaza& p) { p._rt.plazaSession().refuseLogin(code, text); });
}

void SimPlaza::login(const LoginIdentity& who) {
    using namespace LoginResult;
    using namespace GlobalDef;
    const int64_t now = nativeNow().seconds();
    auto tokenOk = [now](const User& u, const std::string& token) {
        if (token.empty()) return false;
        for (const auto& t : u.tokens)
            if (t.token == token && (t.expires == 0 || t.expires >= now)) return true;
        return false;
    };
    User* found = nullptr;
    switch (who.loginType) {
        case LOGIN_T_GUEST: {
            if (who.guestSerialId.empty()) return refuse(LOGIN_ERR_USER_NOT_EXIST, "游客序列号为空");
            for (auto& [id, u] : _users)
                if (u.rec.userType == UserDefine::UT_GUEST && u.guestSerial == who.guestSerialId) found = &u;
            if (!found) {
                // A new device: the plaza registers the guest on first login.
                User g;
                g.rec.id = newGuestId();
                g.rec.userType = UserDefine::UT_GUEST;
                g.rec.nickname = "游客" + std::to_string(g.rec.id);
                g.rec.wealth = 5000;
                g.guestSerial = who.guestSerialId;
                found = &(_users[g.rec.id] = g);
                saveState();
            }
            break;
        }
        case LOGIN_T_USER_NAME: {
            for (auto& [id, u] : _users)
                if (!u.rec.account.empty() && u.rec.account == who.userName) found = &u;
            if (!found) return refuse(LOGIN_ERR_USER_NOT_EXIST, "用户不存在");
            if (found->passwd.empty() || lower(who.passwdKept) != found->passwd)
                return refuse(LOGIN_ERR_PASS_WRONG, "密码错误");
            break;
        }
        case LOGIN_T_MOBILE:
        case LOGIN_T_MOBILE_TOKEN: {
            found = findUser(who.userId);
            if (!found) return refuse(LOGIN_ERR_USER_NOT_EXIST, "用户不存在");
            if (who.loginType == LOGIN_T_MOBILE && !who.mobilephoneNum.empty() && who.mobilephoneNum != found->mobile)
                return refuse(LOGIN_ERR_USER_NOT_EXIST, "手机号与账号不符");
            if (!tokenOk(*found, who.accessToken))
                return refuse(LOGIN_ERR_ACCESS_TOKEN_WRONG, "登录凭证无效，请重新登录");
            break;
        }
        case LOGIN_T_THIRD_PLATFORM: {
            if (who.userId) {
                found = findUser(who.userId);
            } else {
                for (auto& [id, u] : _users)
                    if (tokenOk(u, who.accessToken) && !u.thirdPlatformId.empty()) found = &u;
            }
            if (!found) return refuse(LOGIN_ERR_USER_NOT_EXIST, "用户不存在");
            if (found->thirdPlatformId.empty() ||
                (!who.thirdPlatformId.empty() && who.thirdPlatformId != found->thirdPlatformId &&
                 who.thirdPlatformId != found->thirdOpenId) ||
                !tokenOk(*found, who.accessToken))
                return refuse(LOGIN_ERR_ACCESS_TOKEN_WRONG, "登录凭证无效，请重新登录");
            break;
        }
        default:
            return refuse(LOGIN_ERR_NOT_ALLOWED, "不支持的登录方式");
    }
    if (found->locked) return refuse(LOGIN_ERR_LOCKED, "账号已被冻结");

    const int64_t userId = found->rec.id;
    _current = userId;
    _bankLoggedIn = false;
    AccountRecord account;
    account.loginType = who.loginType;
    account.userId = userId;
    account.userName = found->rec.account;
    account.userPasswd = who.loginType == LOGIN_T_USER_NAME ? lower(who.passwdKept) : "";
    account.accessToken = who.accessToken;
    account.thirdPlatformId = found->thirdPlatformId;
    account.faceId = found->rec.faceId;
    account.customFaceId = found->rec.customFace;
    for (const auto& t : found->tokens)
        if (t.token == who.accessToken) account.tokenExpireTime = NativeTime::fromSeconds(t.expires);
    const std::string sessionKey = randomHex(16);
    if (_sessionKeyListener) _sessionKeyListener(userId, sessionKey);
    later([userId, account, sessionKey](SimPlaza& p) {
        auto* u = p.findUser(userId);
        if (!u || p._current != userId) return;
        p._rt.plazaSession().acceptLogin(u->rec, sessionKey, account);
        p.later([](SimPlaza& q) { q.sendTree(); });
    });
}

std::shared_ptr<GameTreeNode> SimPlaza::buildNode(const json& j, std::map<int, std::shared_ptr<GameInfo>>& games,
                                                  std::map<int, std::shared_ptr<RoomInfo>>& rooms,
                                                  std::map<int, std::shared_ptr<CategoryInfo>>& cats,
                                                  int parentGameId) {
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
    session.FireEvent(PlazaSession::EVENT_RECEIVE_GAME_TREE_BEFORE);
    std::map<int, std::shared_ptr<GameInfo>> games;
    std::map<int, std::shared_ptr<RoomInfo>> rooms;
    std::map<int, std::shared_ptr<CategoryInfo>> cats;
    auto root = buildNode(_tree, games, rooms, cats, 0);
    _rt.objectMgr().setGameTree(root, std::move(games), std::move(rooms));
    _rt.scriptMgr().setCategories(std::move(cats));
    session.FireEvent(PlazaSession::EVENT_RECEIVE_GAME_TREE);
    later([](SimPlaza& p) { p.sendInit(); });
}

void SimPlaza::sendItems() {
    auto* u = me();
    if (!u) return;
    _rt.myself().setItems(u->items);
    _rt.myself().setEquipped(u->equipped);
}

void SimPlaza::sendInit() {
    auto* u = me();
    if (!u) return;
    auto& session = _rt.plazaSession();
    _rt.objectMgr().setItemPrototypes(_protos);
    _rt.objectMgr().setPlazaSysMsgs(_sysMsgs);
    sendItems();
    for (const auto& b : u->boxes) _rt.myself().setBox(std::make_shared<BoxInfo>(b));
    session.FireEvent(PlazaSession::EVENT_USER_GET_BANK_WEALTH, {u->bankWealth});
    session.FireEvent(PlazaSession::EVENT_UNREAD_LETTER_COUNT, {int64_t(u->unreadLetters), int64_t(u->unreadNotices)});
    session.FireEvent(PlazaSession::EVENT_PLAZA_SYS_MSGS);
    _rt.plazaController().setPlazaInitFinished(true);
    session.FireEvent(PlazaSession::EVENT_PLAZA_INIT_FINISHED);
}

void SimPlaza::sendUserUpdate() {
    if (auto* u = me()) _rt.plazaSession().deliverUserUpdate(u->rec);
}

void SimPlaza::logout() {
    _current = 0;
    _bankLoggedIn = false;
}

void SimPlaza::checkBankPassInit(int64_t userId) {
    auto* u = me();
    const bool set = u && u->rec.id == userId && !u->bankPasswd.empty();
    later([set](SimPlaza& p) { p._rt.plazaSession().FireEvent(PlazaSession::EVENT_CHECK_BANK_PASS_INIT, {set}); });
}

void SimPlaza::loginBank(const std::string& password, int verifyType) {
    using namespace UserDefine;
    auto* u = me();
    int64_t code = LOGIN_BANK_ERR_FAILED, wealth = 0;
    if (u && verifyType == BANK_VERIFY_TYPE_PWD) {
        if (u->bankPasswd.empty())
            code = LOGIN_BANK_ERR_BANKPASS_UNINIT;
        else if (MD5String(password) != u->bankPasswd)
            code = LOGIN_BANK_ERR_PASSWORD_WRONG;
        else {
            code = LOGIN_BANK_ERR_SUCCESS;
            wealth = u->bankWealth;
            _bankLoggedIn = true;
        }
    }
    later([code, wealth](SimPlaza& p) {
        p._rt.plazaSession().FireEvent(PlazaSession::EVENT_LOGIN_BANK, {code, wealth});
    });
}

void SimPlaza::depositWealth(int64_t amount) {
    using namespace UserDefine;
    auto* u = me();
    int64_t code = DEPOSIT_WEALTH_ERR_SUCCESS;
    if (!u || amount <= 0)
        code = DEPOSIT_WEALTH_ERR_FAILED;
    else if (u->wealthLocked)
        code = DEPOSIT_WEALTH_ERR_LOCKED;
    else if (amount > u->rec.wealth)
        code = DEPOSIT_WEALTH_ERR_NOTENOUGH;
    else {
        u->rec.wealth -= amount;
        u->bankWealth += amount;
        saveState();
    }
    const int64_t bank = u ? u->bankWealth : 0;
    later([code, bank](SimPlaza& p) {
        auto& s = p._rt.plazaSession();
        s.FireEvent(PlazaSession::EVENT_DEPOSIT_WEALTH, {code});
        if (code != DEPOSIT_WEALTH_ERR_SUCCESS) return;
        s.FireEvent(PlazaSession::EVENT_USER_GET_BANK_WEALTH, {bank});
        p.sendUserUpdate();
    });
}

void SimPlaza::withdrawWealth(const std::string& bankPassword, int64_t amount, int verifyType) {
    using namespace UserDefine;
    auto* u = me();
    int64_t code = WITHDRAW_WEALTH_ERR_SUCCESS;
    if (!u || verifyType != BANK_VERIFY_TYPE_PWD || amount <= 0)
        code = WITHDRAW_WEALTH_ERR_FAILED;
    else if (u->bankPasswd.empty())
        code = WITHDRAW_WEALTH_ERR_BANKPASS_UNINIT;
    else if (MD5String(bankPassword) != u->bankPasswd)
        code = WITHDRAW_WEALTH_ERR_PASSWORD_WRONG;
    else if (amount > u->bankWealth)
        code = WITHDRAW_WEALTH_ERR_WEALTH_NOTENOUGH;
    else {
        u->bankWealth -= amount;
        u->rec.wealth += amount;
        saveState();
    }
    const int64_t bank = u ? u->bankWealth : 0;
    later([code, bank](SimPlaza& p) {
        auto& s = p._rt.plazaSession();
        s.FireEvent(PlazaSession::EVENT_WITHDRAW_WEALTH, {code});
        if (code != WITHDRAW_WEALTH_ERR_SUCCESS) return;
        s.FireEvent(PlazaSession::EVENT_USER_GET_BANK_WEALTH, {bank});
        p.sendUserUpdate();
    });
}

void SimPlaza::modifyBankPass(const std::string& oldPass, const std::string& newPass) {
    using namespace UserDefine;
    auto* u = me();
    int64_t code = MODIFY_BANK_PWD_ERR_SUCCESS;
    if (!u || newPass.empty())
        code = MODIFY_BANK_PWD_ERR_FAILED;
    else if (u->bankPasswd.empty() && !oldPass.empty())
        code = MODIFY_BANK_PWD_ERR_UNINIT;
    else if (!u->bankPasswd.empty() && MD5String(oldPass) != u->bankPasswd)
        code = MODIFY_BANK_PWD_ERR_INCORRECT;
    else {
        // An empty old password with no bank password yet sets the first one.
        u->bankPasswd = MD5String(newPass);
        saveState();
    }
    later([code](SimPlaza& p) { p._rt.plazaSession().FireEvent(PlazaSession::EVENT_MODIFY_BANK_PASS, {code}); });
}

void SimPlaza::modifyPassword(const std::string& oldPass, const std::string& newPass) {
    using namespace UserDefine;
    auto* u = me();
    int64_t code = MODIFY_PWD_ERR_SUCCESS;
    if (!u || newPass.empty())
        code = MODIFY_PWD_ERR_FAILED;
    else if (MD5String(oldPass) != u->passwd && !(u->passwd.empty() && oldPass.empty()))
        code = MODIFY_PWD_ERR_INCORRECT;
    else {
        u->passwd = MD5String(newPass);
        saveState();
    }
    later([code](SimPlaza& p) { p._rt.plazaSession().FireEvent(PlazaSession::EVENT_MODIFY_PASSWORD, {code}); });
}

void SimPlaza::modifyNickname(const std::string& nickname) {
    using namespace UserDefine;
    auto* u = me();
    int64_t code = MODIFY_NICKNAME_ERR_SUCCESS;
    auto bad = [](const std::string& s) {
        for (unsigned char c : s)
            if (c < 0x20 || c == 0x7f || c == ' ' || c == '<' || c == '>' || c == '&' || c == '\'' || c == '"')
                return true;
        return false;
    };
    auto card = u ? u->items.find(_renameCardItemId) : decltype(u->items.end()){};
    if (!u || nickname.empty())
        code = MODIFY_NICKNAME_ERR_FAILED;
    else if (utf8Length(nickname) > 12)
        code = MODIFY_NICKNAME_ERR_TOO_LONG;
    else if (bad(nickname))
        code = MODIFY_NICKNAME_ERR_HAS_INVALID_CHAR;
    else if (std::any_of(_users.begin(), _users.end(),
                         [&](const auto& kv) { return kv.first != u->rec.id && kv.second.rec.nickname == nickname; }))
        code = MODIFY_NICKNAME_ERR_EXIST;
    else if (card == u->items.end() || card->second.count <= 0)
        code = MODIFY_NICKNAME_ERR_NO_ITEM;
    else {
        if (--card->second.count == 0) u->items.erase(card);
        u->rec.nickname = nickname;
        saveState();
    }
    const int cardId = _renameCardItemId;
    later([code, cardId](SimPlaza& p) {
        p._rt.plazaSession().FireEvent(PlazaSession::EVENT_MODIFY_NICKNAME, {code});
        if (code != MODIFY_NICKNAME_ERR_SUCCESS) return;
        p.sendItems();
        p._rt.plazaSession().FireEvent(PlazaSession::EVENT_ITEM_UPDATE, {int64_t(cardId)});
        p.sendUserUpdate();
    });
}

void SimPlaza::modifyProfile(const PropertyData& data) {
    auto* u = me();
    if (!u) return;
    if (data.HasProperty(UserAttr::USER_ATTR_GENDER)) {
        auto g = int(data.GetPropertyUint32(UserAttr::USER_ATTR_GENDER));
        if (g >= UserDefine::GENDER_UNKNOWN && g <= UserDefine::GENDER_FEMALE) u->rec.gender = g;
    }
    if (data.HasProperty(UserAttr::USER_ATTR_FACEID))
        u->rec.faceId = int(data.GetPropertyUint32(UserAttr::USER_ATTR_FACEID));
    saveState();
    later([](SimPlaza& p) { p.sendUserUpdate(); });
}

void SimPlaza::equipSlotEquip(int slotId, int itemId) {
    using namespace UserDefine;
    auto* u = me();
    int64_t code = EQUIP_SLOT_ERR_SUCCESS;
    auto proto = _protos.find(itemId);
    if (!u)
        code = EQUIP_SLOT_ERR_FAILED;
    else if (!u->items.count(itemId) || u->items[itemId].count <= 0)
        code = EQUIP_SLOT_ERR_NO_ITEM;
    else if (proto == _protos.end() || proto->second.equipSlotId != slotId)
        code = EQUIP_SLOT_ERR_WRONG_SLOT;
    else {
        u->equipped[slotId] = itemId;
        saveState();
    }
    later([code](SimPlaza& p) {
        p.sendItems();
        p._rt.plazaSession().FireEvent(PlazaSession::EVENT_EQUIP_SLOT_EQUIP, {code});
    });
}

void SimPlaza::equipSlotUnwield(int slotId) {
    using namespace UserDefine;
    auto* u = me();
    int64_t code = u && u->equipped.erase(slotId) ? EQUIP_SLOT_ERR_SUCCESS : EQUIP_SLOT_ERR_FAILED;
    if (code == EQUIP_SLOT_ERR_SUCCESS) saveState();
    later([code](SimPlaza& p) {
        p.sendItems();
        p._rt.plazaSession().FireEvent(PlazaSession::EVENT_EQUIP_SLOT_UNWIELD, {code});
    });
}

void SimPlaza::sysSync() {
    later([](SimPlaza& p) { p._rt.plazaSession().FireEvent(PlazaSession::EVENT_SERVER_TIME, {nativeNow()}); });
}

void SimPlaza::speakOverAll(const std::string& text) {
    auto* u = me();
    if (!u || text.empty()) return;
    auto horn = u->items.find(_bigHornItemId);
    if (horn == u->items.end() || horn->second.count <= 0) return;
    if (--horn->second.count == 0) u->items.erase(horn);
    saveState();
    const std::string line = u->rec.nickname + "：" + text;
    const int hornId = _bigHornItemId;
    later([line, hornId](SimPlaza& p) {
        p.sendItems();
        auto& s = p._rt.plazaSession();
        s.FireEvent(PlazaSession::EVENT_ITEM_UPDATE, {int64_t(hornId)});
        s.FireEvent(PlazaSession::EVENT_PLAZA_MESSAGE,
                    {int64_t(GameDefine::MSG_TYPE_ITEM_USE), int64_t(GameDefine::MSG_FLAG_SHOW_SCROLLER), line});
    });
}

int SimPlaza::buy(const ItemPrototype& proto, int count, bool withVb) {
    using namespace BuyItemResult;
    auto* u = me();
    if (!u || count <= 0 || count > 9999) return BUY_ITEM_ERR_DENYED;
    const int64_t unit = withVb ? proto.vbPrice : proto.price;
    if (unit <= 0) return BUY_ITEM_ERR_DENYED;
    const int64_t cost = unit * count;
    if (withVb) {
        if (cost > u->rec.gold) return BUY_ITEM_ERR_NOT_ENOUGH_VB;
        u->rec.gold -= cost;
    } else {
        if (u->wealthLocked) return BUY_ITEM_ERR_WEALTH_LOCKED;
        if (cost > u->rec.wealth) return BUY_ITEM_ERR_NOT_ENOUGH_WEALTH;
        u->rec.wealth -= cost;
    }
    auto& item = u->items[proto.itemId];
    item.itemId = proto.itemId;
    item.count += count;
    saveState();
    return BUY_ITEM_ERR_SUCCESS;
}

void SimPlaza::buyMallItem(int mallId, int count, int payType) {
    using namespace BuyItemResult;
    int code = BUY_ITEM_ERR_CANT_FIND;
    int itemId = 0;
    for (const auto& [id, p] : _protos) {
        if (p.mallid == 0 || p.mallid != mallId) continue;
        itemId = id;
        code = !p.onsale || (payType != 0 && payType != 1) ? int(BUY_ITEM_ERR_DENYED) : buy(p, count, payType == 0);
    }
    later([code, itemId](SimPlaza& p) {
        p._rt.plazaSession().FireEvent(PlazaSession::EVENT_BUY_MALL, {int64_t(code)});
        if (code != BUY_ITEM_ERR_SUCCESS) return;
        // Balances follow on a later step, as the plaza sends them.
        p.later([itemId](SimPlaza& q) {
            q.sendItems();
            q._rt.plazaSession().FireEvent(PlazaSession::EVENT_ITEM_UPDATE, {int64_t(itemId)});
            q.sendUserUpdate();
        });
    });
}

void SimPlaza::buyItemPacket(int itemId, int count, bool flag) {
    using namespace BuyItemResult;
    auto it = _protos.find(itemId);
    int code = it == _protos.end() ? int(BUY_ITEM_ERR_CANT_FIND) : buy(it->second, count, it->second.price <= 0);
    later([code, itemId](SimPlaza& p) {
        p._rt.plazaSession().FireEvent(PlazaSession::EVENT_BUY_ITEM, {int64_t(code)});
        if (code != BUY_ITEM_ERR_SUCCESS) return;
        p.later([itemId](SimPlaza& q) {
            q.sendItems();
            q._rt.plazaSession().FireEvent(PlazaSession::EVENT_ITEM_UPDATE, {int64_t(itemId)});
            q.sendUserUpdate();
        });
    });
}

void SimPlaza::updateBoxList() {
    later([](SimPlaza& p) {
        auto* u = p.me();
        if (!u) return;
        for (const auto& b : u->boxes) {
            auto box = std::make_shared<BoxInfo>(b);
            p._rt.myself().setBox(box);
            p._rt.plazaSession().FireEvent(PlazaSession::EVENT_UPDATE_GAMEBOXINFO, {box, true});
        }
    });
}

}  // namespace sim
