#include "native/ConfigMgr.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/Codecs.h"
#include "native/Config.h"
#include "native/Runtime.h"

namespace native {

namespace {
std::string secretName(int64_t userId, const char* what) {
    return "account." + std::to_string(userId) + "." + what;
}

// A field of a saved account: the default when it is missing, and the default
// with a log line when it has the wrong type or does not fit (no value is logged).
class AccountFields {
public:
    AccountFields(const nlohmann::json& e, size_t index) : _e(e), _index(index) {}

    int integer(const char* key) {
        const auto it = _e.find(key);
        if (it == _e.end()) return 0;
        if (const auto v = engine::jsonInt(*it)) return *v;
        return bad(key, 0);
    }
    int64_t wide(const char* key) {
        const auto it = _e.find(key);
        if (it == _e.end()) return 0;
        if (it->is_number_unsigned() && it->get<uint64_t>() <= uint64_t(INT64_MAX)) return it->get<int64_t>();
        if (it->is_number_integer() && !it->is_number_unsigned()) return it->get<int64_t>();
        return bad(key, int64_t(0));
    }
    std::string text(const char* key) {
        const auto it = _e.find(key);
        if (it == _e.end()) return "";
        if (it->is_string()) return it->get<std::string>();
        return bad(key, std::string());
    }

private:
    template <typename T>
    T bad(const char* key, T def) {
        engine::cclog("native: saved account " + std::to_string(_index) + ": \"" + key +
                      "\" is unreadable; using the default");
        return def;
    }
    const nlohmann::json& _e;
    size_t _index;
};

bool isNumber(const std::string& s) {
    if (s.empty() || s.size() > 18) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}
}  // namespace

void ConfigMgr::setAppFacts(int appId, int gameId, std::string appName, int appType, bool onlyGame, bool verified) {
    _appId = appId;
    _gameId = gameId;
    _appName = std::move(appName);
    _appType = appType;
    _onlyGame = onlyGame;
    _verified = verified;
}

bool ConfigMgr::GetBoolConfig(int id) const {
    if (_rt.myself().GetId() != 0 && !_rt.writablePath().empty()) {
        Config user;
        user.SetSource(GetCurrentUserDir() + "native.ini");
        int64_t v = user.GetIntDefault("User.Bool" + std::to_string(id), -1);
        if (v >= 0) return v != 0;
    }
    auto it = _bools.find(id);
    return it != _bools.end() && it->second;
}

uint32_t ConfigMgr::GetUInt32Config(int id) const {
    auto it = _u32.find(id);
    return it == _u32.end() ? 0 : it->second;
}

std::string ConfigMgr::GetStringConfig(int id) const {
    auto it = _strings.find(id);
    return it == _strings.end() ? "" : it->second;
}

void ConfigMgr::WriteUserBoolConfig(int id, bool value) {
    _rt.callLog().record("theConfigMgr", "WriteUserBoolConfig", {std::to_string(id), value ? "true" : "false"});
    if (_rt.myself().GetId() == 0 || _rt.writablePath().empty()) {
        _bools[id] = value;
        return;
    }
    Config user;
    user.SetSource(GetCurrentUserDir() + "native.ini");
    user.SetInt("User.Bool" + std::to_string(id), value ? 1 : 0);
    if (!user.Save()) engine::cclog("native: cannot save the user settings");
}

std::string ConfigMgr::GetUrl(int index, bool full) const {
    auto it = _urls.find(index);
    return it == _urls.end() ? "" : it->second;
}

std::string ConfigMgr::GetCurrentUserDir() const {
    std::string dir = _rt.writablePath() + "users/" + std::to_string(_rt.myself().GetId()) + "/";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}

std::string ConfigMgr::GetClientString(int id) const {
    auto it = _clientStrings.find(id);
    return it == _clientStrings.end() ? "" : it->second;
}

std::shared_ptr<RoomInfo> ConfigMgr::GetRoom(int roomId) const {
    return _rt.objectMgr().GetRoom(roomId);
}

std::optional<AccountRecord> ConfigMgr::GetLastLoginAccount() const {
    if (_accounts.empty()) return std::nullopt;
    return _accounts.front();
}

std::optional<AccountRecord> ConfigMgr::GetLastLoginAccountByType(int loginType) const {
    for (const auto& a : _accounts)
        if (a.loginType == loginType) return a;
    return std::nullopt;
}

std::vector<AccountRecord> ConfigMgr::GetAccountList() const {
    return _accounts;
}

std::optional<AccountRecord> ConfigMgr::FindAccount(const std::string& key) const {
    for (const auto& a : _accounts)
        if (!a.userName.empty() && a.userName == key) return a;
    if (isNumber(key)) return FindAccount(std::stoll(key));
    return std::nullopt;
}

std::optional<AccountRecord> ConfigMgr::FindAccount(int64_t userId) const {
    for (const auto& a : _accounts)
        if (a.userId == userId) return a;
    return std::nullopt;
}

void ConfigMgr::RemoveAccount(int64_t userId) {
    _rt.callLog().record("theConfigMgr", "RemoveAccount", {std::to_string(userId)});
    std::erase_if(_accounts, [&](const AccountRecord& a) { return a.userId == userId; });
    auto& s = _rt.secretStore();
    s.remove(secretName(userId, "passwd"));
    s.remove(secretName(userId, "bankPasswd"));
    s.remove(secretName(userId, "token"));
    saveAccounts();
}

void ConfigMgr::SaveAccount(const AccountRecord& record) {
    _rt.callLog().record("theConfigMgr", "SaveAccount", {std::to_string(record.userId)});
    std::erase_if(_accounts, [&](const AccountRecord& a) { return a.userId == record.userId; });
    _accounts.insert(_accounts.begin(), record);
    auto& s = _rt.secretStore();
    s.put(secretName(record.userId, "passwd"), record.userPasswd);
    s.put(secretName(record.userId, "bankPasswd"), record.bankPasswd);
    s.put(secretName(record.userId, "token"), record.accessToken);
    saveAccounts();
}

void ConfigMgr::saveAccounts() {
    if (_rt.writablePath().empty()) return;
    const std::string path = _rt.writablePath() + "accounts.json";
    std::error_code ec;
    if (_accountsUnreadable) {
        // The unreadable list stays beside the new one instead of being written over.
        const bool there = std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
        const std::string aside = there ? engine::keepDamagedCopy(path) : std::string();
        if (there && aside.empty()) {
            engine::cclog("native: cannot move the unreadable accounts aside; they are not saved");
            return;
        }
        if (there) engine::cclog("native: the unreadable accounts are kept as " + aside);
        _accountsUnreadable = false;
    }
    // The plain file holds no secret: passwords and tokens are in the secret store.
    nlohmann::json list = nlohmann::json::array();
    for (const auto& a : _accounts) {
        list.push_back({{"loginType", a.loginType},
                        {"userId", a.userId},
                        {"tokenExpireTime", a.tokenExpireTime.msec},
                        {"thirdPlatformId", a.thirdPlatformId},
                        {"userName", a.userName},
                        {"customFaceId", a.customFaceId},
                        {"faceId", a.faceId}});
    }
    // A name that is not UTF-8 (a server's or an old build's) is written
    // with replacement characters rather than throwing and saving nothing.
    if (!engine::atomicWriteFile(path, list.dump(1, ' ', false, nlohmann::json::error_handler_t::replace)))
        engine::cclog("native: cannot save the accounts");
}

void ConfigMgr::loadAccounts() {
    _accounts.clear();
    _accountsUnreadable = false;
    _accountsDamagedAtLoad = false;
    const auto text = engine::readWholeFile(_rt.writablePath() + "accounts.json");
    if (!text) return;
    const auto parsed = engine::parseJson(*text);
    if (!parsed || !parsed->is_array()) {
        engine::cclog("native: the saved accounts are unreadable; starting without them");
        _accountsUnreadable = true;
        _accountsDamagedAtLoad = true;
        return;
    }
    auto& s = _rt.secretStore();
    const nlohmann::json& j = *parsed;
    for (size_t i = 0; i < j.size(); ++i) {
        const auto& e = j[i];
        if (!e.is_object()) {
            engine::cclog("native: saved account " + std::to_string(i) + " is not a record; skipped");
            continue;
        }
        AccountFields f(e, i);
        AccountRecord a;
        a.loginType = f.integer("loginType");
        a.userId = f.wide("userId");
        a.tokenExpireTime.msec = f.wide("tokenExpireTime");
        a.thirdPlatformId = f.text("thirdPlatformId");
        a.userName = f.text("userName");
        a.customFaceId = f.text("customFaceId");
        a.faceId = f.integer("faceId");
        a.userPasswd = s.get(secretName(a.userId, "passwd")).value_or("");
        a.bankPasswd = s.get(secretName(a.userId, "bankPasswd")).value_or("");
        a.accessToken = s.get(secretName(a.userId, "token")).value_or("");
        _accounts.push_back(std::move(a));
    }
}

}  // namespace native
