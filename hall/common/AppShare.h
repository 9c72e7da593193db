#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace hall {

// The only place that talks to the SDK agent's share plug-in.
class AppShare {
public:
    enum ShareResult : int { kShareSuccess = 0, kShareFail = 1, kShareCancel = 2, kShareTimeOut = 3 };
    using Callback = std::function<void(int code, const std::string& message)>;

    // Shares `info` (a record of text fields; nullptr for the default record).
    // Its `imagePath` is turned into a full path in the caller's own record.
    // The result comes later, through `callback`; a share without a callback
    // drops the listener of an earlier share so no stale caller hears it.
    static void share(nlohmann::json* info, Callback callback = {});
    static bool hasAppShare();

    static nlohmann::json defaultRecord();
    // The maker's home page, linked by the default record: the public setting
    // "Public.HomePageUrl", which the hall context reads when it is made; empty
    // puts back the built-in address. Kept by the context, so it ends with it.
    static void setHomePageUrl(std::string url);
    static std::string homePageUrl();
};

}  // namespace hall
