/*
 * Pins down who hears touch, key, mouse and custom events, in what order, and what happens when
 * handlers change the scene, remove listeners or throw. Listeners tied to a node are called front
 * to back: a higher z-order first, a parent before its children of negative z-order, and several
 * listeners on one node in the order they were added. A listener that returns true from
 * onTouchBegan owns the touch and gets its later phases. The tests record calls in a list and
 * compare it as a whole, so a missing, extra or misplaced call shows up.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/2d/Layer.h"
#include "engine/base/Log.h"
#include "engine/event/EventListener.h"

using engine::EventKeyboard;
using engine::EventTouch;
using engine::Node;
using engine::Vec2;

namespace {

class EventTest : public EngineTest {
protected:
    // A touch listener on node that logs "<id>.<phase>" and claims when asked.
    std::shared_ptr<engine::EventListenerTouchOneByOne> listen(Node* node, const std::string& id, bool claim = true,
                                                               bool swallow = false) {
        auto l = engine::EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // id and claim are captured by value because the parameters are gone when the touch
        // arrives; this is a raw pointer, so the fixture must outlive the listener's last call.
        l->onTouchBegan = [this, id, claim](engine::Touch*, engine::Event*) {
            heard.push_back(id + ".began");
            return claim;
        };
        l->onTouchMoved = [this, id](engine::Touch*, engine::Event*) { heard.push_back(id + ".moved"); };
        l->onTouchEnded = [this, id](engine::Touch*, engine::Event*) { heard.push_back(id + ".ended"); };
        l->onTouchCancelled = [this, id](engine::Touch*, engine::Event*) { heard.push_back(id + ".cancelled"); };
        dispatcher()->addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    std::vector<std::string> heard;
};

TEST_F(EventTest, OfTwoStackedSwallowingLayersOnlyTheTopOneHears) {
    auto bottom = engine::Layer::create();
    auto top = engine::Layer::create();
    scene->addChild(bottom, 1);
    scene->addChild(top, 2);
    listen(bottom.get(), "bottom", true, true);
    listen(top.get(), "top", true, true);
    // tap() sends a began and an ended; top claims and swallows the began, so bottom is not
    // offered it and has no end to hear either.
    tap({10, 10});
    EXPECT_EQ(heard, (std::vector<std::string>{"top.began", "top.ended"}));

    // Without swallowing, both hear the began; each owner hears its end.
    heard.clear();
    // top is still alive through the local pointer, but its swallowing listener goes quiet once
    // the node is out of the scene, which lets the touch through to bottom.
    top->removeFromParent();
    auto glass = engine::Layer::create();
    scene->addChild(glass, 3);
    listen(glass.get(), "glass", true, false);
    tap({10, 10});
    EXPECT_EQ(heard, (std::vector<std::string>{"glass.began", "bottom.began", "glass.ended", "bottom.ended"}));
}

TEST_F(EventTest, FrontMostFirstInSceneGraphOrder) {
    auto layer = Node::create();
    scene->addChild(layer);
    auto back = Node::create();
    auto front = Node::create();
    auto later = Node::create();
    layer->addChild(back, -1);
    layer->addChild(front, 1);
    layer->addChild(later, 1);
    listen(layer.get(), "layer", false);
    listen(back.get(), "back", false);
    listen(front.get(), "front", false);
    listen(later.get(), "later", false);
    listen(later.get(), "later2", false);  // same node: order of adding
    dispatcher()->dispatchTouch(EventTouch::EventCode::BEGAN, {0, 0});
    // No listener claims or swallows, so the began travels the full order. later and front share
    // z-order 1, and the one added last lies in front; layer comes before back because back has a
    // negative z-order.
    EXPECT_EQ(heard,
              (std::vector<std::string>{"later.began", "later2.began", "front.began", "layer.began", "back.began"}));
}

TEST_F(EventTest, OnlyTheOwnerHearsMovesAndEndsAndCancelEndsTheTouch) {
    auto a = Node::create();
    auto b = Node::create();
    scene->addChild(a, 1);
    scene->addChild(b, 2);
    listen(a.get(), "a", true);
    listen(b.get(), "b", false);
    dispatcher()->dispatchTouch(EventTouch::EventCode::BEGAN, {1, 1});
    dispatcher()->dispatchTouch(EventTouch::EventCode::MOVED, {5, 1});
    dispatcher()->dispatchTouch(EventTouch::EventCode::CANCELLED, {5, 1});
    dispatcher()->dispatchTouch(EventTouch::EventCode::ENDED, {5, 1});  // touch is over: nobody
    // b hears the began because it lies in front, but returning false leaves a as the sole owner,
    // so the moved and cancelled go to a alone.
    EXPECT_EQ(heard, (std::vector<std::string>{"b.began", "a.began", "a.moved", "a.cancelled"}));
    EXPECT_FALSE(dispatcher()->isTouchActive(0));
}

TEST_F(EventTest, ListenersHearOnlyInTheRunningSceneAndDieWithTheirNode) {
    auto n = Node::create();
    listen(n.get(), "n");
    tap({0, 0});
    EXPECT_TRUE(heard.empty());  // not in the scene yet

    scene->addChild(n);
    tap({0, 0});
    EXPECT_EQ(heard.size(), 2u);

    heard.clear();
    n->removeFromParent();
    tap({0, 0});
    EXPECT_TRUE(heard.empty());
    // Counted after the removal from the scene: leaving the scene silences the listener but keeps
    // it registered, and the count drops when the last reference to the node goes.
    const size_t before = dispatcher()->getListenerCount();
    n.reset();
    EXPECT_EQ(dispatcher()->getListenerCount(), before - 1);
}

// Pausing, resuming and a node's death find its listeners however the
// others were removed before (by type, one by one, all at once).
TEST_F(EventTest, ANodesListenersArePausedAndDroppedAfterEveryKindOfRemoval) {
    auto n = Node::create();
    scene->addChild(n);
    auto a = listen(n.get(), "a");
    auto keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [](EventKeyboard::KeyCode, engine::Event*) {};
    dispatcher()->addEventListenerWithSceneGraphPriority(keys, n.get());
    // Taps once paused and once resumed, and returns whether the paused tap was heard. The tap
    // after resume() proves that the silence came from the pause and not from a listener that had
    // been lost.
    auto heardAfterPause = [&] {
        heard.clear();
        n->pause();
        tap({0, 0});
        const bool whilePaused = !heard.empty();
        n->resume();
        tap({0, 0});
        EXPECT_FALSE(heard.empty()) << "resumed";
        return whilePaused;
    };

    dispatcher()->removeEventListenersForType(engine::EventListener::Type::KEYBOARD);
    EXPECT_FALSE(heardAfterPause());

    dispatcher()->removeEventListener(a);
    auto b = listen(n.get(), "b");
    EXPECT_FALSE(heardAfterPause());

    dispatcher()->removeAllEventListeners();
    listen(n.get(), "c");
    EXPECT_FALSE(heardAfterPause());

    const size_t before = dispatcher()->getListenerCount();
    n->removeFromParent();
    n.reset();
    EXPECT_EQ(dispatcher()->getListenerCount(), before - 1);
}

TEST_F(EventTest, ListenerRemovedDuringDispatchIsNotCalled) {
    auto a = Node::create();
    auto b = Node::create();
    scene->addChild(a, 2);
    scene->addChild(b, 1);
    auto lb = listen(b.get(), "b", false);
    auto la = engine::EventListenerTouchOneByOne::create();
    // a lies in front and runs first. b stays alive through the local pointer, so it is leaving
    // the scene in mid-dispatch, not being destroyed, that must keep its listener from being
    // called.
    la->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        b->removeFromParent();
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(la, a.get());
    dispatcher()->dispatchTouch(EventTouch::EventCode::BEGAN, {0, 0});
    EXPECT_TRUE(heard.empty());
}

TEST_F(EventTest, StopPropagationOnTheBackKeyKeepsLowerListenersDeaf) {
    auto lower = Node::create();
    auto upper = Node::create();
    scene->addChild(lower, 1);
    scene->addChild(upper, 2);
    std::vector<std::string> keys;
    auto add = [&](Node* node, const std::string& id, bool stop) {
        auto l = engine::EventListenerKeyboard::create();
        l->onKeyReleased = [&keys, id, stop](EventKeyboard::KeyCode code, engine::Event* e) {
            if (code != EventKeyboard::KeyCode::KEY_BACK) return;
            keys.push_back(id);
            if (stop) e->stopPropagation();
        };
        dispatcher()->addEventListenerWithSceneGraphPriority(l, node);
        return l;
    };
    add(lower.get(), "lower", false);
    auto upperListener = add(upper.get(), "upper", true);
    dispatcher()->dispatchBackKey();
    EXPECT_EQ(keys, (std::vector<std::string>{"upper"}));

    keys.clear();
    // A disabled listener stays registered but is passed over, so it cannot stop the key and lower
    // hears it.
    upperListener->setEnabled(false);
    dispatcher()->dispatchBackKey();
    EXPECT_EQ(keys, (std::vector<std::string>{"lower"}));
}

TEST_F(EventTest, MouseListenersHearOnlyWhenEnabledFrontMostFirst) {
    // Card rows keep a mouse listener that starts off; touches must not reach it.
    auto row = Node::create();
    auto cover = Node::create();
    scene->addChild(row, 1);
    scene->addChild(cover, 2);
    // Hides the fixture's list of the same name; the mouse handlers below write to this one.
    std::vector<std::string> heard;
    auto add = [&](Node* node, const std::string& id) {
        auto l = engine::EventListenerMouse::create();
        l->onMouseDown = [&heard, id](engine::EventMouse* e) {
            heard.push_back(id + " down " + std::to_string(int(e->getLocation().x)));
        };
        l->onMouseUp = [&heard, id](engine::EventMouse*) { heard.push_back(id + " up"); };
        dispatcher()->addEventListenerWithSceneGraphPriority(l, node);
        return l;
    };
    auto rowMouse = add(row.get(), "row");
    rowMouse->setEnabled(false);
    dispatcher()->dispatchTouch(EventTouch::EventCode::BEGAN, {5, 5});
    dispatcher()->dispatchTouch(EventTouch::EventCode::ENDED, {5, 5});
    dispatcher()->dispatchMouse(engine::EventMouse::MouseEventType::MOUSE_DOWN, {7, 0});
    // Two reasons for silence are checked together: touches are no mouse events, and the
    // mouse-down finds the one mouse listener switched off.
    EXPECT_TRUE(heard.empty());

    add(cover.get(), "cover");
    rowMouse->setEnabled(true);
    dispatcher()->dispatchMouse(engine::EventMouse::MouseEventType::MOUSE_DOWN, {7, 0});
    dispatcher()->dispatchMouse(engine::EventMouse::MouseEventType::MOUSE_UP, {7, 0});
    // There is no claiming here as there is with touches: cover hears both events first, and row
    // behind it hears them too.
    EXPECT_EQ(heard, (std::vector<std::string>{"cover down 7", "row down 7", "cover up", "row up"}));
}

TEST_F(EventTest, CustomEventsCarryAPayloadInNodeOrderAndTwiceAddedListensTwice) {
    auto tableLayer = Node::create();
    auto playLayer = Node::create();
    auto background = Node::create();
    scene->addChild(tableLayer);
    tableLayer->addChild(playLayer, 3);
    tableLayer->addChild(background, -1);
    std::vector<std::string> got;
    auto on = [&](Node* n, const std::string& id) {
        auto l = engine::EventListenerCustom::create("E_EVENT_KICKED_BY_SYS", [&got, id](engine::EventCustom* e) {
            // The dispatch below wraps its text in std::string, the type asked for here. A null
            // answer is recorded as a question mark instead of being dereferenced.
            const auto* text = e->getUserDataAs<std::string>();
            got.push_back(id + ":" + (text ? *text : "?"));
        });
        dispatcher()->addEventListenerWithSceneGraphPriority(l, n);
    };
    on(tableLayer.get(), "table");
    on(background.get(), "bg");
    on(playLayer.get(), "play");
    on(playLayer.get(), "play");
    dispatcher()->dispatchCustomEvent("E_EVENT_KICKED_BY_SYS", std::string("bye"));
    dispatcher()->dispatchCustomEvent("OTHER", std::string("x"));
    EXPECT_EQ(got, (std::vector<std::string>{"play:bye", "play:bye", "table:bye", "bg:bye"}));
}

TEST_F(EventTest, NestedCustomPostsAreDeliveredAtOnce) {
    std::vector<std::string> got;
    dispatcher()->addCustomEventListener("outer", [&](engine::EventCustom*) {
        got.push_back("outer.begin");
        // The inner handler runs to its end inside this call, so the code after a dispatch can
        // rely on what the handlers did.
        dispatcher()->dispatchCustomEvent("inner");
        got.push_back("outer.end");
    });
    dispatcher()->addCustomEventListener("inner", [&](engine::EventCustom*) { got.push_back("inner"); });
    dispatcher()->dispatchCustomEvent("outer");
    EXPECT_EQ(got, (std::vector<std::string>{"outer.begin", "inner", "outer.end"}));
}

TEST_F(EventTest, ReplacingTheSceneFromATouchIsSafe) {
    auto button = Node::create();
    scene->addChild(button);
    auto next = engine::Scene::create();
    auto l = engine::EventListenerTouchOneByOne::create();
    l->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    l->onTouchEnded = [this, next](engine::Touch*, engine::Event*) {
        // Runs while the dispatcher is still delivering to a listener of the old scene, so the
        // change must not pull that listener away before the handler returns.
        director->replaceScene(next);
        heard.push_back("replaced");
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, button.get());
    button.reset();  // the scene is the only owner
    tap({0, 0});
    // The order matters: the step completes the change, and then dropping the fixture's reference
    // lets the old scene go, with the button it owns.
    director->step(0);
    scene.reset();
    EXPECT_EQ(heard, (std::vector<std::string>{"replaced"}));
    EXPECT_EQ(director->getRunningScene(), next);
    tap({0, 0});  // the old button is gone with its scene
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(EventTest, ADialogClosingItselfFromItsOwnTouchIsSafe) {
    auto dialog = engine::LayerColor::create(engine::Color4B(0, 0, 0, 191));
    scene->addChild(dialog, 10000);
    auto l = engine::EventListenerTouchOneByOne::create();
    l->setSwallowTouches(true);
    l->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    // d is a plain pointer because a shared one would keep the dialog alive from its own listener,
    // and weak could not expire.
    l->onTouchEnded = [this, d = dialog.get()](engine::Touch* t, engine::Event* e) {
        EXPECT_EQ(e->getCurrentTarget(), d);
        d->removeFromParent();  // the scene held the only reference
        // The dialog has left the scene here, so the handler goes on with this and t and no longer
        // uses d. The x is that of the ended touch, 9, not the 3 of the began.
        heard.push_back("closed at " + std::to_string(int(t->getLocation().x)));
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, dialog.get());
    std::weak_ptr<engine::Node> weak = dialog;
    dialog.reset();
    dispatcher()->dispatchTouch(EventTouch::EventCode::BEGAN, {3, 3});
    dispatcher()->dispatchTouch(EventTouch::EventCode::MOVED, {7, 3});
    dispatcher()->dispatchTouch(EventTouch::EventCode::ENDED, {9, 3});
    EXPECT_EQ(heard, (std::vector<std::string>{"closed at 9"}));
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(dispatcher()->getListenerCount(), 0u);
}

}  // namespace

namespace {

// The order is kept between dispatches: after every kind of change to the
// scene graph or the listeners, the next touch must see the new order.
TEST_F(EventTest, TheNextTouchSeesEveryChangeOfTheGraphOrTheListeners) {
    // Handles to the nodes of one case. A change that means to destroy a node has to reset its
    // handle as well as take it out of the scene.
    struct Nodes {
        std::shared_ptr<Node> layer, a, b, c;
    };
    struct Case {
        const char* what;
        std::function<void(Nodes&)> change;
        std::vector<std::string> order;
    };
    // The order starts as c, b, a, layer, from the z-orders 3, 2, 1 and then the parent. Raising a
    // to 5 puts it ahead of c; moving c to -1 puts it behind layer. The listeners claim nothing,
    // so the full order is heard.
    const Case cases[] = {
        {"nothing", [](Nodes&) {}, {"c", "b", "a", "layer"}},
        {"z-order raised", [](Nodes& n) { n.a->setLocalZOrder(5); }, {"a", "c", "b", "layer"}},
        {"z-order below the parent", [](Nodes& n) { n.c->setLocalZOrder(-1); }, {"b", "a", "layer", "c"}},
        {"child removed", [](Nodes& n) { n.b->removeFromParent(); }, {"c", "a", "layer"}},
        {"reparented in front",
         [this](Nodes& n) {
             auto front = Node::create();
             // front is a sibling of layer with z-order 10, so its whole subtree comes before
             // layer's, and a goes first though its own z-order was the lowest of the three. front
             // has no listener and does not show in the order.
             scene->addChild(front, 10);
             n.a->removeFromParentAndCleanup(false);
             front->addChild(n.a);
         },
         {"a", "c", "b", "layer"}},
        {"node added",
         [this](Nodes& n) {
             auto d = Node::create();
             n.layer->addChild(d, 4);
             listen(d.get(), "d", false);
         },
         {"d", "c", "b", "a", "layer"}},
        {"listener added to a placed node",
         [this](Nodes& n) { listen(n.b.get(), "b2", false); },
         {"c", "b", "b2", "a", "layer"}},
        {"listener removed",
         [this](Nodes& n) { dispatcher()->removeEventListenersForTarget(n.c.get()); },
         {"b", "a", "layer"}},
        {"node died",
         [](Nodes& n) {
             n.a->removeFromParent();
             n.a.reset();
         },
         {"c", "b", "layer"}},
    };
    for (const Case& c : cases) {
        Nodes n{Node::create(), Node::create(), Node::create(), Node::create()};
        scene->addChild(n.layer);
        n.layer->addChild(n.a, 1);
        n.layer->addChild(n.b, 2);
        n.layer->addChild(n.c, 3);
        listen(n.layer.get(), "layer", false);
        listen(n.a.get(), "a", false);
        listen(n.b.get(), "b", false);
        listen(n.c.get(), "c", false);
        // This touch sets up the order that is then kept; without it the second touch would start
        // from scratch and the change would not be put to the test.
        dispatcher()->dispatchTouch(EventTouch::EventCode::BEGAN, {0, 0});
        heard.clear();

        c.change(n);
        dispatcher()->dispatchTouch(EventTouch::EventCode::BEGAN, {0, 0});
        std::vector<std::string> order;
        // Cuts the phase off: "c.began" becomes "c".
        for (const auto& h : heard) order.push_back(h.substr(0, h.find('.')));
        EXPECT_EQ(order, c.order) << c.what;

        heard.clear();
        // The scene and the dispatcher are shared by the cases, so both are emptied before the
        // next one.
        scene->removeAllChildren();
        dispatcher()->removeAllEventListeners();
    }
}

TEST_F(EventTest, ARemovedListenerAndWhatItHoldsDieAtOnceThoughTheOrderIsKept) {
    auto node = Node::create();
    scene->addChild(node);
    auto held = std::make_shared<int>(0);
    std::weak_ptr<int> weak = held;
    auto l = engine::EventListenerTouchOneByOne::create();
    l->onTouchBegan = [held](engine::Touch*, engine::Event*) { return false; };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, node.get());
    // The callback's copy is now the sole owner of the integer, so weak tells whether the callback
    // still exists.
    held.reset();
    // Makes the dispatcher set up its order while the listener is in it; an order that kept the
    // listener alive would keep weak from expiring.
    tap({0, 0});
    dispatcher()->removeEventListener(l);
    l.reset();
    EXPECT_TRUE(weak.expired());
}

TEST_F(EventTest, AThrowingCallbackIsLoggedAndTheDispatchGoesOn) {
    engine::LogCapture log;
    auto layer = Node::create();
    scene->addChild(layer);
    auto front = Node::create();
    front->setName("front");
    auto back = Node::create();
    layer->addChild(back, 1);
    layer->addChild(front, 2);

    auto thrower = engine::EventListenerTouchOneByOne::create();
    thrower->onTouchBegan = [this](engine::Touch*, engine::Event*) -> bool {
        heard.push_back("front.began");
        // The exception takes the place of the return value and counts as no claim, so the touch
        // goes on to back.
        throw std::runtime_error("began broke");
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(thrower, front.get());
    auto owner = listen(back.get(), "back");
    // Replaces the ended handler set by listen() but keeps its began, which claims the touch.
    owner->onTouchEnded = [this](engine::Touch*, engine::Event*) {
        heard.push_back("back.ended");
        throw 7;  // not even an exception class
    };
    tap({0, 0});
    // The thrower claimed nothing; the touch ended though its end handler threw.
    EXPECT_EQ(heard, (std::vector<std::string>{"front.began", "back.began", "back.ended"}));
    EXPECT_FALSE(dispatcher()->isTouchActive(0));
    EXPECT_TRUE(log.contains("touch listener on node \"front\" failed: began broke")) << log.lines().size();
    // back was given no name, so its log line carries an empty one. A thrown int has no message,
    // so just the start of the line is checked.
    EXPECT_TRUE(log.contains("touch listener on node \"\" failed"));

    // Custom events and keys: the next listener still hears.
    std::vector<int> got;
    dispatcher()->addCustomEventListener("ping", [](engine::EventCustom*) { throw std::logic_error("ping broke"); });
    dispatcher()->addCustomEventListener("ping", [&](engine::EventCustom*) { got.push_back(1); });
    dispatcher()->dispatchCustomEvent("ping");
    EXPECT_EQ(got, std::vector<int>{1});
    EXPECT_TRUE(log.contains("ping broke"));
}

}  // namespace
