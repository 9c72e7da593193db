/*
 * Checks the sign-in arithmetic by itself, without a screen or a server. Answers in the server's
 * shape go in as JSON, and out come the plan for the five cells, the reward digits and the
 * information as it stands after a sign-in. Most cases sit in tables whose rows are independent of
 * each other. Dates appear as text, as Unix seconds and as whole numbers such as 20261231, and the
 * test on seconds sets the clock's time zone, which stays in force until it is set again.
 */
#include <gtest/gtest.h>

#include "engine/text/Clock.h"
#include "hall/uibehave_3/ui/rewards/SignInRules.h"

namespace hall::test {
namespace {

using nlohmann::json;
namespace R = SignInRules;
using C = R::Cell;

// The parameters are JSON values so that a row can pass a date text, seconds or a wrong type. A
// null streak leaves the field out altogether. The total of 9 and the best streak of 4 are the
// bases for the counts expected after a sign-in.
json info(json today, json dates, json streak) {
    json j = {{"IsSuccess", true},
              {"Today", today},
              {"SignInDates", dates},
              {"TotalSignInTimes", 9},
              {"MaxContSignInTimes", 4}};
    if (!streak.is_null()) j["ContSignInTimes"] = streak;
    return j;
}

TEST(SignInRulesTest, CellsFollowTheStreakAndWhetherTodayIsSigned) {
    // With today signed, the first cells up to the streak are Signed and the one after them is
    // Next. With today unsigned, at most four are Signed and the one after them is Today, so
    // streak 7 gives four signed cells and Today on the fifth. A missing or non-numeric streak
    // counts as 0.
    const struct {
        const char* what;
        json info;
        std::array<C, 5> cells;
        bool signedToday, fifthRepeats;
    } cases[] = {
        {"streak 2, last before today",
         info("2026-12-31", {"2026-12-29", "2026-12-30"}, 2),
         {C::Signed, C::Signed, C::Today, C::Later, C::Later},
         false,
         false},
        {"streak 3, signed today",
         info("2026-12-31", {"2026-12-30", "2026-12-31"}, 3),
         {C::Signed, C::Signed, C::Signed, C::Next, C::Later},
         true,
         false},
        {"streak 7, signed today",
         info("2026-12-31", {"2026-12-31"}, 7),
         {C::Signed, C::Signed, C::Signed, C::Signed, C::Signed},
         true,
         true},
        {"streak 7, not yet today",
         info("2026-12-31", {"2026-12-30"}, 7),
         {C::Signed, C::Signed, C::Signed, C::Signed, C::Today},
         false,
         true},
        {"streak 4, signed today",
         info("2026-12-31", {"2026-12-31"}, 4),
         {C::Signed, C::Signed, C::Signed, C::Signed, C::Next},
         true,
         false},
        {"no streak field",
         info("2026-12-31", json::array(), nullptr),
         {C::Today, C::Later, C::Later, C::Later, C::Later},
         false,
         false},
        {"a streak that is not a number",
         info("2026-12-31", json::array(), "3"),
         {C::Today, C::Later, C::Later, C::Later, C::Later},
         false,
         false},
        {"no information", json::object(), {C::Today, C::Later, C::Later, C::Later, C::Later}, false, false},
    };
    for (const auto& c : cases) {
        const R::Plan p = R::planOf(c.info, 20261231);
        EXPECT_EQ(p.cells, c.cells) << c.what;
        EXPECT_EQ(p.signedToday, c.signedToday) << c.what;
        EXPECT_EQ(p.fifthRepeats, c.fifthRepeats) << c.what;
    }
    // Without information the device's day decides: a sign-in dated today is today's.
    EXPECT_TRUE(R::planOf({{"SignInDates", {"2026-12-31"}}, {"ContSignInTimes", 1}}, 20261231).signedToday);
    // The date text comes back as the number 20261230. The device's day is passed as 0 here, since
    // the information has its own Today.
    EXPECT_EQ(R::planOf(info("2026-12-31", {"2026-12-30"}, 1), 0).latest, 20261230);
}

TEST(SignInRulesTest, TheRewardIsTheDigitsOfTheStreakDaysName) {
    const json three = {{{"Name", "1000金蛋"}}, {{"Name", "1500金蛋"}}, {{"Name", "2000金蛋"}}};
    // The streak picks the name, counting from 1 and stopping at the last one: streak 5 with three
    // names takes the third, "2000". Digits are joined wherever they stand, so "1个喇叭x2" gives
    // "12". A streak of 0, an empty or missing list, a name that is not text or one without digits
    // gives no value.
    const struct {
        json answer;
        std::optional<std::string> digits;
    } cases[] = {
        {{{"ContSignInTimes", 5}, {"HasGivenReward", three}}, "2000"},
        {{{"ContSignInTimes", 2}, {"HasGivenReward", three}}, "1500"},
        {{{"ContSignInTimes", 1}, {"HasGivenReward", {{{"Name", "1个喇叭x2"}}}}}, "12"},
        {{{"ContSignInTimes", 1}, {"HasGivenReward", {{{"Name", "喇叭"}}}}}, std::nullopt},
        {{{"ContSignInTimes", 0}, {"HasGivenReward", three}}, std::nullopt},
        {{{"ContSignInTimes", 3}, {"HasGivenReward", json::array()}}, std::nullopt},
        {{{"ContSignInTimes", 3}}, std::nullopt},
        {{{"ContSignInTimes", 1}, {"HasGivenReward", {{{"Name", 1000}}}}}, std::nullopt},
        {json::array(), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(R::rewardDigits(c.answer), c.digits) << c.answer.dump();
}

TEST(SignInRulesTest, ASignInMovesTheStreakByCalendarDays) {
    // The day after the latest date adds one to the streak, and a gap sets it back to 1. The best
    // streak moves only when passed: streak 4 becomes 5 and lifts it from 4 to 5. Signing in again
    // on the same day changes no count and adds no date.
    const struct {
        const char* what;
        json before;
        int64_t streak, total, maxStreak;
        size_t dates;
    } cases[] = {
        {"first ever", info("2026-12-31", json::array(), 0), 1, 10, 4, 1},
        {"the day after", info("2026-12-31", {"2026-12-29", "2026-12-30"}, 2), 3, 10, 4, 3},
        {"the day after, across a year", info("2027-01-01", {"2026-12-31"}, 4), 5, 10, 5, 2},
        {"a gap starts again", info("2026-12-31", {"2026-12-28"}, 3), 1, 10, 4, 2},
        {"already today", info("2026-12-31", {"2026-12-31"}, 2), 2, 9, 4, 1},
    };
    for (const auto& c : cases) {
        const auto after = R::afterSignIn(c.before);
        // Checked before the optional is read; a failure here ends the test, so later rows do not
        // run.
        ASSERT_TRUE(after) << c.what;
        EXPECT_EQ((*after)["ContSignInTimes"], c.streak) << c.what;
        EXPECT_EQ((*after)["TotalSignInTimes"], c.total) << c.what;
        EXPECT_EQ((*after)["MaxContSignInTimes"], c.maxStreak) << c.what;
        EXPECT_EQ((*after)["SignInDates"].size(), c.dates) << c.what;
        EXPECT_EQ((*after)["SignInDates"].back(), c.before["Today"]) << c.what;
    }
    // Nothing to go by: no information, or no Today in it.
    EXPECT_FALSE(R::afterSignIn(json::object()));
    EXPECT_FALSE(R::afterSignIn(json()));
    EXPECT_FALSE(R::afterSignIn({{"SignInDates", json::array()}}));
}

// The server's times are Unix seconds; the days are the device's. Yesterday
// morning and this evening are 36 hours apart, and still the next day.
TEST(SignInRulesTest, SecondsAreReadAsDaysOfTheDevicesZone) {
    engine::Clock::setTimeZone("UTC");
    const int64_t yesterdayMorning = 1798704000;  // 2026-12-31 08:00 UTC
    // This is 2027-01-01 20:00 UTC, so counting full spans of 24 hours is not what makes the
    // streak grow; the change of date is.
    const int64_t thisEvening = yesterdayMorning + 36 * 3600;
    const auto after = R::afterSignIn(info(thisEvening, {yesterdayMorning}, 1));
    ASSERT_TRUE(after);
    EXPECT_EQ((*after)["ContSignInTimes"], 2);
    EXPECT_EQ((*after)["SignInDates"].back(), thisEvening);
    EXPECT_TRUE(R::planOf(*after, 0).signedToday);
    // Index 2 is the third cell: two days are signed, today among them, so the third is the next
    // day's.
    EXPECT_EQ(R::planOf(*after, 0).cells[2], C::Next);
    // Shanghai is 8 hours ahead: 20:00 UTC of the first day is already the second day there.
    engine::Clock::setTimeZone("Asia/Shanghai");
    // In Shanghai the earlier time is 16:00 on 2026-12-31 and the later one 04:00 on 2027-01-01.
    // In UTC both would fall on one day and today would count as signed.
    EXPECT_EQ(R::planOf(info(yesterdayMorning + 12 * 3600, {yesterdayMorning}, 1), 0).signedToday, false);
    engine::Clock::setTimeZone("");
    // Days are counted on the calendar, not by subtracting the numbers, which would give 8870. The
    // leap day makes the next case 2, and month 13 gives no value.
    EXPECT_EQ(R::daysBetween(20261231, 20270101), 1);
    EXPECT_EQ(R::daysBetween(20240228, 20240301), 2);
    EXPECT_FALSE(R::daysBetween(20261331, 20270101));
}

}  // namespace
}  // namespace hall::test
