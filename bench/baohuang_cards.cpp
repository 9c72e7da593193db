// Card rows: lay out and hit-test a 33-card hand and the five played rows of
// a table, with the committed card sheets, in microseconds.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "baohuang/models/pkui/DLCardView.h"
#include "baohuang/models/pkui/OutCardView.h"
#include "engine/2d/Scene.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"

namespace {

std::vector<uint8_t> hand33() {
    std::vector<uint8_t> out;
    for (int i = 0; i < 33; ++i) out.push_back(static_cast<uint8_t>(0x11 + i % 13 + 16 * (i / 13)));
    return out;
}

struct Table {
    Table() {
        engine::FileUtils::getInstance().setSearchPaths({std::string(VESK_SOURCE_DIR "/res/")});
        engine::Director::resetInstance();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        hand = baohuang::DLCardView::create();
        hand->setMaxViewWidth(1294);
        hand->setMoveAnimationEnable(false);
        hand->setPosition(682, 120);
        scene->addChild(hand);
        for (int v = 0; v < 5; ++v) {
            auto row = baohuang::createTableRow(baohuang::playedRowSetup(v, 1364));
            row->setMoveAnimationEnable(false);
            row->setPosition(200.0f + 240.0f * static_cast<float>(v), 400);
            scene->addChild(row);
            played.push_back(row);
        }
    }
    ~Table() {
        hand.reset();
        played.clear();
        scene.reset();
        engine::Director::destroyInstance();
        engine::SpriteFrameCache::destroyInstance();
    }
    std::shared_ptr<engine::Scene> scene;
    std::shared_ptr<baohuang::DLCardView> hand;
    std::vector<std::shared_ptr<baohuang::OutCardView>> played;
};

// The rows keep their cards; each round lays all six out again and sweeps the
// hand from end to end with hit tests.
void BM_LayoutAndHitTestTable(benchmark::State& state) {
    Table t;
    const auto cards = hand33();
    t.hand->setCards(cards);
    const std::vector<uint8_t> play = {0x13, 0x23, 0x33, 0x43, 0x14, 0x24, 0x34, 0x44};
    for (auto& row : t.played) row->setCards(play);
    for (auto _ : state) {
        t.hand->updateCardsView(false);
        for (auto& row : t.played) row->updateCardsView(false);
        int hits = 0;
        for (float x = -647; x <= 647; x += 8) hits += t.hand->hitTest(engine::Vec2(x, 0)) != -1;
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_LayoutAndHitTestTable)->Unit(benchmark::kMicrosecond);

// The layout alone: positions, drawing order and line of every card.
void BM_LayoutTable(benchmark::State& state) {
    Table t;
    t.hand->setCards(hand33());
    const std::vector<uint8_t> play = {0x13, 0x23, 0x33, 0x43, 0x14, 0x24, 0x34, 0x44};
    for (auto& row : t.played) row->setCards(play);
    for (auto _ : state) {
        t.hand->updateCardsView(false);
        for (auto& row : t.played) row->updateCardsView(false);
        benchmark::DoNotOptimize(t.hand->getCardSpxByIndex(33)->getPositionX());
    }
}
BENCHMARK(BM_LayoutTable)->Unit(benchmark::kMicrosecond);

// Building the rows from codes: new sprites with their faces from the sheets.
void BM_SetCardsTable(benchmark::State& state) {
    Table t;
    const auto cards = hand33();
    const std::vector<uint8_t> play = {0x13, 0x23, 0x33, 0x43, 0x14, 0x24, 0x34, 0x44};
    for (auto _ : state) {
        t.hand->setCards(cards);
        for (auto& row : t.played) row->setCards(play);
        benchmark::DoNotOptimize(t.hand->getCardsCount());
    }
}
BENCHMARK(BM_SetCardsTable)->Unit(benchmark::kMicrosecond);

}  // namespace
