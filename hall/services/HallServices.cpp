#include "hall/services/HallServices.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/Codecs.h"
#include "native/Runtime.h"

namespace hall {

nlohmann::json GameClientLibUtil::readJsonToTable(const HallServices& services, const std::string& path) {
    const std::string full = services.fullPathForFilename(path);
    const std::optional<std::string> text = services.readResource(path);
    if (!text || text->empty()) {
        engine::cclog(full + "open field");
        return nlohmann::json::object();
    }
    // A broken resource must not stop the hall: the screen shows nothing configured.
    std::optional<nlohmann::json> doc = engine::parseJson(*text);
    if (!doc) {
        engine::cclog(full + " is not valid JSON; using an empty table");
        return nlohmann::json::object();
    }
    return std::move(*doc);
}

namespace fs = std::filesystem;

std::string HallServices::fullPathForFilename(const std::string& path) const {
    if (path.empty()) return {};
    if (fs::path(path).is_absolute()) return path;
    for (const auto& dir : _searchPaths) {
        fs::path p = fs::path(dir) / path;
        std::error_code ec;
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    // Not found: the first search path's candidate, so log lines name a place.
    return _searchPaths.empty() ? path : (fs::path(_searchPaths.front()) / path).string();
}

bool HallServices::isFileExist(const std::string& path) const {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(fullPathForFilename(path), ec);
}

std::optional<std::string> HallServices::readResource(const std::string& path) const {
    if (!isFileExist(path)) return std::nullopt;
    return engine::readWholeFile(fullPathForFilename(path));
}

std::optional<GameClientLibUtil::ItemPrototypeInfo> HallServices::findItemPrototype(int64_t id) const {
    if (auto it = _items.find(id); it != _items.end()) return it->second;
    if (!native::Runtime::current() || id < 0 || id > INT32_MAX) return std::nullopt;
    const native::ItemPrototype* proto = native::theObjectMgr().FindItemPrototype(static_cast<int>(id));
    if (!proto) return std::nullopt;
    return GameClientLibUtil::ItemPrototypeInfo{proto->imageId, proto->name};
}

int HallServices::ownGameId() const {
    return native::Runtime::current() ? native::theConfigMgr().GetGameId() : 0;
}

std::optional<std::string> HallServices::ownGameName() const {
    if (_ownGameName) return _ownGameName;
    const int id = ownGameId();
    if (id == 0) return std::nullopt;
    const auto game = native::theObjectMgr().GetGame(id);
    if (!game) return std::nullopt;
    return game->GetName();
}

std::string HallServices::appChannel() const {
    if (_channel) return *_channel;
    if (_channelSource) return _channelSource();
    return "release";
}

std::string HallServices::currentUserDir() const {
    if (_userDir) return *_userDir;
    // The native folder of user 0 would be shared by everyone who has not logged in.
    if (!native::Runtime::current() || native::theMyself().GetId() == 0) return {};
    return native::theConfigMgr().GetCurrentUserDir();
}

std::optional<int> HallServices::appType() const {
    if (_appType) return _appType;
    if (!native::Runtime::current()) return std::nullopt;
    return native::theConfigMgr().GetAppType();
}

std::time_t HallServices::now() const {
    return static_cast<std::time_t>(native::nativeNow().seconds());
}

std::optional<bool> HallServices::timeRangeContains(const std::string& range, std::time_t t) const {
    native::TimeRange r;
    if (!r.Parse(range, false) || !r.IsValid()) return std::nullopt;
    return r.IsInRange(native::NativeTime::fromSeconds(static_cast<int64_t>(t)));
}

bool HallServices::getBoolForKey(const std::string& key, bool def) const {
    auto it = _kv.find(key);
    return it == _kv.end() ? def : it->second == "true";
}

int HallServices::getIntegerForKey(const std::string& key, int def) const {
    auto it = _kv.find(key);
    return it == _kv.end() ? def : std::stoi(it->second);
}

void HallServices::setBoolForKey(const std::string& key, bool v) {
    _kv[key] = v ? "true" : "false";
}
void HallServices::setIntegerForKey(const std::string& key, int v) {
    _kv[key] = std::to_string(v);
}

}  // namespace hall
