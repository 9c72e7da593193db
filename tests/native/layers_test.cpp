#include <gtest/gtest.h>

#include "engine/2d/Layer.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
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

}  // namespace
