/*
 * Drives a real CardViewEx inside an engine scene with synthetic touches and checks which cards
 * end up selected, raised, tinted and placed where. A typical test deals a hand with setCards,
 * sends touches through the Director's dispatcher and then reads the view's entries. The view
 * draws from the CardViewExLogic singleton, so a few checks look at that model directly. Selection
 * events reaching a listener layer and recorded sound effects are counted as side results of a
 * gesture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "baohuang/Loader.h"
#include "baohuang/models/DebugLog.h"
#include "baohuang/models/GameEventEnum.h"
#include "baohuang/views/CardViewEx.h"
#include "engine/2d/Layer.h"
#include "engine/2d/Scene.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Offscreen.h"
#include "support/LevelCards.h"

namespace baohuang {
namespace {

using namespace levelcards;
using engine::Vec2;
using Touch = engine::EventTouch::EventCode;

// The fixture sheet's cards are 100 x 140.
constexpr float W = 100, Hgt = 140;
constexpr const char* kSheet = "hand/card-test.plist";
const Vec2 kOrigin(100, 50);  // where the hand sits in the scene

// gtest builds a new fixture object for each test, so `posts` starts at 0 every time.
class HandViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::resetInstance();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        engine::FileUtils::getInstance().addSearchPath(std::string(VESK_SOURCE_DIR "/tests/fixtures/"), true);
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet));
        vesk().release();
        engine::AudioEngine::getInstance().clearCalls();
        listener = engine::Layer::create();
        scene->addChild(listener);
        addEvent(GameEvents::E_SELECTED_CARD, listener.get(), [this](engine::EventCustom*) { ++posts; });
        view = CardViewEx::create();
        // With the anchor at the lower left corner, a hand point becomes a scene point by adding
        // kOrigin, which touch() relies on.
        view->setAnchorPoint(Vec2(0, 0));
        view->setPosition(kOrigin);
        scene->addChild(view, 1);
        view->setMaxWidth(1364);
        view->prefix(kSheet);
        view->setRenderStyle(1);
    }
    void TearDown() override {
        view.reset();
        listener.reset();
        scene.reset();
        vesk().release();
        engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
        engine::Director::destroyInstance();
    }

    void touch(Touch phase, float x, float y) {
        engine::Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, kOrigin + Vec2(x, y));
    }
    void tap(float x, float y) {
        touch(Touch::BEGAN, x, y);
        touch(Touch::ENDED, x, y);
    }
    // There is a single MOVED straight to the end point, so the cards in between count only if the
    // view tests the whole line.
    void sweep(float x1, float x2, float y) {
        touch(Touch::BEGAN, x1, y);
        touch(Touch::MOVED, x2, y);
        touch(Touch::ENDED, x2, y);
    }
    std::vector<bool> selected() const {
        std::vector<bool> out;
        for (const auto& e : view->entries()) out.push_back(e.status);
        return out;
    }
    std::vector<float> heights() const {
        std::vector<float> out;
        for (const auto& e : view->entries()) out.push_back(e.sprite->getPositionY());
        return out;
    }
    // `slot` counts from 1. Reading red alone is enough here: 255 is untinted and 128 is greyed.
    uint8_t tintOf(int slot) const { return view->entries()[static_cast<size_t>(slot - 1)].sprite->getColor().r; }
    int soundsPlayed() const {
        int n = 0;
        for (const auto& c : engine::AudioEngine::getInstance().calls())
            if (c.op == "playEffect" && c.path == "sound/selectcard.mp3") ++n;
        return n;
    }

    std::shared_ptr<engine::Scene> scene;
    std::shared_ptr<engine::Layer> listener;
    std::shared_ptr<CardViewEx> view;
    int posts = 0;
};

// Five cards side by side: slots 1..5 at x 0, 100, ... 400.
const Cards kFive{D(3), S(2), D(1), SJ, S(3)};  // [SJ] [S2] [D1] [D3 S3]

// Card codes are a suit base plus the face value: 66 is 64 + 2, 49 is 48 + 1, 19 is 16 + 3. The
// two ranks above the ace, and of the two threes, 19 comes before 67. `idx` counts from 1 and
// equals the z-order, so a card further right lies on top.
TEST_F(HandViewTest, LaysOutTheModelInRunningOrder) {
    view->setCards(Cards{19, 66, 110, 49, 94, 67}, kSheet);
    const auto& e = view->entries();
    ASSERT_EQ(e.size(), 6u);
    const Cards order{110, 94, 66, 49, 19, 67};
    for (size_t i = 0; i < e.size(); ++i) {
        EXPECT_EQ(e[i].card, order[i]);
        EXPECT_EQ(e[i].idx, static_cast<int>(i + 1));
        EXPECT_FLOAT_EQ(e[i].sprite->getPositionX(), static_cast<float>(i) * W);
        EXPECT_EQ(e[i].sprite->getLocalZOrder(), static_cast<int>(i + 1));
    }
    EXPECT_EQ(view->getContentSize().width, 6 * W);
    // The file name carries the card code as two lower-case hex digits: 110 is 6e.
    EXPECT_EQ(view->getCardRes(110), "hand/card-test/card_6e.png");
    EXPECT_EQ(view->getCardRes(0x1A), "hand/card-test/card_1a.png");
    // The face sits on the blank at the inner offsets.
    ASSERT_EQ(e[0].sprite->getChildrenCount(), 1u);
    EXPECT_EQ(e[0].sprite->getChildren()[0]->getPosition(), Vec2(6, 6));
}

// Cards share maxWidth - 70. When n cards need more, neighbours overlap by (n * 100 - available) /
// (n - 1): 33 cards at 1364 give 2006 / 32 = 62.6875, so the step is 37.3125 and the last card
// runs from 1194 to 1294. Twelve cards need 1200 and stay side by side. A maximum of 150 leaves
// 80, less than one card, so nothing overlaps.
TEST_F(HandViewTest, OverlapFormula) {
    struct Row {
        int cards;
        float maxWidth;
        float offset, width;
    } rows[] = {
        {5, 1364, 0, 500},
        {12, 1364, 0, 1200},
        {33, 1364, (3300.0f - 1294) / 32, 1294},
        {14, 1364, (1400.0f - 1294) / 13, 1294},
        // One card, or a width in which not even one card fits: no overlap.
        {1, 50, 0, 100},
        {3, 0, 0, 300},
        {3, 150, 0, 300},
    };
    Cards pool;
    for (int pack = 0; pack < 2; ++pack)
        for (int s : {16, 32, 48, 64})
            for (int v = 1; v <= 13; ++v) pool.push_back(static_cast<uint8_t>(s + v));
    for (const auto& r : rows) {
        view->setMaxWidth(r.maxWidth);
        view->setCards(Cards(pool.begin(), pool.begin() + r.cards), kSheet);
        EXPECT_FLOAT_EQ(view->offsetX, r.offset) << r.cards << " cards in " << r.maxWidth;
        EXPECT_FLOAT_EQ(view->getContentSize().width, r.width) << r.cards << " cards in " << r.maxWidth;
        const auto& last = view->entries().back();
        EXPECT_FLOAT_EQ(last.sprite->getPositionX() + W, r.width);
    }
    // An empty list is a hand without cards and wipes the view; std::nullopt leaves the drawn hand
    // alone.
    view->setCards(Cards{}, kSheet);
    EXPECT_TRUE(view->entries().empty());
    EXPECT_EQ(view->getContentSize().width, 0);
}

TEST_F(HandViewTest, TapTogglesRaisesAndTints) {
    view->setCards(kFive, kSheet);
    tap(250, 70);
    EXPECT_EQ(selected(), (std::vector<bool>{false, false, true, false, false}));
    EXPECT_EQ(heights(), (std::vector<float>{0, 0, 30, 0, 0}));
    EXPECT_EQ(tintOf(3), 128);
    EXPECT_EQ(tintOf(2), 255);
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(soundsPlayed(), 1);
    EXPECT_EQ(view->getSelectCard(), (std::pair<Cards, Indices>{{D(1)}, {3}}));

    // The raised card is hit where it now stands.
    tap(250, 160);
    // y 160 is above a card at rest (0 to 140) but inside the raised one (30 to 170).
    EXPECT_EQ(selected(), std::vector<bool>(5, false));
    EXPECT_EQ(heights(), std::vector<float>(5, 0));
    EXPECT_EQ(tintOf(3), 255);
    EXPECT_EQ(posts, 2);
}

// Covered cards are drawn only as far as they show, and the picture is the
// same as with every card drawn whole: a full fanned hand of the table's own
// card sheet (rounded corners) with a raised, greyed card and a card on the move.
TEST_F(HandViewTest, DrawingOnlyTheShownPartsOfCoveredCardsChangesNoPixel) {
    constexpr const char* kTableSheet = "baohuang/images/card/card-52801.plist";
    engine::FileUtils::getInstance().addSearchPath(std::string(VESK_SOURCE_DIR "/res/"), false);
    ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kTableSheet));
    scene->addChild(engine::LayerColor::create(engine::Color4B(20, 110, 60, 255)), -10);
    Cards pool;
    for (int s : {16, 32, 48, 64})
        for (int v = 1; v <= 13; ++v) pool.push_back(static_cast<uint8_t>(s + v));
    view->setCards(Cards(pool.begin(), pool.begin() + 33), kTableSheet);
    ASSERT_EQ(view->entries()[0].sprite->getContentSize().width, 120);
    // Cards 120 wide overlap by 2666 / 32 = 83.3125, a step of 36.6875. The fifth starts at 146.75
    // and the sixth at 183.4375, so x 160 falls on the visible strip of the fifth.
    tap(160, 70);  // raises and greys the fifth card
    ASSERT_EQ(heights()[4], 30);
    // Slot 21 leaves its regular place, so the strips shown around it differ from what the even
    // layout would give.
    view->entries()[20].sprite->setPositionX(view->entries()[20].sprite->getPositionX() + 11);
    auto picture = [&](bool cull) {
        view->setCoveredChildrenMargin(cull ? std::optional<float>(CardViewEx::kCoverMargin) : std::nullopt);
        engine::OffscreenTarget target(*engine::Director::getInstance()->getOpenGLView());
        // EXPECT is used because ASSERT_* returns without a value, which does not compile in a
        // lambda returning one.
        EXPECT_TRUE(target.isValid());
        target.render(*scene);
        std::vector<engine::Color4B> px;
        for (int y = 0; y < target.getHeight(); ++y)
            for (int x = 0; x < target.getWidth(); ++x) px.push_back(target.getPixel(x, y));
        return px;
    };
    const auto whole = picture(false), culled = picture(true);
    ASSERT_EQ(whole.size(), culled.size());
    size_t differing = 0;
    for (size_t i = 0; i < whole.size(); ++i)
        differing += whole[i].r != culled[i].r || whole[i].g != culled[i].g || whole[i].b != culled[i].b;
    EXPECT_EQ(differing, 0u);
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kTableSheet);
}

TEST_F(HandViewTest, TheTopCardIsHitWhereCardsOverlap) {
    view->setMaxWidth(370);  // avail 300: five cards step 50
    view->setCards(kFive, kSheet);
    ASSERT_FLOAT_EQ(view->offsetX, 50);
    // The slots start at 0, 50, 100, 150 and 200. x 120 lies in slot 2 (50 to 150) and slot 3 (100
    // to 200), and the upper card wins.
    EXPECT_EQ(view->hitSlot(Vec2(120, 70)), 3);
    EXPECT_EQ(view->hitSlot(Vec2(100, 0)), 3);  // edges belong to the card
    EXPECT_EQ(view->hitSlot(Vec2(300, 140)), 5);
    EXPECT_EQ(view->hitSlot(Vec2(301, 70)), 0);
    EXPECT_EQ(view->hitSlot(Vec2(10, 141)), 0);
}

TEST_F(HandViewTest, SweepTogglesEveryCardUnderTheLine) {
    view->setCards(kFive, kSheet);
    // Slot 2 is selected beforehand to show that a sweep inverts each card: slots 1, 3 and 4 go on
    // while slot 2 goes off.
    view->setSelectCard({S(2)});
    sweep(50, 350, 70);
    EXPECT_EQ(selected(), (std::vector<bool>{true, false, true, true, false}));
    EXPECT_EQ(heights(), (std::vector<float>{30, 0, 30, 30, 0}));
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(soundsPlayed(), 1);
    // A sweep from right to left reaches the same cards.
    sweep(350, 50, 70);
    EXPECT_EQ(selected(), (std::vector<bool>{false, true, false, false, false}));
}

// While the finger moves, touchSprites and the tint are only a preview. What is toggled follows
// from the start and end points, so cards passed on a detour stay unmarked.
TEST_F(HandViewTest, SmallMovesChangeNeitherPreviewNorMarks) {
    view->setCards(kFive, kSheet);
    touch(Touch::BEGAN, 50, 70);
    EXPECT_EQ(tintOf(1), 128);
    touch(Touch::MOVED, 70, 70);  // 20 px: ignored
    EXPECT_EQ(tintOf(1), 128);
    EXPECT_EQ(view->touchSprites, (std::vector<int>{1}));
    touch(Touch::MOVED, 171, 70);  // 121 px on: previews cards 1 and 2
    EXPECT_EQ(tintOf(1), 128);
    EXPECT_EQ(tintOf(2), 128);
    EXPECT_EQ(tintOf(3), 255);
    EXPECT_EQ(view->touchSprites, (std::vector<int>{1, 2}));
    touch(Touch::MOVED, 185, 70);  // 14 px from the last acted-on point
    // The point is kept in hand coordinates, 171 and not the dispatched 271, and an ignored move
    // does not replace it.
    EXPECT_EQ(view->_pre_touch.x, 171);
    // A move that ends back on the first card leaves only it toggled.
    touch(Touch::ENDED, 60, 70);
    EXPECT_EQ(selected(), (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(tintOf(2), 255);
}

TEST_F(HandViewTest, ATouchOnNoCardClearsAndPostsAndIsNotClaimed) {
    view->setCards(kFive, kSheet);
    tap(50, 70);
    ASSERT_EQ(posts, 1);
    touch(Touch::BEGAN, 50, 200);
    EXPECT_EQ(selected(), std::vector<bool>(5, false));
    EXPECT_EQ(heights(), std::vector<float>(5, 0));
    EXPECT_EQ(posts, 2);
    // The touch went on; its end does not reach the hand.
    touch(Touch::ENDED, 50, 70);
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(selected(), std::vector<bool>(5, false));
    // Even with nothing selected the event is posted.
    touch(Touch::BEGAN, 600, 70);
    // x 600 is past the last card's edge at 500. Misses post without a sound; the one sound is the
    // tap's.
    EXPECT_EQ(posts, 3);
    EXPECT_EQ(soundsPlayed(), 1);
}

TEST_F(HandViewTest, TouchOffPassesThroughAndCancelTogglesNothing) {
    view->setCards(kFive, kSheet);
    view->setTouchEnabled(false);
    tap(50, 70);
    EXPECT_EQ(posts, 0);
    EXPECT_EQ(selected(), std::vector<bool>(5, false));
    view->setTouchEnabled(true);
    touch(Touch::BEGAN, 50, 70);
    touch(Touch::CANCELLED, 50, 70);
    EXPECT_EQ(selected(), std::vector<bool>(5, false));
    EXPECT_EQ(tintOf(1), 255);
}

TEST_F(HandViewTest, SetSelectCardPicksEqualCardsInSlotOrder) {
    view->setCards(Cards{C(7), D(9), C(7), C(7)}, kSheet);  // 1 D9, 2..4 C7
    // Two C7 are asked for, so the first two matching slots are taken and the third stays down.
    // S(1) is not in the hand and is skipped.
    view->setSelectCard({C(7), C(7), S(1)});
    EXPECT_EQ(selected(), (std::vector<bool>{false, true, true, false}));
    EXPECT_EQ(heights(), (std::vector<float>{0, 30, 30, 0}));
    EXPECT_EQ(tintOf(2), 128);
    EXPECT_EQ(posts, 0);
    // An empty request keeps the selection, while a non-empty one replaces it.
    view->setSelectCard({});
    EXPECT_EQ(selected(), (std::vector<bool>{false, true, true, false}));
    view->setSelectCard({D(9)});
    EXPECT_EQ(selected(), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(heights(), (std::vector<float>{30, 0, 0, 0}));
    // Drawing again clears the selection, even for the same cards.
    view->setCards(Cards{C(7), D(9), C(7), C(7)}, kSheet);
    EXPECT_EQ(view->getSelectCard(), (std::pair<Cards, Indices>{}));
    view->setCards(std::nullopt, kSheet);
    EXPECT_EQ(view->entries().size(), 4u);
}

TEST_F(HandViewTest, LockedCardsIgnoreTouches) {
    view->setCards(kFive, kSheet);
    // setSelectCard1 marks the card without raising it, and with `true` the later tap neither
    // unmarks nor moves it.
    view->setSelectCard1({D(1)}, true);
    tap(250, 70);
    EXPECT_TRUE(view->entries()[2].status);
    EXPECT_EQ(heights()[2], 0);
}

TEST_F(HandViewTest, WrappersDrawTheModelAgain) {
    view->setCards(Cards{S(9), S(8), S(7), S(6), S(5), D(3)}, kSheet);
    EXPECT_EQ(view->nextThs(), (Indices{1, 2, 3, 4, 5}));
    EXPECT_EQ(selected(), (std::vector<bool>{true, true, true, true, true, false}));
    // nextThs marks the cards but leaves them at rest height, unlike setSelectCard.
    EXPECT_EQ(heights(), std::vector<float>(6, 0));
    view->shootSelectCard();
    // Playing removes the five marked cards and also drops the model's stored straight flushes,
    // which were built for the old hand.
    ASSERT_EQ(view->entries().size(), 1u);
    EXPECT_EQ(view->entries()[0].card, D(3));
    EXPECT_FALSE(CardViewExLogic::instance().thsDatas);

    view->setCards(Cards{D(7), C(7), S(7), H(7), D(9)}, kSheet);  // 1 D9, 2..5 sevens
    EXPECT_FALSE(view->arrange());
    view->setSelectCard({D(7), C(7), S(7), H(7)});
    EXPECT_TRUE(view->arrange());
    EXPECT_EQ(CardViewExLogic::instance().cardDatas, (CardViewExLogic::Groups{{D(7), C(7), S(7), H(7)}, {D(9)}}));
    EXPECT_EQ(view->entries()[0].card, D(7));
    // Index 1 removes the first card; 9 is past the end and is ignored.
    view->removeByIndices({1, 9});
    EXPECT_EQ(view->entries().size(), 4u);
    view->removeByCards({D(9)});
    EXPECT_EQ(view->entries().size(), 3u);
}

// In this style entries() follows the drawing order, so within a column the last card of the group
// comes first, 2 * 36 = 72 up, and a card's place in entries() can differ from its `idx`.
TEST_F(HandViewTest, VerticalStyleColumns) {
    view->setCards(Cards{D(5), C(5), S(5), D(9)}, kSheet);  // groups [D9] [D5 C5 S5]
    view->setRenderStyle(0);
    const auto& e = view->entries();
    ASSERT_EQ(e.size(), 4u);
    // Slot 1 is the nine; the fives' column stacks upwards, first card at the bottom, drawn last.
    struct Row {
        uint8_t card;
        int idx;
        float x, y;
    } rows[] = {{D(9), 1, 0, 0}, {S(5), 4, 100, 72}, {C(5), 3, 100, 36}, {D(5), 2, 100, 0}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(e[i].card, rows[i].card) << i;
        EXPECT_EQ(e[i].idx, rows[i].idx) << i;
        EXPECT_EQ(e[i].sprite->getPosition(), Vec2(rows[i].x, rows[i].y)) << i;
    }
    EXPECT_EQ(view->getContentSize().width, 2 * W);
    // The bottom card of a column covers the ones above it where they overlap.
    EXPECT_EQ(view->hitSlot(Vec2(150, 50)), 4);
    // hitSlot returns the 1-based place in entries(), not `idx`. The fives cover y 0 to 140, 36 to
    // 176 and 72 to 212: at 50 the D5 wins as place 4 although its idx is 2, and at 200 only the
    // S5 remains, place 2.
    EXPECT_EQ(view->hitSlot(Vec2(150, 200)), 2);

    tap(150, 50);  // the five of diamonds
    EXPECT_TRUE(e[3].status);
    EXPECT_FALSE(e[2].status);
    for (size_t i = 1; i < 4; ++i) EXPECT_TRUE(e[i].hit) << i;
    EXPECT_FALSE(e[0].hit);
    // Raised positions are reached over time in this style, so the clock advances before they are
    // read.
    engine::Director::getInstance()->step(0.3f);
    EXPECT_EQ(e[1].sprite->getPositionY(), 72 + 18);

    view->restatus();
    engine::Director::getInstance()->step(0.3f);
    for (const auto& c : e) {
        EXPECT_FALSE(c.status);
        EXPECT_FALSE(c.hit);
        EXPECT_EQ(c.sprite->getPosition(), c.rest);
    }
    EXPECT_TRUE(view->reCardView());
    EXPECT_TRUE(view->vert_up);
    view->setRenderStyle(1);
    EXPECT_EQ(e.size(), 4u);
    EXPECT_EQ(view->entries()[1].card, D(5));
}

TEST_F(HandViewTest, HandIsLoggedOnlyAtDebugLevel) {
    setDebugLogging(false);
    engine::LogCapture log;
    view->setCards(kFive, kSheet);
    tap(50, 70);
    view->shootSelectCard();
    for (const auto& line : log.lines()) EXPECT_EQ(line.find("[94"), std::string::npos) << line;
    EXPECT_FALSE(log.contains("CardViewExLogic"));
}

// A rectangle is given by two opposite corners in either order, and one shared corner point counts
// as overlap. The second case is a cross: x 5 to 6, y -5 to 20 runs through the square although
// neither has a corner inside the other. The last two miss by 1, first in x and then in y.
TEST(HandViewStatic, RectanglesOverlap) {
    EXPECT_TRUE(CardViewEx::OOB(0, 0, 10, 10, 10, 10, 20, 20));
    EXPECT_TRUE(CardViewEx::OOB(10, 10, 0, 0, 5, 20, 6, -5));
    EXPECT_FALSE(CardViewEx::OOB(0, 0, 10, 10, 11, 0, 20, 10));
    EXPECT_FALSE(CardViewEx::OOB(0, 0, 10, 10, 0, 11, 10, 20));
}

}  // namespace
}  // namespace baohuang
