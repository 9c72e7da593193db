#pragma once

#include <map>
#include <optional>
#include <string>

namespace hall {

// A settings file of dotted entry names ("Hall.LastHallScene=0"), read and
// written whole. Shaped after the native ini object so it can stand in for it.
class IniConfig {
public:
    // Binds to a file and takes its entries (none when it does not exist yet).
    bool SetSource(const std::string& path);
    void LoadText(const std::string& text);
    int GetIntDefault(const std::string& name, int def) const;
    std::string GetStringDefault(const std::string& name, const std::string& def) const;
    void SetString(const std::string& name, const std::string& value);
    void SetInt(const std::string& name, int value);
    // Writes every entry back to the bound file, replacing it atomically.
    bool Save() const;
    const std::string& source() const { return _path; }

private:
    std::string _path;
    std::map<std::string, std::string> _entries;
};

}  // namespace hall
