/*
 * Drives the settings layer as a player would, by tapping its buttons, and checks what changes in
 * the audio store, the saved accounts, the analytics log and the scene. A test first puts the
 * stores, switch options and platform as it wants them, then shows the layer, which reads them as
 * it opens, and then presses buttons and looks at the results. Two parameterized suites cover
 * which controls are hidden and which logins lose their saved token; two plain tests cover the
 * help page's address and game ids.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/WebView.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/mgrs/AudioMgr.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/ui/lobby/CheckVerLayer.h"
#include "hall/uibehave_3/ui/lobby/SettingLayer.h"
#include "hall/uibehave_3/ui/shared/WebViewLayer.h"
#include "native/SdkAgent.h"
#include "web_screen_fixture.h"

namespace hall::test {
namespace {

// Reports itself as logged in and does nothing on login, which is enough for the account switch to
// find a third-platform plugin present.
struct FakeUserPlugin : native::UserPlugin {
    std::string getPluginName() const override { return "Weixin"; }
    bool isLogined() const override { return true; }
    void login() override {}
};

class SettingLayerTest : public WebScreenFixture {
protected:
    void TearDown() override {
        // The fixture's own reference is dropped first, so the layer is not kept alive past the
        // base fixture's tear-down.
        layer.reset();
        WebScreenFixture::TearDown();
    }
    void show() {
        layer = SettingLayer::create();
        _scene->addChild(layer);
        // One second of virtual time lets the layer finish opening before anything is pressed.
        advance(1.0);
    }
    template <typename W = engine::ui::Button>
    std::shared_ptr<W> find(const char* holder, const char* name) {
        // The music and sound groups use the same child names, so the search starts at the named
        // holder; with a null holder it covers the whole layer.
        auto root = holder ? GameClientLibUtil::seekChildByName<engine::Node>(layer->rootNode().get(), holder)
                           : layer->rootNode();
        return GameClientLibUtil::seekChildByName<W>(root.get(), name);
    }
    void press(const char* holder, const char* name) {
        auto b = find(holder, name);
        // A failed assertion here leaves only this helper, not the test that called it, so the
        // later checks of that test still run.
        ASSERT_TRUE(b && b->isVisible()) << name;
        const auto size = b->getContentSize();
        // The middle is worked out in the button's own space and then converted, so the tap lands
        // on it however deeply it is nested.
        const auto p = b->convertToWorldSpace({size.width / 2, size.height / 2});
        tap(p.x, p.y);
    }
    // Which of a group's four children show.
    std::string group(const char* holder) {
        // Names are joined in the fixed order of the list below, so an expected string such as
        // "off_img on_btn" has to keep that order.
        std::string out;
        for (const char* n : {"on_img", "off_img", "on_btn", "off_btn"})
            if (find<engine::ui::Widget>(holder, n)->isVisible()) out += std::string(out.empty() ? "" : " ") + n;
        return out;
    }
    template <typename T>
    std::shared_ptr<T> childOf() {
        // Looks at direct children only and answers the first of the type, or null when there is
        // none.
        for (const auto& c : layer->getChildren())
            if (auto t = std::dynamic_pointer_cast<T>(c)) return t;
        return nullptr;
    }
    std::vector<std::string> analytics() {
        std::vector<std::string> out;
        for (const auto& e : rt().analyticsMgr().entries()) out.push_back(e.event + " " + e.page);
        return out;
    }

    std::shared_ptr<SettingLayer> layer;
};

// --- Music and sound -----------------------------------------------------------------------

TEST_F(SettingLayerTest, MusicOffStoresOffAndVolumeZeroAndOnStoresAHundred) {
    // A volume other than full, to show that turning music back on sets 1.0 and does not bring
    // back the 37.
    theAudioMgr().setBGMVolume(37);
    show();
    EXPECT_EQ(group("music_img"), "off_img on_btn");  // on when never stored
    // on_btn is the button that shows while music is on, so pressing it turns music off.
    press("music_img", "on_btn");
    EXPECT_FALSE(theAudioMgr().getBGMSwitch());
    EXPECT_FLOAT_EQ(audio().musicVolume, 0.0f);
    EXPECT_FALSE(audio().isMusicPlaying());
    EXPECT_EQ(group("music_img"), "on_img off_btn");
    EXPECT_EQ(audio().effects.size(), 1u);  // the click, before the switch changed nothing for effects
    press("music_img", "off_btn");
    EXPECT_TRUE(theAudioMgr().getBGMSwitch());
    EXPECT_FLOAT_EQ(audio().musicVolume, 1.0f);
    EXPECT_EQ(group("music_img"), "off_img on_btn");
}

TEST_F(SettingLayerTest, TheClickIsHeardOnlyWhenSoundIsTurnedOn) {
    show();
    press("sound_img", "on_btn");  // turning sound off
    EXPECT_FALSE(theAudioMgr().getEffectSwitch());
    EXPECT_FLOAT_EQ(audio().effectsVolume, 0.0f);
    // Silent because the effects switch is already off when the click would be played; the press
    // that turns sound on is the one heard at the end.
    EXPECT_TRUE(audio().effects.empty());
    EXPECT_EQ(group("sound_img"), "on_img off_btn");
    press("sound_img", "off_btn");  // and on again
    EXPECT_TRUE(theAudioMgr().getEffectSwitch());
    EXPECT_FLOAT_EQ(audio().effectsVolume, 1.0f);
    EXPECT_EQ(audio().effects.size(), 1u);
    EXPECT_EQ(group("sound_img"), "off_img on_btn");
}

TEST_F(SettingLayerTest, TheGroupsOpenAsTheStoreSays) {
    theAudioMgr().setBGMSwitch(false);
    theAudioMgr().setEffectSwitch(false);
    show();
    EXPECT_EQ(group("music_img"), "on_img off_btn");
    EXPECT_EQ(group("sound_img"), "on_img off_btn");
}

// --- Which controls show ---------------------------------------------------------------------

struct OptionCase {
    const char* name;
    unsigned options;
    bool android;
    // The names expected to be hidden, in the order in which the test below goes through the
    // controls, since the two lists are compared as they stand.
    std::vector<std::string> hidden;
};

class SettingControlsTest : public SettingLayerTest, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(SettingControlsTest, SwitchOptionsAndThePlatformHideTheirControls) {
    // Options and platform are set before the layer is shown, because they decide its controls as
    // it opens.
    rt().configMgr().setSwitchOptions(GetParam().options);
    if (GetParam().android) engine::Device::setTargetPlatform(engine::TargetPlatform::Android);
    show();
    std::vector<std::string> hidden;
    for (const char* n :
         {"switch_account_btn", "switch_account_title", "help_btn", "check_ver_btn", "online_service_btn",
          "user_agree_btn", "privacy_clause_btn", "parent_custody_btn", "close_game_btn"})
        if (!find<engine::ui::Widget>(nullptr, n)->isVisible()) hidden.push_back(n);
    EXPECT_EQ(hidden, GetParam().hidden);
}

// close_game_btn is hidden off Android whatever the options are, so it appears in the None and
// ChannelHide lists. The last case joins two option bits on Android, so its list holds the
// controls of both bits and not close_game_btn.
INSTANTIATE_TEST_SUITE_P(
    Options, SettingControlsTest,
    ::testing::Values(OptionCase{"None", 0, false, {"close_game_btn"}}, OptionCase{"Android", 0, true, {}},
                      OptionCase{"ChannelHide",
                                 HallConstants::SWITCH_OPT_CHANNEL_HIDE,
                                 false,
                                 {"user_agree_btn", "privacy_clause_btn", "parent_custody_btn", "close_game_btn"}},
                      OptionCase{
                          "SwitchAccountAndVersionHide",
                          HallConstants::SWITCH_OPT_SWITCHACCOUNT_HIDE | HallConstants::SWITCH_OPT_VERSION_BTN_HIDE,
                          true,
                          {"switch_account_btn", "switch_account_title", "check_ver_btn"}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Pages ------------------------------------------------------------------------------------

TEST(SettingHelpPage, TheGamesTravelAsOneProperQueryValue) {
    const std::string base = std::string("https://m.site/gamerule/7.html");
    struct Row {
        std::vector<int64_t> games;
        std::string url;
    };
    // An empty list leaves the query out altogether. Several ids share one gameid value, with the
    // commas between them escaped: 225 and 528 become 225%2C528.
    const Row rows[] = {
        {{}, base},
        {{225}, base + "?gameid=225"},
        {{225, 528}, base + "?gameid=225%2C528"},
        {{1, 2, 3, 4, 5, 6}, base + "?gameid=1%2C2%2C3%2C4%2C5%2C6"},
    };
    for (const auto& r : rows) EXPECT_EQ(helpPageUrl("https://m.site", 7, r.games), r.url) << r.games.size();
}

TEST(SettingHelpPage, MainGamesAreIdsOrRecordsWithAnId) {
    // Plain numbers and records with gameId, id or data each give an id, in their order; the
    // string and the empty record are passed over, so six entries give four ids.
    const auto ids = mainGameIds(nlohmann::json::parse(R"([225, {"gameId": 528}, {"id": 301}, {"data": 9}, "x", {}])"));
    EXPECT_EQ(ids, (std::vector<int64_t>{225, 528, 301, 9}));
    EXPECT_TRUE(mainGameIds(nlohmann::json()).empty());
}

TEST_F(SettingLayerTest, HelpOpensTheHallsGamesAndEachPressIsLogged) {
    engine::Device::setTargetPlatform(engine::TargetPlatform::Android);  // a phone has a web view
    // Web views load only the maker's configured hosts.
    rt().configMgr().setUrl(ConfigUrlIndex::CONFIG_URL_ACTIVITY, "https://m.vesk.com/activity/");
    // Both games must reach the help page's address, as the single value 225%2C528.
    theHallDataMgr().hallMainGame = nlohmann::json::array({225, 528});
    show();
    press(nullptr, "help_btn");
    auto web = childOf<WebViewLayer>();
    ASSERT_TRUE(web && web->webView());
    EXPECT_EQ(web->webView()->loads(),
              std::vector<std::string>{"https://m.vesk.com/gamerule/1001.html?gameid=225%2C528"});
    EXPECT_EQ(analytics(), std::vector<std::string>{"help_btn_clicked setting_layer"});
    EXPECT_EQ(audio().effects.size(), 1u);
}

TEST_F(SettingLayerTest, VersionCheckOpensAsAChildAndServiceSaysLookForwardOnWindows) {
    engine::Device::setTargetPlatform(engine::TargetPlatform::Windows);
    show();
    press(nullptr, "check_ver_btn");
    EXPECT_TRUE(childOf<CheckVerLayer>());
    // The version layer is taken away so that the next tap meets the settings layer and not the
    // layer opened over it.
    childOf<CheckVerLayer>()->removeFromParent();
    press(nullptr, "online_service_btn");
    EXPECT_EQ(theHallDataMgr().toastMsg, ClientString::get("STRING_PLEASE_LOOK_FORWARD_TO"));
}

// --- Switching account --------------------------------------------------------------------------

struct SwitchCase {
    const char* name;
    int loginType;
    bool plugin;
    // The expected outcome: whether the saved token's expiry time is zero after the switch.
    bool expired;
};

class SettingSwitchAccountTest : public SettingLayerTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SettingSwitchAccountTest, OnlyAThirdPlatformLoginExpiresItsSavedToken) {
    // Registered before the press, so that the switch makes this fake login scene, which keeps the
    // arguments it was given for the checks below.
    fakeScene("hall.uibehave_3.ui.LoginScene");
    native::AccountRecord rec;
    rec.userId = 1001;
    rec.loginType = GetParam().loginType;
    rec.accessToken = "tok";
    // A non-zero expiry, so a zero found after the switch shows that the token was expired by it.
    rec.tokenExpireTime = native::NativeTime::fromSeconds(4102444800);
    rt().configMgr().SaveAccount(rec);
    // The login type is set on the controller as well as in the saved record, so the two agree for
    // each case.
    rt().plazaController().setLoginType(GetParam().loginType);
    if (GetParam().plugin) rt().sdkAgent().setUserPlugin(std::make_shared<FakeUserPlugin>());
    show();
    press(nullptr, "switch_account_btn");
    // Lets the change to the login scene happen before its result is examined.
    advance(0);
    const auto saved = rt().configMgr().FindAccount(int64_t{1001});
    ASSERT_TRUE(saved);
    // Comparing two booleans checks both directions: the time must be zero where expiry is
    // expected and must be left non-zero where it is not.
    EXPECT_EQ(saved->tokenExpireTime.msec == 0, GetParam().expired);
    EXPECT_TRUE(rt().callLog().contains("theAppDelegateBase.logout"));
    ASSERT_EQ(scenes.size(), 1u);
    ASSERT_EQ(scenes[0]->args.size(), 1u);
    // The login scene is made with the single argument true.
    EXPECT_TRUE(std::any_cast<bool>(scenes[0]->args[0]));
    EXPECT_EQ(layer->getParent(), nullptr);
}

// Only the first case expires the token. The second has the same login type but no plugin, and the
// third has the plugin but a user name login, so each condition is shown to be needed.
INSTANTIATE_TEST_SUITE_P(
    Logins, SettingSwitchAccountTest,
    ::testing::Values(SwitchCase{"ThirdPlatform", native::GlobalDef::LOGIN_T_THIRD_PLATFORM, true, true},
                      SwitchCase{"ThirdPlatformWithoutPlugin", native::GlobalDef::LOGIN_T_THIRD_PLATFORM, false, false},
                      SwitchCase{"UserName", native::GlobalDef::LOGIN_T_USER_NAME, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Closing ------------------------------------------------------------------------------------

TEST_F(SettingLayerTest, AnOutsideTouchClosesWithOneClick) {
    show();
    tap(2, 2);
    EXPECT_TRUE(layer->isClosing());
    // A second touch while the layer is closing must neither click again nor close again, hence
    // the single effect counted at the end.
    tap(2, 2);
    advance(1.0);
    EXPECT_EQ(layer->getParent(), nullptr);
    EXPECT_EQ(audio().effects.size(), 1u);
    EXPECT_TRUE(analytics().empty());
}

}  // namespace
}  // namespace hall::test
