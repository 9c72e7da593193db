/*
 * Runs tables of cases through the shop's item rules: which items are listed, what a cell shows,
 * the totals and buttons for a count, the count's range, refusals before a request and the answer
 * to a result code. The rules are plain functions, so each test passes in the login, balances and
 * switches as arguments and compares what comes back, often a whole struct. No scene or shared
 * state is set up, and the tests can run in any order.
 */
#include <gtest/gtest.h>

#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/ui/account/AccountRules.h"
#include "hall/uibehave_3/ui/shop/PropRules.h"
#include "native/Defines.h"

namespace hall::test {
namespace {

using namespace PropRules;

// A price of 0 means the item is not sold in that currency, so the two price arguments also choose
// which price rows and buttons it gets.
native::ItemPrototype item(int id, int64_t price, int64_t vbPrice, bool onsale = true) {
    native::ItemPrototype p;
    p.itemId = id;
    p.name = "item";
    p.price = price;
    p.vbPrice = vbPrice;
    p.onsale = onsale;
    return p;
}

TEST(PropRulesTest, TheShopListsOnSaleItemsAndTheRenameCardByItsOwnRule) {
    const int card = HallConstants::ITEM_RENAME_CARD;
    struct Case {
        int id;
        bool onsale, renameSwitch, wechat, listed;
    } cases[] = {
        {2, true, false, true, true},       // any other item on sale, whatever the login
        {2, false, true, false, false},     // never when not on sale
        {card, true, false, false, true},   // the rename card for a plain login
        {card, true, false, true, false},   // not for a WeChat login without the switch
        {card, true, true, true, true},     // with the switch every user sees it
        {card, false, true, false, false},  // not on sale: never
    };
    for (const auto& c : cases) {
        EXPECT_EQ(listed(item(c.id, 100, 0, c.onsale), c.renameSwitch, c.wechat), c.listed)
            << c.id << " " << c.onsale << c.renameSwitch << c.wechat;
    }
    // The user centre's package hides the card in both of the cases the shop differs on.
    EXPECT_TRUE(AccountRules::hidesRenameCard(true, false));
    EXPECT_TRUE(listsRenameCard(true, false));
}

TEST(PropRulesTest, ACellShowsTheWealthPriceElseTheVbPriceWithItsUnit) {
    struct Case {
        int64_t price, vbPrice;
        // In order: whether the wealth price is the one shown, the number as text, the unit drawn
        // beside it as an image, and whether the item can be bought.
        CellAmount amount;
    } cases[] = {
        {0, 10, {false, "10", AmountUnit::None, true}},
        {15000, 2, {true, "1.5", AmountUnit::TenThousand, true}},
        {9999, 0, {true, "9999", AmountUnit::None, true}},
        {50000, 50, {true, "5", AmountUnit::TenThousand, true}},
        {100000000, 0, {true, "1", AmountUnit::HundredMillion, true}},
        {0, 0, {false, "", AmountUnit::None, false}},  // sold for nothing: not buyable
    };
    // From 10000 up the number is divided by its unit: 15000 becomes "1.5" with the ten thousand
    // image, while 9999 stays whole with no image.
    for (const auto& c : cases) EXPECT_EQ(cellAmount(item(1, c.price, c.vbPrice)), c.amount) << c.price;
    EXPECT_STREQ(amountUnitImage(AmountUnit::TenThousand), "images/RechargeFull3/wan.png");
    EXPECT_STREQ(amountUnitImage(AmountUnit::None), "");
    // The id is padded with zeros to three digits; a longer one such as 1501 is kept in full.
    EXPECT_EQ(iconPath(2), "items/img/002.png");
    EXPECT_EQ(iconPath(1501), "items/img/1501.png");
}

TEST(PropRulesTest, PricesAreTotalsOfTheCountAndRedOverTheBalance) {
    const auto both = item(2, 2000, 2);
    const auto vbOnly = item(27, 0, 10);
    const auto wealthOnly = item(701, 100, 0);
    struct Case {
        const native::ItemPrototype* item;
        int count;
        int64_t wealth, gold;
        // Two slots, each holding shown, is VB, total and red. Wealth takes the first slot when
        // the item has a wealth price; a VB price alone moves up into it and leaves the second
        // empty.
        Prices prices;
    } cases[] = {
        {&both, 1, 2000, 1, {{true, false, 2000, false}, {true, true, 2, true}}},
        {&both, 3, 5999, 6, {{true, false, 6000, true}, {true, true, 6, false}}},
        {&vbOnly, 99, 0, 990, {{true, true, 990, false}, {}}},
        {&vbOnly, 2, 0, 19, {{true, true, 20, true}, {}}},
        {&wealthOnly, 5, 500, 0, {{true, false, 500, false}, {}}},
    };
    // A total equal to the balance is not red. Three at 2000 make 6000, red against 5999, while
    // three at 2 VB make 6, covered by a balance of 6.
    for (const auto& c : cases) EXPECT_EQ(prices(*c.item, c.count, c.wealth, c.gold), c.prices) << c.count;
    EXPECT_EQ(prices(item(3, 0, 0), 1, 0, 0), Prices{});

    // The first flag is the VB button and the second the wealth button; a lone VB button is
    // centred.
    EXPECT_EQ(buttons(both), (Buttons{true, true}));
    EXPECT_FALSE(buttons(both).centred());
    EXPECT_TRUE(buttons(vbOnly).centred());
    EXPECT_EQ(buttons(wealthOnly), (Buttons{false, true}));
    EXPECT_EQ(buttons(item(3, 0, 0)), (Buttons{false, false}));
}

TEST(PropRulesTest, TheCountStaysFromOneTo99) {
    // The flags after the number say whether it can still go up and whether it can go down. At 99
    // only down is left, at 1 only up, and a step past either end returns the same number.
    EXPECT_EQ(add(1), (Count{2, true, true}));
    EXPECT_EQ(add(98), (Count{99, false, true}));
    EXPECT_EQ(add(99), (Count{99, false, true}));
    EXPECT_EQ(reduce(2), (Count{1, true, false}));
    EXPECT_EQ(reduce(99), (Count{98, true, true}));
    EXPECT_EQ(reduce(1), (Count{1, true, false}));
    struct Case {
        const char* typed;
        Count count;
    } cases[] = {
        {"", {1, true, false}},   {"0", {1, true, false}},  {"1", {1, true, false}},
        {"5", {5, true, true}},   {"99", {99, false, true}}, {"x", {1, true, false}},
        {"4a", {1, true, false}}, {"123", {99, false, true}},
    };
    // Text that is not wholly a number gives 1, so "4a" is not read as 4. A number too large is
    // cut to 99.
    for (const auto& c : cases) EXPECT_EQ(typed(c.typed), c.count) << c.typed;
}

TEST(PropRulesTest, RefusalsBeforeSending) {
    const int horn = HallConstants::ITEM_BIG_HORN, card = HallConstants::ITEM_RENAME_CARD;
    struct Case {
        int id;
        int64_t wealth;
        bool android, wechat;
        Refusal refusal;
    } cases[] = {
        {horn, 299999, false, false, Refusal::BigHornWealth},
        {horn, 300000, false, false, Refusal::None},
        {card, 0, true, true, Refusal::WechatRenameCard},
        {card, 0, false, true, Refusal::None},  // iOS: bought like any item
        {card, 0, true, false, Refusal::None},
        {501, 0, true, true, Refusal::None},
    };
    // The big horn needs a wealth of at least 300000, with the limit itself accepted. The rename
    // card is refused only when Android and a WeChat login come together; item 501 passes under
    // that same pair.
    for (const auto& c : cases) EXPECT_EQ(refusal(c.id, c.wealth, c.android, c.wechat), c.refusal) << c.id << c.wealth;
    EXPECT_STREQ(refusalKey(Refusal::BigHornWealth), "STRING_NO_ENOUGH_WEALTH_BUY_BIG_HORN");
}

TEST(PropRulesTest, PurchaseResultsAndAnUnknownCode) {
    using namespace native::BuyItemResult;
    using Show = ResultAnswer::Show;
    struct Case {
        // An unlisted code such as 42 must still give the player a toast, with the code in its
        // text.
        int64_t code;
        // Changes the answer only for a VB shortage, where it decides which tab the recharge box
        // opens on.
        bool vbListed;
        Show show;
        std::string text;
        bool vbTab;
    } cases[] = {
        {BUY_ITEM_ERR_SUCCESS, true, Show::Success, "", false},
        {BUY_ITEM_ERR_CANT_FIND, true, Show::Toast, ClientString::get("STRING_ITEM_NO_FIND"), false},
        {BUY_ITEM_ERR_WEALTH_LOCKED, true, Show::Toast, ClientString::get("STRING_DEPOSIT_WEALTH_ERR_LOCKED"), false},
        {BUY_ITEM_ERR_DENYED, true, Show::Toast, ClientString::get("STRING_AUCTION_BUY_PROPS_FAIL"), false},
        {BUY_ITEM_ERR_NOT_ENOUGH_WEALTH, true, Show::RechargeBox, ClientString::get("STRING_WEALTH_NOT_ENOUGH_RECHARGE"),
         false},
        {BUY_ITEM_ERR_NOT_ENOUGH_VB, true, Show::RechargeBox, ClientString::get("STRING_VB_NOT_ENOUGH_RECHARGE"), true},
        // No VB package to buy: the wealth tab.
        {BUY_ITEM_ERR_NOT_ENOUGH_VB, false, Show::RechargeBox, ClientString::get("STRING_VB_NOT_ENOUGH_RECHARGE"),
         false},
        {42, true, Show::Toast, "购买失败，请稍后再试！（错误码：42）", false},
    };
    for (const auto& c : cases) {
        const ResultAnswer a = resultAnswer(c.code, c.vbListed);
        EXPECT_EQ(a.show, c.show) << c.code;
        EXPECT_EQ(a.text, c.text) << c.code;
        EXPECT_EQ(a.vbTab, c.vbTab) << c.code;
    }
}

}  // namespace
}  // namespace hall::test
