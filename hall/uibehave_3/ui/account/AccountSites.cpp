#include "hall/uibehave_3/ui/account/AccountSites.h"

#include "hall/HallContext.h"
#include "hall/services/HallServices.h"
#include "native/Config.h"

namespace hall::AccountSites {

namespace {
std::string publicSetting(const char* key) {
    if (!HallContext::current()) return {};
    native::Config pub;
    pub.LoadText(theHallServices().readResource("config/config.ini").value_or(""));
    return pub.GetStringDefault(key, "");
}
}  // namespace

std::string accountSite() {
    return publicSetting("Public.AccountSiteUrl");
}

std::string mobileSite() {
    return publicSetting("Public.MobileSiteUrl");
}

}  // namespace hall::AccountSites
