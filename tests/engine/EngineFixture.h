/*
 * Gives engine tests a running director that they drive by hand: SetUp replaces the director
 * singleton and starts a scene, the helpers send touches through that director's dispatcher, and
 * TearDown undoes both.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/2d/Layer.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"

// A fresh director with an empty running scene per test.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::resetInstance();
        director = engine::Director::getInstance();
        scene = engine::Scene::create();
        director->runWithScene(scene);
    }
    void TearDown() override {
        // Drops the fixture's hold on the scene while the director still exists.
        scene.reset();
        engine::Director::destroyInstance();
    }

    engine::EventDispatcher* dispatcher() const { return director->getEventDispatcher(); }
    void tap(const engine::Vec2& p) {
        dispatcher()->dispatchTouch(engine::EventTouch::EventCode::BEGAN, p);
        dispatcher()->dispatchTouch(engine::EventTouch::EventCode::ENDED, p);
    }

    engine::Director* director = nullptr;
    std::shared_ptr<engine::Scene> scene;
};
