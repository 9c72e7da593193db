/*
 * Keeps settings in one in-memory JSON object guarded by a mutex, and converts whatever type an
 * entry holds into the type the caller asks for. The constructor fills the object from disk. Typed
 * setters funnel into set(), which raises the dirty flag; flush() lowers it while taking a
 * snapshot and then writes that snapshot out. The destructor flushes only if the flag is still up.
 * A separate mutex guards creating and destroying the shared instance.
 */
#include "engine/storage/UserDefault.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/Codecs.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace engine {

namespace {
std::unique_ptr<UserDefault>& instanceSlot() {
    static std::unique_ptr<UserDefault> p;
    return p;
}
std::mutex& instanceMutex() {
    static std::mutex m;
    return m;
}

// Values written by older builds may be text ("true", "50"); read them as the
// type asked for rather than falling back to the default.
std::optional<double> asNumber(const json& v) {
    if (v.is_number()) return v.get<double>();
    if (v.is_boolean()) return v.get<bool>() ? 1.0 : 0.0;
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        if (s.empty()) return std::nullopt;
        char* end = nullptr;
        const double d = std::strtod(s.c_str(), &end);
        // The whole text has to be a number: "50" gives 50, while "50px" stops at the p and gives
        // nothing. "inf" and "1e999" parse but are not finite, so they give nothing too.
        if (end && *end == '\0' && std::isfinite(d)) return d;
    }
    return std::nullopt;
}
}  // namespace

UserDefault& UserDefault::getInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    auto& p = instanceSlot();
    if (!p) p = std::make_unique<UserDefault>(FileUtils::getInstance().getWritablePath() + kFileName);
    return *p;
}

// Any pending write happens in the destructor while the instance mutex is held, so a getInstance()
// on another thread waits and then loads the file afresh. References handed out earlier dangle
// afterwards.
void UserDefault::destroyInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    instanceSlot().reset();
}

UserDefault::UserDefault(std::string filePath) : _filePath(std::move(filePath)) {
    load();
}

UserDefault::~UserDefault() {
    // What was set but not flushed is still the user's choice: keep it.
    if (_dirty) flush();
}

// Called from the constructor, before another thread can see the object, so it takes no lock. It
// leaves _dirty false: a store that is never changed writes nothing when destroyed.
void UserDefault::load() {
    std::error_code ec;
    if (!fs::exists(_filePath, ec)) return;
    const auto text = readWholeFile(_filePath);
    auto parsed = text ? parseJson(*text) : std::nullopt;
    // Valid JSON such as [1] is refused as well: set() and deleteValueForKey() address entries by
    // key, and the JSON library throws when that is done on an array.
    if (parsed && parsed->is_object()) {
        _values = std::move(*parsed);
        return;
    }
    const std::string aside = keepDamagedCopy(_filePath);
    cclog("UserDefault: " + _filePath + " is not readable, moved to " + aside + ", starting empty");
    _values = json::object();
}

bool UserDefault::hasKey(const std::string& key) const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _values.contains(key);
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) const {
    std::lock_guard<std::mutex> lock(_mutex);
    const auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    if (it->is_boolean()) return it->get<bool>();
    if (it->is_string()) {
        const auto& s = it->get_ref<const std::string&>();
        // asNumber() cannot read these two words, so they are matched first. Other text goes
        // through it: "0" is false, "2" is true and "yes" gives the default.
        if (s == "true") return true;
        if (s == "false") return false;
    }
    if (const auto n = asNumber(*it)) return *n != 0;
    return defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) const {
    std::lock_guard<std::mutex> lock(_mutex);
    const auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    if (it->is_number_integer()) return jsonInt(*it).value_or(defaultValue);
    // The range is checked before the cast because converting a double outside the int range is
    // undefined. The fraction is cut: 2.9 and "2.9" both give 2, and "3000000000" gives the
    // default.
    if (const auto n = asNumber(*it); n && *n >= INT32_MIN && *n <= INT32_MAX) return static_cast<int>(*n);
    return defaultValue;
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) const {
    std::lock_guard<std::mutex> lock(_mutex);
    const auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    return asNumber(*it).value_or(defaultValue);
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) const {
    return static_cast<float>(getDoubleForKey(key, defaultValue));
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    std::lock_guard<std::mutex> lock(_mutex);
    const auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_boolean()) return it->get<bool>() ? "true" : "false";
    if (it->is_number()) return it->dump();
    return defaultValue;
}

void UserDefault::set(const std::string& key, json value) {
    std::lock_guard<std::mutex> lock(_mutex);
    _values[key] = std::move(value);
    _dirty = true;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    set(key, value);
}
void UserDefault::setIntegerForKey(const std::string& key, int value) {
    set(key, value);
}
void UserDefault::setFloatForKey(const std::string& key, float value) {
    setDoubleForKey(key, value);
}
void UserDefault::setDoubleForKey(const std::string& key, double value) {
    // JSON has no infinities or NaN; storing one would write an unreadable file.
    set(key, std::isfinite(value) ? json(value) : json(0.0));
}
void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    set(key, value);
}

void UserDefault::deleteValueForKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_values.erase(key) > 0) _dirty = true;
}

bool UserDefault::flush() {
    std::string text;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Replace invalid UTF-8 rather than throw: a bad text must not cost
        // the other entries.
        text = _values.dump(2, ' ', false, json::error_handler_t::replace);
        // Cleared under the same lock that covers the snapshot. The slow write then runs unlocked,
        // and a set() arriving meanwhile raises the flag again, so that change is not mistaken for
        // a saved one.
        _dirty = false;
    }
    std::error_code ec;
    const auto parent = fs::path(_filePath).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (!atomicWriteFile(_filePath, text)) {
        cclog("UserDefault: flush failed for " + _filePath);
        std::lock_guard<std::mutex> lock(_mutex);
        // The snapshot did not reach the disk, so the values count as unsaved again and the
        // destructor will retry.
        _dirty = true;
        return false;
    }
    return true;
}

}  // namespace engine
