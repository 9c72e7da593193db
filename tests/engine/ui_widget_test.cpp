/*
 * Checks how touches reach widgets, how images decide a widget's size, and how text is measured.
 * Touch tests put buttons into the scene and send taps, or separate press, move and release steps,
 * at scene positions, then count clicks and compare phases. Size tests use textures put into the
 * cache by name and a text metric simple enough to work out by hand: narrow characters are half
 * the font size wide, wide ones the full size.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMetrics.h"

using namespace engine;
using TE = ui::Widget::TouchEventType;

namespace {
class WidgetTest : public UiTest {
protected:
    // Adds an imageless button centred on pos. Content sizing must be off so that the given size
    // holds and not that of an image. Buttons added later at the same place lie in front of
    // earlier ones.
    std::shared_ptr<ui::Button> addButton(const Vec2& pos, const Size& size) {
        auto b = ui::Button::create();
        b->ignoreContentAdaptWithSize(false);
        b->setContentSize(size);
        b->setPosition(pos);
        scene->addChild(b);
        return b;
    }
};
}  // namespace

TEST_F(WidgetTest, ClickFiresOnlyWhenTheTouchEndsInside) {
    auto b = addButton(Vec2(100, 100), Size(40, 20));  // spans (80..120, 90..110)
    int clicks = 0;
    std::vector<TE> phases;
    b->addClickEventListener([&](ui::Widget*) { ++clicks; });
    b->addTouchEventListener([&](ui::Widget*, TE t) { phases.push_back(t); });

    tap(Vec2(100, 100));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(phases, (std::vector<TE>{TE::BEGAN, TE::ENDED}));

    phases.clear();
    press(Vec2(100, 100));
    EXPECT_TRUE(b->isHighlighted());
    moveTo(Vec2(300, 300));
    // Leaving the button drops the highlight at once, while the button still follows the touch:
    // the release outside reaches it as CANCELED, without a click.
    EXPECT_FALSE(b->isHighlighted());
    release(Vec2(300, 300));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(phases, (std::vector<TE>{TE::BEGAN, TE::MOVED, TE::CANCELED}));

    // Edges count as inside; a press outside never reaches the button.
    tap(Vec2(120, 110));
    EXPECT_EQ(clicks, 2);
    // One unit past the right edge at 120.
    tap(Vec2(121, 100));
    EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetTest, DisabledHiddenOrUntouchableWidgetsTakeNoTouch) {
    auto b = addButton(Vec2(100, 100), Size(40, 20));
    int clicks = 0;
    b->addClickEventListener([&](ui::Widget*) { ++clicks; });
    // Each refusal is tried alone: the property is switched back before the next one is switched
    // off. The final tap clicks, which proves that all three were restored.
    b->setEnabled(false);
    tap(Vec2(100, 100));
    EXPECT_EQ(clicks, 0);
    b->setEnabled(true);
    b->setVisible(false);
    tap(Vec2(100, 100));
    EXPECT_EQ(clicks, 0);
    b->setVisible(true);
    b->setTouchEnabled(false);
    tap(Vec2(100, 100));
    EXPECT_EQ(clicks, 0);
    b->setTouchEnabled(true);
    tap(Vec2(100, 100));
    EXPECT_EQ(clicks, 1);

    // Disabled while pressed: the release is a cancel.
    press(Vec2(100, 100));
    // The press was accepted while the button was enabled, so the state has to count again at the
    // release.
    b->setEnabled(false);
    release(Vec2(100, 100));
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, SwallowingDecidesWhetherTheWidgetBehindHearsTheTouch) {
    auto back = addButton(Vec2(100, 100), Size(40, 20));
    auto front = addButton(Vec2(100, 100), Size(40, 20));
    int backClicks = 0, frontClicks = 0;
    back->addClickEventListener([&](ui::Widget*) { ++backClicks; });
    front->addClickEventListener([&](ui::Widget*) { ++frontClicks; });
    tap(Vec2(100, 100));
    EXPECT_EQ(frontClicks, 1);
    // Swallowing is on unless switched off, so the front button keeps the touch to itself.
    EXPECT_EQ(backClicks, 0);
    front->setSwallowTouches(false);
    tap(Vec2(100, 100));
    EXPECT_EQ(frontClicks, 2);
    // Now a single tap clicks both buttons: the front count goes from 1 to 2 and the back one from
    // 0 to 1.
    EXPECT_EQ(backClicks, 1);
}

TEST_F(WidgetTest, ClippingPanelCutsTheHitAreaOfItsChildren) {
    auto panel = ui::Layout::create();
    panel->setContentSize(Size(50, 50));
    panel->setClippingEnabled(true);
    scene->addChild(panel);
    auto b = ui::Button::create();
    b->ignoreContentAdaptWithSize(false);
    b->setContentSize(Size(40, 40));
    b->setPosition(Vec2(50, 50));  // half outside the panel
    panel->addChild(b);
    int clicks = 0;
    b->addClickEventListener([&](ui::Widget*) { ++clicks; });
    // The panel covers 0 to 50 and the button 30 to 70 on both axes. (60, 60) is on the button but
    // outside the panel; (40, 40) is inside both.
    tap(Vec2(60, 60));
    EXPECT_EQ(clicks, 0);
    tap(Vec2(40, 40));
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, ButtonAndImageTakeTheirImagesNaturalSizeUnlessToldOtherwise) {
    // A 24-byte PNG header is all the engine reads of an image.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x50\0\0\0\x28", 24);
    // Putting the texture into the cache under this name lets the widgets below find it without an
    // image file.
    TextureCache::getInstance()->addTexture("img/btn.png", std::make_shared<Texture2D>("img/btn.png", 80, 40));
    EXPECT_EQ(imageSizeFromHeader(png), std::make_pair(80, 40));
    EXPECT_FALSE(imageSizeFromHeader("GIF8"));

    auto b = ui::Button::create("img/btn.png");
    EXPECT_EQ(b->getContentSize(), Size(80, 40));
    b->ignoreContentAdaptWithSize(false);
    b->setContentSize(Size(10, 10));
    b->loadTextureNormal("img/btn.png");
    // With content sizing off, loading an image no longer touches the size.
    EXPECT_EQ(b->getContentSize(), Size(10, 10));

    auto iv = ui::ImageView::create("img/missing.png");
    EXPECT_FALSE(iv->isTextureLoaded());
    EXPECT_EQ(iv->getContentSize(), Size(0, 0));
    iv->loadTexture("img/btn.png");
    EXPECT_TRUE(iv->isTextureLoaded());
    // A failed load leaves the view empty but usable, and the next good image sets its size.
    EXPECT_EQ(iv->getContentSize(), Size(80, 40));
}

TEST_F(WidgetTest, TextIsMeasuredByTheFixedMetric) {
    struct Case {
        const char* text;
        float fontSize;
        float areaWidth;
        Size expected;
    };
    // At size 10 a narrow character is 5 wide, so an area of 25 holds "aaaa " with its blank. The
    // measured width is still 20, as the trailing blank does not count. An area width of 0 means
    // no wrapping, and empty text has no line height either.
    const Case cases[] = {
        {"abc", 20, 0, Size(30, 20)},
        {"\xe4\xbd\xa0\xe5\xa5\xbd", 20, 0, Size(40, 20)},  // two wide characters
        {"a\xe4\xbd\xa0", 30, 0, Size(45, 30)},             // one unit plus two
        {"ab\ncdef", 10, 0, Size(20, 20)},                  // explicit break
        {"aaaa bbbb", 10, 25, Size(20, 20)},                // breaks after the blank
        {"", 20, 0, Size(0, 0)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ui::measureText(c.text, c.fontSize, c.areaWidth), c.expected) << c.text;
    }
    auto t = ui::Text::create("abcd", "Arial", 20);
    EXPECT_EQ(t->getContentSize(), Size(40, 20));
    t->setTextAreaSize(Size(20, 0));
    // Two characters of 10 fit into 20, so "abcd" takes two lines of 20.
    EXPECT_EQ(t->getContentSize(), Size(20, 40));
}

namespace {

// The effects draw nothing in the metric, but the renderer and the screens'
// tests read back what was asked for, and a clone keeps it.
TEST_F(WidgetTest, TextKeepsItsEffectSettings) {
    auto t = ui::Text::create("abcd", "Arial", 20);
    EXPECT_FALSE(t->getOutline());
    EXPECT_FALSE(t->getShadow());
    EXPECT_FALSE(t->isTouchScaleChangeEnabled());

    t->enableOutline(Color4B(10, 20, 30, 255), 3);
    t->enableShadow();
    t->setTouchScaleChangeEnabled(true);
    ASSERT_TRUE(t->getOutline());
    EXPECT_EQ(t->getOutline()->color, Color4B(10, 20, 30, 255));
    EXPECT_EQ(t->getOutline()->size, 3);
    ASSERT_TRUE(t->getShadow());
    // The shadow was enabled without arguments, so these are the defaults: black, offset (2, -2),
    // no blur.
    EXPECT_EQ(t->getShadow()->color, Color4B::BLACK);
    EXPECT_EQ(t->getShadow()->offset, Size(2, -2));
    EXPECT_EQ(t->getShadow()->blur, 0);
    EXPECT_EQ(t->getContentSize(), Size(40, 20));

    auto copy = std::dynamic_pointer_cast<ui::Text>(t->cloneWidget());
    ASSERT_TRUE(copy);
    ASSERT_TRUE(copy->getOutline());
    EXPECT_EQ(copy->getOutline()->size, 3);
    EXPECT_TRUE(copy->getShadow());
    EXPECT_TRUE(copy->isTouchScaleChangeEnabled());

    t->disableEffect();
    EXPECT_FALSE(t->getOutline());
    EXPECT_FALSE(t->getShadow());
    // Touch scaling is not an effect and survives disableEffect. The clone has its own settings
    // and keeps its outline.
    EXPECT_TRUE(t->isTouchScaleChangeEnabled());
    EXPECT_TRUE(copy->getOutline());
}

}  // namespace
