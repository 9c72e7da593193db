#include "hall/common/IniConfig.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"

namespace hall {

namespace {
// Values are kept on one line each: a line break or backslash typed into a
// field must not split an entry or invent a new one.
std::string escape(const std::string& v) {
    std::string out;
    for (char c : v) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

std::string unescape(const std::string& v) {
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) {
        if (v[i] == '\\' && i + 1 < v.size()) {
            const char n = v[++i];
            out += n == 'n' ? '\n' : n == 'r' ? '\r' : n;
        } else {
            out += v[i];
        }
    }
    return out;
}

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}
}  // namespace

bool IniConfig::SetSource(const std::string& path) {
    _path = path;
    _entries.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    LoadText(ss.str());
    return true;
}

void IniConfig::LoadText(const std::string& text) {
    std::istringstream in(text);
    std::string line, section;
    while (std::getline(in, line)) {
        const std::string t = trim(line);
        if (t.empty() || t[0] == ';' || t[0] == '#') continue;
        if (t.front() == '[' && t.back() == ']') {
            section = trim(t.substr(1, t.size() - 2));
            continue;
        }
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = trim(line.substr(0, eq));
        if (key.empty()) continue;
        if (!section.empty()) key = section + "." + key;
        std::string value = line.substr(eq + 1);
        if (!value.empty() && value.back() == '\r') value.pop_back();
        _entries[key] = unescape(value);
    }
}

int IniConfig::GetIntDefault(const std::string& name, int def) const {
    auto it = _entries.find(name);
    if (it == _entries.end()) return def;
    const char* s = it->second.c_str();
    char* end = nullptr;
    const long v = std::strtol(s, &end, 10);
    if (end == s) return def;
    return static_cast<int>(v);
}

std::string IniConfig::GetStringDefault(const std::string& name, const std::string& def) const {
    auto it = _entries.find(name);
    return it == _entries.end() ? def : it->second;
}

void IniConfig::SetString(const std::string& name, const std::string& value) {
    _entries[name] = value;
}
void IniConfig::SetInt(const std::string& name, int value) {
    _entries[name] = std::to_string(value);
}

bool IniConfig::Save() const {
    if (_path.empty()) return false;
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target(_path);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    const fs::path tmp = target.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            engine::cclog("IniConfig: cannot write " + tmp.string());
            return false;
        }
        for (const auto& [k, v] : _entries) out << k << '=' << escape(v) << '\n';
        if (!out.flush()) return false;
    }
    fs::rename(tmp, target, ec);
    if (ec) {
        engine::cclog("IniConfig: cannot replace " + _path + ": " + ec.message());
        return false;
    }
    return true;
}

}  // namespace hall
