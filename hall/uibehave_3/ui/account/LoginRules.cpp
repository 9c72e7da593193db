#include "hall/uibehave_3/ui/account/LoginRules.h"

#include <cmath>

#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "native/Defines.h"

namespace hall::LoginRules {

using nlohmann::json;

ButtonLayout layoutButtons(const ButtonFlags& f) {
    ButtonLayout out;
    const bool account = f.showLoginBtn;
    const bool third = f.has3rdLogin && f.showWechat && !f.windows;
    const bool guest = f.showGuest && !f.govExamine;
    const int n = (account ? 1 : 0) + (third ? 1 : 0) + (guest ? 1 : 0);
    if (n == 0) {
        out.account.visible = true;
        return out;
    }
    const float w = std::floor(f.screenWidth / static_cast<float>(2 * n));
    int k = 0;
    auto place = [&](ButtonPlace& p) {
        ++k;
        p.visible = true;
        p.x = static_cast<float>(2 * k - 1) * w;
    };
    if (guest) place(out.guest);
    if (account) place(out.account);
    if (third) place(out.third);
    return out;
}

AutoLogin chooseAutoLogin(bool has3rdLogin, const std::optional<native::AccountRecord>& last, bool anySaved) {
    using namespace native::GlobalDef;
    if (last && has3rdLogin && last->loginType == LOGIN_T_THIRD_PLATFORM && !last->accessToken.empty())
        return AutoLogin::ThirdPlatform;
    if (last && last->loginType == LOGIN_T_MOBILE && !last->accessToken.empty()) return AutoLogin::MobileToken;
    if (anySaved) return AutoLogin::SavedAccount;
    return AutoLogin::Nothing;
}

bool tokenStillValid(int64_t expireSeconds, int64_t nowSeconds) {
    return expireSeconds >= nowSeconds;
}

std::string textOf(const json& record, const char* key) {
    if (!record.is_object()) return "";
    const auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : "";
}

int64_t idOf(const json& record, const char* key) {
    if (!record.is_object()) return 0;
    const auto it = record.find(key);
    if (it == record.end() || !it->is_number_integer()) return 0;
    if (it->is_number_unsigned() && it->get<uint64_t>() > uint64_t(INT64_MAX)) return 0;
    return it->get<int64_t>();
}

std::string refusalText(const json& data, const std::string& fallbackKey) {
    const std::string message = textOf(data, "Message");
    return message.empty() ? ClientString::get(fallbackKey) : message;
}

GuestAnswer readGuestRegister(bool ok, const json& data) {
    GuestAnswer a;
    if (ok && data.is_object() && data.value("IsSuccess", false) == true) {
        const auto infos = data.find("UserInfos");
        if (infos != data.end() && infos->is_array() && !infos->empty()) {
            a.kind = GuestAnswer::OfferAccounts;
            a.accounts = *infos;
            return a;
        }
        if (data.contains("UserId") && !data["UserId"].is_null()) {
            a.kind = GuestAnswer::LoginWithDeviceId;
            return a;
        }
        a.toast = ClientString::get("STRING_GET_ACCOUNT_LIST_FAILED");
        return a;
    }
    a.toast = refusalText(data, "STRING_GET_ACCOUNT_LIST_FAILED");
    return a;
}

std::optional<std::string> nextSceneAfterLogin(uint32_t uiBehave, int lastHallScene) {
    switch (uiBehave) {
        case UIBehaveType::UI_BEHAVE_LUA:
            return lastHallScene == ConfigHallSceneType::GAME_BOX_HALL_SCENE ? "GameBoxHallScene" : "HallScene";
        case UIBehaveType::UI_BEHAVE_DEFAULT:
            return "HallScene";
        case UIBehaveType::UI_BEHAVE_GAMEBOX:
            return "GameBoxHallScene";
        default:
            return std::nullopt;
    }
}

std::vector<ChooserRow> orderChooserRows(const json& accounts) {
    std::vector<ChooserRow> out;
    if (!accounts.is_array()) return out;
    // The allowed ones are pushed in at the front, so the last allowed ends on top.
    std::vector<ChooserRow> allowed, others;
    for (const json& a : accounts) {
        if (!a.is_object()) continue;
        const bool may = idOf(a, "LoginRight") == 1;
        (may ? allowed : others).push_back({a, may});
    }
    out.insert(out.end(), allowed.rbegin(), allowed.rend());
    out.insert(out.end(), others.begin(), others.end());
    return out;
}

std::string guestClientKey(const std::string& deviceId) {
    return deviceId;
}

}  // namespace hall::LoginRules
