// Offscreen drawing of a busy scene at the design size: 500 sprites, 100
// labels and 5 clipping panels, through the renderer the window uses.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Offscreen.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

namespace {

// Builds a scene that is never handed to the director: the benchmark passes it straight to the
// offscreen target, so no actions or timers run between frames.
std::shared_ptr<engine::Scene> busyScene() {
    auto scene = engine::Scene::create();
    for (int p = 0; p < 5; ++p) {
        auto panel = engine::ui::Layout::create();
        panel->setContentSize(engine::Size(260, 700));
        // Panels are 260 wide and start every 270, leaving gaps of 10; the last spans 1090 to
        // 1350.
        panel->setPosition(engine::Vec2(10.0f + 270.0f * static_cast<float>(p), 30));
        panel->setClippingEnabled(true);
        panel->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::SOLID);
        panel->setBackGroundColor(engine::Color3B(30, 60, 90));
        scene->addChild(panel);
        for (int i = 0; i < 100; ++i) {
            // 4 and 13 share no factor, so i = 0 to 51 gives 52 different codes, from 17 to 77,
            // and i = 52 starts again at 17.
            const int code = (16 * (1 + i % 4)) | (1 + i % 13);
            auto card = engine::Sprite::create("images/Card/card_" + std::to_string(code) + ".png");
            // A card without its image is left out silently, so the sprite count reaches 500 only
            // when every image is found.
            if (!card) continue;
            // Five columns by twenty rows; i = 99 lands at (220, 724), above the panel's height of
            // 700, so clipping has something to cut.
            card->setPosition(
                engine::Vec2(static_cast<float>(20 + (i % 5) * 50), static_cast<float>(40 + (i / 5) * 36)));
            card->setRotation(static_cast<float>(i % 7) * 3);
            panel->addChild(card);
        }
        for (int i = 0; i < 20; ++i) {
            // The number runs from 0 to 99 across the panels, so no two labels share a text.
            auto label = engine::ui::Text::create("玩家 " + std::to_string(p * 20 + i) + " 金币 12345", "", 18);
            label->setPosition(engine::Vec2(130, static_cast<float>(20 + i * 34)));
            panel->addChild(label);
        }
    }
    return scene;
}

void BM_RenderBusySceneOffscreen(benchmark::State& state) {
    // Must precede busyScene(), whose card images are named by relative path.
    engine::FileUtils::getInstance().addSearchPath(std::string(VESK_SOURCE_DIR "/res/"), true);
    engine::Director::resetInstance();
    auto scene = busyScene();
    engine::OffscreenTarget target(*engine::Director::getInstance()->getOpenGLView());
    target.render(*scene);  // the first frame decodes the images and glyphs
    for (auto _ : state) {
        target.render(*scene);
        benchmark::DoNotOptimize(target.getPixel(0, 0));
    }
    // The time column is milliseconds per frame. VESK_BENCH_PICTURE=FILE keeps
    // the last frame, to look at.
    if (const char* shot = std::getenv("VESK_BENCH_PICTURE")) target.savePng(shot, nullptr);
    engine::Director::destroyInstance();
}
BENCHMARK(BM_RenderBusySceneOffscreen)->Unit(benchmark::kMillisecond);

}  // namespace
