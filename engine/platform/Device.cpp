/*
 * Keeps the process-wide facts about the target device behind one mutex: platform, device name,
 * opened addresses and clipboard. The Device methods reach them through state() and hold the lock
 * only for a short access. The platform is worked out on first request and cached until it is set
 * or reset, and the feature questions are answered from it. The mutex is not recursive, so code
 * holding it must not call a Device method that locks again.
 */
#include "engine/platform/Device.h"

#include <cstdlib>
#include <mutex>
#include <optional>

#include "engine/base/Log.h"

namespace engine {

namespace {
struct State {
    std::mutex mutex;
    std::optional<TargetPlatform> platform;
    std::string deviceName;
    std::vector<std::string> opened;
    std::string clipboard;
    Device::ClipboardBackend clipboardBackend;
};
// Built on first use, so a call made while other files' statics are being initialised still finds
// it ready.
State& state() {
    static State s;
    return s;
}
// Runs with the state mutex held by getTargetPlatform, so it may call parsePlatform, which takes
// no lock, but none of the locking getters. An empty or unknown setting falls through to the
// platform of the build.
TargetPlatform defaultPlatform() {
    if (const char* env = std::getenv("VESK_PLATFORM"); env && *env) {
        TargetPlatform p;
        if (Device::parsePlatform(env, p)) return p;
        cclog(std::string("unknown VESK_PLATFORM ") + env);
    }
#if defined(_WIN32)
    return TargetPlatform::Windows;
#elif defined(__APPLE__)
    return TargetPlatform::Mac;
#else
    return TargetPlatform::Linux;
#endif
}
}  // namespace

TargetPlatform Device::getTargetPlatform() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.platform) s.platform = defaultPlatform();
    return *s.platform;
}

void Device::setTargetPlatform(TargetPlatform platform) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.platform = platform;
}

void Device::resetTargetPlatform() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The next getTargetPlatform reads the environment again.
    s.platform.reset();
}

std::string Device::platformName(TargetPlatform platform) {
    switch (platform) {
        case TargetPlatform::Android:
            return "android";
        case TargetPlatform::IPhone:
        case TargetPlatform::IPad:
            return "ios";
        case TargetPlatform::Windows:
            return "windows";
        case TargetPlatform::Mac:
            return "mac";
        case TargetPlatform::Linux:
            return "linux";
    }
    return "linux";
}

std::string Device::getPlatformName() {
    return platformName(getTargetPlatform());
}

// Names must match exactly, in lower case. On false, out is left untouched. "ios" gives IPhone, so
// an iPad's platform name does not parse back to IPad.
bool Device::parsePlatform(const std::string& name, TargetPlatform& out) {
    if (name == "android")
        out = TargetPlatform::Android;
    else if (name == "ios" || name == "iphone")
        out = TargetPlatform::IPhone;
    else if (name == "ipad")
        out = TargetPlatform::IPad;
    else if (name == "windows")
        out = TargetPlatform::Windows;
    else if (name == "mac")
        out = TargetPlatform::Mac;
    else if (name == "linux")
        out = TargetPlatform::Linux;
    else
        return false;
    return true;
}

bool Device::usesIosAppClass() {
    const auto p = getTargetPlatform();
    return p == TargetPlatform::IPhone || p == TargetPlatform::IPad || p == TargetPlatform::Mac;
}

bool Device::hasWebView() {
    const auto p = getTargetPlatform();
    return p == TargetPlatform::Android || p == TargetPlatform::IPhone || p == TargetPlatform::IPad;
}

std::string Device::getDeviceName() {
    auto& s = state();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.deviceName.empty()) return s.deviceName;
    }
    // Asked after the lock is released: getPlatformName takes the same mutex and would deadlock.
    return getPlatformName();
}

void Device::setDeviceName(const std::string& name) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.deviceName = name;
}

bool Device::openURL(const std::string& url) {
    if (url.empty()) return false;
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.opened.push_back(url);
    return true;
}

std::vector<std::string> Device::openedURLs() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.opened;
}

void Device::clearOpenedURLs() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.opened.clear();
}

void Device::setClipboardText(const std::string& text) {
    auto& s = state();
    std::function<void(const std::string&)> set;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        // A backend counts only with both halves; with one, copy and paste would work on different
        // stores.
        if (!s.clipboardBackend.set || !s.clipboardBackend.get) {
            s.clipboard = text;
            return;
        }
        // Copied here and called without the lock, so that the callback may itself call Device.
        set = s.clipboardBackend.set;
    }
    set(text);
}

std::string Device::getClipboardText() {
    auto& s = state();
    std::function<std::string()> get;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.clipboardBackend.set || !s.clipboardBackend.get) return s.clipboard;
        get = s.clipboardBackend.get;
    }
    return get();
}

void Device::setClipboardBackend(ClipboardBackend backend) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Text is not carried over: what the process's store held before shows again once an empty
    // backend is set.
    s.clipboardBackend = std::move(backend);
}

}  // namespace engine
