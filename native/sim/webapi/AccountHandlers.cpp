// Accounts: phone binding, the upgrade captcha and nicknames (the login road
// is in LoginHandlers.cpp, the update check in UpdateHandlers.cpp).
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
    sendSmsCode(c, tel, "verification");
    return json{{"IsSucceed", true}, {"Message", ""}};
}

// Binding takes the code the simulated SMS sent to that very number.
json bindMobile(WebCall& c) {
    if (auto wrong = takeSmsCode(c, c.text("Tel"), c.text("Code"))) return refusal(*wrong);
    c.user->mobile = c.text("Tel");
    c.user->rec.bindMobile = true;
    return ok();
}

json boundMobile(WebCall& c) {
    return c.user->mobile.empty() ? refusal("No phone bound") : ok({{"MobileNum", c.user->mobile}});
}

// The question shown to the user is kept with the user until one answer voids it.
json upgradeCaptcha(WebCall& c) {
    const std::string code = codeOf(c, "captchaCode", "4711");
    c.web()["UpgradeCaptcha"] = code;
    return ok({{"Base64Str", captcha(code)}});
}

json upgradeCaptchaCheck(WebCall& c) {
    json& web = c.web();
    const bool asked = web.contains("UpgradeCaptcha") && web["UpgradeCaptcha"].is_string();
    const bool right = asked && c.text("ValidateCode") == web["UpgradeCaptcha"].get<std::string>();
    web.erase("UpgradeCaptcha");
    if (!right) return refusal("Wrong captcha");
    // A right answer sends the SMS code the upgrade then asks for.
    const std::string& tel = c.text("Tel");
    if (tel.size() != 11 || !std::all_of(tel.begin(), tel.end(), ::isdigit)) return refusal("Wrong phone number");
    sendSmsCode(c, tel, "verification");
    return ok();
}

json guestUpgrade(WebCall& c) {
    if (!c.user->isGuest()) return refusal("Not a guest account");
    if (c.text("Password").empty()) return refusal("Missing password");
    // The number becomes the account's user name: it must be one, and no
    // other account's, or two accounts would answer to one login.
    const std::string& tel = c.text("UserName");
    if (tel.size() != 11 || !std::all_of(tel.begin(), tel.end(), ::isdigit)) return refusal("Wrong phone number");
    // The code the simulated SMS sent to that number.
    if (auto wrong = takeSmsCode(c, tel, c.text("VerifyCode"))) return refusal(*wrong);
    for (const auto& [id, other] : c.store.readUsers()) {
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
}

}  // namespace sim::webapi
