#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/ui/account/LoginRules.h"
#include "native/Defines.h"

namespace hall::test {
namespace {

namespace LR = LoginRules;
using nlohmann::json;

TEST(LoginRules, ButtonsAreLaidOutInEqualColumnsForEachFlagCombination) {
    struct Case {
        const char* what;
        LR::ButtonFlags flags;
        // x of guest, account, third; -1 hidden, -2 shown where the layout puts it
        float guest, account, third;
    };
    auto f = [](bool login, bool third, bool wechat, bool guest, bool gov, bool windows) {
        LR::ButtonFlags b;
        b.showLoginBtn = login;
        b.has3rdLogin = third;
        b.showWechat = wechat;
        b.showGuest = guest;
        b.govExamine = gov;
        b.windows = windows;
        b.screenWidth = 1364;
        return b;
    };
    const Case cases[] = {
        {"all three: 1364 / 6 floors to 227", f(true, true, true, true, false, false), 227, 681, 1135},
        {"account alone stands at the centre", f(true, false, false, false, false, false), -1, 682, -1},
        {"nothing counted: the account button where the layout has it", f(false, false, false, false, false, false), -1,
         -2, -1},
        {"guest and account", f(true, false, false, true, false, false), 341, 1023, -1},
        {"the government examination hides the guest", f(true, false, false, true, true, false), -1, 682, -1},
        {"a plug-in without the WeChat switch is not counted", f(true, true, false, true, false, false), 341, 1023, -1},
        {"the WeChat switch without a plug-in is not counted", f(true, false, true, true, false, false), 341, 1023, -1},
        {"never a third-platform button on Windows", f(true, true, true, true, false, true), 341, 1023, -1},
        {"guest and third-platform", f(false, true, true, true, false, false), 341, -1, 1023},
    };
    auto xOf = [](const LR::ButtonPlace& p) { return !p.visible ? -1.0f : p.x ? *p.x : -2.0f; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto l = LR::layoutButtons(c.flags);
        EXPECT_EQ(xOf(l.guest), c.guest);
        EXPECT_EQ(xOf(l.account), c.account);
        EXPECT_EQ(xOf(l.third), c.third);
    }
    // The column width is floored: 1365 / 6 is 227.5.
    auto odd = f(true, true, true, true, false, false);
    odd.screenWidth = 1365;
    EXPECT_EQ(*LR::layoutButtons(odd).third.x, 5 * 227);
}

TEST(LoginRules, AutomaticLoginTakesTheFirstRoadThatHolds) {
    using native::AccountRecord;
    using namespace native::GlobalDef;
    auto rec = [](int type, std::string token) {
        AccountRecord a;
        a.loginType = type;
        a.accessToken = std::move(token);
        a.userId = 7;
        return std::optional<AccountRecord>(a);
    };
    struct Case {
        const char* what;
        bool has3rd;
        std::optional<AccountRecord> last;
        bool anySaved;
        LR::AutoLogin want;
    } cases[] = {
        {"third-platform token with a plug-in", true, rec(LOGIN_T_THIRD_PLATFORM, "t"), true,
         LR::AutoLogin::ThirdPlatform},
        {"third-platform token without a plug-in falls to the saved account", false, rec(LOGIN_T_THIRD_PLATFORM, "t"),
         true, LR::AutoLogin::SavedAccount},
        {"third-platform record without a token", true, rec(LOGIN_T_THIRD_PLATFORM, ""), true,
         LR::AutoLogin::SavedAccount},
        {"mobile token", false, rec(LOGIN_T_MOBILE, "m"), true, LR::AutoLogin::MobileToken},
        {"mobile token, plug-in or not", true, rec(LOGIN_T_MOBILE, "m"), true, LR::AutoLogin::MobileToken},
        {"mobile record without a token", false, rec(LOGIN_T_MOBILE, ""), true, LR::AutoLogin::SavedAccount},
        {"a user-name account", true, rec(LOGIN_T_USER_NAME, ""), true, LR::AutoLogin::SavedAccount},
        {"nothing saved", true, std::nullopt, false, LR::AutoLogin::Nothing},
    };
    for (const auto& c : cases) EXPECT_EQ(LR::chooseAutoLogin(c.has3rd, c.last, c.anySaved), c.want) << c.what;

    // A token that expires this very second is still used.
    EXPECT_TRUE(LR::tokenStillValid(1000, 1000));
    EXPECT_TRUE(LR::tokenStillValid(1001, 1000));
    EXPECT_FALSE(LR::tokenStillValid(999, 1000));
    EXPECT_FALSE(LR::tokenStillValid(0, 1000));
}

TEST(LoginRules, GuestRegistrationAnswersLeadToAnOfferALoginOrAToast) {
    const std::string failed = ClientString::get("STRING_GET_ACCOUNT_LIST_FAILED");
    const json two = json::array({{{"UserId", 1}, {"SerialId", "a"}}, {{"UserId", 2}, {"SerialId", "b"}}});
    struct Case {
        const char* what;
        bool ok;
        json data;
        LR::GuestAnswer::Kind kind;
        std::string toast;
    } cases[] = {
        {"accounts", true, {{"IsSuccess", true}, {"UserInfos", two}}, LR::GuestAnswer::OfferAccounts, ""},
        {"only a new user id", true, {{"IsSuccess", true}, {"UserId", 9}}, LR::GuestAnswer::LoginWithDeviceId, ""},
        {"an empty list with a user id",
         true,
         {{"IsSuccess", true}, {"UserInfos", json::array()}, {"UserId", 9}},
         LR::GuestAnswer::LoginWithDeviceId,
         ""},
        {"success with neither", true, {{"IsSuccess", true}}, LR::GuestAnswer::Toast, failed},
        {"refusal with a message",
         true,
         {{"IsSuccess", false}, {"Message", "设备被封"}},
         LR::GuestAnswer::Toast,
         "设备被封"},
        {"refusal with an empty message",
         true,
         {{"IsSuccess", false}, {"Message", ""}},
         LR::GuestAnswer::Toast,
         failed},
        {"refusal without a message", true, {{"IsSuccess", false}}, LR::GuestAnswer::Toast, failed},
        {"transport failure", false, nullptr, LR::GuestAnswer::Toast, failed},
        {"a message of another type", true, {{"IsSuccess", false}, {"Message", 5}}, LR::GuestAnswer::Toast, failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto a = LR::readGuestRegister(c.ok, c.data);
        EXPECT_EQ(a.kind, c.kind);
        EXPECT_EQ(a.toast, c.toast);
        if (c.kind == LR::GuestAnswer::OfferAccounts) {
            EXPECT_EQ(a.accounts, two);
        }
    }
}

TEST(LoginRules, TheNextSceneFollowsTheHallBehaviourAndTheLastHallScene) {
    struct Case {
        uint32_t behave;
        int last;
        std::optional<std::string> next;
    } cases[] = {
        {2, 0, "HallScene"},        {2, 1, "GameBoxHallScene"}, {0, 0, "HallScene"},  {0, 1, "HallScene"},
        {1, 0, "GameBoxHallScene"}, {1, 1, "GameBoxHallScene"}, {3, 0, std::nullopt}, {99, 1, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LR::nextSceneAfterLogin(c.behave, c.last), c.next) << c.behave << "/" << c.last;
}

TEST(LoginRules, TheChooserPutsLaterAllowedAccountsOnTopAndTheOthersDisabledBelow) {
    const json accounts = json::array({
        {{"UserId", 1}, {"NickName", "one"}, {"LoginRight", 1}},
        {{"UserId", 2}, {"NickName", "two"}, {"LoginRight", 0}},
        {{"UserId", 3}, {"NickName", "three"}, {"LoginRight", 1}},
        {{"UserId", 4}, {"NickName", "four"}},
        {{"UserId", 5}, {"NickName", "five"}, {"LoginRight", "1"}},  // a text is no right
        "not an account",
    });
    std::vector<std::pair<int, bool>> got;
    for (const auto& r : LR::orderChooserRows(accounts)) got.emplace_back(r.account["UserId"].get<int>(), r.enabled);
    const std::vector<std::pair<int, bool>> want{{3, true}, {1, true}, {2, false}, {4, false}, {5, false}};
    EXPECT_EQ(got, want);
    EXPECT_TRUE(LR::orderChooserRows(json()).empty());
}

TEST(LoginRules, TheMaskIsAStateNotTheTextInTheBox) {
    auto keep = [](const std::string& typed) { return "kept(" + typed + ")"; };
    LR::SavedPassword p;
    p.fillFromSaved("stored-form");
    EXPECT_TRUE(p.masked());
    EXPECT_EQ(p.toSend(LR::SavedPassword::kMask, keep), "stored-form");

    // Any edit ends the mask, even one that leaves seven asterisks.
    p.edited();
    EXPECT_EQ(p.toSend("*******", keep), "kept(*******)");

    // A typed mask with no saved record is a password like any other.
    LR::SavedPassword fresh;
    EXPECT_EQ(fresh.toSend("*******", keep), "kept(*******)");

    // A record without a kept password masks nothing.
    LR::SavedPassword none;
    none.fillFromSaved("");
    EXPECT_FALSE(none.masked());
}

}  // namespace
}  // namespace hall::test
