/*
 * Checks the quest-page rules in TaskRules and the reward lists built from claim answers. Most
 * tests hand a rule small JSON records, with fields missing or out of range on purpose, and
 * compare the plain value it returns; no screen is built. The reward tests also need a
 * HallServices, which supplies the item names, so they share a fixture that registers one item.
 */
#include <gtest/gtest.h>

#include "hall/services/HallServices.h"
#include "hall/uibehave_3/ui/rewards/TaskRules.h"

namespace hall::test {
namespace {

using nlohmann::json;
namespace R = TaskRules;

// Status and Rewarded are set apart because they can disagree: a record with Status 2 may be
// waiting for its claim or already claimed.
json quest(int64_t id, int status, bool rewarded) {
    return {{"QuestId", id}, {"Status", status}, {"Rewarded", rewarded}};
}

TEST(TaskRulesTest, RowsListClaimableThenInProgressLastFirstThenClaimedInOrder) {
    // A in progress, B claimable, C claimed, D in progress, E claimable, F claimed, G in progress.
    const json records = {quest(0, 1, false), quest(1, 2, false), quest(2, 3, true), quest(3, 0, false),
                          quest(4, 2, false), quest(5, 2, true),  quest(6, 1, false)};
    // Claimable rows 4 and 1 come first, then 6, 3 and 0 in progress, both groups last record
    // first; claimed rows 2 and 5 keep record order. Record 5 has the same Status as the claimable
    // ones, so Rewarded decides its group.
    EXPECT_EQ(R::rowOrder(records), (std::vector<size_t>{4, 1, 6, 3, 0, 2, 5}));
    EXPECT_TRUE(R::rowOrder(json::object()).empty());
}

TEST(TaskRulesTest, RowBarIsProgressOverTargetNeverPastFull) {
    const struct {
        int64_t target, current;
        float fraction;
    } cases[] = {{4, 1, 0.25f}, {3, 3, 1.0f}, {3, 7, 1.0f}, {5, 0, 0.0f}, {5, -2, 0.0f}, {0, 0, 1.0f}};
    // Seven of three stops at 1, minus two of five stops at 0, and a target of 0 gives a full bar
    // instead of a division by zero.
    for (const auto& c : cases) EXPECT_FLOAT_EQ(R::barFraction({c.target, c.current}), c.fraction) << c.target;
    EXPECT_EQ(R::progressOf({{"Events", json::array()}}).target, 0);
    // The raw count of 9 against 5 is kept here; holding it to a full bar is left to barFraction.
    EXPECT_EQ(R::progressOf({{"Events", {{{"EventCount", 5}, {"CurrentCount", 9}}}}}).current, 9);
}

TEST(TaskRulesTest, QuestGroupIsTheCategoryIdOrZero) {
    EXPECT_EQ(R::groupOf({{"Category", {{"Id", 3}}}}), 3);
    EXPECT_EQ(R::groupOf(json::object()), 0);
    EXPECT_EQ(R::groupOf({{"Category", nullptr}}), 0);
    EXPECT_TRUE(R::isLiveness({{"QuestType", 7}}));
    // The type must be a JSON number: the string form of the same digit does not match.
    EXPECT_FALSE(R::isLiveness({{"QuestType", "7"}}));
}

class RewardListTest : public ::testing::Test {
protected:
    // Item 5 is the one id with a prototype, so the rewards below that name 99 take the path for
    // an unknown item.
    void SetUp() override { services.addItemPrototype(5, {12, "喇叭"}); }
    HallServices services;
};

// Wealth, tickets, diamonds and stars carry their amount in Param1. For type 2, Param1 is the item
// id and Param2 the amount, so 5 and 3 mean three of item 5. The unlisted type 42 also reads
// Param2, giving 8.
TEST_F(RewardListTest, PackageItemsShowTheirAmountIconAndName) {
    const struct {
        json item;
        const char* icon;
        int64_t amount;
    } cases[] = {
        {{{"PackageType", 0}, {"Param1", 2000}}, "images/Task3/wealth.png", 2000},
        {{{"PackageType", 4}, {"Param1", 10}}, "images/Task3/ticket.png", 10},
        {{{"PackageType", 11}, {"Param1", 5}}, "images/Task3/diamond.png", 5},
        {{{"PackageType", 13}, {"Param1", 20}}, "images/Task3/star.png", 20},
        // No picture file for the prototype's image here: the default icon.
        {{{"PackageType", 2}, {"Param1", 5}, {"Param2", 3}}, "images/Package3/default.png", 3},
        {{{"PackageType", 2}, {"Param1", 99}, {"Param2", 1}}, "images/Package3/default.png", 1},
        {{{"PackageType", 42}, {"Param1", 1}, {"Param2", 8}}, "images/Package3/default.png", 8},
    };
    for (const auto& c : cases) {
        const auto shown = R::packageReward(c.item, services);
        EXPECT_EQ(shown.icon, c.icon) << c.item.dump();
        EXPECT_EQ(shown.amount, c.amount) << c.item.dump();
    }
    EXPECT_EQ(R::packageReward({{"PackageType", 2}, {"Param1", 5}}, services).name, "喇叭");
}

TEST_F(RewardListTest, ASingleClaimListsDiamondsFirstAndSkipsZeros) {
    const json answer = {{"IsSuccess", true},
                         {"DiamondCount", 2},
                         {"WealthCount", 0},
                         {"TicketCount", 3},
                         {"Items", {{{"ItemId", 5}, {"ItemCount", 1}}}}};
    // Wealth is 0 and gets no row, which leaves diamonds, tickets and the item. The "wealth" key
    // holds the amount of whatever the row shows, here 3 tickets.
    const json list = R::singleRewardList(answer, services);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]["img"], "images/Task3/diamond.png");
    EXPECT_EQ(list[1]["img"], "images/Task3/ticket.png");
    EXPECT_EQ(list[1]["wealth"], 3);
    EXPECT_EQ(list[2]["name"], "喇叭");
}

TEST_F(RewardListTest, OneKeySumsEachKindAndEachItem) {
    const json answers = {{{"WealthCount", 500}, {"Items", {{{"ItemId", 5}, {"ItemCount", 2}}}}},
                          {{"WealthCount", 300}, {"DiamondCount", 0}, {"Items", {{{"ItemId", 5}, {"ItemCount", 3}}}}}};
    // Amounts are summed over the answers before rows are made: 500 + 300 gives one wealth row of
    // 800, and 2 + 3 of item 5 gives one row of 5. A count that is absent or sums to 0 adds no
    // row.
    const json list = R::oneKeyRewardList(answers, services);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["img"], "images/Task3/wealth.png");
    EXPECT_EQ(list[0]["wealth"], 800);
    EXPECT_EQ(list[1]["name"], "喇叭");
    EXPECT_EQ(list[1]["wealth"], 5);
}

TEST(TaskRulesTest, ReachedChestsCountThresholdsNotAboveAPositiveScore) {
    const std::vector<int64_t> t = {30, 60, 90, 120, 150};
    const struct {
        std::vector<int64_t> thresholds;
        int64_t score;
        int reached;
    } cases[] = {{t, 95, 3},       {t, 150, 5}, {t, 29, 0},        {{0, 10}, 0, 0},
                 {{0, 10}, -5, 0}, {{}, 60, 2}, {{20, 60}, 200, 2}};
    // A threshold equal to the score counts, so 150 reaches all five. A score of 0 reaches none,
    // even with a threshold of 0. An empty list still gives 2 at 60, so the count then comes from
    // thresholds other than those passed in.
    for (const auto& c : cases) EXPECT_EQ(R::reachedCount(c.thresholds, c.score), c.reached) << c.score;
    EXPECT_FLOAT_EQ(R::livenessFraction(95, 150), 95.0f / 150.0f);
    EXPECT_FLOAT_EQ(R::livenessFraction(400, 150), 1.0f);
    EXPECT_FLOAT_EQ(R::livenessFraction(-3, 150), 0.0f);
}

TEST(TaskRulesTest, BarStepsATwentiethAtATimeAndEndsOnTheTarget) {
    // The start value is not among the ticks: 0.05, 0.10, 0.15 and 0.20 make four.
    const auto up = R::barTicks(0.0f, 0.2f);
    ASSERT_EQ(up.size(), 4u);
    EXPECT_NEAR(up[0], 0.05f, 1e-5);
    EXPECT_NEAR(up[2], 0.15f, 1e-5);
    EXPECT_FLOAT_EQ(up.back(), 0.2f);
    // Falling 0.13 is not a whole number of steps, so the last tick is the target itself, not a
    // multiple of 0.05.
    const auto down = R::barTicks(0.5f, 0.37f);
    EXPECT_NEAR(down.front(), 0.45f, 1e-5);
    EXPECT_FLOAT_EQ(down.back(), 0.37f);
    // A change under a step still lands on the target.
    EXPECT_EQ(R::barTicks(0.30f, 0.32f), (std::vector<float>{0.32f}));
}

TEST(TaskRulesTest, SignedInTodayWhenTodayIsNotAfterTheLastDate) {
    const struct {
        json info;
        bool signedIn;
    } cases[] = {
        {{{"Today", "2026-12-31"}, {"SignInDates", {"2026-12-30", "2026-12-31"}}}, true},
        {{{"Today", "20261231"}, {"SignInDates", {"2026-12-30"}}}, false},
        {{{"Today", "2026-12-31"}, {"SignInDates", json::array()}}, false},
        {{{"Today", "2026-12-31"}}, false},
        {{{"Today", "garbage"}, {"SignInDates", {"2026-12-31"}}}, false},
        {json::object(), false},
    };
    // Missing dates, an empty list and an unreadable day all read as not signed in, so the
    // function must cope with each of them without throwing.
    for (const auto& c : cases) EXPECT_EQ(R::signedInToday(c.info), c.signedIn) << c.info.dump();
}

}  // namespace
}  // namespace hall::test
