/*
 * Checks the recharge rules without any screen: tables for the bonus badge, the way a package is
 * paid and the text of a pay result, then the states of a top-up. A top-up goes from a buy click
 * to a wanted package, a payment with an id, and finally a pay result and a credit in either
 * order. Expected texts mostly come from ClientString, so rewording a string does not break the
 * rows.
 */
#include <gtest/gtest.h>

#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/ui/shop/RechargeRules.h"
#include "tests/hall/HallFixture.h"

namespace hall::test {
namespace {

using nlohmann::json;
using namespace RechargeRules;
using namespace HallConstants;

TEST(RechargeBadge, DigitsPickTheUnitAndTheShownNumber) {
    // Null, zero, an empty string, a negative number and a string with other characters in it
    // expect the default Badge.
    struct Case {
        json bonus;
        Badge want;
    } cases[] = {
        {json(), {}},
        {json("0"), {}},
        {json(0), {}},
        {json(""), {}},
        {json("12a"), {}},
        {json(-5), {}},
        {json("500"), {true, BadgeUnit::None, "500"}},
        {json(30), {true, BadgeUnit::None, "30"}},
        {json("2500"), {true, BadgeUnit::Thousand, "2.5"}},
        {json("35000"), {true, BadgeUnit::TenThousand, "3.5"}},
        {json("50000"), {true, BadgeUnit::TenThousand, "5"}},
        {json("500000"), {true, BadgeUnit::TenThousand, "50"}},
        {json(1000000), {true, BadgeUnit::TenThousand, "100"}},
        {json("100000000"), {true, BadgeUnit::HundredMillion, "1"}},
        {json("123456789012"), {true, BadgeUnit::HundredMillion, "1234.5"}},
        // Beyond twelve digits every digit above the hundred millions stays.
        {json("1234567890123"), {true, BadgeUnit::HundredMillion, "12345.6"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bonusBadge(c.bonus), c.want) << c.bonus.dump();
    }
    EXPECT_STREQ(badgeUnitImage(BadgeUnit::Thousand), "images/Recharge3/blue_qian.png");
    EXPECT_STREQ(badgeUnitImage(BadgeUnit::HundredMillion), "images/Recharge3/blue_yi.png");
}

// The balance has to reach the price: 60 against 60 buys, 59 leads to a top-up. When vb is
// missing, empty or not a number, the package is sold for money, even with a balance of 1000.
TEST(RechargeRoad, VbPriceAgainstTheBalance) {
    struct Case {
        json package;
        int64_t gold;
        BuyRoad want;
    } cases[] = {
        {{{"vb", 60}}, 60, BuyRoad::VbPurchase},
        {{{"vb", 60}}, 59, BuyRoad::TopUp},
        {{{"vb", "300"}}, 300, BuyRoad::VbPurchase},
        {{{"vb", "300"}}, 0, BuyRoad::TopUp},
        {{{"vb", ""}}, 1000, BuyRoad::Money},
        {{{"price", 6}}, 1000, BuyRoad::Money},
        {{{"vb", "x"}}, 1000, BuyRoad::Money},
    };
    for (const auto& c : cases) EXPECT_EQ(buyRoad(c.package, c.gold), c.want) << c.package.dump() << " " << c.gold;
    // Zero decimals disappear from a number and from a string alike; a real fraction such as 6.5
    // stays.
    EXPECT_EQ(priceText(json(6)), "6");
    EXPECT_EQ(priceText(json("6.00")), "6");
    EXPECT_EQ(priceText(json(6.5)), "6.5");
}

// An empty message and an absent one are different input. For kPayFail an empty message gives the
// standard failure text, an absent one the failed-to-get-data text, and a filled one is shown as
// it is.
TEST(RechargePayText, CodeAndMessageGiveTheText) {
    using Show = PayOutcome::Show;
    const std::string failed = ClientString::get("STRING_FAILED_TO_GET_DATA");
    struct Case {
        int code;
        std::optional<std::string> message;
        // Set for the result of a replaced order, which has its own success text.
        bool replaced;
        Show show;
        std::string text;
    } cases[] = {
        {kPaySuccess, "", false, Show::Toast, ClientString::get("STRING_PAY_SUCCESS")},
        {kPaySuccess, std::nullopt, true, Show::Toast, ClientString::get("STRING_REPLACE_ORDER_SUCCESS")},
        {kPayCancel, "", false, Show::Box, ClientString::get("STRING_PAY_CANCEL")},
        {kPayFail, "", false, Show::Box, ClientString::get("STRING_PAY_FAIL")},
        {kPayFail, std::nullopt, false, Show::Box, failed},
        {kPayFail, "余额不足", false, Show::Box, "余额不足"},
        {kPayNetworkError, "", false, Show::Box, ClientString::get("STRING_PAY_NETWORK_ERROR")},
        {kPayProductionInforIncomplete, "", false, Show::Box,
         ClientString::get("STRING_PAY_PRODUCTION_INFOR_INCOMPLETE")},
        {kPayTimeOut, "", false, Show::Box, ""},
        {kPayInitSuccess, "", false, Show::Box, ""},
        {kPayInitFail, "", false, Show::Box, ""},
        {kPayRechargeSuccess, "", false, Show::Box, ""},
        {kPayNowPaying, std::nullopt, false, Show::NowPaying, ClientString::get("STRING_PAY_NOW_PAYING")},
    };
    for (const auto& c : cases) {
        const auto out = payOutcome(c.code, c.message, c.replaced);
        EXPECT_EQ(out.show, c.show) << c.code;
        EXPECT_EQ(out.text, c.text) << c.code;
        // Success and failure are each tied to one code, so a cancel or a time-out sets neither
        // flag.
        EXPECT_EQ(out.success, c.code == kPaySuccess) << c.code;
        EXPECT_EQ(out.failure, c.code == kPayFail) << c.code;
    }
}

class TopUpTest : public ::testing::Test {
protected:
    // A top-up of a 60-VB package paid through payment 7.
    void pending() {
        // The calls stand in the order a purchase makes them. The 7 given to paymentStarted is the
        // id a later payResult has to bring. A test may call this again, since startBuyClick
        // forgets what an earlier top-up wanted.
        t.startBuyClick();
        t.want({{"id", 201}, {"vb", 60}});
        t.raisePaying();
        t.paymentStarted(7);
    }
    TopUp t;
};

// Two things must meet in one call: the update is flagged as a VB change, and the balance is at
// least 60. The package is handed out once and then forgotten, so a later balance of 200 returns
// nothing.
TEST_F(TopUpTest, TheCreditThatCoversTheWantedPackageBuysItOnce) {
    pending();
    EXPECT_FALSE(t.creditArrived(false, 100));  // an update of another field
    EXPECT_FALSE(t.creditArrived(true, 59));    // not yet enough
    EXPECT_TRUE(t.payResult(7, kPaySuccess));   // the success alone buys nothing
    auto buy = t.creditArrived(true, 60);
    ASSERT_TRUE(buy);
    EXPECT_EQ((*buy)["id"], 201);
    EXPECT_FALSE(t.creditArrived(true, 200));
    EXPECT_FALSE(t.paying());
}

TEST_F(TopUpTest, AFailedOrCancelledPaymentEndsTheTopUp) {
    for (int code : {kPayFail, kPayCancel}) {
        pending();
        // True says that the result belongs to this payment, not that the payment went well.
        EXPECT_TRUE(t.payResult(7, code));
        EXPECT_FALSE(t.paying()) << code;
        EXPECT_FALSE(t.wanted()) << code;
        EXPECT_FALSE(t.creditArrived(true, 1000)) << code;
    }
    // A result that may still be charged keeps it waiting.
    pending();
    EXPECT_TRUE(t.payResult(7, kPayTimeOut));
    EXPECT_TRUE(t.creditArrived(true, 60));
}

// Ids 8 and 0 do not match the started payment 7. The false return tells the caller to leave the
// result alone, and the wanted package stays.
TEST_F(TopUpTest, OnlyItsOwnPaymentsResultCounts) {
    pending();
    EXPECT_FALSE(t.payResult(8, kPayCancel));
    EXPECT_FALSE(t.payResult(0, kPayCancel));
    EXPECT_TRUE(t.wanted());
}

// What decides is whether paymentStarted was called before the chooser closed.
TEST_F(TopUpTest, ClosingTheChooserEndsOnlyATopUpNotYetPaid) {
    // Closed before a channel was chosen: nothing is bought later.
    t.startBuyClick();
    t.want({{"vb", 60}});
    t.raisePaying();
    // No payment has an id yet, so closing ends the top-up and even 1000 VB buys nothing.
    t.chooserClosed();
    EXPECT_FALSE(t.creditArrived(true, 1000));
    // Closed while the payment runs: its credit still buys the package.
    pending();
    t.chooserClosed();
    EXPECT_TRUE(t.creditArrived(true, 60));
}

// A new click drops the old wish, so a credit that arrives late from the earlier payment does not
// buy a package the player has moved on from.
TEST_F(TopUpTest, ANewBuyClickForgetsTheWantedPackage) {
    pending();
    t.startBuyClick();
    EXPECT_FALSE(t.creditArrived(true, 1000));
}

// The listed name must be contained in the channel, not equal to it: "oppo" is found in
// "oppo_store2", while neither name occurs in "xiaomi".
TEST(RechargeChannels, AStoreNameMatchesAChannelThatContainsIt) {
    const json entry = {{"channels", {"huawei", "oppo"}}};
    EXPECT_TRUE(ConfigMgr::channelMatches(entry, "huawei", ConfigMgr::ChannelRule::Shop));
    EXPECT_TRUE(ConfigMgr::channelMatches(entry, "oppo_store2", ConfigMgr::ChannelRule::Shop));
    EXPECT_FALSE(ConfigMgr::channelMatches(entry, "xiaomi", ConfigMgr::ChannelRule::Shop));
}

}  // namespace
}  // namespace hall::test
