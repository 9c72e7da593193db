#include "engine/2d/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/2d/Layer.h"

using engine::Node;
using engine::Vec2;

namespace {

// Records the notices of a node into a shared journal.
class Probe : public Node {
public:
    explicit Probe(std::string id, std::vector<std::string>* journal) : _id(std::move(id)), _journal(journal) {}
    void onEnter() override {
        Node::onEnter();
        _journal->push_back(_id + ".enter");
    }
    void onExit() override {
        Node::onExit();
        _journal->push_back(_id + ".exit");
    }
    void onEnterTransitionDidFinish() override {
        Node::onEnterTransitionDidFinish();
        _journal->push_back(_id + ".finish");
    }
    void cleanup() override {
        Node::cleanup();
        _journal->push_back(_id + ".cleanup");
    }

private:
    std::string _id;
    std::vector<std::string>* _journal;
};

class NodeTest : public EngineTest {
protected:
    // Outlives the scene, which the fixture tears down first.
    std::vector<std::string> journal;
};

TEST_F(NodeTest, ChildrenFollowZOrderThenArrival) {
    auto parent = Node::create();
    std::vector<std::pair<int, std::string>> adds = {{0, "a"}, {-1, "b"}, {5, "c"}, {0, "d"}, {-1, "e"}};
    for (auto& [z, name] : adds) parent->addChild(Node::create(), z, name);
    std::string order;
    for (auto& c : parent->getChildren()) order += c->getName();
    EXPECT_EQ(order, "beadc");

    parent->getChildByName("a")->setLocalZOrder(0);  // unchanged z keeps its place
    parent->getChildByName("b")->setLocalZOrder(0);  // a reorder counts as a new arrival
    order.clear();
    for (auto& c : parent->getChildren()) order += c->getName();
    EXPECT_EQ(order, "eadbc");
}

TEST_F(NodeTest, NamesTagsAndRemoval) {
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child, 3, 42);
    parent->addChild(Node::create(), 1, "logo");
    EXPECT_EQ(parent->getChildByTag(42), child);
    EXPECT_EQ(child->getLocalZOrder(), 3);
    EXPECT_EQ(child->getParent(), parent.get());
    parent->removeChildByName("logo");
    EXPECT_EQ(parent->getChildByName("logo"), nullptr);
    child->removeFromParent();
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0u);

    // A node cannot take a second parent or hold its own ancestor.
    auto a = Node::create();
    auto b = Node::create();
    a->addChild(b);
    b->addChild(a);
    parent->addChild(b);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(b->getParent(), a.get());
}

TEST_F(NodeTest, SeekByNameIsDepthFirstAndScoped) {
    auto root = Node::create();
    root->setName("root");
    auto left = Node::create();
    auto right = Node::create();
    root->addChild(left, 0, "left");
    root->addChild(right, 1, "right");
    auto deepLeft = Node::create();
    left->addChild(deepLeft, 0, "item");
    auto deepRight = Node::create();
    right->addChild(deepRight, 0, "item");
    EXPECT_EQ(root->seekByName("root"), root);
    EXPECT_EQ(root->seekByName("item"), deepLeft);
    EXPECT_EQ(right->seekByName("item"), deepRight);
    EXPECT_EQ(root->seekByName("missing"), nullptr);
}

TEST_F(NodeTest, ChildrenEnterBeforeParentFinishesAndExitOnEveryRemoval) {
    auto parent = std::make_shared<Probe>("p", &journal);
    auto child = std::make_shared<Probe>("c", &journal);
    parent->addChild(child);
    scene->addChild(parent);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.enter", "p.enter", "c.finish", "p.finish"}));
    EXPECT_TRUE(child->isRunning());

    journal.clear();
    parent->removeFromParent();
    EXPECT_EQ(journal, (std::vector<std::string>{"c.exit", "p.exit", "c.cleanup", "p.cleanup"}));
    EXPECT_FALSE(child->isRunning());

    // A detached tree hears no exit, only the cleanup of the removal.
    journal.clear();
    child->removeFromParent();
    EXPECT_EQ(journal, (std::vector<std::string>{"c.cleanup"}));
}

TEST_F(NodeTest, SceneSwapHappensAtFrameEnd) {
    auto oldContent = std::make_shared<Probe>("old", &journal);
    scene->addChild(oldContent);
    auto next = engine::Scene::create();
    next->addChild(std::make_shared<Probe>("new", &journal));
    journal.clear();
    director->replaceScene(next);
    EXPECT_EQ(director->getRunningScene(), scene);
    director->step(0);
    EXPECT_EQ(director->getRunningScene(), next);
    EXPECT_EQ(journal, (std::vector<std::string>{"old.exit", "old.cleanup", "new.enter", "new.finish"}));
}

struct TransformCase {
    const char* what;
    Vec2 position, anchor;
    float w, h, scaleX, scaleY, rotation;
    Vec2 local, world;
};

TEST_F(NodeTest, NodeSpaceAndWorldSpaceConvertBothWays) {
    const TransformCase cases[] = {
        {"plain", {10, 20}, {0, 0}, 100, 50, 1, 1, 0, {5, 5}, {15, 25}},
        {"anchored middle", {100, 100}, {0.5f, 0.5f}, 100, 50, 1, 1, 0, {0, 0}, {50, 75}},
        {"scaled", {0, 0}, {0, 0}, 10, 10, 2, 3, 0, {1, 1}, {2, 3}},
        {"mirrored", {50, 0}, {0, 0}, 10, 10, -1, 1, 0, {10, 0}, {40, 0}},
        {"rotated 90 clockwise", {0, 0}, {0, 0}, 10, 10, 1, 1, 90, {1, 0}, {0, -1}},
    };
    for (const auto& c : cases) {
        auto parent = Node::create();
        parent->setPosition(7, 9);
        scene->addChild(parent);
        auto n = Node::create();
        n->setPosition(c.position);
        n->setAnchorPoint(c.anchor);
        n->setContentSize(c.w, c.h);
        n->setScale(c.scaleX, c.scaleY);
        n->setRotation(c.rotation);
        parent->addChild(n);
        const Vec2 world = n->convertToWorldSpace(c.local);
        EXPECT_NEAR(world.x, c.world.x + 7, 1e-4) << c.what;
        EXPECT_NEAR(world.y, c.world.y + 9, 1e-4) << c.what;
        const Vec2 back = n->convertToNodeSpace(world);
        EXPECT_NEAR(back.x, c.local.x, 1e-4) << c.what;
        EXPECT_NEAR(back.y, c.local.y, 1e-4) << c.what;
        parent->removeFromParent();
    }
}

TEST_F(NodeTest, BoundingBoxIsInParentSpaceWithEdgesInside) {
    auto n = Node::create();
    n->setContentSize(100, 40);
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(200, 100);
    n->setScale(2);
    const auto box = n->getBoundingBox();
    EXPECT_FLOAT_EQ(box.getMinX(), 100);
    EXPECT_FLOAT_EQ(box.getMaxX(), 300);
    EXPECT_FLOAT_EQ(box.getMinY(), 60);
    EXPECT_FLOAT_EQ(box.getMaxY(), 140);
    EXPECT_TRUE(box.containsPoint({100, 60}));
    EXPECT_TRUE(box.containsPoint({300, 140}));
    EXPECT_FALSE(box.containsPoint({300.5f, 140}));

    // The 180 degree skew-rotation of a flipped bar keeps the same box.
    n->setRotationSkewX(180);
    n->setRotationSkewY(180);
    const auto flipped = n->getBoundingBox();
    EXPECT_NEAR(flipped.getMinX(), 100, 1e-3);
    EXPECT_NEAR(flipped.getMaxY(), 140, 1e-3);
}

TEST_F(NodeTest, CascadeOpacityAndColorReachDescendants) {
    auto parent = Node::create();
    auto child = Node::create();
    auto grandChild = Node::create();
    parent->addChild(child);
    child->addChild(grandChild);
    parent->setOpacity(100);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);  // cascade off by default

    parent->setCascadeOpacityEnabled(true);
    child->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 100);
    EXPECT_EQ(grandChild->getDisplayedOpacity(), 100);
    child->setOpacity(128);
    EXPECT_EQ(child->getOpacity(), 128);
    EXPECT_EQ(grandChild->getDisplayedOpacity(), 50);

    parent->setCascadeColorEnabled(true);
    parent->setColor({128, 128, 128});
    EXPECT_EQ(child->getDisplayedColor(), engine::Color3B(128, 128, 128));
    EXPECT_EQ(grandChild->getDisplayedColor(), engine::Color3B::WHITE);  // child does not cascade colour
    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
}

TEST_F(NodeTest, CloneCopiesPropertiesAndChildren) {
    auto row = Node::create();
    row->setName("row");
    row->setTag(7);
    row->setPosition(3, 4);
    row->setContentSize(50, 20);
    auto label = Node::create();
    row->addChild(label, 2, "label");
    label->addChild(Node::create(), 0, "icon");
    auto copy = row->clone();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, row);
    EXPECT_EQ(copy->getName(), "row");
    EXPECT_EQ(copy->getTag(), 7);
    EXPECT_EQ(copy->getPosition(), Vec2(3, 4));
    EXPECT_EQ(copy->getContentSize(), engine::Size(50, 20));
    auto copiedLabel = copy->getChildByName("label");
    ASSERT_TRUE(copiedLabel);
    EXPECT_NE(copiedLabel, label);
    EXPECT_EQ(copiedLabel->getLocalZOrder(), 2);
    EXPECT_TRUE(copiedLabel->getChildByName("icon"));
}

TEST_F(NodeTest, LayersFillTheWindow) {
    auto mask = engine::LayerColor::create(engine::Color4B(0, 0, 0, 191));
    EXPECT_STREQ(mask->getTypeName(), "LayerColor");
    EXPECT_STREQ(mask->clone()->getTypeName(), "LayerColor");
    EXPECT_EQ(mask->getContentSize(), director->getWinSize());
    EXPECT_EQ(mask->getOpacity(), 191);
    EXPECT_EQ(mask->getFillColor(), engine::Color4B(0, 0, 0, 191));
    auto layer = engine::Layer::create();
    layer->setPosition(10, 0);
    EXPECT_FLOAT_EQ(layer->getBoundingBox().getMinX(), 10);  // placed by its corner
}

}  // namespace
