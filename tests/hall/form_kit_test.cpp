#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/EditBox.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutComponent.h"
#include "engine/ui/Text.h"
#include "hall/common/FormKit.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "screen_fixture_test.h"

namespace hall::test {
namespace {

namespace FK = FormKit;

TEST(FormKit, DisplayWidthCountsLatinAsOneAndEveryLongerCharacterAsTwo) {
    struct Case {
        const char* text;
        int width;
        size_t chars;
    } cases[] = {
        {"", 0, 0},
        {"abc", 3, 3},
        {"小明", 4, 2},
        {"a小b", 4, 3},
        {"\xC3\xA9", 2, 1},          // two-byte é
        {"\xF0\x9F\x98\x80", 2, 1},  // four-byte emoji
        {"\x80\xBF" "a", 1, 1},      // stray continuation bytes add nothing
        {"\xF8" "a\xFF", 1, 1},      // neither do bytes that start no character
        {"a\xE5\x8F", 3, 2},         // a character cut off at the end keeps its bytes
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FK::displayWidth(c.text), c.width) << c.text;
        EXPECT_EQ(FK::utf8Length(c.text), c.chars) << c.text;
    }
    // The short names measure the same way.
    EXPECT_EQ(GameClientLibUtil::getShortName("小明小明小明小"), "小明小明小..");
    EXPECT_EQ(GameClientLibUtil::getShortName("abcdefghijklm"), "abcdefghi..");
}

TEST(FormKit, PhoneNumberChecksEmptyThenLengthThenDigits) {
    struct Case {
        const char* text;
        FK::PhoneCheck result;
    } cases[] = {
        {"", FK::PhoneCheck::Empty},
        {"1380013800", FK::PhoneCheck::WrongLength},
        {"138001380001", FK::PhoneCheck::WrongLength},
        {"abc", FK::PhoneCheck::WrongLength},  // the length is checked before the digits
        {"1380013 800", FK::PhoneCheck::NotDigits},
        {"1380013800a", FK::PhoneCheck::NotDigits},
        {"１３８００１３８０００", FK::PhoneCheck::NotDigits},  // eleven characters, none of them 0-9
        {"13800138000", FK::PhoneCheck::Ok},
        {"01380013800", FK::PhoneCheck::Ok},
    };
    for (const auto& c : cases) EXPECT_EQ(FK::checkPhoneNumber(c.text), c.result) << c.text;
    EXPECT_STREQ(FK::phoneCheckToast(FK::PhoneCheck::Empty), "STRING_USER_INFO_PHONE_EMPTY");
    EXPECT_STREQ(FK::phoneCheckToast(FK::PhoneCheck::WrongLength), "STRING_WRONG_MOBILE_NUMBER");
    EXPECT_STREQ(FK::phoneCheckToast(FK::PhoneCheck::NotDigits), "STRING_MOBILE_NUMBER_MUST_INT");
    EXPECT_STREQ(FK::phoneCheckToast(FK::PhoneCheck::Ok), "");
    for (auto r : {FK::PhoneCheck::Empty, FK::PhoneCheck::WrongLength, FK::PhoneCheck::NotDigits})
        EXPECT_TRUE(ClientString::has(FK::phoneCheckToast(r))) << FK::phoneCheckToast(r);
}

TEST(FormKit, TheFirstTouchAfterAReturnNeverCloses) {
    // Each step: 'r' an edit box returned, 'o' a touch outside, 'i' inside;
    // the closes expected for the touches in order.
    struct Case {
        const char* steps;
        std::vector<bool> closes;
    } cases[] = {
        {"o", {true}},
        {"i", {false}},
        {"ro", {false}},
        {"roo", {false, true}},
        {"rio", {false, true}},
        {"rro", {false}},
        {"roro", {false, false}},
    };
    for (const auto& c : cases) {
        FK::ReturnTouchGuard guard;
        std::vector<bool> closes;
        for (const char* s = c.steps; *s; ++s) {
            if (*s == 'r')
                guard.editBoxReturned();
            else
                closes.push_back(guard.closesOn(*s == 'o'));
        }
        EXPECT_EQ(closes, c.closes) << c.steps;
    }
}

using FormKitScreenTest = ScreenFixture;

TEST_F(FormKitScreenTest, TheEditBoxTakesTheTextFieldsPlaceAndSettings) {
    auto panel = engine::ui::Layout::create();
    auto before = engine::Node::create();
    panel->addChild(before, 1);
    auto field = engine::ui::TextField::create("phone number", "fonts/main.ttf", 26);
    field->setName("mobile_textfield");
    field->setContentSize({300, 50});
    field->setAnchorPoint({0, 0.5f});
    field->setPosition({40, 120});
    field->setTextColor(engine::Color4B(10, 20, 30, 255));
    field->setPlaceHolderColor(engine::Color4B(90, 90, 90, 255));
    field->setMaxLengthEnabled(true);
    field->setMaxLength(11);
    field->setPasswordEnabled(true);
    field->getOrCreateLayoutComponent()->setPercentWidth(0.5f);
    panel->addChild(field, 3);

    auto box = FK::replaceTextField(field, engine::ui::EditBox::InputMode::PHONE_NUMBER);
    ASSERT_TRUE(box);
    EXPECT_EQ(field->getParent(), nullptr);
    EXPECT_EQ(box->getParent(), panel.get());
    EXPECT_EQ(box->getLocalZOrder(), 3);
    EXPECT_EQ(box->getName(), "mobile_textfield");
    EXPECT_EQ(box->getContentSize(), engine::Size(300, 50));
    EXPECT_EQ(box->getAnchorPoint(), engine::Vec2(0, 0.5f));
    EXPECT_EQ(box->getPosition(), engine::Vec2(40, 120));
    EXPECT_EQ(box->getFontName(), "fonts/main.ttf");
    EXPECT_EQ(box->getFontSize(), 26);
    EXPECT_EQ(box->getFontColor(), engine::Color4B(10, 20, 30, 255));
    EXPECT_EQ(box->getPlaceHolder(), "phone number");
    EXPECT_EQ(box->getPlaceholderFontColor(), engine::Color4B(90, 90, 90, 255));
    EXPECT_EQ(box->getMaxLength(), 11);
    EXPECT_EQ(box->getInputFlag(), engine::ui::EditBox::InputFlag::PASSWORD);
    EXPECT_EQ(box->getInputMode(), engine::ui::EditBox::InputMode::PHONE_NUMBER);
    ASSERT_TRUE(box->getLayoutComponent());
    EXPECT_FLOAT_EQ(box->getLayoutComponent()->getPercentWidth(), 0.5f);
    box->typeText("138001380001234");
    EXPECT_EQ(box->getText(), "13800138000");  // the template's limit holds

    // A field without a limit or a mask gives a box without them.
    auto plain = engine::ui::TextField::create();
    auto plainBox = FK::replaceTextField(plain);
    EXPECT_EQ(plainBox->getMaxLength(), 0);
    EXPECT_NE(plainBox->getInputFlag(), engine::ui::EditBox::InputFlag::PASSWORD);
}

TEST_F(FormKitScreenTest, TheCountdownShowsNDownToZeroAndEndsASecondLater) {
    auto node = engine::Node::create();
    _scene->addChild(node);
    FK::ResendCountdown countdown;
    std::vector<int> shown;
    int done = 0;
    countdown.start(node.get(), 3, [&](int s) { shown.push_back(s); }, [&] { ++done; });
    EXPECT_EQ(shown, std::vector<int>{3});  // at once
    advance(3.05);
    EXPECT_EQ(shown, (std::vector<int>{3, 2, 1, 0}));
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(countdown.running());
    advance(1.0);
    EXPECT_EQ(done, 1);  // N + 1 seconds in all
    EXPECT_FALSE(countdown.running());
    advance(3.0);
    EXPECT_EQ(shown.size(), 4u);

    // Stopped, it neither ticks nor ends; restarted, it counts from N again.
    countdown.start(node.get(), 90, [&](int s) { shown.push_back(s); }, [&] { ++done; });
    advance(1.0);
    countdown.stop();
    advance(100);
    EXPECT_EQ(shown, (std::vector<int>{3, 2, 1, 0, 90, 89}));
    EXPECT_EQ(done, 1);
}

}  // namespace
}  // namespace hall::test
