#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace native {

// A time as the runtime hands it out: opaque to the client, which turns it
// into seconds with formatTimeToString. Held in milliseconds since 1970 UTC;
// 0 means "never".
struct NativeTime {
    int64_t msec = 0;
    static NativeTime fromSeconds(int64_t s) { return NativeTime{s * 1000}; }
    int64_t seconds() const { return msec / 1000; }
    auto operator<=>(const NativeTime&) const = default;
};

// The current time as a native time value: engine::Clock, the one source of
// "now" (tests pin it there).
NativeTime nativeNow();

// A validity range. Text form: "BEGIN~END", each side empty (open) or a time
// "YYYY-MM-DD HH:MM:SS" in UTC, or decimal seconds since 1970. With daily set,
// each side is "HH:MM:SS" and the range repeats every day (UTC).
class TimeRange {
public:
    void Reset();
    // False (and an invalid range) when the text does not follow the form.
    bool Parse(std::string_view text, bool daily);
    // Valid: parsed and not reversed; "~" (both sides open) is valid.
    bool IsValid() const { return _valid; }
    bool IsInRange(NativeTime t) const;
    bool IsBeforeRange(NativeTime t) const;
    bool IsAfterRange(NativeTime t) const;
    std::string ToString() const { return _text; }

private:
    int64_t position(NativeTime t) const;
    bool _valid = false;
    bool _daily = false;
    bool _hasBegin = false, _hasEnd = false;
    int64_t _begin = 0, _end = 0;  // seconds (of the day when daily)
    std::string _text;
};

// A bag of typed profile properties for SendModifyProfile.
class PropertyData {
public:
    void SetPropertyUint32(uint32_t id, uint32_t value) { _u32[id] = value; }
    bool HasProperty(uint32_t id) const { return _u32.count(id) != 0; }
    uint32_t GetPropertyUint32(uint32_t id, uint32_t def = 0) const {
        auto it = _u32.find(id);
        return it == _u32.end() ? def : it->second;
    }
    const std::map<uint32_t, uint32_t>& values() const { return _u32; }

private:
    std::map<uint32_t, uint32_t> _u32;
};

// Text-to-text parameters of an analytics event.
using StrStrMapValue = std::pair<const std::string, std::string>;
class StrStrMap : public std::map<std::string, std::string> {
public:
    using std::map<std::string, std::string>::insert;
};

// Lower-case hex MD5 digest of the bytes of text.
std::string MD5String(std::string_view text);

}  // namespace native
