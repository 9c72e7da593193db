#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "baohuang/models/GameEventEnum.h"
#include "baohuang/models/core/GameShare.h"
#include "baohuang/views/CardViewEx.h"
#include "baohuang/views/GameChatLayer.h"
#include "baohuang/views/PlayerInfoLayer.h"
#include "baohuang/views/SeatRules.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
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

// What a player reads at each seat stands clear of everything else drawn
// there: names, role badges, remaining-card counts, chat bubbles, pass images
// and faces, and the own role caption clear of the hand. A badge and a caption
// sit on their own face's edge by design.
TEST_P(TableLayoutTest, NamesBadgesCountsBubblesAndPassImagesNeverOverlap) {
    auto chat = baohuang::GameChatLayer::create();
    scene->addChild(chat, 4);
    std::vector<uint8_t> hand;
    for (int suit : {0x10, 0x20, 0x30})
        for (int v = 1; v <= 11; ++v) hand.push_back(static_cast<uint8_t>(suit | v));
    startRound(hand, 1);
    advance(3.5);  // the deal
    layer->handCardView()->setSelectCard({hand.front(), hand.back()});

    // The longest quick phrase, as a bubble at every seat; the longest name a seat shows.
    std::string phrase;
    for (int n = 1; !baohuang::GameShare::chatStringAt(n).empty(); ++n)
        if (baohuang::GameShare::chatStringAt(n).size() > phrase.size())
            phrase = std::string(baohuang::GameShare::chatStringAt(n));
    for (int chair = 0; chair < 5; ++chair)
        baohuang::postEvent(baohuang::GameEvents::E_GAME_USER_CHAT, baohuang::UserChatPayload{phrase, chair});
    const std::string longName = baohuang::seat::seatName("皇帝保镖反贼平民独");

    struct Box {
        std::string what;
        int view;
        engine::Rect rect;
    };
    std::vector<Box> boxes;
    const auto add = [&](const std::string& what, int view, const std::shared_ptr<engine::Node>& n) {
        ASSERT_TRUE(n) << what << view;
        n->setVisible(true);
        boxes.push_back({what, view, worldRect(*n)});
    };
    for (int v = 0; v < 5; ++v) {
        const std::string n = std::to_string(v);
        auto panel = seats->rootNode()->seekByName("Panel_" + n);
        auto name = std::dynamic_pointer_cast<engine::ui::Text>(panel->seekByName("name_" + n));
        ASSERT_TRUE(name);
        name->setString(longName);
        add("name", v, name);
        add("face", v, panel->seekByName("headBg" + n));
        add("badge", v, panel->seekByName("img_state"));
        add("caption", v, panel->seekByName("img_juese_zi"));
        if (v != 0) add("count", v, panel->seekByName("img_remain_" + n));
        add("pass", v, layer->passImage(v));
        add("bubble", v, chat->rootNode()->seekByName("chat_pao" + n));
    }
    for (const auto& e : layer->handCardView()->entries()) boxes.push_back({"card", 0, worldRect(*e.sprite)});

    const auto byDesign = [](const Box& a, const Box& b) {
        if (a.view != b.view) return false;
        const auto onFace = [](const Box& x, const Box& y) {
            return y.what == "face" && (x.what == "badge" || x.what == "caption");
        };
        return onFace(a, b) || onFace(b, a) || (a.what == "card" && b.what == "card");
    };
    for (size_t i = 0; i < boxes.size(); ++i) {
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const auto& a = boxes[i];
            const auto& b = boxes[j];
            if (byDesign(a, b)) continue;
            // Touching edges do not hide anything.
            const engine::Rect inner{a.rect.origin.x + 1, a.rect.origin.y + 1, a.rect.size.width - 2,
                                     a.rect.size.height - 2};
            EXPECT_FALSE(inner.intersectsRect(b.rect))
                << a.what << a.view << " [" << a.rect.origin.x << "," << a.rect.origin.y << " " << a.rect.size.width
                << "x" << a.rect.size.height << "] over " << b.what << b.view << " [" << b.rect.origin.x << ","
                << b.rect.origin.y << " " << b.rect.size.width << "x" << b.rect.size.height << "]";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, TableLayoutTest,
                         ::testing::Values(engine::Size(1280, 720), engine::Size(1364, 768)));

}  // namespace
