// The auction house's rules: the order code in a pasted text, which state a
// row of my listings shows, the sell dialog's count and price, and the share
// text.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/ui/auction/AuctionRules.h"

namespace hall::test {
namespace {

namespace R = AuctionRules;

// A code is letters and then digits directly after the arrow, and it ends where the digits end:
// ->ab12cd34 gives ab12. A space after the arrow, a missing letter or a missing digit spoils that
// arrow, and the search goes on to the next, so ->12 then ->Xy9 gives Xy9.
TEST(AuctionRules, TheOrderCodeIsTheFirstArrowFollowedByLettersAndDigits) {
    struct Case {
        const char* text;
        std::optional<std::string> code;
    };
    const std::vector<Case> cases{
        {"订单号->AB123<-，快来买", "AB123"},
        {"订单号->AB123", "AB123"},
        {"->ab12cd34<-", "ab12"},
        {"AB123 with no arrow", std::nullopt},
        {"->123<-", std::nullopt},
        {"->AB<-", std::nullopt},
        {"-> AB123", std::nullopt},
        {"->12 then ->Xy9<-", "Xy9"},
        {"->", std::nullopt},
        {"", std::nullopt},
        {"->Ａ123", std::nullopt},  // a full-width letter is no ASCII letter
    };
    for (const auto& c : cases) EXPECT_EQ(R::orderCodeIn(c.text), c.code) << c.text;
}

// Selling needs an expiry after now and overdue one before it, so at the very second of expiry a
// row shows neither and cannot be revoked. A cancelled row looks overdue even with 100 seconds
// left. A sold row reads as sold to its seller and as purchase to its buyer, with details for
// both.
TEST(AuctionRules, RowStatesFollowTheStateTheClockAndWhoTheUserIs) {
    using HallConstants::AUCTION_ITEM_STATE_CANCEL;
    using HallConstants::AUCTION_ITEM_STATE_NO_SELL;
    using HallConstants::AUCTION_ITEM_STATE_SELLING;
    using HallConstants::AUCTION_ITEM_STATE_SOLD;
    constexpr int64_t me = 7, other = 8, now = 1000;
    struct Case {
        const char* what;
        int64_t status, expire, seller, buyer;
        R::RowLook look;  // selling, overdue, sold, purchase, details, revoke
    };
    const std::vector<Case> cases{
        {"selling before expiry", AUCTION_ITEM_STATE_SELLING, now + 1, me, 0, {true, false, false, false, false, true}},
        {"selling at expiry", AUCTION_ITEM_STATE_SELLING, now, me, 0, {false, false, false, false, false, false}},
        {"selling after expiry", AUCTION_ITEM_STATE_SELLING, now - 1, me, 0, {false, true, false, false, false, false}},
        {"cancelled", AUCTION_ITEM_STATE_CANCEL, now + 100, me, 0, {false, true, false, false, false, false}},
        {"sold, as seller", AUCTION_ITEM_STATE_SOLD, now + 100, me, other, {false, false, true, false, true, false}},
        {"sold, as buyer", AUCTION_ITEM_STATE_SOLD, now + 100, other, me, {false, false, false, true, true, false}},
        {"not selling", AUCTION_ITEM_STATE_NO_SELL, now + 100, me, 0, {}},
        {"unknown state", 9, now + 100, me, 0, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(R::rowLook(c.status, c.expire, now, c.seller, c.buyer, me), c.look) << c.what;
}

// The limit is the smaller of the stock and 99: 50 typed with 20 in stock gives 20, 99 typed with
// 150 gives 99. Text that is no number gives 1, and so does one too long for 64 bits, which does
// not jump to the limit.
TEST(AuctionRules, TypedCountsAreClampedToOneAndTheStockAtMostNinetyNine) {
    struct Case {
        const char* typed;
        int64_t stock, count;
    };
    const std::vector<Case> cases{
        {"", 5, 1},      {"0", 5, 1},  {"-3", 5, 1},
        {"ab", 5, 1},    {"3", 5, 3},  {"50", 20, 20},
        {"99", 150, 99}, {"12", 1, 1}, {"99999999999999999999", 150, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(R::typedCount(c.typed, c.stock), c.count) << c.typed << "/" << c.stock;
    EXPECT_EQ(R::countLimit(1), 1);
    EXPECT_EQ(R::countLimit(3), 3);
    EXPECT_EQ(R::countLimit(150), 99);
}

TEST(AuctionRules, PricesAreWholeNumbersFromOneToTheCapAndStepsStopThere) {
    struct Typed {
        const char* typed;
        std::optional<int64_t> price;
    };
    // Unlike a count, a price too long for 64 bits becomes the cap. An empty text means the first
    // price, while zero, signs, points and letters give no price.
    const std::vector<Typed> typed{
        {"", R::kFirstPrice},
        {"0", std::nullopt},
        {"000", std::nullopt},
        {"1", 1},
        {"600", 600},
        {"9999999999", R::kMaxPrice},
        {"99999999999999999999999", R::kMaxPrice},
        {"12a", std::nullopt},
        {"-5", std::nullopt},
        {"1.5", std::nullopt},
    };
    for (const auto& c : typed) EXPECT_EQ(R::typedPrice(c.typed), c.price) << c.typed;

    // Each step once from the first price, then steps up to and past the cap.
    EXPECT_EQ(R::steppedPrice(R::kFirstPrice, R::kPriceSteps[0]), 600000);
    EXPECT_EQ(R::steppedPrice(R::kFirstPrice, R::kPriceSteps[1]), 1100000);
    EXPECT_EQ(R::steppedPrice(R::kFirstPrice, R::kPriceSteps[2]), 5100000);
    EXPECT_EQ(R::steppedPrice(R::kMaxPrice - 1, R::kPriceSteps[2]), R::kMaxPrice);
    // Adding the step to INT64_MAX would overflow a signed integer, so the cap must take effect
    // without that sum being formed.
    EXPECT_EQ(R::steppedPrice(INT64_MAX, R::kPriceSteps[2]), R::kMaxPrice);

    // What a sale sends: nothing for an empty, zero or too large text.
    EXPECT_EQ(R::sellPrice("100000"), 100000);
    // Stricter than typedPrice: an empty text does not stand for the first price, and 10000000000,
    // one above the cap, is refused rather than lowered.
    EXPECT_EQ(R::sellPrice(""), std::nullopt);
    EXPECT_EQ(R::sellPrice("0"), std::nullopt);
    EXPECT_EQ(R::sellPrice("10000000000"), std::nullopt);
    EXPECT_EQ(R::sellCount("3", 3), 3);
    // A count above the stock is likewise refused here, not clamped as it is while typing.
    EXPECT_EQ(R::sellCount("4", 3), std::nullopt);
    EXPECT_EQ(R::sellCount("", 3), std::nullopt);
}

TEST(AuctionRules, TheShareTextCarriesTheCodeAfterAnArrowSoPasteFindsItAgain) {
    const std::string text = R::shareText(ClientString::get("STRING_AUCTION_ITEM_TEXT"), "保皇", "A101000");
    EXPECT_NE(text.find("->A101000"), std::string::npos) << text;
    EXPECT_NE(text.find("保皇"), std::string::npos) << text;
    // No dollar sign left over means that both placeholders were filled in.
    EXPECT_EQ(text.find('$'), std::string::npos) << text;
    EXPECT_EQ(R::orderCodeIn(text), "A101000");
    // A placeholder is replaced at each place it occurs, not just the first.
    EXPECT_EQ(R::shareText("$GameName$ $GameName$ $OrderNumber$", "G", "C1"), "G G C1");
}

// Below ten thousand the number stands as it is; above that it is divided and given two decimals:
// 120000 / 10000 is 12.00, 300000000 / 100000000 is 3.00.
TEST(AuctionRules, RowPricesShowInTenThousandsAndHundredMillions) {
    EXPECT_EQ(R::priceText(600), "600");
    EXPECT_EQ(R::priceText(120000), "12.00万");
    EXPECT_EQ(R::priceText(300000000), "3.00亿");
}

}  // namespace
}  // namespace hall::test
