/*
 * Answers the time from one of three places, tried in order: a fixed value, an installed source,
 * the system clock. The first two are process-wide state behind one mutex. Formatting takes its
 * moment as an argument and depends on the process's TZ setting, which ScopedFixedClock changes
 * and later puts back.
 */
#include "engine/text/Clock.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace engine {

namespace {
std::mutex& clockMutex() {
    static std::mutex m;
    return m;
}
Clock::Source& source() {
    static Clock::Source s;
    return s;
}
// A fixed clock is kept as a value so that advance() can move it.
struct Fixed {
    bool on = false;
    double seconds = 0;
};
Fixed& fixed() {
    static Fixed f;
    return f;
}
}  // namespace

double Clock::now() {
    Source s;
    {
        std::lock_guard<std::mutex> lock(clockMutex());
        if (fixed().on) return fixed().seconds;
        // Copied under the lock but called after its release, so a source that itself uses Clock
        // does not deadlock.
        s = source();
    }
    if (s) return s();
    const auto d = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(d).count();
}

std::time_t Clock::time() {
    return static_cast<std::time_t>(now());
}

double Clock::processSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

void Clock::setSource(Source s) {
    std::lock_guard<std::mutex> lock(clockMutex());
    fixed().on = false;
    source() = std::move(s);
}

void Clock::setFixed(double seconds) {
    std::lock_guard<std::mutex> lock(clockMutex());
    fixed().on = true;
    fixed().seconds = seconds;
}

// After setFixed(100), advance(2.5) makes now() 102.5 and time() 102. Without a fixed time it does
// nothing.
void Clock::advance(double seconds) {
    std::lock_guard<std::mutex> lock(clockMutex());
    if (fixed().on) fixed().seconds += seconds;
}

// Changes TZ for the whole process. The tzset() call is needed because localtime_r is not required
// to reread TZ itself.
void Clock::setTimeZone(const std::string& zone) {
    if (zone.empty()) {
        ::unsetenv("TZ");
    } else {
        ::setenv("TZ", zone.c_str(), 1);
    }
    ::tzset();
}

std::string Clock::formatLocal(std::string_view format, std::time_t t) {
    if (format.empty()) return {};
    std::tm tm{};
    if (!::localtime_r(&t, &tm)) return {};
    const std::string fmt(format);
    // strftime answers 0 both for "too small" and for an empty expansion, so
    // grow a few times and then give up.
    for (size_t size = 64; size <= 4096; size *= 4) {
        std::vector<char> buf(size);
        const size_t n = std::strftime(buf.data(), buf.size(), fmt.c_str(), &tm);
        if (n > 0) return std::string(buf.data(), n);
    }
    return {};
}

std::string Clock::shortTimeOfDay(std::time_t t) {
    std::tm tm{};
    if (!::localtime_r(&t, &tm)) return {};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d:%02d", tm.tm_hour, tm.tm_min);
    return buf;
}

ScopedFixedClock::ScopedFixedClock(double seconds, const std::string& zone) {
    // Copied before setTimeZone() overwrites TZ. If TZ was unset the string stays empty, which
    // makes the destructor unset it again.
    if (const char* tz = std::getenv("TZ")) _previousZone = tz;
    Clock::setFixed(seconds);
    Clock::setTimeZone(zone);
}

ScopedFixedClock::~ScopedFixedClock() {
    Clock::setSource({});
    Clock::setTimeZone(_previousZone);
}

}  // namespace engine
