// The level-card engine's hints on 27-card two-deck hands, and the hand view
// drawing, sweeping and tearing down a 33-card hand.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <random>
#include <vector>

#include "baohuang/Loader.h"
#include "baohuang/views/CardViewEx.h"
#include "baohuang/views/CardViewExLogic.h"
#include "engine/2d/Scene.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "support/Calibration.h"

namespace {

using baohuang::CardViewExLogic;
using Cards = CardViewExLogic::Cards;

// Deterministic hands so runs compare: two packs dealt by a fixed seed.
std::vector<Cards> dealHands(size_t count, size_t cards) {
    Cards pool;
    for (int deck = 0; deck < 2; ++deck) {
        for (int suit = 1; suit <= 4; ++suit)
            for (int v = 1; v <= 13; ++v) pool.push_back(static_cast<uint8_t>(suit * 16 + v));
        pool.push_back(94);
        pool.push_back(95);
    }
    std::mt19937 rng(35u);
    std::vector<Cards> hands;
    for (size_t i = 0; i < count; ++i) {
        std::shuffle(pool.begin(), pool.end(), rng);
        hands.emplace_back(pool.begin(), pool.begin() + static_cast<std::ptrdiff_t>(cards));
    }
    return hands;
}

// preHint on a 27-card hand against a free lead (every candidate list and the
// strong tail), a pair and a straight, at level 2.
void BM_PreHint27(benchmark::State& state, std::optional<Cards> reference) {
    const auto hands = dealHands(64, 27);
    std::vector<CardViewExLogic> models(hands.size());
    for (size_t i = 0; i < hands.size(); ++i) models[i].normalise(hands[i], 2);
    size_t i = 0;
    for (auto _ : state) {
        auto& m = models[i++ % models.size()];
        m.preHint(reference, 2, 0);
        benchmark::DoNotOptimize(m.hintDatas);
    }
}
BENCHMARK_CAPTURE(BM_PreHint27, free_lead, Cards{});
BENCHMARK_CAPTURE(BM_PreHint27, pair_of_fives, Cards{0x15, 0x25});
BENCHMARK_CAPTURE(BM_PreHint27, straight_to_eight, Cards{0x18, 0x27, 0x16, 0x25, 0x14});

}  // namespace

// ---- The hand view: drawing a full hand and a finger sweeping across it ----

namespace {

constexpr const char* kSheet = "bench/card.plist";

// A stand-in sheet in the frame cache: a 100 x 140 blank and one face per code.
void addBenchSheet() {
    auto* cache = engine::SpriteFrameCache::getInstance();
    auto tex = std::make_shared<engine::Texture2D>(188, 140, std::vector<uint8_t>(188 * 140 * 4, 255));
    cache->addSpriteFrame(engine::SpriteFrame::createWithTexture(tex, engine::Rect(0, 0, 100, 140), false,
                                                                 engine::Vec2::ZERO, engine::Size(100, 140)),
                          "bench/card/poke.png");
    for (int code = 0; code < 128; ++code) {
        char name[40];
        std::snprintf(name, sizeof name, "bench/card/card_%d%x.png", code / 16, code % 16);
        cache->addSpriteFrame(engine::SpriteFrame::createWithTexture(tex, engine::Rect(100, 0, 88, 128), false,
                                                                     engine::Vec2::ZERO, engine::Size(88, 128)),
                              name);
    }
}

struct HandScene {
    std::shared_ptr<engine::Scene> scene;
    std::shared_ptr<baohuang::CardViewEx> view;
    Cards hand;

    HandScene() {
        engine::Director::resetInstance();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        addBenchSheet();
        baohuang::vesk().release();
        view = baohuang::CardViewEx::create();
        scene->addChild(view);
        view->setMaxWidth(1364);
        hand = dealHands(1, 33).front();
    }
    ~HandScene() {
        view.reset();
        scene.reset();
        baohuang::vesk().release();
        engine::Director::destroyInstance();
    }
};

void BM_HandLayout33(benchmark::State& state) {
    HandScene s;
    for (auto _ : state) {
        s.view->setCards(s.hand, kSheet);
        benchmark::DoNotOptimize(s.view->entries().data());
    }
}
BENCHMARK(BM_HandLayout33);

// Touch down on the first card, move across the whole hand in 40 px steps, lift.
void BM_HandSweep33(benchmark::State& state) {
    HandScene s;
    s.view->setCards(s.hand, kSheet);
    auto* d = engine::Director::getInstance()->getEventDispatcher();
    const float width = s.view->getContentSize().width;
    using Code = engine::EventTouch::EventCode;
    for (auto _ : state) {
        d->dispatchTouch(Code::BEGAN, engine::Vec2(5, 70));
        for (float x = 45; x < width; x += 40) d->dispatchTouch(Code::MOVED, engine::Vec2(x, 70));
        d->dispatchTouch(Code::ENDED, engine::Vec2(width - 5, 70));
    }
}
BENCHMARK(BM_HandSweep33);

// A redraw's teardown: the 33 card sprites leave the view and die, in a
// scene holding `listeners` touch listeners on other nodes (a table's
// buttons, seats and panels). Only the teardown is timed; the cards are put
// back between rounds.
void BM_HandTeardown33(benchmark::State& state) {
    HandScene s;
    auto* d = engine::Director::getInstance()->getEventDispatcher();
    std::vector<std::shared_ptr<engine::Node>> holders;
    for (int64_t i = 0; i < state.range(0); ++i) {
        auto node = engine::Node::create();
        s.scene->addChild(node);
        auto l = engine::EventListenerTouchOneByOne::create();
        l->onTouchBegan = [](engine::Touch*, engine::Event*) { return false; };
        d->addEventListenerWithSceneGraphPriority(l, node.get());
        holders.push_back(node);
    }
    for (auto _ : state) {
        state.PauseTiming();
        s.view->setCards(s.hand, kSheet);
        state.ResumeTiming();
        s.view->clearCards();
    }
    state.counters["listeners"] = static_cast<double>(d->getListenerCount());
}
BENCHMARK(BM_HandTeardown33)->Arg(0)->Arg(200)->Arg(1000)->ArgName("listeners")->Unit(benchmark::kMicrosecond);

}  // namespace
