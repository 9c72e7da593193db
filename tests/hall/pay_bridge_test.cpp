#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "native/WaitingLayer.h"
#include "tests/hall/clientlogic_fixture_test.h"

namespace hall::test {
namespace {

using native::sdk::PluginAnswer;
using native::sdk::StandInPaymentPlugin;
using nlohmann::json;
using When = PluginAnswer::When;

class PayTest : public LogicFixture {
protected:
    void SetUp() override {
        LogicFixture::SetUp();
        engine::Device::setTargetPlatform(engine::TargetPlatform::Android);
        _rt->configMgr().setAppFacts(1, 225, "vesk", 0, false, true);
        services().setCurrentUserDir(userDir("u1"));
        native::UserRecord u;
        u.id = 42;
        u.nickname = "nick";
        u.wealth = 1500;
        _rt->myself().setRecord(u);
        plugin = std::make_shared<StandInPaymentPlugin>("Alipay");
        _rt->sdkAgent().addPaymentPlugin("a", plugin);
        // Answers before it returns, so the order step needs no queue. The lambda captures this
        // and reads orderOk and orderAnswer at the time of the call, so a test can change them
        // after SetUp; orderIds shows which products were asked for, and how often.
        _pay->setCreateOrderFunc([this](int64_t id, const PayEventMgr::Plugin&, PayEventMgr::OrderAnswer done) {
            orderIds.push_back(id);
            done(orderOk, orderAnswer);
        });
        listen(HallEventType::EVENT_IAP_PLUGIN_CALL_BACK);
    }
    // Loads the order again on each call, so a check sees the state of that moment; an empty
    // result means no order is kept.
    json saved() { return _ctx->configMgr().loadPayOrderInfoJson(); }
    const json product = {{"id", 6}, {"name", "60V"}, {"price", 6}};

    std::shared_ptr<StandInPaymentPlugin> plugin;
    std::vector<int64_t> orderIds;
    bool orderOk = true;
    json orderAnswer = {{"IsSuccess", true}, {"OrderId", "o-1"}, {"Amount", 6}};
};

TEST(PayProductInfo, FixedFieldsThenEveryAnswerField) {
    // All values come out as text: the price 6 becomes "6.00" with two decimals, while the id 6
    // and the grade 9 stay whole numbers. Booleans become "true" and "false".
    const auto info = buildProductInfo({{"id", 6}, {"name", "60V"}, {"price", 6}},
                                       {{"IsSuccess", true}, {"role_grade", 9}, {"Flag", false}}, {42, "nick", 1500});
    EXPECT_EQ(info.at("product_price"), "6.00");
    EXPECT_EQ(info.at("product_id"), "6");
    EXPECT_EQ(info.at("product_name"), "60V");
    EXPECT_EQ(info.at("coin_rate"), "10000");
    EXPECT_EQ(info.at("coin_name"), ClientString::get("STRING_SCORE_TYPE_WEALTH"));
    EXPECT_EQ(info.at("role_id"), "42");
    EXPECT_EQ(info.at("role_name"), "nick");
    EXPECT_EQ(info.at("role_balance"), "1500");
    EXPECT_EQ(info.at("IsSuccess"), "true");
    EXPECT_EQ(info.at("Flag"), "false");
    EXPECT_EQ(info.at("role_grade"), "9");
}

TEST_F(PayTest, LoadingLeavesOutTheBlackListAndStartsEmpty) {
    _rt->sdkAgent().addPaymentPlugin("b", std::make_shared<StandInPaymentPlugin>("Weixin"));
    _pay->loadIAPPlugins();
    EXPECT_EQ(_pay->getIAPCount(), 2);
    // The list names plug-ins by their own name, "Alipay", and not by "a", the key this one was
    // added under. Of the two loaded before, only "Weixin" is left.
    writeRes("recharge/black_pay_channel.json", R"({"BlackPayChannel": ["Alipay"]})");
    makeContext({(_root / "res").string()});  // a new run reads the list afresh
    _pay->loadIAPPlugins();
    ASSERT_EQ(_pay->getIAPCount(), 1);
    EXPECT_EQ(_pay->getIAPPlugins().size(), 1u);
    EXPECT_EQ(_pay->getIAPPlugins()[0]->getPluginName(), "Weixin");
}

TEST_F(PayTest, NoUsablePluginGivesACountOfZero) {
    writeRes("recharge/black_pay_channel.json", R"({"BlackPayChannel": ["Alipay"]})");
    makeContext({(_root / "res").string()});
    _pay->loadIAPPlugins();
    EXPECT_EQ(_pay->getIAPCount(), 0);
    EXPECT_TRUE(_pay->getIAPPlugins().empty());

    _rt->configMgr().setAppFacts(1, 225, "vesk", 0, false, false);
    makeContext({(_root / "res").string()});
    _pay->loadIAPPlugins();
    EXPECT_EQ(_pay->getIAPCount(), 0);
    // This text uses the key "a" between commas, unlike the black list, which goes by plug-in
    // name.
    _pay->setPluginListText(",a,");
    _pay->loadIAPPlugins();
    EXPECT_EQ(_pay->getIAPCount(), 0);  // still black-listed

    engine::Device::setTargetPlatform(engine::TargetPlatform::Windows);
    _pay->loadIAPPlugins();
    EXPECT_EQ(_pay->getIAPCount(), 0);
}

TEST_F(PayTest, AnAtOnceSuccessLeavesNoSavedOrder) {
    // With When::Now the result is in by the time payInPlugin returns, so the checks below run
    // without draining the queue.
    plugin->answers().setAnswer({HallConstants::kPaySuccess, "paid", When::Now});
    _pay->payInPlugin(product, plugin);
    EXPECT_EQ(orderIds, std::vector<int64_t>{6});
    ASSERT_EQ(plugin->payments().size(), 1u);
    EXPECT_EQ(plugin->payments()[0].at("OrderId"), "o-1");
    EXPECT_EQ(plugin->resets(), 1);
    EXPECT_EQ(_pay->_payingPluginName, "Alipay");
    EXPECT_TRUE(saved().empty());
    EXPECT_FALSE(native::WaitingLayer::isShown());
    ASSERT_EQ(events.size(), 1u);
    // The event carries the result code, the plug-in's message and the plug-in itself, in this
    // order.
    EXPECT_EQ(events[0].args.get<int>(0), HallConstants::kPaySuccess);
    EXPECT_EQ(events[0].args.get<std::string>(1), "paid");
    EXPECT_EQ(events[0].args.get<PayEventMgr::Plugin>(2), plugin);
    // A plain payment leaves this flag false; a successful redelivery sets it, which is how the
    // two can be told apart after the same success code.
    EXPECT_FALSE(_ctx->hallDataMgr().replaceOrder);
}

TEST_F(PayTest, TheOrderIsSavedBeforeThePluginPaysAndKeptUntilAFinalResult) {
    // A held answer stops the payment between the call to the plug-in and its result, so the saved
    // order can be looked at in that gap.
    plugin->answers().setAnswer({HallConstants::kPayTimeOut, "", When::Held});
    engine::LogCapture log;
    _pay->payInPlugin(product, plugin);
    EXPECT_EQ(saved().value("OrderId", ""), "o-1");
    // The order id must not reach the log, although the order has been saved and handed over by
    // now.
    EXPECT_FALSE(log.contains("o-1"));
    ASSERT_TRUE(plugin->answers().answerHeld());
    EXPECT_FALSE(saved().empty());

    // The second value says whether the order outlives the code. Time-out, network error and still
    // paying leave the outcome open, so the order stays; a failure is final and removes it.
    const std::pair<int, bool> cases[] = {{HallConstants::kPayTimeOut, true},
                                          {HallConstants::kPayNetworkError, true},
                                          {HallConstants::kPayNowPaying, true},
                                          {HallConstants::kPayFail, false}};
    for (const auto& [code, kept] : cases) {
        // Each pass starts with an order in place, whatever the pass before it left behind.
        _ctx->configMgr().writePayOrderInfo(json{{"OrderId", "o-1"}});
        plugin->answers().setAnswer({code, "", When::Held});
        _pay->payInPlugin(product, plugin);
        ASSERT_TRUE(plugin->answers().answerHeld());
        EXPECT_EQ(!saved().empty(), kept) << code;
        EXPECT_EQ(events.back().args.get<int>(0), code);
    }
}

TEST_F(PayTest, ReplaceOrderHandsTheKeptOrderOver) {
    // The answers are used in turn: the payment takes the time-out at once and leaves its order
    // open, then the redelivery takes the success, which arrives only when the queue is drained.
    plugin->answers().setAnswers(
        {{HallConstants::kPayTimeOut, "", When::Now}, {HallConstants::kPaySuccess, "", When::Later}});
    _pay->payInPlugin(product, plugin);
    // Copied before the redelivery, because its success clears the saved order and there would be
    // nothing left to compare with.
    const json kept = saved();
    ASSERT_FALSE(kept.empty());

    _pay->replaceOrder(plugin);
    ASSERT_EQ(plugin->redeliveries().size(), 1u);
    EXPECT_EQ(plugin->redeliveries()[0], kept);
    engine::MainQueue::instance().drain();
    EXPECT_TRUE(saved().empty());
    EXPECT_TRUE(_ctx->hallDataMgr().replaceOrder);
    EXPECT_EQ(events.back().args.get<int>(0), HallConstants::kPaySuccess);
}

// At a login, an order an earlier run left open goes to the plug-in of its
// channel, once; without that plug-in it is kept for a later login.
TEST_F(PayTest, ALoginHandsAnOpenOrderToItsChannelOnce) {
    // Only "Alipay" is registered here, so an order of channel "Weixin" finds no plug-in and has
    // to stay saved.
    _ctx->configMgr().writePayOrderInfo(json{{"OrderId", "o-7"}, {"Channel", "Weixin"}});
    _ctx->hallEventMgr().sendUiHandler(HallEventType::EVENT_PLAZA_INIT_FINISHED);
    EXPECT_TRUE(plugin->redeliveries().empty());
    EXPECT_EQ(saved().value("OrderId", ""), "o-7");

    _ctx->configMgr().writePayOrderInfo(json{{"OrderId", "o-7"}, {"Channel", "Alipay"}});
    plugin->answers().setAnswer({HallConstants::kPaySuccess, "", When::Later});
    _ctx->hallEventMgr().sendUiHandler(HallEventType::EVENT_PLAZA_INIT_FINISHED);
    // The second login comes before the drain, while the first redelivery is still unanswered and
    // the order still saved. It must not hand the order over again.
    _ctx->hallEventMgr().sendUiHandler(HallEventType::EVENT_PLAZA_INIT_FINISHED);
    ASSERT_EQ(plugin->redeliveries().size(), 1u);
    EXPECT_EQ(plugin->redeliveries()[0].value("OrderId", ""), "o-7");
    engine::MainQueue::instance().drain();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(_ctx->hallDataMgr().replaceOrder);
    EXPECT_TRUE(saved().empty());

    // An order saved by a payment of this run is this run's own.
    plugin->answers().setAnswer({HallConstants::kPayTimeOut, "", When::Now});
    // The time-out leaves this order saved, yet the login after it adds no redelivery: the count
    // stays at the 1 from above.
    _pay->payInPlugin(product, plugin);
    ASSERT_FALSE(saved().empty());
    _ctx->hallEventMgr().sendUiHandler(HallEventType::EVENT_PLAZA_INIT_FINISHED);
    EXPECT_EQ(plugin->redeliveries().size(), 1u);
}

TEST_F(PayTest, ReplaceOrderWithNothingSaved) {
    _pay->replaceOrder(plugin);
    EXPECT_EQ(toasts, std::vector<std::string>{ClientString::get("STRING_REPLACE_ORDER_ERROR")});
    EXPECT_TRUE(plugin->redeliveries().empty());

    // After an iOS payment of this run the plug-in is asked anyway.
    toasts.clear();
    engine::Device::setTargetPlatform(engine::TargetPlatform::IPhone);
    auto ios = std::make_shared<StandInPaymentPlugin>("iOS");
    ios->answers().setAnswer({HallConstants::kPayFail, "", When::Now});
    _pay->payInPlugin(product, ios);
    EXPECT_TRUE(native::WaitingLayer::isShown());  // the shop hides it on the result
    // Drops whatever the payment itself showed, so that the comparison below sees only the toast
    // of replaceOrder.
    toasts.clear();
    _pay->replaceOrder(ios);
    EXPECT_EQ(toasts, std::vector<std::string>{ClientString::get("STRING_REPLACING_ORDER")});
    EXPECT_EQ(ios->redeliveries().size(), 1u);
    // The indicator is switched by a static call and is still shown here, so the test hides it
    // itself and does not leave it on for the next one.
    native::WaitingLayer::show(false);
}

TEST_F(PayTest, OrderFailuresShowAToastAndPayNothing) {
    struct Case {
        const char* what;
        bool ok;
        json answer;
        std::vector<std::string> toasts;
    };
    // The first two cases differ in the transport flag but share a toast: an answer without a body
    // counts as no data. A refusal shows the server's own message, and nothing at all when there
    // is none.
    const Case cases[] = {
        {"transport failure", false, json(), {ClientString::get("STRING_FAILED_TO_GET_DATA")}},
        {"no body", true, json(), {ClientString::get("STRING_FAILED_TO_GET_DATA")}},
        {"refused with a message", true, {{"IsSuccess", false}, {"Message", "sold out"}}, {"sold out"}},
        {"refused without a message", true, {{"IsSuccess", false}}, {}},
    };
    for (const auto& c : cases) {
        toasts.clear();
        orderOk = c.ok;
        orderAnswer = c.answer;
        _pay->payInPlugin(product, plugin);
        EXPECT_EQ(toasts, c.toasts) << c.what;
        EXPECT_FALSE(native::WaitingLayer::isShown()) << c.what;
        EXPECT_TRUE(plugin->payments().empty()) << c.what;
        EXPECT_TRUE(saved().empty()) << c.what;
    }
    _pay->payInPlugin(json{{"id", "vb_6"}, {"price", 6}}, plugin);
    EXPECT_TRUE(plugin->payments().empty());
    // Earlier payments have already filled orderIds, so the count is compared with its value just
    // before. A null plug-in must end the payment before an order is asked for.
    const size_t asked = orderIds.size();
    _pay->payInPlugin(product, nullptr);
    EXPECT_EQ(orderIds.size(), asked);
}

}  // namespace
}  // namespace hall::test
