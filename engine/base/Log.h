#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The one log function of the client. Lines go to stderr unless a sink is
// installed (tests capture them). Never pass a secret in clear text: mask it
// first with maskSecret.
void cclog(std::string_view line);
void cclogf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

using LogSink = std::function<void(const std::string&)>;
// Installs a sink and returns the previous one (empty for stderr).
LogSink setLogSink(LogSink sink);

// "****" for a non-empty secret, "" for an empty one.
std::string maskSecret(std::string_view secret);

// Collects every log line while alive; restores the previous sink after.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return _lines; }
    bool contains(std::string_view fragment) const;
    void clear() { _lines.clear(); }

private:
    std::vector<std::string> _lines;
    LogSink _previous;
};

}  // namespace engine
