/*
 * Checks the TableLayerRules functions, which turn plain values into texts, numbers and choices,
 * so no scene or client is needed. Several tests walk a local table of cases and print the input
 * or the expected text when one fails. Where a rule depends on outside knowledge, such as whether
 * an image exists or an item is worn, the test passes in a lambda that answers for it. The
 * expected strings are the exact wording shown to players, so a change of wording has to be made
 * here too.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "baohuang/views/TableLayerRules.h"
#include "native/table/TableUser.h"

namespace {

using namespace baohuang;
using namespace baohuang::TableLayerRules;

TEST(TableLayerRules, TheChatFilterDropsWhatTheTableCannotDraw) {
    // The arrow case splits its literal because a hex escape takes every hex digit that follows,
    // and the b would become part of \x92. In the case that is not UTF-8 even the emoji stays,
    // though the same emoji is removed from a valid string: the filter works on the whole text or
    // not at all.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"你好\xF0\x9F\x98\x80\xE3\x80\x82", "你好"},  // U+1F600 and U+3002 go
        {"a\xE2\x86\x92" "b", "ab"},                    // U+2192 right arrow
        {"\xE2\x98\x85", ""},                           // U+2605 black star
        {"\xE2\x91\xA0\xE2\x84\xA2", ""},               // U+2460, U+2122
        {"\xE3\x8A\x80x", "x"},                         // U+3280 circled ideograph one
        {"\xE2\x82\xAC\xEF\xBC\x8C\xEF\xBC\x81", "\xE2\x82\xAC\xEF\xBC\x8C\xEF\xBC\x81"},  // euro, full-width , !
        {"\xE2\xAE\x80", "\xE2\xAE\x80"},               // U+2B80, just past the dropped range
        {"\xE3\x81\x82", "\xE3\x81\x82"},               // hiragana passes
        {"   ", "   "},
        {"", ""},
        {"bad\xFF\xF0\x9F\x98\x80", "bad\xFF\xF0\x9F\x98\x80"},  // not UTF-8: left as it is
        {"\xC3\xA9", "\xC3\xA9"},
    };
    for (const auto& c : cases) EXPECT_EQ(cutEmoj(c.in), c.out) << c.in;
}

TEST(TableLayerRules, ChatLinesAndEmoticons) {
    EXPECT_FALSE(isSendableChat(""));
    EXPECT_FALSE(isSendableChat("/voicehttp://x"));
    // The voice prefix counts just at the very start, so one leading space makes the line ordinary
    // chat.
    EXPECT_TRUE(isSendableChat(" /voice"));
    EXPECT_EQ(capChat(std::string(61, 'x')), std::string(60, 'x'));
    // Each of these characters takes three bytes, so a cap that counted bytes would keep 20 of
    // them instead of 60.
    std::string cjk;
    for (int i = 0; i < 61; ++i) cjk += "好";
    EXPECT_EQ(capChat(cjk).size(), 60u * 3);  // characters, not bytes

    native::TableUser bob(7);
    bob.SetNickName("bob");
    EXPECT_EQ(chatHistoryLine(&bob, "hi"), "bob:hi");
    // Without a user the line is the bare message, with no name and no colon.
    EXPECT_EQ(chatHistoryLine(nullptr, "hi"), "hi");

    // Valid numbers run from 1 to 16 with both ends included; the values here lie on either side
    // of that range.
    for (int64_t n : {int64_t{0}, int64_t{17}, int64_t{-3}, int64_t{1} << 40}) EXPECT_FALSE(emoticonNumber(n)) << n;
    EXPECT_EQ(emoticonNumber(1), 1);
    EXPECT_EQ(emoticonNumber(16), 16);
}

TEST(TableLayerRules, ThePlayerCardsWinRate) {
    // The rate comes in hundredths of a percent and the fraction is cut, not rounded: 5678 is
    // 56.78 and shows as 56%.
    EXPECT_EQ(formatWinRate(5678), "56%");
    EXPECT_EQ(formatWinRate(0), "0%");
    EXPECT_EQ(formatWinRate(10000), "100%");
}

TEST(TableLayerRules, TheFlightBendsThroughTheCornerPoint) {
    struct Case {
        engine::Vec2 from, to, corner;
    } cases[] = {
        {{100, 500}, {100, 100}, {100, 500}},  // one vertical line: straight
        {{100, 500}, {900, 100}, {900, 500}},  // thrower higher: sideways first, arrives straight down
        {{100, 100}, {900, 500}, {100, 500}},  // thrower lower: straight up first, arrives sideways
        {{100, 300}, {900, 300}, {100, 300}},  // one height: the corner is the start
    };
    for (const auto& c : cases) {
        const auto curve = flightCurve(c.from, c.to);
        EXPECT_EQ(curve.control1, c.from);
        // The corner takes the greater y of the two ends and the x of the lower one. From
        // (100,500) to (900,100) that is (900,500), and from (100,100) to (900,500) it is
        // (100,500). The first control point stays on the start, so the second alone bends the
        // path.
        EXPECT_EQ(curve.control2, c.corner) << c.from.x << "," << c.from.y;
        EXPECT_EQ(curve.end, c.to);
    }
}

TEST(TableLayerRules, TheBoxJumpsWhileAFinishedTaskIsUnclaimed) {
    using T = GameTaskMgr::CompletedTask;
    EXPECT_FALSE(boxShouldJump({}));
    // The second field says whether the reward was claimed. One unclaimed task is enough to make
    // the box jump, while an empty list leaves it still.
    EXPECT_FALSE(boxShouldJump({T{1, true}, T{2, true}}));
    EXPECT_TRUE(boxShouldJump({T{1, true}, T{2, false}}));
}

TEST(TableLayerRules, RewardsAreSummedByKindAndItem) {
    RewardTally tally;
    // Stands in for the file lookup: item 7, padded to 007, has a picture, and item 1013 has none
    // and falls back to the default icon.
    const auto exists = [](const std::string& path) { return path == "images/addin/package/007.png"; };
    saveRewards(tally, {{"DiamondCount", 0}, {"WealthCount", 100}, {"TicketCount", 0}, {"ActiveScore", 5},
                        {"Items", {{{"ItemId", 7}, {"ItemCount", 2}}, {{"ItemId", 1013}, {"ItemCount", 1}}}}},
                exists);
    saveRewards(tally, {{"DiamondCount", 3}, {"WealthCount", 50}, {"TicketCount", 0}, {"ActiveScore", 0},
                        {"Items", {{{"ItemId", 7}, {"ItemCount", 1}}}}},
                exists);
    // A record without Items and a value that is no record at all must both leave the tally as it
    // was.
    saveRewards(tally, {{"DiamondCount", 0}, {"WealthCount", 0}, {"TicketCount", 0}, {"ActiveScore", 0}}, exists);
    saveRewards(tally, "not a record", exists);
    // The four entries are wealth, diamond, 7 and 1013; the zero ticket count and the active score
    // get none. The size is checked first because indexing a map adds a missing key.
    ASSERT_EQ(tally.size(), 4u);
    // 100 from the first record and 50 from the second; item 7 adds up the same way, 2 and 1
    // giving 3.
    EXPECT_EQ(tally["wealth"].count, 150);
    EXPECT_EQ(tally["wealth"].icon, "images/Task3/wealth.png");
    EXPECT_EQ(tally["diamond"].count, 3);
    EXPECT_EQ(tally["7"].count, 3);
    EXPECT_EQ(tally["7"].icon, "images/addin/package/007.png");
    EXPECT_EQ(tally["1013"].icon, "images/Package3/default.png");
    EXPECT_FALSE(tally.contains("ticket"));

    RewardTally empty;
    saveRewards(empty, {{"DiamondCount", 0}, {"WealthCount", 0}, {"TicketCount", 0}}, exists);
    EXPECT_TRUE(empty.empty());
}

TEST(TableLayerRules, TheExitConfirmationFollowsTheTable) {
    struct Case {
        ExitState s;
        ExitRow row;
        const char* text;
    } cases[] = {
        {{true, false, 1, false, true}, ExitRow::AskDismiss, "是否申请解散房间？"},
        {{true, false, 0, true, false}, ExitRow::OwnerLeaveBox, "返回大厅您的包厢会保留10分钟哦！"},
        {{true, false, 0, false, false}, ExitRow::MemberLeaveBox, "是否返回游戏大厅?"},
        {{true, true, 3, false, true}, ExitRow::InPlay, "游戏正在进行中，不能退出！"},
        {{false, false, 5, false, true}, ExitRow::InPlay, "游戏正在进行中，不能退出！"},
        {{false, false, 0, false, false}, ExitRow::LeaveRoom, "是否退出当前房间？"},
        {{true, true, 3, false, false}, ExitRow::LeaveRoom, "是否退出当前房间？"},
    };
    // The rows with a count of 3 differ in the last flag alone: set, it refuses the exit, and
    // clear, it lets the player leave. With the second flag clear as well, the first row asks to
    // dismiss the room instead.
    for (const auto& c : cases) {
        EXPECT_EQ(chooseExit(c.s), c.row) << c.text;
        EXPECT_EQ(exitText(c.row), c.text);
        // Of the rows here InPlay alone has no cancel, since its message refuses the exit and
        // leaves nothing to call off.
        EXPECT_EQ(exitHasCancel(c.row), c.row != ExitRow::InPlay);
    }
}

TEST(TableLayerRules, TheFirstOwnedUnexpiredWornThemeWins) {
    // Expiry is given in seconds and stored in milliseconds; the lambda below turns it back into
    // seconds for the comparison with now.
    const auto item = [](int id, int64_t expiry) { return native::UserItem{id, 1, native::NativeTime{expiry * 1000}}; };
    const auto expiry = [](const native::UserItem& i) { return static_cast<int64_t>(i.timeExpired.seconds()); };
    const int64_t now = 1'700'000'000;
    struct Case {
        std::map<int, native::UserItem> owned;
        std::set<int> worn;
        std::optional<std::string> theme;
    } cases[] = {
        {{}, {}, std::nullopt},
        {{{2101, item(2101, 0)}}, {2101}, "baohuang/ui/theme/theme_2101.csb"},
        {{{2101, item(2101, 0)}}, {}, std::nullopt},
        {{{2501, item(2501, now + 10)}}, {2501}, "baohuang/ui/theme/theme_2101.csb"},
        {{{2501, item(2501, now)}}, {2501}, std::nullopt},  // expired this second
        {{{2102, item(2102, 0)}, {2101, item(2101, 0)}}, {2101, 2102}, "baohuang/ui/theme/theme_2101.csb"},
        {{{2101, item(2101, now - 1)}, {2502, item(2502, 0)}}, {2101, 2502}, "baohuang/ui/theme/theme_2102.csb"},
    };
    // An expiry of 0 means no time limit, and an item whose expiry equals now has already run out.
    // Items 2501 and 2502 share the layouts of 2101 and 2102. When both 2101 and 2102 are worn the
    // first wins, but an expired 2101 gives way to 2502.
    for (const auto& c : cases) {
        // Answers for slot 23001 alone, so a query with another slot finds nothing worn.
        const auto worn = [&](int id, int slot) { return slot == 23001 && c.worn.contains(id); };
        EXPECT_EQ(chooseTheme(c.owned, now, expiry, worn), c.theme);
    }
}

TEST(TableLayerRules, BoxFigures) {
    // Round 0 is shown as the first round, and a round past the total raises the total with it, so
    // 9 of 8 reads 9/9. If either figure is missing there is no text.
    EXPECT_EQ(boxRoundText(8, 0), "1/8");
    EXPECT_EQ(boxRoundText(8, 3), "3/8");
    EXPECT_EQ(boxRoundText(8, 9), "9/9");
    EXPECT_EQ(boxRoundText(std::nullopt, 1), std::nullopt);
    EXPECT_EQ(boxRoundText(8, std::nullopt), std::nullopt);

    struct Label {
        int64_t v;
        bool boxPlus;
        const char* boxText;
        bool legacyPlus;
        const char* legacyText;
    } labels[] = {{12, true, ":12", true, ":12"}, {0, true, ":0", false, ";0"}, {-7, false, ";-7", false, ";-7"}};
    // The two labels part at zero: the box total treats it as a plus, the legacy score does not. A
    // plus goes with a colon and the other case with a semicolon, and a negative number keeps its
    // own sign after it.
    for (const auto& l : labels) {
        EXPECT_EQ(boxTotalLabel(l.v).plus, l.boxPlus) << l.v;
        EXPECT_EQ(boxTotalLabel(l.v).text, l.boxText);
        EXPECT_EQ(legacyScoreLabel(l.v).plus, l.legacyPlus) << l.v;
        EXPECT_EQ(legacyScoreLabel(l.v).text, l.legacyText);
    }

    const std::optional<std::string> up[] = {std::nullopt, std::nullopt, std::nullopt, "升3级", "升2级", "升1级",
                                             "升2级",       "升3级",       std::nullopt, std::nullopt};
    // The array index is the sum. From 3 to 7 the level is one more than the distance from 5, so 4
    // gives 2 and 7 gives 3; sums outside that range give no text.
    for (int sum = 0; sum < 10; ++sum) EXPECT_EQ(levelUpText(sum), up[sum]) << sum;

    EXPECT_EQ(shareResultText(0), "分享成功!");
    EXPECT_EQ(shareResultText(1), "分享失败！");
    EXPECT_EQ(shareResultText(2), "分享取消！");
    // Codes 1 and 3 share the failure text, and a code past 3 gives none.
    EXPECT_EQ(shareResultText(3), "分享失败！");
    EXPECT_EQ(shareResultText(4), std::nullopt);
}

}  // namespace
