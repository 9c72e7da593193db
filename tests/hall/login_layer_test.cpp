#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/text/Codecs.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/account/AccountListLayer.h"
#include "hall/uibehave_3/ui/account/LoginLayer.h"
#include "hall/uibehave_3/ui/account/LoginVerifyLayer.h"
#include "hall/uibehave_3/ui/shared/WebViewLayer.h"
#include "login_screen_fixture_test.h"
#include "native/Defines.h"
#include "native/Runtime.h"

namespace hall::test {
namespace {

using nlohmann::json;
using namespace native::GlobalDef;

class LoginLayerTest : public LoginScreenFixture {
protected:
    void TearDown() override {
        layer.reset();
        LoginScreenFixture::TearDown();
    }
    void open() {
        layer = LoginLayer::create();
        _scene->addChild(layer);
        advance(1.0);
    }
    void saveAccount(int64_t userId, const std::string& name, const std::string& kept) {
        native::AccountRecord a;
        a.loginType = LOGIN_T_USER_NAME;
        a.userId = userId;
        a.userName = name;
        a.userPasswd = kept;
        a.faceId = 2;
        rt().configMgr().SaveAccount(a);
    }
    void tapOn(const std::string& name) { press(layer.get(), name); }
    std::shared_ptr<engine::ui::EditBox> box(const char* name) {
        return widget<engine::ui::EditBox>(layer.get(), name);
    }
    template <typename T>
    std::shared_ptr<T> childOf() {
        for (const auto& c : layer->getChildren())
            if (auto t = std::dynamic_pointer_cast<T>(c)) return t;
        return nullptr;
    }
    void answerSms(const json& data, bool ok = true) {
        theHallEventMgr().send(HallEventType::EVENT_LOGIN_CHECK_SMS_VERIFY_CODE, ok, data);
        advance(0);
    }
    std::vector<std::string> plazaMethods() const {
        std::vector<std::string> out;
        for (const auto& c : _runtime->callLog().calls())
            if (c.object == "thePlazaController" || c.object == "theAppDelegateBase") out.push_back(c.method);
        return out;
    }

    std::shared_ptr<LoginLayer> layer;
};

TEST_F(LoginLayerTest, OpensOnTheAccountPageFilledFromTheLastAccount) {
    saveAccount(10001, "alice", "kept-alice");
    open();
    EXPECT_TRUE(layer->onAccountPage());
    EXPECT_FALSE(widget(layer.get(), "account_login_btn")->isEnabled());
    EXPECT_TRUE(widget(layer.get(), "mobile_login_btn")->isEnabled());
    EXPECT_TRUE(widget(layer.get(), "account_login_panel")->isVisible());
    EXPECT_FALSE(widget(layer.get(), "mobile_login_panel")->isVisible());
    EXPECT_FALSE(widget(layer.get(), "num")->isVisible());
    EXPECT_EQ(box("account_textfield")->getText(), "alice");
    EXPECT_EQ(box("pwd_textfield")->getText(), "*******");
    EXPECT_EQ(box("account_textfield")->getPlaceHolder(), "请输入账号");
    EXPECT_EQ(layer->layoutErrorCount(), 0);

    tapOn("mobile_login_btn");
    EXPECT_FALSE(layer->onAccountPage());
    EXPECT_TRUE(widget(layer.get(), "mobile_login_panel")->isVisible());
    EXPECT_TRUE(widget(layer.get(), "account_login_btn")->isEnabled());
}

TEST_F(LoginLayerTest, TheAccountOnlyEditionHidesTheTabsAndLowersTheTitle) {
    open();
    const float titleY = widget(layer.get(), "title")->getPositionY();
    layer.reset();
    _scene->removeAllChildren();
    rt().configMgr().setSwitchOptions(HallConstants::SWITCH_OPT_MOBILE_LOGIN);
    open();
    for (const char* name : {"account_login_btn", "mobile_login_btn", "left_ornament", "right_ornament"})
        EXPECT_FALSE(widget(layer.get(), name)->isVisible()) << name;
    EXPECT_EQ(widget(layer.get(), "title")->getPositionY(), titleY - 50);
}

// What the login sends as the password: the kept form of the saved account
// while the mask stands, else the kept form of what was typed. The mask is a
// state: seven typed asterisks are a password like any other.
TEST_F(LoginLayerTest, ThePasswordSentIsTheSavedFormOnlyWhileTheMaskStands) {
    const std::string mask = "*******";
    auto kept = [&](const std::string& typed) { return rt().plazaController().getUserPassword(typed); };
    struct Case {
        const char* what;
        bool saved;
        std::optional<std::string> typed;  // nothing: leave the box as it opened
        std::string sent;
    } cases[] = {
        {"the mask as filled", true, std::nullopt, "kept-alice"},
        {"the mask typed again over the saved one", true, mask, kept(mask)},
        {"a new password over the saved one", true, "s3cret", kept("s3cret")},
        {"the mask typed with nothing saved", false, mask, kept(mask)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rt().configMgr().RemoveAccount(10001);
        if (c.saved) saveAccount(10001, "alice", "kept-alice");
        rt().callLog().clear();
        open();
        if (!c.saved) box("account_textfield")->setText("alice");
        if (c.typed) box("pwd_textfield")->typeText(*c.typed);
        tapOn("login_btn");
        EXPECT_EQ(rt().plazaController().identity().passwdKept, c.sent);
        EXPECT_EQ(rt().plazaController().identity().userName, "alice");
        const std::vector<std::string> order{"setUserName", "setUserPwd", "setLoginType", "login", "connectPlaza"};
        EXPECT_EQ(plazaMethods(), order);
        EXPECT_EQ(argsOf("thePlazaController", "setLoginType"),
                  std::vector<std::string>{std::to_string(LOGIN_T_USER_NAME)});
        EXPECT_TRUE(native::WaitingLayer::isShown());
        native::WaitingLayer::show(false);
        layer->removeFromParent();
        layer.reset();
    }
}

TEST_F(LoginLayerTest, AnEmptyAccountOrPasswordIsToastedAndNothingIsSent) {
    open();
    tapOn("login_btn");
    EXPECT_EQ(toast(), ClientString::get("STRING_USER_INFO_HELP_103"));
    box("account_textfield")->typeText("alice");
    theHallDataMgr().toastMsg.reset();
    tapOn("login_btn");
    EXPECT_EQ(toast(), ClientString::get("STRING_USER_INFO_HELP_104"));
    EXPECT_EQ(calls("thePlazaController", "connectPlaza"), 0);
    EXPECT_EQ(audio().effects.size(), 2u) << "each press clicks";
}

TEST_F(LoginLayerTest, EditingTheAccountClearsThePasswordAndAKnownNameFillsItAgain) {
    saveAccount(10002, "bob", "kept-bob");
    saveAccount(10001, "alice", "kept-alice");
    open();
    auto account = box("account_textfield");
    account->openKeyboard();
    EXPECT_EQ(box("pwd_textfield")->getText(), "");
    account->typeText("bob");
    EXPECT_EQ(box("pwd_textfield")->getText(), "*******");
    tapOn("login_btn");
    EXPECT_EQ(rt().plazaController().identity().passwdKept, "kept-bob");

    account->typeText("nobody");
    EXPECT_EQ(box("pwd_textfield")->getText(), "");
}

TEST_F(LoginLayerTest, TheSavedListShowsOtherAccountsWithAPasswordAndRemovesOneOnlyAfterAYes) {
    saveAccount(10003, "carol", "");  // keeps no password: never listed
    saveAccount(10002, "bob", "kept-bob");
    saveAccount(10004, "dave", "kept-dave");
    saveAccount(10001, "alice", "kept-alice");  // shown in the box: not listed
    open();
    tapOn("more_btn");
    ASSERT_TRUE(layer->savedListShown());
    auto list = widget<engine::ui::ScrollView>(layer.get(), "account_scrollView");
    auto names = [&] {
        std::vector<std::string> out;
        for (const auto& row : list->getInnerChildren())
            out.push_back(widget<engine::ui::Text>(row.get(), "name_label")->getString());
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"dave", "bob"}));

    // The delete button asks first; no leaves the account where it was.
    auto deleteOf = [&](size_t i) {
        return widget<engine::ui::Button>(list->getInnerChildren().at(i).get(), "account_delete_btn");
    };
    const auto p = deleteOf(0)->getWorldCenter();
    tap(p.x, p.y);
    ASSERT_TRUE(native::MessageBoxLayer::current());
    EXPECT_NE(native::MessageBoxLayer::current()->getText().find("dave"), std::string::npos);
    native::MessageBoxLayer::current()->onCancelBtnClick();
    advance(0.5);
    EXPECT_TRUE(rt().configMgr().FindAccount(int64_t(10004)));
    EXPECT_EQ(names(), (std::vector<std::string>{"dave", "bob"}));

    tap(p.x, p.y);
    ASSERT_TRUE(native::MessageBoxLayer::current());
    native::MessageBoxLayer::current()->onOkBtnClick();
    advance(0.5);
    EXPECT_FALSE(rt().configMgr().FindAccount(int64_t(10004)));
    EXPECT_FALSE(rt().secretStore().get("account.10004.passwd"));
    EXPECT_EQ(names(), std::vector<std::string>{"bob"});

    // A row fills the boxes and closes the list; a touch outside the list only closes it.
    press(list.get(), "saved_account_0");
    EXPECT_EQ(box("account_textfield")->getText(), "bob");
    EXPECT_FALSE(layer->savedListShown());
    tapOn("more_btn");
    tap(5, 5);
    EXPECT_FALSE(layer->savedListShown());
    EXPECT_EQ(layer->getParent(), _scene.get()) << "an outside touch never closes the dialog";
}

TEST_F(LoginLayerTest, ThePhoneCheckRunsInOrderBeforeTheCaptchaOrTheSmsLogin) {
    open();
    tapOn("mobile_login_btn");
    struct Case {
        const char* phone;
        const char* toast;  // nullptr: passes
    } cases[] = {
        {"", "STRING_USER_INFO_PHONE_EMPTY"},
        {"1380013800", "STRING_WRONG_MOBILE_NUMBER"},
        {"1380013 800", "STRING_MOBILE_NUMBER_MUST_INT"},
        {"13800138000", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phone);
        box("mobile_textfield")->setText(c.phone);
        // The login button sends nothing that is not a phone number.
        theHallDataMgr().toastMsg.reset();
        tapOn("login_btn");
        if (c.toast) {
            EXPECT_EQ(toast(), ClientString::get(c.toast));
            EXPECT_TRUE(sentTo("SmsValidateCode").empty());
        }
        // The get-code button adds the general refusal after the check's own toast.
        theHallDataMgr().toastMsg.reset();
        tapOn("get_sms_verify_code_btn");
        auto captcha = childOf<LoginVerifyLayer>();
        if (c.toast) {
            EXPECT_FALSE(captcha);
            EXPECT_EQ(toast(), ClientString::get("STRING_LOGIN_MOBILE_NUMBER_ERROR"));
        } else {
            ASSERT_TRUE(captcha);
            EXPECT_EQ(captcha->telNum(), "13800138000");
        }
    }
    native::WaitingLayer::show(false);
    ASSERT_EQ(sentTo("SmsValidateCode").size(), 1u);
    EXPECT_NE(sentTo("SmsValidateCode")[0].body.find("Tel=13800138000"), std::string::npos);
    EXPECT_FALSE(layer->countdownRunning()) << "the countdown waits for a successful captcha";
}

TEST_F(LoginLayerTest, TheCountdownShowsNinetyAndEndsNinetyOneSecondsLater) {
    open();
    auto getCode = widget<engine::ui::Button>(layer.get(), "get_sms_verify_code_btn");
    auto num = widget<engine::ui::Text>(layer.get(), "num");
    layer->startTimer();
    EXPECT_FALSE(getCode->isEnabled());
    EXPECT_TRUE(num->isVisible());
    EXPECT_EQ(num->getString(), "90");
    advance(90.5);
    EXPECT_EQ(num->getString(), "0");
    EXPECT_FALSE(getCode->isEnabled());
    advance(1.0);
    EXPECT_FALSE(num->isVisible());
    EXPECT_TRUE(getCode->isEnabled());
}

TEST_F(LoginLayerTest, SmsAnswersLogInTheOneAccountOpenTheChooserOrToastAndAlwaysEndTheCountdown) {
    const json one = json::array({{{"UserId", 10001}, {"NickName", "Alice"}, {"LoginRight", 1}}});
    const json two = json::array({{{"UserId", 10004}, {"LoginRight", 1}}, {{"UserId", 10005}, {"LoginRight", 1}}});
    struct Case {
        const char* what;
        bool ok;
        json data;
        int connects;
        bool chooser;
        std::string toast;
    } cases[] = {
        {"one account", true, {{"IsSuccess", true}, {"UserInfos", one}, {"Token", "tok"}}, 1, false, ""},
        {"two accounts", true, {{"IsSuccess", true}, {"UserInfos", two}, {"Token", "tok"}}, 0, true, ""},
        {"no account",
         true,
         {{"IsSuccess", true}, {"UserInfos", json::array()}},
         0,
         false,
         ClientString::get("STRING_MOBILE_PHONE_NO_BIND")},
        {"a refusal", true, {{"IsSuccess", false}, {"Message", "验证码错误"}}, 0, false, "验证码错误"},
        {"no answer", false, nullptr, 0, false, ClientString::get("STRING_GET_ACCOUNT_LIST_FAILED")},
        {"a token that is no text", true, {{"IsSuccess", true}, {"UserInfos", one}, {"Token", 5}}, 1, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rt().callLog().clear();
        theHallDataMgr().toastMsg.reset();
        open();
        tapOn("mobile_login_btn");
        box("mobile_textfield")->setText("13800000001");
        box("sms_verify_textfield")->setText("123456");
        layer->startTimer();
        answerSms(c.data, c.ok);
        EXPECT_FALSE(layer->countdownRunning());
        EXPECT_TRUE(widget(layer.get(), "get_sms_verify_code_btn")->isEnabled());
        EXPECT_EQ(calls("thePlazaController", "connectPlaza"), c.connects);
        EXPECT_EQ(static_cast<bool>(childOf<AccountListLayer>()), c.chooser);
        EXPECT_EQ(toast(), c.toast);
        if (c.connects) {
            const std::vector<std::string> order{"setUserId", "setAccessToken", "setLoginMobilephoneNum",
                                                 "setLoginType", "connectPlaza"};
            EXPECT_EQ(plazaMethods(), order);
            EXPECT_EQ(rt().plazaController().identity().mobilephoneNum, "13800000001");
            EXPECT_EQ(rt().plazaController().identity().loginType, LOGIN_T_MOBILE);
        }
        if (c.chooser) {
            EXPECT_EQ(childOf<AccountListLayer>()->phone(), "13800000001");
        }
        layer->removeFromParent();
        layer.reset();
    }
}

TEST_F(LoginLayerTest, AnAnswerAfterTheDialogHasGoneChangesNothing) {
    open();
    layer->removeFromParent();
    answerSms({{"IsSuccess", true}, {"UserInfos", json::array({{{"UserId", 1}}})}, {"Token", "t"}});
    EXPECT_EQ(calls("thePlazaController", "connectPlaza"), 0);
    EXPECT_TRUE(theHallDataMgr().accountList.is_null());
}

TEST_F(LoginLayerTest, TheForgottenPasswordPageLeavesTheDailyPopUpsAlone) {
    open();
    tapOn("forget_pass_btn");
    auto page = childOf<WebViewLayer>();
    ASSERT_TRUE(page);
    const std::string before = theConfigMgr()._lastPopupFinishDate;
    page->onClose();
    advance(0.5);
    EXPECT_FALSE(childOf<WebViewLayer>());
    EXPECT_EQ(theConfigMgr()._lastPopupFinishDate, before);
}

TEST_F(LoginLayerTest, ThePlazaInitialisationClosesTheDialogAndCancelClosesIt) {
    open();
    native::WaitingLayer::show(true);
    theHallEventMgr().sendUiHandler(HallEventType::EVENT_PLAZA_INIT_FINISHED);
    advance(1.0);
    EXPECT_FALSE(layer->getParent());
    EXPECT_FALSE(native::WaitingLayer::isShown());

    open();
    layer->startTimer();
    dispatcher()->dispatchBackKey();
    advance(1.0);
    EXPECT_FALSE(layer->getParent());
    EXPECT_FALSE(layer->countdownRunning());
}

// Every road of the dialog against the simulated plaza and web API.
TEST_F(LoginLayerTest, ThroughTheSimulatedWorldAWrongPasswordIsRefusedAndTheRightOneLogsIn) {
    useSimulatedServers();
    listen({HallEventType::EVENT_LOGIN_SUCCESS});
    open();
    box("account_textfield")->typeText("alice");
    box("pwd_textfield")->typeText("wrong");
    tapOn("login_btn");
    advance(0.5);
    EXPECT_EQ(toast(), "密码错误");
    EXPECT_TRUE(posts.empty());
    EXPECT_EQ(layer->getParent(), _scene.get());

    box("pwd_textfield")->typeText("alice123");
    tapOn("login_btn");
    advance(0.5);
    ASSERT_EQ(posts.size(), 1u);
    // The saved account keeps the kept form, in the secret store only.
    const auto saved = rt().configMgr().FindAccount(int64_t(10001));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->userPasswd, engine::md5Hex("alice123"));
    std::ifstream plain(rt().writablePath() + "accounts.json");
    const std::string text((std::istreambuf_iterator<char>(plain)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find(engine::md5Hex("alice123")), std::string::npos);
}

}  // namespace
}  // namespace hall::test
