/*
 * Drives the table's countdown clock, its two tip widgets and their layer loader base through a
 * real scene, director and audio engine. A test creates a widget, adds it to the scene, steps the
 * director by known amounts and then reads labels, positions, playing sounds and log lines. The
 * director, audio engine, view manager and layout error list are shared, so the fixture resets the
 * engine parts around each test, and tests that count layout errors clear the list first.
 * Countdown results depend on how far the director was stepped, not on real time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "baohuang/Loader.h"
#include "baohuang/models/ViewManager.h"
#include "baohuang/views/CCSLayerLoaderBase.h"
#include "baohuang/views/GameClockNode.h"
#include "baohuang/views/GameTip.h"
#include "engine/2d/Scene.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "hall/HallFixture.h"
#include "hall/common/ScreenKit.h"

namespace {

using namespace baohuang;

// The wall clock is pinned and moves only where a test moves it: the clocks
// of the table follow the director's time.
// A hall context keeps the layout errors the kit counts.
class TableWidgetsTest : public hall::test::HallFixture {
protected:
    // Engine singletons are renewed before the scene exists, so no node or sound of an earlier
    // test is left. The zero-length frame lets the director take up the scene without using
    // countdown time.
    void SetUp() override {
        engine::FileUtils::getInstance().setDefaultResourceRootPath(std::string(VESK_SOURCE_DIR "/res/"));
        engine::Director::resetInstance();
        engine::AudioEngine::destroyInstance();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        engine::Director::getInstance()->step(0);
        vesk().release();
        hall::test::HallFixture::SetUp();
    }
    void TearDown() override {
        hall::test::HallFixture::TearDown();
        scene.reset();
        vesk().release();
        engine::Director::destroyInstance();
        engine::AudioEngine::destroyInstance();
    }
    // Splits a span into frames: 0.4 becomes 0.25 and 0.15, and 1 becomes four quarters that add
    // up to exactly one second. The 1e-9 limit keeps a rounding leftover from becoming a frame of
    // its own.
    void advance(double seconds) {
        // Frames of a quarter second (exact in binary).
        while (seconds > 1e-9) {
            const double dt = seconds < 0.25 ? seconds : 0.25;
            engine::Director::getInstance()->step(dt);
            seconds -= dt;
        }
    }
    std::shared_ptr<GameClockNode> clockOnStage() {
        auto c = GameClockNode::create();
        scene->addChild(c);
        return c;
    }
    // Returns the text a player would read, so tests compare strings. The white label is a
    // separate node and has to be asked for by name.
    std::string digits(const GameClockNode& c, const char* name = "text_time") {
        return std::dynamic_pointer_cast<engine::ui::Text>(c.rootNode()->seekByName(name))->getString();
    }
    // Looks at what is playing now, not at what was ever started, so an empty result means the
    // warning was stopped or never began. Matching on the path leaves out other effects.
    std::vector<unsigned int> warnings() const {
        std::vector<unsigned int> out;
        auto& audio = engine::AudioEngine::getInstance();
        for (unsigned int id : audio.playingEffects())
            if (audio.effectPath(id) == GameClockNode::kWarningSound) out.push_back(id);
        return out;
    }

    // Two calls share the name advance: clock.advance moves the wall clock, the fixture's own
    // advance steps the director. As a member, the pin is in place before SetUp and stays until
    // after TearDown.
    struct Clock {
        engine::ScopedFixedClock pin{1'700'000'000.0};
        void advance(double s) { engine::Clock::advance(s); }
    } clock;
    std::shared_ptr<engine::Scene> scene;
};

// Follows one countdown second by second from start to end. The warning belongs to the second that
// leaves five: 30 warns after 25, while 3 starts below that mark and stays silent.
TEST_F(TableWidgetsTest, CountdownsRunOutOnTheGamesTimeWithOneCallback) {
    struct Case {
        int seconds;
        double warnAt;  // seconds after the start the warning starts, < 0: never
        double outAt;   // when the callback runs
    };
    // Zero and negative starts do not call back at once. They show their own number and run out at
    // the first second, so -2 shows "-2" and then "0".
    const Case cases[] = {{30, 25, 30}, {3, -1, 3}, {0, -1, 1}, {-2, -1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        auto clockNode = clockOnStage();
        int calls = 0;
        clockNode->startTimer(c.seconds, [&] { ++calls; });
        EXPECT_TRUE(clockNode->isVisible());
        EXPECT_EQ(digits(*clockNode), std::to_string(c.seconds));
        double t = 0;
        bool warned = false;
        // Whole seconds are added to t, and the 0.05 of slack ends the loop on the second that
        // should run the callback, without depending on an exact comparison.
        while (t < c.outAt - 0.05) {
            advance(1);
            t += 1;
            if (!warnings().empty() && !warned) {
                warned = true;
                EXPECT_DOUBLE_EQ(t, c.warnAt);
                EXPECT_EQ(digits(*clockNode), "5");
            }
        }
        EXPECT_EQ(warned, c.warnAt >= 0);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(digits(*clockNode), "0");
        EXPECT_FALSE(clockNode->isVisible());
        EXPECT_FALSE(clockNode->isCounting());
        // The warning that began at five seconds must be stopped by the end of the countdown
        // itself, since nobody calls closeTimer here.
        EXPECT_TRUE(warnings().empty());
        // Time goes on after the end to show that the callback does not repeat.
        advance(3);
        EXPECT_EQ(calls, 1);
        clockNode->removeFromParent();
    }
}

// One long frame may jump over several seconds. After 7.5 of 10 seconds 2.5 remain, shown rounded
// up as "3"; three more seconds pass the end and the callback still runs once.
TEST_F(TableWidgetsTest, AnyRunOfFramesShowsTheTrueRemainder) {
    auto c = clockOnStage();
    int calls = 0;
    c->startTimer(10, [&] { ++calls; });
    engine::Director::getInstance()->step(7.5);
    EXPECT_EQ(digits(*c), "3");
    advance(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(TableWidgetsTest, TheWallClockAloneMovesNoCountdown) {
    // A slow run: a second of the game's time while the wall clock ran on
    // (a screenshot written, a sanitizer build).
    auto c = clockOnStage();
    int calls = 0;
    c->startTimer(30, [&] { ++calls; });
    // Forty seconds are more than the whole countdown, so a clock reading the wall time would
    // already have run out here.
    clock.advance(40);
    advance(1);
    EXPECT_EQ(digits(*c), "29");
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(c->isCounting());
    advance(9);
    EXPECT_EQ(digits(*c), "20");
    // Frames that do not land on whole seconds still count every second once.
    c->startTimer(3, [&] { ++calls; });
    // Sixty steps of 1/60 need not sum to exactly 1 in binary. The digits must still read "2"
    // after them, so the rounding error may not hold back or repeat a second.
    for (int i = 0; i < 60; ++i) engine::Director::getInstance()->step(1.0 / 60);
    EXPECT_EQ(digits(*c), "2");
    for (int i = 0; i < 120; ++i) engine::Director::getInstance()->step(1.0 / 60);
    // The one call comes from the second countdown. The first, of 30 seconds, was replaced at 20
    // and its callback is lost.
    EXPECT_EQ(calls, 1);
}

TEST_F(TableWidgetsTest, RestartDropsTheOldCallbackAndItsWarning) {
    auto c = clockOnStage();
    int first = 0, second = 0;
    // Six seconds and one step reach the five-second mark, so there is a warning playing for the
    // restart to stop.
    c->startTimer(6, [&] { ++first; });
    advance(1);
    ASSERT_EQ(warnings().size(), 1u);
    c->startTimer(2, [&] { ++second; });
    EXPECT_TRUE(warnings().empty());
    // Six seconds are enough for both countdowns: the first had five left and would have called
    // back too, had the restart not dropped it.
    advance(6);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    // A callback may start the same clock again.
    int rounds = 0;
    // The function captures itself by reference, so it needs a name and must outlive the
    // countdowns. Rounds one and two start the clock again from inside the callback and round
    // three does not. Ending a countdown must therefore not close the one its callback has just
    // started.
    std::function<void()> again = [&] {
        if (++rounds < 3) c->startTimer(1, again);
    };
    c->startTimer(1, again);
    advance(4);
    EXPECT_EQ(rounds, 3);
}

// The clock keeps every warning it ever started, but a close stops only the
// ones started since the last close: after many rounds a close costs one stop.
TEST_F(TableWidgetsTest, ACloseStopsEachWarningOnce) {
    auto c = clockOnStage();
    auto& audio = engine::AudioEngine::getInstance();
    for (int round = 0; round < 20; ++round) {
        c->startTimer(6);
        advance(1);  // five seconds left: the warning starts
        c->closeTimer();
    }
    ASSERT_EQ(c->warningSounds().size(), 20u);
    EXPECT_TRUE(warnings().empty());
    // Forgets the stops of the twenty rounds, so that the count below covers the last round alone.
    audio.clearCalls();
    c->startTimer(6);
    advance(1);
    c->closeTimer();
    // The second close finds nothing started since the first and must add no stop.
    c->closeTimer();
    size_t stops = 0;
    // The comparison yields 0 or 1, so the sum is the number of stop calls.
    for (const auto& call : audio.calls()) stops += call.op == "stopEffect";
    EXPECT_EQ(stops, 1u);
    EXPECT_TRUE(warnings().empty());
}

// With the white text on, the countdown writes to text_time_white and leaves text_time alone.
// Three of seven seconds pass the five-second mark while the clock is hidden, which must start no
// warning, yet the callback still comes at the end.
TEST_F(TableWidgetsTest, AHiddenClockCountsOnSilentlyAndWhiteDigitsAloneChange) {
    auto c = clockOnStage();
    c->setWhiteTextVisible(true);
    int calls = 0;
    c->startTimer(7, [&] { ++calls; });
    c->setVisible(false);
    advance(3);
    EXPECT_TRUE(warnings().empty());
    EXPECT_EQ(digits(*c, "text_time_white"), "4");
    EXPECT_EQ(digits(*c, "text_time"), "0");  // as the layout left it
    advance(4);
    EXPECT_EQ(calls, 1);
}

// Closing a running clock leaves it on screen unless it is told to hide. Leaving the stage has to
// stop the clock's own warning, tracked by sound id, and no other effect.
TEST_F(TableWidgetsTest, ACloseTimerShowsUnlessAskedToHideAndALeavingClockStopsOnlyItsOwnSound) {
    auto c = clockOnStage();
    c->startTimer(9);
    c->closeTimer();
    EXPECT_TRUE(c->isVisible());
    c->startTimer(9);
    c->closeTimer(true);
    EXPECT_FALSE(c->isVisible());
    c->closeTimer();  // idle: the visibility stays
    EXPECT_FALSE(c->isVisible());

    auto& audio = engine::AudioEngine::getInstance();
    // A looping effect that is not the clock's, still playing when the clock leaves.
    const unsigned int music = audio.playEffect("sound/other.mp3", true);
    // The clock was hidden by the close above. Starting shows it again, and the warning depends on
    // that, since a hidden clock counts silently.
    c->startTimer(6);
    advance(1);
    ASSERT_EQ(warnings().size(), 1u);
    // The clock that enters last takes the key, which makes the next removal that of an older
    // clock.
    auto other = clockOnStage();
    EXPECT_EQ(ViewManager::getInstance()->getView(ViewKey::GAME_CLOCK), other);
    c->removeFromParent();
    EXPECT_TRUE(warnings().empty());
    EXPECT_TRUE(audio.isEffectPlaying(music));
    // Any clock leaving clears the key, even with another still on screen.
    EXPECT_EQ(ViewManager::getInstance()->getView(ViewKey::GAME_CLOCK), nullptr);
}

TEST_F(TableWidgetsTest, TheTipRisesStaysFadesAndIsGoneAfterThreePointNineSeconds) {
    auto tip = GameTip::create();
    scene->addChild(tip);
    tip->showTip("abc");
    auto bg = std::dynamic_pointer_cast<engine::ui::ImageView>(tip->rootNode()->seekByName("img_tip_bg"));
    auto label = std::dynamic_pointer_cast<engine::ui::Text>(bg->getChildByName("label_tip"));
    ASSERT_TRUE(bg && label);
    // The background is sized from the label, so a longer text widens the tip. The label is then
    // centred in the new width, while img_bang keeps its fixed distance from the left edge.
    EXPECT_FLOAT_EQ(bg->getContentSize().width, label->getContentSize().width + 250);
    EXPECT_FLOAT_EQ(label->getPosition().x, bg->getContentSize().width / 2);
    EXPECT_FLOAT_EQ(bg->getChildByName("img_bang")->getPosition().x, 70);
    const float y0 = bg->getPosition().y;
    advance(0.4);
    EXPECT_NEAR(bg->getPosition().y, y0 + 140, 0.01);
    advance(1.5);
    EXPECT_EQ(bg->getOpacity(), 255);
    advance(1.0);
    EXPECT_EQ(bg->getOpacity(), 0);
    EXPECT_TRUE(tip->getParent());
    advance(1.1);
    EXPECT_FALSE(tip->getParent());
}

// The text can be set before the node is on stage, as create has already loaded the layout. The
// key follows the stage: taken on entering, given up on leaving.
TEST_F(TableWidgetsTest, TheTipsNodeHoldsItsKeyWhileOnStage) {
    auto tips = GameTipsNode::create();
    tips->setTipsText("hold to talk");
    EXPECT_EQ(std::dynamic_pointer_cast<engine::ui::Text>(tips->rootNode()->seekByName("text_tips"))->getString(),
              "hold to talk");
    scene->addChild(tips);
    EXPECT_EQ(ViewManager::getInstance()->getView(ViewKey::GAME_TIPS), tips);
    tips->removeFromParent();
    EXPECT_EQ(ViewManager::getInstance()->getView(ViewKey::GAME_TIPS), nullptr);
}

// The key belongs to the tip that entered last; an older tip leaving
// takes nothing from it.
TEST_F(TableWidgetsTest, ATipLeavingClearsTheKeyOnlyWhileItHoldsIt) {
    auto older = GameTipsNode::create();
    auto newer = GameTipsNode::create();
    scene->addChild(older);
    scene->addChild(newer);
    older->removeFromParent();
    EXPECT_EQ(ViewManager::getInstance()->getView(ViewKey::GAME_TIPS), newer);
    newer->removeFromParent();
    EXPECT_EQ(ViewManager::getInstance()->getView(ViewKey::GAME_TIPS), nullptr);
}

// A layer that writes down its hooks.
class HookLayer : public CCSLayerLoaderBase {
public:
    using LoaderParent = CCSLayerLoaderBase;
    // The layout that create loads for this class. It counts for the class that declares it and
    // not for classes derived from it, which NoLayoutLayer relies on.
    static constexpr const char* RESOURCE_FILENAME = "baohuang/ui/GameTipsNode.csb";
    std::vector<std::string> hooks;
    template <typename W>
    std::shared_ptr<W> lookUp(const std::string& name) const {
        // Makes the loader's lookup callable from a test, for whatever widget type the test names.
        return findWidget<W>(name);
    }

protected:
    friend class CCSLayerLoaderBase;
    // The entry tells whether the root node existed when the hook ran. The plain "onInit" proves
    // that it runs before the load, so a layer cannot use its widgets there.
    void onInit() override { hooks.push_back(m_rootNode ? "onInit after load" : "onInit"); }
    // Written as "no layout" when the hook runs without a root node, so an override has to expect
    // a null root if its class has no layout.
    void onMemberAsigned() override { hooks.push_back(m_rootNode ? "onMemberAsigned" : "no layout"); }
    void onLinkBtnCallBack() override { hooks.push_back("onLinkBtnCallBack"); }
    void onNodeLoaded() override { hooks.push_back("onNodeLoaded"); }
    void registEvent() override { hooks.push_back("registEvent"); }
    void unregistEvent() override { hooks.push_back("unregistEvent"); }
};

// Under a base with a layout, but without one of its own.
class NoLayoutLayer : public HookLayer {
public:
    using LoaderParent = HookLayer;
};

// Creation runs four hooks, with the load between the first two. The event hooks wait for the
// stage: registEvent on entering, unregistEvent on leaving.
TEST_F(TableWidgetsTest, TheLayerBaseRunsItsHooksInOrderAndLoadsOnlyTheClassesOwnLayout) {
    engine::LogCapture log;
    auto layer = CCSLayerLoaderBase::create<HookLayer>();
    EXPECT_EQ(layer->hooks,
              (std::vector<std::string>{"onInit", "onMemberAsigned", "onLinkBtnCallBack", "onNodeLoaded"}));
    EXPECT_TRUE(log.contains("base ctor"));
    EXPECT_TRUE(log.contains("load csb file = baohuang/ui/GameTipsNode.csb"));
    const auto win = engine::Director::getInstance()->getWinSize();
    // The root takes the width of the window instead of keeping the one from the layout.
    EXPECT_EQ(layer->rootNode()->getContentSize().width, win.width);
    scene->addChild(layer);
    layer->removeFromParent();
    EXPECT_EQ(layer->hooks.back(), "unregistEvent");
    EXPECT_EQ(layer->hooks[layer->hooks.size() - 2], "registEvent");

    // A second load replaces the root node.
    const auto first = layer->rootNode();
    // Loading again must detach the old root. The child count of one shows that the new root does
    // not pile up on top of it.
    layer->loadNode();
    EXPECT_NE(layer->rootNode(), first);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(layer->getChildrenCount(), 1u);

    log.clear();
    // The inherited file name is not used, so the root stays null and an error is logged. The
    // hooks run all the same.
    auto bare = CCSLayerLoaderBase::create<NoLayoutLayer>();
    EXPECT_FALSE(bare->rootNode());
    EXPECT_EQ(bare->hooks[1], "no layout");
    EXPECT_TRUE(log.contains("*****error*****: please set you csb file"));
}

// A lookup that fails is one counted layout error naming the layout and the
// widget, and the caller gets a detached stand-in it may use without a guard.
TEST_F(TableWidgetsTest, AMissingOrMistypedWidgetIsOneLayoutErrorWithAStandIn) {
    hall::clearLayoutErrors();
    auto layer = CCSLayerLoaderBase::create<HookLayer>();
    struct Case {
        const char* widget;
        bool asText;  // else asked for as a button
        const char* problem;
    };
    // One widget that fits, one name the layout lacks, and one widget that exists but is not a
    // button.
    const Case cases[] = {
        {"text_tips", true, nullptr},
        {"text_tips_gone", true, "is missing"},
        {"tips_bg", false, "not a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.widget);
        hall::clearLayoutErrors();
        std::shared_ptr<engine::Node> found;
        if (c.asText) {
            auto t = layer->lookUp<engine::ui::Text>(c.widget);
            ASSERT_TRUE(t);
            t->setString("x");
            found = t;
        } else {
            auto b = layer->lookUp<engine::ui::Button>(c.widget);
            ASSERT_TRUE(b);
            b->setVisible(false);
            found = b;
        }
        if (!c.problem) {
            EXPECT_TRUE(hall::layoutErrors().empty());
            EXPECT_NE(found->getParent(), nullptr);
            continue;
        }
        ASSERT_EQ(hall::layoutErrors().size(), 1u);
        const auto& e = hall::layoutErrors().front();
        EXPECT_EQ(e.layout, "baohuang/ui/GameTipsNode.csb");
        EXPECT_EQ(e.widget, c.widget);
        EXPECT_NE(e.problem.find(c.problem), std::string::npos) << e.problem;
        EXPECT_EQ(found->getParent(), nullptr) << "a stand-in is not in the layout";
        // Asked again, it is not counted twice.
        layer->lookUp<engine::ui::Button>(c.widget);
        // The second lookup asks for a button even where the first asked for a text, and the
        // missing widget is still counted once.
        EXPECT_EQ(hall::layoutErrors().size(), 1u);
    }
}

// Creating the three widgets runs their lookups against the real layouts. A widget renamed or
// removed there would appear as a layout error here.
TEST_F(TableWidgetsTest, EveryWidgetTheClockAndTipsLookUpIsInTheirLayouts) {
    engine::LogCapture log;
    hall::clearLayoutErrors();
    auto c = GameClockNode::create();
    auto tip = GameTip::create();
    auto tips = GameTipsNode::create();
    ASSERT_TRUE(c->rootNode() && tip->rootNode() && tips->rootNode());
    EXPECT_TRUE(hall::layoutErrors().empty());
    // A new clock stays hidden until startTimer shows it, and its white label until
    // setWhiteTextVisible turns it on.
    EXPECT_FALSE(c->isVisible());
    EXPECT_FALSE(c->rootNode()->seekByName("text_time_white")->isVisible());
}

}  // namespace
