/*
 * Checks the shortening of player names by display width and the lookup of fixed game texts. The
 * name tests give whole and broken UTF-8 together with the exact text that must come back. The
 * text tests go from a code to a key to a string, and separate a known entry from an unknown one,
 * which gives a null pointer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "baohuang/conf/GameString.h"
#include "baohuang/models/core/GameDefine.h"
#include "baohuang/models/utility.h"
#include "engine/base/ModuleRegistry.h"

namespace baohuang {
namespace {

// ASCII counts one column and the wide characters here two. A name is cut when it exceeds
// maxWidth, and the kept part then grows until it reaches maxWidth - 3. Seven wide characters are
// 14 columns, over 12: four make 8, still below 9, so a fifth is kept and ".." follows.
TEST(GetShortName, CutsByDisplayWidth) {
    const std::string han = "保";  // 3 bytes, width 2
    auto repeat = [](const std::string& s, int n) {
        std::string r;
        for (int i = 0; i < n; ++i) r += s;
        return r;
    };
    struct Case {
        const char* what;
        std::string name;
        int maxWidth;
        std::string expected;
    };
    // Stray bytes have no width. Twelve letters and two such bytes therefore still fit and come
    // back untouched, while a cut leaves the bytes out.
    const Case cases[] = {
        {"12 ASCII unchanged", std::string(12, 'a'), 12, std::string(12, 'a')},
        {"13 ASCII cut to 9", std::string(13, 'a'), 12, std::string(9, 'a') + ".."},
        {"6 CJK unchanged", repeat(han, 6), 12, repeat(han, 6)},
        {"7 CJK cut to 5", repeat(han, 7), 12, repeat(han, 5) + ".."},
        {"9 ASCII unchanged at width 9", std::string(9, 'a'), 9, std::string(9, 'a')},
        {"10 ASCII cut to 6 at width 9", std::string(10, 'a'), 9, std::string(6, 'a') + ".."},
        {"5 CJK cut to 3 at width 9", repeat(han, 5), 9, repeat(han, 3) + ".."},
        {"mixed", "ab" + repeat(han, 6), 12, "ab" + repeat(han, 4) + ".."},
        {"full-width mark is one wide character", repeat("\xEF\xBC\x81", 7), 12, repeat("\xEF\xBC\x81", 5) + ".."},
        {"empty", "", 12, ""},
        {"stray bytes count for nothing", std::string(12, 'a') + "\x80\xFF", 12, std::string(12, 'a') + "\x80\xFF"},
        {"stray bytes are dropped when cut", "\xFF" + std::string(13, 'a'), 12, std::string(9, 'a') + ".."},
        {"4-byte character", repeat("\xF0\x9F\x98\x80", 7), 12, repeat("\xF0\x9F\x98\x80", 5) + ".."},
    };
    for (const Case& c : cases) EXPECT_EQ(utility::GetShortName(c.name, c.maxWidth), c.expected) << c.what;
}

TEST(GetShortName, TruncatedUtf8EndingStaysInsideTheText) {
    // The last character announces four bytes and has one. The text sits in a
    // buffer of exactly its length, with no terminator, so a read past it is
    // caught by the address sanitizer.
    const std::string text = std::string(12, 'a') + "\xF0\x9F";
    const std::vector<char> exact(text.begin(), text.end());
    EXPECT_EQ(utility::GetShortName(std::string_view(exact.data(), exact.size()), 12), std::string(9, 'a') + "..");
    const std::vector<char> lead(1, '\xF0');
    // One lead byte without the rest fits the default width, so it comes back as it is.
    EXPECT_EQ(utility::GetShortName(std::string_view(lead.data(), lead.size())), "\xF0");

    const std::string lonely = "\xE4";
    EXPECT_EQ(utility::GetShortName(lonely), lonely);
    // This lead byte announces three bytes and has two. The broken ending still counts as wide: 11
    // + 2 is 13, over 12, so the name is cut.
    const std::string cut = std::string(11, 'a') + "\xE4\xBF";
    EXPECT_EQ(utility::GetShortName(cut, 12), std::string(9, 'a') + "..");
    // The third argument replaces the width at which the cut stops. Eleven letters are below 12,
    // so the broken ending is kept as well and ".." is added.
    EXPECT_EQ(utility::GetShortName(cut, 12, 12), cut + "..");
}

// Codes 0 and 16 lie outside the table of kick reasons and share one general text. Placeholders
// such as $CustomerService$ come back unfilled.
TEST(GameString, KickTextsByCode) {
    struct Case {
        int code;
        std::string_view text;
    };
    for (const Case c :
         {Case{1, "您的金蛋不足，是否马上补充？"},
          Case{11, "您无法在金蛋场内游戏，如有疑问请与我们客服$CustomerService$联系！"}, Case{15, "包厢提前解散"},
          Case{255, "未知原因,您被踢出房间"}, Case{16, "您被系统要求离开桌子."}, Case{0, "您被系统要求离开桌子."}}) {
        const std::string_view* text = GameString::get(GameDefine::kickTextKey(c.code));
        ASSERT_NE(text, nullptr) << c.code;
        EXPECT_EQ(*text, c.text) << c.code;
    }
    // Each code from 1 to 15 must lead to an existing text, also those whose wording is not
    // compared above.
    for (int code = 1; code <= 15; ++code) EXPECT_NE(GameString::get(GameDefine::kickTextKey(code)), nullptr) << code;
}

TEST(GameString, LookupAndItemTexts) {
    ASSERT_NE(GameString::get("STRING_52"), nullptr);
    EXPECT_EQ(*GameString::get("STRING_52"), "说点什么吧");
    EXPECT_EQ(GameString::get("STRING_999"), nullptr);
    ASSERT_NE(GameString::useItemText(1), nullptr);
    EXPECT_EQ(*GameString::useItemText(1), "");
    EXPECT_EQ(*GameString::useItemText(3), "道具不存在");
    // 0 and 4 lie just outside the known codes and give null, so callers have to test the pointer
    // before they read the text.
    EXPECT_EQ(GameString::useItemText(0), nullptr);
    EXPECT_EQ(GameString::useItemText(4), nullptr);
    // Both modules have to be registered under these dotted names.
    EXPECT_TRUE(engine::ModuleRegistry::instance().exists("baohuang.conf.GameString"));
    EXPECT_TRUE(engine::ModuleRegistry::instance().exists("baohuang.models.utility"));
}

}  // namespace
}  // namespace baohuang
