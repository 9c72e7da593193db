#pragma once

#include <string>

#include "EngineFixture.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/2d/Texture2D.h"
#include "engine/platform/FileUtils.h"

// An engine test whose layouts come from tests/fixtures/.
class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto& fu = engine::FileUtils::getInstance();
        savedPaths = fu.getSearchPaths();
        fu.setSearchPaths({std::string(VESK_SOURCE_DIR) + "/tests/fixtures/"});
    }
    void TearDown() override {
        engine::FileUtils::getInstance().setSearchPaths(savedPaths);
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        EngineTest::TearDown();
    }
    void press(const engine::Vec2& p) { dispatcher()->dispatchTouch(engine::EventTouch::EventCode::BEGAN, p); }
    void moveTo(const engine::Vec2& p) { dispatcher()->dispatchTouch(engine::EventTouch::EventCode::MOVED, p); }
    void release(const engine::Vec2& p) { dispatcher()->dispatchTouch(engine::EventTouch::EventCode::ENDED, p); }

    std::vector<std::string> savedPaths;
};
