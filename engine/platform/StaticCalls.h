#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

// What a static call through a platform bridge answers. On failure `result`
// holds the error text, as the bridges do.
struct StaticCallResult {
    bool ok = false;
    nlohmann::json result;
};

// One recorded call. Results are deliberately not kept: they may be private
// (clipboard, addresses).
struct StaticCallRecord {
    std::string className;
    std::string method;
    std::string signature;
    nlohmann::json args;
};

// A stand-in for one class of the app's native layers: methods by name, each
// with its signature (empty for iOS class methods, which take none).
class StaticClass {
public:
    using Handler = std::function<StaticCallResult(const nlohmann::json& args)>;

    void define(const std::string& method, const std::string& signature, Handler handler);
    // The method answers `value` from now on.
    void setAnswer(const std::string& method, nlohmann::json value);
    // The method fails with `error` from now on.
    void setFailure(const std::string& method, const std::string& error);
    StaticCallResult call(const std::string& method, const nlohmann::json& args, const std::string& signature);
    bool hasMethod(const std::string& method) const;

private:
    struct Method {
        std::string signature;
        Handler handler;
    };
    mutable std::mutex _mutex;
    std::map<std::string, Method> _methods;
};

// The Android and iOS static-call bridges, over a registry of stand-in
// classes. `signature` is the JNI signature on Android and "" for iOS.
class PlatformCalls {
public:
    static PlatformCalls& instance();

    StaticCallResult callStaticMethod(const std::string& className, const std::string& method,
                                      const nlohmann::json& args = nlohmann::json::array(),
                                      const std::string& signature = "");

    void registerClass(const std::string& className, std::shared_ptr<StaticClass> cls);
    void unregisterClass(const std::string& className);
    std::shared_ptr<StaticClass> findClass(const std::string& className) const;

    // The latest calls (at least kCallsKeep of them).
    static constexpr size_t kCallsKeep = 1000;
    std::vector<StaticCallRecord> calls() const;
    void clearCalls();

    // Registers fresh stand-ins of the app helper classes (default answers).
    void resetAppHelpers();

private:
    PlatformCalls();
    mutable std::mutex _mutex;
    std::map<std::string, std::shared_ptr<StaticClass>> _classes;
    std::vector<StaticCallRecord> _calls;
};

// The app's helper classes; the iOS name is this app's own choice.
inline constexpr const char* kAndroidAppHelperClass = "com/vedadiri/gameclientlib3/AppHelper";
inline constexpr const char* kIosAppHelperClass = "AppHelper";

std::shared_ptr<StaticClass> makeAndroidAppHelper();
std::shared_ptr<StaticClass> makeIosAppHelper();

}  // namespace engine
