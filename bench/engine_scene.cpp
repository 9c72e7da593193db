// Time per frame of a busy scene (every node running an action, stepped
// through the director as the main loop does it), and of one tap through it.
// The counting operator new below pairs malloc with free; the compiler's
// new/delete pairing check cannot see that through the replacement.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "engine/2d/Layer.h"
#include "engine/2d/Scene.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"

// Every allocation of the program is counted, so the frame benchmark can show
// how many a frame makes.
namespace {
std::atomic<uint64_t> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

std::shared_ptr<engine::Scene> buildScene(int nodes, int listeners) {
    using namespace engine;
    auto scene = Scene::create();
    const int perLayer = 100;
    std::shared_ptr<Layer> layer;
    for (int i = 0; i < nodes; ++i) {
        if (i % perLayer == 0) {
            layer = Layer::create();
            scene->addChild(layer, i / perLayer);
        }
        auto n = Node::create();
        n->setContentSize(Size(40, 40));
        n->setPosition(static_cast<float>(i % 50) * 20, static_cast<float>(i / 50) * 15);
        layer->addChild(n, i % 7 - 3);
        auto wiggle =
            Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), RotateBy::create(0.3f, 15), ScaleTo::create(0.2f, 1.2f),
                             FadeTo::create(0.4f, 100), MoveBy::create(0.5f, Vec2(-10, 0)), ScaleTo::create(0.2f, 1.0f),
                             FadeTo::create(0.4f, 255), RotateBy::create(0.3f, -15));
        n->runAction(RepeatForever::create(wiggle));
        if (i < listeners) {
            auto l = EventListenerTouchOneByOne::create();
            l->onTouchBegan = [node = n.get()](Touch* t, Event*) {
                return node->getBoundingBox().containsPoint(node->getParent()->convertToNodeSpace(t->getLocation()));
            };
            scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, n.get());
        }
    }
    return scene;
}

void BM_StepSceneWithActions(benchmark::State& state) {
    engine::Director::resetInstance();
    auto* director = engine::Director::getInstance();
    director->runWithScene(buildScene(static_cast<int>(state.range(0)), 0));
    director->step(director->getAnimationInterval());
    const uint64_t allocationsBefore = g_allocations.load();
    for (auto _ : state) director->step(director->getAnimationInterval());
    state.counters["allocs_per_frame"] =
        static_cast<double>(g_allocations.load() - allocationsBefore) / static_cast<double>(state.iterations());
    state.counters["nodes"] = static_cast<double>(state.range(0));
    state.counters["actions"] = static_cast<double>(director->getActionManager()->getNumberOfRunningActions());
    engine::Director::destroyInstance();
}
BENCHMARK(BM_StepSceneWithActions)->ArgName("nodes")->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);

// One tap (began and ended) through a scene of that many nodes with 200 touch
// listeners, none of which claims it, so every listener is asked.
void BM_TapThroughScene(benchmark::State& state) {
    engine::Director::resetInstance();
    auto* director = engine::Director::getInstance();
    director->runWithScene(buildScene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    auto* dispatcher = director->getEventDispatcher();
    for (auto _ : state) {
        dispatcher->dispatchTouch(engine::EventTouch::EventCode::BEGAN, engine::Vec2(500, 300));
        dispatcher->dispatchTouch(engine::EventTouch::EventCode::ENDED, engine::Vec2(500, 300));
    }
    engine::Director::destroyInstance();
}
BENCHMARK(BM_TapThroughScene)
    ->ArgNames({"nodes", "listeners"})
    ->Args({200, 200})
    ->Args({2000, 200})
    ->Args({8000, 200})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
