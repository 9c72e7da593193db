// Accounts: phone binding, the upgrade captcha, nicknames and the update check
// (the login road is in LoginHandlers.cpp).
#include <algorithm>
#include <random>

#include "engine/text/Codecs.h"
#include "native/sim/webapi/WebCall.h"

namespace sim::webapi {

using native::WebApi;
using nlohmann::json;

namespace {

std::string captcha(const std::string& code) {
    return engine::base64Encode("captcha:" + code);
}

json sms(WebCall& c) {
    const std::string& tel = c.text("Tel");
    const bool digits = tel.size() == 11 && std::all_of(tel.begin(), tel.end(), ::isdigit);
    if (!digits) return json{{"IsSucceed", false}, {"Message", "Wrong phone number"}};
    return json{{"IsSucceed", true}, {"Message", ""}};
}

json bindMobile(WebCall& c) {
    if (c.text("Code") != codeOf(c, "smsCode", "123456")) return refusal("Wrong SMS code");
    c.user->mobile = c.text("Tel");
    c.user->rec.bindMobile = true;
    return ok();
}

json boundMobile(WebCall& c) {
    return c.user->mobile.empty() ? refusal("No phone bound") : ok({{"MobileNum", c.user->mobile}});
}

json upgradeCaptcha(WebCall& c) {
    return ok({{"Base64Str", captcha(codeOf(c, "captchaCode", "4711"))}});
}

json upgradeCaptchaCheck(WebCall& c) {
    return c.text("ValidateCode") == codeOf(c, "captchaCode", "4711") ? ok() : refusal("Wrong captcha");
}

json guestUpgrade(WebCall& c) {
    if (!c.user->isGuest()) return refusal("Not a guest account");
    if (c.text("VerifyCode") != codeOf(c, "smsCode", "123456")) return refusal("Wrong SMS code");
    if (c.text("Password").empty()) return refusal("Missing password");
    // The number becomes the account's user name: it must be one, and no
    // other account's, or two accounts would answer to one login.
    const std::string& tel = c.text("UserName");
    if (tel.size() != 11 || !std::all_of(tel.begin(), tel.end(), ::isdigit)) return refusal("Wrong phone number");
    for (const auto& [id, other] : c.store.users()) {
        if (id != c.user->rec.id && (other.rec.account == tel || other.mobile == tel))
            return refusal("The number belongs to another account");
    }
    c.user->rec.userType = native::UserDefine::UT_NORMAL;
    c.user->rec.account = c.text("UserName");
    c.user->mobile = c.text("UserName");
    c.user->rec.bindMobile = true;
    c.user->passwd = hashPassword(c.text("Password"));
    return ok();
}

json registerInfo(WebCall& c) {
    if (!c.user->isGuest()) return refusal("Not a guest account");
    c.user->rec.userType = native::UserDefine::UT_NORMAL;
    c.user->rec.account = c.text("username");
    c.user->passwd = hashPassword(c.text("password"));
    c.user->rec.nickname = c.text("nickname");
    return ok();
}

json randomNick(WebCall& c) {
    const json names = c.world.value("nicknames", json::array({"无名氏"}));
    std::mt19937 rng(c.drawSeed++);
    return names.empty() ? json("无名氏") : names[rng() % names.size()];
}

json updateCheck(WebCall& c) {
    return c.world.value("update", json{{"version", ""}, {"path", ""}});
}

}  // namespace

void addAccountHandlers(WebHandlers& h) {
    at(h, WebApi::Sms) = sms;
    at(h, WebApi::BindMobile) = bindMobile;
    at(h, WebApi::BoundMobile) = boundMobile;
    at(h, WebApi::UpgradeCaptcha) = upgradeCaptcha;
    at(h, WebApi::UpgradeCaptchaCheck) = upgradeCaptchaCheck;
    at(h, WebApi::GuestUpgrade) = guestUpgrade;
    at(h, WebApi::RegisterInfo) = registerInfo;
    at(h, WebApi::RandomNick) = randomNick;
    at(h, WebApi::UpdateCheck) = updateCheck;
}

}  // namespace sim::webapi
