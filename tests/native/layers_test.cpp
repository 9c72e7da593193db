#include <gtest/gtest.h>

#include "engine/2d/Layer.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "native/MessageBoxLayer.h"
#include "native/WaitingLayer.h"

namespace {

// The modal layers on a running scene, with a layer behind them that counts
// the touches it hears.
class ModalLayersTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::resetInstance();
        director = engine::Director::getInstance();
        scene = engine::Scene::create();
        director->runWithScene(scene);
        director->step(0);
        behind = engine::Layer::create();
        scene->addChild(behind);
        auto l = engine::EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++behindTouches;
            return true;
        };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, behind.get());
    }
    void TearDown() override {
        native::WaitingLayer::show(false);
        behind.reset();
        scene.reset();
        engine::Director::destroyInstance();
    }
    // What the headless driver does for "tap A/B": each name found depth-first
    // below the previous node, then a touch at the node's centre.
    std::shared_ptr<engine::Node> find(std::initializer_list<const char*> path) {
        std::shared_ptr<engine::Node> node = scene;
        for (const char* name : path) {
            node = node ? node->seekByName(name) : nullptr;
        }
        return node;
    }
    bool tapNode(std::initializer_list<const char*> path) {
        auto node = find(path);
        if (!node || !node->isVisibleInTree()) return false;
        const auto s = node->getContentSize();
        const auto p = node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
        director->getEventDispatcher()->dispatchTouch(engine::EventTouch::EventCode::BEGAN, p);
        director->getEventDispatcher()->dispatchTouch(engine::EventTouch::EventCode::ENDED, p);
        return true;
    }
    void tap() {
        director->getEventDispatcher()->dispatchTouch(engine::EventTouch::EventCode::BEGAN, {10, 10});
        director->getEventDispatcher()->dispatchTouch(engine::EventTouch::EventCode::ENDED, {10, 10});
    }

    engine::Director* director = nullptr;
    std::shared_ptr<engine::Scene> scene;
    std::shared_ptr<engine::Layer> behind;
    int behindTouches = 0;
};

TEST_F(ModalLayersTest, MessageBoxIsModalOnTheSceneAndLeavesWhenClosed) {
    tap();
    EXPECT_EQ(behindTouches, 1);
    int result = 0;
    auto box = native::MessageBoxLayer::show("确定吗？", native::MSGBOX_TYPE_OK_CANCEL,
                                             [&](native::MessageBoxLayer& b) { result = b.getResult(); });
    ASSERT_TRUE(box);
    EXPECT_EQ(box->getParent(), scene.get());
    tap();
    EXPECT_EQ(behindTouches, 1);  // swallowed by the box
    box->onOkBtnClick();
    EXPECT_EQ(result, native::MSGBOX_RESULT_OK);
    EXPECT_EQ(box->getParent(), nullptr);
    tap();
    EXPECT_EQ(behindTouches, 2);
}

TEST_F(ModalLayersTest, WaitingIndicatorTimesOutOnTheEngineClockAndCancelsOnTap) {
    std::vector<int> results;
    auto record = [&](native::WaitingLayer& l) { results.push_back(l.getResult()); };
    native::WaitingLayer::show(true, false, 2, record);
    auto shown = native::WaitingLayer::shared();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->getParent(), scene.get());
    tap();  // not cancellable: swallowed, nothing ends
    EXPECT_EQ(behindTouches, 0);
    director->step(1);
    EXPECT_TRUE(results.empty());
    director->step(1.5);
    EXPECT_EQ(results, std::vector<int>{native::WAITINGLAYER_RESULT_TIMEOUT});
    EXPECT_EQ(shown->getParent(), nullptr);

    native::WaitingLayer::show(true, true, 0, record);
    director->step(100);  // no time-out
    tap();
    EXPECT_EQ(results.back(), native::WAITINGLAYER_RESULT_CANCEL);
    EXPECT_FALSE(native::WaitingLayer::isShown());
}

TEST_F(ModalLayersTest, MessageBoxButtonsAnswerATapByPath) {
    struct Case {
        int type;
        const char* button;
        int result;
    } cases[] = {
        {native::MSGBOX_TYPE_OK, "ok_btn", native::MSGBOX_RESULT_OK},
        {native::MSGBOX_TYPE_OK_CANCEL, "ok_btn", native::MSGBOX_RESULT_OK},
        {native::MSGBOX_TYPE_OK_CANCEL, "cancel_btn", native::MSGBOX_RESULT_CANCEL},
    };
    for (const auto& c : cases) {
        std::vector<int> results;
        auto box = native::MessageBoxLayer::show("余额不足", c.type,
                                                 [&](native::MessageBoxLayer& b) { results.push_back(b.getResult()); });
        ASSERT_TRUE(box);
        auto text = std::dynamic_pointer_cast<engine::ui::Text>(find({"MessageBoxLayer", "msg_text"}));
        ASSERT_TRUE(text);
        EXPECT_EQ(text->getString(), "余额不足");
        EXPECT_EQ(find({"MessageBoxLayer", "cancel_btn"}) != nullptr, c.type == native::MSGBOX_TYPE_OK_CANCEL);
        ASSERT_TRUE(tapNode({"MessageBoxLayer", c.button})) << c.button;
        EXPECT_EQ(results, std::vector<int>{c.result}) << c.button;
        EXPECT_EQ(box->getParent(), nullptr);
        EXPECT_FALSE(find({"MessageBoxLayer"}));
    }
    EXPECT_EQ(behindTouches, 0);
}

TEST_F(ModalLayersTest, MessageBoxPanelOutsideTheButtonsOnlySwallows) {
    int calls = 0;
    auto box =
        native::MessageBoxLayer::show("x", native::MSGBOX_TYPE_OK_CANCEL, [&](native::MessageBoxLayer&) { ++calls; });
    ASSERT_TRUE(tapNode({"MessageBoxLayer", "msg_text"}));
    tap();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(behindTouches, 0);
    EXPECT_TRUE(box->isOpen());
    box->onOkBtnClick();
}

TEST_F(ModalLayersTest, WaitingIndicatorCancelButtonOnlyWhenCancellable) {
    std::vector<int> results;
    auto record = [&](native::WaitingLayer& l) { results.push_back(l.getResult()); };
    native::WaitingLayer::show(true, false, 0, record);
    ASSERT_TRUE(find({"WaitingLayer", "waiting_text"}));
    EXPECT_FALSE(find({"WaitingLayer", "cancel_btn"}));
    native::WaitingLayer::show(true, true, 0, record);
    EXPECT_EQ(results, std::vector<int>{native::WAITINGLAYER_RESULT_CLOSE});
    ASSERT_TRUE(tapNode({"WaitingLayer", "cancel_btn"}));
    EXPECT_EQ(results.back(), native::WAITINGLAYER_RESULT_CANCEL);
    EXPECT_EQ(results.size(), 2u);
    EXPECT_FALSE(native::WaitingLayer::isShown());
    EXPECT_EQ(behindTouches, 0);
}

}  // namespace
