#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "baohuang/models/pkui/DLCardView.h"
#include "baohuang/models/pkui/OutCardView.h"
#include "engine/2d/Label.h"
#include "engine/base/Scheduler.h"
#include "support/CardFixture.h"

using baohuang::DLCardView;
using baohuang::OutCardView;
using engine::Vec2;

namespace {

class DLCardViewTest : public testsupport::CardFixture {
protected:
    std::shared_ptr<DLCardView> hand(const std::vector<uint8_t>& cards) {
        auto row = place(DLCardView::create());
        row->setMaxViewWidth(1200);
        row->setMoveAnimationEnable(false);
        row->setCards(cards);
        return row;
    }
    std::shared_ptr<OutCardView> played() {
        auto row = baohuang::createTableRow(baohuang::playedRowSetup(0, 1364));
        scene->addChild(row);
        row->setPosition(origin + Vec2(0, 200));  // 200 above the hand's origin
        return row;
    }
    // The copies a play put into the row, and where each stood when it was
    // removed on landing (the exponential ease ends within a pixel of it).
    static std::vector<std::weak_ptr<baohuang::CardSprite>> copiesOf(const DLCardView& row) {
        std::vector<std::weak_ptr<baohuang::CardSprite>> out;
        for (auto& child : row.getChildren()) {
            auto c = std::dynamic_pointer_cast<baohuang::CardSprite>(child);
            bool own = false;
            for (auto& card : row.getAllCards()) own = own || card == c;
            if (c && !own) out.push_back(c);
        }
        return out;
    }
    std::vector<Vec2> landings(const std::vector<std::weak_ptr<baohuang::CardSprite>>& copies, float* scale = nullptr) {
        std::vector<Vec2> last(copies.size());
        for (int guard = 0; guard < 500; ++guard) {
            bool any = false;
            for (size_t k = 0; k < copies.size(); ++k) {
                auto c = copies[k].lock();
                if (!c || !c->getParent()) continue;
                any = true;
                last[k] = c->getPosition();
                if (scale) *scale = c->getScale();
            }
            if (!any) break;
            director->step(0.0005);
        }
        return last;
    }
    void advance(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.01) director->step(0.01);
    }
};

}  // namespace

TEST_F(DLCardViewTest, TouchingAnUnraisedCardRaisesItsWholeValue) {
    auto row = hand({0x17, 0x27, 0x15, 0x37});
    row->getCardSpxByIndex(3)->setShooted(true);
    tap(onCard(*row, 1));
    EXPECT_EQ(raised(*row), (std::vector<int>{1, 2, 4})) << "the sevens go up, the five comes down";
    EXPECT_EQ(row->getShootedCardsIndex(), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(row->getShootedCardsValue(), (std::vector<uint8_t>{0x17, 0x27, 0x37}));
    EXPECT_EQ(row->getNoShootedCardsValue(), (std::vector<uint8_t>{0x15}));
    const float lineY = row->getCardSpxByIndex(3)->getPositionY();
    EXPECT_FLOAT_EQ(row->getCardSpxByIndex(1)->getPositionY(), lineY) << "the new layout keeps them on the line";

    tap(onCard(*row, 2));
    EXPECT_EQ(raised(*row), (std::vector<int>{1, 4})) << "a raised card is lowered alone";

    auto jokers = hand({0x5F, 0x12, 0x5E, 0x6E, 0x22, 0x13});
    tap(onCard(*jokers, 1));
    EXPECT_EQ(raised(*jokers), (std::vector<int>{1, 2, 3, 4, 5})) << "jokers, the guard and the twos go together";
    EXPECT_FLOAT_EQ(jokers->getShootOffSetStartX(), 54);
}

TEST_F(DLCardViewTest, APlayFliesIntoThePlayedRowAndTheRestSortsByGroupSize) {
    auto out = played();
    auto row = hand({0x19, 0x29, 0x1D, 0x2D, 0x3D, 0x14, 0x15, 0x25});
    row->setOutView(out);

    row->outCards({0x15, 0x25});
    EXPECT_FALSE(row->isTouchEnabled());
    EXPECT_FALSE(out->isVisible());
    EXPECT_FALSE(row->getCardSpxByIndex(7)->isVisible()) << "the played card hides behind its copy";
    const auto copies = copiesOf(*row);
    ASSERT_EQ(copies.size(), 2u);
    float scale = 1;
    const auto land = landings(copies, &scale);
    EXPECT_NEAR(land[0].x, 0, 0.5);
    EXPECT_NEAR(land[1].x, 30, 0.5);
    EXPECT_NEAR(land[0].y, 200, 0.5);
    EXPECT_NEAR(scale, 0.65f, 0.01);
    EXPECT_TRUE(row->isTouchEnabled()) << "the last copy's landing gives touch back";

    advance(0.1);
    EXPECT_TRUE(row->isTouchEnabled());
    EXPECT_TRUE(out->isVisible());
    std::vector<int> shown;
    for (auto& c : out->getAllCards()) shown.push_back(c->getCard());
    EXPECT_EQ(shown, (std::vector<int>{0x15, 0x25}));
    EXPECT_TRUE(out->getCardByIndex(2)->getChildByName("logo"));
    EXPECT_EQ(row->getAllCardsValue(), (std::vector<uint8_t>{0x1D, 0x2D, 0x3D, 0x19, 0x29, 0x14}));
}

TEST_F(DLCardViewTest, FlyOutOffsetsOfOneAndThreeCards) {
    auto out = played();
    for (const auto& [play, want] : std::vector<std::pair<std::vector<uint8_t>, std::vector<float>>>{
             {{0x13}, {0}}, {{0x13, 0x23, 0x33}, {-15, 15, 45}}}) {
        auto row = hand({0x13, 0x23, 0x33, 0x14});
        row->setOutView(out);
        row->outCards(play);
        const auto land = landings(copiesOf(*row));
        ASSERT_EQ(land.size(), want.size());
        for (size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(land[k].x, want[k], 0.5) << play.size() << " cards";
        advance(0.1);
        row->removeFromParent();
    }
}

TEST_F(DLCardViewTest, APlayOfCardsNotInTheHandGivesTouchBackAtOnce) {
    auto row = hand({0x13, 0x23});
    row->outCards({0x1A});
    EXPECT_TRUE(row->isTouchEnabled());
    EXPECT_EQ(row->getCardsCount(), 2);
}

TEST_F(DLCardViewTest, CountLabelsMarkEachRunOnItsLastCard) {
    auto row = hand({0x15, 0x25, 0x35, 0x13});
    row->setCardLogo();
    auto label = [&](int i) {
        auto l = std::dynamic_pointer_cast<engine::LabelAtlas>(row->getCardSpxByIndex(i)->getChildByName("logo"));
        return l ? l->getString() : std::string("-");
    };
    EXPECT_EQ(label(1), "-");
    EXPECT_EQ(label(2), "-");
    EXPECT_EQ(label(3), "3");
    EXPECT_EQ(label(4), "1");
    row->setCardLogo();
    int logos = 0;
    for (auto& child : row->getCardSpxByIndex(3)->getChildren()) logos += child->getName() == "logo";
    EXPECT_EQ(logos, 1) << "labels are replaced, not stacked";
    row->clearCardLogo();
    EXPECT_EQ(label(3), "-");
}

TEST_F(DLCardViewTest, TheDealShowsOneCardEveryFiftiethOfASecond) {
    std::vector<uint8_t> cards;
    for (int i = 0; i < 33; ++i) cards.push_back(static_cast<uint8_t>(0x11 + i % 13));
    auto row = hand(cards);
    row->dealCards();
    auto shown = [&] {
        int n = 0;
        for (auto& c : row->getAllCards()) n += c->isVisible();
        return n;
    };
    EXPECT_EQ(shown(), 0);
    advance(0.05);
    EXPECT_EQ(shown(), 1);
    advance(1.58);  // 1.63 s
    EXPECT_EQ(shown(), 32);
    EXPECT_TRUE(row->isDealing());
    advance(0.03);  // 1.66 s
    EXPECT_EQ(shown(), 33);
    EXPECT_FALSE(row->isDealing());
    EXPECT_FALSE(row->isScheduled(DLCardView::DEAL_TIMER));
}

TEST_F(DLCardViewTest, TheDealTimerDiesWithItsRow) {
    auto row = hand({0x13, 0x23, 0x33, 0x14});
    row->dealCards();
    advance(0.05);
    const size_t entries = director->getScheduler()->entryCount();
    row->removeFromParent();
    EXPECT_LT(director->getScheduler()->entryCount(), entries);
    std::weak_ptr<DLCardView> gone = row;
    row.reset();
    EXPECT_TRUE(gone.expired());
    advance(0.3);  // nothing left to tick

    auto empty = hand({});
    empty->dealCards();
    EXPECT_FALSE(empty->isDealing());
}

TEST_F(DLCardViewTest, RemovalsAndSelections) {
    auto row = hand({0x15, 0x25, 0x16, 0x15});
    row->removeCardsByValue({0x15});
    EXPECT_EQ(row->getAllCardsValue(), (std::vector<uint8_t>{0x25, 0x16, 0x15}));
    EXPECT_EQ(row->getCardSpxByIndex(3)->getIndex(), 3);

    auto found = row->getCardsByValue(std::vector<uint8_t>{0x15, 0x16, 0x1A});
    ASSERT_EQ(found->size(), 2u);
    row->removeCards(*found);
    EXPECT_EQ(row->getAllCardsValue(), (std::vector<uint8_t>{0x25}));

    auto more = hand({0x15, 0x25, 0x16});
    more->getCardSpxByIndex(1)->setShooted(true);
    more->getCardSpxByIndex(3)->setShooted(true);
    EXPECT_EQ(more->getShootedCardCount(), 2);
    more->removeShootedCards();
    EXPECT_EQ(more->getAllCardsValue(), (std::vector<uint8_t>{0x25}));

    more->setAllCardsDisabled();
    EXPECT_FALSE(more->getCardSpxByIndex(1)->getCanSellect());
    more->setAllCardsabled();
    EXPECT_TRUE(more->getCardSpxByIndex(1)->getCanSellect());
    EXPECT_FALSE(more->getCardSpxByIndex(1)->getDisabled());
    EXPECT_FLOAT_EQ(more->getNoShootOffSetStartX(), 60);
}
