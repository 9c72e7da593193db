#include "engine/platform/StaticCalls.h"

#include "engine/base/Log.h"
#include "engine/platform/Device.h"

using nlohmann::json;

namespace engine {

// Replaces both signature and handler of a method already defined, unlike setAnswer and
// setFailure, which keep the signature.
void StaticClass::define(const std::string& method, const std::string& signature, Handler handler) {
    std::lock_guard<std::mutex> lock(_mutex);
    _methods[method] = Method{signature, std::move(handler)};
}

void StaticClass::setAnswer(const std::string& method, json value) {
    std::lock_guard<std::mutex> lock(_mutex);
    // An unknown method is created here with an empty signature, which call accepts with any
    // signature.
    auto& m = _methods[method];
    m.handler = [value](const json&) { return StaticCallResult{true, value}; };
}

void StaticClass::setFailure(const std::string& method, const std::string& error) {
    std::lock_guard<std::mutex> lock(_mutex);
    auto& m = _methods[method];
    m.handler = [error](const json&) { return StaticCallResult{false, error}; };
}

bool StaticClass::hasMethod(const std::string& method) const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _methods.count(method) > 0;
}

StaticCallResult StaticClass::call(const std::string& method, const json& args, const std::string& signature) {
    Handler h;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        const auto it = _methods.find(method);
        // A method defined with an empty handler is answered as not found, though hasMethod says
        // true.
        if (it == _methods.end() || !it->second.handler) return {false, "method not found: " + method};
        // A JNI lookup is by name and signature: a wrong signature finds nothing.
        if (!it->second.signature.empty() && it->second.signature != signature) {
            return {false, "method not found: " + method + " " + signature};
        }
        h = it->second.handler;
    }
    // Run on a copy and without the lock, so a handler may redefine methods of its own class, even
    // itself.
    return h(args);
}

PlatformCalls& PlatformCalls::instance() {
    static PlatformCalls p;
    return p;
}

PlatformCalls::PlatformCalls() {
    resetAppHelpers();
}

// Puts new objects in the registry, so a pointer taken earlier from findClass no longer affects
// calls. Other registered classes and the recorded calls stay.
void PlatformCalls::resetAppHelpers() {
    registerClass(kAndroidAppHelperClass, makeAndroidAppHelper());
    registerClass(kIosAppHelperClass, makeIosAppHelper());
}

StaticCallResult PlatformCalls::callStaticMethod(const std::string& className, const std::string& method,
                                                 const json& args, const std::string& signature) {
    std::shared_ptr<StaticClass> cls;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Recorded before the lookup, so calls to unknown classes and failing calls are kept too.
        _calls.push_back(StaticCallRecord{className, method, signature, args});
        // Trims in blocks so that the costly erase at the front is rare: the 2001st record drops
        // the oldest 1000 and leaves 1001.
        if (_calls.size() > 2 * kCallsKeep) _calls.erase(_calls.begin(), _calls.begin() + kCallsKeep);
        const auto it = _classes.find(className);
        // The shared pointer keeps the class alive through the call even if another thread
        // unregisters it meanwhile.
        if (it != _classes.end()) cls = it->second;
    }
    cclog("static call " + className + "." + method + (signature.empty() ? "" : " " + signature));
    if (!cls) return {false, "class not found: " + className};
    try {
        return cls->call(method, args, signature);
    } catch (const std::exception& e) {
        return {false, std::string("call failed: ") + e.what()};
    }
}

void PlatformCalls::registerClass(const std::string& className, std::shared_ptr<StaticClass> cls) {
    std::lock_guard<std::mutex> lock(_mutex);
    _classes[className] = std::move(cls);
}

void PlatformCalls::unregisterClass(const std::string& className) {
    std::lock_guard<std::mutex> lock(_mutex);
    _classes.erase(className);
}

std::shared_ptr<StaticClass> PlatformCalls::findClass(const std::string& className) const {
    std::lock_guard<std::mutex> lock(_mutex);
    const auto it = _classes.find(className);
    return it == _classes.end() ? nullptr : it->second;
}

std::vector<StaticCallRecord> PlatformCalls::calls() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _calls;
}

void PlatformCalls::clearCalls() {
    std::lock_guard<std::mutex> lock(_mutex);
    _calls.clear();
}

namespace {
StaticClass::Handler answer(json value) {
    return [value](const json&) { return StaticCallResult{true, value}; };
}
// Reads the clipboard at each call, so the answer follows later changes; answer() instead fixes
// its value when the method is defined.
StaticClass::Handler clipboard() {
    return [](const json&) { return StaticCallResult{true, Device::getClipboardText()}; };
}
// Methods that take one text argument refuse a call without one, as the JNI
// bridge does for arguments that do not match the signature.
StaticClass::Handler withText(json value) {
    return [value](const json& args) {
        // The order matters: args[0] is reached only for an array of exactly one element. ["x"]
        // passes, while [] and [1] are refused.
        if (!args.is_array() || args.size() != 1 || !args[0].is_string()) {
            return StaticCallResult{false, "invalid arguments"};
        }
        return StaticCallResult{true, value};
    };
}
}  // namespace

std::shared_ptr<StaticClass> makeAndroidAppHelper() {
    auto c = std::make_shared<StaticClass>();
    // A JNI descriptor: the argument types stand in parentheses and the return type follows. This
    // one takes nothing and returns a String; "F" is a float and "Z" a boolean. Callers must pass
    // the same text, or call finds no method.
    const std::string str = "()Ljava/lang/String;";
    c->define("getAppChannel", str, answer("release"));
    c->define("getAppSpm", str, answer(""));
    c->define("getDeviceName", str, answer("android"));
    c->define("getMacAddress", str, answer("02:00:00:00:00:00"));
    c->define("getMacAddress2", str, answer("02:00:00:00:00:00"));
    c->define("getStringFromClipboard", str, clipboard());
    c->define("getSchemeInfo", str, answer(""));
    c->define("getMetaValue", "(Ljava/lang/String;)Ljava/lang/String;", withText(""));
    c->define("getMetaInfo", "(Ljava/lang/String;)Ljava/lang/String;", withText(""));
    c->define("getLatitude", "()F", answer(0.0));
    c->define("getLongitude", "()F", answer(0.0));
    c->define("uploadFace", str, answer(""));
    c->define("isInstallApp", "(Ljava/lang/String;)Z", withText(false));
    c->define("statrDownloadApk", "(Ljava/lang/String;)Z", withText(true));
    return c;
}

// The empty signatures switch off the signature check in StaticClass::call, so these methods
// answer whatever signature is passed.
std::shared_ptr<StaticClass> makeIosAppHelper() {
    auto c = std::make_shared<StaticClass>();
    c->define("getAppChannel", "", answer("release"));
    c->define("getDeviceName", "", answer("iPhone"));
    c->define("getStringFromClipboard", "", clipboard());
    c->define("getSchemeInfo", "", answer(""));
    c->define("getLatitude", "", answer(0.0));
    c->define("getLongitude", "", answer(0.0));
    c->define("uploadFace", "", answer(""));
    return c;
}

}  // namespace engine
