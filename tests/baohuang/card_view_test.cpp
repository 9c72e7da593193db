#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "baohuang/models/pkui/CardView.h"
#include "baohuang/models/pkui/OutCardView.h"
#include "engine/2d/Label.h"
#include "engine/base/Log.h"
#include "engine/event/EventListener.h"
#include "support/CardFixture.h"

using baohuang::CardSprite;
using baohuang::CardView;
using baohuang::OutCardView;
using engine::Vec2;

namespace {

constexpr const char* kRows = "baohuang/images/card/card-52803.png";
constexpr const char* kHand = "baohuang/images/card/card-52801.png";

std::vector<uint8_t> codes(int n) {
    std::vector<uint8_t> out;
    for (int i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>(0x11 + (i % 13) + 16 * (i / 13 % 4)));
    return out;
}

class CardViewTest : public testsupport::CardFixture {
protected:
    // A hand-like row: 10 cards squeezed on 600 px, moves at once.
    std::shared_ptr<CardView> handRow(int n = 10) {
        auto row = place(CardView::createWithFile(kHand));
        row->setMaxViewWidth(600);
        row->setMoveAnimationEnable(false);
        row->setCards(codes(n));
        row->setCardShootCallBack([this](bool cleared) { shootCalls.push_back(cleared); });
        return row;
    }
    std::vector<bool> shootCalls;
};

}  // namespace

TEST_F(CardViewTest, ACardShowsItsBlankWithTheFaceAtTheTopLeft) {
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("baohuang/images/card/card-52803.plist");
    auto card = CardSprite::create("baohuang/images/card/card-52803", 110);
    ASSERT_TRUE(card->getSpriteFrame());
    EXPECT_EQ(card->getCardSize(), engine::Size(72, 98));
    EXPECT_EQ(card->getContentSize(), engine::Size(72, 98));
    auto face = std::dynamic_pointer_cast<engine::Sprite>(card->getChildByName(CardSprite::FACE_NAME));
    ASSERT_TRUE(face);
    EXPECT_EQ(face->getSpriteFrame(), engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(
                                          "baohuang/images/card/card-52803/card_6e.png"));
    EXPECT_EQ(face->getAnchorPoint(), Vec2(0, 1));
    EXPECT_EQ(face->getPosition(), Vec2(0, 98));

    // CARD_INVALID shows the face of code 0.
    auto invalid = CardSprite::create("baohuang/images/card/card-52803", 255);
    auto blankFace = std::dynamic_pointer_cast<engine::Sprite>(invalid->getChildByName(CardSprite::FACE_NAME));
    ASSERT_TRUE(blankFace);
    EXPECT_EQ(blankFace->getSpriteFrame(), engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(
                                               "baohuang/images/card/card-52803/card_00.png"));

    engine::LogCapture log;
    auto lost = CardSprite::create("baohuang/images/card/none", 0x11);
    EXPECT_TRUE(log.contains("cannot find cardname: baohuang/images/card/none/poke.png"));
    EXPECT_FALSE(lost->getSpriteFrame());
    EXPECT_FALSE(lost->getChildByName(CardSprite::FACE_NAME));
}

TEST_F(CardViewTest, EverySheetHasAFaceForEveryCardCodeAndTheBacks) {
    auto* cache = engine::SpriteFrameCache::getInstance();
    for (const char* sheet : {"baohuang/images/card/card-52801", "baohuang/images/card/card-52803"}) {
        ASSERT_TRUE(cache->addSpriteFramesWithFile(std::string(sheet) + ".plist")) << sheet;
        std::vector<int> all = {0, 94, 95, 110};
        for (int suit : {16, 32, 48, 64})
            for (int v = 1; v <= 13; ++v) all.push_back(suit | v);
        for (int code : all)
            EXPECT_TRUE(cache->getSpriteFrameByName(baohuang::cardgeo::faceFrame(sheet, code))) << sheet << " " << code;
        EXPECT_TRUE(cache->getSpriteFrameByName(std::string(sheet) + "/poke.png")) << sheet;
        EXPECT_TRUE(cache->getSpriteFrameByName(std::string(sheet) + "/card_back.png")) << sheet;
    }
    ASSERT_TRUE(cache->addSpriteFramesWithFile("baohuang/images/card/card-custom.plist"));
    EXPECT_TRUE(cache->getSpriteFrameByName("baohuang/images/card/card-custom/card_back.png"));
}

TEST_F(CardViewTest, RaiseTintAndMovesOfOneCard) {
    auto row = handRow(3);
    row->setMoveAnimationEnable(true);
    auto card = row->getCardSpxByIndex(2);
    const Vec2 home = card->getPosition();

    card->setShooted(true);
    EXPECT_EQ(card->getDestPosition(), home + Vec2(0, 50));
    EXPECT_TRUE(card->getActionByTag(CardSprite::MOVE_ACTION_TAG)) << "the raise is animated";
    director->step(0.05);
    EXPECT_GT(card->getPositionY(), home.y);
    EXPECT_LT(card->getPositionY(), home.y + 50);
    director->step(0.06);
    EXPECT_EQ(card->getPosition(), home + Vec2(0, 50));
    card->setShooted(true);
    EXPECT_EQ(card->getDestPosition(), home + Vec2(0, 50)) << "raising a raised card does nothing";

    card->setCardColor(engine::Color3B(200, 255, 255));
    card->setSellected(true);
    EXPECT_EQ(card->getColor(), CardSprite::SELECTED_TINT);
    card->setSellected(false);
    EXPECT_EQ(card->getColor(), engine::Color3B(200, 255, 255));
}

TEST_F(CardViewTest, ATapFlipsOneCardAndASlideFlipsItsRange) {
    auto row = handRow();
    tap(onCard(*row, 4));
    EXPECT_EQ(raised(*row), (std::vector<int>{4}));
    EXPECT_EQ(shootCalls, (std::vector<bool>{false}));

    tap(onCard(*row, 4));
    EXPECT_TRUE(raised(*row).empty()) << "a second tap lowers it";

    row->setAllShooted(false);
    row->updateCardsView(false);
    down(onCard(*row, 3));
    move(onCard(*row, 5));
    EXPECT_EQ(row->getCardSpxByIndex(4)->getColor(), CardSprite::SELECTED_TINT) << "the slide's range is previewed";
    move(onCard(*row, 7));
    up(onCard(*row, 7));
    EXPECT_EQ(raised(*row), (std::vector<int>{3, 4, 5, 6, 7}));
    const int stamp = row->getCardSpxByIndex(3)->getShootedOrder();
    for (int i = 3; i <= 7; ++i) {
        EXPECT_EQ(row->getCardSpxByIndex(i)->getShootedOrder(), stamp);
        EXPECT_EQ(row->getCardSpxByIndex(i)->getColor(), engine::Color3B::WHITE) << "untinted at the end";
    }
    EXPECT_EQ(row->getCurrentTouchedIndex(), (std::vector<int>{3, 4, 5, 6, 7}));
    EXPECT_EQ(row->getCurrentShootedIndex().first, (std::vector<int>{3, 4, 5, 6, 7}));
    EXPECT_EQ(row->getShootedCardsIndex().first, (std::vector<int>{3, 4, 5, 6, 7}));
}

TEST_F(CardViewTest, ASlideThatEndsOnAnotherCardWithoutAMoveHitIsATapThere) {
    auto row = handRow();
    down(onCard(*row, 3));
    up(onCard(*row, 8));
    EXPECT_EQ(raised(*row), (std::vector<int>{8})) << "not cards 1..3";
    EXPECT_EQ(row->getCurrentTouchRange(), std::make_pair(8, 8));
}

TEST_F(CardViewTest, SingleTouchCountsANearEndAsATapOnTheBeginCard) {
    auto row = handRow();
    row->setIsSingleTouch(true);
    row->setMaxOffsetX(20);  // strips 20 px wide: a 25 px drift ends on the next card
    row->updateCardsView(false);
    const Vec2 start = onCard(*row, 5);
    down(start);
    up(start + Vec2(25, 0));
    EXPECT_EQ(raised(*row), (std::vector<int>{5}));

    down(onCard(*row, 2));
    move(onCard(*row, 6));
    up(onCard(*row, 6));
    EXPECT_EQ(raised(*row), (std::vector<int>{5})) << "too far for a tap, and single touch never slides";
}

TEST_F(CardViewTest, ATouchOnNoCardLowersEveryCardAndPassesTheTouchOn) {
    auto row = handRow();
    int behind = 0;
    auto back = engine::EventListenerTouchOneByOne::create();
    back->onTouchBegan = [&](engine::Touch*, engine::Event*) { return ++behind, true; };
    dispatcher()->addEventListenerWithFixedPriority(back, 1);

    tap(onCard(*row, 2));
    ASSERT_EQ(raised(*row), (std::vector<int>{2}));
    EXPECT_EQ(behind, 0) << "a touch on a card is claimed";

    tap(Vec2(0, 400));
    EXPECT_TRUE(raised(*row).empty());
    EXPECT_EQ(shootCalls.back(), true);
    EXPECT_EQ(behind, 1) << "a touch on no card is not claimed";

    row->setTouchEnabled(false);
    tap(onCard(*row, 2));
    EXPECT_TRUE(raised(*row).empty());
    EXPECT_EQ(behind, 2) << "with touch off the row claims nothing";
}

TEST_F(CardViewTest, ATapWidensTheCardsAroundItWithoutBadPositions) {
    auto row = handRow();
    const float before = row->getCardSpxByIndex(5)->getPositionX();
    tap(onCard(*row, 4));
    for (int i = 4; i <= 6; ++i) EXPECT_TRUE(row->getCardSpxByIndex(i)->isExpanded()) << i;
    EXPECT_FLOAT_EQ(row->getCardSpxByIndex(5)->getPositionX() - row->getCardSpxByIndex(4)->getPositionX(),
                    row->getExpandWidth());
    EXPECT_NE(row->getCardSpxByIndex(5)->getPositionX(), before);

    // Three widened of four leaves one plain card: a zero step, every position finite.
    auto four = handRow(4);
    four->setMaxViewWidth(200);
    four->updateCardsView(false);
    four->expandCards(1, 3);
    for (int i = 1; i <= 4; ++i) EXPECT_TRUE(std::isfinite(four->getCardSpxByIndex(i)->getPositionX())) << i;
    four->updateCardsView(false);
    for (int i = 1; i <= 4; ++i) EXPECT_FALSE(four->getCardSpxByIndex(i)->isExpanded()) << "a layout clears the marks";
}

TEST_F(CardViewTest, RemovingCardsClosesUpAndKeepsRaisedCardsRaisedOnTheLine) {
    auto row = handRow(6);
    const float lineY = row->getCardSpxByIndex(1)->getPositionY();
    row->getCardSpxByIndex(5)->setShooted(true);
    row->removeCards({2, 9, 3});
    ASSERT_EQ(row->getCardsCount(), 4);
    std::vector<int> idx, card;
    for (int i = 1; i <= 4; ++i) {
        idx.push_back(row->getCardSpxByIndex(i)->getIndex());
        card.push_back(row->getCardSpxByIndex(i)->getCard());
    }
    EXPECT_EQ(idx, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(card, (std::vector<int>{0x11, 0x14, 0x15, 0x16}));
    EXPECT_TRUE(row->getCardSpxByIndex(3)->getShooted());
    EXPECT_FLOAT_EQ(row->getCardSpxByIndex(3)->getPositionY(), lineY);

    row->setCards(std::nullopt);
    EXPECT_EQ(row->getCardsCount(), 0);
    EXPECT_EQ(row->getChildrenCount(), 0u);
}

TEST_F(CardViewTest, ShootedCardsCanBeReadInStampOrder) {
    auto row = handRow(6);
    tap(onCard(*row, 5));
    tap(onCard(*row, 2));
    EXPECT_EQ(row->getShootedCardsIndex(false).first, (std::vector<int>{2, 5}));
    EXPECT_EQ(row->getShootedCardsIndex(true).first, (std::vector<int>{5, 2}));
}

TEST_F(CardViewTest, TheTablePlayedRowsLayOutPerViewSeat) {
    const float screen = 1364;
    struct Case {
        int view;
        float firstX, lastX;
    };
    // Own row centred; right rows end with the last card's right edge on the
    // origin; left rows start with the first card's left edge on it.
    const Case cases[] = {{0, -30, 30}, {1, -96, -36}, {2, -96, -36}, {3, 36, 96}, {4, 36, 96}};
    for (const auto& c : cases) {
        auto row = place(baohuang::createTableRow(baohuang::playedRowSetup(c.view, screen)));
        EXPECT_FALSE(row->isTouchEnabled());
        EXPECT_EQ(row->getMinOffsetX(), 30);
        EXPECT_EQ(row->getMaxOffsetX(), 30);
        row->setCards(std::vector<uint8_t>{0x11, 0x22, 0x33});
        EXPECT_FLOAT_EQ(row->getCardByIndex(1)->getPositionX(), c.firstX) << c.view;
        EXPECT_FLOAT_EQ(row->getCardByIndex(3)->getPositionX(), c.lastX) << c.view;
        EXPECT_FALSE(row->getCardByIndex(1)->getCanSellect());
        EXPECT_TRUE(row->getCardByIndex(1)->getDisabled());

        // A played row keeps to one line however many cards it gets.
        row->setCards(codes(30));
        EXPECT_EQ(row->checkRows(30), 1) << c.view;
    }
}

TEST_F(CardViewTest, TheEndCardSideRowsWrapAtTheirCapacity) {
    auto row = place(baohuang::createTableRow(baohuang::endCardRowSetup(3, 1364)));
    EXPECT_EQ(row->getOutCardDirection(), OutCardView::OUT_CARD_POS_LEFT);
    row->setCards(codes(13));
    EXPECT_EQ(row->checkRows(13), 1) << "a 432 px line takes 13 cards of 72 at 30";
    row->setCards(codes(14));
    ASSERT_EQ(row->checkRows(14), 2);
    for (int i = 1; i <= 14; ++i) {
        auto c = row->getCardByIndex(i);
        EXPECT_FLOAT_EQ(c->getPositionX(), 36 + 30.0f * static_cast<float>((i - 1) % 7)) << i;
        EXPECT_FLOAT_EQ(c->getPositionY(), i <= 7 ? 18 : -18) << i;
    }
    auto own = place(baohuang::createTableRow(baohuang::endCardRowSetup(0, 1364)));
    EXPECT_EQ(own->getMaxViewWidth(), 1064);
    EXPECT_EQ(own->checkRows(33), 1);
}

TEST_F(CardViewTest, PlayedRowsFindCardsByValueAndCountThemOnTheLast) {
    auto row = place(baohuang::createTableRow(baohuang::playedRowSetup(0, 1364)));
    row->setVisible(false);
    row->setCardsValue(std::vector<uint8_t>{0x15, 0x25, 0x15}, Vec2(100, 200));
    EXPECT_TRUE(row->isVisible());
    EXPECT_EQ(row->getPosition(), Vec2(100, 200));
    auto logo = std::dynamic_pointer_cast<engine::LabelAtlas>(row->getCardByIndex(3)->getChildByName("logo"));
    ASSERT_TRUE(logo);
    EXPECT_EQ(logo->getString(), "3");
    EXPECT_EQ(logo->getPosition(), Vec2(5, 5));
    EXPECT_FALSE(row->getCardByIndex(1)->getChildByName("logo"));

    const auto found = row->getCardsByValue(std::vector<uint8_t>{0x15, 0x15, 0x15, 0x25});
    ASSERT_TRUE(found);
    ASSERT_EQ(found->size(), 3u) << "the third 0x15 has no card left";
    EXPECT_EQ((*found)[0], row->getCardByIndex(1));
    EXPECT_EQ((*found)[1], row->getCardByIndex(3));
    EXPECT_FALSE(row->getCardsByValue(std::nullopt));
    EXPECT_EQ(row->getCardsSpriteByValue(0x15)->size(), 2u);

    row->removeCard(1);
    EXPECT_EQ(row->getCardsCount(), 2);
    row->removeCard(7);
    EXPECT_EQ(row->getCardsCount(), 2);
    row->clearCards();
    EXPECT_EQ(row->getCardsCount(), 0);
}
