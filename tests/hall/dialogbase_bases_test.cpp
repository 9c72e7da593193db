#include <gtest/gtest.h>

#include <filesystem>

#include "engine/2d/Layer.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/Sprite.h"
#include "engine/event/EventListener.h"
#include "hall/common/DialogBase.h"
#include "hall/common/SceneBase.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "screen_fixture_test.h"

namespace hall::test {
namespace {

// A layer under the dialogs that counts the touches that reach it.
struct TouchCounter {
    std::shared_ptr<engine::Layer> layer = engine::Layer::create();
    int began = 0;
    void install() {
        auto l = engine::EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++began;
            return true;
        };
        layer->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, layer.get());
    }
};

struct KeepOpenDialog : DialogBase {
    int closes = 0;
    void onClose() override { ++closes; }
};

struct HookDialog : DialogBase {
    std::vector<std::string> calls;
    void onCreate(int a, const std::string& b) { calls.push_back("create " + std::to_string(a) + " " + b); }
    void onEnter() override {
        DialogBase::onEnter();
        calls.push_back("enter");
    }
    void onExit() override {
        calls.push_back("exit");
        DialogBase::onExit();
    }
    void onEnterTransitionFinish() override { calls.push_back("transition"); }
    void onTouchEnded(engine::Touch*, engine::Event*) override { calls.push_back("touch"); }
};

using DialogBaseTest = ScreenFixture;

TEST_F(DialogBaseTest, DefaultsToTheDimAndItsName) {
    auto d = DialogBase::create();
    EXPECT_EQ(d->getName(), "DialogBase");
    EXPECT_EQ(d->getFillColor(), engine::Color4B(0, 0, 0, 191));
    auto clear = DialogBase::create(engine::Color4B(0, 0, 0, 0));
    EXPECT_EQ(clear->getFillColor().a, 0);
}

TEST_F(DialogBaseTest, AnInvisibleDialogStillTakesEveryTouchUntilSwitchedOff) {
    TouchCounter below;
    _scene->addChild(below.layer);
    below.install();
    auto d = DialogBase::create(engine::Color4B(0, 0, 0, 0));
    _scene->addChild(d);
    tap(5, 5);
    tap(1000, 700);
    EXPECT_EQ(below.began, 0);
    d->setTouchEnabled(false);
    tap(5, 5);
    EXPECT_EQ(below.began, 1);
}

TEST_F(DialogBaseTest, HooksGetTheExtraArgumentsAndTheNotices) {
    auto d = DialogBase::create<HookDialog>(std::nullopt, 7, std::string("x"));
    ASSERT_EQ(d->calls, std::vector<std::string>{"create 7 x"});
    _scene->addChild(d);
    advance(0);
    tap(10, 10);
    d->removeFromParent();
    EXPECT_EQ(d->calls, (std::vector<std::string>{"create 7 x", "enter", "transition", "touch", "exit"}));
}

TEST_F(DialogBaseTest, BackKeyClosesOnlyTheTopDialog) {
    auto lower = DialogBase::create();
    auto upper = DialogBase::create();
    _scene->addChild(lower);
    _scene->addChild(upper);
    dispatcher()->dispatchBackKey();
    EXPECT_EQ(upper->getParent(), nullptr);
    EXPECT_EQ(lower->getParent(), _scene.get());
    dispatcher()->dispatchBackKey();
    EXPECT_EQ(lower->getParent(), nullptr);
}

TEST_F(DialogBaseTest, BackKeyRunsTheDialogsOwnCloseWhichMayKeepItOpen) {
    auto lower = DialogBase::create();
    auto d = DialogBase::create<KeepOpenDialog>(std::nullopt);
    _scene->addChild(lower);
    _scene->addChild(d);
    dispatcher()->dispatchBackKey();
    EXPECT_EQ(d->closes, 1);
    EXPECT_EQ(d->getParent(), _scene.get());
    EXPECT_EQ(lower->getParent(), _scene.get());
}

TEST_F(DialogBaseTest, PopInScalesThroughItsStepsThenCallsBack) {
    auto d = DialogBase::create();
    auto panel = engine::Node::create();
    d->addChild(panel);
    _scene->addChild(d);
    int called = 0;
    d->showEnterAnimation(panel, [&] { ++called; });
    EXPECT_EQ(panel->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    const auto win = director()->getWinSize();
    EXPECT_EQ(panel->getPosition(), engine::Vec2(win.width / 2, win.height / 2));
    advance(0.17);
    EXPECT_NEAR(panel->getScale(), 1.04f, 0.02f);
    EXPECT_EQ(called, 0);
    advance(0.1);
    EXPECT_FLOAT_EQ(panel->getScale(), 1.0f);
    EXPECT_EQ(called, 1);
}

TEST_F(DialogBaseTest, CloseCallbackRunsAfterRemovalAndMayOpenAnotherDialog) {
    auto d = DialogBase::create();
    auto panel = engine::Node::create();
    d->addChild(panel);
    _scene->addChild(d);
    std::shared_ptr<DialogBase> next;
    bool removedFirst = false;
    d->runCloseAnimationAndRemove(panel, [&] {
        removedFirst = d->getParent() == nullptr;
        next = DialogBase::create();
        director()->getRunningScene()->addChild(next);
    });
    advance(0.2);
    EXPECT_EQ(d->getParent(), _scene.get());
    advance(0.1);
    EXPECT_TRUE(removedFirst);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->getParent(), _scene.get());
    // The new dialog is live: it answers the back key.
    dispatcher()->dispatchBackKey();
    EXPECT_EQ(next->getParent(), nullptr);
}

TEST(TentBlurTest, OnePixelImpulseSpreadsWithTheTentWeights) {
    const int size = 41, c = 20;
    std::vector<uint8_t> px(size * size * 4, 0);
    px[(c * size + c) * 4 + 3] = 255;
    engine::Texture2D src(size, size, px);
    TentBlur blur;
    const auto offs = blur.offsets();
    ASSERT_EQ(offs, (std::vector<int>{-15, -12, -9, -6, -3, 0, 3, 6, 9, 12}));
    auto out = blur.apply(src, size, size);
    ASSERT_TRUE(out);
    // Output p samples p + offset; only p = c - offset meets the impulse.
    for (int ox : offs)
        for (int oy : offs) {
            const int w = (15 - std::abs(ox)) * (15 - std::abs(oy));
            const int expect = static_cast<int>((255LL * w + 5625 / 2) / 5625);
            EXPECT_EQ(out->getPixel(c - ox, c - oy).a, expect) << ox << "," << oy;
        }
    // The peak is the centre weight, 225 of 5625.
    EXPECT_EQ(out->getPixel(c, c).a, 10);
    // Pixels that no offset reaches stay empty.
    EXPECT_EQ(out->getPixel(c - 1, c).a, 0);
    EXPECT_EQ(out->getPixel(c + 15, c).a, 0);
}

TEST(TentBlurTest, PlainColourStaysTheSame) {
    std::vector<uint8_t> px;
    for (int i = 0; i < 9; ++i) px.insert(px.end(), {10, 20, 30, 255});
    engine::Texture2D src(3, 3, px);
    auto out = TentBlur{}.apply(src, 6, 6);
    EXPECT_EQ(out->getPixel(5, 0), engine::Color4B(10, 20, 30, 255));
}

// The two passes, holding only the rows the window needs, give what the 100
// samples of the tent give, at the source's size, stretched and shrunk.
TEST(TentBlurTest, TheTwoPassesEqualTheFullTentAtAnySize) {
    const int sw = 37, sh = 23;
    std::vector<uint8_t> px;
    uint32_t seed = 12345;
    for (int i = 0; i < sw * sh * 4; ++i) {
        seed = seed * 1103515245u + 12345u;
        px.push_back(static_cast<uint8_t>(seed >> 16));
    }
    const engine::Texture2D src(sw, sh, px);
    const TentBlur blur;
    const auto offs = blur.offsets();
    const std::pair<int, int> sizes[] = {{sw, sh}, {80, 61}, {11, 7}, {1, 1}};
    for (const auto& [w, h] : sizes) {
        const auto out = blur.apply(src, w, h);
        ASSERT_TRUE(out);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int cx = std::min(sw - 1, static_cast<int>((x + 0.5) * sw / w));
                const int cy = std::min(sh - 1, static_cast<int>((y + 0.5) * sh / h));
                int64_t acc[4] = {0, 0, 0, 0}, total = 0;
                for (int oy : offs)
                    for (int ox : offs) {
                        const int64_t wt = int64_t{blur.weight(ox)} * blur.weight(oy);
                        const auto c = src.getPixel(std::clamp(cx + ox, 0, sw - 1), std::clamp(cy + oy, 0, sh - 1));
                        acc[0] += c.r * wt, acc[1] += c.g * wt, acc[2] += c.b * wt, acc[3] += c.a * wt;
                        total += wt;
                    }
                const auto got = out->getPixel(x, y);
                const engine::Color4B expect(
                    static_cast<uint8_t>((acc[0] + total / 2) / total), static_cast<uint8_t>((acc[1] + total / 2) / total),
                    static_cast<uint8_t>((acc[2] + total / 2) / total), static_cast<uint8_t>((acc[3] + total / 2) / total));
                ASSERT_EQ(got, expect) << w << "x" << h << " at " << x << "," << y;
            }
    }
}

using SceneBaseTest = ScreenFixture;

TEST_F(SceneBaseTest, BackgroundIsABlurredWindowSizedCopyFlipped) {
    _runtime->configMgr().setBoolConfig(ConfigBoolValues::CONFIG_BOOL_SHOW_ANIMATION, true);
    auto page = SceneBase::create();
    EXPECT_EQ(page->getName(), "SceneBase");
    ASSERT_TRUE(page->background());
    EXPECT_EQ(page->getChildren().front().get(), page->background().get());
    EXPECT_TRUE(page->background()->isFlippedY());
    // The placeholder image is narrower than the window: stretched to it.
    EXPECT_EQ(page->background()->getContentSize(), director()->getWinSize());
}

// The page has no animation of its own, but both calls keep their promise:
// the entry callback runs, and the close callback runs after the removal.
TEST_F(SceneBaseTest, EnterAndCloseCallTheirCallbacks) {
    auto page = SceneBase::create();
    _scene->addChild(page);
    std::vector<std::string> calls;
    page->showEnterAnimation(page, [&] { calls.push_back("entered"); });
    page->runCloseAnimationAndRemove(page, [&] { calls.push_back(page->getParent() ? "closed early" : "closed"); });
    EXPECT_EQ(page->getParent(), nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"entered", "closed"}));
}

TEST_F(SceneBaseTest, TheBlurredBackgroundShowsTheRightWayUp) {
    _runtime->configMgr().setBoolConfig(ConfigBoolValues::CONFIG_BOOL_SHOW_ANIMATION, true);
    // A narrow hall background with a different shade on every row, so that
    // a picture shown upside down cannot pass.
    std::vector<uint8_t> px;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 4; ++x) px.insert(px.end(), {static_cast<uint8_t>(30 * y), 0, 0, 255});
    const engine::Texture2D source(4, 8, px);
    engine::TextureCache::getInstance()->addTexture("images/Hall3/bg.png", std::make_shared<engine::Texture2D>(source));
    auto page = SceneBase::create();
    const auto win = director()->getWinSize();
    const int w = static_cast<int>(win.width), h = static_cast<int>(win.height);
    auto screen = engine::RenderTexture::create(w, h);
    screen->beginWithClear(0, 0, 0, 0);
    screen->drawNode(*page);
    screen->end();
    // What the page shows is the weighted mean of the stretched source.
    const auto expect = TentBlur{}.apply(source, w, h);
    for (int y = 0; y < h; y += 7) {
        ASSERT_EQ(screen->getPixel(w / 2, y), expect->getPixel(w / 2, y)) << y;
    }
    EXPECT_LT(screen->getPixel(w / 2, 0).r, screen->getPixel(w / 2, h - 1).r);
}

TEST_F(SceneBaseTest, TheAddinBackgroundIsUsedOnlyWithoutAnimationAndWhenPresent) {
    const engine::Size addin(2000, 1000);  // wider than the window: kept at its own size
    const auto win = director()->getWinSize();
    struct Case {
        bool animation, addinPresent;
        engine::Size shown;
    } cases[] = {
        {true, true, win},
        {false, true, addin},
        {false, false, win},
    };
    for (const auto& c : cases) {
        auto* cache = engine::TextureCache::getInstance();
        cache->removeAllTextures();
        std::filesystem::remove_all(_root / "res" / "images" / "addin");
        if (c.addinPresent) {
            writeRes("images/addin/hall/bg.png", "png");
            cache->addTexture("images/addin/hall/bg.png",
                              std::make_shared<engine::Texture2D>("images/addin/hall/bg.png", 2000, 1000));
        }
        _runtime->configMgr().setBoolConfig(ConfigBoolValues::CONFIG_BOOL_SHOW_ANIMATION, c.animation);
        auto page = SceneBase::create();
        ASSERT_TRUE(page->background());
        EXPECT_EQ(page->background()->getContentSize(), c.shown) << c.animation << c.addinPresent;
    }
}

}  // namespace
}  // namespace hall::test
