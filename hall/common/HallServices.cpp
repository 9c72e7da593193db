#include "hall/common/HallServices.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace hall {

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
    std::ifstream in(fullPathForFilename(path), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::optional<GameClientLibUtil::ItemPrototypeInfo> HallServices::findItemPrototype(int64_t id) const {
    if (auto it = _items.find(id); it != _items.end()) return it->second;
    return std::nullopt;
}

namespace {
std::optional<std::time_t> parseLocalTime(const std::string& text) {
    std::tm tm{};
    int y, mo, d, h, mi, se;
    char tail = 0;
    if (std::sscanf(text.c_str(), " %d-%d-%d %d:%d:%d %c", &y, &mo, &d, &h, &mi, &se, &tail) != 6) return std::nullopt;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || se < 0 || se > 60) {
        return std::nullopt;
    }
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = se;
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    return t;
}
}  // namespace

std::optional<bool> HallServices::timeRangeContains(const std::string& range, std::time_t t) const {
    const size_t sep = range.find('~');
    if (sep == std::string::npos) return std::nullopt;
    const auto from = parseLocalTime(range.substr(0, sep));
    const auto to = parseLocalTime(range.substr(sep + 1));
    if (!from || !to || *to < *from) return std::nullopt;
    return t >= *from && t <= *to;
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
