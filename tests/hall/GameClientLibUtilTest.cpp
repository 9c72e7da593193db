/*
 * Holds the hall's plain helper functions for amounts, digits, URL coding, text splitting, name
 * shortening and reward lists to literal expected results. A case is mostly one row of input and
 * output, so a changed rule shows as one failing row that prints the input or the two values. The
 * tests share no state and can run in any order; the one that needs services builds its own
 * HallServices.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/services/HallServices.h"
#include "hall/uibehave_3/config/ClientString.h"

namespace hall {
namespace {

using namespace GameClientLibUtil;

// The unit is picked from the raw amount: -1 below 10000, 0 from 10000 and 1 from 100000000. The
// number of decimals also goes by the unrounded quotient, two below 100 and one above. So 999999
// is 99.9999, still under 100, and reads 100.00, while 1234567 is 123.4567 and reads 123.5.
TEST(WealthConvertion, BoundaryTable) {
    struct Case {
        int64_t amount;
        std::string value;
        int unit;
    };
    const Case cases[] = {
        {0, "0", -1},           {9999, "9999", -1},       {10000, "1.00", 0},
        {12345, "1.23", 0},     {99999, "10.00", 0},      {123456, "12.35", 0},
        {999999, "100.00", 0},  {1234567, "123.5", 0},    {99999999, "10000.0", 0},  // no switch after rounding
        {100000000, "1.00", 1}, {1234567890, "12.35", 1}, {12345678901, "123.5", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wealthConvertion(c.amount), (WealthText{c.value, c.unit})) << c.amount;
    }
}

// The seat panels and the player card both write amounts this way.
TEST(AmountText, BoundsAreExclusiveAndTheNumberIsPadded) {
    // Unlike wealthConvertion, exactly 10000 and 100000000 keep the smaller form, and the next one
    // begins one higher. The number has two decimals and at least five characters: 10001 is
    // 1.0001, becomes 1.00 and gets one leading space, while 12.35 fills the width. A negative
    // amount lies below the first bound and is printed unscaled.
    const struct {
        int64_t amount;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-123456, "-123456"},
        {10000, "10000"},
        {10001, " 1.00万"},
        {15000, " 1.50万"},
        {123456, "12.35万"},
        {99999999, "10000.00万"},
        {100000000, "10000.00万"},
        {100000001, " 1.00亿"},
        {250000000, " 2.50亿"},
        {123456789012, "1234.57亿"},
    };
    for (const auto& c : cases) EXPECT_EQ(amountText(c.amount), c.text) << c.amount;
}

// The fraction is cut off, not rounded: 305.9 counts as 305. Zero still yields one digit, and a
// number given as text is accepted.
TEST(ResolveNumber, DigitsLeastSignificantFirst) {
    auto r = resolveNumber(305.9);
    EXPECT_EQ(r.count, 3);
    EXPECT_EQ(r.digits, (std::vector<int>{5, 0, 3}));
    EXPECT_EQ(resolveNumber(0).digits, std::vector<int>{0});
    EXPECT_EQ(resolveNumber("42").digits, (std::vector<int>{2, 4}));
}

// A space becomes a plus sign. Escapes are made byte by byte with upper-case hex, so the two UTF-8
// bytes of é give two escapes.
TEST(UrlCoding, EncodeAndDecode) {
    EXPECT_EQ(encodeUrl("a b*c"), "a+b*c");
    EXPECT_EQ(encodeUrl("=1"), "%3D1");
    EXPECT_EQ(encodeUrl("é"), "%C3%A9");
    EXPECT_EQ(encodeUrl("A-z_0.9"), "A-z_0.9");
    // Decoding accepts hex digits in either case and leaves a broken escape as it stands: %zz has
    // no hex digits, and %4 ends before its second one.
    EXPECT_EQ(decodeUrl("a+b%3d%3D%zz%4"), "a b==%zz%4");
    EXPECT_EQ(decodeUrl(encodeUrl("x y/é&=")), "x y/é&=");
}

TEST(ParseKeyValueString, Table) {
    using M = std::map<std::string, std::string>;
    EXPECT_EQ(parseKeyValueString("a=&b=2"), (M{{"b", "2"}}));
    EXPECT_EQ(parseKeyValueString("url=a%3Db&x=1"), (M{{"url", "a=b"}, {"x", "1"}}));
    // A repeated key keeps its last value.
    EXPECT_EQ(parseKeyValueString("gameid=225&gameid=226"), (M{{"gameid", "226"}}));
    // A pair needs both a key and a value, and the value ends at the next equals sign, so k=v=w
    // yields v.
    EXPECT_EQ(parseKeyValueString("=1&&k=v=w"), (M{{"k", "v"}}));
    EXPECT_EQ(parseKeyValueString("x=%41"), (M{{"x", "%41"}}));  // only url is decoded
    EXPECT_TRUE(parseKeyValueString("").empty());
    // Runs that are no pair are skipped without taking a later pair with them.
    EXPECT_EQ(parseKeyValueString("ab&c=1"), (M{{"c", "1"}}));
    EXPECT_EQ(parseKeyValueString("ab=&cd=2"), (M{{"cd", "2"}}));
    EXPECT_EQ(parseKeyValueString("x&&=y&z=1="), (M{{"z", "1"}}));
    // A parser that recursed for each character would run out of stack on a run this long.
    EXPECT_EQ(parseKeyValueString(std::string(100000, 'a') + "&k=v"), (M{{"k", "v"}}));
}

// The third argument keeps empty parts and the fourth returns the separators as parts of their
// own.
TEST(StringSplit, Table) {
    using V = std::vector<std::string>;
    EXPECT_EQ(StringSplit("a,,b", ","), (V{"a", "b"}));
    EXPECT_EQ(StringSplit("a,,b", ",", true), (V{"a", "", "b"}));
    EXPECT_EQ(StringSplit("a,", ","), (V{"a"}));
    EXPECT_EQ(StringSplit("a,", ",", true), (V{"a", ""}));
    EXPECT_EQ(StringSplit("", ","), V{});
    // Empty text counts as one empty part once empty parts are kept.
    EXPECT_EQ(StringSplit("", ",", true), V{""});
    EXPECT_EQ(StringSplit("a,b", ",", false, true), (V{"a", ",", "b"}));
    EXPECT_EQ(StringSplit("l1\nl2", "\n"), (V{"l1", "l2"}));
}

TEST(GetShortName, WidthRules) {
    EXPECT_EQ(getShortName("abcdefghijkl"), "abcdefghijkl");  // exactly 12
    // ASCII is 1 wide and a Chinese character 2. At 13 the name is over the limit of 12, and
    // characters are then taken until the kept width reaches 9. A wide one may overshoot: four
    // Chinese characters are 8 wide, so a fifth is taken and makes 10.
    EXPECT_EQ(getShortName("abcdefghijklm"), "abcdefghi..");
    EXPECT_EQ(getShortName("一二三四五六七"), "一二三四五..");
    EXPECT_EQ(getShortName("一二三四五六"), "一二三四五六");    // width 12
    EXPECT_EQ(getShortName("ab！！！！！！"), "ab！！！！..");  // full-width punctuation is 2 wide
    EXPECT_EQ(getShortName("abcdefghijk", 10, 8), "abcdefgh..");
    EXPECT_FALSE(getShortName(std::optional<std::string>{}).has_value());
}

TEST(GetShortName, TruncatedUtf8StaysInsideTheText) {
    std::string cut = "abcdefghijk";
    cut += "\xE4\xB8";  // the first two bytes of a three-byte character
    const std::string out = getShortName(cut, 12, 12);
    // The lead byte announces three bytes where two are left. The piece lifts the width from 11 to
    // 13, over the limit, so the cutting path runs, and it must copy just the bytes that exist.
    EXPECT_EQ(out, cut + "..");
}

TEST(Rewards, ConfigAndMailMerge) {
    nlohmann::json list;
    rewardConfig(list, 100, "i.png", "n", true);
    rewardConfig(list, 5);
    EXPECT_EQ(list[0], (nlohmann::json{{"wealth", 100}, {"img", "i.png"}, {"name", "n"}, {"ignoreImg", true}}));
    // Arguments left out produce no key at all, not a null value.
    EXPECT_EQ(list[1], (nlohmann::json{{"wealth", 5}}));

    nlohmann::json mail;
    // The last two numbers decide what merges. The entries with 2, 12 add up to 2 + 3 = 5 and keep
    // the first picture, while 2, 11 stays apart. With 0 in the first place the last number is
    // ignored, so 0, 0 and 0, 7 become 100 + 50 = 150.
    mailRewardConfig(mail, 1, "a.png", "A", std::nullopt, 2, 11);
    mailRewardConfig(mail, 2, "b.png", "B", std::nullopt, 2, 12);
    mailRewardConfig(mail, 3, "b2.png", "B2", std::nullopt, 2, 12);
    mailRewardConfig(mail, 100, "w.png", "W", std::nullopt, 0, 0);
    mailRewardConfig(mail, 50, "w2.png", "W2", std::nullopt, 0, 7);
    ASSERT_EQ(mail.size(), 3u);
    EXPECT_EQ(mail[0]["wealth"], 1);
    EXPECT_EQ(mail[1]["wealth"], 5);
    EXPECT_EQ(mail[1]["img"], "b.png");
    EXPECT_EQ(mail[2]["wealth"], 150);
}

TEST(Rewards, IconPathAndName) {
    HallServices s;
    s.addItemPrototype(27, {7, "改名卡"});
    const auto diamond = getRewardIconPathAndName(s, 11, 0);
    EXPECT_EQ(diamond.first, "images/Task3/diamond.png");
    EXPECT_EQ(diamond.second, ClientString::get("STRING_SCORE_TYPE_DIAMOND"));
    // For kind 2 the name comes from the item's prototype; item 99 has none and falls back to the
    // general reward text. Kind 9 uses the name passed in, with the same fallback.
    EXPECT_EQ(getRewardIconPathAndName(s, 2, 27), (std::pair<std::string, std::string>{DEFAULT_REWARD_ICON, "改名卡"}));
    EXPECT_EQ(getRewardIconPathAndName(s, 2, 99).second, ClientString::get("STRING_SCORE_TYPE_REWARD"));
    EXPECT_EQ(getRewardIconPathAndName(s, 9, 0, "礼包").second, "礼包");
    EXPECT_EQ(getRewardIconPathAndName(s, 9, 0).second, ClientString::get("STRING_SCORE_TYPE_REWARD"));
}

TEST(ClientStringTable, PlaceholdersAndKnownTexts) {
    EXPECT_EQ(ClientString::get("STRING_CLIENT_NAME"), "Vesk游戏中心");
    EXPECT_EQ(ClientString::replacePlaceholder(ClientString::get("STRING_ROOM_LOGIN_ERROR"), "ErrorId", "99"),
              "无法登录房间，错误号: 99，详情请咨询客服！");
    // The name is passed without its dollar signs. Every occurrence is replaced, and other
    // placeholders stay for a later call.
    EXPECT_EQ(ClientString::replacePlaceholder("$a$-$a$-$b$", "a", "x"), "x-x-$b$");
    for (const char* key : {"STRING_SHARE_SUCCEED", "STRING_FAILED_TO_GET_DATA", "MODIFY_NICKNAME_ERR_EXIST",
                            "WITHDRAW_WEALTH_ERR_SUCCESS", "STRING_SCORE_TYPE_WEALTH"}) {
        EXPECT_TRUE(ClientString::has(key)) << key;
    }
}

}  // namespace
}  // namespace hall
