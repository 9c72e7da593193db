#include "hall/uibehave_3/core/VeskAppHelper.h"

#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/storage/UserDefault.h"
#include "hall/HallContext.h"
#include "hall/uibehave_3/config/HallConstants.h"

namespace hall {

using nlohmann::json;

namespace {
// The context's own, reached through it: one made outside a context is
// never the current one.
VeskAppHelper* live() {
    auto* context = HallContext::current();
    return context ? context->appHelperIfMade() : nullptr;
}
constexpr const char* kString = "()Ljava/lang/String;";
constexpr const char* kStringOfString = "(Ljava/lang/String;)Ljava/lang/String;";
constexpr const char* kBoolOfString = "(Ljava/lang/String;)Z";
constexpr const char* kFloat = "()F";
constexpr const char* kNoAddress = "02:00:00:00:00:00";

std::optional<std::string> asText(const std::optional<json>& v) {
    if (v && v->is_string()) return v->get<std::string>();
    return std::nullopt;
}
std::optional<double> asNumber(const std::optional<json>& v) {
    if (v && v->is_number()) return v->get<double>();
    return std::nullopt;
}
std::optional<bool> asBool(const std::optional<json>& v) {
    if (v && v->is_boolean()) return v->get<bool>();
    return std::nullopt;
}
}  // namespace

VeskAppHelper::VeskAppHelper() {
    if (engine::Device::isAndroid()) {
        _target = Target::Android;
    } else if (engine::Device::usesIosAppClass()) {
        _target = Target::Ios;
    }
}

VeskAppHelper::~VeskAppHelper() = default;

VeskAppHelper* VeskAppHelper::current() {
    return live();
}

VeskAppHelper& theVeskAppHelper() {
    if (!live()) throw std::logic_error("no VeskAppHelper is alive");
    return *live();
}

std::optional<json> VeskAppHelper::logged(const char* method, const engine::StaticCallResult& r) {
    // Results stay out of the log: clipboards, addresses and locations are the user's.
    if (!r.ok) {
        engine::cclog(std::string("VeskAppHelper.") + method +
                      " failed: " + (r.result.is_string() ? r.result.get<std::string>() : r.result.dump()));
        return std::nullopt;
    }
    engine::cclog(std::string("VeskAppHelper.") + method + " ok");
    return r.result;
}

std::optional<json> VeskAppHelper::android(const char* method, const char* signature, const json& args) {
    return logged(method, engine::PlatformCalls::instance().callStaticMethod(engine::kAndroidAppHelperClass, method,
                                                                             args, signature));
}

std::optional<json> VeskAppHelper::ios(const char* method) {
    return logged(method, engine::PlatformCalls::instance().callStaticMethod(engine::kIosAppHelperClass, method,
                                                                             json::array(), ""));
}

std::string VeskAppHelper::getAppChannel() {
    if (_appChannel) return *_appChannel;
    // Set before asking, so that a failed call is not repeated in this run.
    _appChannel = "release";
    std::optional<std::string> got;
    if (_target == Target::Android) got = asText(android("getAppChannel", kString));
    if (_target == Target::Ios) got = asText(ios("getAppChannel"));
    if (got) _appChannel = *got;
    return *_appChannel;
}

std::string VeskAppHelper::getSpm() {
    if (_target != Target::Android) return "";
    auto& store = engine::UserDefault::getInstance();
    std::string code = store.getStringForKey(HallConstants::USERDEAULT_APP_SPM, "");
    if (!code.empty()) return code;
    auto got = asText(android("getAppSpm", kString));
    if (!got) return "";
    store.setStringForKey(HallConstants::USERDEAULT_APP_SPM, *got);
    store.flush();
    return *got;
}

std::optional<std::string> VeskAppHelper::getDeviceName() {
    if (_target == Target::Android) return asText(android("getDeviceName", kString));
    if (_target == Target::Ios) return asText(ios("getDeviceName"));
    return std::string("windows");
}

std::string VeskAppHelper::getMacAddress() {
    if (_target != Target::Android) return kNoAddress;
    return asText(android("getMacAddress", kString)).value_or(kNoAddress);
}

std::optional<std::string> VeskAppHelper::getMacAddress2() {
    if (_target != Target::Android) return std::nullopt;
    return asText(android("getMacAddress2", kString)).value_or(kNoAddress);
}

std::string VeskAppHelper::getStringFromClipboard() {
    if (_target == Target::Android) return asText(android("getStringFromClipboard", kString)).value_or("");
    if (_target == Target::Ios) return asText(ios("getStringFromClipboard")).value_or("");
    // The desktop's clipboard (or the headless run's store), the one copy writes.
    return engine::Device::getClipboardText();
}

std::string VeskAppHelper::getSchemeInfo() {
    if (_target == Target::Android) return asText(android("getSchemeInfo", kString)).value_or("");
    if (_target == Target::Ios) return asText(ios("getSchemeInfo")).value_or("");
    return "";
}

std::string VeskAppHelper::getMetaValue(const std::string& name) {
    if (_target != Target::Android) return "";
    return asText(android("getMetaValue", kStringOfString, json::array({name}))).value_or("");
}

std::string VeskAppHelper::getMetaInfo(const std::string& name) {
    if (_target != Target::Android) return "";
    return asText(android("getMetaInfo", kStringOfString, json::array({name}))).value_or("");
}

double VeskAppHelper::getLatitude() {
    if (_target == Target::Android) return asNumber(android("getLatitude", kFloat)).value_or(0.0);
    if (_target == Target::Ios) return asNumber(ios("getLatitude")).value_or(0.0);
    return 0.0;
}

double VeskAppHelper::getLongitude() {
    if (_target == Target::Android) return asNumber(android("getLongitude", kFloat)).value_or(0.0);
    if (_target == Target::Ios) return asNumber(ios("getLongitude")).value_or(0.0);
    return 0.0;
}

std::optional<std::string> VeskAppHelper::uploadFace() {
    if (_target == Target::Android) return asText(android("uploadFace", kString));
    if (_target == Target::Ios) return asText(ios("uploadFace"));
    return std::nullopt;
}

bool VeskAppHelper::isInstalApp(const std::string& packageName) {
    if (_target != Target::Android) return false;
    return asBool(android("isInstallApp", kBoolOfString, json::array({packageName}))).value_or(false);
}

bool VeskAppHelper::statrDownloadApk(const std::string& url) {
    if (_target != Target::Android) return false;
    return asBool(android("statrDownloadApk", kBoolOfString, json::array({url}))).value_or(false);
}

bool VeskAppHelper::openWechat() {
    return isInstalApp("com.tencent.mm");
}

}  // namespace hall
