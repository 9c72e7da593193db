#include <gtest/gtest.h>

#include <map>

#include "engine/base/ModuleRegistry.h"
#include "engine/network/HttpClient.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/screen_fixture_test.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/PayEventMgr.h"
#include "hall/uibehave_3/ui/rewards/ReceiveRewardsLayer.h"
#include "hall/uibehave_3/ui/shop/RechargePayLayer.h"
#include "native/sdk/StandInPlugins.h"
#include "plugin/veskPluginMonthCard/src/MonthCardLayer.h"

namespace plugin::test {
namespace {

namespace ClientString = hall::ClientString;
using native::sdk::PluginAnswer;
using native::sdk::StandInPaymentPlugin;
using nlohmann::json;
namespace HC = hall::HallConstants;

// One card in the web API's form. Price and daily wealth are the same for each card; the items are
// the extras handed out with the daily wealth, and by default there are none.
json card(int id, const std::string& name, double wealth, json items = json::array()) {
    return {{"RechargeId", id}, {"Name", name}, {"Price", 30}, {"Wealth", wealth}, {"DailyReturnWealth", 10000},
            {"GivePackage", {{"Items", items}}}};
}

// The dialog against a web API whose answers the test sets by path.
class MonthCardLayerTest : public hall::test::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        engine::Device::setTargetPlatform(engine::TargetPlatform::Android);
        rt().configMgr().setAppFacts(1, 225, "vesk", 0, false, true);
        // Serves each request from the answers map and records it in sent, so tests can check
        // which requests went out and in what order.
        engine::HttpClient::getInstance().setResponder(
            [this](const engine::HttpRequest& r) -> std::optional<engine::HttpResponse> {
                const auto q = r.url.find('?');
                const std::string path = r.url.substr(0, q).substr(std::string("https://api.test").size());
                sent.push_back(r.method + " " + path);
                const auto it = answers.find(r.method + " " + path);
                // A path with no answer behaves like a lost connection, with status 0 and no body.
                // To make a request fail, a test simply leaves its answer out.
                if (it == answers.end()) return engine::HttpResponse{false, 0, "", "refused"};
                return engine::HttpResponse{true, 200, it->second.dump(), ""};
            });
        rt().configMgr().setUrl(hall::ConfigUrlIndex::CONFIG_URL_API_DOMAIN, "https://api.test");
        makeContext({(_root / "res").string()});
        login(1001);
        // Orders succeed at once, within the call, with an id made from the card's: card 30 gives
        // o-30. The recorded ids show whether a purchase got as far as an order.
        _ctx->payEventMgr().setCreateOrderFunc(
            [this](int64_t id, const hall::PayEventMgr::Plugin&, hall::PayEventMgr::OrderAnswer done) {
                orderIds.push_back(id);
                done(true, {{"IsSuccess", true}, {"OrderId", "o-" + std::to_string(id)}});
            });
    }
    void TearDown() override {
        // The responder captures this fixture, so it is removed before the fixture goes away. The
        // dialog is let go before the base class takes down the scene it was shown in.
        engine::HttpClient::getInstance().setResponder({});
        dlg.reset();
        ScreenFixture::TearDown();
    }
    // Creates the dialog by its registered name, as a script would name it, and puts it on the
    // scene. The second that passes lets the first requests be answered and the page fill. A
    // failed assertion here ends only this helper, not the test that called it.
    void open() {
        dlg = std::dynamic_pointer_cast<MonthCardLayer>(
            engine::ModuleRegistry::instance().create<engine::Node>("plugin.veskPluginMonthCard.src.64bit.MonthCardLayer"));
        ASSERT_TRUE(dlg);
        _scene->addChild(dlg);
        advance(1);
    }
    // Searches below the current dialog only; after another open() it looks in the new one. Null
    // comes back when nothing fits, so tests check the result before longer use.
    template <typename T>
    std::shared_ptr<T> find(const std::string& name) {
        return hall::GameClientLibUtil::seekChildByName<T>(dlg.get(), name);
    }
    std::shared_ptr<StandInPaymentPlugin> addPlugin(const std::string& name) {
        auto p = std::make_shared<StandInPaymentPlugin>(name);
        // Held keeps the payment open until the test calls answerHeld(), which leaves time to
        // change the web answers between paying and the result.
        p->answers().setAnswer({HC::kPaySuccess, "", PluginAnswer::When::Held});
        rt().sdkAgent().addPaymentPlugin(name, p);
        return p;
    }
    std::string toast() { return hall::theHallDataMgr().toastMsg.value_or(""); }

    std::map<std::string, json> answers;
    std::vector<std::string> sent;
    std::vector<int64_t> orderIds;
    std::shared_ptr<MonthCardLayer> dlg;
};

// Method and path together form the key in the answers map. State and claim share one path and
// differ only in GET and POST.
constexpr const char* kState = "GET /v2/UserRechargeData/MonthCard";
constexpr const char* kClaim = "POST /v2/UserRechargeData/MonthCard";
constexpr const char* kList = "GET /v2/UserRechargeData/MonthCardList";

TEST_F(MonthCardLayerTest, WithoutACardTheListShowsTheCardsCentredOrScrolling) {
    // Zero days left means that no card is held, so the dialog asks for the list next.
    answers[kState] = {{"IsSuccess", true}, {"Days", 0}, {"HasReceived", false}};
    answers[kList] = {{"IsSuccess", true},
                      {"MonthCardItem",
                       {card(30, ClientString::get("STRING_MONTHCARD_HUANGJIN"), 305000,
                             {{{"ItemType", 2}, {"ItemParam", 2}, {"ItemName", "大喇叭"}, {"ItemNum", 1}}}),
                        card(31, ClientString::get("STRING_MONTHCARD_BAIYIN"), 180000),
                        card(32, "周卡", 60000)}}};
    open();
    EXPECT_EQ(sent, (std::vector<std::string>{kState, kList}));
    EXPECT_TRUE(find<engine::ui::Widget>("recharge_panel")->isVisible());
    EXPECT_FALSE(find<engine::ui::Widget>("receive_panel")->isVisible());
    auto list = dlg->cardList();
    ASSERT_EQ(list->getInnerChildren().size(), 3u);
    // 3 x 250 + 2 x 50 = 850 of 860: centred, 5 points in, not scrolling.
    std::vector<float> xs;
    // The 10 points left over are split in two, so the first card starts at 5 and each next one
    // 250 + 50 = 300 further on.
    for (const auto& c : list->getInnerChildren()) xs.push_back(c->getPosition().x);
    EXPECT_EQ(xs, (std::vector<float>{5, 305, 605}));
    EXPECT_EQ(list->getDirection(), engine::ui::ScrollView::Direction::NONE);
    auto gold = find<engine::Node>("monthcard_example_30");
    ASSERT_TRUE(gold);
    auto text = [&](engine::Node* cell, const char* name) {
        return hall::GameClientLibUtil::seekChildByName<engine::ui::Text>(cell, name)->getString();
    };
    EXPECT_EQ(text(gold.get(), "wealth"), "31" + ClientString::get("STRING_MONTHCARD_WAN"));
    // The text joins the daily wealth with each extra item as name, x and count.
    EXPECT_EQ(text(gold.get(), "dailyWealth"), "每日可领10000金蛋+大喇叭x1");
    EXPECT_EQ(text(gold.get(), "amount"), "30");
    // The third name is neither the gold nor the silver one and gets the general month card title.
    auto other = find<engine::Node>("monthcard_example_32");
    EXPECT_EQ(hall::GameClientLibUtil::seekChildByName<engine::ui::ImageView>(other.get(), "title_image")->getTextureFile(),
              "images/MonthCard3/yuekazi.png");

    // Four cards do not fit: one row that scrolls sideways.
    answers[kList]["MonthCardItem"].push_back(card(33, "季卡", 90000));
    // The list is fetched when the dialog opens, so the changed answer needs a new dialog, and the
    // old one leaves the scene first.
    dlg->removeFromParent();
    sent.clear();
    open();
    EXPECT_EQ(dlg->cardList()->getInnerChildren().size(), 4u);
    EXPECT_EQ(dlg->cardList()->getDirection(), engine::ui::ScrollView::Direction::HORIZONTAL);
    EXPECT_GT(dlg->cardList()->getInnerContainerSize().width, dlg->cardList()->getContentSize().width);
}

TEST_F(MonthCardLayerTest, AListThatCannotBeHadShowsItsNotice) {
    struct Case {
        json answer;  // null: the request fails
        std::string notice;
    };
    // In turn: no answer at all, a refusal whose own message is shown, and a success that lacks
    // the list. The first and last have no message to show and fall back on the general notice.
    const std::vector<Case> cases = {
        {json(), ClientString::get("STRING_MONTHCARD_DATA_FAILED")},
        {{{"IsSuccess", false}, {"Message", "维护中"}}, "维护中"},
        {{{"IsSuccess", true}}, ClientString::get("STRING_MONTHCARD_DATA_FAILED")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice);
        // Clearing the map also takes away the state answer, so in each case the dialog has to get
        // past that failure before it reaches the list.
        answers.clear();
        if (!c.answer.is_null()) answers[kList] = c.answer;
        open();  // the failed state request counts as no card
        EXPECT_FALSE(find<engine::ui::Widget>("recharge_panel")->isVisible());
        EXPECT_TRUE(find<engine::ui::Text>("msg_text")->isVisible());
        EXPECT_EQ(find<engine::ui::Text>("msg_text")->getString(), c.notice);
        // The next case opens a dialog of its own, so this one must not stay on the scene.
        dlg->removeFromParent();
    }
}

TEST_F(MonthCardLayerTest, ABoughtCardLeadsToItsPageAndItsDailyClaim) {
    answers[kState] = {{"IsSuccess", true}, {"Days", 0}};
    answers[kList] = {{"IsSuccess", true}, {"MonthCardItem", {card(30, ClientString::get("STRING_MONTHCARD_HUANGJIN"), 300000)}}};
    // A single plug-in leaves nothing to choose, so the tap on the buy button goes straight to the
    // order.
    auto plugin = addPlugin("SimPay");
    open();
    auto buy = hall::GameClientLibUtil::seekChildByName<engine::ui::Button>(find<engine::Node>("monthcard_example_30").get(), "buy_btn");
    const auto c = buy->getWorldCenter();
    tap(c.x, c.y);
    EXPECT_EQ(orderIds, (std::vector<int64_t>{30})) << "one plug-in pays at once";
    const json held = {{"IsSuccess", true},
                       {"MonthCard", card(30, ClientString::get("STRING_MONTHCARD_HUANGJIN"), 300000,
                                          {{{"ItemType", 4}, {"ItemParam", 0}, {"ItemName", "奖券"}, {"ItemNum", 5}}})},
                       {"Days", 30},
                       {"HasReceived", false}};
    // The new state must be in place before the payment is answered, because success makes the
    // dialog ask again. With the old answer it would still find no card and stay on the list.
    answers[kState] = held;
    ASSERT_TRUE(plugin->answers().answerHeld());
    EXPECT_EQ(toast(), ClientString::get("STRING_PAY_SUCCESS"));
    // The toast is there at once, while the page changes only after the new state has come in.
    advance(0.1);
    EXPECT_TRUE(find<engine::ui::Widget>("receive_panel")->isVisible());
    EXPECT_EQ(find<engine::ui::Text>("receive_dailyWealth")->getString(), "每日领取10000金蛋+奖券x5");
    EXPECT_EQ(find<engine::ui::Text>("receive_days")->getString(), "剩余30天");
    EXPECT_EQ(find<engine::ui::ImageView>("receive_title")->getTextureFile(), "images/MonthCard3/huangjinzi.png");
    // The daily wealth's cell, then the tickets' with their icon; centred at height 120.
    auto row = dlg->rewardRow();
    ASSERT_EQ(row->getInnerChildren().size(), 2u);
    EXPECT_EQ(row->getInnerChildren()[0]->getPosition(), engine::Vec2(215, 120));
    EXPECT_EQ(row->getInnerChildren()[1]->getPosition(), engine::Vec2(375, 120));
    // An item of type 4 gets the ticket picture, here and in the rewards pop-up below.
    EXPECT_EQ(hall::GameClientLibUtil::seekChildByName<engine::ui::ImageView>(row->getInnerChildren()[1].get(), "receive_img")
                  ->getTextureFile(),
              "images/Task3/ticket.png");
    EXPECT_TRUE(find<engine::ui::Widget>("receive_btn")->isVisible());
    EXPECT_FALSE(find<engine::ui::Widget>("received_text")->isVisible());

    answers[kClaim] = {{"IsSuccess", true}, {"DailyWealth", 10000}, {"MonthCard", held["MonthCard"]}};
    // Forgets the requests made so far, so that the later check covers the claim and what follows
    // it.
    sent.clear();
    auto claim = find<engine::ui::Button>("receive_btn")->getWorldCenter();
    tap(claim.x, claim.y);
    advance(0.1);
    std::shared_ptr<hall::ReceiveRewardsLayer> rewards;
    // The rewards pop-up is a child of the scene beside the dialog, so it is found by its type
    // among the scene's children and not through find().
    for (const auto& n : _scene->getChildren())
        if (auto r = std::dynamic_pointer_cast<hall::ReceiveRewardsLayer>(n)) rewards = r;
    ASSERT_TRUE(rewards);
    ASSERT_EQ(rewards->rewards().size(), 2u);
    // The daily wealth comes first and the card's items after it, in the same order as the cells
    // on the page.
    EXPECT_EQ(rewards->rewards()[0]["wealth"], 10000);
    EXPECT_EQ(rewards->rewards()[1]["img"], "images/Task3/ticket.png");
    EXPECT_TRUE(dlg->getParent()) << "the dialog stays";
    // The pop-up's close asks for the state again: now claimed.
    answers[kState]["HasReceived"] = true;
    // Stands for the tap on the pop-up's button. The event reaches the dialog, which fetches the
    // state and swaps the button for the claimed text.
    hall::theHallEventMgr().sendUiHandler(hall::HallEventType::EVENT_RECEIVE_REWARD_BTN_CLICK);
    advance(0.1);
    EXPECT_FALSE(find<engine::ui::Widget>("receive_btn")->isVisible());
    EXPECT_TRUE(find<engine::ui::Widget>("received_text")->isVisible());
    // One claim and one state request, and no list, since the card is still held.
    EXPECT_EQ(sent, (std::vector<std::string>{kClaim, kState}));

    // A refused claim: its toast, and the dialog closes.
    answers[kClaim] = {{"IsSuccess", false}, {"Message", "Already received today"}};
    // Called directly because the button is hidden by now. The toast is the client's own text and
    // not the message sent by the server, and the dialog has left its parent once the second is
    // over.
    dlg->onReceiveBtnClick();
    advance(1);
    EXPECT_EQ(toast(), ClientString::get("STRING_MONTHCARD_RECEIVE_FAILED"));
    EXPECT_FALSE(dlg->getParent());
}

TEST_F(MonthCardLayerTest, RegisteredUnderBothNamesAndItsLayoutIsWhole) {
    for (const char* name :
         {"plugin.veskPluginMonthCard.src.MonthCardLayer", "plugin.veskPluginMonthCard.src.64bit.MonthCardLayer"}) {
        // Layout problems collect in a shared list, so it is emptied for each name; otherwise the
        // second would be blamed for the first's.
        hall::clearLayoutErrors();
        auto made = engine::ModuleRegistry::instance().create<engine::Node>(name);
        EXPECT_TRUE(std::dynamic_pointer_cast<MonthCardLayer>(made)) << name;
        // Each problem becomes a failure of its own that names the layout and the widget, so one
        // run shows them all.
        for (const auto& e : hall::layoutErrors()) ADD_FAILURE() << name << ": " << e.layout << " " << e.widget << " " << e.problem;
    }
}

TEST_F(MonthCardLayerTest, WithoutOrWithSeveralPlugInsTheChooserOpensOnTheDialog) {
    answers[kState] = {{"IsSuccess", true}};
    answers[kList] = {{"IsSuccess", true}, {"MonthCardItem", {card(30, "月卡", 300000)}}};
    open();
    // Passes the card as the list delivers it, without a tap on the cell. No plug-in was added in
    // this test, so the purchase cannot start by itself.
    dlg->buyCard(answers[kList]["MonthCardItem"][0]);
    std::shared_ptr<hall::RechargePayLayer> chooser;
    // The chooser hangs below the dialog itself, unlike the rewards pop-up, which goes on the
    // scene.
    for (const auto& n : dlg->getChildren())
        if (auto c = std::dynamic_pointer_cast<hall::RechargePayLayer>(n)) chooser = c;
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->buttonCount(), 0) << "no plug-in to pick";
    // Opening the chooser must not create an order yet.
    EXPECT_TRUE(orderIds.empty());
}

}  // namespace
}  // namespace plugin::test
