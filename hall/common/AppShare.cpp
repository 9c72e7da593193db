#include "hall/common/AppShare.h"

#include <map>

#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "hall/HallContext.h"
#include "native/Runtime.h"

namespace hall {

using nlohmann::json;

namespace {
const char* const kClientName = "Vesk游戏中心";
const char* const kDefaultImage = "images/addin/game/logo/icon.png";
const char* const kBuiltInHomePage = "https://www.example.com";

std::shared_ptr<native::SharePlugin> sharePlugin() {
    if (engine::Device::getTargetPlatform() == engine::TargetPlatform::Windows) return nullptr;
    if (!native::Runtime::current()) return nullptr;
    return native::theSdkAgent().getSharePlugin();
}

std::string fullPath(const std::string& path) {
    if (HallContext::current()) return theHallServices().fullPathForFilename(path);
    return path;
}

std::string textOf(const json& v) {
    return v.is_string() ? v.get<std::string>() : v.dump();
}
}  // namespace

void AppShare::setHomePageUrl(std::string url) {
    if (auto* context = HallContext::current()) context->setHomePageUrl(std::move(url));
}

std::string AppShare::homePageUrl() {
    auto* context = HallContext::current();
    return context && !context->homePageUrl().empty() ? context->homePageUrl() : std::string(kBuiltInHomePage);
}

json AppShare::defaultRecord() {
    json r = json::object();
    for (const char* k : {"title", "description", "text", "content"}) r[k] = kClientName;
    const std::string home = homePageUrl();
    for (const char* k : {"titleUrl", "imageUrl", "site", "siteUrl", "url"}) r[k] = home;
    r["imagePath"] = fullPath(kDefaultImage);
    return r;
}

bool AppShare::hasAppShare() {
    return sharePlugin() != nullptr;
}

void AppShare::share(json* info, Callback callback) {
    auto plugin = sharePlugin();
    if (!plugin) return;
    json record;
    if (info) {
        if (!info->is_object()) {
            engine::cclog("AppShare.share: the share record is not a table; nothing is shared");
            return;
        }
        if (info->contains("imagePath") && (*info)["imagePath"].is_string()) {
            (*info)["imagePath"] = fullPath((*info)["imagePath"].get<std::string>());
        }
        record = *info;
    } else {
        record = defaultRecord();
    }
    std::map<std::string, std::string> fields;
    for (auto it = record.begin(); it != record.end(); ++it) {
        if (!it.value().is_null()) fields[it.key()] = textOf(it.value());
    }
    // The listener goes in first: a plug-in that answers inside share() must
    // reach this caller, not the previous one.
    if (callback) {
        plugin->setResultListener([cb = std::move(callback)](int code, const json& message) {
            cb(code, message.is_string() ? message.get<std::string>() : (message.is_null() ? "" : message.dump()));
        });
    } else {
        plugin->setResultListener({});
    }
    plugin->share(fields);
}

}  // namespace hall
