#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace hall {

class HallServices;

namespace GameClientLibUtil {
// What the item lookup of the object manager gives for a prototype id.
struct ItemPrototypeInfo {
    int imageId = 0;
    std::string name;
};

// A JSON resource read through the hall's services; a missing or broken one
// is logged and reads as an empty table, so a screen shows nothing configured.
nlohmann::json readJsonToTable(const HallServices& services, const std::string& path);
}  // namespace GameClientLibUtil

// What the hall core needs of the engine and the native runtime, gathered in
// one place so the core can be driven in tests and ported by swapping this
// one object. The defaults work on plain files and in memory.
class HallServices {
public:
    virtual ~HallServices() = default;

    // Resources found through the search paths.
    virtual std::optional<std::string> readResource(const std::string& path) const;
    virtual std::string fullPathForFilename(const std::string& path) const;
    virtual bool isFileExist(const std::string& path) const;
    void setSearchPaths(std::vector<std::string> paths) { _searchPaths = std::move(paths); }
    const std::vector<std::string>& searchPaths() const { return _searchPaths; }

    // Native runtime: each reads the current native runtime unless a value was
    // pinned with its setter (a port or a test pins what it must).
    virtual std::optional<GameClientLibUtil::ItemPrototypeInfo> findItemPrototype(int64_t id) const;
    // The hall's own game id (0: none configured).
    virtual int ownGameId() const;
    // The name of the hall's own game once the game tree holds it.
    virtual std::optional<std::string> ownGameName() const;
    void setOwnGameName(std::optional<std::string> n) { _ownGameName = std::move(n); }
    // The distribution channel. The platform app helper answers it once it
    // exists; until then the platform's default "release".
    virtual std::string appChannel() const;
    void setAppChannel(std::string c) { _channel = std::move(c); }
    void setAppChannelSource(std::function<std::string()> f) { _channelSource = std::move(f); }
    // The logged-in user's folder, ending in a separator; empty before any login.
    virtual std::string currentUserDir() const;
    void setCurrentUserDir(std::string d) { _userDir = std::move(d); }
    virtual std::optional<int> appType() const;
    void setAppType(std::optional<int> t) { _appType = t; }
    // The native clock (engine::Clock underneath), in seconds since 1970.
    virtual std::time_t now() const;
    // A native time range text: nothing when the text is not a valid range,
    // else whether `t` lies in it.
    virtual std::optional<bool> timeRangeContains(const std::string& range, std::time_t t) const;
    void addItemPrototype(int64_t id, GameClientLibUtil::ItemPrototypeInfo info) { _items[id] = std::move(info); }

    // Device-wide key-value store.
    virtual bool getBoolForKey(const std::string& key, bool def) const;
    virtual int getIntegerForKey(const std::string& key, int def) const;
    virtual void setBoolForKey(const std::string& key, bool v);
    virtual void setIntegerForKey(const std::string& key, int v);
    virtual void flush() { ++_flushes; }
    int flushCount() const { return _flushes; }

private:
    std::vector<std::string> _searchPaths;
    std::optional<std::string> _ownGameName;
    std::optional<std::string> _channel;
    std::function<std::string()> _channelSource;
    std::optional<std::string> _userDir;
    std::optional<int> _appType;
    std::map<int64_t, GameClientLibUtil::ItemPrototypeInfo> _items;
    std::map<std::string, std::string> _kv;
    int _flushes = 0;
};

}  // namespace hall
