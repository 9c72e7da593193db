// The card rows as drawn: a table with the hand, the played rows and a side
// row, rendered offscreen with the committed sheets. The picture is kept in
// the test temp folder (cards_table.png) for a look.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "baohuang/models/pkui/DLCardView.h"
#include "baohuang/models/pkui/OutCardView.h"
#include "engine/2d/Layer.h"
#include "engine/render/Offscreen.h"
#include "support/CardFixture.h"

namespace {

bool near(const engine::Color4B& c, int r, int g, int b, int tol) {
    return std::abs(c.r - r) <= tol && std::abs(c.g - g) <= tol && std::abs(c.b - b) <= tol;
}

class CardPictureTest : public testsupport::CardFixture {};

}  // namespace

TEST_F(CardPictureTest, FacesShowRankAndSuitInkOnTheWhiteBlank) {
    scene->addChild(engine::LayerColor::create(engine::Color4B(20, 110, 60, 255)), -10);
    auto hand = baohuang::DLCardView::create();
    hand->setMaxViewWidth(1294);
    hand->setMoveAnimationEnable(false);
    hand->setPosition(682, 110);
    scene->addChild(hand);
    std::vector<uint8_t> cards = {0x5F, 0x5E, 0x6E, 0x12, 0x22, 0x11, 0x3D, 0x4C, 0x1B, 0x2A, 0x39, 0x48, 0x17};
    hand->setCards(cards);
    hand->getCardSpxByIndex(4)->setShooted(true);
    hand->getCardSpxByIndex(5)->setShooted(true);

    const float xs[5] = {682, 1200, 1200, 164, 164};
    const float ys[5] = {330, 420, 620, 420, 620};
    for (int v = 0; v < 5; ++v) {
        auto row = baohuang::createTableRow(baohuang::playedRowSetup(v, 1364));
        row->setMoveAnimationEnable(false);
        row->setPosition(xs[v], ys[v]);
        scene->addChild(row);
        row->setCardsValue(std::vector<uint8_t>{static_cast<uint8_t>(0x31 + v), static_cast<uint8_t>(0x41 + v),
                                                static_cast<uint8_t>(0x11 + v)});
    }

    engine::OffscreenTarget target(*director->getOpenGLView());
    ASSERT_TRUE(target.isValid());
    target.render(*scene);
    std::string error;
    const std::string file = ::testing::TempDir() + "cards_table.png";
    ASSERT_TRUE(target.savePng(file, &error)) << error;

    // The own played row: the heart ace's left edge is at 682 - 30 - 36 = 616,
    // its top at 330 + 49 = 379 (from the bottom). Its corner holds red ink,
    // the blank around it is white.
    const int left = 616, top = 768 - 379;
    int red = 0, white = 0;
    for (int y = top + 4; y < top + 44; ++y)
        for (int x = left + 3; x < left + 26; ++x) {
            const auto c = target.getPixel(x, y);
            red += near(c, 205, 20, 30, 60);
            white += near(c, 250, 250, 245, 12);
        }
    EXPECT_GT(red, 40) << "the rank and suit in the corner";
    EXPECT_GT(white, 200) << "the blank card";

    // The spade two's corner on the next card is black.
    int black = 0;
    for (int y = top + 4; y < top + 44; ++y)
        for (int x = left + 33; x < left + 56; ++x) black += near(target.getPixel(x, y), 20, 20, 20, 50);
    EXPECT_GT(black, 40);

    // The table's green shows between the rows.
    EXPECT_TRUE(near(target.getPixel(682, 768 - 500), 20, 110, 60, 4));
}

// The rows draw their covered cards only where they show: the same picture
// as every card drawn whole, raised cards included.
TEST_F(CardPictureTest, CoveredCardsDrawnInPartLeaveThePictureAsItWas) {
    scene->addChild(engine::LayerColor::create(engine::Color4B(20, 110, 60, 255)), -10);
    auto hand = baohuang::DLCardView::create();
    hand->setMaxViewWidth(1294);
    hand->setMoveAnimationEnable(false);
    hand->setPosition(682, 110);
    scene->addChild(hand);
    std::vector<uint8_t> cards;
    for (int s : {0x10, 0x20, 0x30})
        for (int v = 1; v <= 9; ++v) cards.push_back(static_cast<uint8_t>(s + v));
    hand->setCards(cards);
    hand->getCardSpxByIndex(4)->setShooted(true);
    auto row = baohuang::createTableRow(baohuang::playedRowSetup(0, 1364));
    row->setMoveAnimationEnable(false);
    row->setPosition(682, 330);
    scene->addChild(row);
    row->setCardsValue(std::vector<uint8_t>{0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37});
    ASSERT_TRUE(hand->getCoveredChildrenMargin() && row->getCoveredChildrenMargin());

    auto picture = [&](bool cull) {
        for (engine::Node* n : {static_cast<engine::Node*>(hand.get()), static_cast<engine::Node*>(row.get())})
            n->setCoveredChildrenMargin(cull ? std::optional<float>(16) : std::nullopt);
        engine::OffscreenTarget target(*director->getOpenGLView());
        EXPECT_TRUE(target.isValid());
        target.render(*scene);
        std::vector<uint32_t> px;
        for (int y = 0; y < target.getHeight(); ++y)
            for (int x = 0; x < target.getWidth(); ++x) {
                const auto c = target.getPixel(x, y);
                px.push_back(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
            }
        return px;
    };
    const auto whole = picture(false), culled = picture(true);
    ASSERT_EQ(whole.size(), culled.size());
    size_t differing = 0;
    for (size_t i = 0; i < whole.size(); ++i) differing += whole[i] != culled[i];
    EXPECT_EQ(differing, 0u);
}
