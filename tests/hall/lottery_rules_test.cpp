/*
 * Checks the arithmetic of the prize wheel and the rules around a draw, with fixed tables and one
 * sweep over start rotations. An answer's prize list is sorted into cells, a cell's place gives
 * its angle, and that angle with the current rotation gives the turn that brings the cell to rest.
 * Other tests cover which cell an answered id leads to, whether a draw is allowed that day and
 * when the winner list scrolls. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/text/Clock.h"
#include "hall/uibehave_3/ui/rewards/LotteryRules.h"

namespace hall::test {
namespace {

namespace R = LotteryRules;
using nlohmann::json;

// Goes through sortedPrizes, so cell k holds SortId k and LotteryItemId 100 + k. With ItemType 1
// throughout, this wheel has no cell of no prize.
std::vector<R::Prize> wheelOf(size_t count) {
    json items = json::array();
    for (size_t k = 1; k <= count; ++k)
        items.push_back({{"SortId", k}, {"ItemId", 0}, {"LotteryItemId", 100 + k}, {"ItemType", 1}});
    return R::sortedPrizes({{"LotteryItems", items}});
}

// One row of the stop table. The cell counts from 1 like SortId, so the test takes 1 off to index
// the sorted vector.
struct StopCase {
    size_t prizes;
    size_t cell;  // from 1
    double rotation;
    int slot, angle, d, s;
    double rest;
};

class LotteryStopTest : public ::testing::TestWithParam<StopCase> {};

TEST_P(LotteryStopTest, TheWheelRestsWithTheWonCellUnderThePointer) {
    const auto& c = GetParam();
    const auto wheel = wheelOf(c.prizes);
    EXPECT_EQ(R::slotAngle(c.prizes), c.slot);
    const int a = R::prizeAngle(wheel[c.cell - 1], wheel.size());
    EXPECT_EQ(a, c.angle);
    // The first row traced: the cell at 90 must rest at 360 - 90 = 270. From 315 that is 315
    // degrees onward, two full turns more make 1035, and a third of that is 345. The wheel ends at
    // 1350, which is 270.
    const auto stop = R::stopAt(c.rotation, a);
    EXPECT_EQ(stop.d, c.d);
    EXPECT_EQ(stop.s, c.s);
    EXPECT_DOUBLE_EQ(stop.lastTurn, 3.0 * c.s);
    EXPECT_DOUBLE_EQ(stop.rest, c.rest);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LotteryStopTest,
    ::testing::Values(
        // Eight prizes, the one with SortId 3, the wheel at 315 degrees.
        StopCase{8, 3, 315, 45, 90, 315, 345, 270},
        // Seven prizes: 51-degree cells, not 360/7; cell 7 sits at 306.
        StopCase{7, 7, 0, 51, 306, 54, 258, 54},
        // The first cell from rest: three turns of 240 land back on 0.
        StopCase{8, 1, 0, 45, 0, 0, 240, 0},
        // A rotation with a fraction is rounded up first, so the wheel
        // stops up to 3 degrees short of the cell, never past it.
        StopCase{8, 2, 10.5, 45, 45, 304, 341, 313.5}));

TEST(LotteryRulesTest, TheRestIsTheCellsPlaceOrUpToThreeDegreesShortForAnyStart) {
    for (size_t m : {size_t{5}, size_t{7}, size_t{8}, size_t{12}}) {
        const auto wheel = wheelOf(m);
        for (const auto& p : wheel) {
            const int a = R::prizeAngle(p, m);
            const double target = std::fmod(360.0 - a, 360.0);
            // The step of 7.25 brings in starts with a fraction, so both losses occur: under 1
            // degree from rounding the start up, and at most 2 from the whole-number division by
            // 3.
            for (double r = 0; r < 360; r += 7.25) {
                const double rest = R::stopAt(r, a).rest;
                // Modulo 360 a stop past the cell comes out near 360, so the one upper bound fails
                // for an overshoot too.
                const double shortBy = std::fmod(target - rest + 360.0, 360.0);
                EXPECT_LE(shortBy, 3.0) << "m " << m << " a " << a << " r " << r;
            }
        }
    }
}

TEST(LotteryRulesTest, AWheelWithoutPrizesHasNoCells) {
    EXPECT_EQ(R::slotAngle(0), 0);
    R::Prize p;
    p.sortId = 3;
    EXPECT_EQ(R::prizeAngle(p, 0), 0);
    EXPECT_FALSE(R::wonPrize({}, 101, 100));
    EXPECT_FALSE(R::noPrizeCell({}, 100));
}

TEST(LotteryRulesTest, TheEaseOutEndsExactlyOnItsTurn) {
    EXPECT_DOUBLE_EQ(R::easeOut(0), 0);
    EXPECT_NEAR(R::easeOut(0.5), 1 - std::pow(2.0, -5), 1e-12);
    // The curve 1 - 2^(-10t) alone gives about 0.999 here, which would leave a turn of 1035
    // roughly one degree short.
    EXPECT_DOUBLE_EQ(R::easeOut(1), 1);
}

TEST(LotteryRulesTest, PrizesFollowSortIdWhenTheFirstHasOneElseItemIdAndBadEntriesAreLeftOut) {
    const json bySort = {{"LotteryItems",
                          {{{"SortId", 2}, {"ItemId", 1}, {"LotteryItemId", 11}},
                           {{"SortId", 1}, {"ItemId", 9}, {"LotteryItemId", 12}},
                           "not an entry",
                           {{"SortId", 3}, {"ItemId", "x"}, {"LotteryItemId", 13}},
                           {{"ItemId", 0}, {"LotteryItemId", 14}}}}};
    std::vector<int64_t> ids;
    for (const auto& p : R::sortedPrizes(bySort)) ids.push_back(p.lotteryItemId);
    EXPECT_EQ(ids, (std::vector<int64_t>{12, 11, 14}));

    // The first entry decides for the whole list: it has no SortId, so the 9 further down is
    // ignored and ItemId sets the order.
    const json byItem = {{"LotteryItems",
                          {{{"ItemId", 3}, {"LotteryItemId", 1}},
                           {{"ItemId", 1}, {"LotteryItemId", 2}, {"SortId", 9}},
                           {{"ItemId", 2}, {"LotteryItemId", 3}}}}};
    ids.clear();
    for (const auto& p : R::sortedPrizes(byItem)) ids.push_back(p.lotteryItemId);
    EXPECT_EQ(ids, (std::vector<int64_t>{2, 3, 1}));
    EXPECT_TRUE(R::sortedPrizes(json::array()).empty());
    EXPECT_TRUE(R::sortedPrizes({{"LotteryItems", 5}}).empty());
}

TEST(LotteryRulesTest, AMissIsTheNotHitCellAndAnIdOffTheWheelIsNoPrize) {
    json items = json::array();
    items.push_back({{"SortId", 1}, {"ItemId", 0}, {"LotteryItemId", 101}, {"ItemType", 1}});
    items.push_back({{"SortId", 2}, {"ItemId", 0}, {"LotteryItemId", 9}, {"ItemType", 0}});
    items.push_back({{"SortId", 3}, {"ItemId", 0}, {"LotteryItemId", 102}, {"ItemType", 2}});
    const auto wheel = R::sortedPrizes({{"LotteryItems", items}});
    struct Case {
        int64_t answered;
        std::optional<int64_t> notHit;
        std::optional<size_t> cell;
    };
    // Cells are indexes from 0 here. An answered 0 is a miss and is looked up by the not-hit id,
    // while 13 is simply not on the wheel and is not turned into a miss.
    for (const Case& c : {Case{0, 9, 1}, Case{102, 9, 2}, Case{101, std::nullopt, 0}, Case{0, std::nullopt, {}},
                          Case{13, 9, {}}, Case{0, 77, {}}})
        EXPECT_EQ(R::wonPrize(wheel, c.answered, c.notHit), c.cell) << c.answered;
    // The stop of a prize off the wheel: the NotHitItem's cell, else the first
    // cell of no prize.
    EXPECT_EQ(R::noPrizeCell(wheel, 9), 1u);
    EXPECT_EQ(R::noPrizeCell(wheel, std::nullopt), 1u);
    EXPECT_EQ(R::noPrizeCell(wheelOf(3), std::nullopt), std::nullopt);
}

TEST(LotteryRulesTest, TheDayCapCountsOnlyTheStoredDaysDraws) {
    struct Case {
        const char* storedDay;
        int stored;
        int maxCount;
        int64_t chances;
        R::DailyCheck expected;
    };
    const std::string today = "20261231";
    for (const Case& c : {Case{"20261231", 3, 3, 2, R::DailyCheck::DayCapReached},
                          Case{"20261230", 3, 3, 2, R::DailyCheck::Draw},
                          Case{"20261231", 2, 3, 0, R::DailyCheck::NoChance},
                          Case{"", 0, 0, 5, R::DailyCheck::DayCapReached},
                          Case{"20261231", 1, 3, 1, R::DailyCheck::Draw}}) {
        // A count stored on another day is worth 0, so three draws on the 30th leave the 31st
        // free. The cap counts as reached at equality, hence a cap of 0 blocks the draw despite 5
        // chances.
        const int count = R::todayCount(c.storedDay, c.stored, today);
        EXPECT_EQ(R::dailyCheck(count, c.maxCount, c.chances), c.expected) << c.storedDay << " " << c.stored;
    }
}

TEST(LotteryRulesTest, TheLotteryDayIsTheServersElseTheSignInsElseTheDevices) {
    const std::time_t t = 1798675200;  // 2026-12-31 00:00 UTC
    const std::string serverDay = engine::Clock::formatLocal("%Y%m%d", t);
    // Forty days apart, the device's day cannot equal the server's in any time zone, so the result
    // shows which source was used.
    const std::string deviceDay = engine::Clock::formatLocal("%Y%m%d", t + 40 * 86400);
    const json info = {{"Today", "2026-11-05"}};
    EXPECT_EQ(R::lotteryDay(t, info, t + 40 * 86400), serverDay);
    EXPECT_EQ(R::lotteryDay(std::nullopt, info, t), "20261105");
    EXPECT_EQ(R::lotteryDay(std::nullopt, json::object(), t + 40 * 86400), deviceDay);
    EXPECT_EQ(R::lotteryDay(std::nullopt, {{"Today", 5}}, t + 40 * 86400), deviceDay);
}

TEST(LotteryRulesTest, WinnersThatOverflowTheListAreAddedTwiceSoTheScrollWraps) {
    const auto many = R::winRows(30, 40, 6, 360);
    // One copy is 30 * 40 + 29 * 6 = 1374 high, more than the 360 in view, so the rows are
    // doubled. The period is 1380 because the gap between the two copies belongs to it; without it
    // the wrap would jump by 6.
    EXPECT_EQ(many.rows, 60u);
    EXPECT_TRUE(many.scrolls);
    EXPECT_FLOAT_EQ(many.copyHeight, 30 * 40 + 29 * 6);
    EXPECT_FLOAT_EQ(many.period, 30 * 40 + 30 * 6);
    const auto few = R::winRows(3, 40, 6, 360);
    EXPECT_EQ(few.rows, 3u);
    EXPECT_FALSE(few.scrolls);
    EXPECT_EQ(R::winRows(0, 40, 6, 360).rows, 0u);
}

}  // namespace
}  // namespace hall::test
