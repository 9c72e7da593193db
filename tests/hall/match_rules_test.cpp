/*
 * Calls the rule functions of MatchRules with plain values and compares the text, picture, order
 * or position they return. No state passes from one test to the next, and the current time is
 * handed in where a rule depends on it. An empty optional as the expected text means that the row
 * keeps the text it already has, which differs from an empty string. Most tests are tables with
 * one row per case, and the failure message names the input where it is streamed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>

#include "hall/services/HallServices.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/ui/match/MatchRules.h"

namespace hall::test {
namespace {

namespace R = MatchRules;
namespace HC = HallConstants;

// A local noon, so that "today" does not depend on the machine's time zone.
int64_t localNoon(int year, int month, int day) {
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0, so December 2026 becomes 126 and 11.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = 12;
    // The time is five past twelve, which is where the expected "12:05" of the condition text
    // comes from.
    tm.tm_min = 5;
    // With -1 mktime works out itself whether daylight saving time applies. A fixed 0 would move
    // the result by an hour on summer dates in zones that have it.
    tm.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&tm));
}

// A value of 0 means free for wealth, items and diamonds, but not for the unaccept and continue
// types, which have a fixed text. For an item the value is its id and the count is what is shown,
// so 701 with count 3 gives 3 and the item's name. An unknown type such as 9 reads as free even
// with a value of 100.
TEST(MatchRulesTest, FeeTextByTypeAndValue) {
    const std::optional<std::string> flower = std::string("鲜花");
    const struct {
        int type, value, count;
        std::optional<std::string> item;
        std::optional<std::string> text;
    } cases[] = {
        {HC::MATCH_FEE_TYPE_WEALTH, 500, 0, {}, "500" + ClientString::get("STRING_SCORE_TYPE_WEALTH")},
        {HC::MATCH_FEE_TYPE_WEALTH, 0, 0, {}, ClientString::get("STRING_MATCH_FREE")},
        {HC::MATCH_FEE_TYPE_ITEM, 701, 3, flower, "3" + ClientString::get("STRING_CHN_GE") + "鲜花"},
        // An item fee without a prototype keeps the row's text.
        {HC::MATCH_FEE_TYPE_ITEM, 999, 3, {}, std::nullopt},
        {HC::MATCH_FEE_TYPE_ITEM, 0, 3, {}, ClientString::get("STRING_MATCH_FREE")},
        {HC::MATCH_FEE_TYPE_UNACCEPT, 0, 0, {}, ClientString::get("STRING_MATCH_FEE_TYPE_UNACCEPT")},
        {HC::MATCH_FEE_TYPE_CONTINUE, 7, 0, {}, ClientString::get("STRING_MATCH_FEE_TYPE_CONTINUE")},
        {HC::MATCH_FEE_TYPE_DIAMOND, 2, 0, {}, "2" + ClientString::get("STRING_SCORE_TYPE_DIAMOND")},
        {HC::MATCH_FEE_TYPE_DIAMOND, 0, 0, {}, ClientString::get("STRING_MATCH_FREE")},
        {9, 100, 0, {}, ClientString::get("STRING_MATCH_FREE")},
    };
    for (const auto& c : cases) EXPECT_EQ(R::feeText(c.type, c.value, c.count, c.item), c.text) << c.type << "/" << c.value;
}

TEST(MatchRulesTest, DateTextTodayOtherDayAllDayAndStages) {
    // The last day of a year, so that the other day below falls in the next one. The text has
    // month and day alone, and 3600 seconds later is still the same day.
    const int64_t today = localNoon(2026, 12, 31);
    EXPECT_EQ(R::dateText(today + 3600, 0, HC::MATCH_STATUS_STAGE_ACCEPTSIGN, HC::MATCH_MODE_NORMAL, today), "今天");
    EXPECT_EQ(R::dateText(localNoon(2027, 1, 5), 0, HC::MATCH_STATUS_STAGE_ACCEPTSIGN, HC::MATCH_MODE_NORMAL, today),
              "01月05日");
    const auto S = [](const char* key) { return std::optional<std::string>(ClientString::get(key)); };
    const struct {
        // The end time. With 0 the match has none, and a stage open for sign-up reads as all day;
        // for a loop match that includes the playing stage. With an end time set, the same stages
        // show their own text.
        int64_t invalid;
        int stage, mode;
        std::optional<std::string> text;
    } cases[] = {
        {0, HC::MATCH_STATUS_STAGE_ACCEPTSIGN, HC::MATCH_MODE_NORMAL, "全天"},
        {0, HC::MATCH_STATUS_STAGE_MATCHING, HC::MATCH_MODE_LOOP, "全天"},
        {0, HC::MATCH_STATUS_STAGE_MATCHING, HC::MATCH_MODE_NORMAL, S("STRING_MATCH_MATCHING")},
        {today, HC::MATCH_STATUS_STAGE_ACCEPTSIGN, HC::MATCH_MODE_NORMAL, S("STRING_MATCH_ACCEPT_SIGN")},
        {today, HC::MATCH_STATUS_STAGE_MATCHING, HC::MATCH_MODE_LOOP, S("STRING_MATCH_MATCHING")},
        {0, HC::MATCH_STATUS_STAGE_NOTOPEN, HC::MATCH_MODE_NORMAL, S("STRING_MATCH_NOT_OPEN")},
        {0, HC::MATCH_STATUS_STAGE_PREPARE, HC::MATCH_MODE_NORMAL, S("STRING_MATCH_PREPARE")},
        {0, HC::MATCH_STATUS_STAGE_ENDING, HC::MATCH_MODE_NORMAL, S("STRING_MATCH_ENDING")},
        {0, HC::MATCH_STATUS_PAUSED, HC::MATCH_MODE_NORMAL, S("STRING_MATCH_PAUSED")},
        // Any other value keeps the row's text.
        {0, 77, HC::MATCH_MODE_NORMAL, std::nullopt},
    };
    // The start time is 0 in all rows, which is what makes the text come from the end time, the
    // stage and the mode instead of a date.
    for (const auto& c : cases) EXPECT_EQ(R::dateText(0, c.invalid, c.stage, c.mode, today), c.text) << c.stage;
}

TEST(MatchRulesTest, ConditionTextPlayersNeededElseTimeOfDay) {
    EXPECT_EQ(R::conditionText(HC::MATCH_SIGN_MODE_MATCHERS, 5, 0), "满5人开赛");
    EXPECT_EQ(R::conditionText(HC::MATCH_SIGN_MODE_TIMECTRL, 5, localNoon(2026, 12, 31)), "12:05");
    // A timed match without a start time gives an empty text, not the clock time of second 0.
    EXPECT_EQ(R::conditionText(HC::MATCH_SIGN_MODE_TIMECTRL, 5, 0), "");
}

// Being signed up changes the picture in the accepting stage, and in the playing stage of a loop
// match. A normal match in play shows Matched, and the preparing and ending stages show Sign even
// for a user who has signed up.
TEST(MatchRulesTest, SignPictureByStageModeAndSignUp) {
    const struct {
        int stage, mode;
        bool signedUp;
        R::SignPicture picture;
    } cases[] = {
        {HC::MATCH_STATUS_STAGE_ACCEPTSIGN, HC::MATCH_MODE_NORMAL, false, R::SignPicture::Sign},
        {HC::MATCH_STATUS_STAGE_ACCEPTSIGN, HC::MATCH_MODE_NORMAL, true, R::SignPicture::Signed},
        {HC::MATCH_STATUS_STAGE_MATCHING, HC::MATCH_MODE_LOOP, true, R::SignPicture::Signed},
        {HC::MATCH_STATUS_STAGE_MATCHING, HC::MATCH_MODE_LOOP, false, R::SignPicture::Sign},
        {HC::MATCH_STATUS_STAGE_MATCHING, HC::MATCH_MODE_NORMAL, true, R::SignPicture::Matched},
        {HC::MATCH_STATUS_STAGE_PREPARE, HC::MATCH_MODE_NORMAL, true, R::SignPicture::Sign},
        {HC::MATCH_STATUS_STAGE_ENDING, HC::MATCH_MODE_LOOP, true, R::SignPicture::Sign},
    };
    for (const auto& c : cases) EXPECT_EQ(R::signPicture(c.stage, c.mode, c.signedUp), c.picture) << c.stage;
    // The path is compared by its characters; EXPECT_EQ on C strings would compare the pointers.
    EXPECT_STREQ(R::signPicturePath(R::SignPicture::Matched), "images/Match3/matched_btn.png");
}

TEST(MatchRulesTest, SortLowerSortThenMatchersThenLaterValidTimeAndStableForEqualRows) {
    struct Row {
        const char* name;
        R::SortKey key;
    };
    std::vector<Row> rows{{"a", {2, false, 100}}, {"b", {2, true, 0}},  {"c", {-1, false, 0}}, {"d", {2, false, 300}},
                          {"e", {2, true, 50}},   {"f", {1, false, 5}}, {"g", {2, false, 100}}};
    // A stable sort is needed, since std::sort may swap rows that compare as equal and the
    // expected order relies on them staying put.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& x, const Row& y) { return R::sortsBefore(x.key, y.key); });
    std::string order;
    for (const auto& r : rows) order += r.name;
    // b and e are both MATCHERS and a and g equal: each pair keeps its order.
    EXPECT_EQ(order, "cfbedag");
}

TEST(MatchRulesTest, RewardTextParsesPlacesTagsAndPlainTokens) {
    using L = R::RewardLine;
    // Each line is a place followed by its entries, split at any run of spaces. The tag may stand
    // before or after the amount, and blank lines give no reward line.
    EXPECT_EQ(R::parseRewards("1 <wealth>500 <ticket>5\n\n2-3   5<diamond>  <701>2\n"),
              (std::vector<L>{{"1", {{"500", "wealth"}, {"5", "ticket"}}},
                              {"2-3", {{"5", "diamond"}, {"2", "701"}}}}));
    // No tag, and the tree's old form of a place with plain entries.
    EXPECT_EQ(R::parseRewards("冠军 10 钻石"), (std::vector<L>{{"冠军", {{"10", ""}, {"钻石", ""}}}}));
    // A tag of anything but letters then digits is text, never a path.
    EXPECT_EQ(R::parseRewards("1 <../x>3 <a b>2 <9z>1"),
              (std::vector<L>{{"1", {{"<../x>3", ""}, {"<a", ""}, {"b>2", ""}, {"<9z>1", ""}}}}));
    // Letters followed by digits are accepted as one tag, unlike the digits followed by a letter
    // in <9z> above.
    EXPECT_EQ(R::parseRewards("1 3<x12>"), (std::vector<L>{{"1", {{"3", "x12"}}}}));
    EXPECT_TRUE(R::parseRewards("\n  \n").empty());

    EXPECT_EQ(R::rewardPicture("wealth"), "images/Misc3/wealth_img.png");
    EXPECT_EQ(R::rewardPicture("diamond"), "images/Misc3/diamond_img.png");
    EXPECT_EQ(R::rewardPicture("701"), "images/addin/package/701.png");
    // Without a usable tag the path is empty, so no file name is built from the text of the
    // reward.
    EXPECT_EQ(R::rewardPicture(""), "");
    EXPECT_EQ(R::rewardPicture("../x"), "");
    EXPECT_TRUE(R::isItemTag("701"));
    EXPECT_FALSE(R::isItemTag("ticket"));
}

// The distance is the sum of the widths and the gaps between them, less the visible width. Three
// times 200 with two gaps of 10 make 620, which is 20 too wide for 600. A single item has no gap,
// and content of exactly 600 does not scroll.
TEST(MatchRulesTest, ScrollDistanceFromTheWholeContentOnlyWhenItOverflows) {
    EXPECT_EQ(R::scrollDistance({}, 10, 600), std::nullopt);
    EXPECT_EQ(R::scrollDistance({200, 200}, 10, 600), std::nullopt);
    EXPECT_EQ(R::scrollDistance({300, 300}, 0, 600), std::nullopt);
    EXPECT_EQ(R::scrollDistance({200, 200, 200}, 10, 600), std::optional<float>(20));
    EXPECT_EQ(R::scrollDistance({700}, 10, 600), std::optional<float>(100));
}

// Minutes and seconds have at least two digits each, and the minutes do not turn into hours: 6000
// seconds give 100.00. A negative rest is shown as zero.
TEST(MatchRulesTest, CountdownText) {
    const struct {
        int seconds;
        const char* text;
    } cases[] = {{59, "00.59"}, {0, "00.00"}, {60, "01.00"}, {125, "02.05"}, {6000, "100.00"}, {-3, "00.00"}};
    for (const auto& c : cases) EXPECT_EQ(R::countdownText(c.seconds), c.text) << c.seconds;
}

TEST(MatchRulesTest, SnapToTheNearerEdgeAndAlwaysInsideTheScreen) {
    // The item is 160 by 64, so its position can reach at most x 840 and y 436 without leaving the
    // screen.
    const float W = 1000, H = 500, w = 160, h = 64;
    // The point is 50 from the right edge and 250 from the upper and lower ones, so x becomes 840
    // and y is kept.
    EXPECT_EQ(R::snapToEdge(950, 250, W, H, w, h), std::make_pair(W - w, 250.0f));
    EXPECT_EQ(R::snapToEdge(20, 260, W, H, w, h), std::make_pair(0.0f, 260.0f));
    EXPECT_EQ(R::snapToEdge(500, 480, W, H, w, h), std::make_pair(500.0f, H - h));
    EXPECT_EQ(R::snapToEdge(500, 10, W, H, w, h), std::make_pair(500.0f, 0.0f));
    // 125 from y 0 is nearer than 250 from x 0, so y goes to 0 and x stays.
    EXPECT_EQ(R::snapToEdge(250, 125, W, H, w, h), std::make_pair(250.0f, 0.0f));
    // Flush right near the top: the height is clamped so it stays on screen.
    EXPECT_EQ(R::snapToEdge(990, 495, W, H, w, h), std::make_pair(W - w, H - h));
    // Flush to the top near the right corner: the x is clamped likewise.
    EXPECT_EQ(R::snapToEdge(960, 499.5f, W, H, w, h).first, W - w);
}

}  // namespace
}  // namespace hall::test
