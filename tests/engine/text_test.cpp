/*
 * Checks the text helpers (MD5, Base64, GB2312, UTF-8, JSON and XML) and the clock's formatting
 * against fixed expected values. The decoders, converters and JSON parser return an optional that
 * is empty on bad input, while the XML loader returns a bool and fills a document owned by the
 * caller. Many checks use value_or("?") so that a refused input shows up as a plain mismatch.
 * LogCapture objects are created before the call whose log line they must catch, and clock tests
 * pin the time first.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/text/Clock.h"
#include "engine/text/Codecs.h"

namespace {

using engine::Clock;

// The last two inputs are 62 and 80 bytes long. MD5 works in blocks of 64 bytes and appends at
// least 9 bytes of padding and length, so both need a second block: the first only for its
// padding, the other for data too.
TEST(TextMd5, Rfc1321Vectors) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [in, want] : cases) EXPECT_EQ(engine::md5Hex(in), want) << in;
}

TEST(TextBase64, RoundTripsAndRejectsBrokenText) {
    // Lengths 1 to 4 go through each padding form: two signs, one, none, then a full group
    // followed by two. The last string gives its length of 3 explicitly, since it starts with a
    // zero byte that would otherwise end it.
    for (const std::string& s : std::vector<std::string>{"", "f", "fo", "foo", "foob", std::string("\0\xff\x10", 3)}) {
        const auto enc = engine::base64Encode(s);
        const auto dec = engine::base64Decode(enc);
        ASSERT_TRUE(dec.has_value()) << enc;
        EXPECT_EQ(*dec, s);
    }
    EXPECT_EQ(engine::base64Encode("foob"), "Zm9vYg==");
    // Line breaks inside the text are skipped, but a group without its padding and a character
    // outside the alphabet are refused.
    EXPECT_EQ(engine::base64Decode("Zm9v\nYg==").value_or("?"), "foob");
    EXPECT_FALSE(engine::base64Decode("Zm9").has_value());
    EXPECT_FALSE(engine::base64Decode("Zm!v").has_value());
}

TEST(TextGb2312, ConvertsBothWaysAndRefusesBrokenInput) {
    const std::string utf8 = "\xe4\xbd\xa0\xe5\xa5\xbd, ok";  // 你好, ok
    const std::string gb = "\xc4\xe3\xba\xc3, ok";
    EXPECT_EQ(engine::utf8ToGb2312(utf8).value_or("?"), gb);
    EXPECT_EQ(engine::gb2312ToUtf8(gb).value_or("?"), utf8);
    EXPECT_EQ(engine::gb2312ToUtf8("").value_or("?"), "");
    // A lead byte without its trail byte, and UTF-8 that is not UTF-8.
    EXPECT_FALSE(engine::gb2312ToUtf8("ab\xc4").has_value());
    // The byte 0xff cannot occur anywhere in UTF-8, so the whole input is refused, valid prefix
    // included.
    EXPECT_FALSE(engine::utf8ToGb2312("ab\xff").has_value());
    // Long input crosses the conversion buffer more than once.
    std::string longUtf8;
    // Each round adds 10 bytes of UTF-8, or 8 of GB2312, making 50,000 and 40,000 bytes. A
    // two-byte character split at a buffer edge would break the round trip.
    for (int i = 0; i < 5000; ++i) longUtf8 += utf8;
    const auto back = engine::gb2312ToUtf8(engine::utf8ToGb2312(longUtf8).value_or(""));
    EXPECT_EQ(back.value_or("?"), longUtf8);
}

TEST(TextUtf8, CountsAndCutsByCharacter) {
    const std::string s = "a\xe4\xbd\xa0\xf0\x9f\x98\x80z";  // a 你 😀 z
    EXPECT_TRUE(engine::isValidUtf8(s));
    // The string has 9 bytes (1 + 3 + 4 + 1) but 4 characters; positions and counts below are in
    // characters.
    EXPECT_EQ(engine::utf8Length(s), 4u);
    const auto chars = engine::utf8Chars(s);
    ASSERT_EQ(chars.size(), 4u);
    EXPECT_EQ(chars[1], "\xe4\xbd\xa0");
    EXPECT_EQ(chars[2].size(), 4u);
    EXPECT_EQ(engine::utf8Substr(s, 1, 2), "\xe4\xbd\xa0\xf0\x9f\x98\x80");
    EXPECT_EQ(engine::utf8Substr(s, 3), "z");
    // A start past the end gives an empty string, not an error.
    EXPECT_EQ(engine::utf8Substr(s, 9), "");
    // Broken bytes count once each and never stop the walk.
    const std::string bad = "a\xff\xe4\xbd";
    EXPECT_FALSE(engine::isValidUtf8(bad));
    // Four bytes give 3, which fits the letter, 0xff and the unfinished pair e4 bd taken as one.
    EXPECT_EQ(engine::utf8Length(bad), 3u);
    EXPECT_EQ(engine::utf8Length("13800138000"), 11u);
}

TEST(TextJsonXml, ParsesOrAnswersNothing) {
    EXPECT_EQ(engine::parseJson(R"({"IsSuccess":true})").value_or(nullptr)["IsSuccess"], true);
    EXPECT_FALSE(engine::parseJson("{\"a\":").has_value());
    EXPECT_FALSE(engine::parseJson("").has_value());

    pugi::xml_document doc;
    EXPECT_TRUE(engine::loadXmlString("<list><item id=\"3\"/></list>", doc));
    EXPECT_EQ(doc.child("list").child("item").attribute("id").as_int(), 3);
    engine::LogCapture log;
    pugi::xml_document broken;
    // The third argument only names the source; it becomes the prefix of the log line checked
    // next.
    EXPECT_FALSE(engine::loadXmlString("<list><item>", broken, "config/ActivityList.xml"));
    EXPECT_TRUE(log.contains("config/ActivityList.xml: xml load err"));
}

TEST(TextJsonXml, DeeplyNestedJsonIsRefusedWithALogLine) {
    auto nested = [](int n, const char* open, const char* close) {
        std::string s;
        for (int i = 0; i < n; ++i) s += open;
        for (int i = 0; i < n; ++i) s += close;
        return s;
    };
    engine::LogCapture log;
    // The limit itself is allowed and one level more is refused. The much deeper input must come
    // back as a refusal too, rather than exhaust the stack.
    EXPECT_TRUE(engine::parseJson(nested(engine::kMaxJsonDepth, "[", "]")).has_value());
    EXPECT_FALSE(log.contains("nested deeper"));
    EXPECT_FALSE(engine::parseJson(nested(engine::kMaxJsonDepth + 1, "[", "]")).has_value());
    EXPECT_FALSE(engine::parseJson(nested(200000, "{\"a\":", "}")).has_value());
    EXPECT_TRUE(log.contains("json: nested deeper than 512 levels; not read"));
    // Brackets inside strings are text, not nesting.
    EXPECT_EQ(engine::jsonNestingDepth(R"({"a":"[[[[\"[[[","b":[1]})"), 2);
    // Far more brackets than the limit, yet accepted, because the depth count skips string
    // contents. It must also step over escaped quotes, or it would take the string to end early.
    EXPECT_TRUE(engine::parseJson("\"" + std::string(100000, '[') + "\"").has_value());
}

class ClockTest : public ::testing::Test {
protected:
    // 2026-03-05 09:05:07 UTC.
    static constexpr double kMoment = 1772701507.25;
};

TEST_F(ClockTest, FixedClockIsInjectableAndAdvances) {
    engine::ScopedFixedClock fixed(kMoment);
    EXPECT_DOUBLE_EQ(Clock::now(), kMoment);
    // Whole seconds only: the .25 in kMoment is dropped here but kept by now().
    EXPECT_EQ(Clock::time(), 1772701507);
    // 86400 seconds is one day, so the date moves from the 5th to the 6th.
    Clock::advance(86400);
    EXPECT_EQ(Clock::formatLocalNow("%Y%m%d"), "20260306");
}

TEST_F(ClockTest, FormatsLocalTimeInTheChosenZone) {
    engine::ScopedFixedClock fixed(kMoment);
    const std::time_t t = Clock::time();
    // The first cases expect UTC wall time, before a zone is chosen. The last expected string is
    // split in front of 05 because a hex escape takes in every hex digit that follows it.
    const std::pair<const char*, const char*> cases[] = {
        {"%x", "03/05/26"},
        {"%X", "09:05:07"},
        {"%Y%m%d", "20260305"},
        {"%Y-%m-%d %X", "2026-03-05 09:05:07"},
        {"%m/%d %H:%M", "03/05 09:05"},
        {"%m/%d  %H:%M", "03/05  09:05"},
        {"%Y.%m.%d", "2026.03.05"},
        {"%m\xe6\x9c\x88%d\xe6\x97\xa5",
         "03\xe6\x9c\x88"
         "05\xe6\x97\xa5"},  // %m月%d日
    };
    for (const auto& [fmt, want] : cases) EXPECT_EQ(Clock::formatLocal(fmt, t), want) << fmt;
    // The hour loses its leading zero but the minutes keep theirs.
    EXPECT_EQ(Clock::shortTimeOfDay(t), "9:05");
    EXPECT_EQ(Clock::formatLocal("", t), "");

    // Shanghai is eight hours ahead of UTC, so the same t reads 17:05; the zone changes the
    // formatting, not the time value.
    Clock::setTimeZone("Asia/Shanghai");
    EXPECT_EQ(Clock::formatLocal("%Y-%m-%d %X", t), "2026-03-05 17:05:07");
    EXPECT_EQ(Clock::shortTimeOfDay(t), "17:05");
}

}  // namespace
