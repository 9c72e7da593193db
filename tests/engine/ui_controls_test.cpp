/*
 * Drives the edit box, check box, slider, loading bar and rich text and checks the state they end
 * up in. Controls are built by hand or read from a layout, then changed once by simulated input
 * and once by plain setter calls. The difference between the two is a recurring check: listeners
 * hear typing and touches, while setters change the value silently. Rich text is judged by its
 * measured size and plain text, so no pixels are compared.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "engine/cocostudio/CSLoader.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Helper.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Slider.h"

using namespace engine;
using Mode = ui::EditBox::InputMode;

namespace {
class ControlsTest : public UiTest {};
}  // namespace

TEST_F(ControlsTest, EditBoxTypingFollowsModeAndMaxLength) {
    struct Case {
        Mode mode;
        int maxLength;
        const char* typed;
        const char* kept;
    };
    // Refused characters do not use up the limit. In "138-0013 8000" the dash and the blank go and
    // all 11 digits fit; cutting to 11 characters first would leave only 9 digits. The limit
    // counts characters, not bytes: four three-byte characters with a limit of 3 keep nine bytes.
    // A limit of 0 means no limit.
    const Case cases[] = {
        {Mode::PHONE_NUMBER, 11, "138001380001234", "13800138000"},
        {Mode::PHONE_NUMBER, 11, "138-0013 8000", "13800138000"},
        {Mode::NUMERIC, 2, "a9b87", "98"},
        {Mode::SINGLE_LINE, 8, "abc\ndefghij", "abcdefgh"},
        {Mode::SINGLE_LINE, 3, "\xe4\xbd\xa0\xe5\xa5\xbd\xe5\x90\x97\xe5\x91\xa2",
         "\xe4\xbd\xa0\xe5\xa5\xbd\xe5\x90\x97"},
        {Mode::ANY, 0, "no limit at all", "no limit at all"},
    };
    for (const auto& c : cases) {
        auto eb = ui::EditBox::create(Size(200, 40));
        eb->setInputMode(c.mode);
        eb->setMaxLength(c.maxLength);
        eb->typeText(c.typed);
        EXPECT_EQ(eb->getText(), c.kept) << c.typed;
    }
}

TEST_F(ControlsTest, EditBoxReportsTheSessionAndMasksPasswords) {
    auto eb = ui::EditBox::create(Size(200, 40));
    eb->setPosition(Vec2(200, 200));
    scene->addChild(eb);
    std::vector<std::string> events;
    eb->registerScriptEditBoxHandler([&](const std::string& e, ui::EditBox*) { events.push_back(e); });
    tap(Vec2(200, 200));
    EXPECT_EQ(events, std::vector<std::string>{"began"});
    EXPECT_TRUE(eb->isEditing());
    eb->setInputFlag(ui::EditBox::InputFlag::PASSWORD);
    eb->typeText("secret1");
    // One typeText call is a whole entry: a single "changed" for all seven characters, then
    // "ended" and "return" close the session that the tap opened.
    EXPECT_EQ(events, (std::vector<std::string>{"began", "changed", "ended", "return"}));
    EXPECT_EQ(eb->getText(), "secret1");
    EXPECT_EQ(eb->getDisplayedText(), "*******");
    eb->setText("");
    eb->setPlaceHolder("password");
    // The placeholder shows only because the text is empty, and it is not masked although the
    // password flag is still set.
    EXPECT_EQ(eb->getDisplayedText(), "password");
    // setText from code is no typing: no events.
    events.clear();
    eb->setText("x");
    EXPECT_TRUE(events.empty());
}

TEST_F(ControlsTest, CheckBoxAndSliderRaiseEventsOnlyForTouches) {
    auto root = CSLoader::createNode("ui/sample_layer.csb");
    ASSERT_TRUE(root);
    scene->addChild(root);
    auto check = std::dynamic_pointer_cast<ui::CheckBox>(ui::Helper::seekWidgetByName(root.get(), "check_music"));
    auto slider = std::dynamic_pointer_cast<ui::Slider>(ui::Helper::seekWidgetByName(root.get(), "slider_music"));
    // The casts give null for a missing name or another widget type, so this must stop the test
    // before the pointers are used.
    ASSERT_TRUE(check && slider);
    EXPECT_TRUE(check->isSelected());
    EXPECT_EQ(slider->getPercent(), 50);
    std::vector<ui::CheckBox::EventType> checks;
    std::vector<int> percents;
    check->addEventListener([&](ui::Widget*, ui::CheckBox::EventType t) { checks.push_back(t); });
    slider->addEventListener([&](ui::Widget*, ui::Slider::EventType t) {
        if (t == ui::Slider::EventType::ON_PERCENTAGE_CHANGED) percents.push_back(slider->getPercent());
    });
    check->setSelected(false);
    slider->setPercent(10);
    EXPECT_TRUE(checks.empty());
    EXPECT_TRUE(percents.empty());
    tap(check->getWorldCenter());
    // The box was cleared from code above, so this one tap turns it on again and reports SELECTED.
    EXPECT_EQ(checks, std::vector<ui::CheckBox::EventType>{ui::CheckBox::EventType::SELECTED});
    EXPECT_TRUE(check->isSelected());
    // The slider spans x 100..300 in the world; a touch at 250 is 75%.
    tap(Vec2(250, 520));
    // A tap has a press and a release but changes the percentage once, hence a single entry.
    EXPECT_EQ(percents, std::vector<int>{75});
    slider->setPercent(150);
    EXPECT_EQ(slider->getPercent(), 100);

    auto bar = std::dynamic_pointer_cast<ui::LoadingBar>(ui::Helper::seekWidgetByName(root.get(), "loadingbar"));
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->getPercent(), 30);
    EXPECT_EQ(bar->getDirection(), ui::LoadingBar::Direction::RIGHT);
    bar->setPercent(-5);
    EXPECT_EQ(bar->getPercent(), 0);
}

TEST_F(ControlsTest, RichTextMeasuresAndWraps) {
    auto rt = ui::RichText::create();
    rt->pushBackElement(ui::RichElementText::create(1, Color3B::WHITE, 255, "abcd", "Arial", 20));
    rt->pushBackElement(ui::RichElementText::create(2, Color3B::RED, 255, "\xe4\xbd\xa0", "Arial", 30));
    // Narrow characters are half the font size wide and wide ones the full size: 4 * 10 + 30 = 70.
    // The tallest element sets the height.
    EXPECT_EQ(rt->getContentSize(), Size(40 + 30, 30));

    // Chat history: fixed width with wrapping, the text kept literally.
    auto chat = ui::RichText::create();
    chat->ignoreContentAdaptWithSize(false);
    chat->setContentSize(Size(72, 0));
    chat->pushBackElement(
        ui::RichElementText::create(0, Color3B(50, 50, 50), 255, "<b>0123456789</b>", "Arial", 36 / 3.0f));
    // At font size 12 a character is 6 wide, so 72 holds 12. The 17 literal characters break after
    // "<b>012345678", which makes two lines of 12. The height of 0 given above is replaced by the
    // measured one.
    EXPECT_EQ(chat->getContentSize(), Size(72, 12 * 2));
    EXPECT_EQ(chat->getPlainText(), "<b>012345678\n9</b>");

    auto marked = ui::RichText::createWithXML(R"(<font color="#FFFFFF" size="20"> hi <br/>there</font>)");
    ASSERT_TRUE(marked);
    EXPECT_EQ(marked->getPlainText(), " hi \nthere");
    // The wider line is "there", 5 * 10 = 50, against 40 for " hi " with its blanks; two lines of
    // 20 give the height.
    EXPECT_EQ(marked->getContentSize(), Size(50, 40));
    EXPECT_FALSE(ui::RichText::createWithXML("<font>unclosed"));

    // Speaker lines carry markup from the server: a line nested without end
    // is refused rather than walked until the stack runs out.
    std::string deep;
    // Every tag is closed again below, so the refusal can only come from the depth and not from
    // bad syntax.
    for (int i = 0; i < 100000; ++i) deep += "<font>";
    deep += "x";
    for (int i = 0; i < 100000; ++i) deep += "</font>";
    EXPECT_FALSE(ui::RichText::createWithXML(deep));
    EXPECT_TRUE(ui::RichText::createWithXML("<font><font><font>x</font></font></font>"));
}
