/*
 * Drives the director, its view and the texture cache through frame sizes, time steps and scene
 * changes. Setting a frame size makes the view settle on a policy and a scale, from which the
 * visible size and the mapping of frame points follow. A step() moves a virtual clock, runs what
 * was posted to the main queue and completes a scene change, so results are read after it. The
 * director, the queue and the cache are shared instances, so tests clear what they leave in them.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/2d/Texture2D.h"
#include "engine/base/GLView.h"
#include "engine/base/MainQueue.h"
#include "engine/render/Offscreen.h"

using engine::ResolutionPolicy;

namespace {

using DirectorTest = EngineTest;

TEST_F(DirectorTest, FixedHeightKeeps768AndWidthFollowsTheFrame) {
    struct Case {
        float frameW, frameH;
        float visibleW;
    };
    // The visible width is frameW * 768 / frameH: 2340 * 768 / 1080 = 1664, and 2048 * 768 / 1536
    // = 1024.
    const Case cases[] = {
        {1024, 768, 1024},   // aspect 1.33: the callback answers FIXED_HEIGHT
        {2340, 1080, 1664},  // wider: the configured FIXED_HEIGHT stays
        {1364, 768, 1364},
        {2048, 1536, 1024},
    };
    for (const auto& c : cases) {
        director->getOpenGLView()->setFrameSize(c.frameW, c.frameH);
        const auto v = director->getVisibleSize();
        EXPECT_FLOAT_EQ(v.height, 768) << c.frameW << "x" << c.frameH;
        EXPECT_FLOAT_EQ(v.width, c.visibleW) << c.frameW << "x" << c.frameH;
        EXPECT_EQ(director->getVisibleOrigin(), engine::Vec2::ZERO);
        EXPECT_EQ(director->getWinSize(), v);
    }
    director->getOpenGLView()->setFrameSize(2340, 1080);
    EXPECT_GT(director->getVisibleSize().width, 1364);
}

TEST_F(DirectorTest, PolicyCallbackDecidesOnlyForNarrowFrames) {
    auto* view = director->getOpenGLView();
    view->setDesignResolutionSize(1364, 768, ResolutionPolicy::SHOW_ALL);
    view->setFrameSize(1024, 768);  // 1.333 <= 1.34
    EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::FIXED_HEIGHT);
    view->setFrameSize(1080, 800);  // 1.35
    // The callback gives no answer above its limit, so the configured SHOW_ALL comes back after
    // the narrow frame had replaced it with FIXED_HEIGHT.
    EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::SHOW_ALL);
    EXPECT_EQ(director->getVisibleSize(), engine::Size(1364, 768));
    // The limit itself still counts as narrow: 1340 / 1000 = 1.34 gives FIXED_HEIGHT, 1.341 gives
    // no answer.
    EXPECT_EQ(engine::hallResolutionPolicyCallback({1340, 1000}), ResolutionPolicy::FIXED_HEIGHT);
    EXPECT_EQ(engine::hallResolutionPolicyCallback({1341, 1000}), std::nullopt);
    EXPECT_EQ(engine::resolutionPolicyFromName("FIXED_HEIGHT"), ResolutionPolicy::FIXED_HEIGHT);
    EXPECT_EQ(engine::resolutionPolicyFromName("bogus"), std::nullopt);
}

TEST_F(DirectorTest, StepAdvancesTheVirtualClockInFramesAndDrainsTheMainQueue) {
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60.0);
    int ran = 0;
    engine::MainQueue::instance().post([&] { ++ran; });
    director->step(0.5);
    EXPECT_EQ(ran, 1);
    EXPECT_NEAR(director->getTotalTime(), 0.5, 1e-9);
    EXPECT_EQ(director->getTotalFrames(), 30u);
    director->step(0.02);  // one full frame and a short one
    // 0.02 s is 0.01667 s plus a rest of 0.00333 s, and the rest counts as a frame too: 30 + 2 =
    // 32.
    EXPECT_EQ(director->getTotalFrames(), 32u);
}

// A scene that leaves takes its pictures along: the screenshot target that
// drew it and the textures nothing holds any more go; a texture the new
// scene still uses stays.
TEST_F(DirectorTest, ASceneChangeLetsGoOfTheLastScenesPictures) {
    auto* cache = engine::TextureCache::getInstance();
    cache->removeAllTextures();
    // The cache is the sole owner of this texture, while kept.png has a second owner in the local
    // variable below; that difference decides which one survives. The 64 bytes are 4 x 4 pixels of
    // 4 bytes.
    cache->addTexture("old.png", std::make_shared<engine::Texture2D>(4, 4, std::vector<uint8_t>(64, 255)));
    auto kept = std::make_shared<engine::Texture2D>(4, 4, std::vector<uint8_t>(64, 128));
    cache->addTexture("kept.png", kept);
    director->screenshotTarget() = std::make_shared<engine::OffscreenTarget>(*director->getOpenGLView());

    director->step(0);
    EXPECT_NE(director->screenshotTarget(), nullptr) << "no scene change, nothing let go";
    EXPECT_NE(cache->getTextureForKey("old.png"), nullptr);

    director->replaceScene(engine::Scene::create());
    director->step(0);
    EXPECT_EQ(director->screenshotTarget(), nullptr);
    EXPECT_EQ(cache->getTextureForKey("old.png"), nullptr);
    EXPECT_EQ(cache->getTextureForKey("kept.png"), kept);
    cache->removeAllTextures();
}

TEST(DirectorReset, ResetGivesAFreshDirector) {
    engine::Director::resetInstance();
    auto* d = engine::Director::getInstance();
    d->runWithScene(engine::Scene::create());
    d->step(1);
    // Posted after the step, which would have drained it, so a task is still waiting when the
    // reset comes.
    engine::MainQueue::instance().post([] {});
    engine::Director::resetInstance();
    auto* fresh = engine::Director::getInstance();
    EXPECT_EQ(fresh->getRunningScene(), nullptr);
    EXPECT_EQ(fresh->getTotalFrames(), 0u);
    EXPECT_EQ(engine::MainQueue::instance().pending(), 0u);
    engine::Director::destroyInstance();
}

TEST(GLViewTest, FramePointsMapToDesignPoints) {
    struct Case {
        ResolutionPolicy policy;
        float frameW, frameH;
        engine::Vec2 frame, design;
    };
    // FIXED_HEIGHT scales by 1080 / 768 = 1.40625, and 1170 / 1.40625 = 832. SHOW_ALL takes the
    // smaller scale, 2728 / 1364 = 2, leaving bars of (2000 - 2 * 768) / 2 = 232, so y is (1000 -
    // 232) / 2 = 384. EXACT_FIT scales x on its own by 682 / 1364 = 0.5, so 341 becomes 682.
    const Case cases[] = {
        {ResolutionPolicy::FIXED_HEIGHT, 2340, 1080, {1170, 540}, {832, 384}},
        {ResolutionPolicy::SHOW_ALL, 2728, 2000, {1364, 1000}, {682, 384}},  // letterboxed top and bottom
        {ResolutionPolicy::EXACT_FIT, 682, 768, {341, 0}, {682, 0}},
    };
    for (const auto& c : cases) {
        engine::GLView view;
        view.setDesignResolutionSize(1364, 768, c.policy);
        view.setFrameSize(c.frameW, c.frameH);
        const auto p = view.frameToDesign(c.frame);
        EXPECT_NEAR(p.x, c.design.x, 1e-3) << engine::resolutionPolicyName(c.policy);
        EXPECT_NEAR(p.y, c.design.y, 1e-3) << engine::resolutionPolicyName(c.policy);
    }
}

}  // namespace
