#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "engine/cocostudio/CSLoader.h"
#include "engine/ui/Helper.h"

using namespace engine;
using cocostudio::timeline::ActionTimeline;

namespace {
class TimelineTest : public UiTest {
protected:
    void load() {
        root = CSLoader::createNode("ui/sample_layer.csb");
        ASSERT_TRUE(root);
        timeline = CSLoader::createTimeline("ui/sample_layer.csb");
        ASSERT_TRUE(timeline);
        scene->addChild(root);
        root->runAction(timeline);
        glow = ui::Helper::seekNodeByName(root.get(), "glow");
    }
    std::shared_ptr<Node> root;
    std::shared_ptr<ActionTimeline> timeline;
    std::shared_ptr<Node> glow;
};
}  // namespace

TEST_F(TimelineTest, HalfSpeedReachesTheLastFrameAfterTwiceTheDuration) {
    load();
    int lastFrames = 0;
    timeline->setLastFrameCallFunc([&] { ++lastFrames; });
    timeline->setTimeSpeed(0.5f);
    timeline->gotoFrameAndPlay(0, false);
    EXPECT_EQ(timeline->getDuration(), 60);
    director->step(1.0);
    EXPECT_EQ(lastFrames, 0);
    EXPECT_EQ(timeline->getCurrentFrame(), 30);
    director->step(0.95);
    EXPECT_EQ(lastFrames, 0);
    director->step(0.05);
    EXPECT_EQ(lastFrames, 1);
    EXPECT_EQ(glow->getOpacity(), 240);
    // Not looping: it rests on the last frame.
    director->step(1.0);
    EXPECT_EQ(lastFrames, 1);
    EXPECT_FALSE(timeline->isPlaying());
}

TEST_F(TimelineTest, KeyFramesInterpolateAndStepAndEventsFireOncePerPass) {
    load();
    std::vector<std::string> events;
    timeline->setFrameEventCallFunc([&](cocostudio::timeline::Frame* f) { events.push_back(f->getEvent()); });
    timeline->gotoFrameAndPlay(0, true);
    EXPECT_TRUE(glow->isVisible());
    director->step(15.0 / 60);
    EXPECT_NEAR(glow->getPositionX(), 15, 0.01);
    EXPECT_NEAR(glow->getPositionY(), 30, 0.01);
    EXPECT_EQ(events, std::vector<std::string>{"event_start"});
    director->step(30.0 / 60);  // frame 45: past the visibility key at 40
    EXPECT_FALSE(glow->isVisible());
    EXPECT_EQ(glow->getPosition(), Vec2(30, 60));
    director->step(20.0 / 60);  // wraps to frame 5
    EXPECT_EQ(events, (std::vector<std::string>{"event_start", "event_end"}));
    EXPECT_TRUE(glow->isVisible());
    director->step(10.0 / 60);
    EXPECT_EQ(events, (std::vector<std::string>{"event_start", "event_end", "event_start"}));
}

TEST_F(TimelineTest, NamedAnimationsPlayTheirRange) {
    load();
    int lastFrames = 0;
    timeline->setLastFrameCallFunc([&] { ++lastFrames; });
    EXPECT_TRUE(timeline->IsAnimationInfoExists("load_ani"));
    EXPECT_FALSE(timeline->play("no_such", false));
    ASSERT_TRUE(timeline->play("open_ani", false));
    director->step(0.5);
    EXPECT_EQ(lastFrames, 1);
    EXPECT_EQ(timeline->getCurrentFrame(), 30);
    EXPECT_EQ(glow->getPosition(), Vec2(30, 60));
    // A timeline stopped with its node's actions no longer moves anything.
    timeline->play("load_ani", true);
    root->stopAllActions();
    director->step(1.0);
    EXPECT_EQ(lastFrames, 1);
}

TEST_F(TimelineTest, BrokenTimelinesAreRefusedWithAReason) {
    const char* cases[] = {
        R"({"duration": -1})",
        R"({"duration": 10, "tracks": [{"property": "wobble", "frames": [{"frame": 0, "value": 1}]}]})",
        R"({"duration": 10, "tracks": [{"property": "position", "frames": [{"frame": 0, "value": 1}]}]})",
        R"({"duration": 10, "events": [{"frame": "x", "name": "e"}]})",
        R"({"duration": 10, "animations": [{"name": "a"}]})",
        R"({"duration": 4294967306})",
        R"({"duration": 10, "speed": 1e300})",
        R"({"duration": 10, "tracks": [{"property": "scale", "frames": [{"frame": 0, "value": -1e39}]}]})",
    };
    for (const char* c : cases) {
        std::string error;
        EXPECT_FALSE(ActionTimeline::fromJson(nlohmann::json::parse(c), &error)) << c;
        EXPECT_FALSE(error.empty()) << c;
    }
}
