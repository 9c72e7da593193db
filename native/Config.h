#pragma once

#include <map>
#include <string>
#include <string_view>

namespace native {

// An ini object. Names are dotted: "Hall.LastHallScene" is key LastHallScene
// of section [Hall]. On disk: "[Section]" lines and "key=value" lines; ';' and
// '#' start comment lines. Texts are kept as given (no quoting).
class Config {
public:
    // Binds the file and reads it; a missing file gives an empty object.
    bool SetSource(const std::string& path);
    // Reads ini text into the object (keys add to or replace what is there).
    bool LoadText(std::string_view text);
    int64_t GetIntDefault(std::string_view name, int64_t def) const;
    std::string GetStringDefault(std::string_view name, const std::string& def) const;
    void SetString(std::string_view name, const std::string& text);
    void SetInt(std::string_view name, int64_t n);
    // Writes to the bound file (replacing it whole); false without a source.
    bool Save() const;

    std::string toText() const;
    const std::string& source() const { return _path; }

private:
    static std::pair<std::string, std::string> split(std::string_view name);
    std::string _path;
    std::map<std::string, std::map<std::string, std::string>> _sections;
};

}  // namespace native
