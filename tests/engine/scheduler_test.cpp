/*
 * Checks when script timers, node timers and per-frame updates run, using time that moves only
 * when a test calls director->step(seconds). Each test schedules callbacks that count into local
 * variables, steps the director and compares the counts with hand-worked values. Script entries
 * are cancelled by the id they return, node timers by key or by removing the node. The callbacks
 * hold references to locals, so a timer that could still fire has to be cancelled before its
 * counter goes out of scope.
 */
#include "engine/base/Scheduler.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "EngineFixture.h"
#include "engine/base/Log.h"

using engine::Node;

namespace {

using SchedulerTest = EngineTest;

// An interval of 0 means once per frame, so 0.5 s at 60 frames a second gives 30 ticks. As a
// float, 0.1 is slightly above 0.1, so 34 intervals add up to just over 3.4 s; the 34th tick is
// still expected, which needs some tolerance in the time comparison.
TEST_F(SchedulerTest, IntervalTicksLandOnTheVirtualClock) {
    struct Case {
        float interval;
        double run;
        int ticks;
    };
    // A one-second countdown started now ticks at 1, 2, ... 90 (never a frame late).
    const Case cases[] = {{1.0f, 90.0, 90}, {0.1f, 3.4, 34}, {0.02f, 1.0, 50}, {0.0f, 0.5, 30}};
    for (const auto& c : cases) {
        int ticks = 0;
        auto id = director->getScheduler()->scheduleScriptFunc([&](float) { ++ticks; }, c.interval, false);
        director->step(c.run);
        EXPECT_EQ(ticks, c.ticks) << "interval " << c.interval;
        // Ends the entry before ticks leaves scope; the extra second then proves that the id
        // really cancelled it.
        director->getScheduler()->unscheduleScriptEntry(id);
        director->step(1);
        EXPECT_EQ(ticks, c.ticks) << "after unschedule";
    }
}

TEST_F(SchedulerTest, FirstTickComesOneIntervalAfterStart) {
    std::vector<double> at;
    director->getScheduler()->scheduleScriptFunc([&](float) { at.push_back(director->getTotalTime()); }, 0.1f, false);
    director->step(0.35);
    // Ticks fall at 0.1, 0.2 and 0.3; the fourth would be due at 0.4, past the 0.35 that was
    // stepped.
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[0], 0.1, 1e-6);
    EXPECT_NEAR(at[2], 0.3, 1e-6);
}

TEST_F(SchedulerTest, PausedScriptEntryNeverRuns) {
    int ticks = 0;
    director->getScheduler()->scheduleScriptFunc([&](float) { ++ticks; }, 0.5f, true);
    director->step(2);
    EXPECT_EQ(ticks, 0);
}

TEST_F(SchedulerTest, NodeBoundScheduleStopsWhenItsNodeIsRemovedOrDies) {
    auto node = Node::create();
    scene->addChild(node);
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, 1.0f, "tick");
    EXPECT_TRUE(node->isScheduled("tick"));
    director->step(2);
    EXPECT_EQ(ticks, 2);
    node->removeFromParent();
    // Removal drops the timer altogether rather than pausing it, so the key is no longer known.
    EXPECT_FALSE(node->isScheduled("tick"));
    director->step(2);
    EXPECT_EQ(ticks, 2);

    auto other = Node::create();
    scene->addChild(other);
    other->scheduleOnce([&](float) { ++ticks; }, 1.0f, "once");
    scene->removeAllChildren();
    // Gives up the test's own reference as well, so the pending one-shot must neither fire nor
    // touch the node when its second is up.
    other.reset();
    director->step(2);
    EXPECT_EQ(ticks, 2);
}

TEST_F(SchedulerTest, ScheduleOnceFiresOnceAndPausesOffScene) {
    auto node = Node::create();
    int fired = 0;
    node->scheduleOnce([&](float) { ++fired; }, 0.5f, "later");  // scheduled before entering
    // Time spent off the scene does not count towards the delay: after this second the timer still
    // needs its full 0.5 s once the node is added.
    director->step(1);
    EXPECT_EQ(fired, 0);
    scene->addChild(node);
    director->step(0.5);
    EXPECT_EQ(fired, 1);
    director->step(2);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(node->isScheduled("later"));

    // A zero delay is the next frame.
    node->scheduleOnce([&](float) { ++fired; }, 0, "next");
    // Still 1 here, because even a zero delay does not call back from inside scheduleOnce.
    EXPECT_EQ(fired, 1);
    director->step(1.0 / 60);
    EXPECT_EQ(fired, 2);
}

TEST_F(SchedulerTest, UpdatesRunPerFrameAndCallbacksMayUnscheduleThemselves) {
    struct Ticker : Node {
        int frames = 0;
        void update(float) override {
            if (++frames == 3) unscheduleUpdate();
        }
    };
    auto t = std::make_shared<Ticker>();
    scene->addChild(t);
    t->scheduleUpdate();
    // One second holds 60 frames, so a count of 3 shows that unscheduling from inside update takes
    // effect at once.
    director->step(1);
    EXPECT_EQ(t->frames, 3);

    auto* s = director->getScheduler();
    int runs = 0;
    // Captured by reference, because the callback needs the id assigned after scheduleScriptFunc
    // returns; a copy would still hold 0.
    unsigned int id = 0;
    id = s->scheduleScriptFunc(
        [&](float) {
            ++runs;
            // The callback goes on using its captures after cancelling itself, so the scheduler
            // must keep the running function alive until it returns.
            s->unscheduleScriptEntry(id);
            s->scheduleScriptFunc([&](float) { ++runs; }, 10, false);  // added mid-frame: waits
        },
        0, false);
    director->step(1.0 / 60);
    EXPECT_EQ(runs, 1);
}

TEST_F(SchedulerTest, PauseAndResumeATarget) {
    auto node = Node::create();
    scene->addChild(node);
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, 0.5f, "t");
    node->pause();
    director->step(2);
    EXPECT_EQ(ticks, 0);
    node->resume();
    // Only time after resume counts: one second gives two ticks of 0.5, with no catching up for
    // the 2 s spent paused.
    director->step(1);
    EXPECT_EQ(ticks, 2);
}

TEST_F(SchedulerTest, DelayThenIntervalAndRepeatCounts) {
    struct Case {
        const char* what;
        float interval;
        unsigned int repeat;
        float delay;
        double run;
        int ticks;
    };
    // The delay replaces the first interval: with 0.5 and 0.05, runs fall at 0.5, 0.55 and 0.6,
    // hence 3 by 0.6. The repeat number counts runs after the first, so 2 gives three and 0 gives
    // one.
    const Case cases[] = {
        {"one-shot 0.5 then every 0.05, at 0.5", 0.05f, engine::CC_REPEAT_FOREVER, 0.5f, 0.5, 1},
        {"one-shot 0.5 then every 0.05, at 0.6", 0.05f, engine::CC_REPEAT_FOREVER, 0.5f, 0.6, 3},
        {"repeat 2 means three runs", 1.0f, 2, 0.0f, 10.0, 3},
        {"once after a delay", 0.0f, 0, 4.0f, 10.0, 1},
    };
    for (const auto& c : cases) {
        auto node = Node::create();
        scene->addChild(node);
        int ticks = 0;
        node->schedule([&](float) { ++ticks; }, c.interval, c.repeat, c.delay, "t");
        director->step(c.run);
        EXPECT_EQ(ticks, c.ticks) << c.what;
        // Stops the endless cases before the ticks they refer to goes out of scope.
        node->removeFromParent();
    }
}

}  // namespace

namespace {

TEST_F(SchedulerTest, AThrowingTimerOrUpdateIsLoggedAndTheFrameGoesOn) {
    engine::LogCapture log;
    auto node = Node::create();
    scene->addChild(node);
    int ticks = 0, updates = 0, thrown = 0;
    node->schedule([&](float) { ++thrown, throw std::runtime_error("tick broke"); }, 0.5f, "broken");
    node->schedule([&](float) { ++ticks; }, 0.5f, "fine");
    auto* scheduler = director->getScheduler();
    // The address of updates is only the key for this update; unscheduleUpdate below must get the
    // same one.
    scheduler->scheduleUpdate(&updates, 0, false, [&](float) {
        ++updates;
        // Not a std::exception, so there is no message to log, and the expected line ends without
        // one.
        throw 1;
    });
    director->step(1.0);
    // Both timers keep their rhythm; the broken one stays scheduled.
    EXPECT_EQ(thrown, 2);
    EXPECT_EQ(ticks, 2);
    EXPECT_GT(updates, 1);
    EXPECT_TRUE(node->isScheduled("broken"));
    EXPECT_TRUE(log.contains("Scheduler: a timer failed (\"broken\"): tick broke"));
    EXPECT_TRUE(log.contains("Scheduler: an update failed"));
    scheduler->unscheduleUpdate(&updates);
}

}  // namespace
