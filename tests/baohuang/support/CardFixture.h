#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "baohuang/models/pkui/CardView.h"
#include "engine/2d/Scene.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/FileUtils.h"

namespace testsupport {

// A running scene over the committed resources, so rows load the real card
// sheets; rows are placed at `origin` in the scene.
class CardFixture : public ::testing::Test {
protected:
    void SetUp() override {
        auto& fu = engine::FileUtils::getInstance();
        _savedPaths = fu.getSearchPaths();
        fu.setSearchPaths({std::string(VESK_SOURCE_DIR "/res/")});
        engine::Director::resetInstance();
        director = engine::Director::getInstance();
        scene = engine::Scene::create();
        director->runWithScene(scene);
    }
    void TearDown() override {
        scene.reset();
        engine::Director::destroyInstance();
        engine::SpriteFrameCache::destroyInstance();
        engine::FileUtils::getInstance().setSearchPaths(_savedPaths);
    }

    template <typename Row>
    std::shared_ptr<Row> place(std::shared_ptr<Row> row) {
        row->setPosition(origin);
        scene->addChild(row);
        return row;
    }

    engine::EventDispatcher* dispatcher() const { return director->getEventDispatcher(); }
    // Points in the row's coordinates.
    void down(const engine::Vec2& p) { dispatcher()->dispatchTouch(engine::EventTouch::EventCode::BEGAN, origin + p); }
    void move(const engine::Vec2& p) { dispatcher()->dispatchTouch(engine::EventTouch::EventCode::MOVED, origin + p); }
    void up(const engine::Vec2& p) { dispatcher()->dispatchTouch(engine::EventTouch::EventCode::ENDED, origin + p); }
    void tap(const engine::Vec2& p) {
        down(p);
        up(p);
    }

    // A point on the visible strip of card i (the part the next card leaves
    // uncovered), in row coordinates.
    static engine::Vec2 onCard(const baohuang::CardView& row, int i) {
        auto c = row.getCardSpxByIndex(i);
        const engine::Rect b = c->getBoundingBox();
        return {b.origin.x + 4, b.origin.y + b.size.height / 2};
    }

    static std::vector<int> raised(const baohuang::CardView& row) {
        std::vector<int> out;
        for (int i = 1; i <= row.getCardsCount(); ++i)
            if (row.getCardSpxByIndex(i)->getShooted()) out.push_back(i);
        return out;
    }

    engine::Director* director = nullptr;
    std::shared_ptr<engine::Scene> scene;
    engine::Vec2 origin{682, 300};

private:
    std::vector<std::string> _savedPaths;
};

}  // namespace testsupport
