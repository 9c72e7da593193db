#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class TargetPlatform { Windows, Linux, Mac, Android, IPhone, IPad };

// Facts about the device the client runs on. The target platform decides
// which features the client offers (web views, payment, the Android bridge),
// so it can be switched: tests, and the VESK_PLATFORM setting
// ("android", "iphone", "ipad", "ios", "windows", "mac", "linux").
class Device {
public:
    static TargetPlatform getTargetPlatform();
    static void setTargetPlatform(TargetPlatform platform);
    // Back to the setting or the build's own platform.
    static void resetTargetPlatform();

    // "android", "ios" (iPhone and iPad), "windows", "mac", "linux".
    static std::string getPlatformName();
    static std::string platformName(TargetPlatform platform);
    static bool parsePlatform(const std::string& name, TargetPlatform& out);
    static bool isAndroid() { return getTargetPlatform() == TargetPlatform::Android; }
    // iPhone, iPad or Mac: the platforms of the iOS app class.
    static bool usesIosAppClass();
    static bool hasWebView();

    static bool is64bit() { return sizeof(void*) == 8; }
    static std::string getDeviceName();
    static void setDeviceName(const std::string& name);

    // No shell and no process: the address is handed to the opener (a port's
    // system browser), and kept so tests can see it.
    static bool openURL(const std::string& url);
    static std::vector<std::string> openedURLs();
    static void clearOpenedURLs();

    // The one clipboard of the run, for copy and paste alike: the system's
    // where a window backend plugs it in (SDL's on the desktop), else a
    // store of the process (headless runs, tests).
    static void setClipboardText(const std::string& text);
    static std::string getClipboardText();
    struct ClipboardBackend {
        std::function<void(const std::string&)> set;
        std::function<std::string()> get;
    };
    // An empty backend goes back to the process's store.
    static void setClipboardBackend(ClipboardBackend backend);
};

// Restores the platform when a test ends.
class ScopedTargetPlatform {
public:
    explicit ScopedTargetPlatform(TargetPlatform platform) { Device::setTargetPlatform(platform); }
    ~ScopedTargetPlatform() { Device::resetTargetPlatform(); }
    ScopedTargetPlatform(const ScopedTargetPlatform&) = delete;
    ScopedTargetPlatform& operator=(const ScopedTargetPlatform&) = delete;
};

}  // namespace engine
