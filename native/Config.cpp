#include "native/Config.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace native {

namespace {
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}
}  // namespace

std::pair<std::string, std::string> Config::split(std::string_view name) {
    auto dot = name.find('.');
    if (dot == std::string_view::npos) return {"", std::string(name)};
    return {std::string(name.substr(0, dot)), std::string(name.substr(dot + 1))};
}

bool Config::SetSource(const std::string& path) {
    _path = path;
    _sections.clear();
    const auto text = engine::readWholeFile(path);
    return text ? LoadText(*text) : true;
}

bool Config::LoadText(std::string_view text) {
    std::string section;
    bool ok = true;
    size_t lineNo = 0;
    while (!text.empty()) {
        auto nl = text.find('\n');
        auto line = trim(text.substr(0, nl));
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        ++lineNo;
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            if (line.back() != ']') {
                engine::cclogf("config: bad section line %zu", lineNo);
                ok = false;
                continue;
            }
            section = std::string(trim(line.substr(1, line.size() - 2)));
            continue;
        }
        auto eq = line.find('=');
        if (eq == std::string_view::npos) {
            engine::cclogf("config: line %zu is not key=value", lineNo);
            ok = false;
            continue;
        }
        _sections[section][std::string(trim(line.substr(0, eq)))] = std::string(trim(line.substr(eq + 1)));
    }
    return ok;
}

int64_t Config::GetIntDefault(std::string_view name, int64_t def) const {
    auto [sec, key] = split(name);
    auto s = _sections.find(sec);
    if (s == _sections.end()) return def;
    auto k = s->second.find(key);
    if (k == s->second.end()) return def;
    try {
        size_t used = 0;
        const int64_t v = std::stoll(k->second, &used, 10);
        if (used == k->second.size()) return v;
    } catch (const std::exception&) {
        // not a number, or beyond 64 bits: logged below like any other bad value
    }
    engine::cclog("config: " + std::string(name) + " is not a whole number; using " + std::to_string(def));
    return def;
}

std::string Config::GetStringDefault(std::string_view name, const std::string& def) const {
    auto [sec, key] = split(name);
    auto s = _sections.find(sec);
    if (s == _sections.end()) return def;
    auto k = s->second.find(key);
    return k == s->second.end() ? def : k->second;
}

void Config::SetString(std::string_view name, const std::string& text) {
    auto [sec, key] = split(name);
    // A line break would split the entry on the next read.
    std::string clean;
    for (char c : text) clean += (c == '\n' || c == '\r') ? ' ' : c;
    _sections[sec][key] = clean;
}

void Config::SetInt(std::string_view name, int64_t n) {
    SetString(name, std::to_string(n));
}

std::string Config::toText() const {
    std::string out;
    for (const auto& [sec, keys] : _sections) {
        if (!sec.empty() || !out.empty()) out += "[" + sec + "]\n";
        for (const auto& [k, v] : keys) out += k + "=" + v + "\n";
    }
    return out;
}

bool Config::Save() const {
    if (_path.empty()) return false;
    // Written beside the file and renamed over it, so a crash leaves the old one.
    if (engine::atomicWriteFile(_path, toText())) return true;
    engine::cclog("config: cannot save " + _path);
    return false;
}

}  // namespace native
