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
        // Joined as literals: GCC 12 at -O2 reports a false array-bounds
        // error for std::string + "..." when the checkout path is short
        // enough for the string's inline buffer.
        fu.setSearchPaths({VESK_SOURCE_DIR "/tests/fixtures/"});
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
