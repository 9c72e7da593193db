#include <gtest/gtest.h>

#include <vector>

#include "engine/base/MainQueue.h"
#include "native/sdk/StandInPlugins.h"

namespace {

using native::sdk::PluginAnswer;
using native::sdk::StandInPaymentPlugin;
using When = PluginAnswer::When;

TEST(SdkStandIn, AnswersFollowThePlanAndTheLastOneStays) {
    engine::MainQueue::instance().clear();
    StandInPaymentPlugin p("Alipay", "android", "info");
    std::vector<int> codes;
    p.setResultListener([&](int c, const nlohmann::json&) { codes.push_back(c); });
    // Five calls meet four entries: 1 is heard inside its call, 7 is held, 2 waits for the drain,
    // and the fifth call repeats the last entry, Never.
    p.answers().setAnswers({{1, "", When::Now}, {7, "", When::Held}, {2, "", When::Later}, {0, "", When::Never}});
    for (int i = 0; i < 5; ++i) p.payForProduct({{"product_id", "1"}});
    EXPECT_EQ(codes, std::vector<int>{1});
    EXPECT_EQ(p.answers().heldCount(), 1u);
    engine::MainQueue::instance().drain();
    EXPECT_EQ(codes, (std::vector<int>{1, 2}));
    // The held answer goes out with 3 in place of its planned 7.
    EXPECT_TRUE(p.answers().answerHeldWith(3, "late"));
    EXPECT_EQ(codes, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(p.answers().answerHeld());
    EXPECT_EQ(p.payments().size(), 5u);
}

TEST(SdkStandIn, ALaterAnswerOfAGonePluginIsDropped) {
    engine::MainQueue::instance().clear();
    int heard = 0;
    {
        StandInPaymentPlugin p("Alipay");
        p.setResultListener([&](int, const nlohmann::json&) { ++heard; });
        p.answers().setAnswer({0, "", When::Later});
        p.redeliver({{"OrderId", "o"}});
    }
    engine::MainQueue::instance().drain();
    EXPECT_EQ(heard, 0);
}

}  // namespace
