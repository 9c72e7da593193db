/*
 * Drives the login scene on a simulated runtime and checks which buttons it shows, which login
 * road it takes and what it hands on. A test first sets the configuration, platform, plug-in or
 * saved account, then builds the scene with show(), because the scene acts on those inputs as it
 * comes up. Results are read from widgets, the runtime's call log, the requests kept by the
 * fixture, or the toast. show(true) builds the account-switching form, which logs nobody in by
 * itself, so tests about a single button start from it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/base/ModuleRegistry.h"
#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/account/AccountListLayer.h"
#include "hall/uibehave_3/ui/account/LoginScene.h"
#include "login_screen_fixture_test.h"
#include "native/Defines.h"
#include "native/Runtime.h"
#include "native/sdk/StandInPlugins.h"

namespace hall::test {
namespace {

using nlohmann::json;
namespace B = ConfigBoolValues;
using namespace native::GlobalDef;

// Holds its own reference to the scene beside the director's, so a test can still inspect a scene
// that has been replaced.
class LoginSceneTest : public LoginScreenFixture {
protected:
    void SetUp() override {
        LoginScreenFixture::SetUp();
        // Fixed so that tests can compare it: the guest request carries it as ClientKey, and a
        // guest answer with only a user id logs in under it.
        rt().appDelegate().setDeviceId("device-7");
    }
    void TearDown() override {
        // The scene goes first, while the runtime and the web responder that the base class takes
        // down are still there.
        scene.reset();
        LoginScreenFixture::TearDown();
    }
    // The zero-length step lets the director carry out the scene change without moving the clock;
    // the 0.1 s after it lets work started on entry run. Whatever the scene reads while coming up
    // must be set before this call.
    void show(bool switching = false) {
        scene = LoginScene::create(switching);
        director()->replaceScene(scene);
        advance(0);
        advance(0.1);
    }
    void pressButton(const char* name) { press(scene.get(), name); }
    bool shown(const char* name) { return widget<engine::Node>(scene.get(), name)->isVisible(); }
    float xOf(const char* name) { return widget(scene.get(), name)->getPositionX(); }
    // Gives a request, its answer and the scene's reaction a few frames to pass through, without
    // moving time on for anything timed.
    void settleWeb() {
        for (int i = 0; i < 3; ++i) advance(0);
    }
    // Recognises the account list by its type among the scene's direct children; null means that
    // no list is open.
    std::shared_ptr<AccountListLayer> chooser() {
        for (const auto& c : scene->getChildren())
            if (auto a = std::dynamic_pointer_cast<AccountListLayer>(c)) return a;
        return nullptr;
    }
    // The record's platform id is wx-1 while the plug-in of installWeixin() signs in as wx-bob, so
    // the two sources can't be mistaken for each other in the logged arguments. An expiry left out
    // is stored as second 0.
    void saveAccount(int type, int64_t userId, std::string token = "", int64_t expires = 0) {
        native::AccountRecord a;
        a.loginType = type;
        a.userId = userId;
        a.accessToken = std::move(token);
        a.tokenExpireTime = native::NativeTime::fromSeconds(expires);
        a.thirdPlatformId = "wx-1";
        rt().configMgr().SaveAccount(a);
    }
    // Passing false makes a plug-in that leaves the third-login question unanswered, which the
    // scene treats as a channel login. The plug-in is returned so that a test can count how often
    // it was asked to log in. Call it before show().
    std::shared_ptr<native::sdk::StandInUserPlugin> installWeixin(bool answersQuestion = true) {
        native::sdk::StandInUserPlugin::Setup s;
        s.answersThirdLoginQuestion = answersQuestion;
        s.credentials = {"wx-bob", "tok-bob-wx"};
        auto p = std::make_shared<native::sdk::StandInUserPlugin>(s);
        rt().sdkAgent().setUserPlugin(p);
        return p;
    }

    std::shared_ptr<LoginScene> scene;
};

// The three centres lie 454 apart, twice the first one's 227: 227 + 454 = 681 and 681 + 454 =
// 1135. That makes three equal columns side by side.
TEST_F(LoginSceneTest, TheConfiguredButtonsShowInColumnsWithTheVersions) {
    rt().configMgr().setBoolConfig(B::CONFIG_BOOL_SHOW_GUEST, true);
    rt().configMgr().setBoolConfig(B::CONFIG_BOOL_SHOW_LOGIN_BTN, true);
    rt().configMgr().setBoolConfig(B::CONFIG_BOOL_SHOW_WECHAT, true);
    rt().appDelegate().setVersion("2.4.1");
    installWeixin();
    engine::Device::setTargetPlatform(engine::TargetPlatform::Android);
    show();
    EXPECT_TRUE(shown("guest_login_btn"));
    EXPECT_TRUE(shown("account_login_btn"));
    EXPECT_TRUE(shown("3rd_login_btn"));
    EXPECT_EQ(xOf("guest_login_btn"), 227);
    EXPECT_EQ(xOf("account_login_btn"), 681);
    EXPECT_EQ(xOf("3rd_login_btn"), 1135);
    EXPECT_EQ(widget<engine::ui::Text>(scene.get(), "app_version_text")->getString(), "App v2.4.1");
    // rfind with position 0 can match only at the start, so this checks the prefix and leaves the
    // resource version free to change.
    EXPECT_EQ(widget<engine::ui::Text>(scene.get(), "res_version_text")->getString().rfind("Res v", 0), 0u);

    // On Windows the shell's version is fixed and there is no third-platform road.
    scene.reset();
    engine::Device::setTargetPlatform(engine::TargetPlatform::Windows);
    show();
    // The version 2.4.1 set above is still in place, so this text shows that Windows does not take
    // it from there.
    EXPECT_EQ(widget<engine::ui::Text>(scene.get(), "app_version_text")->getString(), "App v3.3.8");
    EXPECT_FALSE(shown("3rd_login_btn"));
    EXPECT_FALSE(scene->has3rdLogin());
}

TEST_F(LoginSceneTest, AStoredGuestSerialLogsInAtOnceWithoutAWebRequest) {
    rt().secretStore().put(HallConstants::KEY_GUEST_SERIAL, "serial-9");
    show(true);
    // Calling the handler directly keeps the test independent of the switch that shows the guest
    // button.
    scene->onGuestBtnClick();
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(argsOf("thePlazaController", "setLoginType"), std::vector<std::string>{std::to_string(LOGIN_T_GUEST)});
    EXPECT_EQ(rt().plazaController().getGuestSerialId(), "serial-9");
    EXPECT_EQ(calls("thePlazaController", "connectPlaza"), 1);
    // Stops the test here on an empty list, because back() below needs at least one entry.
    ASSERT_FALSE(rt().analyticsMgr().entries().empty());
    EXPECT_EQ(rt().analyticsMgr().entries().back().event, "guest_btn_clicked");
    EXPECT_EQ(rt().analyticsMgr().entries().back().page, "login_scene");
}

// With more than one account the scene must not pick one itself, so nothing connects until the
// user chooses. Cancelling drops the list layer but not the answer: the second press opens the
// list again and the request count stays at one.
TEST_F(LoginSceneTest, AGuestRegistrationWithTwoAccountsOpensTheChooserAndPressingAgainReopensIt) {
    answerFor = [](const engine::HttpRequest&) {
        return json{
            {"IsSuccess", true},
            {"UserInfos", json::array({{{"UserId", 1}, {"NickName", "a"}, {"LoginRight", 1}, {"SerialId", "s1"}},
                                       {{"UserId", 2}, {"NickName", "b"}, {"LoginRight", 1}, {"SerialId", "s2"}}})}};
    };
    show(true);
    scene->onGuestBtnClick();
    settleWeb();
    ASSERT_EQ(sentTo("/v2/User/Guest2").size(), 1u);
    // The device is known by its id alone, no address-derived serial.
    EXPECT_NE(sent[0].body.find("ClientKey=device-7&"), std::string::npos) << sent[0].body;
    auto first = chooser();
    ASSERT_TRUE(first);
    EXPECT_EQ(calls("thePlazaController", "connectPlaza"), 0);

    first->onCancelBtnClick();
    advance(1);
    EXPECT_FALSE(chooser());
    scene->onGuestBtnClick();
    advance(0);
    EXPECT_TRUE(chooser());
    EXPECT_EQ(sentTo("/v2/User/Guest2").size(), 1u);
}

TEST_F(LoginSceneTest, GuestAnswersLogInWithTheOneAccountOrTheDeviceIdOrToast) {
    // A refusal shows the server's own Message, while a null answer, which the fixture turns into
    // a failed request, shows the client's text. A success without UserInfos still logs in, with
    // the device id as its serial.
    struct Case {
        const char* what;
        json answer;
        std::string serial;  // empty: no login
        std::string toast;
    } cases[] = {
        {"one account",
         {{"IsSuccess", true}, {"UserInfos", json::array({{{"UserId", 5}, {"SerialId", "s5"}}})}},
         "s5",
         ""},
        {"a new user id only", {{"IsSuccess", true}, {"UserId", 6}}, "device-7", ""},
        {"a refusal", {{"IsSuccess", false}, {"Message", "no"}}, "", "no"},
        {"a transport failure", nullptr, "", ClientString::get("STRING_GET_ACCOUNT_LIST_FAILED")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Three things would leak from one case to the next: a stored serial logs in without a
        // request, old log entries spoil the counts, and a kept account list could stand in for
        // the new answer.
        rt().secretStore().remove(HallConstants::KEY_GUEST_SERIAL);
        rt().callLog().clear();
        theHallDataMgr().toastMsg.reset();
        theHallDataMgr().accountList = nullptr;
        answerFor = [&](const engine::HttpRequest&) { return c.answer; };
        show(true);
        scene->onGuestBtnClick();
        settleWeb();
        if (c.serial.empty()) {
            EXPECT_EQ(calls("thePlazaController", "connectPlaza"), 0);
            EXPECT_EQ(toast(), c.toast);
        } else {
            EXPECT_EQ(calls("thePlazaController", "connectPlaza"), 1);
            EXPECT_EQ(rt().plazaController().getGuestSerialId(), c.serial);
            // Stored, so the next press logs in at once.
            EXPECT_EQ(rt().secretStore().get(HallConstants::KEY_GUEST_SERIAL).value_or(""), c.serial);
        }
        // Checked for successes and failures alike, since a waiting layer left behind would cover
        // the screen after a refusal too.
        EXPECT_FALSE(native::WaitingLayer::isShown());
        scene.reset();
    }
}

// The fixture still owns the old scene, so the silence shows that it stopped listening when it
// left the director, not merely that it was destroyed. The event is sent by hand to play the late
// success.
TEST_F(LoginSceneTest, AnAnswerAfterTheSceneHasGoneChangesNothing) {
    show(true);
    scene->onGuestBtnClick();
    director()->replaceScene(engine::Scene::create());
    advance(0);
    theHallEventMgr().send(HallEventType::EVENT_GUEST_REGISTER, true,
                           json{{"IsSuccess", true}, {"UserInfos", json::array({{{"SerialId", "late"}}})}});
    EXPECT_EQ(calls("thePlazaController", "connectPlaza"), 0);
    EXPECT_TRUE(theHallDataMgr().accountList.is_null());
}

TEST_F(LoginSceneTest, LoginSuccessReplacesTheSceneByTheConfiguredHall) {
    // The last hall scene counts only for UI_BEHAVE_LUA, where 1 leads to the game box hall and 0
    // to the plain one. The first two rows carry the opposite value to show that it is ignored
    // there. A behaviour of 7 matches no hall, so the login scene stays.
    struct Case {
        uint32_t behave;
        int lastHallScene;
        const char* next;  // nullptr: stays
    } cases[] = {
        {UIBehaveType::UI_BEHAVE_DEFAULT, 1, "hall.uibehave_3.ui.HallScene"},
        {UIBehaveType::UI_BEHAVE_GAMEBOX, 0, "hall.uibehave_3.ui.GameBoxHallScene"},
        {UIBehaveType::UI_BEHAVE_LUA, 1, "hall.uibehave_3.ui.GameBoxHallScene"},
        {UIBehaveType::UI_BEHAVE_LUA, 0, "hall.uibehave_3.ui.HallScene"},
        {7, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.behave);
        // Emptied for each case so that scenes[0] below is the hall made by this case.
        scenes.clear();
        rt().configMgr().setUInt32Config(ConfigUInt32Values::CONFIG_UINT32_UI_BEHAVE, c.behave);
        theConfigMgr()._lastHallScene = c.lastHallScene;
        show(true);
        theHallEventMgr().sendUiHandler(HallEventType::EVENT_LOGIN_SUCCESS);
        advance(0);
        if (!c.next) {
            EXPECT_TRUE(scenes.empty());
            EXPECT_EQ(director()->getRunningScene(), scene);
        } else {
            ASSERT_EQ(scenes.size(), 1u);
            EXPECT_EQ(scenes[0]->module, c.next);
            EXPECT_EQ(director()->getRunningScene(), scenes[0]);
        }
        scene.reset();
    }
}

// One saved account serves three starts, and the call log is not cleared between them. The
// hand-over counts therefore add up: 0 after switching, 1 with the login switch on, 2 with it off.
TEST_F(LoginSceneTest, AutomaticLoginRunsOnlyOnAFreshStartWithTheLoginSwitchOff) {
    auto& config = rt().configMgr();
    saveAccount(LOGIN_T_USER_NAME, 10001);

    // Switching account: buttons only, no login, no plug-in hand-over.
    show(true);
    EXPECT_EQ(calls("thePlazaController", "loginPlaza"), 0);
    EXPECT_EQ(calls("thePlazaController", "setUserInfoForPlugin"), 0);
    scene.reset();

    config.setBoolConfig(B::CONFIG_BOOL_SHOW_LOGIN, true);
    show();
    EXPECT_EQ(calls("thePlazaController", "loginPlaza"), 0);
    EXPECT_EQ(calls("thePlazaController", "setUserInfoForPlugin"), 1);
    scene.reset();

    config.setBoolConfig(B::CONFIG_BOOL_SHOW_LOGIN, false);
    show();
    // argsOf() gives an empty list when nothing was logged, so this also proves that the call was
    // made.
    EXPECT_EQ(argsOf("thePlazaController", "loginPlaza"), std::vector<std::string>{"false"});
    EXPECT_EQ(calls("thePlazaController", "setUserInfoForPlugin"), 2);
}

// The expiry is left at second 0 and the mobile token is used all the same. Unlike the user-name
// login, this road makes no plug-in hand-over.
TEST_F(LoginSceneTest, ASavedMobileTokenLogsInWithItAndSkipsThePluginHandOver) {
    saveAccount(LOGIN_T_MOBILE, 10004, "tok-m");
    show();
    EXPECT_EQ(argsOf("thePlazaController", "setLoginType"), std::vector<std::string>{std::to_string(LOGIN_T_MOBILE)});
    EXPECT_EQ(argsOf("thePlazaController", "setUserId"), std::vector<std::string>{"10004"});
    EXPECT_EQ(calls("thePlazaController", "setAccessToken"), 1);
    EXPECT_EQ(calls("thePlazaController", "loginPlaza"), 1);
    EXPECT_EQ(calls("thePlazaController", "setUserInfoForPlugin"), 0);
}

TEST_F(LoginSceneTest, AThirdPlatformTokenExpiringNowIsStillUsedAndAnOlderOneAsksThePlugin) {
    engine::Device::setTargetPlatform(engine::TargetPlatform::Android);
    auto plugin = installWeixin();
    // Read once, so that both records below are measured from the same second.
    const int64_t now = native::nativeNow().seconds();
    saveAccount(LOGIN_T_THIRD_PLATFORM, 10002, "tok-bob-wx", now);
    show();
    EXPECT_TRUE(scene->has3rdLogin());
    // Must hold before the arguments are indexed below, as an empty list has no element 0.
    ASSERT_EQ(calls("thePlazaController", "setThirdPlatform"), 1);
    EXPECT_EQ(argsOf("thePlazaController", "setThirdPlatform")[0], "10002");
    EXPECT_EQ(calls("thePlazaController", "connectPlaza"), 1);
    EXPECT_EQ(plugin->loginsAsked(), 0);
    EXPECT_EQ(calls("thePlazaController", "setUserInfoForPlugin"), 0);
    scene.reset();

    // One second older: the plug-in logs in, and the runtime carries it on.
    rt().callLog().clear();
    saveAccount(LOGIN_T_THIRD_PLATFORM, 10002, "tok-bob-wx", now - 1);
    show();
    EXPECT_EQ(plugin->loginsAsked(), 1);
    EXPECT_TRUE(native::WaitingLayer::isShown());
    // The plug-in's answer arrives with the next frame; until then only the waiting layer shows
    // that a login is under way.
    advance(0);
    EXPECT_TRUE(plugin->isLogined());
    EXPECT_EQ(calls("theAppDelegateBase", "thirdPlatformLogin"), 1);
    // The log puts strings in quotes, which is why the platform id is compared with them and the
    // numeric user id above without.
    EXPECT_EQ(argsOf("thePlazaController", "setThirdPlatform")[1], "\"wx-bob\"");
    EXPECT_EQ(calls("thePlazaController", "connectPlaza"), 1);
}

// Guest login is switched on and an account is saved, yet the channel plug-in overrides both: one
// button remains, moved to the centre, and no automatic login starts. Pressing that button asks
// the plug-in.
TEST_F(LoginSceneTest, AChannelPluginLeavesTheAccountButtonAloneAtTheCentre) {
    rt().configMgr().setBoolConfig(B::CONFIG_BOOL_SHOW_GUEST, true);
    saveAccount(LOGIN_T_USER_NAME, 10001);
    engine::Device::setTargetPlatform(engine::TargetPlatform::Android);
    auto plugin = installWeixin(/*answersQuestion=*/false);
    show();
    EXPECT_TRUE(scene->isChannelLogin());
    EXPECT_TRUE(shown("account_login_btn"));
    EXPECT_FALSE(shown("guest_login_btn"));
    EXPECT_EQ(xOf("account_login_btn"), 682);
    EXPECT_EQ(calls("thePlazaController", "loginPlaza"), 0);

    pressButton("account_login_btn");
    EXPECT_EQ(plugin->loginsAsked(), 1);
    // The login buttons make no click of their own.
    EXPECT_TRUE(audio().effects.empty());
}

TEST_F(LoginSceneTest, TheAccountButtonOpensTheLoginDialogAndTheBackKeyAsksToClose) {
    // The double takes the place of the real dialog under its module name, so opening it is
    // recorded in made.
    fakeLayer("hall.uibehave_3.ui.LoginLayer");
    engine::Device::setTargetPlatform(engine::TargetPlatform::Android);
    show(true);
    pressButton("account_login_btn");
    ASSERT_EQ(madeNames(), std::vector<std::string>{"hall.uibehave_3.ui.LoginLayer"});
    EXPECT_EQ(made[0]->getParent(), scene.get());

    dispatcher()->dispatchBackKey();
    EXPECT_EQ(calls("theAppDelegateBase", "tryClose"), 1);
    EXPECT_EQ(rt().analyticsMgr().entries().back().event, "close");
}

// No user id has been handed over here, so the scene has nobody to log in and shows a message
// instead of buttons.
TEST_F(LoginSceneTest, ALoneZoltEditionAsksToBeStartedFromThePlaza) {
    engine::Device::setTargetPlatform(engine::TargetPlatform::Windows);
    services().setAppType(HallConstants::APP_CLIENT_ZOLT);
    ASSERT_TRUE(theConfigMgr().isZoltClient());
    show();
    ASSERT_TRUE(native::MessageBoxLayer::current());
    EXPECT_EQ(native::MessageBoxLayer::current()->getText(), ClientString::get("STRING_START_FROM_PLAZA"));
    EXPECT_FALSE(shown("guest_login_btn"));
}

TEST_F(LoginSceneTest, TheDurnelEditionOnWindowsLogsInThroughTheShellsWebDialog) {
    // Registered only so that an opening would be noticed: on this road made has to stay empty.
    fakeLayer("hall.uibehave_3.ui.LoginLayer");
    engine::Device::setTargetPlatform(engine::TargetPlatform::Windows);
    services().setAppType(HallConstants::APP_CLIENT_DURNEL);
    show(true);
    pressButton("account_login_btn");
    EXPECT_EQ(argsOf("theAppDelegateBase", "openWebDlg"),
              (std::vector<std::string>{"\"\"", std::to_string(ConfigWebDlgType::WUIWEBDLG_TYPE_LOGIN)}));
    EXPECT_TRUE(made.empty());
}

TEST_F(LoginSceneTest, TheBackgroundAndThePresentBadgeFollowTheSwitches) {
    // The badge needs the present switch on and the diamond-hiding switch off; the second row sets
    // both and loses it. The animation flag varies on its own and decides only the two animated
    // nodes, while the still background is visible in all three rows.
    struct Case {
        bool animation;
        uint32_t switches;
        bool badge;
    } cases[] = {
        {false, HallConstants::SWITCH_OPT_3RD_LOGIN_PRESENT, true},
        {true, HallConstants::SWITCH_OPT_3RD_LOGIN_PRESENT | HallConstants::SWITCH_OPT_DIAMOND_HIDE, false},
        {true, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.switches);
        rt().configMgr().setBoolConfig(ConfigBoolValues::CONFIG_BOOL_SHOW_ANIMATION, c.animation);
        rt().configMgr().setSwitchOptions(c.switches);
        show(true);
        EXPECT_EQ(shown("bg_ani"), c.animation);
        EXPECT_EQ(shown("beauty_ani"), c.animation);
        EXPECT_TRUE(shown("bg_img"));
        auto badge = widget<engine::Node>(widget(scene.get(), "3rd_login_btn").get(), "register_present_img");
        // A badge that is switched off is missing from the button's tree rather than hidden, so
        // the check is for null and not for visibility.
        EXPECT_EQ(static_cast<bool>(badge), c.badge);
        if (badge) {
            EXPECT_EQ(badge->getPosition(), engine::Vec2(300, 80));
            EXPECT_GT(badge->getNumberOfRunningActions(), 0u);
        }
        scene.reset();
    }
}

TEST_F(LoginSceneTest, AZoltEditionWithAHandedOverUserLogsItInAtOnce) {
    engine::Device::setTargetPlatform(engine::TargetPlatform::Windows);
    services().setAppType(HallConstants::APP_CLIENT_ZOLT);
    // Set before show(), since the user id already held by the plaza controller is what turns the
    // start message into an immediate login.
    rt().plazaController().setUserId(42);
    show();
    EXPECT_TRUE(native::WaitingLayer::isShown());
    EXPECT_EQ(calls("theAppDelegateBase", "login"), 1);
    EXPECT_EQ(calls("thePlazaController", "connectPlaza"), 1);
    EXPECT_FALSE(shown("account_login_btn"));
    EXPECT_EQ(calls("thePlazaController", "setUserInfoForPlugin"), 0);
}

// The module's optional argument is the switching flag; leaving it out gives an ordinary start.
TEST_F(LoginSceneTest, IsMadeByItsModuleNameWithTheSwitchFlag) {
    auto& registry = engine::ModuleRegistry::instance();
    auto plain = std::dynamic_pointer_cast<LoginScene>(registry.create<engine::Scene>("hall.uibehave_3.ui.LoginScene"));
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->isSwitchAccount());
    auto switching =
        std::dynamic_pointer_cast<LoginScene>(registry.create<engine::Scene>("hall.uibehave_3.ui.LoginScene", true));
    ASSERT_TRUE(switching);
    EXPECT_TRUE(switching->isSwitchAccount());
    EXPECT_EQ(plain->layoutErrorCount(), 0);
}

}  // namespace
}  // namespace hall::test
