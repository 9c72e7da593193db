#pragma once

#include <optional>
#include <string>

#include "engine/platform/Device.h"
#include "engine/platform/StaticCalls.h"

namespace hall {

// The hall's one way into the app's own Android and iOS layers. Every other
// platform answers fixed defaults without making a call.
class VeskAppHelper {
public:
    // Reads the target platform once; one instance is alive at a time.
    VeskAppHelper();
    ~VeskAppHelper();
    VeskAppHelper(const VeskAppHelper&) = delete;
    VeskAppHelper& operator=(const VeskAppHelper&) = delete;

    static VeskAppHelper* current();

    std::string getAppChannel();
    std::string getSpm();
    std::optional<std::string> getDeviceName();
    std::string getMacAddress();
    std::optional<std::string> getMacAddress2();
    std::string getStringFromClipboard();
    std::string getSchemeInfo();
    std::string getMetaValue(const std::string& name);
    std::string getMetaInfo(const std::string& name);
    double getLatitude();
    double getLongitude();
    std::optional<std::string> uploadFace();
    bool isInstalApp(const std::string& packageName);
    bool statrDownloadApk(const std::string& url);
    bool openWechat();

private:
    enum class Target { Android, Ios, Other };

    // The call's result when it succeeded with a value of the expected kind.
    std::optional<nlohmann::json> android(const char* method, const char* signature,
                                          const nlohmann::json& args = nlohmann::json::array());
    std::optional<nlohmann::json> ios(const char* method);
    static std::optional<nlohmann::json> logged(const char* method, const engine::StaticCallResult& r);

    Target _target = Target::Other;
    // Asked of the platform once in the helper's life, which is the run's
    // (the hall context's): a failed call is not repeated either.
    std::optional<std::string> _appChannel;
};

// The alive instance; throws std::logic_error when there is none.
VeskAppHelper& theVeskAppHelper();

}  // namespace hall
