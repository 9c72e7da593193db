/*
 * Checks the action system by starting actions on nodes, advancing time by hand with
 * director->step and reading the nodes back. No real time passes, so the expected values follow
 * from durations and distances alone. A long step is split into frames of 1/60 s, which is why
 * callbacks within one step still fire in time order and why a move started by a callback lags one
 * frame behind. Other tests cover ownership and changes in mid-frame: nodes freed by their own
 * action, callbacks that throw, and callbacks that stop other actions.
 */
#include "engine/actions/Actions.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/base/Log.h"

using namespace engine;  // test file: the action names read as in client code

namespace {

class ActionsTest : public EngineTest {
protected:
    // The node has to be on the running scene, because actions on a detached node stay paused.
    std::shared_ptr<Node> onScene() {
        auto n = Node::create();
        scene->addChild(n);
        return n;
    }
};

TEST_F(ActionsTest, PopInSequenceScalesAtTheFixedTimes) {
    auto panel = onScene();
    panel->setScale(0);
    panel->runAction(Sequence::create(ScaleTo::create(0.168f, 1.04f), ScaleTo::create(0.048f, 0.98f),
                                      ScaleTo::create(0.024f, 1.0f), nullptr));
    struct Sample {
        double at;
        float scale;
    };
    // The times are running totals of the durations: 0.168, then 0.168 + 0.048 = 0.216, then 0.216
    // + 0.024 = 0.24.
    const Sample samples[] = {{0, 0}, {0.168, 1.04f}, {0.216, 0.98f}, {0.24, 1.0f}};
    double now = 0;
    for (const auto& s : samples) {
        // step takes a time difference, so the calls are 0, 0.168, 0.048 and 0.024. The zero step
        // checks that starting the sequence does not move the scale off 0.
        director->step(s.at - now);
        now = s.at;
        EXPECT_NEAR(panel->getScale(), s.scale, 1e-4) << "at " << s.at;
    }
    EXPECT_EQ(panel->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, MidwayValuesInterpolate) {
    // `half` is read after 0.5 s and `end` after 1 s, so an action in this table has to last
    // exactly 1 s in all.
    struct Case {
        const char* what;
        std::function<std::shared_ptr<Action>()> make;
        std::function<float(Node&)> read;
        float half, end;
    };
    // The rows rely on a new node's defaults: position 0, scale 1, rotation 0, opacity 255 and
    // white. TintTo is therefore halfway at (255 + 55) / 2 = 155. RotateTo reaches 350 degrees by
    // turning back 10, so it reads -5 and then -10.
    const Case cases[] = {
        {"MoveBy",
         [] {
             return MoveBy::create(1, {100, 0});
         },
         [](Node& n) { return n.getPositionX(); }, 50, 100},
        {"MoveTo",
         [] {
             return MoveTo::create(1, {40, 0});
         },
         [](Node& n) { return n.getPositionX(); }, 20, 40},
        {"ScaleBy", [] { return ScaleBy::create(1, 3); }, [](Node& n) { return n.getScaleY(); }, 2, 3},
        {"RotateBy", [] { return RotateBy::create(1, 360); }, [](Node& n) { return n.getRotation(); }, 180, 360},
        {"RotateTo short way", [] { return RotateTo::create(1, 350); }, [](Node& n) { return n.getRotation(); }, -5,
         -10},
        {"FadeOut", [] { return FadeOut::create(1); }, [](Node& n) { return float(n.getOpacity()); }, 128, 0},
        {"TintTo", [] { return TintTo::create(1, 55, 0, 0); }, [](Node& n) { return float(n.getColor().r); }, 155, 55},
        {"JumpTo height",
         [] {
             // A single jump peaks at half time, 15 * 4 * 0.5 * 0.5 = 15, and lands back at 0.
             return JumpTo::create(1, {0, 0}, 15, 1);
         },
         [](Node& n) { return n.getPositionY(); }, 15, 0},
        {"BezierBy",
         [] {
             // The first point is the end and the other two are control points. At half time y is
             // 3 * 0.125 * 8 for each control point, 6 together.
             return BezierBy::create(1, ccBezierConfig{{8, 0}, {0, 8}, {8, 8}});
         },
         [](Node& n) { return n.getPositionY(); }, 6, 0},
        {"EaseExponentialOut",
         [] {
             // At half time the curve gives 1 - 2^-5 = 31/32, and 1024 * 31/32 = 992.
             return EaseExponentialOut::create(MoveBy::create(1, {1024, 0}));
         },
         [](Node& n) { return n.getPositionX(); }, 992, 1024},
        {"EaseIn rate 2",
         [] {
             // The rate is an exponent on time: 0.5 squared is 0.25, so 25 of the 100 are covered.
             return EaseIn::create(MoveBy::create(1, {100, 0}), 2);
         },
         [](Node& n) { return n.getPositionX(); }, 25, 100},
        {"Repeat",
         [] {
             // Two of the four rounds fit in 0.5 s, each starting where the one before it ended.
             return Repeat::create(MoveBy::create(0.25f, {10, 0}), 4);
         },
         [](Node& n) { return n.getPositionX(); }, 20, 40},
    };
    for (const auto& c : cases) {
        auto n = onScene();
        n->runAction(c.make());
        director->step(0.5);
        // The fade is at 127.5 halfway, so this tolerance leaves room for rounding to 128.
        EXPECT_NEAR(c.read(*n), c.half, 0.6f) << c.what;
        director->step(0.5);
        EXPECT_NEAR(c.read(*n), c.end, 1e-3f) << c.what;
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u) << c.what;
        n->removeFromParent();
    }
}

TEST_F(ActionsTest, EasesStartAtZeroAndEndAtOne) {
    using Fn = float (*)(float);
    const std::pair<const char*, Fn> curves[] = {
        {"sineInOut", tweenfunc::sineEaseInOut}, {"expoIn", tweenfunc::expoEaseIn},
        {"expoOut", tweenfunc::expoEaseOut},     {"expoInOut", tweenfunc::expoEaseInOut},
        {"backIn", tweenfunc::backEaseIn},       {"backOut", tweenfunc::backEaseOut},
        {"backInOut", tweenfunc::backEaseInOut}, {"bounceOut", tweenfunc::bounceEaseOut},
    };
    for (auto [name, f] : curves) {
        EXPECT_NEAR(f(0), 0, 1e-5) << name;
        EXPECT_NEAR(f(1), 1, 1e-5) << name;
    }
    EXPECT_NEAR(tweenfunc::elasticEaseOut(1, 0.3f), 1, 1e-6);
    EXPECT_LT(tweenfunc::backEaseIn(0.2f), 0);   // pulls back first
    EXPECT_GT(tweenfunc::backEaseOut(0.8f), 1);  // overshoots
    // At 0.1 the exponent is -10 * 0.1 = -1, so the curve is already at 0.5.
    EXPECT_NEAR(tweenfunc::expoEaseOut(0.1f), 1 - std::pow(2.0f, -1.0f), 1e-6);
}

TEST_F(ActionsTest, TaggedMoveReplacedBySecondStopsTheFirst) {
    auto card = onScene();
    auto first = MoveTo::create(0.1f, {100, 0});
    first->setTag(1000);
    card->runAction(first);
    director->step(0.05);
    // The first move is halfway, at x 50. If it kept running it would go on pulling x toward 100
    // against the second move.
    card->stopActionByTag(1000);
    auto second = MoveTo::create(0.1f, {0, 50});
    second->setTag(1000);
    card->runAction(second);
    EXPECT_EQ(card->getActionByTag(1000), second);
    EXPECT_EQ(card->getNumberOfRunningActions(), 1u);
    // Twice the duration of the second move, so this also shows that a finished move holds its
    // target and does not overshoot.
    director->step(0.2);
    EXPECT_NEAR(card->getPositionX(), 0, 1e-3);
    EXPECT_NEAR(card->getPositionY(), 50, 1e-3);
}

TEST_F(ActionsTest, TwoSequencesRunOnOneNodeAtOnce) {
    auto n = onScene();
    std::vector<std::string> calls;
    n->runAction(Sequence::create(MoveBy::create(0.4f, {40, 0}), CallFunc::create([&] { calls.push_back("a"); })));
    n->runAction(Sequence::create(MoveBy::create(0.2f, {0, 20}), CallFunc::create([&] { calls.push_back("b"); })));
    director->step(0.4);
    EXPECT_NEAR(n->getPositionX(), 40, 1e-3);
    EXPECT_NEAR(n->getPositionY(), 20, 1e-3);
    // b's move ends at 0.2 s and a's at 0.4 s, so the callbacks come in time order although a's
    // sequence was started first and both end within one step.
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "a"}));
}

TEST_F(ActionsTest, RemoveSelfThenCallbackRunsAfterRemoval) {
    auto dialog = onScene();
    // A weak pointer lets the test watch the node without keeping it alive.
    std::weak_ptr<Node> weak = dialog;
    bool calledAfterRemoval = false;
    dialog->runAction(Sequence::create(ScaleTo::create(0.168f, 0), RemoveSelf::create(), CallFunc::create([&] {
                                           calledAfterRemoval = !weak.lock() || !weak.lock()->getParent();
                                       })));
    // Leaves the scene as the owner, so RemoveSelf takes away the node's last outside owner while
    // its sequence still has a callback to run.
    dialog.reset();
    director->step(0.2);
    EXPECT_TRUE(calledAfterRemoval);
    EXPECT_TRUE(weak.expired());
}

TEST_F(ActionsTest, ActionsPauseOffSceneAndStopOnRemoval) {
    auto n = Node::create();
    n->runAction(MoveBy::create(1, {10, 0}));
    director->step(0.5);
    EXPECT_EQ(n->getPositionX(), 0);  // not running yet
    scene->addChild(n);
    // The 0.5 s spent off the scene did not count: the move starts now and covers half of its 10.
    director->step(0.5);
    EXPECT_NEAR(n->getPositionX(), 5, 1e-3);
    n->removeFromParentAndCleanup(false);  // kept for later: paused, not stopped
    director->step(0.25);
    EXPECT_NEAR(n->getPositionX(), 5, 1e-3);
    scene->addChild(n);
    // Progress resumes where it was paused: 0.5 s and 0.25 s on the scene make 0.75 of the move,
    // which is 7.5.
    director->step(0.25);
    EXPECT_NEAR(n->getPositionX(), 7.5, 1e-3);
    // Unlike the call with false above, the plain removal stops the actions for good.
    n->removeFromParent();
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RepeatForeverCarriesOverAndShowHideBlink) {
    auto badge = onScene();
    auto wiggle =
        Sequence::create(Repeat::create(Sequence::create(RotateBy::create(0.3f, 10), RotateBy::create(0.3f, -10)), 5),
                         DelayTime::create(2));
    badge->runAction(RepeatForever::create(wiggle));
    director->step(0.3);
    EXPECT_NEAR(badge->getRotation(), 10, 1e-3);
    // The total is now 5.45 s, which is 0.45 s into the second round: 0.3 s turns to 10 and 0.15 s
    // of the way back leaves 5. The tight tolerance would show time lost between rounds.
    director->step(5.0 + 0.15);  // one full round (5 s), then half a turn
    EXPECT_NEAR(badge->getRotation(), 5, 1e-2);
    EXPECT_EQ(badge->getNumberOfRunningActions(), 1u);

    auto n = onScene();
    n->runAction(Sequence::create(Hide::create(), DelayTime::create(0.1f), Show::create()));
    // Even a step of zero length runs a frame, and Hide takes no time, so it is applied here.
    director->step(0);
    EXPECT_FALSE(n->isVisible());
    director->step(0.1);
    EXPECT_TRUE(n->isVisible());
    n->runAction(Blink::create(1, 2));
    // Two blinks in 1 s take 0.5 s each, and 0.1 s falls in the hidden part of the first.
    director->step(0.1);
    EXPECT_FALSE(n->isVisible());
    director->step(0.9);
    EXPECT_TRUE(n->isVisible());
}

TEST_F(ActionsTest, SpawnTargetedActionAndStopAll) {
    auto root = onScene();
    auto line = Node::create();
    root->addChild(line);
    root->runAction(
        Spawn::create(TargetedAction::create(line, MoveTo::create(0.6f, {30, 0})), FadeTo::create(0.3f, 0)));
    // The fade is complete at 0.3 s while the move is at half of its 0.6 s, so the children of a
    // Spawn keep their own durations. The root stays at 0 because the move acts on `line` only.
    director->step(0.3);
    EXPECT_EQ(root->getOpacity(), 0);
    EXPECT_NEAR(line->getPositionX(), 15, 1e-3);
    EXPECT_EQ(root->getPositionX(), 0);
    director->step(0.3);
    EXPECT_NEAR(line->getPositionX(), 30, 1e-3);

    // The aimed-at node dying first does not harm the runner.
    root->runAction(TargetedAction::create(line, MoveBy::create(1, {10, 0})));
    line->removeFromParent();
    // With the parent's and the test's references gone, the targeted action is stepped without its
    // node being in the tree.
    line.reset();
    director->step(1);
    root->runAction(DelayTime::create(5));
    root->runAction(MoveBy::create(5, {1, 1}));
    root->stopAllActions();
    EXPECT_EQ(root->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, CloneRunsIndependently) {
    auto a = onScene();
    auto b = onScene();
    std::vector<FiniteTimeActionPtr> steps = {MoveBy::create(1, {10, 0}), MoveBy::create(1, {0, 10})};
    auto move = Sequence::create(steps);
    a->runAction(move);
    b->runAction(move->clone());
    // Past the first move and half through the second. Both nodes get there only if the original
    // and the clone keep separate progress.
    director->step(1.5);
    EXPECT_NEAR(a->getPositionY(), 5, 1e-3);
    EXPECT_NEAR(b->getPositionY(), 5, 1e-3);
}

TEST_F(ActionsTest, ReverseReturnsToTheStart) {
    auto n = onScene();
    // Starting away from the origin tells a return to the start from a reset to 0.
    n->setPosition(5, 5);
    auto there = Sequence::create(MoveBy::create(0.2f, {10, 0}), RotateBy::create(0.2f, 30), ScaleBy::create(0.2f, 2),
                                  JumpBy::create(0.2f, {0, 8}, 4, 2),
                                  BezierBy::create(0.2f, ccBezierConfig{{6, 6}, {0, 3}, {3, 6}}));
    auto back = there->reverse();
    // A sequence holding an action without a reverse gives null, so this must be checked before
    // `back` is put in a sequence.
    ASSERT_TRUE(back);
    n->runAction(Sequence::create(there, back));
    // Five parts of 0.2 s there and the same back are exactly 2 s.
    director->step(2);
    EXPECT_NEAR(n->getPositionX(), 5, 1e-3);
    EXPECT_NEAR(n->getPositionY(), 5, 1e-3);
    EXPECT_NEAR(n->getRotation(), 0, 1e-3);
    EXPECT_NEAR(n->getScale(), 1, 1e-4);
    EXPECT_EQ(Sequence::create(MoveTo::create(1, {0, 0}))->reverse(), nullptr);  // MoveTo has no reverse
}

TEST_F(ActionsTest, ActionStartedByACallbackBeginsNextFrame) {
    auto first = onScene();
    auto second = onScene();
    // `second` already runs something, so it is stepped after `first` in this frame.
    second->runAction(DelayTime::create(10));
    first->runAction(CallFunc::create([&] { second->runAction(MoveBy::create(1, {60, 0})); }));
    // Exactly one frame. Had the new move been stepped in it, x would already be 60 / 60 = 1.
    director->step(1.0 / 60);
    EXPECT_EQ(second->getPositionX(), 0);
    director->step(0.5);
    EXPECT_NEAR(second->getPositionX(), 30, 1e-3);
}

TEST_F(ActionsTest, SpeedHalfTakesTwiceAsLong) {
    auto n = onScene();
    n->runAction(Speed::create(MoveBy::create(1, {10, 0}), 0.5f));
    // At half speed, 1 s of frames feeds 0.5 s to the move, so it covers 5 of 10.
    director->step(1);
    EXPECT_NEAR(n->getPositionX(), 5, 1e-3);
    director->step(1);
    EXPECT_NEAR(n->getPositionX(), 10, 1e-3);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

}  // namespace

namespace {

TEST_F(ActionsTest, AThrowingActionIsLoggedAndStoppedAndTheFrameGoesOn) {
    LogCapture log;
    auto broken = onScene();
    broken->setName("broken");
    auto fine = onScene();
    int calls = 0;
    broken->runAction(Sequence::create(CallFunc::create([&] {
                                           ++calls;
                                           throw std::runtime_error("callback broke");
                                       }),
                                       MoveBy::create(1, {10, 0})));
    fine->runAction(MoveBy::create(1, {60, 0}));
    director->step(0.5);
    // Stopped, so the callback does not fire again each frame.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(broken->getNumberOfRunningActions(), 0u);
    // Exactly 60 * 0.5, so `fine` did not lose even the frame in which the other action threw. One
    // lost frame would leave it at 29.
    EXPECT_NEAR(fine->getPositionX(), 30, 1e-3);
    EXPECT_TRUE(log.contains("action on node \"broken\" failed and is stopped: callback broke"));
}

// Removals from callbacks in the middle of a frame: the actions and nodes
// after them in the frame still run or stop exactly as asked.
TEST_F(ActionsTest, CallbacksRemovingActionsMidFrame) {
    auto a = onScene();
    auto b = onScene();
    auto c = onScene();
    // Captured by reference and filled in below, before the first step, so the callback sees the
    // right action when it runs.
    std::shared_ptr<Action> later;
    // a's callback runs first in the frame: it stops one of b's actions and
    // all of c's, and starts another on c.
    a->runAction(CallFunc::create([&] {
        b->stopAction(later);
        c->stopAllActions();
        c->runAction(MoveBy::create(1, {0, 30}));  // starts next frame
    }));
    b->runAction(MoveBy::create(1, {60, 0}));
    later = b->runAction(MoveBy::create(1, {0, 60}));
    c->runAction(MoveBy::create(1, {60, 0}));
    director->step(0.5);
    EXPECT_NEAR(b->getPositionX(), 30, 1e-3);
    EXPECT_EQ(b->getPositionY(), 0);
    EXPECT_EQ(b->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(c->getPositionX(), 0);
    // The move on c misses the frame that started it: 30 * (0.5 - 1/60) = 14.5.
    EXPECT_NEAR(c->getPositionY(), 14.5, 1e-3);
    EXPECT_EQ(a->getNumberOfRunningActions(), 0u);
    director->step(0.5);
    EXPECT_NEAR(b->getPositionX(), 60, 1e-3);
    EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
    EXPECT_NEAR(c->getPositionY(), 29.5, 1e-3);
    // Only c's move is left, still one frame short of its end after 1 s of steps.
    EXPECT_EQ(director->getActionManager()->getNumberOfRunningActions(), 1u);
}

}  // namespace
