// The auction house and its four dialogs against answers the test gives.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/platform/Device.h"
#include "engine/text/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/ui/auction/AuctionHouseLayer.h"
#include "hall/uibehave_3/ui/auction/AuctionOrderInfoLayer.h"
#include "hall/uibehave_3/ui/auction/AuctionPurchaseLayer.h"
#include "hall/uibehave_3/ui/auction/AuctionSellOptionLayer.h"
#include "hall/uibehave_3/ui/auction/AuctionSellSuccessLayer.h"
#include "native/MessageBoxLayer.h"
#include "web_screen_fixture.h"

namespace hall::test {
namespace {

using nlohmann::json;
using Tab = AuctionHouseLayer::Tab;

// The paths serve twice: as keys for the answers the fixture gives, and to pick out the requests
// that were sent.
constexpr const char* kSearch = "/v2/Auction/AuctionItemsOrder";
constexpr const char* kMine = "/v2/Auction/MyAuctionItemsOrder";
constexpr const char* kPackage = "/v2/Auction/UserAuctionItems";
constexpr const char* kSell = "/v2/Auction/ItemAuction";
constexpr const char* kCancel = "/v2/Auction/ItemCancel";
constexpr const char* kBuy = "/v2/Auction/BuyProps";
// The id of the logged-in user. Listings belong to seller 9001 unless a test says otherwise, so by
// default they are someone else's.
constexpr int64_t kMe = 10001;

// A live listing: status 1 is selling, and the expiry lies an hour ahead of the clock. The code
// follows from the id, so 900 carries A100900. No buyer is set; tests that need a finished deal
// add DealerId themselves.
json listing(int64_t id, int64_t price = 600, int64_t seller = 9001) {
    return {{"ItemAuctionId", id},
            {"ItemAuctionCode", "A" + std::to_string(100000 + id)},
            {"ItemAuctionName", "大喇叭"},
            {"AuctionCount", 2},
            {"AuctionPrice", price},
            {"AuctioneerId", seller},
            {"AuctioneerNickname", "牌桌高手"},
            {"AuctionStatus", 1},
            {"ExpireTime", static_cast<int64_t>(engine::Clock::time()) + 3600}};
}

// Wraps the records as a successful answer. A refusal is written out by the tests instead, with
// IsSuccess false and a Message.
json answerWith(json records) {
    return {{"IsSuccess", true}, {"Records", std::move(records)}};
}

class AuctionScreensTest : public WebScreenFixture {
protected:
    void SetUp() override {
        WebScreenFixture::SetUp();
        native::UserRecord u;
        u.id = kMe;
        u.nickname = "Alice";
        // The buying test prices its listings at exactly this amount and one above it.
        u.wealth = 50000;
        rt().myself().setRecord(u);
    }
    // Lets go of the house before the base class takes its own things down.
    void TearDown() override {
        house.reset();
        WebScreenFixture::TearDown();
    }
    void open() {
        house = AuctionHouseLayer::create();
        _scene->addChild(house);
        advance(1.0);
    }
    // Looks below root for a node by name and type. Rows share the names of their parts, so tests
    // pass the row itself as root to reach the right button or text.
    template <typename W = engine::Node>
    std::shared_ptr<W> at(engine::Node* root, const std::string& name) {
        return GameClientLibUtil::seekChildByName<W>(root, name);
    }
    std::string textAt(engine::Node* root, const std::string& name) {
        auto t = at<engine::ui::Text>(root, name);
        return t ? t->getString() : "<none>";
    }
    // False means hidden or not there at all, so a check for false does not prove that the node
    // exists.
    bool shown(engine::Node* root, const std::string& name) {
        auto n = at(root, name);
        return n && n->isVisible();
    }
    // Joins URL and body, so a test need not know which of them carries a parameter. With several
    // requests to one path it returns the first; with none, an empty string.
    std::string sentQuery(const std::string& path) const {
        for (const auto& r : sent)
            if (pathOf(r.url) == path) return r.url + " " + r.body;
        return {};
    }
    int sentTo(const std::string& path) const {
        int n = 0;
        for (const auto& p : sentPaths()) n += p == path ? 1 : 0;
        return n;
    }
    // Looks at the direct children of the house and returns the first of that type. Tests let a
    // dialog finish closing before they look for another of the same kind, or they could get the
    // old one.
    template <typename D>
    std::shared_ptr<D> childDialog() {
        for (const auto& c : house->getChildren())
            if (auto d = std::dynamic_pointer_cast<D>(c)) return d;
        return nullptr;
    }
    // Counts every sound effect played so far, whichever it is.
    size_t clicks() { return audio().effects.size(); }

    std::shared_ptr<AuctionHouseLayer> house;
};

TEST_F(AuctionScreensTest, PastingASharedTextSearchesItsCodeAndRowsAreNamedByListing) {
    answers[kSearch] = answerWith({listing(900), listing(901)}).dump();
    open();
    EXPECT_TRUE(house->tip()->isVisible());
    // A clipboard without a code sends nothing.
    engine::Device::setClipboardText("no code here ->123");
    // The clipboard has an arrow, but digits alone follow it, so there is no code to search for.
    tapIn(house.get(), "paste_btn");
    advance(0.1);
    EXPECT_EQ(sentTo(kSearch), 0);

    engine::Device::setClipboardText("订单号->A100900<-快来");
    tapIn(house.get(), "paste_btn");
    advance(0.1);
    ASSERT_EQ(sentTo(kSearch), 1);
    EXPECT_NE(sentQuery(kSearch).find("AuctionCode=A100900"), std::string::npos) << sentQuery(kSearch);
    EXPECT_EQ(house->codeBox()->getText(), "A100900");
    ASSERT_EQ(house->searchList()->getItems().size(), 2u);
    auto row = house->searchList()->getItems()[0];
    // The row is named after the listing id, not its position, so it can still be told apart once
    // other rows go.
    EXPECT_EQ(row->getName(), "auction_item_900");
    EXPECT_EQ(textAt(row.get(), "order_num_text"), "A100900");
    EXPECT_EQ(textAt(row.get(), "price_text"), "600");
    EXPECT_EQ(textAt(row.get(), "seller_id_text"), "9001");
    EXPECT_FALSE(house->tip()->isVisible());

    // A search that finds nothing keeps the rows and says so.
    answers[kSearch] = json{{"IsSuccess", false}, {"Message", "No offer with this code"}}.dump();
    house->codeBox()->setText("");
    tapIn(house.get(), "search_btn");
    advance(0.1);
    EXPECT_EQ(sentTo(kSearch), 2);
    EXPECT_NE(sentQuery(kSearch).find("AuctionCode="), std::string::npos);
    // The refused search leaves the two earlier rows in place; the server's message appears as a
    // toast.
    EXPECT_EQ(house->searchList()->getItems().size(), 2u);
    EXPECT_EQ(theHallDataMgr().toastMsg, "No offer with this code");
    EXPECT_EQ(clicks(), 0u) << "only closing plays the click";
}

TEST_F(AuctionScreensTest, MyListingsShowTheirStatesAndARevokeTurnsTheRowOverdue) {
    // Two finished deals seen from both sides: in the first the user sold to 10004, in the second
    // the user bought from 9001. The third listing is the user's own and still for sale.
    json sold = listing(2);
    sold["AuctionStatus"] = 2;
    sold["AuctioneerId"] = kMe;
    sold["DealerId"] = 10004;
    json bought = listing(3);
    bought["AuctionStatus"] = 2;
    bought["DealerId"] = kMe;
    json live = listing(1, 600, kMe);
    answers[kMine] = answerWith({live, sold, bought}).dump();
    answers[kCancel] = json{{"IsSuccess", true}}.dump();
    open();
    // Opening the tab is what requests the user's listings, so the answers have to be set before
    // it.
    house->onTabClick(Tab::Mine);
    advance(0.1);
    ASSERT_EQ(house->mineList()->getItems().size(), 3u);
    auto liveRow = house->mineList()->getItems()[0];
    auto soldRow = house->mineList()->getItems()[1];
    auto boughtRow = house->mineList()->getItems()[2];
    EXPECT_EQ(liveRow->getName(), "mine_auction_item_1");
    EXPECT_TRUE(shown(liveRow.get(), "state_selling"));
    EXPECT_TRUE(shown(liveRow.get(), "revoke_btn"));
    EXPECT_TRUE(shown(soldRow.get(), "state_sold"));
    EXPECT_FALSE(shown(soldRow.get(), "state_purchase"));
    EXPECT_TRUE(shown(boughtRow.get(), "state_purchase"));
    EXPECT_TRUE(shown(boughtRow.get(), "details_btn"));

    // Cancel in the box sends nothing; OK revokes and the row turns overdue.
    tapIn(liveRow.get(), "revoke_btn");
    ASSERT_TRUE(native::MessageBoxLayer::current());
    EXPECT_EQ(native::MessageBoxLayer::current()->getText(), ClientString::get("STRING_AUCTION_REVOKE_MSG"));
    native::MessageBoxLayer::current()->onCancelBtnClick();
    advance(0.1);
    // Tapping revoke only opens the box; the request waits for its OK button.
    EXPECT_EQ(sentTo(kCancel), 0);
    tapIn(liveRow.get(), "revoke_btn");
    native::MessageBoxLayer::current()->onOkBtnClick();
    advance(0.1);
    ASSERT_EQ(sentTo(kCancel), 1);
    EXPECT_NE(sentQuery(kCancel).find("AuctionId=1"), std::string::npos);
    EXPECT_EQ(theHallDataMgr().toastMsg, ClientString::get("STRING_AUCTION_REVOKE_SUCCESS_MSG"));
    // The same row object is checked before and after: the row is changed in place, not built anew
    // from a reloaded list.
    EXPECT_FALSE(shown(liveRow.get(), "state_selling"));
    EXPECT_FALSE(shown(liveRow.get(), "revoke_btn"));
    EXPECT_TRUE(shown(liveRow.get(), "state_overdue"));

    // Each party of a deal reads the other one.
    tapIn(soldRow.get(), "details_btn");
    advance(1.0);
    auto deal = childDialog<AuctionOrderInfoLayer>();
    ASSERT_TRUE(deal);
    EXPECT_EQ(textAt(deal.get(), "seller_tip"), ClientString::get("STRING_AUCTION_TRADER_PURCHASER") + "：");
    // The user is the seller of this deal, so the fields named for the seller show the purchaser,
    // 10004. In the deal below the user bought, and the same fields show seller 9001.
    EXPECT_EQ(textAt(deal.get(), "seller_id_text"), "10004");
    tapIn(deal.get(), "confirm_btn");
    advance(1.0);
    EXPECT_FALSE(deal->getParent());
    tapIn(boughtRow.get(), "details_btn");
    advance(1.0);
    deal = childDialog<AuctionOrderInfoLayer>();
    ASSERT_TRUE(deal);
    EXPECT_EQ(textAt(deal.get(), "seller_tip"), ClientString::get("STRING_AUCTION_TRADER_SELLER") + "：");
    EXPECT_EQ(textAt(deal.get(), "seller_id_text"), "9001");
}

TEST_F(AuctionScreensTest, BuyingAtTheWealthOwnedGoesOnAndAboveItLeadsToTheShop) {
    fakeLayer("hall.uibehave_3.ui.RechargeScene");
    // One listing costs exactly the 50000 the user owns, the other 50001. The comparison has to
    // let the equal price through.
    answers[kSearch] = answerWith({listing(900, 50000), listing(901, 50001)}).dump();
    answers[kBuy] = json{{"IsSuccess", true}}.dump();
    open();
    house->codeBox()->setText("A100900");
    house->onSearchBtnClick();
    advance(0.1);
    ASSERT_EQ(house->searchList()->getItems().size(), 2u);

    // Above the wealth owned: the box, whose OK opens the shop; the dialog ends.
    tapIn(house->searchList()->getItems()[1].get(), "buy_btn");
    advance(1.0);
    auto buy = childDialog<AuctionPurchaseLayer>();
    ASSERT_TRUE(buy);
    EXPECT_EQ(house->buyingId(), 901);
    tapIn(buy.get(), "confirm_btn");
    // The box appears at once, with no time advanced for an answer: the price is compared with the
    // known wealth before anything is sent.
    ASSERT_TRUE(native::MessageBoxLayer::current());
    EXPECT_EQ(native::MessageBoxLayer::current()->getText(), ClientString::get("STRING_WEALTH_NOT_ENOUGH_RECHARGE"));
    native::MessageBoxLayer::current()->onOkBtnClick();
    advance(1.0);
    EXPECT_EQ(madeNames(), std::vector<std::string>{"hall.uibehave_3.ui.RechargeScene"});
    EXPECT_FALSE(buy->getParent());
    // Turning to the shop ends the purchase without a request to buy.
    EXPECT_EQ(sentTo(kBuy), 0);

    // Exactly the wealth owned: bought; the row goes and the toast shows.
    tapIn(house->searchList()->getItems()[0].get(), "buy_btn");
    advance(1.0);
    buy = childDialog<AuctionPurchaseLayer>();
    ASSERT_TRUE(buy);
    // 50000 / 10000 is 5.00; the unit is not part of the text but a picture of its own beside it.
    EXPECT_EQ(textAt(buy.get(), "amount_text"), "5.00");
    EXPECT_TRUE(shown(buy.get(), "wan_img"));
    tapIn(buy.get(), "confirm_btn");
    advance(0.1);
    EXPECT_NE(sentQuery(kBuy).find("AuctionId=900"), std::string::npos);
    EXPECT_EQ(theHallDataMgr().toastMsg, ClientString::get("STRING_AUCTION_BUY_PROPS_SUCCESS"));
    // The bought row is taken out of the list without a new search, and the other one stays.
    ASSERT_EQ(house->searchList()->getItems().size(), 1u);
    EXPECT_EQ(house->searchList()->getItems()[0]->getName(), "auction_item_901");
    advance(1.0);
    EXPECT_FALSE(buy->getParent());
}

TEST_F(AuctionScreensTest, TheSellDialogClampsItsCountAndStepsItsPrice) {
    struct Case {
        int64_t stock;
        int adds;
        const char* shown;
        bool addEnabled, reduceEnabled;
    };
    // The count starts at 1. With a stock of 1 neither button has anywhere to go; with 3, two adds
    // reach the stock; with 150, 120 adds stop at 99, the most that one sale may hold.
    for (const Case& c :
         {Case{1, 2, "1", false, false}, Case{3, 2, "3", false, true}, Case{150, 120, "99", false, true}}) {
        auto sell =
            AuctionSellOptionLayer::createWithData({{"ItemId", 2}, {"ItemName", "大喇叭"}, {"ItemCount", c.stock}});
        _scene->addChild(sell);
        advance(1.0);
        // Calls the handler directly, so a disabled button does not hold back the surplus adds;
        // the handler has to stop at the limit itself.
        for (int i = 0; i < c.adds; ++i) sell->onAddBtnClick();
        EXPECT_EQ(sell->countText()->getString(), c.shown) << c.stock;
        EXPECT_EQ(sell->addBtn()->isEnabled(), c.addEnabled) << c.stock;
        EXPECT_EQ(sell->reduceBtn()->isEnabled(), c.reduceEnabled) << c.stock;
        sell->removeFromParent();
    }
    auto sell = AuctionSellOptionLayer::createWithData({{"ItemId", 2}, {"ItemName", "大喇叭"}, {"ItemCount", 20}});
    _scene->addChild(sell);
    advance(1.0);
    // Typing goes through the same limits as the buttons: 50 with 20 in stock becomes 20, and 0
    // becomes 1.
    sell->countEdit()->typeText("50");
    EXPECT_EQ(sell->countText()->getString(), "20");
    EXPECT_FALSE(sell->addBtn()->isEnabled());
    sell->countEdit()->typeText("0");
    EXPECT_EQ(sell->countText()->getString(), "1");
    EXPECT_FALSE(sell->reduceBtn()->isEnabled());
    // The box is emptied after each entry; the value in force is the one in countText.
    EXPECT_EQ(sell->countEdit()->getText(), "");

    EXPECT_EQ(sell->priceText()->getString(), "100000");
    sell->onPriceStep(0);
    // The first price of 100000 plus the first step of 500000.
    EXPECT_EQ(sell->priceText()->getString(), "600000");
    sell->priceEdit()->typeText("");
    EXPECT_EQ(sell->priceText()->getString(), "100000");
    // Zero is refused with a toast and the shown price stays. The empty entry before it was no
    // mistake: it brought back the first price.
    sell->priceEdit()->typeText("0");
    EXPECT_EQ(sell->priceText()->getString(), "100000");
    EXPECT_EQ(theHallDataMgr().toastMsg, ClientString::get("STRING_AUCTION_WRONG_PARAM"));
    sell->priceEdit()->typeText("9999999999");
    sell->onPriceStep(2);
    EXPECT_EQ(sell->priceText()->getString(), "9999999999") << "the steps stop at the cap";
}

TEST_F(AuctionScreensTest, ASaleShowsItsCodeWhoseCopyIsPastedBackIntoTheSearch) {
    // One item with three in stock and one with none, so both outcomes of the auction button can
    // be seen on one page.
    answers[kPackage] = answerWith({{{"ItemId", 2}, {"ItemName", "大喇叭"}, {"ItemCount", 3}},
                                    {{"ItemId", 27}, {"ItemName", "改名卡"}, {"ItemCount", 0}}})
                            .dump();
    answers[kSell] = json{{"IsSuccess", true}, {"ItemAuctionCode", "A101000"}}.dump();
    answers[kSearch] = answerWith({listing(1000, 100000, kMe)}).dump();
    open();
    house->onTabClick(Tab::Package);
    advance(0.1);
    auto cell = at(house->packageView().get(), "item_example_2");
    ASSERT_TRUE(cell);
    auto none = at(house->packageView().get(), "item_example_27");
    ASSERT_TRUE(none);
    // With a count of 0 the tap ends in a toast, before a sell dialog is made.
    tapIn(none.get(), "auction_btn");
    EXPECT_EQ(theHallDataMgr().toastMsg, ClientString::get("STRING_AUCTION_PACKAGE_ITEM_NO_ENOUGH"));
    EXPECT_FALSE(childDialog<AuctionSellOptionLayer>());

    tapIn(cell.get(), "auction_btn");
    advance(1.0);
    auto sell = childDialog<AuctionSellOptionLayer>();
    ASSERT_TRUE(sell);
    // One add takes the count from 1 to 2, which is the AuctionCount expected in the request; the
    // price stays at its initial 100000.
    sell->onAddBtnClick();
    tapIn(sell.get(), "confirm_btn");
    advance(0.1);
    const std::string body = sentQuery(kSell);
    EXPECT_NE(body.find("ItemId=2"), std::string::npos) << body;
    EXPECT_NE(body.find("Price=100000"), std::string::npos) << body;
    EXPECT_NE(body.find("AuctionCount=2"), std::string::npos) << body;
    // The answer has arrived by now, but the dialog needs more time to close before it leaves the
    // house.
    advance(1.0);
    EXPECT_FALSE(sell->getParent());
    auto code = childDialog<AuctionSellSuccessLayer>();
    ASSERT_TRUE(code);
    EXPECT_EQ(textAt(code.get(), "order_text"), "A101000");

    // Game id 0: the share text names the hall itself. Copying closes the
    // dialog and reloads the package.
    const int packageLoads = sentTo(kPackage);
    // The number of package loads was taken just before, after those of the tab and the sale, so
    // the one extra load checked below comes from closing this dialog.
    tapIn(code.get(), "copy_order_btn");
    advance(1.0);
    const std::string clip = engine::Device::getClipboardText();
    EXPECT_NE(clip.find(ClientString::get("STRING_CLIENT_NAME")), std::string::npos) << clip;
    EXPECT_NE(clip.find("->A101000"), std::string::npos) << clip;
    EXPECT_EQ(theHallDataMgr().toastMsg, ClientString::get("STRING_COPY_RIGHT"));
    EXPECT_FALSE(code->getParent());
    EXPECT_EQ(sentTo(kPackage), packageLoads + 1);

    // Completes the circle: the clipboard still holds the share text, and pasting it must find in
    // it the very code the sale returned.
    house->onTabClick(Tab::House);
    tapIn(house.get(), "paste_btn");
    advance(0.1);
    EXPECT_NE(sentQuery(kSearch).find("AuctionCode=A101000"), std::string::npos);
    EXPECT_EQ(house->searchList()->getItems().size(), 1u);
}

TEST_F(AuctionScreensTest, ASaleWithAnEmptyPriceSendsNothingAndARefusalStaysOpen) {
    answers[kSell] = json{{"IsSuccess", false}, {"Message", "Not enough items"}}.dump();
    open();
    auto sell = AuctionSellOptionLayer::createWithData({{"ItemId", 2}, {"ItemName", "大喇叭"}, {"ItemCount", 3}});
    house->addChild(sell, AuctionHouseLayer::kChildZ);
    advance(1.0);
    // Sets the shown text directly, because typing an empty price would bring back the first price
    // and the check at confirming would never be reached.
    sell->priceText()->setString("");
    sell->onConfirmBtnClick();
    advance(0.1);
    EXPECT_EQ(sentTo(kSell), 0);
    EXPECT_EQ(theHallDataMgr().toastMsg, ClientString::get("STRING_AUCTION_WRONG_PARAM"));
    sell->priceText()->setString("500");
    sell->onConfirmBtnClick();
    advance(0.1);
    EXPECT_EQ(sentTo(kSell), 1);
    ASSERT_TRUE(native::MessageBoxLayer::current());
    // The server's refusal is shown in a box, and the dialog stays open so that the user can
    // change the sale and try again.
    EXPECT_EQ(native::MessageBoxLayer::current()->getText(), "Not enough items");
    EXPECT_TRUE(sell->getParent());
    EXPECT_FALSE(childDialog<AuctionSellSuccessLayer>());
}

TEST_F(AuctionScreensTest, ClosingPlaysTheClickAndAnOutsideTouchClosesOnlyWhenNoEntryJustEnded) {
    open();
    // Leaves an entry in the code box that has just ended. The next touch outside counts as the
    // end of that entry and must not close the house.
    house->codeBox()->typeText("A1");
    tap(5, 5);
    advance(1.0);
    EXPECT_FALSE(house->isClosing()) << "the touch that ends an entry passes";
    // The same touch again, now with no entry before it, closes the house. Both touches together
    // have played one click, the one for closing.
    tap(5, 5);
    advance(1.0);
    EXPECT_TRUE(house->isClosing());
    EXPECT_FALSE(house->getParent());
    EXPECT_EQ(clicks(), 1u);
}

}  // namespace
}  // namespace hall::test
