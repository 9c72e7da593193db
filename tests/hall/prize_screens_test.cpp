// The prize screens against answers the test gives: the exchange centre's
// paging and exchange road, the prize details, the prize claim and the
// addressee form.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/text/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/prizes/AddresseeInfoLayer.h"
#include "hall/uibehave_3/ui/account/BindMobileLayer.h"
#include "hall/uibehave_3/ui/prizes/BindTipLayer.h"
#include "hall/uibehave_3/ui/prizes/ExchangeLayer.h"
#include "hall/uibehave_3/ui/prizes/PrizeDetailLayer.h"
#include "hall/uibehave_3/ui/rewards/ReceiveRewardsLayer.h"
#include "native/MessageBoxLayer.h"
#include "native/Runtime.h"
#include "web_screen_fixture.h"

namespace hall::test {
namespace {

using nlohmann::json;
using Tab = ExchangeLayer::Tab;

// Request paths. They key the prepared answers and are what count() looks for among the requests
// sent.
constexpr const char* kCatalogue = "/v2/Prize/PrizeTemplateList";
constexpr const char* kMine = "/v2/Prize/MyPrizeList";
constexpr const char* kLog = "/v2/Prize/PrizeExchangeLogList";
constexpr const char* kTicketExchange = "/v2/Prize/PrizeTicketExchange";
constexpr const char* kClaim = "/v2/Prize/PrizeExchange";

// By default a template is open for exchange and in stock. The name is built from the id, and the
// exchange questions checked further down rely on that: id 4 gives "奖品4".
json templ(int id, int type, int price, int allow = 1, int stock = 1) {
    return {{"PrizeTemplateId", id}, {"PrizeName", "奖品" + std::to_string(id)},
            {"PrizeType", type},     {"ExchangePrice", price},
            {"AllowDraw", allow},    {"StockStatus", stock}};
}

// The total is given apart from the items, so a test can announce 45 items while handing over 20.
std::string page(const json& items, int total, int index) {
    return json{{"IsSuccess", true}, {"Items", items}, {"TotalNum", total}, {"CurrentPageIndex", index}}.dump();
}

// Supplies the prize screens with resource files, a user and prepared answers. The answers are
// looked up by path, and a path without one stands for a transport failure.
class PrizeScreensTest : public WebScreenFixture {
protected:
    void SetUp() override {
        WebScreenFixture::SetUp();
        // Only award 1 has a picture of its own here; other templates fall back on the picture of
        // their type.
        writeRes("award/award.json",
                 R"({"awards": [{"id": 1, "imagePath": "images/Award/phone_fare_10.png", "hot": true}]})");
        writeRes("prize/prizes.json", R"({"prizes": [{"prizeId": 2, "img": "images/Prize/pillow.png"}]})");
        // The places differ in number on purpose of the checks: two cities against one, and two
        // districts against one, so a test can tell from the row count which list is shown.
        writeRes("config/Geography.json", R"({"Countries": [{"Name": "中国", "Provinces": [
            {"Name": "山东省", "Cities": [{"Name": "济南市", "Districts": [{"Name": "历下区"}, {"Name": "市中区"}]},
                                          {"Name": "青岛市", "Districts": [{"Name": "崂山区"}]}]},
            {"Name": "北京市", "Cities": [{"Name": "北京市", "Districts": [{"Name": "海淀区"}]}]}]}]})");
        // The default user can pay for an exchange of up to 200 tickets and has a bound phone;
        // tests that need another one call setMe().
        native::UserRecord u;
        u.id = 10001;
        u.awardTicket = 200;
        u.bindMobile = true;
        rt().myself().setRecord(u);
    }
    // The centre is let go and open message boxes are cancelled before the base class takes its
    // part down, so nothing of this test stays current for the next. The loop relies on a cancel
    // making the box no longer the current one.
    void TearDown() override {
        centre.reset();
        while (auto box = native::MessageBoxLayer::current()) box->onCancelBtnClick();
        WebScreenFixture::TearDown();
    }
    // Replaces the whole record, so whatever is not set here returns to its default. The tests
    // call it before opening the screen that reads it.
    void setMe(int64_t tickets, bool bound) {
        native::UserRecord u;
        u.id = 10001;
        u.awardTicket = tickets;
        u.bindMobile = bound;
        rt().myself().setRecord(u);
    }
    // The centre on its award tab, its first page answered.
    void openCentre(const json& templates, int total = -1) {
        // A negative total means "as many as the items given". The answer must be in place before
        // the centre is shown, as opening the tab sends the first request.
        answers[kCatalogue] = page(templates, total < 0 ? static_cast<int>(templates.size()) : total, 1);
        centre = ExchangeLayer::create();
        centre->showWithAward();
        _scene->addChild(centre);
        advance(1.0);
    }
    // Counts since the last sent.clear(), which is why loops over several cases empty that list
    // between them.
    size_t count(const std::string& path) const {
        size_t n = 0;
        for (const auto& p : sentPaths()) n += p == path;
        return n;
    }
    // Cells are named by template id on the award tab, by PrizeId on the prize tab and by row
    // number on the record tab. Searching inside one tab's list keeps the equal names apart.
    std::shared_ptr<engine::Node> cell(Tab tab, const std::string& name) {
        return GameClientLibUtil::seekChildByName(centre->list(tab).get(), name);
    }
    template <typename T>
    std::shared_ptr<T> in(const std::shared_ptr<engine::Node>& root, const char* name) {
        return GameClientLibUtil::seekChildByName<T>(root.get(), name);
    }
    // Looks at direct children only, first of the scene and then of the centre, since a dialog may
    // hang on either. It returns the first match or null, and works without a centre too.
    template <typename T>
    std::shared_ptr<T> onScene() {
        for (const auto& c : _scene->getChildren()) {
            if (auto t = std::dynamic_pointer_cast<T>(c)) return t;
        }
        if (centre) {
            for (const auto& c : centre->getChildren()) {
                if (auto t = std::dynamic_pointer_cast<T>(c)) return t;
            }
        }
        return nullptr;
    }
    // No toast reads as an empty text, so comparing with "" checks that none was shown.
    std::string toast() const { return theHallDataMgr().toastMsg.value_or(""); }
    // Forgets the stored text as well as the layer; otherwise a later check could pass on the
    // toast of an earlier step.
    void clearToast() {
        theHallDataMgr().toastMsg.reset();
        for (const auto& c : _scene->getChildren()) {
            if (c->getName() == "ToastLayer") c->removeFromParent();
        }
    }

    // Null until openCentre() is called. Tests that create a centre of their own leave it so, and
    // the helpers reading its lists must not be used there.
    std::shared_ptr<ExchangeLayer> centre;
};

// --- The centre's pages -------------------------------------------------------------

TEST_F(PrizeScreensTest, TheCentreOpensItsTabTheSameWayBeforeOrAfterItIsAdded) {
    // Runs both orders, emptying the request list each time. Exactly one request is expected: a
    // centre that asked both when told its tab and when entering the scene would give 2.
    for (bool before : {true, false}) {
        sent.clear();
        answers[kCatalogue] = page(json::array({templ(1, 5, 100)}), 1, 1);
        auto c = ExchangeLayer::create();
        if (before) c->showWithAward();
        _scene->addChild(c);
        if (!before) c->showWithAward();
        advance(1.0);
        EXPECT_EQ(count(kCatalogue), 1u) << before;
        EXPECT_EQ(c->openTab(), Tab::Award) << before;
        EXPECT_TRUE(GameClientLibUtil::seekChildByName(c->list(Tab::Award).get(), "item_example_1")) << before;
        c->removeFromParent();
    }
}

// The lottery wheel opens the registered centre through its prize contract,
// on the user's own prizes.
TEST_F(PrizeScreensTest, TheRegisteredCentreOpensOnTheUsersPrizesForTheWheel) {
    // Created by its registered name and known only as a node, then reached through the contract,
    // so this fails if either the registration or the interface is lost.
    auto node = engine::ModuleRegistry::instance().create<engine::Node>("hall.uibehave_3.ui.ExchangeLayer");
    auto contract = std::dynamic_pointer_cast<ExchangePrizeContract>(node);
    ASSERT_TRUE(contract);
    contract->showWithPrize();
    _scene->addChild(node);
    advance(1.0);
    EXPECT_EQ(std::dynamic_pointer_cast<ExchangeLayer>(node)->openTab(), Tab::Prize);
}

TEST_F(PrizeScreensTest, PagesAreAskedForOnceEachUntilTheLastOne) {
    json first = json::array(), second = json::array();
    for (int i = 1; i <= 20; ++i) first.push_back(templ(i, 1, 10));
    // A total of 45 at twenty a page makes three pages; the two further ones are prepared below,
    // each before the scroll that asks for it.
    openCentre(first, 45);
    EXPECT_EQ(centre->paging(Tab::Award).total, 3);
    EXPECT_EQ(theHallDataMgr().TotalPageIndex, 3);
    for (int i = 21; i <= 40; ++i) second.push_back(templ(i, 1, 10));
    answers[kCatalogue] = page(second, 45, 2);
    // Time does not advance between these two events, so the second finds the request for page 2
    // unanswered and must not send another: the count goes from 1 to 2, not 3.
    centre->onListEvent(Tab::Award, engine::ui::ScrollView::EventType::SCROLL_TO_BOTTOM);
    centre->onListEvent(Tab::Award, engine::ui::ScrollView::EventType::SCROLL_TO_BOTTOM);  // still out
    advance(0.1);
    EXPECT_EQ(count(kCatalogue), 2u);
    EXPECT_EQ(centre->paging(Tab::Award).cur, 2);
    EXPECT_EQ(centre->paging(Tab::Award).bef, 1);
    EXPECT_TRUE(cell(Tab::Award, "item_example_40"));
    answers[kCatalogue] = page(json::array({templ(41, 1, 10)}), 45, 3);
    centre->onListEvent(Tab::Award, engine::ui::ScrollView::EventType::SCROLL_TO_BOTTOM);
    advance(0.1);
    // The current page is now the last of three, so reaching the bottom again sends nothing.
    centre->onListEvent(Tab::Award, engine::ui::ScrollView::EventType::SCROLL_TO_BOTTOM);
    advance(0.1);
    EXPECT_EQ(count(kCatalogue), 3u) << "nothing after the last page";
    // Pages are added to the cells already there: 20 + 20 + 1.
    EXPECT_EQ(centre->list(Tab::Award)->getInnerChildren().size(), 41u);

    // Forty items are two pages, none is none: no next page is asked for.
    for (int total : {40, 0}) {
        sent.clear();
        answers[kCatalogue] = page(json::array(), total, 1);
        centre->onPageBtnClick(Tab::Award);
        advance(0.1);
        centre->onListEvent(Tab::Award, engine::ui::ScrollView::EventType::SCROLL_TO_BOTTOM);
        advance(0.1);
        // With 40 the first page is not the last, so the reopening and the scroll make two
        // requests. With 0 there are no pages and the reopening's request stays alone.
        EXPECT_EQ(count(kCatalogue), total == 40 ? 2u : 1u) << total;
    }
}

TEST_F(PrizeScreensTest, AFailedNextPageStopsPagingUntilATabOpensAgain) {
    json first = json::array();
    for (int i = 1; i <= 20; ++i) first.push_back(templ(i, 1, 10));
    openCentre(first, 45);
    // The answer arrives but refuses, so its own message is what the toast must show.
    answers[kCatalogue] = R"({"IsSuccess": false, "Message": "忙"})";
    centre->onListEvent(Tab::Award, engine::ui::ScrollView::EventType::SCROLL_TO_BOTTOM);
    advance(0.1);
    EXPECT_EQ(toast(), "忙");
    EXPECT_EQ(centre->list(Tab::Award)->getInnerChildren().size(), 20u) << "the cells stay";
    centre->onListEvent(Tab::Award, engine::ui::ScrollView::EventType::SCROLL_TO_BOTTOM);
    advance(0.1);
    // The opening and the failed page. The scroll after the failure adds nothing, though pages 2
    // and 3 were not loaded; this keeps a list resting at its bottom from asking over and over.
    EXPECT_EQ(count(kCatalogue), 2u);
    answers[kCatalogue] = page(first, 45, 1);
    centre->onPageBtnClick(Tab::Award);
    advance(0.1);
    centre->onListEvent(Tab::Award, engine::ui::ScrollView::EventType::SCROLL_TO_BOTTOM);
    // The opening, the failed page, the reopening and the new page 2. The last one is counted
    // without advancing the clock, as a request is recorded when it is sent.
    EXPECT_EQ(count(kCatalogue), 4u) << "a reopened tab pages from 1 again";
}

// The first opening shows template 1 and the later award answer holds template 7, so the cells
// tell which answer was used.
TEST_F(PrizeScreensTest, AnAnswerOfAnOlderOpeningOrAnotherTabIsDropped) {
    openCentre(json::array({templ(1, 1, 10)}));
    answers[kCatalogue] = page(json::array({templ(7, 1, 10)}), 1, 1);
    answers[kLog] = page(json::array({{{"PrizeName", "话费"}, {"PrizeExchangeTime", 0}, {"PrizeStatus", 1}}}), 1, 1);
    // Both requests leave before either is answered. By then the award tab is no longer the open
    // one, so its answer must be thrown away while the records are filled.
    centre->onPageBtnClick(Tab::Award);   // its answer is still out when...
    centre->onPageBtnClick(Tab::Record);  // ...the records open
    advance(0.1);
    EXPECT_TRUE(cell(Tab::Award, "item_example_1")) << "the award list kept its page";
    EXPECT_FALSE(cell(Tab::Award, "item_example_7"));
    EXPECT_TRUE(cell(Tab::Record, "item_example_1"));
    EXPECT_EQ(theHallDataMgr().CurPageIndex, 1);
}

TEST_F(PrizeScreensTest, CellsShowStockPriceAndWhetherTheyMayBeExchanged) {
    // Template 1 can be exchanged, 2 is in stock but not open for exchange, and 3 is open but out
    // of stock; the two reasons for a locked button look different.
    openCentre(json::array({templ(1, 5, 25000), templ(2, 0, 9999, 0, 1), templ(3, 6, 100, 1, 0)}));
    auto one = std::dynamic_pointer_cast<engine::ui::Widget>(cell(Tab::Award, "item_example_1"));
    ASSERT_TRUE(one);
    // Large prices are shown in units of ten thousand beside the unit picture: 25000 becomes 2.50.
    // The 9999 of the next cell stays as it is and hides that picture.
    EXPECT_EQ(in<engine::ui::Text>(one, "price_text")->getString(), "2.50");
    EXPECT_TRUE(in<engine::Node>(one, "wan_img")->isVisible());
    EXPECT_TRUE(in<engine::Node>(one, "label_img")->isVisible());
    EXPECT_EQ(in<engine::ui::ImageView>(one, "icon_img")->getTextureFile(), "images/Award/phone_fare_10.png");
    EXPECT_TRUE(in<engine::ui::Button>(one, "buy_btn")->isEnabled());

    auto two = std::dynamic_pointer_cast<engine::ui::Widget>(cell(Tab::Award, "item_example_2"));
    EXPECT_FALSE(in<engine::ui::Button>(two, "buy_btn")->isEnabled()) << "not open for exchange";
    EXPECT_EQ(in<engine::ui::Text>(two, "price_text")->getString(), "9999");
    EXPECT_FALSE(in<engine::Node>(two, "wan_img")->isVisible());

    auto three = std::dynamic_pointer_cast<engine::ui::Widget>(cell(Tab::Award, "item_example_3"));
    auto buy = in<engine::ui::Button>(three, "buy_btn");
    EXPECT_FALSE(buy->isEnabled());
    // Lack of stock has its own picture for the disabled button and hides the price, unlike a
    // template that is merely closed for exchange.
    EXPECT_EQ(buy->getDisabledFile(), "images/Exchange/low_stocks_btn.png");
    EXPECT_FALSE(in<engine::Node>(three, "price_text")->isVisible());
    // Template 3 is not in the award file, so the picture is that of type 6.
    EXPECT_EQ(in<engine::ui::ImageView>(three, "icon_img")->getTextureFile(), "images/Misc3/diamond_img.png");
}

TEST_F(PrizeScreensTest, AnEmptyPrizePageShowsTheTipAndRecordsReadTheirTime) {
    // Record times are shown in local time, so the zone has to be fixed for the text compared
    // below.
    engine::ScopedFixedClock clock(1767225600, "Asia/Shanghai");
    openCentre(json::array());
    answers[kMine] = page(json::array(), 0, 1);
    centre->onPageBtnClick(Tab::Prize);
    advance(0.1);
    // Sought from the root node, not from the list: the tip is no cell and so is not among those
    // cell() can find.
    auto tip = GameClientLibUtil::seekChildByName(centre->rootNode().get(), "tip_text");
    EXPECT_TRUE(tip->isVisible());
    answers[kLog] = page(json::array({{{"PrizeName", "话费"}, {"PrizeExchangeTime", 1767225600}, {"PrizeStatus", 1}},
                                      {{"PrizeName", "抱枕"}, {"PrizeExchangeTime", 1767229200}, {"PrizeStatus", 0}}}),
                         2, 1);
    centre->onPageBtnClick(Tab::Record);
    advance(0.1);
    auto first = std::dynamic_pointer_cast<engine::ui::Widget>(cell(Tab::Record, "item_example_1"));
    auto second = std::dynamic_pointer_cast<engine::ui::Widget>(cell(Tab::Record, "item_example_2"));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(in<engine::ui::Text>(first, "exchange_time_text")->getString(), "2026-01-01 08:00:00");
    EXPECT_EQ(in<engine::ui::ImageView>(first, "examine_result_img")->getTextureFile(), "images/Exchange/grant.png");
    // A status other than 1 must not show the granted picture; which one it shows instead is left
    // open here.
    EXPECT_NE(in<engine::ui::ImageView>(second, "examine_result_img")->getTextureFile(), "images/Exchange/grant.png");
    EXPECT_EQ(in<engine::Node>(second, "item_bg")->getOpacity(), 0);
}

TEST_F(PrizeScreensTest, AnOwnedPrizeShowsItsCountOnTheDigitSheet) {
    openCentre(json::array());
    // PrizeId and PrizeTemplateId differ on purpose: the cell below is found under 5, the id of
    // the owned prize, not under template 1.
    answers[kMine] = page(json::array({{{"PrizeId", 5}, {"PrizeTemplateId", 1}, {"PrizeName", "抱枕"}, {"PrizeNum", 2}}}),
                          1, 1);
    centre->onPageBtnClick(Tab::Prize);
    advance(0.1);
    auto owned = std::dynamic_pointer_cast<engine::ui::Widget>(cell(Tab::Prize, "item_example_5"));
    ASSERT_TRUE(owned);
    EXPECT_EQ(in<engine::ui::Text>(owned, "name_text")->getString(), "抱枕");
    // "/" is the sheet's times sign: the cell reads ×2.
    EXPECT_EQ(in<engine::ui::TextAtlas>(owned, "number_text")->getString(), "/2");
}

// --- The exchange road ------------------------------------------------------------------

struct RoadCase {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters and digits.
    const char* name;
    int type;
    // Set against the fixed price of 100: 100 tickets are enough and 99 are not.
    int64_t tickets;
    bool bound;
    // What the road shows: a toast, the binding question, or the exchange question;
    // after its OK: the exchange sent, the addressee form, or the binding dialog.
    enum { NotEnough, BindQuestion, SendsAtOnce, OpensForm } result;
};

// Runs one body for all rows of the table, on the same fixture as the other prize tests.
class ExchangeRoadTest : public PrizeScreensTest, public ::testing::WithParamInterface<RoadCase> {};

TEST_P(ExchangeRoadTest, FollowsTheTypeTheTicketsAndThePhone) {
    const auto& c = GetParam();
    setMe(c.tickets, c.bound);
    openCentre(json::array({templ(4, c.type, 100)}));
    // The cell's button only opens the details; the road itself starts with the exchange button
    // there.
    tapIn(cell(Tab::Award, "item_example_4").get(), "buy_btn");
    advance(1.0);
    auto detail = onScene<PrizeDetailLayer>();
    ASSERT_TRUE(detail);
    detail->onExchangeBtnClick();
    advance(0.1);
    auto box = native::MessageBoxLayer::current();
    // Too few tickets end the road before any question is put. No exchange may stay pending, or a
    // later binding could resume it.
    if (c.result == RoadCase::NotEnough) {
        EXPECT_EQ(toast(), ClientString::get("STRING_AWARD_TICKET_NOT_ENOUGH"));
        EXPECT_FALSE(box);
        EXPECT_FALSE(centre->pendingExchange());
        return;
    }
    ASSERT_TRUE(box);
    if (c.result == RoadCase::BindQuestion) {
        EXPECT_EQ(box->getText(), ClientString::get("STRING_TIP_BIND_MOBILE"));
    } else {
        // Names the price and the prize, so it also shows that the question was built from the
        // template tapped.
        EXPECT_EQ(box->getText(), "是否花费100奖券兑换奖品4？");
    }
    box->onOkBtnClick();
    advance(0.5);
    // OK leads to exactly one of three things, and each row checks that the other two are absent.
    // In the goods case nothing is sent yet, because the address form comes first.
    EXPECT_EQ(count(kTicketExchange), c.result == RoadCase::SendsAtOnce ? 1u : 0u);
    EXPECT_EQ(static_cast<bool>(onScene<AddresseeInfoLayer>()), c.result == RoadCase::OpensForm);
    EXPECT_EQ(static_cast<bool>(onScene<BindMobileLayer>()), c.result == RoadCase::BindQuestion);
}

// Types 1 and 6 pass without a phone, while type 3 stands for those without a rule of their own
// and needs one. The short row has a bound phone, so tickets are the only thing that can stop it.
INSTANTIATE_TEST_SUITE_P(Types, ExchangeRoadTest,
                         ::testing::Values(RoadCase{"goods", 0, 100, true, RoadCase::OpensForm},
                                           RoadCase{"goodsUnbound", 0, 100, false, RoadCase::BindQuestion},
                                           RoadCase{"wealth", 1, 100, false, RoadCase::SendsAtOnce},
                                           RoadCase{"topUp", 5, 100, true, RoadCase::SendsAtOnce},
                                           RoadCase{"topUpUnbound", 5, 100, false, RoadCase::BindQuestion},
                                           RoadCase{"diamonds", 6, 100, false, RoadCase::SendsAtOnce},
                                           RoadCase{"other", 3, 100, false, RoadCase::BindQuestion},
                                           RoadCase{"oneShort", 1, 99, true, RoadCase::NotEnough}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrizeScreensTest, OnlyABindingThisCentreOpenedResumesTheExchange) {
    // Enough tickets but no phone, so the road has to stop at the binding question.
    setMe(200, false);
    openCentre(json::array({templ(5, 5, 100)}));
    // A binding finished elsewhere while nothing is pending here does nothing.
    theHallEventMgr().sendUiHandler(HallEventType::EVENT_BINDED_MOBILE);
    theHallEventMgr().sendUiHandler(HallEventType::EVENT_BINDED_MOBILE_CLICKED);
    // Neither event may put up the exchange question, since no exchange was begun here.
    EXPECT_FALSE(native::MessageBoxLayer::current());

    tapIn(cell(Tab::Award, "item_example_5").get(), "buy_btn");
    advance(1.0);
    onScene<PrizeDetailLayer>()->onExchangeBtnClick();
    native::MessageBoxLayer::current()->onOkBtnClick();
    advance(0.5);
    // From here the exchange waits in the centre until the binding is confirmed.
    auto binding = onScene<BindMobileLayer>();
    ASSERT_TRUE(binding);
    // The binding succeeds: its post, then the success box's OK.
    theHallDataMgr().mobilePhone = "13800000009";
    theHallEventMgr().sendUiHandler(HallEventType::EVENT_BINDED_MOBILE);
    // The dialog closes between the success post and its confirmation. The waiting exchange must
    // survive that, or the next event would have nothing to resume.
    binding->onCloseBtnClick();
    advance(0.5);
    theHallEventMgr().sendUiHandler(HallEventType::EVENT_BINDED_MOBILE_CLICKED);
    auto box = native::MessageBoxLayer::current();
    ASSERT_TRUE(box);
    // The test does not touch bindMobile in the user's record, which is still false; the road goes
    // on because of the binding reported above.
    EXPECT_EQ(box->getText(), "是否花费100奖券兑换奖品5？") << "the road runs again, now bound";
    box->onOkBtnClick();
    advance(0.1);
    EXPECT_EQ(count(kTicketExchange), 1u);
    // A second confirmation of the same binding does not run it again.
    theHallEventMgr().sendUiHandler(HallEventType::EVENT_BINDED_MOBILE_CLICKED);
    // The resumed exchange has used up what was pending, so the repeated event finds nothing to
    // run.
    EXPECT_FALSE(native::MessageBoxLayer::current());
}

TEST_F(PrizeScreensTest, TheExchangeAnswerToastsShowsTheRewardAndClearsTheRecord) {
    openCentre(json::array({templ(1, 1, 100)}));
    // Set after the centre has opened but before OK is pressed, which is when the exchange is
    // sent.
    answers[kTicketExchange] = R"({"IsSuccess": true})";
    tapIn(cell(Tab::Award, "item_example_1").get(), "buy_btn");
    advance(1.0);
    onScene<PrizeDetailLayer>()->onExchangeBtnClick();
    native::MessageBoxLayer::current()->onOkBtnClick();
    // Open from the sending until the answer; time has not advanced yet, so the answer is still to
    // come.
    EXPECT_TRUE(centre->exchangeOpen());
    // While it is out, no second exchange starts.
    theHallEventMgr().send(HallEventType::EVENT_EXCHANGE_PRIZE_TEMPLATE_DETAIL_EXCHANGE_BTN_CLICKED, int64_t{1});
    EXPECT_FALSE(native::MessageBoxLayer::current());
    advance(0.1);
    EXPECT_EQ(toast(), ClientString::get("STRING_EXCHANGE_SUCCEED"));
    auto reward = onScene<ReceiveRewardsLayer>();
    ASSERT_TRUE(reward);
    // Once answered, both the pending record and the open mark must be cleared, or the next
    // exchange would be refused.
    EXPECT_FALSE(centre->pendingExchange());
    EXPECT_FALSE(centre->exchangeOpen());

    clearToast();
    // From here the answers go straight over the bus. A failed transport brings no body, so the
    // text is the client's own; a refusal that did arrive shows the message it carries.
    theHallEventMgr().send(HallEventType::EVENT_AWARD_TICKET_EXCHANGE, false, json());
    EXPECT_EQ(toast(), ClientString::get("STRING_REQUEST_AWARD_FAID"));
    clearToast();
    theHallEventMgr().send(HallEventType::EVENT_AWARD_TICKET_EXCHANGE, true,
                           json{{"IsSuccess", false}, {"Message", "Out of stock"}});
    EXPECT_EQ(toast(), "Out of stock");
}

// --- Prize details --------------------------------------------------------------------------

TEST_F(PrizeScreensTest, AnOwnedPrizeShowsItsExpiryAndAnExpiredOneCannotBeClaimed) {
    // In UTC this second is midnight on 1 January 2026. One second earlier the prize has expired
    // and its date falls on the day before, 2025.12.31.
    engine::ScopedFixedClock clock(1767225600, "UTC");
    // Without an expiry time the date reads "无" and the prize stays claimable; an expiry equal to
    // the present second still counts as valid.
    const struct {
        json answer;
        const char* date;
        bool exchangeable;
    } cases[] = {
        {{{"IsSuccess", true}, {"PrizeName", "话费"}, {"PrizeNum", 1}, {"PrizeType", 5}}, "无", true},
        {{{"IsSuccess", true}, {"PrizeName", "话费"}, {"PrizeNum", 1}, {"ExpireTime", 1767225600}}, "2026.01.01", true},
        {{{"IsSuccess", true}, {"PrizeName", "话费"}, {"PrizeNum", 1}, {"ExpireTime", 1767225599}},
         "2025.12.31",
         false},
    };
    for (const auto& c : cases) {
        // Owned prize 3 of template 2: the picture is looked up by the template, which is the one
        // entry in prizes.json.
        auto detail = PrizeDetailLayer::create(int64_t{3}, 2);
        _scene->addChild(detail);
        advance(1.0);
        // Posted once the layer is on the scene, as the details arrive through the bus and not as
        // a return value.
        theHallEventMgr().send(HallEventType::EVENT_PRIZE_DETAIL, true, c.answer);
        auto date = in<engine::ui::Text>(detail->rootNode(), "date_text");
        EXPECT_EQ(date->getString(), c.date);
        EXPECT_EQ(in<engine::ui::Button>(detail->rootNode(), "exchange_btn")->isEnabled(), c.exchangeable) << c.date;
        // The expired colour and the locked button must go together, so a date cannot look expired
        // while the claim is open.
        EXPECT_EQ(date->getTextColor() == PrizeDetailLayer::kExpiredDate, !c.exchangeable) << c.date;
        EXPECT_EQ(in<engine::ui::ImageView>(detail->rootNode(), "prize_img")->getTextureFile(),
                  "images/Prize/pillow.png");
        // Taken off before the next case, because the answers are posted on a bus shared by
        // whatever is on the scene.
        detail->removeFromParent();
    }
}

TEST_F(PrizeScreensTest, TheTicketPanelDrawsTheOwnedCountByTheCost) {
    setMe(100, true);
    // The user owns 100. A cost of 100 is still covered and 101 is the first that is short, so the
    // pair catches a comparison that is off by one.
    for (int64_t cost : {100, 101}) {
        auto detail = PrizeDetailLayer::create(std::nullopt, 1);
        // The layer is not added to the scene here; its texts are filled by the two calls
        // themselves.
        detail->showWithAward();
        detail->setPrizeTicket(cost);
        auto mine = in<engine::ui::Text>(detail->rootNode(), "mine_ticket_text");
        EXPECT_EQ(mine->getString(), "100");
        EXPECT_EQ(in<engine::ui::Text>(detail->rootNode(), "cost_ticket_text")->getString(),
                  "/" + std::to_string(cost));
        EXPECT_EQ(mine->getTextColor(),
                  cost > 100 ? PrizeDetailLayer::kTicketsShort : PrizeDetailLayer::kTicketsEnough);
    }
}

TEST_F(PrizeScreensTest, AClaimBeforeItsDetailArrivedDoesNothing) {
    // The record is shared by all details. A claim that trusted it without waiting for its own
    // answer would act on this older prize.
    theHallDataMgr().PrizeDetail = {{"PrizeName", "旧的"}};  // an earlier prize's record
    auto detail = PrizeDetailLayer::create(int64_t{3}, 2);
    _scene->addChild(detail);
    advance(1.0);
    detail->onExchangeBtnClick();
    EXPECT_TRUE(detail->getParent());
    EXPECT_FALSE(onScene<BindTipLayer>());
    // An answer naming another prize is not this one's either.
    theHallEventMgr().send(HallEventType::EVENT_PRIZE_DETAIL, true,
                           json{{"IsSuccess", true}, {"PrizeId", 9}, {"PrizeName", "别的"}});
    // The layer asked about prize 3 and the answer names 9, so the claim must still be refused and
    // the layer stays.
    detail->onExchangeBtnClick();
    EXPECT_TRUE(detail->getParent());
    // Now the id matches. The claim closes the details and puts the claim dialog in their place.
    theHallEventMgr().send(HallEventType::EVENT_PRIZE_DETAIL, true,
                           json{{"IsSuccess", true}, {"PrizeId", 3}, {"PrizeName", "抱枕"}, {"PrizeType", 0}});
    detail->onExchangeBtnClick();
    EXPECT_FALSE(detail->getParent());
    auto claim = onScene<BindTipLayer>();
    ASSERT_TRUE(claim);
    EXPECT_TRUE(in<engine::Node>(claim->rootNode(), "confirm_panel")->isVisible()) << "the phone is bound";
}

// --- Prize claim -------------------------------------------------------------------------------

TEST_F(PrizeScreensTest, TheClaimLocksItsSubmitAndAnnouncesOnlyASuccess) {
    // Starts before the first claim so that no post is missed. The count runs on through all
    // cases, which is why it is compared with a running sum.
    watch(HallEventType::EVENT_EXCHANGE_PRIZE_SUCCEED);
    theHallDataMgr().mobilePhone = "13800000001";
    // A transport failure leaves the dialog up for another try, a refusal closes it with the
    // server's message, and a success keeps it to show the success panel.
    const struct {
        const char* answer;  // nullptr: transport failure
        bool success, stays;
        const char* toast;
    } cases[] = {
        {nullptr, false, true, "STRING_REQUEST_AWARD_FAID"},
        {R"({"IsSuccess": false, "Message": "已领取"})", false, false, nullptr},
        {R"({"IsSuccess": true})", true, true, nullptr},
    };
    int successes = 0;
    for (const auto& c : cases) {
        clearToast();
        if (c.answer) {
            answers[kClaim] = c.answer;
        } else {
            // The answer of an earlier case must not linger: only a path without one plays the
            // transport failure.
            answers.erase(kClaim);
        }
        auto claim = BindTipLayer::create(json{{"PrizeName", "话费"}, {"PrizeNum", 1}, {"PrizeType", 5}}, int64_t{3});
        claim->showConfirmPanel();
        _scene->addChild(claim);
        advance(1.0);
        EXPECT_EQ(in<engine::ui::Text>(claim->rootNode(), "phone_text")->getString(), "13800000001");
        claim->onSubmitBtnClick();
        EXPECT_FALSE(claim->submitBtn()->isEnabled()) << "locked while the claim is out";
        // Calling the handler directly goes past the disabled button, so the handler has to refuse
        // by itself; the count of 1 shows that it does.
        claim->onSubmitBtnClick();
        EXPECT_EQ(count(kClaim), 1u);
        advance(0.1);
        successes += c.success;
        EXPECT_EQ(busPosts(HallEventType::EVENT_EXCHANGE_PRIZE_SUCCEED), successes);
        EXPECT_EQ(static_cast<bool>(claim->getParent()), c.stays);
        // Three outcomes in one line: the client's own text for a failure, none for a success, and
        // the message from the answer for a refusal.
        EXPECT_EQ(toast(), c.toast ? ClientString::get(c.toast) : (c.success ? "" : "已领取"));
        if (c.success) {
            EXPECT_TRUE(in<engine::Node>(claim->rootNode(), "success_panel")->isVisible());
        }
        // A refused claim has already left the scene, so only the others are removed here.
        if (claim->getParent()) claim->removeFromParent();
        sent.clear();
    }
}

// --- Addressee form ----------------------------------------------------------------------------

class AddresseeTest : public PrizeScreensTest {
protected:
    // The addressee is kept in the user's configuration, so the directory is chosen first and the
    // values are loaded from it afterwards.
    void SetUp() override {
        PrizeScreensTest::SetUp();
        services().setCurrentUserDir(userDir("frank"));
        theConfigMgr().loadUserConfigValue();
    }
    // The meaning of the id depends on the mode: a template to pay for with tickets by default, an
    // owned prize when prize is true. The mode is set before the form enters the scene.
    std::shared_ptr<AddresseeInfoLayer> openForm(int64_t id, bool prize = false) {
        auto form = AddresseeInfoLayer::create(id);
        if (prize) form->showWithPrize();
        _scene->addChild(form);
        advance(1.0);
        return form;
    }
    // Rows are numbered from 1. A null result means that the picker has fewer rows, which is how
    // the tests measure its length.
    std::shared_ptr<engine::ui::Widget> row(const std::shared_ptr<AddresseeInfoLayer>& f, AddresseeInfoLayer::Picker p,
                                            int n) {
        return GameClientLibUtil::seekChildByName<engine::ui::Widget>(f->pickerView(p).get(),
                                                                      "item_text_" + std::to_string(n));
    }
    // Reads the value held in memory, not the stored file.
    std::string saved() { return theConfigMgr()._addresseeDetail; }
};

TEST_F(AddresseeTest, ThePickersCascadeAndClearWhatFollows) {
    using P = AddresseeInfoLayer::Picker;
    auto form = openForm(2);
    EXPECT_FALSE(row(form, P::City, 1)) << "no city before a province";
    form->onPickerBtnClick(P::Province);
    EXPECT_TRUE(form->pickerView(P::Province)->isVisible());
    form->pick(P::Province, "山东省");
    EXPECT_FALSE(form->pickerView(P::Province)->isVisible());
    // The second row proves that the cities of the picked province are in, since the other
    // province has just one.
    ASSERT_TRUE(row(form, P::City, 2));
    form->pick(P::City, "济南市");
    form->pick(P::District, "市中区");
    form->pick(P::City, "青岛市");
    EXPECT_EQ(form->pickedText(P::District)->getString(), "") << "another city clears only the district";
    EXPECT_EQ(form->pickedText(P::Province)->getString(), "山东省");
    // The new city has a single district, so the second row left from the city before must be
    // gone.
    ASSERT_TRUE(row(form, P::District, 1));
    EXPECT_FALSE(row(form, P::District, 2));
    form->pick(P::Province, "北京市");
    EXPECT_EQ(form->pickedText(P::City)->getString(), "");
    // A new province empties the district list too; it stays empty until a city of that province
    // is picked.
    EXPECT_FALSE(row(form, P::District, 1));
}

TEST_F(AddresseeTest, AFailedCheckKeepsTheSavedAddresseeAndAPassingOneSendsIt) {
    // Puts an older addressee in place, so that a failed check that saved anyway would show as a
    // changed value.
    theConfigMgr()._addresseeDetail = "旧";
    theConfigMgr().writeStringUserConfig(ConfigStringValues::CONFIG_STRING_ADDRESSEE_DETAIL);
    auto form = openForm(2);
    form->nameBox()->setText("张三");
    form->phoneBox()->setText("");
    form->phoneBox()->typeText("138000000001");  // the twelfth digit does not go in
    EXPECT_EQ(form->phoneBox()->getText(), "13800000000");
    form->addressBox()->setText("");
    form->onSaveBtnClick();
    EXPECT_EQ(toast(), ClientString::get("STRING_INFOR_INCOMPLETE"));
    EXPECT_EQ(saved(), "旧");
    // The check comes before saving and sending, so a form without any place leaves both undone.
    EXPECT_TRUE(sent.empty());

    // This is all that was missing: a province alone serves as the address.
    form->pick(AddresseeInfoLayer::Picker::Province, "北京市");
    // Capturing starts before the save, so it covers the request as well. The name is sought in
    // its encoded form, as that is how it stands in the request body.
    engine::LogCapture log;
    form->onSaveBtnClick();
    EXPECT_FALSE(log.contains("13800000000")) << "the addressee is never logged";
    EXPECT_FALSE(log.contains(GameClientLibUtil::encodeUrl("张三")));
    EXPECT_FALSE(form->getParent()) << "gone at once, without waiting";
    // The order is address, name, phone, province, city, district. Empty parts keep their places,
    // so the later ones do not shift when the text is split again.
    EXPECT_EQ(splitAddresseeDetail(saved()), (std::vector<std::string>{"", "张三", "13800000000", "北京市", "", ""}));
    // Fatal, because the lines below read the last request and need one to exist.
    ASSERT_EQ(count(kTicketExchange), 1u);
    const std::string body = sent.back().body;
    EXPECT_NE(body.find("ReceiverAddress=" + GameClientLibUtil::encodeUrl("北京市")), std::string::npos) << body;
    EXPECT_NE(body.find("ContactTel=13800000000"), std::string::npos);
    EXPECT_NE(body.find("PrizeTemplateId=2"), std::string::npos);
}

TEST_F(AddresseeTest, TheSavedAddresseeFillsTheFormOnTheNextClaim) {
    using P = AddresseeInfoLayer::Picker;
    theConfigMgr()._addresseeDetail =
        joinAddresseeDetail({"路/1号", "李四", "13900000000", "山东省", "济南市", "历下区"});
    theConfigMgr().writeStringUserConfig(ConfigStringValues::CONFIG_STRING_ADDRESSEE_DETAIL);
    auto form = openForm(3, true);
    EXPECT_EQ(form->addressText()->getString(), "路/1号");
    EXPECT_EQ(form->nameBox()->getText(), "李四");
    EXPECT_EQ(form->phoneBox()->getText(), "13900000000");
    // Filling in the saved place sets the texts without running the cascade, so the district shows
    // although the city list has no rows yet.
    EXPECT_EQ(form->pickedText(P::District)->getString(), "历下区");
    EXPECT_FALSE(row(form, P::City, 1)) << "the city picker waits for a province";
    // Saved without touching a picker, so the check and the request must work from the texts
    // filled in.
    form->onSaveBtnClick();
    ASSERT_EQ(count(kClaim), 1u) << "prize mode claims the owned prize";
    EXPECT_NE(sent.back().body.find("PrizeId=3"), std::string::npos);
    EXPECT_NE(sent.back().body.find("ReceiverName=" + GameClientLibUtil::encodeUrl("李四")), std::string::npos);
}

TEST_F(AddresseeTest, TheTouchAfterAReturnDoesNotClose) {
    auto form = openForm(2);
    form->nameBox()->typeText("王五");  // ends with the return key
    // The same point is tapped twice: the first touch is used up by the end of typing and the
    // second closes the form, so a touch meant to leave the input does not lose what was entered.
    tap(5, 5);
    EXPECT_TRUE(form->getParent());
    tap(5, 5);
    advance(1.0);
    EXPECT_FALSE(form->getParent());
}

}  // namespace
}  // namespace hall::test
