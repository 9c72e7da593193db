// Accounts, captchas, SMS codes, phone binding and nicknames.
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

WorldUser& newWebUser(WebCall& c, const std::string& clientKey) {
    WorldUser u;
    u.rec.userType = native::UserDefine::UT_GUEST;
    u.clientKey = clientKey;
    u.rec.wealth = num(c.world, "startWealth", 0);
    u.rec.awardTicket = num(c.world, "startTickets", 0);
    const json start = c.world.value("startItems", json::object());
    for (const auto& [id, count] : start.items()) {
        if (auto n = toInt(id); n && count.is_number_integer()) u.addItems(static_cast<int>(*n), count.get<int64_t>());
    }
    WorldUser& added = c.store.addUser(std::move(u));
    added.rec.account = "guest" + std::to_string(added.rec.id);
    added.rec.nickname = "游客" + std::to_string(added.rec.id);
    return added;
}

// Signing in hands out the account's session key of this run, or a new one.
json signIn(WebCall& c, WorldUser& u) {
    return userInfo(u, c.store.sessionKeyFor(u));
}

json guestRegister(WebCall& c) {
    const std::string clientKey = c.text("ClientKey");
    if (clientKey.empty()) return refusal("Missing device");
    json infos = json::array();
    for (auto& [id, u] : c.store.users()) {
        if (u.isGuest() && u.clientKey == clientKey) infos.push_back(signIn(c, u));
    }
    if (infos.empty()) infos.push_back(signIn(c, newWebUser(c, clientKey)));
    return ok({{"UserInfos", infos}, {"UserId", infos[0]["UserId"]}});
}

json arithmeticCaptcha(WebCall& c) {
    return ok({{"Base64Str", captcha(codeOf(c, "arithmeticCode", "8"))}});
}

json arithmeticCheck(WebCall& c) {
    return c.text("ValidateCode") == codeOf(c, "arithmeticCode", "8") ? ok() : refusal("Wrong answer");
}

json smsLogin(WebCall& c) {
    if (c.text("ValidateCode") != codeOf(c, "smsCode", "123456")) return refusal("Wrong SMS code");
    const std::string tel = c.text("Tel");
    json infos = json::array();
    for (auto& [id, u] : c.store.users()) {
        if (u.mobile == tel) infos.push_back(signIn(c, u));
    }
    if (infos.empty()) {
        WorldUser& u = newWebUser(c, "sms:" + tel);
        u.mobile = tel;
        u.rec.userType = native::UserDefine::UT_NORMAL;
        u.rec.account = tel;
        infos.push_back(signIn(c, u));
    }
    return ok({{"UserInfos", infos}, {"Token", engine::md5Hex("token" + tel + c.today())}});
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
    c.user->rec.userType = native::UserDefine::UT_NORMAL;
    c.user->rec.account = c.text("UserName");
    c.user->mobile = c.text("UserName");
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
    at(h, WebApi::GuestRegister) = guestRegister;
    at(h, WebApi::ArithmeticCaptcha) = arithmeticCaptcha;
    at(h, WebApi::ArithmeticCheck) = arithmeticCheck;
    at(h, WebApi::SmsLogin) = smsLogin;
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
