/*
 * Checks the full-page shop: which tabs and balance bars it shows, how a tab is selected by call
 * or by bus event, how a lost order is replaced, and how the VB panel pays and then shows a
 * reward. writeVb sets the lists and builds a context over them, after which switches and plug-ins
 * are set and open() puts the page on the scene. Payments run through plug-ins whose answers are
 * held until a test releases them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/ModuleRegistry.h"
#include "engine/ui/Button.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/PayEventMgr.h"
#include "hall/uibehave_3/ui/rewards/ReceiveRewardsLayer.h"
#include "hall/uibehave_3/ui/shop/RechargeScene.h"
#include "hall/uibehave_3/ui/shop/RechargeVBPanel.h"
#include "hall/uibehave_3/ui/shop/RechargeWealthPanel.h"
#include "native/sdk/StandInPlugins.h"
#include "screen_fixture_test.h"

namespace hall::test {
namespace {

using native::sdk::PluginAnswer;
using native::sdk::StandInPaymentPlugin;
using nlohmann::json;
using Tab = RechargeScene::Tab;
using When = PluginAnswer::When;

// This one object is both the content of the VB list and the package handed to onBuyClick, so the
// two cannot differ.
const json kVb = {{"id", 101}, {"name", "60V币"}, {"image", "images/Recharge3/vb1.png"}, {"price", 6}};

class RechargeSceneTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        engine::Device::setTargetPlatform(engine::TargetPlatform::Android);
        rt().configMgr().setAppFacts(1, 225, "vesk", 0, false, true);
        // Comes before the order function is set, because writeVb builds the context that keeps
        // it.
        writeVb(json::array({kVb}));
        _ctx->payEventMgr().setCreateOrderFunc(
            [](int64_t id, const PayEventMgr::Plugin&, PayEventMgr::OrderAnswer done) {
                done(true, {{"IsSuccess", true}, {"OrderId", "o-" + std::to_string(id)}});
            });
    }
    void TearDown() override {
        scene.reset();
        ScreenFixture::TearDown();
    }
    // Writes both lists, then builds a context over them and logs in, so that new lists are read
    // from the start. Switch options are set after this call. An empty list is valid input: it
    // takes the VB tab and bar away.
    void writeVb(const json& list) {
        writeRes("recharge/vb.json", json{{"recharges", list}}.dump());
        writeRes("recharge/newRecharge.json",
                 json{{"recharges", {{{"id", 201}, {"name", "6万金蛋"}, {"price", 6}, {"vb", 60}}}}}.dump());
        makeContext({(_root / "res").string()});
        login(1001);
    }
    // The success stays held until answerHeld, so a test can look at the page between payment and
    // result.
    std::shared_ptr<StandInPaymentPlugin> addPlugin(const std::string& name) {
        auto p = std::make_shared<StandInPaymentPlugin>(name);
        p->answers().setAnswer({HallConstants::kPaySuccess, "", When::Held});
        rt().sdkAgent().addPaymentPlugin(name, p);
        return p;
    }
    void open() {
        scene = RechargeScene::new_();
        _scene->addChild(scene);
        advance(0.1);
    }
    // Gives the type name when exactly one panel is in the list and otherwise a text such as "<2
    // panels>". A panel left behind by a tab change thus fails the comparison with a readable
    // value.
    std::string panelType() {
        const auto& kids = scene->listPanel()->getChildren();
        return kids.size() == 1 ? kids.front()->getTypeName() : "<" + std::to_string(kids.size()) + " panels>";
    }
    // Looks at direct children of the scene, where the reward dialog is placed, and gives null
    // when there is none.
    std::shared_ptr<ReceiveRewardsLayer> reward() {
        for (const auto& c : _scene->getChildren())
            if (auto r = std::dynamic_pointer_cast<ReceiveRewardsLayer>(c)) return r;
        return nullptr;
    }
    // Searches the whole log of the test, so it tells that an event was written, not when or how
    // often.
    bool logged(const std::string& id) {
        const auto& e = rt().analyticsMgr().entries();
        return std::any_of(e.begin(), e.end(), [&](const auto& x) { return x.event == id; });
    }

    std::shared_ptr<RechargeScene> scene;
};

// Two independent rules: the switch removes the diamond tab together with its bar, and an empty VB
// list removes the VB tab together with its bar. The wealth tab is selected first in the three
// cases.
TEST_F(RechargeSceneTest, TabsFollowTheSwitchAndTheVbList) {
    struct Case {
        unsigned switches;
        json vb;
        std::vector<Tab> tabs;
        bool diamondBar, vbBar;
    } cases[] = {
        {0, json::array({kVb}), {Tab::Wealth, Tab::Diamond, Tab::Items, Tab::Vb}, true, true},
        {HallConstants::SWITCH_OPT_DIAMOND_HIDE, json::array({kVb}), {Tab::Wealth, Tab::Items, Tab::Vb}, false, true},
        {0, json::array(), {Tab::Wealth, Tab::Diamond, Tab::Items}, true, false},
    };
    for (const auto& c : cases) {
        // Has to precede the switch options, which belong to the state this call sets up anew.
        writeVb(c.vb);
        rt().configMgr().setSwitchOptions(c.switches);
        open();
        EXPECT_EQ(scene->tabs(), c.tabs) << c.switches;
        EXPECT_EQ(scene->bars().panel(RechargeBalanceBars::Diamond)->isVisible(), c.diamondBar);
        EXPECT_EQ(scene->bars().panel(RechargeBalanceBars::Vb)->isVisible(), c.vbBar);
        EXPECT_EQ(scene->selectedTab(), Tab::Wealth);
        EXPECT_EQ(panelType(), "RechargeWealthPanel");
        // Takes the page off the scene so that the next row's page does not share it.
        scene->removeFromParent();
    }
    // The items tab shows the item panel.
    writeVb(json::array({kVb}));
    open();
    scene->showItemPanel();
    EXPECT_EQ(panelType(), "RechargePropPanel");
}

TEST_F(RechargeSceneTest, SelectingATabShowsItsPanelAndAMissingOneFallsBackToWealth) {
    rt().configMgr().setSwitchOptions(HallConstants::SWITCH_OPT_DIAMOND_HIDE);
    open();
    auto tab = [&](const char* n) { return GameClientLibUtil::seekChildByName<engine::ui::Button>(scene.get(), n); };
    scene->showVBPanel();
    EXPECT_EQ(panelType(), "RechargeVBPanel");
    // The selected tab's button is disabled while the wealth button can still be pressed.
    EXPECT_FALSE(tab("tab_vb")->isEnabled());
    EXPECT_TRUE(tab("tab_wealth")->isEnabled());
    // The request does not leave the VB tab selected: a tab that is not there leads to wealth.
    scene->showDiamondPanel();  // no diamond tab
    EXPECT_EQ(scene->selectedTab(), Tab::Wealth);
    EXPECT_EQ(panelType(), "RechargeWealthPanel");
    // The bus selects by index; an unknown index changes nothing.
    theHallEventMgr().send(HallEventType::EVENT_RECHARGE_SCENE_SHOW, 2);
    EXPECT_EQ(scene->selectedTab(), Tab::Vb);
    theHallEventMgr().send(HallEventType::EVENT_RECHARGE_SCENE_SHOW, 4);
    EXPECT_EQ(scene->selectedTab(), Tab::Vb);
    // The selected tab again builds its panel anew.
    auto before = scene->listPanel()->getChildren().front();
    scene->showVBPanel();
    EXPECT_NE(scene->listPanel()->getChildren().front(), before);
    // Gone from the screen, it no longer answers the bus.
    scene->removeFromParent();
    theHallEventMgr().send(HallEventType::EVENT_RECHARGE_SCENE_SHOW, 0);
    // The test still holds the page, so it is leaving the screen, not being destroyed, that stops
    // it from answering.
    EXPECT_EQ(scene->selectedTab(), Tab::Vb);
}

// The steps go through no, one and two plug-ins on the same page: a failure toast, a redelivery at
// once, and no redelivery from the click alone.
TEST_F(RechargeSceneTest, ReplaceOrderByPluginCount) {
    rt().configMgr().setSwitchOptions(HallConstants::SWITCH_OPT_REPLACE_ORDER_SHOW);
    open();
    EXPECT_TRUE(GameClientLibUtil::seekChildByName(scene.get(), "replace_order_btn")->isVisible());
    scene->onReplaceOrderBtnClick();
    EXPECT_EQ(theHallDataMgr().toastMsg.value_or(""), ClientString::get("STRING_FAILED_TO_GET_DATA"));
    // Cleared between the steps so that an old toast cannot satisfy a later check.
    theHallDataMgr().toastMsg.reset();

    auto one = addPlugin("SimPay");
    // The stored order names the channel it was paid through, and it has to be written before the
    // click that asks for its redelivery.
    theConfigMgr().writePayOrderInfo({{"OrderId", "o-9"}, {"Channel", "SimPay"}});
    // The plug-in was added after the page was opened, so the list is loaded again before the
    // click.
    thePayEventMgr().loadIAPPlugins();
    scene->onReplaceOrderBtnClick();
    ASSERT_EQ(one->redeliveries().size(), 1u);
    ASSERT_TRUE(one->answers().answerHeld());
    EXPECT_EQ(theHallDataMgr().toastMsg.value_or(""), ClientString::get("STRING_REPLACE_ORDER_SUCCESS"));

    theHallDataMgr().toastMsg.reset();
    auto two = addPlugin("Other");
    thePayEventMgr().loadIAPPlugins();
    scene->onReplaceOrderBtnClick();
    // The sum is still the one redelivery of the step before, so with two plug-ins the click has
    // sent none itself.
    EXPECT_EQ(one->redeliveries().size() + two->redeliveries().size(), 1u);
    EXPECT_FALSE(theHallDataMgr().toastMsg.has_value());
}

// The reward is put off by half a second and depends on the panel still being shown. The first
// half of the test waits it out; the second half leaves the tab in between.
TEST_F(RechargeSceneTest, TheVbPanelPaysAtOnceAndShowsTheRewardHalfASecondLater) {
    auto plugin = addPlugin("SimPay");
    open();
    scene->showVBPanel();
    auto panel = std::dynamic_pointer_cast<RechargeVBPanel>(scene->listPanel()->getChildren().front());
    ASSERT_TRUE(panel);
    panel->onBuyClick(kVb);
    ASSERT_EQ(plugin->payments().size(), 1u);  // no confirmation with one plug-in
    EXPECT_TRUE(logged("6_Vcoin_buy"));
    ASSERT_TRUE(plugin->answers().answerHeld());
    EXPECT_TRUE(logged("6_Vcoin_success"));
    EXPECT_EQ(theHallDataMgr().toastMsg.value_or(""), ClientString::get("STRING_PAY_SUCCESS"));
    // The toast comes with the result, the reward does not; 0.6 seconds then pass its delay.
    EXPECT_FALSE(reward());
    advance(0.6);
    EXPECT_TRUE(reward());

    // Leaving the tab within the half second: no reward.
    reward()->removeFromParent();
    panel = std::dynamic_pointer_cast<RechargeVBPanel>(scene->listPanel()->getChildren().front());
    panel->onBuyClick(kVb);
    ASSERT_TRUE(plugin->answers().answerHeld());
    // The test still holds the panel here, so it must be its removal from the list that cancels
    // the pending reward, not its destruction.
    scene->showWealthPanel();
    advance(0.6);
    EXPECT_FALSE(reward());
}

// The page is made by module name and cast to each interface its callers use. Selecting the VB tab
// works through the contract before the page is on a scene.
TEST_F(RechargeSceneTest, TheModuleIsAPageWithBothTabContracts) {
    auto node = engine::ModuleRegistry::instance().create<engine::Node>(RechargeScene::kModule);
    ASSERT_TRUE(node);
    EXPECT_TRUE(std::dynamic_pointer_cast<SceneBase>(node));
    auto vb = std::dynamic_pointer_cast<RechargeSceneContract>(node);
    ASSERT_TRUE(vb);
    vb->showVBPanel();
    EXPECT_EQ(std::dynamic_pointer_cast<RechargeScene>(node)->selectedTab(), Tab::Vb);
    EXPECT_TRUE(std::dynamic_pointer_cast<RechargeSceneDiamondContract>(node));
}

}  // namespace
}  // namespace hall::test
