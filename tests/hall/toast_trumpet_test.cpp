/*
 * Drives the toast banner and the scrolling trumpet line on a test scene whose clock is moved by
 * hand with advance. Toasts share one record, toastMsg in the hall data manager, which refuses a
 * text that is still showing and is emptied when its toast goes. Trumpet messages arrive directly
 * or as plaza events; one becomes the current line, the rest wait in a queue, and a log in the
 * same manager keeps them. Positions are checked at chosen moments, so the order and length of the
 * advance calls matter.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/2d/Renderer.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"
#include "hall/uibehave_3/ui/speaker/TrumpetLayer.h"
#include "native/Defines.h"
#include "screen_fixture_test.h"

namespace hall::test {
namespace {

using ToastTest = ScreenFixture;

// Looks at direct children of the scene only; a toast hung deeper would not be counted.
size_t toastsOnScreen(engine::Node* scene) {
    size_t n = 0;
    for (auto& c : scene->getChildren()) n += std::dynamic_pointer_cast<ToastLayer>(c) != nullptr;
    return n;
}

TEST_F(ToastTest, BoxWidthAndWrappingFollowThe60PercentRule) {
    const float W = 1000;  // widest box 600; 28-point text is 14 per ASCII character
    struct Case {
        std::string text;
        float width, textHeight;
    } cases[] = {
        {"abc", 14 * 3 + 100, 28},
        {std::string(42, 'a'), 14 * 42 + 100, 28},  // 588 < 600: one line
        {std::string(43, 'a'), 600, 2 * 30},        // 602: wraps
        {std::string(90, 'a'), 600, 3 * 30},        // 1260 / 600 -> 3 lines
    };
    for (const auto& c : cases) {
        // One line gives the text width plus 100, so 42 characters make 588 + 100 = 688. From 43
        // characters the box is exactly 600 wide, and its height is 30 for each line instead of
        // 28.
        const auto box = ToastLayer::measure(c.text, W);
        EXPECT_FLOAT_EQ(box.width, c.width) << c.text.size();
        EXPECT_FLOAT_EQ(box.textHeight, c.textHeight) << c.text.size();
    }
}

TEST_F(ToastTest, SlidesInStaysAndLeavesOnTheClock) {
    auto toast = ToastLayer::show(std::string("hello"), 3);
    ASSERT_TRUE(toast);
    const auto win = director()->getWinSize();
    const float th = toast->box().textHeight;
    EXPECT_EQ(toast->getLocalZOrder(), 20);
    // The toast starts above the top edge by its own text height, out of view.
    EXPECT_FLOAT_EQ(toast->getPositionY(), win.height + th);
    auto bg = toast->getChildByName<engine::ui::ImageView>("toast_bg");
    ASSERT_TRUE(bg);
    EXPECT_EQ(bg->getContentSize(), engine::Size(toast->box().width, th + 40));
    advance(0.6);
    // By now it has come down 1.6 text heights, which for a single line of 28 is 44.8 points.
    EXPECT_NEAR(toast->getPositionY(), win.height + th - 1.6f * th, 0.01);
    EXPECT_EQ(theHallDataMgr().toastMsg, "hello");
    // 4.1 seconds in all, past the 3 asked for and the slides at both ends. The toast must have
    // taken itself off the scene and emptied the record.
    advance(3.5);
    EXPECT_EQ(toast->getParent(), nullptr);
    EXPECT_FALSE(theHallDataMgr().toastMsg.has_value());
}

TEST_F(ToastTest, SameTextIsNotShownTwiceAtOnceButAgainAfterwards) {
    ASSERT_TRUE(ToastLayer::show(std::string("same")));
    EXPECT_FALSE(ToastLayer::show(std::string("same")));
    EXPECT_EQ(toastsOnScreen(_scene.get()), 1u);
    // Long enough for a toast with the default stay to leave; the same text is then accepted again
    // because the record was emptied.
    advance(4.2);
    EXPECT_EQ(toastsOnScreen(_scene.get()), 0u);
    EXPECT_TRUE(ToastLayer::show(std::string("same")));
}

TEST_F(ToastTest, OnlyTheToastThatShowedTheTextClearsTheRecord) {
    ASSERT_TRUE(ToastLayer::show(std::string("first"), 1));
    advance(0.5);
    ASSERT_TRUE(ToastLayer::show(std::string("second"), 3));
    // At 2.2 seconds the first toast is gone, while the second is 1.7 seconds old and still up. If
    // the first emptied the record without comparing texts, "second" could be shown twice at once.
    advance(1.7);  // the first has gone
    EXPECT_EQ(toastsOnScreen(_scene.get()), 1u);
    EXPECT_EQ(theHallDataMgr().toastMsg, "second");
    EXPECT_FALSE(ToastLayer::show(std::string("second")));
}

// Where each text of a frame is drawn: its rectangle on screen and how it
// sits in it.
struct TextDraws : engine::Renderer {
    struct Draw {
        std::string text;
        engine::Rect onScreen;
        engine::TextStyle style;
    };
    std::vector<Draw> draws;
    void drawTextEx(const engine::AffineTransform& t, const engine::Rect& rect, const std::string& text, float,
                    const engine::Color4B&, const engine::TextStyle& style) override {
        // The rectangle arrives in the node's own coordinates; the transform turns it into screen
        // coordinates, so it can be compared with the banner's world rectangle.
        draws.push_back({text, t.applyToRect(rect), style});
    }
};

// The banner keeps its size and place; its lines are drawn in its middle,
// one line or wrapped, not against its top-left corner.
TEST_F(ToastTest, TheTextIsCentredInTheBanner) {
    for (const std::string& text : {std::string("hello"), std::string(90, 'a')}) {
        auto toast = ToastLayer::show(text, 3);
        ASSERT_TRUE(toast);
        advance(0.6);
        auto bg = toast->getChildByName<engine::ui::ImageView>("toast_bg");
        ASSERT_TRUE(bg);
        const auto banner = bg->getNodeToWorldTransform().applyToRect(
            engine::Rect(0, 0, bg->getContentSize().width, bg->getContentSize().height));
        TextDraws frame;
        director()->drawScene(frame);
        // The search compares the whole string, so the long text must reach the renderer as one
        // draw call, with wrapping left to the style and the rectangle.
        const auto drawn = std::find_if(frame.draws.begin(), frame.draws.end(),
                                        [&](const TextDraws::Draw& d) { return d.text == text; });
        ASSERT_NE(drawn, frame.draws.end()) << text.size();
        EXPECT_EQ(drawn->style.hAlign, engine::TextStyle::H::CENTER) << text.size();
        EXPECT_EQ(drawn->style.vAlign, engine::TextStyle::V::CENTER) << text.size();
        // The label's box is centred across the banner and 2 points below its
        // middle (18 below, 22 above).
        EXPECT_NEAR(drawn->onScreen.getMidX(), banner.getMidX(), 0.01) << text.size();
        EXPECT_NEAR(drawn->onScreen.getMidY(), banner.getMidY() - 2, 0.01) << text.size();
        // Takes the toast off without waiting for its clock and empties the record, so the second
        // text starts with a bare scene.
        toast->removeFromParent();
        theHallDataMgr().toastMsg.reset();
    }
}

using TrumpetTest = ScreenFixture;

constexpr int64_t kScroller = native::GameDefine::MSG_FLAG_SHOW_SCROLLER;

TEST_F(TrumpetTest, MarkupEscapesTheBroadcast) {
    // The markup adds one space at each end, which is why the plain text read back in later tests
    // is padded too.
    EXPECT_EQ(trumpetMarkup("hi", 24), "<font color=\"#FFFFFF\" size=\"24\"> hi </font>");
    EXPECT_EQ(trumpetMarkup("<img src='x'/>&", 24),
              "<font color=\"#FFFFFF\" size=\"24\"> &lt;img src=&apos;x&apos;/&gt;&amp; </font>");
}

TEST_F(TrumpetTest, ABroadcastCannotStyleItsOwnLine) {
    auto t = TrumpetLayer::create();
    _scene->addChild(t);
    const std::string attack = "<font color=\"#FF0000\" size=\"90\">red</font><img src=\"images/x.png\"/><br/>&amp;";
    t->handlePlazaMessage(1, kScroller, attack);
    auto label = t->currentLine()->getChildByName<engine::ui::RichText>("trumpet_label");
    ASSERT_TRUE(label);
    // The text is escaped once and decoded once, so it comes back letter for letter, including the
    // entity at its end, which must not shrink to a bare ampersand.
    EXPECT_EQ(label->getPlainText(), " " + attack + " ");
    const auto& runs = label->getRuns();
    ASSERT_FALSE(runs.empty());
    for (const auto& r : runs) {
        EXPECT_TRUE(r.image.empty());
        EXPECT_EQ(r.color, engine::Color3B::WHITE);
        EXPECT_FLOAT_EQ(r.fontSize, runs.front().fontSize);
    }
    EXPECT_LT(runs.front().fontSize, 90);
}

TEST_F(TrumpetTest, OnlyScrollerMessagesReachTheBannerAndTheLog) {
    auto t = TrumpetLayer::create();
    _scene->addChild(t);
    theHallEventMgr().send(HallEventType::EVENT_PLAZA_MESSAGE, int64_t{1}, int64_t{0x1}, std::string("hidden"));
    EXPECT_FALSE(t->isPlaying());
    EXPECT_TRUE(theHallDataMgr().plazaMessageLog.empty());
    // The same event with plain int arguments instead of int64_t: the layer has to read both
    // widths.
    theHallEventMgr().send(HallEventType::EVENT_PLAZA_MESSAGE, 1, static_cast<int>(kScroller), std::string("shown"));
    EXPECT_TRUE(t->isPlaying());
    EXPECT_EQ(theHallDataMgr().plazaMessageLog.size(), 1u);
    // The test still holds the layer here, so it is leaving the scene, not being destroyed, that
    // must end its listening. The log stays at one entry.
    t->removeFromParent();
    theHallEventMgr().send(HallEventType::EVENT_PLAZA_MESSAGE, int64_t{1}, kScroller, std::string("after"));
    EXPECT_EQ(theHallDataMgr().plazaMessageLog.size(), 1u);
}

TEST_F(TrumpetTest, ThreeMessagesScrollInOrderAtOneHundredPointsASecond) {
    auto t = TrumpetLayer::create();
    _scene->addChild(t);
    for (const char* m : {"alpha message", "beta message", "gamma message"}) t->handlePlazaMessage(1, kScroller, m);
    EXPECT_EQ(theHallDataMgr().plazaMessageLog.size(), 3u);
    // The first message goes straight to the current line, so two of the three wait.
    EXPECT_EQ(t->queue().size(), 2u);
    auto line = t->currentLine();
    ASSERT_TRUE(line);
    auto label = line->getChildByName<engine::ui::RichText>("trumpet_label");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getPlainText(), " alpha message ");
    const float tx = label->getPositionX();
    EXPECT_FLOAT_EQ(line->getPositionY(), 0);
    // After 2.1 seconds the line has come in and rested, and stands at the label's own offset,
    // where the scroll begins.
    advance(0.6 + 1.5);
    EXPECT_NEAR(line->getPositionX(), tx, 0.01);
    advance(1.0);
    EXPECT_NEAR(line->getPositionX(), tx - 100, 1.0);
    const float w = label->getContentSize().width;
    // The line travels from tx to -(w + tx), a distance of tx + w + tx, at 100 points a second.
    // One second of that has already run, so the next step waits for the rest plus a small margin.
    const double scroll = (tx + w + tx) / 100;
    advance(scroll - 1.0 + 0.05);
    ASSERT_NE(t->currentLine(), line);
    EXPECT_EQ(t->currentLine()->getChildByName<engine::ui::RichText>("trumpet_label")->getPlainText(),
              " beta message ");
    EXPECT_EQ(t->queue().size(), 1u);
    // Three lines of ~3.7 s each, then the banner rests with nothing shown.
    advance(20);
    EXPECT_FALSE(t->isPlaying());
    EXPECT_EQ(t->showPanel()->getChildrenCount(), 0u);
}

TEST_F(TrumpetTest, QueueAndLogAreCapped) {
    auto t = TrumpetLayer::create();
    _scene->addChild(t);
    for (int i = 0; i < 300; ++i) t->handlePlazaMessage(1, kScroller, "m" + std::to_string(i));
    EXPECT_EQ(t->queue().size(), TrumpetLayer::kMaxQueued);
    // On overflow the newest message is kept and older ones make room.
    EXPECT_EQ(t->queue().back().context, "m299");
    const auto& log = theHallDataMgr().plazaMessageLog;
    EXPECT_EQ(log.size(), TrumpetLayer::kMaxLogged);
    // The log also drops its oldest: with m200 in front and m299 last, 100 entries remain of 300.
    EXPECT_EQ(log.front()["context"], "m200");
}

TEST_F(TrumpetTest, TheEditButtonAndTheShowPanelOpenTheSpeakerDialog) {
    fakeLayer("hall.uibehave_3.ui.PlazaMeaasgeLayer");
    auto t = TrumpetLayer::create();
    _scene->addChild(t);
    tap(28, 25);   // edit_btn
    tap(300, 25);  // inside showPanel
    ASSERT_EQ(made.size(), 2u);
    // Both dialogs hang on the scene, not on the banner that opened them.
    for (const auto& d : made) EXPECT_EQ(d->getParent(), _scene.get());
}

}  // namespace
}  // namespace hall::test
