#pragma once

#include <string>

// The addresses of the maker's sites that the account screens open, from the
// public settings file, so a port points them elsewhere without a rebuild.
namespace hall::AccountSites {

inline constexpr const char* kRealNamePath = "/user/IdCardBind/mobile?Uid=$UserId$&Key=$SessionKey$";
inline constexpr const char* kAgreementPath = "/notice/userargeement.html";

// "Public.AccountSiteUrl" and "Public.MobileSiteUrl"; empty when not set.
std::string accountSite();
std::string mobileSite();

}  // namespace hall::AccountSites
