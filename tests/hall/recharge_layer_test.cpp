/*
 * Drives the recharge dialog on a test scene with payment plug-ins whose answers a test releases
 * by hand, and checks what the player sees and what the session is asked to do. SetUp writes the
 * price lists, builds a context over them and logs user 1001 in; open() then puts the wealth or
 * the diamond list on the scene. A purchase goes from onBuyClick through a confirmation either to
 * a mall buy or to an order and a payment, whose credit arrives as a user update. The tests play
 * the server by calling setGold and then sending EVENT_USER_UPDATE, so they choose whether credit
 * or pay result comes first. Toasts are read from the hall data manager, message boxes from the
 * scene's children.
 */
#include <gtest/gtest.h>

#include "engine/base/ModuleRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/PayEventMgr.h"
#include "hall/uibehave_3/ui/shop/RechargeLayer.h"
#include "hall/uibehave_3/ui/shop/RechargePayLayer.h"
#include "hall/uibehave_3/ui/shop/RechargeWealthPanel.h"
#include "native/MessageBoxLayer.h"
#include "native/sdk/StandInPlugins.h"
#include "screen_fixture_test.h"

namespace hall::test {
namespace {

using native::sdk::PluginAnswer;
using native::sdk::StandInPaymentPlugin;
using nlohmann::json;
using When = PluginAnswer::When;
namespace UD = native::UpdateDefine;

// The package most tests buy. Its price of 60 is compared with the record's gold field, which
// holds the VB balance: 60 buys it directly, while 10 starts a top-up. An extraCount2 of 0 gives a
// cell without a badge.
const json kWealth = {{"id", 201}, {"name", "6万金蛋"}, {"price", 6}, {"vb", 60}, {"extraCount2", 0}};

// The dialog on the wealth list, with payment plug-ins, orders answered at
// once and a balance to set.
class RechargeTest : public ScreenFixture {
protected:
    // The lists are written before makeContext is given their folder, and the order function is
    // set after it, because that function is kept by the context just built.
    void SetUp() override {
        ScreenFixture::SetUp();
        engine::Device::setTargetPlatform(engine::TargetPlatform::Android);
        rt().configMgr().setAppFacts(1, 225, "vesk", 0, false, true);
        // The three packages cover different cell forms: 201 has no bonus, 202 has a bonus given
        // as a string and the hot mark, 203 has a money price as a string and no vb amount.
        writeRes("recharge/newRecharge.json", json{{"recharges",
                                                     {kWealth,
                                                      {{"id", 202}, {"name", "30万金蛋"}, {"price", 30}, {"vb", 300},
                                                       {"extraCount2", "30000"}, {"hot", true}},
                                                      {{"id", 203}, {"name", "包"}, {"price", "98.00"}}}}}
                                                     .dump());
        writeRes("recharge/newDiamond.json",
                 json{{"diamonds", {{{"id", 301}, {"name", "60钻石"}, {"price", 6}, {"vb", 60}}}}}.dump());
        // With 101 as the one VB package in the list, a top-up for the 60-VB wealth package must
        // end in order 101.
        writeRes("recharge/vb.json", json{{"recharges", {{{"id", 101}, {"name", "60V币"}, {"price", 6}}}}}.dump());
        makeContext({(_root / "res").string()});
        login(1001);
        // With no VB at the start, a click on a VB-priced package leads to a top-up unless the
        // test sets a balance first.
        setGold(0);
        // Answers within the call itself, so the payment is already running when the tap that
        // asked for the order returns.
        _ctx->payEventMgr().setCreateOrderFunc(
            [this](int64_t id, const PayEventMgr::Plugin&, PayEventMgr::OrderAnswer done) {
                orderIds.push_back(id);
                done(true, {{"IsSuccess", true}, {"OrderId", "o-" + std::to_string(id)}});
            });
        // Records this event in posts, where the chooser test counts it.
        listen({HallEventType::EVENT_CLOSE_PAY_LAYER});
    }
    void TearDown() override {
        // Drops the fixture's own reference first, so that it does not keep the dialog alive
        // through the base teardown.
        dialog.reset();
        ScreenFixture::TearDown();
    }
    // The plug-in goes both to the SDK agent, which offers it to the code under test, and to
    // plugins, over which payments are summed. Add it before open(), or call loadIAPPlugins after
    // adding it.
    std::shared_ptr<StandInPaymentPlugin> addPlugin(const std::string& name) {
        auto p = std::make_shared<StandInPaymentPlugin>(name);
        // The success is held until answerHeld releases it, or answerHeldWith gives another code
        // in its place. This lets a test put a balance update before or after the pay result.
        p->answers().setAnswer({HallConstants::kPaySuccess, "", When::Held});
        rt().sdkAgent().addPaymentPlugin(name, p);
        plugins.push_back(p);
        return p;
    }
    // create() alone comes up with the wealth list; the diamond dialog is made bare and then told
    // what to show. Either way it has to be on the scene before press() can tap it.
    void open(bool diamonds = false) {
        dialog = diamonds ? RechargeLayer::new_() : RechargeLayer::create();
        if (diamonds) dialog->showWithDiamond();
        _scene->addChild(dialog);
        advance(1.0);
    }
    // Copies the present record and changes the id and the gold, so the other balances survive.
    // The set names the fields the next user update reports as changed; with the empty default
    // nothing is flagged. No event is sent here: the test sends it when it wants the update
    // noticed.
    void setGold(int64_t gold, std::set<int> updated = {}) {
        native::UserRecord u = rt().myself().record();
        u.id = 1001;
        u.gold = gold;
        rt().myself().setRecord(u);
        rt().myself().setUpdatedFields(std::move(updated));
    }
    // Null when the list is empty or its first child is no package panel. Tests ask again after
    // each change of list, since a new list brings a new panel.
    std::shared_ptr<RechargePackagePanel> panel() {
        auto& kids = dialog->listPanel()->getChildren();
        return kids.empty() ? nullptr : std::dynamic_pointer_cast<RechargePackagePanel>(kids.front());
    }
    // Searches in two steps, first for the parent and then below it. Names such as ok_btn and
    // tip_vb occur in both confirm_msg and confirm_recharge_msg, so a search from the dialog alone
    // could find the other one's widget.
    std::shared_ptr<engine::ui::Widget> below(const std::string& parent, const std::string& name) {
        auto p = GameClientLibUtil::seekChildByName(dialog.get(), parent);
        return p ? GameClientLibUtil::seekChildByName<engine::ui::Widget>(p.get(), name) : nullptr;
    }
    // Taps the middle of the button through the scene, so touch handling is tested along with the
    // click handler. The assertion returns from press() alone: the calling test is marked as
    // failed but runs on.
    void press(const std::string& parent, const std::string& name) {
        auto b = std::dynamic_pointer_cast<engine::ui::Button>(below(parent, name));
        ASSERT_TRUE(b) << parent << "/" << name;
        const auto c = b->getWorldCenter();
        tap(c.x, c.y);
    }
    // A missing text gives a visible marker, so the failed comparison tells it apart from an empty
    // string.
    std::string textOf(const std::string& parent, const std::string& name) {
        auto t = std::dynamic_pointer_cast<engine::ui::Text>(below(parent, name));
        return t ? t->getString() : "<none>";
    }
    // Counts over the whole test, so a purchase that must not happen shows as an unchanged number.
    int mallBuys() { return static_cast<int>(rt().callLog().find("thePlazaSession", "SendBuyMallItem").size()); }
    std::string lastBox() {
        auto box = topBox();
        return box ? box->getText() : "<none>";
    }

    // Keeps the last open box in child order, so with several open the later one wins. Boxes that
    // are closed but still in the tree are passed over.
    std::shared_ptr<native::MessageBoxLayer> topBox() {
        std::shared_ptr<native::MessageBoxLayer> found;
        for (const auto& c : _scene->getChildren())
            if (auto b = std::dynamic_pointer_cast<native::MessageBoxLayer>(c); b && b->isOpen()) found = b;
        return found;
    }

    std::shared_ptr<RechargeLayer> dialog;
    std::vector<std::shared_ptr<StandInPaymentPlugin>> plugins;
    std::vector<int64_t> orderIds;
};

TEST_F(RechargeTest, TheWealthListShowsEachPackagesPriceBadgeAndHotLabel) {
    open();
    auto p = panel();
    ASSERT_TRUE(p);
    EXPECT_STREQ(p->getTypeName(), "RechargeWealthPanel");
    auto list = GameClientLibUtil::seekChildByName<engine::ui::ScrollView>(p.get(), "item_list");
    ASSERT_TRUE(list);
    const auto& cells = list->getInnerChildren();
    // The lambdas below index cells directly, so the count has to be right before they run.
    ASSERT_EQ(cells.size(), 3u);
    auto text = [&](size_t i, const char* n) {
        return GameClientLibUtil::seekChildByName<engine::ui::Text>(cells[i].get(), n)->getString();
    };
    auto shown = [&](size_t i, const char* n) {
        return GameClientLibUtil::seekChildByName(cells[i].get(), n)->isVisible();
    };
    auto price = [&](size_t i) {
        return GameClientLibUtil::seekChildByName<engine::ui::TextAtlas>(cells[i].get(), "price_text")->getString();
    };
    // Package 201 has a vb amount, so its cell shows 60 with the VB picture and not the money
    // price 6.
    EXPECT_EQ(price(0), "60");
    EXPECT_TRUE(shown(0, "vb_img"));
    EXPECT_FALSE(shown(0, "extra_label"));
    // The bonus of 30000 is counted in ten thousands, which leaves 3 beside the unit.
    EXPECT_EQ(text(1, "extra_count"), "3");
    EXPECT_TRUE(shown(1, "extra_label"));
    EXPECT_TRUE(shown(1, "label_img"));
    // Without a vb amount the money price is shown: "98.00" loses its zero decimals and gets a
    // slash in front.
    EXPECT_EQ(price(2), "/98");
    EXPECT_FALSE(shown(2, "vb_img"));
}

// The switch takes away the diamond balance bar, not the list: showWithDiamond still fills the
// dialog with the diamond panel.
TEST_F(RechargeTest, DiamondsGoInTheDialogEvenWithTheirBarHidden) {
    rt().configMgr().setSwitchOptions(HallConstants::SWITCH_OPT_DIAMOND_HIDE);
    open(true);
    ASSERT_TRUE(panel());
    EXPECT_STREQ(panel()->getTypeName(), "RechargeDiamondPanel");
    EXPECT_FALSE(dialog->bars().panel(RechargeBalanceBars::Diamond)->isVisible());
    EXPECT_TRUE(dialog->bars().panel(RechargeBalanceBars::Vb)->isVisible());
}

TEST_F(RechargeTest, EnoughVbBuysAfterTheConfirmationAndAnswersOnlyItsOwnPurchase) {
    // Exactly the price, the lowest balance that buys without a top-up.
    setGold(60);
    open();
    // Another screen's purchase answer is not this panel's.
    theHallEventMgr().send(HallEventType::EVENT_BUY_MALL, int64_t{0});
    EXPECT_FALSE(theHallDataMgr().toastMsg.has_value());
    panel()->onBuyClick(kWealth);
    EXPECT_TRUE(below("recharge_list_panel", "confirm_msg")->isVisible());
    EXPECT_EQ(textOf("confirm_msg", "tip_vb"), "60" + ClientString::get("STRING_VB"));
    EXPECT_EQ(textOf("confirm_msg", "tip_item"), "6万金蛋");
    // Opening the confirmation sends nothing yet; the purchase goes out with its OK button.
    EXPECT_EQ(mallBuys(), 0);
    press("confirm_msg", "ok_btn");
    ASSERT_EQ(mallBuys(), 1);
    EXPECT_EQ(rt().callLog().find("thePlazaSession", "SendBuyMallItem").back().args,
              (std::vector<std::string>{"201", "1", "0"}));
    // The same event that was ignored above is now answered, because this panel has a purchase
    // under way.
    theHallEventMgr().send(HallEventType::EVENT_BUY_MALL, int64_t{native::BuyItemResult::BUY_ITEM_ERR_NOT_ENOUGH_VB});
    EXPECT_EQ(lastBox(), ClientString::get("STRING_EXCHANGE_WEALTH_ERROR"));
}

// The balance of 10 is short of 60, so the click remembers package 201 and sells VB package 101
// for money first. Three updates that must not buy are set around the one that does: too little
// VB, another field flagged, and a repeat after the purchase.
TEST_F(RechargeTest, ATopUpBuysTheWantedPackageOnTheCreditThatCoversIt) {
    auto plugin = addPlugin("SimPay");
    setGold(10);
    open();
    panel()->onBuyClick(kWealth);
    // One plug-in: the payment confirmation names the VB package and the wanted one.
    ASSERT_TRUE(below("recharge_list_panel", "confirm_recharge_msg")->isVisible());
    EXPECT_EQ(textOf("confirm_recharge_msg", "tip_vb"), "60V币(￥6)");
    EXPECT_EQ(textOf("confirm_recharge_msg", "tip_wealth"), "6万金蛋");
    press("confirm_recharge_msg", "ok_btn");
    // The order is for the VB package 101; the wanted package 201 is bought later with the credit.
    ASSERT_EQ(orderIds, (std::vector<int64_t>{101}));
    ASSERT_EQ(plugin->payments().size(), 1u);
    // A VB update that does not cover it, then the result: nothing is bought.
    setGold(40, {UD::USER_FIELD_GOLD});
    theHallEventMgr().sendUiHandler(HallEventType::EVENT_USER_UPDATE);
    ASSERT_TRUE(plugin->answers().answerHeld());
    // The payment succeeded, but 40 is still below 60. It is the credit that triggers the
    // purchase, not the pay result.
    EXPECT_EQ(mallBuys(), 0);
    EXPECT_EQ(theHallDataMgr().toastMsg.value_or(""), ClientString::get("STRING_PAY_SUCCESS"));
    // An update of the wealth alone buys nothing either; the covering credit does, once.
    setGold(70, {UD::USER_FIELD_WEALTH});
    theHallEventMgr().sendUiHandler(HallEventType::EVENT_USER_UPDATE);
    EXPECT_EQ(mallBuys(), 0);
    // Same balance of 70 as before, now with the VB field flagged: this is what makes the update
    // count as a credit.
    setGold(70, {UD::USER_FIELD_GOLD});
    theHallEventMgr().sendUiHandler(HallEventType::EVENT_USER_UPDATE);
    EXPECT_EQ(mallBuys(), 1);
    // The gold flag is still set and 70 still covers the price, so only the finished top-up keeps
    // a second purchase from going out.
    theHallEventMgr().sendUiHandler(HallEventType::EVENT_USER_UPDATE);
    EXPECT_EQ(mallBuys(), 1);
}

TEST_F(RechargeTest, ACancelledOrFailedTopUpShowsItsTextAndBuysNothingLater) {
    struct Case {
        int code;
        std::string message;
        std::string box;
    } cases[] = {
        {HallConstants::kPayCancel, "", ClientString::get("STRING_PAY_CANCEL")},
        {HallConstants::kPayFail, "", ClientString::get("STRING_PAY_FAIL")},
        {HallConstants::kPayFail, "银行卡被拒", "银行卡被拒"},
    };
    auto plugin = addPlugin("SimPay");
    open();
    // The rounds share one dialog, which also shows that an ended top-up leaves the panel ready
    // for another click.
    for (const auto& c : cases) {
        // The round before left 500 VB; without this reset the click would buy directly and no
        // payment would start.
        setGold(0);
        panel()->onBuyClick(kWealth);
        press("confirm_recharge_msg", "ok_btn");
        ASSERT_TRUE(plugin->answers().answerHeldWith(c.code, c.message)) << c.code;
        EXPECT_EQ(lastBox(), c.box) << c.code;
        // Removed so that the next round cannot read this box's text as its own.
        if (auto box = topBox()) box->removeFromParent();
        // 500 covers the price and the VB field is flagged, so a top-up still waiting would buy
        // here.
        setGold(500, {UD::USER_FIELD_GOLD});
        theHallEventMgr().sendUiHandler(HallEventType::EVENT_USER_UPDATE);
        EXPECT_EQ(mallBuys(), 0) << c.code;
    }
}

// A pay result is matched by its request id. The event sent here carries the right plug-in but the
// id 999, which is not the payment this panel started, so neither a box nor an end of the top-up
// may follow.
TEST_F(RechargeTest, AnotherRequestsPayResultIsNotAnswered) {
    auto plugin = addPlugin("SimPay");
    open();
    panel()->onBuyClick(kWealth);
    press("confirm_recharge_msg", "ok_btn");
    // A result of some other request (another screen's payment).
    theHallEventMgr().send(HallEventType::EVENT_IAP_PLUGIN_CALL_BACK, HallConstants::kPayCancel, std::string(),
                           PayEventMgr::Plugin(plugin), int64_t{999}, true);
    EXPECT_FALSE(topBox());
    // The plug-in's own answer is still held. The credit of 60 completes the purchase all the
    // same, which shows that the foreign cancel left the top-up waiting.
    setGold(60, {UD::USER_FIELD_GOLD});
    theHallEventMgr().sendUiHandler(HallEventType::EVENT_USER_UPDATE);
    EXPECT_EQ(mallBuys(), 1);
}

// With no channel to pay through, the top-up stops before its confirmation, and no order is
// requested.
TEST_F(RechargeTest, NoPluginShowsTheFailureToastAndStartsNothing) {
    open();
    panel()->onBuyClick(kWealth);
    EXPECT_EQ(theHallDataMgr().toastMsg.value_or(""), ClientString::get("STRING_FAILED_TO_GET_DATA"));
    EXPECT_FALSE(below("recharge_list_panel", "confirm_recharge_msg")->isVisible());
    EXPECT_TRUE(orderIds.empty());
}

TEST_F(RechargeTest, TwoPluginsOpenTheChooserWhoseClosedPaymentStillCompletesTheTopUp) {
    addPlugin("Alipay");
    auto weixin = addPlugin("Weixin");
    open();
    panel()->onBuyClick(kWealth);
    // The chooser is added to the scene and not to the dialog, so right after the click it is the
    // scene's last child.
    auto chooser = std::dynamic_pointer_cast<RechargePayLayer>(_scene->getChildren().back());
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->buttonCount(), 2);
    EXPECT_FALSE(below("recharge_list_panel", "confirm_recharge_msg")->isVisible());
    auto tip = GameClientLibUtil::seekChildByName<engine::ui::Text>(chooser.get(), "tip");
    EXPECT_EQ(tip->getString(), "（是否花费60V币购买6万金蛋？）");
    // Two buttons: the list is exactly two wide.
    auto list = GameClientLibUtil::seekChildByName<engine::ui::ListView>(chooser.get(), "pay_listview");
    EXPECT_FLOAT_EQ(list->getContentSize().width, 2 * list->getItem(0)->getContentSize().width + list->getItemsMargin());
    // Chooses the channel by a direct call in place of a tap on its button.
    chooser->createOrder(weixin);
    ASSERT_EQ(weixin->payments().size(), 1u);
    chooser->removeFromParent();  // the user closes it while the payment runs
    EXPECT_EQ(std::count_if(posts.begin(), posts.end(),
                            [](const Post& p) { return p.id == HallEventType::EVENT_CLOSE_PAY_LAYER; }),
              1);
    // The chooser is gone by now, so the dialog itself must still take the result and wait for the
    // credit.
    ASSERT_TRUE(weixin->answers().answerHeld());
    setGold(60, {UD::USER_FIELD_GOLD});
    theHallEventMgr().sendUiHandler(HallEventType::EVENT_USER_UPDATE);
    EXPECT_EQ(mallBuys(), 1);
}

// The plug-in count decides the form: none gives no buttons, one is paid through at once without
// buttons, two or more get a button each and wait for a choice. On Windows two plug-ins give
// neither buttons nor a payment.
TEST_F(RechargeTest, TheChooserByPluginCountAndPlatform) {
    struct Case {
        int plugins;
        bool windows;
        int buttons;
        size_t payments;
    } cases[] = {{0, false, 0, 0}, {1, false, 0, 1}, {2, false, 2, 0}, {3, false, 3, 0}, {2, true, 0, 0}};
    const json vb = {{"id", 101}, {"name", "60V币"}, {"price", 6}};
    for (const auto& c : cases) {
        // Both lists are emptied: the agent's, from which plug-ins are loaded, and the fixture's,
        // so that payments of earlier rows are not summed again.
        plugins.clear();
        rt().sdkAgent().removeAllPaymentPlugins();
        for (int i = 0; i < c.plugins; ++i) addPlugin("P" + std::to_string(i));
        engine::Device::setTargetPlatform(c.windows ? engine::TargetPlatform::Windows
                                                    : engine::TargetPlatform::Android);
        // Platform and plug-ins have to be in place and loaded before create(), because creating
        // the chooser already starts the payment when there is a single plug-in.
        thePayEventMgr().loadIAPPlugins();
        auto chooser = RechargePayLayer::create(std::nullopt, vb);
        EXPECT_EQ(chooser->buttonCount(), c.buttons) << c.plugins << c.windows;
        size_t paid = 0;
        for (auto& p : plugins) paid += p->payments().size();
        EXPECT_EQ(paid, c.payments) << c.plugins << c.windows;
        auto name = GameClientLibUtil::seekChildByName<engine::ui::Text>(chooser.get(), "name_info_text");
        EXPECT_EQ(name->getString(), "60V币");
    }
}

// Three balances change but two are flagged. The bars follow the flags and do not compare values,
// so the diamond bar keeps its 0 although the record now says 7.
TEST_F(RechargeTest, EveryFlaggedBarFollowsAnUpdate) {
    open();
    native::UserRecord u = rt().myself().record();
    u.wealth = 50000;
    u.gold = 300;
    u.diamond = 7;
    rt().myself().setRecord(u);
    rt().myself().setUpdatedFields({UD::USER_FIELD_WEALTH, UD::USER_FIELD_GOLD});
    theHallEventMgr().sendUiHandler(HallEventType::EVENT_USER_UPDATE);
    auto atlas = [&](const char* n) {
        return GameClientLibUtil::seekChildByName<engine::ui::TextAtlas>(dialog.get(), n)->getString();
    };
    EXPECT_EQ(atlas("wealth_atlas"), GameClientLibUtil::wealthConvertion(50000).value);
    EXPECT_EQ(atlas("vb_atlas"), "300");
    EXPECT_EQ(atlas("diamond_atlas"), "0");  // not flagged
}

// The dialog is made by module name and used through its contract, without being on a scene. A
// second showWith call replaces the panel of the first, so the list holds one child both times.
TEST_F(RechargeTest, TheModuleAnswersTheContractsOfItsCallers) {
    ASSERT_TRUE(engine::ModuleRegistry::instance().exists(RechargeLayer::kModule));
    auto node = engine::ModuleRegistry::instance().create<engine::Node>(RechargeLayer::kModule);
    auto contract = std::dynamic_pointer_cast<RechargeLayerContract>(node);
    ASSERT_TRUE(contract);
    contract->showWithWealth();
    auto layer = std::dynamic_pointer_cast<RechargeLayer>(node);
    ASSERT_EQ(layer->listPanel()->getChildrenCount(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<RechargeWealthPanel>(layer->listPanel()->getChildren().front()));
    contract->showWithDiamond();
    ASSERT_EQ(layer->listPanel()->getChildrenCount(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<RechargeDiamondPanel>(layer->listPanel()->getChildren().front()));
}

}  // namespace
}  // namespace hall::test
