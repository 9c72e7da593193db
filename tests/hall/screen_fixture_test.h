/*
 * Runs a test against the project's own res directory: set-up swaps the file search paths and
 * empties the texture cache, and tear-down puts back the paths and the target platform before the
 * base fixture goes. Tests drive the scene through taps, each a touch begun and ended at one
 * point, and through explicit steps of the director. Bus posts are recorded just for ids a test
 * has asked to watch, so watch comes before the post to be counted.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BridgeFixture.h"
#include "engine/2d/Texture2D.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"

namespace hall::test {

// A running scene on the project's own resources, with the virtual clock.
class ScreenFixture : public BridgeFixture {
protected:
    void SetUp() override {
        BridgeFixture::SetUp();
        auto& fu = engine::FileUtils::getInstance();
        _savedPaths = fu.getSearchPaths();
        fu.setSearchPaths({std::string(VESK_SOURCE_DIR "/res/")});
        engine::TextureCache::getInstance()->removeAllTextures();
    }
    void TearDown() override {
        engine::FileUtils::getInstance().setSearchPaths(_savedPaths);
        engine::Device::resetTargetPlatform();
        BridgeFixture::TearDown();
    }

    engine::Director* director() { return engine::Director::getInstance(); }
    engine::EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }
    void advance(double seconds) { director()->step(seconds); }
    void tap(float x, float y) {
        dispatcher()->dispatchTouch(engine::EventTouch::EventCode::BEGAN, {x, y});
        dispatcher()->dispatchTouch(engine::EventTouch::EventCode::ENDED, {x, y});
    }
    int busPosts(int eventId) { return static_cast<int>(std::count(_posted.begin(), _posted.end(), eventId)); }
    // Counts posts of an event id on the hall bus.
    void watch(int eventId) {
        // The handler writes into _posted through this, so it must not run once the fixture is
        // gone.
        theHallEventMgr().registerUiHandler(eventId, _watcher,
                                            [this, eventId](const HallEventArgs&) { _posted.push_back(eventId); });
    }

    std::vector<std::string> _savedPaths;
    std::shared_ptr<int> _watcher = std::make_shared<int>(0);
    std::vector<int> _posted;
};

}  // namespace hall::test
