#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The device's wall clock and local-time formatting. The wall clock can be
// replaced so that expiry, countdown and date code is testable at a fixed
// moment; the time zone can be pinned for the same reason.
class Clock {
public:
    using Source = std::function<double()>;

    // Epoch seconds, with fractions.
    static double now();
    // Whole epoch seconds, what `os.time()` gives.
    static std::time_t time();
    // Seconds of processor time used by the process (for the first-countdown
    // adjustment that measures start-up cost).
    static double processSeconds();

    // An empty source restores the system clock.
    static void setSource(Source source);
    static void setFixed(double seconds);
    static void advance(double seconds);  // only meaningful with a fixed clock

    // Sets the zone local time is computed in ("UTC", "Asia/Shanghai", ...).
    // An empty name goes back to the system's zone.
    static void setTimeZone(const std::string& zone);

    // strftime in the "C" locale on local time ("%x" is "12/31/26").
    // An unusable format gives "".
    static std::string formatLocal(std::string_view format, std::time_t t);
    static std::string formatLocalNow(std::string_view format) { return formatLocal(format, time()); }

    // "9:05": hour without a leading zero, two-digit minutes.
    static std::string shortTimeOfDay(std::time_t t);
};

// Restores the system clock and zone when a test ends.
class ScopedFixedClock {
public:
    explicit ScopedFixedClock(double seconds, const std::string& zone = "UTC");
    ~ScopedFixedClock();
    ScopedFixedClock(const ScopedFixedClock&) = delete;
    ScopedFixedClock& operator=(const ScopedFixedClock&) = delete;

private:
    std::string _previousZone;
};

}  // namespace engine
