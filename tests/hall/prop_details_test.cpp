/*
 * Drives the item shop from the list of goods through the detail dialog to the outcome of a
 * purchase. A fixture prepares item prototypes, balances and platform, and each test then creates
 * a panel or dialog and works it by taps or direct handler calls. What would go to the server is
 * read from the recorded call log, and the reply is played back as a hall event. Results are
 * judged by the scene's children, the stored toast, the current message box and the analytics
 * entries. Much of this state outlives a single case, so loops clear whatever they check before
 * opening the next dialog.
 */
#include <gtest/gtest.h>

#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/ui/speaker/PlazaMeaasgeLayer.h"
#include "hall/uibehave_3/ui/shop/PropDetailsLayer.h"
#include "hall/uibehave_3/ui/rewards/ReceiveRewardsLayer.h"
#include "hall/uibehave_3/ui/shop/RechargeLayer.h"
#include "hall/uibehave_3/ui/shop/RechargePropPanel.h"
#include "hall/uibehave_3/ui/shop/RechargeScene.h"
#include "hall/uibehave_3/ui/account/RenameLayer.h"
#include "native/Defines.h"
#include "native/MessageBoxLayer.h"
#include "native/sdk/StandInPlugins.h"
#include "screen_fixture_test.h"

namespace hall::test {
namespace {

using namespace native::BuyItemResult;
using nlohmann::json;
namespace HE = HallEventType;

// `price` is the wealth price and `vbPrice` the VB price; zero means the item is not sold for that
// currency. A zero `mallid` makes a purchase go out as an item packet instead of a mall order. The
// image id equals the item id, so item 2 looks for picture 002.
native::ItemPrototype proto(int id, const std::string& name, int64_t price, int64_t vbPrice, int mallid,
                            bool onsale = true) {
    native::ItemPrototype p;
    p.itemId = id;
    p.name = name;
    p.intro = "intro";
    p.imageId = id;
    p.onBag = true;
    p.price = price;
    p.vbPrice = vbPrice;
    p.mallid = mallid;
    p.onsale = onsale;
    return p;
}

// The three goods cover the ways of paying: the horn takes either currency, the card VB only, and
// the flower wealth only without a mall id.
const native::ItemPrototype kHorn = proto(HallConstants::ITEM_BIG_HORN, "大喇叭", 2000, 2, 1002);
const native::ItemPrototype kCard = proto(HallConstants::ITEM_RENAME_CARD, "改名卡", 0, 10, 1003);
const native::ItemPrototype kFlower = proto(701, "鲜花", 100, 0, 0);

// `dialog` is a shared pointer so that a test can still question the dialog after it has left the
// scene; a null `getParent()` is how closing is detected.
class PropShopTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        engine::Device::setTargetPlatform(engine::TargetPlatform::Android);
        // Written before the context is built on the res directory, so the file is already there
        // whenever the context reads it.
        writeRes("recharge/vb.json", json{{"recharges", {{{"id", 101}, {"name", "60V币"}, {"price", 6}}}}}.dump());
        makeContext({(_root / "res").string()});
        setBalances(500000, 100);
        // Beyond the three shared goods: 501 has a long name and a price above ten thousand, 601
        // is off sale, and 801 is on sale without a price.
        rt().objectMgr().setItemPrototypes({{2, kHorn},
                                            {27, kCard},
                                            {501, proto(501, "金色头像框特别版", 15000, 0, 1501)},
                                            {601, proto(601, "星空主题", 0, 30, 1601, false)},
                                            {701, kFlower},
                                            {801, proto(801, "神秘礼盒", 0, 0, 0)}});
    }
    void TearDown() override {
        // Dropped before the base teardown, so this pointer does not keep the dialog alive beyond
        // it.
        dialog.reset();
        ScreenFixture::TearDown();
    }
    // `gold` is the balance that VB prices are compared with. The record is built anew on each
    // call, so fields not set here return to their defaults.
    void setBalances(int64_t wealth, int64_t gold) {
        native::UserRecord u;
        u.id = 1001;
        u.wealth = wealth;
        u.gold = gold;
        rt().myself().setRecord(u);
    }
    // Sets both the user plugin and the login type, so the runtime has a third-party account from
    // either side.
    void wechatLogin() {
        rt().sdkAgent().setUserPlugin(std::make_shared<native::sdk::StandInUserPlugin>(
            native::sdk::StandInUserPlugin::Setup{}));
        rt().plazaController().setLoginType(native::GlobalDef::LOGIN_T_THIRD_PLATFORM);
    }
    // Replaces the pointer but leaves an earlier dialog in the scene; callers remove that one
    // first. Time then moves on a second before the test touches anything.
    void open(const native::ItemPrototype& p) {
        dialog = PropDetailsLayer::create(p);
        _scene->addChild(dialog);
        advance(1.0);
    }
    template <typename W>
    std::shared_ptr<W> find(engine::Node* root, const std::string& name) {
        auto w = GameClientLibUtil::seekChildByName<W>(root, name);
        EXPECT_TRUE(w) << name;
        // A missing widget is recorded as a failure above, and an empty one is returned so the
        // caller's chained call does not dereference null. `W` must therefore be default
        // constructible.
        return w ? w : std::make_shared<W>();
    }
    std::shared_ptr<engine::ui::Text> text(const char* name) { return find<engine::ui::Text>(dialog.get(), name); }
    std::shared_ptr<engine::ui::Button> button(const char* name) {
        return find<engine::ui::Button>(dialog.get(), name);
    }
    // Taps the screen at the button's centre instead of calling its handler, so a disabled or
    // covered button behaves as it would for a player.
    void tapOn(engine::Node* root, const std::string& name) {
        auto b = find<engine::ui::Button>(root, name);
        const auto p = b->getWorldCenter();
        tap(p.x, p.y);
    }
    // Counts since the call log was last cleared, not since the dialog was opened.
    int sent(const char* method) { return static_cast<int>(rt().callLog().find("thePlazaSession", method).size()); }
    // Plays the server's reply. The `int64_t` parameter gives every code the same payload type,
    // whatever enum it came from.
    void answer(int event, int64_t code) {
        theHallEventMgr().send(event, code);
        advance(0);
    }
    // Looks at direct children of the scene only and returns the first match, so a leftover layer
    // of the same type would be found before a newer one.
    template <typename T>
    std::shared_ptr<T> onScene() {
        for (const auto& c : _scene->getChildren())
            if (auto t = std::dynamic_pointer_cast<T>(c)) return t;
        return nullptr;
    }
    // An absent toast and an empty one both read as "". The stored message stays until it is
    // reset.
    std::string toast() { return theHallDataMgr().toastMsg.value_or(""); }

    std::shared_ptr<PropDetailsLayer> dialog;
};

TEST_F(PropShopTest, ThePanelListsOnSaleItemsWithTheirPriceAndAnUnsellableOneDisabled) {
    auto panel = RechargePropPanel::create({900, 440});
    _scene->addChild(panel);
    advance(0.1);
    for (int id : {2, 27, 501, 701, 801}) EXPECT_TRUE(panel->seekByName("item_" + std::to_string(id))) << id;
    EXPECT_FALSE(panel->seekByName("item_601"));  // not on sale

    // The raw pointer stays valid because the panel's tree still owns the cell.
    auto cell = [&](int id) { return panel->seekByName("item_" + std::to_string(id)).get(); };
    // VB only: the VB icon and the VB price.
    EXPECT_EQ(find<engine::ui::TextAtlas>(cell(27), "price_text")->getString(), "10");
    EXPECT_EQ(find<engine::ui::ImageView>(cell(27), "vb_img")->getTextureFile(), "images/Misc3/vb_img.png");
    EXPECT_FALSE(find<engine::ui::Widget>(cell(27), "wan_img")->isVisible());
    // Fifteen thousand in wealth: 1.5 with the ten-thousands picture; a long name in the small font.
    EXPECT_EQ(find<engine::ui::TextAtlas>(cell(501), "price_text")->getString(), "1.5");
    // The node named `vb_img` holds the icon of whichever currency is shown, here wealth.
    EXPECT_EQ(find<engine::ui::ImageView>(cell(501), "vb_img")->getTextureFile(), "images/Misc3/wealth_img.png");
    EXPECT_TRUE(find<engine::ui::Widget>(cell(501), "wan_img")->isVisible());
    EXPECT_EQ(find<engine::ui::Text>(cell(501), "item_title")->getFontSize(), 20);
    EXPECT_NE(find<engine::ui::Text>(cell(2), "item_title")->getFontSize(), 20);
    EXPECT_FALSE(find<engine::ui::Widget>(cell(2), "extra_label")->isVisible());
    // No picture of its own: the default one.
    EXPECT_EQ(find<engine::ui::ImageView>(cell(801), "icon_img")->getTextureFile(), "images/Package3/default.png");
    EXPECT_EQ(find<engine::ui::ImageView>(cell(2), "icon_img")->getTextureFile(), "items/img/002.png");
    // Neither price: listed, but its button does nothing.
    EXPECT_FALSE(find<engine::ui::Button>(cell(801), "buy_btn")->isEnabled());
    EXPECT_FALSE(find<engine::ui::Widget>(cell(801), "price_text")->isVisible());
    EXPECT_EQ(find<engine::ui::Button>(cell(801), "buy_btn")->getTitleText(), "暂未出售");
    tapOn(cell(801), "buy_btn");
    EXPECT_FALSE(onScene<PropDetailsLayer>());

    tapOn(cell(27), "buy_btn");
    auto opened = onScene<PropDetailsLayer>();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->itemInfo().itemId, 27);
    const auto& log = rt().analyticsMgr().entries();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().event, "buy_item_btn_clicked");
    EXPECT_EQ(log.back().page, "recharge_layer");
    EXPECT_EQ(log.back().params.at("ItemId"), "27");
    EXPECT_EQ(log.back().params.at("ItemName"), "改名卡");
}

TEST_F(PropShopTest, TheRechargeDialogShowsTheItemPanelInItsListArea) {
    auto dlg = RechargeLayer::new_();
    dlg->showWithProps();
    const auto& kids = dlg->listPanel()->getChildren();
    // Fatal on purpose: `front()` below needs a child to exist.
    ASSERT_EQ(kids.size(), 1u);
    EXPECT_STREQ(kids.front()->getTypeName(), "RechargePropPanel");
    EXPECT_EQ(kids.front()->getContentSize().width, dlg->listPanel()->getContentSize().width);
    EXPECT_TRUE(kids.front()->seekByName("item_2"));
}

TEST_F(PropShopTest, TheRenameCardIsLeftOutForAWechatLoginUnlessTheSwitchIsSet) {
    wechatLogin();
    // The card is missing in just one of these combinations. Despite its name, setting the switch
    // lists the card, and on Windows it is listed without the switch.
    struct Case {
        engine::TargetPlatform platform;
        unsigned switches;
        bool listed;
    } cases[] = {
        {engine::TargetPlatform::Android, 0, false},
        {engine::TargetPlatform::Android, HallConstants::SWITCH_OPT_RENAMW_HIDE, true},
        {engine::TargetPlatform::Windows, 0, true},
    };
    for (const auto& c : cases) {
        engine::Device::setTargetPlatform(c.platform);
        rt().configMgr().setSwitchOptions(c.switches);
        // Created after the platform and switch are set, because the list is already filled when
        // `create` returns.
        auto panel = RechargePropPanel::create({900, 440});
        EXPECT_EQ(panel->seekByName("item_27") != nullptr, c.listed) << c.switches;
        EXPECT_TRUE(panel->seekByName("item_2"));
    }
}

TEST_F(PropShopTest, TheDialogShowsOnlyTheCurrenciesTheItemIsSoldFor) {
    // One wealth short of two horns: a single horn at 2000 is affordable, and the second brings
    // the total to 4000 and turns it red.
    setBalances(3999, 1);
    open(kHorn);
    EXPECT_EQ(text("price_text")->getString(), "2000");
    EXPECT_EQ(text("price_text_2")->getString(), "2");
    EXPECT_TRUE(text("or")->isVisible());
    EXPECT_GT(text("or")->getPositionX(), text("price_text")->getPositionX());
    EXPECT_TRUE(button("vb_purchase_btn")->isVisible());
    EXPECT_TRUE(button("purchase_btn")->isVisible());
    EXPECT_FALSE(button("reduce_btn")->isEnabled());
    EXPECT_TRUE(button("add_btn")->isEnabled());
    EXPECT_EQ(text("count_text")->getString(), "1");
    // 2 horns: 4000 wealth is more than 3999, 4 VB more than 1: both red.
    tapOn(dialog.get(), "add_btn");
    EXPECT_EQ(text("price_text")->getString(), "4000");
    EXPECT_EQ(text("price_text")->getTextColor(), (engine::Color4B{255, 0, 0, 255}));
    EXPECT_EQ(text("price_text_2")->getString(), "4");
    EXPECT_TRUE(button("reduce_btn")->isEnabled());
    tapOn(dialog.get(), "reduce_btn");
    EXPECT_EQ(text("price_text")->getTextColor(), (engine::Color4B{162, 90, 44, 255}));
    EXPECT_FALSE(button("reduce_btn")->isEnabled());
    dialog->removeFromParent();

    // VB only: the VB total first, no `or`, and the VB button in the middle.
    open(kCard);
    // The first price slot is not tied to wealth: with no wealth price it takes the VB total, and
    // its icon changes with it.
    EXPECT_EQ(text("price_text")->getString(), "10");
    EXPECT_EQ(find<engine::ui::ImageView>(text("price_text").get(), "img")->getTextureFile(), "images/Misc3/vb_img.png");
    EXPECT_FALSE(text("or")->isVisible());
    EXPECT_FALSE(text("price_text_2")->isVisible());
    EXPECT_FALSE(button("purchase_btn")->isVisible());
    auto panel = find<engine::ui::Widget>(dialog.get(), "bg_panel");
    EXPECT_FLOAT_EQ(button("vb_purchase_btn")->getPositionX(), panel->getContentSize().width / 2);
    dialog->removeFromParent();

    open(proto(801, "神秘礼盒", 0, 0, 0));
    EXPECT_FALSE(button("purchase_btn")->isVisible());
    EXPECT_FALSE(button("vb_purchase_btn")->isVisible());
}

TEST_F(PropShopTest, TheCountGoesFromOneTo99ByButtonsAndTheBox) {
    open(kCard);
    // Calls the handler directly, past the disabled button, so the limit must hold in the handler
    // itself. From 1, 98 calls reach 99 and the other 22 change nothing; 99 cards at 10 VB give
    // 990.
    for (int i = 0; i < 120; ++i) dialog->onAddBtnClick();
    EXPECT_EQ(text("count_text")->getString(), "99");
    EXPECT_FALSE(button("add_btn")->isEnabled());
    EXPECT_EQ(text("price_text")->getString(), "990");
    auto box = dialog->countEdit();
    struct Case {
        const char* typed;
        const char* count;
        bool add, reduce;
    } cases[] = {{"0", "1", true, false}, {"", "1", true, false}, {"7", "7", true, true}, {"99", "99", false, true}};
    for (const auto& c : cases) {
        // "began" blanks the label while the player types; "ended" turns the text into a count and
        // empties the box. Typing "0" after 99 gives 1, which enables add and disables reduce.
        dialog->countEditboxHandle("began", box.get());
        EXPECT_EQ(text("count_text")->getString(), "");
        box->setText(c.typed);
        dialog->countEditboxHandle("ended", box.get());
        EXPECT_EQ(text("count_text")->getString(), c.count) << c.typed;
        EXPECT_EQ(button("add_btn")->isEnabled(), c.add) << c.typed;
        EXPECT_EQ(button("reduce_btn")->isEnabled(), c.reduce) << c.typed;
        EXPECT_EQ(box->getText(), "");
    }
}

TEST_F(PropShopTest, APurchaseGoesToTheMallOrAsAnItemPacketAndASuccessLeavesTheDialogOpen) {
    open(kCard);
    dialog->onAddBtnClick();
    tapOn(dialog.get(), "vb_purchase_btn");
    // The order carries the mall id 1003, not item id 27, and the count of 2 left by the single
    // add.
    EXPECT_TRUE(rt().callLog().contains("thePlazaSession.SendBuyMallItem(1003, 2, 0)")) << rt().callLog().dump();
    EXPECT_TRUE(dialog->waiting());
    tapOn(dialog.get(), "vb_purchase_btn");  // covered by the indicator: nothing more is sent
    EXPECT_EQ(sent("SendBuyMallItem"), 1);

    answer(HE::EVENT_BUY_MALL, BUY_ITEM_ERR_SUCCESS);
    EXPECT_FALSE(dialog->waiting());
    auto reward = onScene<ReceiveRewardsLayer>();
    ASSERT_TRUE(reward);
    EXPECT_TRUE(dialog->getParent());
    EXPECT_EQ(text("count_text")->getString(), "2");
    const auto& log = rt().analyticsMgr().entries();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().event, "buy_item_result");
    EXPECT_EQ(log.back().page, "pro_details_layer");
    EXPECT_EQ(log.back().params.at("result"), "0");
    // Removed so that the search for a reward layer at the end can only find the one from the
    // flower purchase.
    reward->removeFromParent();

    // An answer of nobody's request here changes nothing.
    answer(HE::EVENT_BUY_MALL, BUY_ITEM_ERR_DENYED);
    EXPECT_TRUE(dialog->getParent());
    EXPECT_EQ(toast(), "");
    dialog->removeFromParent();

    open(kFlower);  // no mall id: an item packet
    tapOn(dialog.get(), "purchase_btn");
    // The text stops before the third argument, so its value is not checked.
    EXPECT_TRUE(rt().callLog().contains("thePlazaSession.SendBuyItemPacket(701, 1, "));
    answer(HE::EVENT_BUY_ITEM, BUY_ITEM_ERR_SUCCESS);
    EXPECT_TRUE(onScene<ReceiveRewardsLayer>());
}

TEST_F(PropShopTest, RefusalsBeforeSendingAreToastsAndTheDialogStays) {
    wechatLogin();
    // The horn needs 300000 wealth whichever currency pays: 299999 is refused even for VB, while
    // 300000 passes. The card has no such floor, as it is sent with zero wealth on iPhone; on
    // Android this login is refused.
    struct Case {
        native::ItemPrototype item;
        int64_t wealth;
        engine::TargetPlatform platform;
        const char* button;
        const char* toast;  // "" when sent
    } cases[] = {
        {kHorn, 299999, engine::TargetPlatform::Android, "vb_purchase_btn", "STRING_NO_ENOUGH_WEALTH_BUY_BIG_HORN"},
        {kHorn, 299999, engine::TargetPlatform::Android, "purchase_btn", "STRING_NO_ENOUGH_WEALTH_BUY_BIG_HORN"},
        {kHorn, 300000, engine::TargetPlatform::Android, "purchase_btn", ""},
        {kCard, 0, engine::TargetPlatform::Android, "vb_purchase_btn", "STRING_WECHAT_USER_BUY_RENAME_CARD"},
        {kCard, 0, engine::TargetPlatform::IPhone, "vb_purchase_btn", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.item.itemId) + " " + c.button);
        // Scene, toast and call log carry over between cases; without clearing them, an earlier
        // refusal or order would be counted again.
        _scene->removeAllChildren();
        theHallDataMgr().toastMsg.reset();
        rt().callLog().clear();
        engine::Device::setTargetPlatform(c.platform);
        // 100 VB covers both the horn at 2 and the card at 10, so a VB shortage cannot be what
        // decides a case.
        setBalances(c.wealth, 100);
        open(c.item);
        tapOn(dialog.get(), c.button);
        EXPECT_EQ(toast(), *c.toast ? ClientString::get(c.toast) : "");
        EXPECT_EQ(sent("SendBuyMallItem"), *c.toast ? 0 : 1);
        EXPECT_TRUE(dialog->getParent());
    }
}

TEST_F(PropShopTest, FailuresCloseTheDialogAndAShortfallLeadsToTheRechargeScene) {
    struct Case {
        int64_t code;
        const char* toast;   // a toast, or
        bool box;            // the recharge question
        RechargeScene::Tab tab;
    } cases[] = {
        {BUY_ITEM_ERR_CANT_FIND, "STRING_ITEM_NO_FIND", false, {}},
        {BUY_ITEM_ERR_DENYED, "STRING_AUCTION_BUY_PROPS_FAIL", false, {}},
        {BUY_ITEM_ERR_NOT_ENOUGH_WEALTH, "", true, RechargeScene::Tab::Wealth},
        {BUY_ITEM_ERR_NOT_ENOUGH_VB, "", true, RechargeScene::Tab::Vb},
        {77, "", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        _scene->removeAllChildren();
        theHallDataMgr().toastMsg.reset();
        // The fixture's 500000 wealth is above the horn's floor, so the order is sent and the
        // reply code alone decides the outcome.
        open(kHorn);
        tapOn(dialog.get(), "purchase_btn");
        answer(HE::EVENT_BUY_MALL, c.code);
        EXPECT_FALSE(dialog->waiting());
        if (*c.toast) {
            EXPECT_EQ(toast(), ClientString::get(c.toast));
        }
        // A code without a message of its own still gives a toast, which contains the number.
        if (c.code == 77) {
            EXPECT_NE(toast().find("77"), std::string::npos);
        }
        auto box = native::MessageBoxLayer::current();
        EXPECT_EQ(box != nullptr, c.box);
        // Accepting the question is what leads to the recharge scene; the tab checked below
        // depends on which currency fell short.
        if (box) box->onOkBtnClick();
        advance(1.0);
        EXPECT_FALSE(dialog->getParent());
        auto shop = onScene<RechargeScene>();
        EXPECT_EQ(shop != nullptr, c.box);
        if (shop) {
            EXPECT_EQ(shop->selectedTab(), c.tab);
        }
    }
    // With a recharge scene open, the question's OK selects its tab instead of opening another.
    _scene->removeAllChildren();
    auto shop = RechargeScene::new_();
    _scene->addChild(shop);
    open(kHorn);
    tapOn(dialog.get(), "purchase_btn");
    answer(HE::EVENT_BUY_MALL, BUY_ITEM_ERR_NOT_ENOUGH_VB);
    native::MessageBoxLayer::current()->onOkBtnClick();
    advance(1.0);
    EXPECT_EQ(shop->selectedTab(), RechargeScene::Tab::Vb);
    int shops = 0;
    // Each cast adds 1 or 0, so the sum is the number of recharge scenes in the scene.
    for (const auto& c : _scene->getChildren()) shops += std::dynamic_pointer_cast<RechargeScene>(c) != nullptr;
    EXPECT_EQ(shops, 1);
}

TEST_F(PropShopTest, TheSpeakerAndRenameDialogsBothOpenTheRealDialog) {
    auto speaker = PlazaMessageLayer::create();
    _scene->addChild(speaker);
    advance(1.0);
    speaker->onBuyHornBtnClick();
    auto opened = onScene<PropDetailsLayer>();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->itemInfo().itemId, HallConstants::ITEM_BIG_HORN);
    // Clears the horn's dialog, or the search below would return it in place of the rename card's.
    _scene->removeAllChildren();

    auto rename = RenameLayer::create();
    _scene->addChild(rename);
    advance(1.0);
    // The reply that the player has no rename card raises a question, and its OK opens the shop
    // dialog for that card.
    theHallEventMgr().send(HE::EVENT_MODIFY_NICKNAME, int64_t{native::UserDefine::MODIFY_NICKNAME_ERR_NO_ITEM});
    auto box = native::MessageBoxLayer::current();
    ASSERT_TRUE(box);
    box->onOkBtnClick();
    advance(0.5);
    opened = onScene<PropDetailsLayer>();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->itemInfo().itemId, HallConstants::ITEM_RENAME_CARD);
}

}  // namespace
}  // namespace hall::test
