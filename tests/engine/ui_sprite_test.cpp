/*
 * Checks sprite frames, offscreen drawing, labels, particles, armatures, nested layouts and frame
 * animation by reading back what they leave behind. Frames, animations and armature data live in
 * shared singletons, so a sheet or data file has to be loaded before anything is created from it
 * by name. Drawing tests render nodes into a RenderTexture between begin and end and then compare
 * single pixels. Timed tests move the clock with director->step, and the length of each step picks
 * the moment that is checked.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "TempDir.h"
#include "UiFixture.h"
#include "engine/2d/Animation.h"
#include "engine/2d/Label.h"
#include "engine/2d/Layer.h"
#include "engine/2d/ParticleSystem.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Log.h"
#include "engine/cocostudio/Armature.h"
#include "engine/cocostudio/CSLoader.h"
#include "engine/ui/Helper.h"

using namespace engine;

namespace {
class SpriteTest : public UiTest {
protected:
    // Armature data outlives a single test, and one test expects creation to fail before its file
    // is loaded, so the data is dropped here. The override must still call the base version for
    // the rest of the cleanup.
    void TearDown() override {
        cocostudio::ArmatureDataManager::destroyInstance();
        UiTest::TearDown();
    }
    // Builds a texture of one colour with four bytes per pixel in the order r, g, b, a; 2 by 2
    // gives 16 bytes.
    static std::shared_ptr<Texture2D> solid(int w, int h, Color4B c) {
        std::vector<uint8_t> px;
        for (int i = 0; i < w * h; ++i) px.insert(px.end(), {c.r, c.g, c.b, c.a});
        return std::make_shared<Texture2D>(w, h, std::move(px));
    }
};
}  // namespace

// A sheet with a field of the wrong type is a broken sheet: a log line, and
// none of its frames are added.
TEST_F(SpriteTest, SheetFieldsOfTheWrongTypeRefuseTheWholeSheet) {
    enginetest::TempDir dir;
    FileUtils::getInstance().addSearchPath(dir.path() + "/", true);
    // In the third sheet y.png is valid and only x.png is wrong, which shows that one bad frame
    // discards its good neighbours too. The number 1 does not pass for a boolean.
    const char* sheets[] = {
        R"({"texture": 5, "frames": {"x.png": {"rect": [0, 0, 2, 2]}}})",
        R"({"texture": null, "frames": {"x.png": {"rect": [0, 0, 2, 2]}}})",
        R"({"frames": {"y.png": {"rect": [0, 0, 2, 2]}, "x.png": {"rect": [0, 0, 2, 2], "rotated": 1}}})",
        R"({"frames": {"x.png": {"rect": [0, 0, 2, 2], "rotated": "yes"}}})",
    };
    auto* cache = SpriteFrameCache::getInstance();
    for (const char* sheet : sheets) {
        SCOPED_TRACE(sheet);
        // The sheet is written as bad.json but asked for as bad.plist: the cache reads the JSON
        // file of the same base name. The stream is a temporary, so it is closed at the end of the
        // statement and the text is on disk before the cache reads it.
        std::ofstream(dir.file("bad.json"), std::ios::trunc) << sheet;
        LogCapture logs;
        EXPECT_FALSE(cache->addSpriteFramesWithFile("bad.plist"));
        EXPECT_TRUE(logs.contains("bad.plist"));
        EXPECT_FALSE(cache->getSpriteFrameByName("x.png"));
        EXPECT_FALSE(cache->getSpriteFrameByName("y.png"));
    }
    std::ofstream(dir.file("bad.json"), std::ios::trunc)
        << R"({"frames": {"x.png": {"rect": [0, 0, 2, 2], "rotated": true}}})";
    // The same name loads once its content is right, so the earlier refusals were not remembered.
    EXPECT_TRUE(cache->addSpriteFramesWithFile("bad.plist"));
    ASSERT_TRUE(cache->getSpriteFrameByName("x.png"));
    EXPECT_TRUE(cache->getSpriteFrameByName("x.png")->isRotated());
    cache->removeSpriteFramesFromFile("bad.plist");
}

TEST_F(SpriteTest, SheetFramesKeepTheirOriginalSizeAndMissingFramesAnswerNothing) {
    auto* cache = SpriteFrameCache::getInstance();
    EXPECT_TRUE(cache->addSpriteFramesWithFile("images/cards.plist"));
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded("images/cards.plist"));
    auto frame = cache->getSpriteFrameByName("card/card_6e.png");
    ASSERT_TRUE(frame);
    // The sheet holds an 80x110 piece of an 84x114 picture. Sprites take the original size, not
    // the piece's, as the card below shows.
    EXPECT_EQ(frame->getOriginalSize(), Size(84, 114));
    EXPECT_EQ(frame->getRect(), Rect(80, 0, 80, 110));
    auto card = Sprite::createWithSpriteFrameName("card/poke.png");
    ASSERT_TRUE(card);
    EXPECT_EQ(card->getContentSize(), Size(84, 114));

    LogCapture logs;
    EXPECT_FALSE(cache->getSpriteFrameByName("card/card_ff.png"));
    EXPECT_FALSE(Sprite::createWithSpriteFrameName("card/card_ff.png"));
    EXPECT_TRUE(logs.contains("card/card_ff.png"));
    EXPECT_FALSE(cache->addSpriteFramesWithFile("images/broken.plist"));
    EXPECT_FALSE(cache->addSpriteFramesWithFile("images/none.plist"));
    EXPECT_FALSE(cache->getSpriteFrameByName("a.png"));

    // Frames nobody holds go; held ones stay.
    card.reset();
    auto held = Sprite::createWithSpriteFrameName("card/card_6e.png");
    // This pointer also held card_6e. With it gone the sprite is the only holder outside the
    // cache, so the frame's survival shows that use by a sprite counts. Nothing holds poke.png any
    // more since the card was reset.
    frame.reset();
    cache->removeUnusedSpriteFrames();
    EXPECT_FALSE(cache->getSpriteFrameByName("card/poke.png"));
    EXPECT_TRUE(cache->getSpriteFrameByName("card/card_6e.png"));
    EXPECT_FALSE(Sprite::create("images/missing.png"));
}

TEST_F(SpriteTest, RenderTextureBlendsAMaskAndAnImage) {
    // The round head picture: the mask with (ONE, ZERO), then the picture with (DST_ALPHA, ZERO).
    std::vector<uint8_t> maskPx;
    // The mask is white everywhere; only its alpha differs, 255 in columns 0 and 1 and 0 in
    // columns 2 and 3.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) maskPx.insert(maskPx.end(), {255, 255, 255, static_cast<uint8_t>(x < 2 ? 255 : 0)});
    auto mask = Sprite::createWithTexture(std::make_shared<Texture2D>(4, 4, maskPx));
    auto image = Sprite::createWithTexture(solid(2, 2, Color4B(200, 100, 50, 255)));
    mask->setBlendFunc(BlendFunc{BlendFactor::ONE, BlendFactor::ZERO});
    image->setBlendFunc(BlendFunc{BlendFactor::DST_ALPHA, BlendFactor::ZERO});
    mask->setPosition(2, 2);
    image->setPosition(2, 2);
    // The 2x2 picture has to be doubled to cover the whole 4x4 target.
    image->setScale(2);

    auto rt = RenderTexture::create(4, 4);
    ASSERT_TRUE(rt);
    rt->beginWithClear(0, 0, 0, 0);
    // The mask must come first. (ONE, ZERO) copies it as it is, so its alpha is in the target when
    // the picture is multiplied by it: column 0 has alpha 1 and keeps (200, 100, 50, 255), column
    // 3 has alpha 0 and becomes all zero.
    rt->drawNode(*mask);
    rt->drawNode(*image);
    rt->end();
    EXPECT_EQ(rt->getPixel(0, 0), Color4B(200, 100, 50, 255));
    EXPECT_EQ(rt->getPixel(3, 3), Color4B(0, 0, 0, 0));
    auto shown = rt->getSprite();
    ASSERT_TRUE(shown->getTexture());
    EXPECT_TRUE(shown->isFlippedY());
    // The mask changes only along x, so this pixel is in the kept half whichever way up the rows
    // are stored. The next test settles the row order.
    EXPECT_EQ(shown->getTexture()->getPixel(1, 2), Color4B(200, 100, 50, 255));
    EXPECT_FALSE(RenderTexture::create(0, 10));
}

TEST_F(SpriteTest, ATargetShownThroughItsFlippedSpriteIsTheRightWayUp) {
    auto bottom = LayerColor::create(Color4B(255, 0, 0, 255), 4, 1);  // the bottom row only
    auto rt = RenderTexture::create(4, 4);
    rt->beginWithClear(0, 0, 0, 0);
    rt->drawNode(*bottom);
    rt->end();
    // The target counts rows from the bottom, while its texture holds them the other way round:
    // target row 0 is texture row 3 of 4.
    EXPECT_EQ(rt->getPixel(0, 0), Color4B(255, 0, 0, 255));
    // A GL target's texture is upside down next to an image's.
    EXPECT_EQ(rt->getTexture()->getPixel(0, 3), Color4B(255, 0, 0, 255));
    EXPECT_EQ(rt->getTexture()->getPixel(0, 0), Color4B(0, 0, 0, 0));

    // Runs once with the target's own sprite, which is flipped already, and once with a sprite
    // made by hand from the same texture, which needs the flip set.
    for (auto shown : {rt->getSprite(), Sprite::createWithTexture(rt->getTexture())}) {
        shown->setFlippedY(true);
        // With the anchor at zero the 4x4 sprite starts at the origin and covers the screen
        // exactly.
        shown->setAnchorPoint(Vec2::ZERO);
        auto screen = RenderTexture::create(4, 4);
        screen->beginWithClear(0, 0, 0, 0);
        screen->drawNode(*shown);
        screen->end();
        EXPECT_EQ(screen->getPixel(2, 0), Color4B(255, 0, 0, 255));
        EXPECT_EQ(screen->getPixel(2, 3), Color4B(0, 0, 0, 0));
    }
}

TEST_F(SpriteTest, DrawNodeShapesLandOnTheirPixels) {
    auto d = DrawNode::create();
    d->drawSolidRect(Vec2(0, 0), Vec2(2, 2), Color4B(255, 0, 0, 255));
    // The circle reaches from 4.5 to 7.5 on both axes. The centre of pixel (5, 5) is about 0.7
    // from the middle and inside; that of (3, 3) is about 3.5 away and also beyond the rectangle.
    d->drawSolidCircle(Vec2(6, 6), 1.5f, 0, 16, Color4B(0, 0, 255, 255));
    // A y of 9.5 runs through the middle of pixel row 9 and not along the border between two rows.
    d->drawLine(Vec2(0, 9.5f), Vec2(9, 9.5f), Color4B(0, 255, 0, 255));
    auto rt = RenderTexture::create(10, 10);
    rt->begin();
    rt->drawNode(*d);
    rt->end();
    EXPECT_EQ(rt->getPixel(1, 1), Color4B(255, 0, 0, 255));
    EXPECT_EQ(rt->getPixel(5, 5), Color4B(0, 0, 255, 255));
    EXPECT_EQ(rt->getPixel(4, 9), Color4B(0, 255, 0, 255));
    EXPECT_EQ(rt->getPixel(3, 3), Color4B(0, 0, 0, 0));
    EXPECT_EQ(d->getPrimitives().size(), 3u);
}

TEST_F(SpriteTest, LabelsMeasureByTheFixedMetric) {
    auto l = Label::createWithSystemFont("toast!", "Arial", 28);
    // Six narrow characters at half of 28 each: 6 * 14 = 84.
    EXPECT_EQ(l->getContentSize(), Size(84, 28));
    l->setDimensions(56, 0);
    // A width of 56 holds four characters of 14, so six need two lines of 28. The height of 0
    // leaves the height to the text.
    EXPECT_EQ(l->getContentSize(), Size(56, 56));
    auto a = LabelAtlas::create("12", "tosk/image/atlasFont/card_count_num.png", 16, 26, '0');
    // An atlas label is measured by its glyph cells: two of 16 by 26.
    EXPECT_EQ(a->getContentSize(), Size(32, 26));
}

TEST_F(SpriteTest, ParticleAndArmatureStandInsReportWhatPlays) {
    auto ps = ParticleSystemQuad::create("ui/room_ani_1.plist");
    ASSERT_TRUE(ps);
    EXPECT_EQ(ps->getTextureFile(), "plist/room.png");
    int finished = 0;
    ps->setFinishCallback([&] { ++finished; });
    ps->setAutoRemoveOnFinish(true);
    scene->addChild(ps);
    EXPECT_TRUE(ps->isActive());
    // Half a second outlasts this effect. Finishing calls back once and, with auto-remove on,
    // takes the node out of the scene; the local pointer keeps it readable for the checks.
    director->step(0.5);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(ps->isActive());
    EXPECT_FALSE(ps->getParent());
    EXPECT_FALSE(ParticleSystemQuad::create("ui/none.plist"));

    auto* data = cocostudio::ArmatureDataManager::getInstance();
    // Creating by name fails until the data file has been added, and fails again after it is
    // removed below.
    EXPECT_FALSE(cocostudio::Armature::create("lodingMatchTable"));
    ASSERT_TRUE(data->addArmatureFileInfo("ui/lodingMatchTable.json"));
    auto arm = cocostudio::Armature::create("lodingMatchTable");
    ASSERT_TRUE(arm);
    scene->addChild(arm);
    std::vector<std::pair<cocostudio::MovementEventType, std::string>> seen;
    // The listener is set before playing because one event comes ahead of COMPLETE, and the count
    // of two below includes it.
    arm->getAnimation()->setMovementEventCallFunc([&](cocostudio::Armature*, cocostudio::MovementEventType t,
                                                      const std::string& id) { seen.emplace_back(t, id); });
    EXPECT_TRUE(arm->getAnimation()->playWithIndex(0));
    EXPECT_EQ(arm->getAnimation()->getCurrentMovementID(), "play");
    director->step(1.0);
    EXPECT_FALSE(arm->getAnimation()->isPlaying());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].first, cocostudio::MovementEventType::COMPLETE);
    arm->getAnimation()->play("loop");
    director->step(1.0);
    EXPECT_TRUE(arm->getAnimation()->isPlaying());
    // A looping movement reports the end of a round but goes on playing. The list still holds the
    // earlier events, so only the last one is compared.
    EXPECT_EQ(seen.back().first, cocostudio::MovementEventType::LOOP_COMPLETE);
    data->removeArmatureFileInfo("ui/lodingMatchTable.json");
    EXPECT_FALSE(cocostudio::Armature::create("lodingMatchTable"));
}

TEST_F(SpriteTest, NestedLayoutsBringTheirTimelineUnderTheNodesTag) {
    auto root = CSLoader::createNode("ui/sample_layer.csb");
    ASSERT_TRUE(root);
    scene->addChild(root);
    auto btnAni = ui::Helper::seekNodeByName(root.get(), "btn_ani");
    ASSERT_TRUE(btnAni);
    EXPECT_EQ(btnAni->getTag(), 42);
    EXPECT_EQ(btnAni->getPosition(), Vec2(350, 150));
    // The nested layout's timeline is attached to the node as an action whose tag equals the
    // node's own, 42, so the node's tag is enough to find it. It stays idle until told to play.
    auto action = std::dynamic_pointer_cast<cocostudio::timeline::ActionTimeline>(btnAni->getActionByTag(42));
    ASSERT_TRUE(action);
    EXPECT_FALSE(action->isPlaying());
    action->gotoFrameAndPlay(0, false);
    director->step(0.5);
    // Half a second from frame 0 brings the image to 90 degrees; the tolerance absorbs rounding in
    // the interpolation.
    EXPECT_NEAR(ui::Helper::seekNodeByName(btnAni.get(), "img")->getRotation(), 90, 0.01);
    // A sprite whose picture is missing keeps the layout's size.
    EXPECT_EQ(ui::Helper::seekNodeByName(root.get(), "head_sprite")->getContentSize(), Size(50, 50));
    // A layout that includes itself is refused, not followed forever.
    LogCapture logs;
    EXPECT_FALSE(CSLoader::createNode("ui/loop_a.csb"));
    EXPECT_TRUE(logs.contains("nested too deep"));
}

TEST_F(SpriteTest, AnimateShowsEachFrameForItsDelay) {
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("images/cards.plist"));
    auto anim = Animation::create();
    EXPECT_TRUE(anim->addSpriteFrameWithFileName("card/poke.png"));
    EXPECT_TRUE(anim->addSpriteFrameWithFileName("card/card_6e.png"));
    EXPECT_FALSE(anim->addSpriteFrameWithFileName("card/none.png"));
    anim->setDelayPerUnit(0.2f);
    // The unknown third name added nothing, so two frames of 0.2 last 0.4 seconds.
    EXPECT_FLOAT_EQ(anim->getDuration(), 0.4f);
    auto sprite = Sprite::createWithSpriteFrameName("card/poke.png");
    scene->addChild(sprite);
    auto animate = Animate::create(anim);
    sprite->runAction(animate);
    auto poke = SpriteFrameCache::getInstance()->getSpriteFrameByName("card/poke.png");
    auto guard = SpriteFrameCache::getInstance()->getSpriteFrameByName("card/card_6e.png");
    director->step(0.1);
    // The clock stands at 0.1, within the first frame's 0 to 0.2. The next step brings it to 0.25,
    // in the second frame, and the last to 0.4, the end, where the second frame stays on and the
    // first does not come back.
    EXPECT_EQ(sprite->getSpriteFrame(), poke);
    director->step(0.15);
    EXPECT_EQ(sprite->getSpriteFrame(), guard);
    director->step(0.15);
    EXPECT_EQ(sprite->getSpriteFrame(), guard);
    AnimationCache::getInstance()->addAnimation(anim, "cards");
    EXPECT_EQ(AnimationCache::getInstance()->getAnimation("cards"), anim);
    // Named animations go with the cache; the next getInstance starts an empty one.
    AnimationCache::destroyInstance();
    EXPECT_FALSE(AnimationCache::getInstance()->getAnimation("cards"));
}
