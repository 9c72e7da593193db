#include "native/CallLog.h"

#include "engine/base/Log.h"

namespace native {

std::string NativeCall::text() const {
    std::string s = object + "." + method + "(";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) s += ", ";
        s += args[i];
    }
    return s + ")";
}

void CallLog::record(std::string object, std::string method, std::vector<std::string> args) {
    _calls.push_back(NativeCall{std::move(object), std::move(method), std::move(args)});
    if (_echo) engine::cclog("native call " + _calls.back().text());
}

std::vector<NativeCall> CallLog::find(std::string_view object, std::string_view method) const {
    std::vector<NativeCall> out;
    for (const auto& c : _calls)
        if (c.object == object && c.method == method) out.push_back(c);
    return out;
}

bool CallLog::contains(std::string_view fragment) const {
    for (const auto& c : _calls)
        if (c.text().find(fragment) != std::string::npos) return true;
    return false;
}

std::string CallLog::dump() const {
    std::string out;
    for (const auto& c : _calls) out += c.text() + "\n";
    return out;
}

std::string secretArg(std::string_view secret) {
    return engine::maskSecret(secret);
}

std::string textArg(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

}  // namespace native
