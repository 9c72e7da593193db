#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "native/Records.h"

namespace native {

class Runtime;

// The native half of the configuration: app facts, settings by id, URLs,
// switch options, and the saved accounts. Accounts are kept in
// "<writable>/accounts.json"; their passwords and bank passwords go only to
// the secret store.
class ConfigMgr {
public:
    explicit ConfigMgr(Runtime& rt) : _rt(rt) {}

    int GetAppId() const { return _appId; }
    int GetGameId() const { return _gameId; }
    const std::string& GetAppName() const { return _appName; }
    int GetAppType() const { return _appType; }
    bool IsOnlyGame() const { return _onlyGame; }
    bool IsAppVerified() const { return _verified; }
    bool GetBoolConfig(int id) const;
    uint32_t GetUInt32Config(int id) const;
    std::string GetStringConfig(int id) const;
    // Stores a per-user boolean for the logged-in user at once.
    void WriteUserBoolConfig(int id, bool value);
    bool HasSwitchOption(uint32_t bit) const { return (_switchOptions & bit) == bit && bit != 0; }
    std::string GetUrl(int index, bool full) const;
    // The logged-in user's folder, ending in '/', created on first use.
    std::string GetCurrentUserDir() const;
    std::string GetClientString(int id) const;
    std::shared_ptr<RoomInfo> GetRoom(int roomId) const;

    std::optional<AccountRecord> GetLastLoginAccount() const;
    std::optional<AccountRecord> GetLastLoginAccountByType(int loginType) const;
    // Most recent first.
    std::vector<AccountRecord> GetAccountList() const;
    // By user name, or by user id when the key is a number that matches one.
    std::optional<AccountRecord> FindAccount(const std::string& key) const;
    std::optional<AccountRecord> FindAccount(int64_t userId) const;
    void RemoveAccount(int64_t userId);
    // Stores the record in place of the one with its user id, as the most recent.
    void SaveAccount(const AccountRecord& record);

    // Runtime side.
    void setAppFacts(int appId, int gameId, std::string appName, int appType, bool onlyGame, bool verified);
    void setBoolConfig(int id, bool v) { _bools[id] = v; }
    void setUInt32Config(int id, uint32_t v) { _u32[id] = v; }
    void setStringConfig(int id, std::string v) { _strings[id] = std::move(v); }
    void setUrl(int index, std::string url) { _urls[index] = std::move(url); }
    void setSwitchOptions(uint32_t bits) { _switchOptions = bits; }
    void setClientString(int id, std::string text) { _clientStrings[id] = std::move(text); }
    // Reads the saved accounts again from the writable folder.
    void loadAccounts();
    // The last loadAccounts found accounts.json damaged (it is kept aside at the next save).
    bool accountsDamagedAtLoad() const { return _accountsDamagedAtLoad; }

private:
    void saveAccounts();
    Runtime& _rt;
    int _appId = 1001, _gameId = 0, _appType = 0;
    std::string _appName = "vesk";
    bool _onlyGame = false, _verified = true;
    std::map<int, bool> _bools;
    std::map<int, uint32_t> _u32;
    std::map<int, std::string> _strings;
    std::map<int, std::string> _urls;
    std::map<int, std::string> _clientStrings;
    uint32_t _switchOptions = 0;
    std::vector<AccountRecord> _accounts;  // most recent first
    // accounts.json did not parse; it is moved aside before the first write.
    bool _accountsUnreadable = false;
    bool _accountsDamagedAtLoad = false;
};

}  // namespace native
