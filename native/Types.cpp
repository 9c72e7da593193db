#include "native/Types.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/text/Clock.h"
#include "engine/text/Codecs.h"

namespace native {

namespace {

// Seconds of a "YYYY-MM-DD HH:MM:SS" UTC text, decimal seconds, or (daily)
// "HH:MM:SS". nullopt when the text is none of these.
std::optional<int64_t> parseTime(std::string_view s, bool daily) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    std::string t(s);
    if (daily) {
        int h = 0, m = 0, sec = 0;
        char tail = 0;
        if (std::sscanf(t.c_str(), "%d:%d:%d%c", &h, &m, &sec, &tail) != 3) return std::nullopt;
        if (h < 0 || h > 23 || m < 0 || m > 59 || sec < 0 || sec > 59) return std::nullopt;
        return h * 3600 + m * 60 + sec;
    }
    bool digits = !t.empty();
    for (char c : t) digits = digits && c >= '0' && c <= '9';
    if (digits) {
        int64_t v = 0;
        auto r = std::from_chars(t.data(), t.data() + t.size(), v);
        if (r.ec != std::errc()) return std::nullopt;
        return v;
    }
    std::tm tm{};
    char tail = 0;
    if (std::sscanf(t.c_str(), "%d-%d-%d %d:%d:%d%c", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour, &tm.tm_min,
                    &tm.tm_sec, &tail) != 6)
        return std::nullopt;
    if (tm.tm_mon < 1 || tm.tm_mon > 12 || tm.tm_mday < 1 || tm.tm_mday > 31 || tm.tm_hour > 23 || tm.tm_min > 59 ||
        tm.tm_sec > 60 || tm.tm_hour < 0 || tm.tm_min < 0 || tm.tm_sec < 0)
        return std::nullopt;
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    return static_cast<int64_t>(timegm(&tm));
}
}  // namespace

NativeTime nativeNow() {
    // The engine's clock, so that a test that pins it pins the runtime too.
    return NativeTime{static_cast<int64_t>(std::floor(engine::Clock::now() * 1000.0))};
}

void TimeRange::Reset() {
    *this = TimeRange();
}

bool TimeRange::Parse(std::string_view text, bool daily) {
    Reset();
    _text = std::string(text);
    _daily = daily;
    auto sep = text.find('~');
    if (sep == std::string_view::npos) return false;
    auto left = text.substr(0, sep), right = text.substr(sep + 1);
    auto blank = [](std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; };
    if (!blank(left)) {
        auto v = parseTime(left, daily);
        if (!v) return false;
        _hasBegin = true;
        _begin = *v;
    }
    if (!blank(right)) {
        auto v = parseTime(right, daily);
        if (!v) return false;
        _hasEnd = true;
        _end = *v;
    }
    // A daily range may wrap past midnight; a dated one may not be reversed.
    if (!daily && _hasBegin && _hasEnd && _end < _begin) return false;
    _valid = true;
    return true;
}

int64_t TimeRange::position(NativeTime t) const {
    int64_t s = t.seconds();
    if (!_daily) return s;
    int64_t d = s % 86400;
    return d < 0 ? d + 86400 : d;
}

bool TimeRange::IsInRange(NativeTime t) const {
    if (!_valid) return false;
    int64_t p = position(t);
    if (_daily && _hasBegin && _hasEnd && _end < _begin) return p >= _begin || p <= _end;
    return (!_hasBegin || p >= _begin) && (!_hasEnd || p <= _end);
}

bool TimeRange::IsBeforeRange(NativeTime t) const {
    if (!_valid || !_hasBegin) return false;
    if (_daily && _hasEnd && _end < _begin) return false;
    return position(t) < _begin;
}

bool TimeRange::IsAfterRange(NativeTime t) const {
    if (!_valid || !_hasEnd) return false;
    if (_daily && _hasBegin && _end < _begin) return false;
    return position(t) > _end;
}

std::string MD5String(std::string_view text) {
    return engine::md5Hex(text);
}

}  // namespace native
