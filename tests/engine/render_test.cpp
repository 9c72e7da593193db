#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "EngineFixture.h"
#include "TempDir.h"
#include "engine/2d/Layer.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Fonts.h"
#include "engine/render/Offscreen.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

using engine::Color4B;
using engine::Vec2;

namespace {

// A PNG whose left half and right half have their own colours, with a
// border of `border` pixels in a third colour.
std::string writePng(const std::string& path, int w, int h, Color4B left, Color4B right, int border = 0,
                     Color4B edge = Color4B::BLACK) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color4B c = x < w / 2 ? left : right;
            if (x < border || y < border || x >= w - border || y >= h - border) c = edge;
            auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return path;
}

bool near(const Color4B& a, const Color4B& b, int tol = 6) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

std::string str(const Color4B& c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

const Color4B RED(255, 0, 0, 255), GREEN(0, 255, 0, 255), BLUE(0, 0, 255, 255), YELLOW(255, 255, 0, 255);

class RenderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _paths = engine::FileUtils::getInstance().getSearchPaths();
        engine::FileUtils::getInstance().addSearchPath(dir.path(), true);
    }
    void TearDown() override {
        engine::FileUtils::getInstance().setSearchPaths(_paths);
        EngineTest::TearDown();
    }
    // A picture made for the test, by the name the nodes use.
    std::string png(const std::string& name, int w, int h, Color4B left, Color4B right, int border = 0,
                    Color4B edge = Color4B::BLACK) {
        writePng(dir.file(name), w, h, left, right, border, edge);
        return name;
    }
    // The colour at a design point (y up) of the last render.
    Color4B at(float x, float y) const {
        return target->getPixel(static_cast<int>(x), target->getHeight() - 1 - static_cast<int>(y));
    }
    void render() {
        target = std::make_unique<engine::OffscreenTarget>(*director->getOpenGLView());
        ASSERT_TRUE(target->isValid());
        target->render(*scene);
    }
    enginetest::TempDir dir;
    std::unique_ptr<engine::OffscreenTarget> target;
    std::vector<std::string> _paths;
};

}  // namespace

TEST_F(RenderTest, TargetHasTheFrameSizeAndTheClearColour) {
    render();
    EXPECT_EQ(target->getWidth(), 1364);
    EXPECT_EQ(target->getHeight(), 768);
    EXPECT_TRUE(near(at(5, 5), Color4B::BLACK));
}

TEST_F(RenderTest, ColourLayersImagesAndTransformsLandWhereTheNodesAre) {
    const std::string png = this->png("halves.png", 40, 20, RED, BLUE);
    auto layer = engine::LayerColor::create(GREEN, 100, 50);
    layer->setPosition(10, 10);
    scene->addChild(layer);

    auto plain = engine::Sprite::create(png);
    ASSERT_NE(plain, nullptr);
    plain->setPosition(300, 300);  // anchor in the middle: covers 280..320 x 290..310
    scene->addChild(plain);

    auto mirrored = engine::Sprite::create(png);
    mirrored->setFlippedX(true);
    mirrored->setPosition(400, 300);
    scene->addChild(mirrored);

    auto turned = engine::Sprite::create(png);
    turned->setRotation(90);  // clockwise: the left half ends on top
    turned->setPosition(500, 300);
    scene->addChild(turned);

    auto big = engine::Sprite::create(png);
    big->setScale(3);
    big->setAnchorPoint(Vec2::ZERO);
    big->setPosition(600, 100);  // covers 600..720 x 100..160
    scene->addChild(big);
    render();

    struct Case {
        const char* what;
        float x, y;
        Color4B expect;
    } cases[] = {
        {"layer inside", 50, 30, GREEN},
        {"left of layer", 5, 30, Color4B::BLACK},
        {"sprite left half", 290, 300, RED},
        {"sprite right half", 310, 300, BLUE},
        {"flipped left half", 390, 300, BLUE},
        {"flipped right half", 410, 300, RED},
        {"rotated top", 500, 310, RED},
        {"rotated bottom", 500, 290, BLUE},
        {"scaled left", 620, 130, RED},
        {"scaled right", 700, 130, BLUE},
        {"beyond scaled", 730, 130, Color4B::BLACK},
    };
    for (const auto& c : cases) EXPECT_TRUE(near(at(c.x, c.y), c.expect)) << c.what << ": " << str(at(c.x, c.y));
}

TEST_F(RenderTest, OpacityAndColourCascadeToChildren) {
    auto parent = engine::Node::create();
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    scene->addChild(parent);
    auto child = engine::LayerColor::create(Color4B::WHITE, 100, 100);
    parent->addChild(child);
    parent->setOpacity(128);
    parent->setColor(engine::Color3B(255, 0, 0));
    render();
    EXPECT_TRUE(near(at(50, 50), Color4B(128, 0, 0, 255), 3)) << str(at(50, 50));
}

TEST_F(RenderTest, ClippingPanelsAndClippingNodesCutTheirChildren) {
    auto panel = engine::ui::Layout::create();
    panel->setContentSize(engine::Size(100, 100));
    panel->setPosition(100, 100);
    panel->setClippingEnabled(true);
    panel->addChild(engine::LayerColor::create(GREEN, 400, 400));
    scene->addChild(panel);

    auto stencil = engine::DrawNode::create();
    stencil->drawSolidRect(Vec2(0, 0), Vec2(50, 50), Color4B::WHITE);
    auto clip = engine::ClippingNode::create(stencil);
    clip->setPosition(600, 100);
    clip->addChild(engine::LayerColor::create(BLUE, 300, 300));
    scene->addChild(clip);
    render();

    EXPECT_TRUE(near(at(150, 150), GREEN));
    EXPECT_TRUE(near(at(250, 150), Color4B::BLACK)) << "beyond the panel";
    EXPECT_TRUE(near(at(150, 250), Color4B::BLACK)) << "above the panel";
    EXPECT_TRUE(near(at(620, 120), BLUE));
    EXPECT_TRUE(near(at(700, 120), Color4B::BLACK)) << "beyond the stencil";
}

TEST_F(RenderTest, ScaleNineKeepsTheBorderWhileStretching) {
    const std::string png = this->png("frame.png", 30, 30, BLUE, BLUE, 10, RED);
    auto nine = engine::ui::ImageView::create(png);
    nine->setScale9Enabled(true);
    nine->setCapInsets(engine::Rect(10, 10, 10, 10));
    nine->ignoreContentAdaptWithSize(false);
    nine->setContentSize(engine::Size(300, 90));
    nine->setAnchorPoint(Vec2::ZERO);
    nine->setPosition(100, 100);
    scene->addChild(nine);

    auto stretched = engine::ui::ImageView::create(png);
    stretched->ignoreContentAdaptWithSize(false);
    stretched->setContentSize(engine::Size(300, 90));
    stretched->setAnchorPoint(Vec2::ZERO);
    stretched->setPosition(100, 300);
    scene->addChild(stretched);
    render();

    EXPECT_TRUE(near(at(105, 145), RED)) << "border column";
    EXPECT_TRUE(near(at(120, 145), BLUE)) << "scale-9 keeps the border 10 wide";
    EXPECT_TRUE(near(at(120, 345), RED)) << "a plain stretch widens it";
}

TEST_F(RenderTest, ScaleNineCellsMeetWithoutASeamOnFractionalEdges) {
    // Default insets are a third of the picture: 860 x 560 puts the cell
    // edges at 286.67 and 186.67, where a seam of the background showed.
    const std::string png = this->png("wide.png", 860, 560, GREEN, GREEN);
    auto nine = engine::ui::ImageView::create(png);
    nine->setScale9Enabled(true);
    nine->ignoreContentAdaptWithSize(false);
    nine->setContentSize(engine::Size(860, 560));
    nine->setPosition(682, 384);
    scene->addChild(nine);
    render();
    int seams = 0;
    for (int x = 260; x < 1100; ++x)
        if (!near(at(static_cast<float>(x), 300), GREEN)) ++seams;
    for (int y = 110; y < 660; ++y)
        if (!near(at(824, static_cast<float>(y)), GREEN) || !near(at(539, static_cast<float>(y)), GREEN)) ++seams;
    for (int x = 260; x < 1100; ++x)
        if (!near(at(static_cast<float>(x), 290), GREEN) || !near(at(static_cast<float>(x), 477), GREEN)) ++seams;
    EXPECT_EQ(seams, 0);
}

TEST_F(RenderTest, ButtonShowsPressedAndDisabledLooks) {
    const std::string png = this->png("btn.png", 60, 30, Color4B(200, 200, 200, 255), Color4B(200, 200, 200, 255));
    auto normal = engine::ui::Button::create(png);
    normal->setPosition(Vec2(100, 100));
    auto pressed = engine::ui::Button::create(png);
    pressed->setPosition(Vec2(200, 100));
    pressed->setHighlighted(true);
    auto disabled = engine::ui::Button::create(png);
    disabled->setPosition(Vec2(300, 100));
    disabled->setBright(false);
    for (auto& b : {normal, pressed, disabled}) scene->addChild(b);
    render();
    const int n = at(100, 100).r, p = at(200, 100).r, d = at(300, 100).r;
    EXPECT_NEAR(n, 200, 3);
    EXPECT_LT(p, n);
    EXPECT_LT(d, p);
}

TEST_F(RenderTest, LabelsLeaveInkInsideTheirBox) {
    if (engine::FontLibrary::getInstance().getFontFile().empty()) GTEST_SKIP() << "no font with Chinese installed";
    auto text = engine::ui::Text::create("HALL 大厅", "", 40);
    text->setAnchorPoint(Vec2::ZERO);
    text->setPosition(100, 100);
    text->setTextColor(YELLOW);
    scene->addChild(text);
    render();
    const auto size = text->getContentSize();
    int ink = 0, outside = 0;
    for (int y = 90; y < 100 + static_cast<int>(size.height) + 10; ++y)
        for (int x = 90; x < 100 + static_cast<int>(size.width) + 30; ++x) {
            const bool inside = x >= 100 && x < 100 + size.width && y >= 98 && y < 102 + size.height;
            if (near(at(static_cast<float>(x), static_cast<float>(y)), YELLOW, 40)) (inside ? ink : outside)++;
        }
    EXPECT_GT(ink, 200);
    EXPECT_EQ(outside, 0);
    // The Chinese half has ink too: a font without those glyphs draws boxes
    // or nothing there.
    int right = 0;
    for (int y = 100; y < 140; ++y)
        for (int x = 100 + static_cast<int>(size.width * 0.6f); x < 100 + size.width; ++x)
            if (near(at(static_cast<float>(x), static_cast<float>(y)), YELLOW, 40)) ++right;
    EXPECT_GT(right, 50);
}

TEST_F(RenderTest, MissingImageIsALabelledBoxNotACrash) {
    auto view = engine::ui::ImageView::create("no/such/picture.png");
    view->ignoreContentAdaptWithSize(false);
    view->setContentSize(engine::Size(120, 60));
    view->setAnchorPoint(Vec2::ZERO);
    view->setPosition(100, 100);
    scene->addChild(view);
    render();
    EXPECT_FALSE(near(at(130, 115), Color4B::BLACK)) << "the box is drawn";
    EXPECT_TRUE(near(at(90, 115), Color4B::BLACK));
    render();  // a second frame is fine too
}

TEST_F(RenderTest, RenderTargetsShowWhatWasDrawnIntoThem) {
    auto rt = engine::RenderTexture::create(64, 32);
    rt->beginWithClear(1, 0, 0, 1);
    auto blue = engine::LayerColor::create(BLUE, 32, 32);
    rt->drawNode(*blue);
    rt->end();
    rt->setPosition(200, 200);  // the sprite's anchor is its lower-left corner
    scene->addChild(rt);
    render();
    EXPECT_TRUE(near(at(210, 210), BLUE)) << str(at(210, 210));
    EXPECT_TRUE(near(at(250, 210), RED)) << str(at(250, 210));
}

TEST_F(RenderTest, ScreenshotIsAPngOfTheFrame) {
    scene->addChild(engine::LayerColor::create(GREEN, 10, 10));
    std::string error;
    const std::string file = dir.file("shot.png");
    ASSERT_TRUE(engine::saveSceneScreenshot(*director, file, &error)) << error;
    SDL_Surface* s = IMG_Load(file.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 1364);
    EXPECT_EQ(s->h, 768);
    SDL_FreeSurface(s);
    EXPECT_FALSE(engine::saveSceneScreenshot(*director, dir.file("no/such/dir/shot.png"), &error));
    EXPECT_FALSE(error.empty());
}

// Screenshots share one target and its images, yet each shows the scene as
// it is: moved nodes, a picture that arrived since, new search folders.
TEST_F(RenderTest, ScreenshotsReuseTheirTargetAndShowTheSceneAsItIsNow) {
    const std::string file = dir.file("shot.png");
    auto pixel = [&](int x, int y) {  // from the top-left of the saved PNG
        SDL_Surface* s = IMG_Load(file.c_str());
        EXPECT_NE(s, nullptr);
        if (!s) return Color4B(0, 0, 0, 0);
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        const auto* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
        const Color4B c(p[0], p[1], p[2], p[3]);
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(s);
        return c;
    };
    auto shoot = [&] {
        std::string error;
        ASSERT_TRUE(engine::saveSceneScreenshot(*director, file, &error)) << error;
    };
    auto layer = engine::LayerColor::create(GREEN, 20, 20);
    layer->setPosition(100, 100);
    scene->addChild(layer);
    auto late = engine::ui::ImageView::create("late.png");
    late->ignoreContentAdaptWithSize(false);
    late->setContentSize(engine::Size(40, 40));
    late->setAnchorPoint(Vec2::ZERO);
    late->setPosition(300, 300);
    scene->addChild(late);
    shoot();
    const int h = 768;
    EXPECT_TRUE(near(pixel(110, h - 1 - 110), GREEN)) << str(pixel(110, h - 1 - 110));
    EXPECT_FALSE(near(pixel(320, h - 1 - 320), YELLOW));

    layer->setPosition(500, 100);
    png("late.png", 40, 40, YELLOW, YELLOW);
    shoot();
    EXPECT_TRUE(near(pixel(110, h - 1 - 110), Color4B::BLACK)) << str(pixel(110, h - 1 - 110));
    EXPECT_TRUE(near(pixel(510, h - 1 - 110), GREEN)) << str(pixel(510, h - 1 - 110));
    EXPECT_TRUE(near(pixel(320, h - 1 - 320), YELLOW)) << "the picture that arrived is drawn";

    // The same name in a folder searched first is another picture.
    enginetest::TempDir other;
    writePng(other.file("late.png"), 40, 40, BLUE, BLUE);
    engine::FileUtils::getInstance().addSearchPath(other.path(), true);
    shoot();
    EXPECT_TRUE(near(pixel(320, h - 1 - 320), BLUE)) << str(pixel(320, h - 1 - 320));
}

// A picture comes out pixel for pixel as SDL_image decodes it, whatever the
// kind of PNG (with alpha, without, partly or wholly see-through): the same
// picture copied by SDL itself from SDL_image's decoding is the reference.
// A cut-off file draws as a missing picture, not as garbage.
TEST_F(RenderTest, PicturesDrawAsSdlImageDecodesThem) {
    struct Case {
        const char* name;
        Uint32 format;
        bool seeThrough;  // alpha varies across the picture
    } cases[] = {
        {"rgba.png", SDL_PIXELFORMAT_RGBA32, true},
        {"opaque-rgba.png", SDL_PIXELFORMAT_RGBA32, false},
        {"rgb.png", SDL_PIXELFORMAT_RGB24, false},
    };
    constexpr int kSide = 48;
    int x = 100;
    for (const Case& c : cases) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32);
        for (int py = 0; py < kSide; ++py)
            for (int px = 0; px < kSide; ++px) {
                auto* p = static_cast<uint8_t*>(s->pixels) + py * s->pitch + px * 4;
                p[0] = static_cast<uint8_t>(px * 5);
                p[1] = static_cast<uint8_t>(py * 5);
                p[2] = static_cast<uint8_t>((px + py) * 3);
                p[3] = c.seeThrough ? static_cast<uint8_t>(px * 255 / (kSide - 1)) : 255;
            }
        SDL_Surface* saved = SDL_ConvertSurfaceFormat(s, c.format, 0);
        IMG_SavePNG(saved, dir.file(c.name).c_str());
        SDL_FreeSurface(saved);
        SDL_FreeSurface(s);
        auto view = engine::ui::ImageView::create(c.name);
        view->ignoreContentAdaptWithSize(false);
        view->setContentSize(engine::Size(kSide, kSide));
        view->setAnchorPoint(Vec2::ZERO);
        view->setPosition(static_cast<float>(x), 200);
        scene->addChild(view);
        x += kSide + 20;
    }
    {
        std::FILE* whole = std::fopen(dir.file("rgba.png").c_str(), "rb");
        ASSERT_TRUE(whole);
        std::vector<char> bytes(4096);
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), whole));
        std::fclose(whole);
        std::FILE* cut = std::fopen(dir.file("cut.png").c_str(), "wb");
        ASSERT_TRUE(cut);
        std::fwrite(bytes.data(), 1, bytes.size() / 2, cut);
        std::fclose(cut);
    }
    render();

    // The reference: SDL's software renderer copying SDL_image's pictures.
    SDL_Surface* ref = SDL_CreateRGBSurfaceWithFormat(0, target->getWidth(), target->getHeight(), 32,
                                                      SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(ref);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    x = 100;
    for (const Case& c : cases) {
        SDL_Surface* decoded = IMG_Load(dir.file(c.name).c_str());
        ASSERT_NE(decoded, nullptr) << c.name;
        SDL_Texture* t = SDL_CreateTextureFromSurface(r, decoded);
        SDL_FreeSurface(decoded);
        SDL_SetTextureBlendMode(t, c.seeThrough ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        const SDL_Rect dst{x, target->getHeight() - 200 - kSide, kSide, kSide};
        SDL_RenderCopy(r, t, nullptr, &dst);
        SDL_DestroyTexture(t);
        x += kSide + 20;
    }
    SDL_RenderPresent(r);
    int differing = 0;
    for (int py = target->getHeight() - 200 - kSide; py < target->getHeight() - 200; ++py)
        for (int px = 100; px < x; ++px) {
            const auto* row = static_cast<const uint8_t*>(ref->pixels) + py * ref->pitch;
            uint32_t v = 0;
            std::memcpy(&v, row + px * 4, 4);
            uint8_t cr, cg, cb, ca;
            SDL_GetRGBA(v, ref->format, &cr, &cg, &cb, &ca);
            const Color4B got = target->getPixel(px, py);
            if (got.r != cr || got.g != cg || got.b != cb) ++differing;
        }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(ref);
    EXPECT_EQ(differing, 0);
    EXPECT_FALSE(target->renderer().hasImage("cut.png"));
    EXPECT_TRUE(target->renderer().hasImage("rgba.png"));
}

TEST_F(RenderTest, TextAtlasDrawsItsGlyphsFromTheSheet) {
    // Three 10 x 10 cells: '0' red, '1' green, '2' blue.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 30, 10, 32, SDL_PIXELFORMAT_RGBA32);
    const Color4B cells[] = {RED, GREEN, BLUE};
    for (int i = 0; i < 3; ++i) {
        const SDL_Rect r{i * 10, 0, 10, 10};
        SDL_FillRect(s, &r, SDL_MapRGBA(s->format, cells[i].r, cells[i].g, cells[i].b, 255));
    }
    IMG_SavePNG(s, dir.file("digits.png").c_str());
    SDL_FreeSurface(s);
    auto atlas = engine::ui::TextAtlas::create("210", "digits.png", 10, 10, "0");
    atlas->setAnchorPoint(Vec2::ZERO);
    atlas->setPosition(100, 100);
    scene->addChild(atlas);
    render();
    EXPECT_TRUE(near(at(105, 105), BLUE)) << str(at(105, 105));
    EXPECT_TRUE(near(at(115, 105), GREEN)) << str(at(115, 105));
    EXPECT_TRUE(near(at(125, 105), RED)) << str(at(125, 105));
}

TEST_F(RenderTest, RenderTargetsDecodeTheImagesDrawnIntoThem) {
    auto sprite = engine::Sprite::create(png("target.png", 8, 4, RED, BLUE));
    ASSERT_NE(sprite, nullptr);
    sprite->setAnchorPoint(Vec2::ZERO);
    auto rt = engine::RenderTexture::create(8, 4);
    rt->beginWithClear(0, 0, 0, 0);
    rt->drawNode(*sprite);
    rt->end();
    EXPECT_EQ(rt->getPixel(1, 1), RED);
    EXPECT_EQ(rt->getPixel(6, 2), BLUE);
}

// A VESK_FONT that names no font (mistyped, or not a font file) gives way to
// the font fontconfig picks, and the log says so, rather than a client
// without text.
TEST(FontSettingTest, AFontSettingThatCannotBeOpenedFallsBackToFontconfigsFont) {
    const std::string found = engine::findChineseFont();
    if (found.empty()) GTEST_SKIP() << "no font with Chinese installed";
    enginetest::TempDir dir;
    const std::string notAFont = dir.file("not-a-font.ttf");
    std::FILE* f = std::fopen(notAFont.c_str(), "w");
    ASSERT_TRUE(f);
    std::fputs("no font here", f);
    std::fclose(f);
    for (const std::string& setting : {dir.file("mistyped.ttf"), notAFont}) {
        SCOPED_TRACE(setting);
        ::setenv("VESK_FONT", setting.c_str(), 1);
        engine::FontLibrary::destroyInstance();
        engine::LogCapture log;
        auto& fonts = engine::FontLibrary::getInstance();
        EXPECT_TRUE(fonts.font(24));
        EXPECT_EQ(fonts.getFontFile(), found);
        int width = 0;
        EXPECT_TRUE(fonts.lineWidth("大厅", 24, &width));
        EXPECT_GT(width, 0);
        EXPECT_TRUE(log.contains("cannot open VESK_FONT " + setting));
        EXPECT_TRUE(log.contains("using " + found + " instead"));
    }
    ::unsetenv("VESK_FONT");
    engine::FontLibrary::destroyInstance();
}

// Every size is the one face sized anew (a Chinese font's tables are loaded
// once, not per size), and a size asked for again measures as it did.
TEST(FontSizesTest, OneFaceServesEverySizeAndEachSizeKeepsItsMetrics) {
    engine::FontLibrary::destroyInstance();
    auto& fonts = engine::FontLibrary::getInstance();
    if (fonts.getFontFile().empty()) GTEST_SKIP() << "no font with Chinese installed";
    const std::string line = "大厅 Hall 123";
    int small = 0, large = 0, smallAgain = 0;
    ASSERT_TRUE(fonts.lineWidth(line, 20, &small));
    TTF_Font* at20 = fonts.font(20);
    const int height20 = TTF_FontHeight(at20);
    ASSERT_TRUE(fonts.lineWidth(line, 40, &large));
    TTF_Font* at40 = fonts.font(40);
    EXPECT_EQ(at40, at20) << "one face for every size";
    EXPECT_GT(TTF_FontHeight(at40), height20 * 3 / 2);
    EXPECT_GT(large, small * 3 / 2);
    EXPECT_LT(large, small * 5 / 2);
    ASSERT_TRUE(fonts.lineWidth(line, 20, &smallAgain));
    EXPECT_EQ(smallAgain, small);
    EXPECT_EQ(TTF_FontHeight(fonts.font(20)), height20);
    engine::FontLibrary::destroyInstance();
}

// Past its budget, a target lets go of the pictures the last frame did not
// draw, the least recently drawn first, and still draws every picture a frame
// asks for, decoding a dropped one again.
TEST_F(RenderTest, ImagesPastTheBudgetGoLeastRecentlyDrawnFirst) {
    const std::string a = png("a.png", 100, 100, RED, RED), b = png("b.png", 100, 100, GREEN, GREEN),
                      c = png("c.png", 100, 100, BLUE, BLUE);
    constexpr size_t kOne = 100 * 100 * 4;
    target = std::make_unique<engine::OffscreenTarget>(*director->getOpenGLView());
    ASSERT_TRUE(target->isValid());
    target->renderer().setImageBudget(2 * kOne);
    auto sprite = engine::Sprite::create(a);
    sprite->setAnchorPoint(Vec2::ZERO);
    sprite->setPosition(10, 10);
    scene->addChild(sprite);
    auto frame = [&](const std::string& picture) {
        sprite->setTexture(picture);
        target->render(*scene);
    };
    struct Step {
        const char* draw;
        size_t keptAfter;  // pictures kept once the frame is drawn
        Color4B shown;
    };
    const Step steps[] = {
        {"a.png", 1, RED},
        {"b.png", 2, GREEN},
        {"c.png", 3, BLUE},   // over budget, but a was drawn two frames ago only now
        {"b.png", 2, GREEN},  // a goes: it is the oldest the last frame did not draw
        {"a.png", 3, RED},    // a is decoded again
        {"b.png", 2, GREEN},  // c goes; b and a stay
    };
    for (const auto& s : steps) {
        frame(s.draw);
        EXPECT_EQ(target->renderer().imageCount(), s.keptAfter) << s.draw;
        EXPECT_TRUE(near(at(50, 50), s.shown)) << s.draw << ": " << str(at(50, 50));
    }
    EXPECT_EQ(target->renderer().imageBytes(), 2 * kOne);
    (void)b;
    (void)c;
}
