#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace native {

// One recorded request to the runtime: "object.method" and its arguments as
// text. Secret arguments are recorded as "****" (or "" when empty).
struct NativeCall {
    std::string object;
    std::string method;
    std::vector<std::string> args;
    std::string text() const;  // "thePlazaSession.SendLoginBank(****, 0)"
};

// Every request the client makes to the runtime, in order, for tests and for
// the developer log. Nothing secret ever reaches it in clear text.
class CallLog {
public:
    void record(std::string object, std::string method, std::vector<std::string> args = {});
    const std::vector<NativeCall>& calls() const { return _calls; }
    std::vector<NativeCall> find(std::string_view object, std::string_view method) const;
    bool contains(std::string_view fragment) const;  // in any call's text
    std::string dump() const;                        // one call per line
    void clear() { _calls.clear(); }
    void setEcho(bool on) { _echo = on; }  // also write each call to cclog

private:
    std::vector<NativeCall> _calls;
    bool _echo = false;
};

// Argument helpers for the log.
std::string secretArg(std::string_view secret);
std::string textArg(std::string_view text);

}  // namespace native
