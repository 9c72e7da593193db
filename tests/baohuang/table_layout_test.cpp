#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "baohuang/views/CardViewEx.h"
#include "baohuang/views/PlayerInfoLayer.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/ui/Button.h"
#include "support/PlayLayerFixture.h"

namespace {

using testsupport::PlayLayerFixture;

// A full hand with a hint raised, in the windows players use: the raised
// cards stay clear of the turn buttons and of the own seat, so their ranks
// and suits show whole.
class TableLayoutTest : public PlayLayerFixture, public ::testing::WithParamInterface<engine::Size> {
protected:
    void SetUp() override {
        PlayLayerFixture::SetUp();
        engine::Director::getInstance()->getOpenGLView()->setFrameSize(GetParam().width, GetParam().height);
        // The card sheet as the table scene loads it, so the cards have their size.
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(baohuang::GameInfoLayer::kHandSheet);
        seats = baohuang::PlayerInfoLayer::create();
        scene->addChild(seats, 2);
        mount();
        layer->setHandCardLayout(seats->getHandCardPanel());
        step(0);
    }
    void TearDown() override {
        seats.reset();
        engine::Director::getInstance()->getOpenGLView()->setFrameSize(1364, 768);
        PlayLayerFixture::TearDown();
    }
    static engine::Rect worldRect(const engine::Node& n) {
        const auto box = n.getBoundingBox();
        const auto* parent = n.getParent();
        const auto a = parent ? parent->convertToWorldSpace(box.origin) : box.origin;
        const auto b = parent ? parent->convertToWorldSpace({box.getMaxX(), box.getMaxY()})
                              : engine::Vec2{box.getMaxX(), box.getMaxY()};
        return {a.x, a.y, b.x - a.x, b.y - a.y};
    }
    std::vector<std::pair<std::string, engine::Rect>> obstacles() const {
        std::vector<std::pair<std::string, engine::Rect>> out;
        for (const char* name : {"btn_noout", "btn_tip", "btn_outcard"}) {
            auto b = layer->rootNode()->seekByName(name);
            if (b && b->isVisible()) out.emplace_back(name, worldRect(*b));
        }
        out.emplace_back("Panel_0", worldRect(*seats->rootNode()->seekByName("Panel_0")));
        return out;
    }

    std::shared_ptr<baohuang::PlayerInfoLayer> seats;
};

TEST_P(TableLayoutTest, RaisedCardsOfAFullHandStayClearOfTheButtonsAndTheOwnSeat) {
    // 33 cards, highest first so the hint lies at both ends of the fan.
    std::vector<uint8_t> hand;
    for (int suit : {0x10, 0x20, 0x30})
        for (int v = 1; v <= 11; ++v) hand.push_back(static_cast<uint8_t>(suit | v));
    struct Case {
        const char* name;
        std::vector<uint8_t> table;  // empty: I lead
    };
    for (const auto& c : {Case{"leading", {}}, Case{"following", {0x19}}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        startRound(hand, c.table.empty() ? kMe : 1);
        if (!c.table.empty()) play(1, c.table);
        advance(3.5);  // the deal
        // Every card raised: a hint's cards can stand anywhere in the fan.
        auto& view = *layer->handCardView();
        view.setSelectCard(hand);
        ASSERT_EQ(view.getSelectCard().first.size(), hand.size());
        const auto blocks = obstacles();
        ASSERT_GE(blocks.size(), 3u);
        for (const auto& e : view.entries()) {
            const auto card = worldRect(*e.sprite);
            for (const auto& [name, r] : blocks)
                EXPECT_FALSE(card.intersectsRect(r))
                    << "card " << int(e.card) << " at " << card.origin.x << "," << card.getMaxY() << " under " << name
                    << " from " << r.origin.y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, TableLayoutTest,
                         ::testing::Values(engine::Size(1280, 720), engine::Size(1364, 768)));

}  // namespace
