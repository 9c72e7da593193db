// Opening a full-screen page: its blurred background is made once per image
// and window size, so every page after the first costs no blur.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/2d/Texture2D.h"
#include "engine/base/Director.h"
#include "hall/common/SceneBase.h"

namespace {

std::shared_ptr<engine::Texture2D> hallBackground() {
    const int w = 1280, h = 720;
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i * 7);
    return std::make_shared<engine::Texture2D>(w, h, std::move(px));
}

void BM_OpenPageFirstTime(benchmark::State& state) {
    engine::Director::getInstance();
    auto* cache = engine::TextureCache::getInstance();
    const auto image = hallBackground();
    for (auto _ : state) {
        // A background loaded anew is blurred anew.
        state.PauseTiming();
        cache->removeAllTextures();
        cache->addTexture("images/Hall3/bg.png", std::make_shared<engine::Texture2D>(*image));
        state.ResumeTiming();
        benchmark::DoNotOptimize(hall::SceneBase::create());
    }
}
BENCHMARK(BM_OpenPageFirstTime)->Unit(benchmark::kMillisecond);

void BM_OpenPageAgain(benchmark::State& state) {
    engine::Director::getInstance();
    auto* cache = engine::TextureCache::getInstance();
    cache->removeAllTextures();
    cache->addTexture("images/Hall3/bg.png", hallBackground());
    hall::SceneBase::create();
    for (auto _ : state) benchmark::DoNotOptimize(hall::SceneBase::create());
}
BENCHMARK(BM_OpenPageAgain)->Unit(benchmark::kMillisecond);

}  // namespace
