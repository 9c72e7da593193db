// The play layer rebuilt from a scene packet after a re-init.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "baohuang/models/pkui/OutCardView.h"
#include "baohuang/views/CardViewEx.h"
#include "baohuang/views/GameAniLayer.h"
#include "baohuang/views/GameClockNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Slider.h"
#include "native/AppDelegateBase.h"
#include "engine/ui/Text.h"
#include "baohuang/models/VoiceModule.h"
#include "baohuang/views/GameScene.h"
#include "engine/event/Event.h"
#include "engine/event/EventDispatcher.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"
#include "native/ConfigMgr.h"
#include "native/Defines.h"
#include "native/MessageBoxLayer.h"
#include "support/PlayLayerFixture.h"
#include "support/PlayLayerTest.h"

namespace {

using baohuang::GameOpcode;
using testsupport::kHand;
using testsupport::PlayLayerTest;

// The scene packet of a table in the out-card scene, with me on chair 2.
struct OutCardScene {
    // Indexed by chair, as are the counts and rows in packet(); element 2 is my own seat.
    std::array<bool, 5> tuoGuan{};
    int cur = 2;
    int king = 1;
    // 65535 equals no chair, so packet() then sends all five rows empty, whatever table holds, and
    // the seat on turn has a free lead.
    int turnWin = 65535;
    std::vector<uint8_t> table;  // the play to beat, by turnWin
    std::vector<uint8_t> myHand;
    int leftTime = 12;

    // The body is a bare run of values, so the order and width of the fields are the whole
    // contract with the reader. My hand size overwrites counts[2] so that the count agrees with
    // the cards sent, and only the row of chair turnWin carries the table's cards. With an empty
    // table GetCardType is skipped and a default info goes out.
    native::ClientPacket packet() const {
        testsupport::Body b;
        b.u32(100).u16(30).u32(0).u16(30).b(false).u32(600).u32(0).u16(10).u16(10).u16(10).i32x5({});
        b.bx5(tuoGuan).u16(king).u16(cur).u16(king);
        baohuang::CardTypeInfo info;
        if (!table.empty()) baohuang::GameLogic::GetCardType(table, info);
        b.info(info.keyCount, info.keyValue, info.jokerCount, info.topJoker).u16(turnWin).cards(myHand);
        std::array<int, 5> counts{20, 20, 20, 20, 20};
        counts[2] = static_cast<int>(myHand.size());
        b.u16x5(counts);
        for (int c = 0; c < 5; ++c) b.cards(c == turnWin ? table : std::vector<uint8_t>{});
        b.u8x5({}).u8x5({}).b(false).b(false).u16(3).u16(leftTime).bx5({}).bx5({});
        return b.packet(0);
    }
};

class RestoreTest : public PlayLayerTest {
protected:
    // Can be called again on a layer already in play, which is how a reconnect is staged.
    void reinit(const OutCardScene& s) {
        client->DeliverScenePacket(baohuang::GameShare::GAME_SCENE_OUT_CARD, s.packet());
        step(0);
    }
};

TEST_F(RestoreTest, AReInitInTheOutCardSceneBringsBackTheHandTheRowsAndTheTurn) {
    OutCardScene s;
    s.turnWin = 1;
    s.table = {0x18};
    s.myHand = kHand;
    reinit(s);
    EXPECT_EQ(layer->handCardView()->entries().size(), kHand.size());
    const int view = client->chairToView(1);
    EXPECT_TRUE(layer->outCardView(view)->isVisible());
    EXPECT_EQ(layer->outCardView(view)->getAllCards().size(), s.table.size());
    EXPECT_TRUE(shown("btn_tip"));
    EXPECT_TRUE(shown("btn_noout"));
    EXPECT_EQ(layer->clock()->surplusSec(), 12);
    EXPECT_EQ(layer->clock()->getPosition(), layer->rowPoint(0));
    // The restored turn runs out: pass, auto-play asked, controls down.
    client->ClearRequests();
    // Half a second past the 12 s of leftTime. A restored turn that expires takes its controls
    // down at once, while the fresh turns in play_layer_test.cpp keep theirs until the server
    // answers.
    advance(12.5);
    std::vector<int> subs;
    for (const auto& x : sent()) subs.push_back(x.sub);
    EXPECT_EQ(subs, (std::vector<int>{GameOpcode::SUB_C_PASS, GameOpcode::SUB_C_DELEGATE}));
    EXPECT_FALSE(shown("btn_tip"));
    EXPECT_FALSE(layer->isOutCardTime());

    // Another seat on turn: its clock with the left time, my controls down.
    TearDown();
    // s keeps its hand and table, so the chair on turn is all that differs from the first half.
    SetUp();
    s.cur = 4;
    reinit(s);
    EXPECT_FALSE(shown("btn_tip"));
    EXPECT_EQ(layer->clock()->getPosition(), layer->rowPoint(client->chairToView(4)));
    EXPECT_EQ(layer->clock()->surplusSec(), 12);
}

TEST_F(RestoreTest, AutoPlayResumesAfterAReInitWithTheHandOfTheLatestOne) {
    OutCardScene s;
    s.tuoGuan[2] = true;
    s.cur = 2;
    s.turnWin = 65535;  // I lead
    s.myHand = {0x13, 0x23, 0x1D};
    s.leftTime = 25;
    reinit(s);
    EXPECT_FALSE(shown("btn_noout"));
    // The step armed by the first init is still waiting when the second init replaces the hand. It
    // falls due 3 s after the first init, which the 1 s here and the 2.1 s below just pass.
    advance(1);
    // A second init (a reconnect) with the hand the server now holds.
    s.myHand = {0x1D, 0x2D, 0x1A};
    reinit(s);
    client->ClearRequests();
    advance(2.1);  // the first step is due
    auto out = sent();
    ASSERT_EQ(out.size(), 1u) << "one answer for the turn";
    EXPECT_EQ(out[0].sub, GameOpcode::SUB_C_OUT_CARD);
    std::vector<std::vector<uint8_t>> lead;
    // The expected lead comes from the second hand, so a step that had kept the first one would be
    // caught.
    baohuang::GameLogic::PromptOutCard(s.myHand, {}, lead);
    auto cards = cardsOf(out[0]);
    std::sort(cards.begin(), cards.end());
    std::sort(lead[0].begin(), lead[0].end());
    EXPECT_EQ(cards, lead[0]);
    // Now 4.1 s after the second init, a step of its own would have come due as well. The total
    // must stay at one.
    advance(2);
    EXPECT_EQ(sent().size(), 1u);
}

}  // namespace
