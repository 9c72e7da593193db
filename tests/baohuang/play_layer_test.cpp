/*
 * Drives the play layer from outside: server packets, button handlers and game events go in,
 * fixture time is advanced by hand, and the checks read widgets, sounds and the requests recorded
 * by the client. The first group plays rounds with the user on chair 2, covering turns, hints,
 * time-outs and auto-play. The later group starts from a free table and covers ready, sitting
 * down, fees, changing table, effects, voice and the status display. Tests that loop over cases
 * call TearDown and SetUp themselves, so no case inherits the layer of the one before. Chairs are
 * the server's numbering and views are positions on screen with the user at 0, so expectations
 * must not mix them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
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

using baohuang::GameInfoLayer;
using baohuang::GameOpcode;
using testsupport::kHand;
using testsupport::PlayLayerFixture;
using testsupport::PlayLayerTest;

TEST_F(PlayLayerTest, TheDealLaysOneCardPerTenthOfASecondAndTakesTouchesAfterTheLast) {
    std::vector<uint8_t> hand;
    // The high digit cycles through 1 to 4 and the low one through 1 to 13. As 4 and 13 share no
    // factor, the 33 cards are all different; i = 5 gives 0x26.
    for (int i = 0; i < 33; ++i) hand.push_back(static_cast<uint8_t>(0x10 * (1 + i % 4) + 1 + i % 13));
    feed(testsupport::gameStart(100, 0, hand, {33, 33, 33, 33, 33}));
    auto view = layer->handCardView();
    ASSERT_TRUE(view);
    // 33 ticks of 0.1 s lay the 33 cards, one sound with each. Touches stay off at this point,
    // because it takes one more tick after the last card to turn them on.
    advance(3.3, 0.1);
    EXPECT_EQ(view->entries().size(), 33u);
    EXPECT_EQ(effectCount("sound/assigncard.mp3"), 33);
    EXPECT_FALSE(view->isTouchEnabled());
    advance(0.1, 0.1);  // tick 34, at 3.4 s
    EXPECT_TRUE(view->isTouchEnabled());
    EXPECT_EQ(effectCount("sound/assigncard.mp3"), 33);
}

// The four button states of a turn, each entered by the packets that lead there.
TEST_F(PlayLayerTest, EachTurnSituationHasItsButtonsAndClock) {
    // The expected look of one turn. clock serves two purposes: a positive value is the seconds to
    // read at the user's row, and 0 only says that the clock must stand elsewhere.
    struct Case {
        const char* name;
        std::function<void()> reach;
        bool tip, out, pass, noBigger;
        bool twoButtons;
        int clock;        // seconds of the user's clock, 0: not at the user's row
        bool passAtTipX;  // the pass button stands where tip stands
    };
    // startRound names the chair that leads. Leading leaves no pass to offer, while a play by
    // chair 1 puts the user in the follower's place. When no hint beats that play the turn is cut
    // from 30 to 5 seconds and just the pass button is left.
    const std::vector<Case> cases{
        {"another seat on turn", [this] { startRound(kHand, 1); }, false, false, false, false, false,
         0, false},
        {"leading", [this] { startRound(kHand, 2); }, true, true, false, false, true, 30, false},
        {"following, something beats",
         [this] {
             startRound(kHand, 1);
             play(1, {0x18});
         },
         true, true, true, false, false, 30, false},
        {"following, nothing beats",
         [this] {
             startRound(kHand, 1);
             play(1, {0x5F});
         },
         false, false, true, true, false, 5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.reach();
        EXPECT_EQ(shown("btn_tip"), c.tip);
        EXPECT_EQ(shown("btn_outcard"), c.out);
        EXPECT_EQ(shown("btn_noout"), c.pass);
        EXPECT_EQ(shown("img_noBigger"), c.noBigger);
        // Visible and enabled are separate states: the button appears with the turn but can be
        // pressed only once cards are raised.
        if (c.out) {
            EXPECT_FALSE(widget<engine::ui::Button>("btn_outcard")->isEnabled()) << "nothing is raised yet";
        }
        // With two buttons the whole group moves left by 150, from 682 to 532, to make up for the
        // absent pass button.
        EXPECT_FLOAT_EQ(groupX(), c.twoButtons ? 682 - 150 : 682);
        auto pass = widget<engine::ui::Button>("btn_noout");
        auto tip = widget<engine::ui::Button>("btn_tip");
        // -300 is the pass button's own place inside the group. With tip hidden it takes over
        // tip's x instead, so the position has to be set again on the next turn that shows both.
        EXPECT_FLOAT_EQ(pass->getPositionX(), c.passAtTipX ? tip->getPositionX() : -300);
        if (c.clock) {
            EXPECT_TRUE(layer->clock()->isVisible());
            EXPECT_EQ(layer->clock()->surplusSec(), c.clock);
            EXPECT_EQ(layer->clock()->getPosition(), layer->rowPoint(0));
        } else {
            // Only the position is checked here, since the clock may well be visible at the row of
            // the seat on turn.
            EXPECT_NE(layer->clock()->getPosition(), layer->rowPoint(0));
        }
    }
}

// The hints are worked out once per turn and walked by a press counter. The test covers the walk,
// the wrap after the last hint and the counter's reset when a new turn begins.
TEST_F(PlayLayerTest, TipCyclesThroughTheHintsWrapsAndStartsAgainAtTheNextTurn) {
    startRound(kHand, 1);
    play(1, {0x16});  // a 6: the 7, the 10 and the K beat it
    // Presses only raise cards; the hand and the table stay as they are, so this one list holds
    // for the whole first turn.
    const auto hints = hintsNow();
    ASSERT_GE(hints.size(), 3u);
    auto tip = [&] { layer->onBtnTipClick(); };
    for (size_t i = 0; i < hints.size(); ++i) {
        tip();
        // Two separate checks: the raised cards come out in hand order, and, after sorting, they
        // are exactly the cards of the hint. The first alone would say less about which cards are
        // up.
        EXPECT_EQ(raised(), baohuang::GameLogic::OrderByHand(hints[i], raised())) << "press " << i + 1;
        std::vector<uint8_t> want = hints[i], got = raised();
        std::sort(want.begin(), want.end());
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, want) << "press " << i + 1;
        EXPECT_TRUE(widget<engine::ui::Button>("btn_outcard")->isEnabled());
    }
    tip();  // past the last hint: the first again
    std::vector<uint8_t> first = hints[0], got = raised();
    std::sort(first.begin(), first.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, first);

    // Two presses, then the trick goes round and an equal play reaches me
    // again with the same hand: the first press of the new turn raises the
    // first hint, not the third.
    tip();
    // The wrapped press counted as 1 and the extra one makes 2. A counter carried into the next
    // turn would therefore pick the third hint.
    ASSERT_EQ(layer->promptCount(), 2);
    passBy(2, 1);
    passBy(3, 1);
    passBy(4, 1);
    // INVALID_CHAIR as the winning chair closes the trick, and the last argument gives the next
    // lead to chair 1.
    passBy(0, baohuang::GameClient::INVALID_CHAIR, 1);
    play(1, {0x26}, 2);  // chair 1 leads another 6
    const auto later = hintsNow();
    // A third hint has to exist, or a counter left at 2 could wrap to the first hint and hide the
    // difference.
    ASSERT_GT(later.size(), 2u);
    tip();
    std::vector<uint8_t> want = later[0];
    got = raised();
    std::sort(want.begin(), want.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, want);
}

// The raised cards are the only input to the out button, so the hint is noted before the click and
// compared with the request. Order does not matter, hence the sorting.
TEST_F(PlayLayerTest, OutSendsTheRaisedCardsAndPassSendsAPass) {
    startRound(kHand, 2);
    layer->onBtnTipClick();
    const auto hint = raised();
    layer->onBtnOutCardClick();
    auto s = sent();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].sub, GameOpcode::SUB_C_OUT_CARD);
    auto cards = cardsOf(s[0]), want = hint;
    std::sort(cards.begin(), cards.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(cards, want);

    client->ClearRequests();
    // This is the server's confirmation; the click only sent a request. Chair 3 then has to play
    // and the others pass, because a pass needs a play to refuse: a free lead cannot be passed.
    play(2, hint, 3);
    play(3, {0x2D}, 4);
    passBy(4, 3);
    passBy(0, 3);
    passBy(1, 3, 2);
    layer->onBtnNoOutClick();
    s = sent();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].sub, GameOpcode::SUB_C_PASS);
}

// What a turn that runs out sends: a pass, and the auto-play request when
// something would have beaten the table.
TEST_F(PlayLayerTest, ATurnThatRunsOutPassesAndAsksForAutoPlayWhenItCouldHaveBeaten) {
    // runsOutAfter is the length of the turn: 30 s normally, 5 s when nothing beats the table. The
    // expected requests are compared in order, so the pass must come before the auto-play request.
    struct Case {
        const char* name;
        std::vector<uint8_t> table;  // empty: the user leads
        double runsOutAfter;
        std::vector<int> sends;
        bool tipStaysUp;  // a fresh turn keeps its controls until the server answers
    };
    const std::vector<Case> cases{
        {"something beats", {0x18}, 30, {GameOpcode::SUB_C_PASS, GameOpcode::SUB_C_DELEGATE}, true},
        {"nothing beats", {0x5F}, 5, {GameOpcode::SUB_C_PASS}, false},
        {"leading: the pass is refused", {}, 30, {GameOpcode::SUB_C_DELEGATE}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        startRound(kHand, c.table.empty() ? 2 : 1);
        if (!c.table.empty()) play(1, c.table);
        client->ClearRequests();
        // The two advances straddle the limit. For a 30 s turn nothing may be sent at 29.5 s, and
        // everything must have been sent by 30.5 s.
        advance(c.runsOutAfter - 0.5);
        EXPECT_TRUE(sent().empty());
        advance(1);
        std::vector<int> subs;
        for (const auto& s : sent()) subs.push_back(s.sub);
        EXPECT_EQ(subs, c.sends);
        EXPECT_EQ(shown("btn_tip"), c.tipStaysUp);
        // The expiry only sends requests. No server packet has moved the turn on, so it still
        // counts as the user's.
        EXPECT_TRUE(layer->isOutCardTime());
    }
}

// A step waits 3 s before it answers. It must read the hand when it fires, and it belongs to the
// turn that armed it, so a change of turn has to cancel it.
TEST_F(PlayLayerTest, AnAutoPlayStepLeadsTheFirstHintOfTheHandItFindsAndDiesWithTheTurn) {
    startRound(kHand, 2);
    setTuoGuan(kMe, true);  // turned on while my controls are up
    client->ClearRequests();
    // 2.9 s is just short of the 3 s delay, and the next 0.2 s carries the time past it.
    advance(2.9);
    EXPECT_TRUE(sent().empty());
    advance(0.2);
    auto s = sent();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].sub, GameOpcode::SUB_C_OUT_CARD);
    std::vector<std::vector<uint8_t>> lead;
    // An empty table asks for leads instead of answers. The first entry is the one auto-play is
    // expected to send.
    baohuang::GameLogic::PromptOutCard(client->GetHandCards(kMe), {}, lead);
    auto cards = cardsOf(s[0]);
    std::sort(cards.begin(), cards.end());
    std::sort(lead[0].begin(), lead[0].end());
    EXPECT_EQ(cards, lead[0]);

    // A step scheduled in one turn sends nothing in the next one.
    TearDown();
    SetUp();
    startRound(kHand, 1);
    play(1, {0x18});  // my turn, following
    setTuoGuan(kMe, true);
    passBy(2, 1);     // the server passed for me before my step fired
    play(3, {0x1C}, 4);
    passBy(4, 3);
    passBy(0, 3);
    play(1, {0x2C}, 2);  // the turn is mine again: a new step is due in 3 s
    client->ClearRequests();
    // Two seconds into the new turn nothing may have gone out. After another 1.1 s exactly one
    // request is expected, so an old step firing along with the new one would show as a second.
    advance(2.0);
    EXPECT_TRUE(sent().empty()) << "the step of the last turn is gone";
    advance(1.1);
    ASSERT_EQ(sent().size(), 1u);
    // The timed step passes when it has to follow a play, whereas in the first half, with a free
    // lead, it played a hint.
    EXPECT_EQ(sent()[0].sub, GameOpcode::SUB_C_PASS);
}

// The cover tapped (auto-play answered off), then a hint taken: the steps the
// auto-play turn left waiting send nothing for the player.
TEST_F(PlayLayerTest, AutoPlayStepsSendNothingOnceThePlayerHasTakenTheTurnBack) {
    struct Case {
        const char* name;
        std::vector<uint8_t> table;  // empty: the user leads
    };
    for (const auto& c : {Case{"following", {0x18}}, Case{"leading", {}}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // The leading case begins with the user on turn. The following case begins with chair 1,
        // whose play then passes the turn on.
        startRound(kHand, c.table.empty() ? kMe : 1);
        if (!c.table.empty()) play(1, c.table);
        setTuoGuan(kMe, true);  // a step is due in 3 s
        // Auto-play goes off with the step still 2 s away, so a step is really waiting when the
        // player takes over.
        advance(1);
        setTuoGuan(kMe, false);
        client->ClearRequests();
        layer->onBtnTipClick();
        const auto hint = raised();
        ASSERT_FALSE(hint.empty());
        // In all 11 s have passed. That is well beyond the 3 s step but short of the 30 s turn, so
        // a request here could come only from a leftover step and not from the clock.
        advance(10);
        EXPECT_TRUE(sent().empty());
        // A stale step could also do harm without sending, by lowering or replacing the cards the
        // player has chosen.
        EXPECT_EQ(raised(), hint);
        EXPECT_TRUE(layer->isOutCardTime());
    }
}

// The auto event answers the turn at once, without the 3 s delay. It plays the first hint if there
// is one and passes otherwise, whatever cards happen to be up.
TEST_F(PlayLayerTest, ImmediateAutoPlaySendsTheFirstHintNotWhatTheUserRaised) {
    struct Case {
        const char* name;
        std::vector<uint8_t> table;
        int sub;
    };
    const std::vector<Case> cases{
        {"a hint beats the table", {0x18}, GameOpcode::SUB_C_OUT_CARD},
        {"nothing beats the table", {0x5F}, GameOpcode::SUB_C_PASS},
        {"a free lead", {}, GameOpcode::SUB_C_OUT_CARD},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        startRound(kHand, c.table.empty() ? 2 : 1);
        if (!c.table.empty()) play(1, c.table);
        // The raised pair is deliberately not playable, so a handler that sent the user's
        // selection could not match the expected hint by luck.
        layer->handCardView()->setSelectCard({0x13, 0x14});  // no play at all
        client->ClearRequests();
        // Taken before the event, while the hand and the table are the ones the answer is based
        // on.
        const auto hints = hintsNow();
        baohuang::postEvent(baohuang::GameEvents::E_EVENT_AUTO);
        // No time is advanced after posting, so the request has to be made while the event is
        // being handled.
        auto s = sent();
        ASSERT_EQ(s.size(), 1u);
        EXPECT_EQ(s[0].sub, c.sub);
        if (c.sub == GameOpcode::SUB_C_OUT_CARD) {
            auto cards = cardsOf(s[0]);
            auto want = hints.at(0);
            std::sort(cards.begin(), cards.end());
            std::sort(want.begin(), want.end());
            EXPECT_EQ(cards, want);
        }
    }
}

TEST(PlayLayerRules, TheLowestLeadIsTheLowestCardTheRulesLetLead) {
    // Cards compare by their low digit: 3 in 0x13 is below D in 0x1D and F in 0x5F. The order in
    // the hand plays no part.
    EXPECT_EQ(GameInfoLayer::lowestLead({0x1D, 0x13, 0x5F}), uint8_t{0x13});
    // A six leads only from a hand of sixes alone.
    EXPECT_EQ(GameInfoLayer::lowestLead({0x16, 0x1A}), uint8_t{0x1A});
    // With nothing but sixes the exception applies, and of the two the lower byte, 0x16, is
    // returned.
    EXPECT_EQ(GameInfoLayer::lowestLead({0x16, 0x26}), uint8_t{0x16});
    // An empty hand has no lead, so the result is an optional and callers must test it before use.
    EXPECT_EQ(GameInfoLayer::lowestLead({}), std::nullopt);
}

TEST_F(PlayLayerTest, ASeatDroppingToTenCardsWarnsOncePerRound) {
    startRound(kHand, 1);
    // Chair 3 holds 20: 9 down to 11, then 2 down to 9, then one more.
    play(1, {0x18});
    passBy(2, 1);
    // Nine cards take chair 3 from 20 to 11, one above the limit, so no warning yet.
    play(3, {0x19, 0x29, 0x39, 0x49, 0x1A, 0x2A, 0x3A, 0x4A, 0x1B}, 4);
    EXPECT_EQ(effectCount("sound/warning.mp3"), 0);
    passBy(4, 3);
    passBy(0, 3);
    passBy(1, 3);
    // The others have all passed, so the turn comes back to chair 3, which can play again.
    passBy(2, 3, 3);
    // 11 minus 2 is 9, so the count jumps over ten. A check for exactly ten would miss this seat.
    play(3, {0x1C, 0x2C}, 4);
    EXPECT_EQ(effectCount("sound/warning.mp3"), 1);
    passBy(4, 3);
    passBy(0, 3);
    passBy(1, 3);
    passBy(2, 3, 3);
    // 8 cards are left. The seat is still under the limit but has already been announced this
    // round.
    play(3, {0x3C}, 4);
    EXPECT_EQ(effectCount("sound/warning.mp3"), 1);
}

// Me on chair 2: chair 3 is view 1, 4 view 2, 0 view 3 and 1 view 4.
TEST_F(PlayLayerTest, PassImagesShowFromThePassUntilTheSeatsTurnOrTheTricksEnd) {
    // Collects the views in rising order, so the expected lists must be written in that order too.
    auto passImages = [&] {
        std::vector<int> views;
        for (int v = 0; v < 5; ++v)
            if (layer->passImage(v)->isVisible()) views.push_back(v);
        return views;
    };
    constexpr int kTrickOver = baohuang::GameClient::INVALID_CHAIR;
    struct Step {
        std::function<void()> packet;
        std::vector<int> shown;
    };
    // These steps form one continuous trick with no reset between them, so an expectation depends
    // on all the steps above it. In step 5 view 1 is missing because chair 3 played the cards
    // being passed on. In step 7 chair 4's pass brings view 2 back, while view 3 goes dark because
    // chair 0 is now on turn.
    const Step steps[] = {
        {[&] { play(3, {0x1C}, 4); }, {}},
        {[&] { passBy(4, 3); }, {2}},
        {[&] { passBy(0, 3); }, {2, 3}},
        {[&] { passBy(1, 3); }, {2, 3, 4}},
        {[&] { passBy(2, 3, 3); }, {0, 2, 3, 4}},
        {[&] { play(3, {0x2C}, 4); }, {0, 3, 4}},  // chair 4 on turn again
        {[&] { passBy(4, 3); }, {0, 2, 4}},
        {[&] { passBy(0, kTrickOver, 1); }, {}},  // the trick is over
    };
    startRound(kHand, 3);
    for (size_t i = 0; i < std::size(steps); ++i) {
        steps[i].packet();
        EXPECT_EQ(passImages(), steps[i].shown) << "step " << i + 1;
    }
}

// My own play has to travel through the server packet: only then do the cards leave the hand,
// appear in row 0 and take the buttons down.
TEST_F(PlayLayerTest, AKingOfMyOwnLeadsWithTwoButtonsAndMyRowShowsMyPlay) {
    startRound(kHand, 2);
    layer->onBtnTipClick();
    const auto hint = raised();
    play(2, hint, 3);
    ASSERT_TRUE(layer->outCardView(0));
    EXPECT_TRUE(layer->outCardView(0)->isVisible());
    EXPECT_EQ(layer->outCardView(0)->getAllCards().size(), hint.size());
    // The hand shrinks by just the cards played, so none of the rest is lost or dealt again.
    EXPECT_EQ(layer->handCardView()->entries().size(), kHand.size() - hint.size());
    EXPECT_FALSE(shown("btn_tip"));
    // The trick ends with everyone passing: rows and pass images clear.
    passBy(3, 2);
    EXPECT_TRUE(layer->passImage(1)->isVisible()) << "chair 3 sits in view 1";
    passBy(4, 2);
    passBy(0, 2);
    // The last pass carries 65535 as the winning chair, which ends the trick and hands chair 2 a
    // free lead. That is why tip returns below without the pass button.
    feed(testsupport::pass(2, 1, 65535));
    for (int v = 0; v < 5; ++v) {
        EXPECT_FALSE(layer->outCardView(v)->isVisible()) << v;
        EXPECT_FALSE(layer->passImage(v)->isVisible()) << v;
    }
    EXPECT_TRUE(shown("btn_tip"));
    EXPECT_FALSE(shown("btn_noout"));
}

}  // namespace

namespace {

// The scene packet of a free table: ready time, out-card time, box mode.
native::ClientPacket freeScene(int readyTime, bool box = false, uint32_t base = 100) {
    // The same run of fields opens the out-card scene packet in play_layer_restore_test.cpp, so a
    // change to this layout has to be made in both places.
    testsupport::Body b;
    b.u32(base).u16(readyTime).u32(0).u16(30).b(box).u32(600).u32(0).u16(10).u16(10).u16(10).i32x5({});
    return b.packet(0);
}

// Starts from a free table instead of a running round. A test must call init itself, which leaves
// it room to let time pass or change the room beforehand.
class FreePhaseTest : public PlayLayerTest {
protected:
    void init(int readyTime, bool box = false) {
        client->DeliverScenePacket(baohuang::GameShare::GAME_SCENE_FREE, freeScene(readyTime, box));
        step(0);
    }
    // Looks only at direct children of the scene, so a toast attached deeper in the tree would not
    // be counted.
    std::vector<std::shared_ptr<hall::ToastLayer>> toasts() const {
        std::vector<std::shared_ptr<hall::ToastLayer>> out;
        for (const auto& c : scene->getChildren())
            if (auto t = std::dynamic_pointer_cast<hall::ToastLayer>(c)) out.push_back(t);
        return out;
    }
};

TEST_F(FreePhaseTest, TheFirstReadyCountdownIsShortenedByTheStayButNeverBelowThreeSeconds) {
    struct Case {
        double stayed;
        int first;
    };
    // Time spent at the table before the init is taken off the 30 s. A stay of 7.5 s leaves 23 on
    // the clock, and 40 s would leave less than nothing, so the floor of 3 applies.
    for (const Case& c : {Case{0, 30}, Case{7.5, 23}, Case{40, 3}}) {
        SCOPED_TRACE(c.stayed);
        TearDown();
        SetUp();
        advance(c.stayed);
        init(30);
        EXPECT_TRUE(shown("btn_ready"));
        EXPECT_TRUE(shown("btn_changeTable"));
        EXPECT_TRUE(layer->clock()->isVisible());
        EXPECT_EQ(layer->clock()->surplusSec(), c.first);
        // Later countdowns take the full time.
        init(30);
        EXPECT_EQ(layer->clock()->surplusSec(), 30);
    }
}

// Two endings of the same countdown: a click sends ready and hides the clock, while letting it run
// out asks to stand up.
TEST_F(FreePhaseTest, ReadyIsSentOnceAndTheCountdownStandsTheUserUpWhenItRunsOut) {
    init(12);
    layer->onBtnReadyClick();
    EXPECT_EQ(std::count_if(client->GetRequests().begin(), client->GetRequests().end(),
                            [](const auto& r) { return r.name == "SendGetReady"; }),
              1);
    EXPECT_FALSE(shown("btn_ready"));
    EXPECT_FALSE(layer->clock()->isVisible());

    TearDown();
    SetUp();
    init(12);
    // Half a second past the 12 s, with no click. Exactly one request is expected, so the expiry
    // must not repeat on later frames.
    advance(12.5);
    EXPECT_EQ(std::count_if(client->GetRequests().begin(), client->GetRequests().end(),
                            [](const auto& r) { return r.name == "SendSafeStandUp"; }),
              1);
}

// A box table differs by one flag in the scene packet. Its ready button stays, but the user is
// under no time limit there and cannot switch tables.
TEST_F(FreePhaseTest, ABoxTableHasNoCountdownNoChangeTableAndTheVoiceButton) {
    init(30, true);
    EXPECT_TRUE(shown("btn_ready"));
    EXPECT_FALSE(shown("btn_changeTable"));
    EXPECT_TRUE(shown("btn_voice"));
    EXPECT_FALSE(layer->clock()->isVisible());
}

TEST_F(FreePhaseTest, TheRoundsEndBringsBackReadyWithTheReadyTimeLessOne) {
    init(20);
    // Starting a round has to take the ready controls down first, otherwise finding them again
    // after the end would prove nothing.
    startRound(kHand, 2);
    EXPECT_FALSE(shown("btn_ready"));
    testsupport::Body end;
    end.u8(0);
    for (int i = 0; i < 5; ++i) end.cards({});
    end.i32x5({}).i32x5({});
    client->HandleGameOpcode(end.packet(baohuang::GameOpcode::SUB_S_GAME_END));
    // The round's controls and the hand go as soon as the packet is handled. The ready controls
    // are looked for after the step that follows.
    EXPECT_FALSE(shown("btn_tip"));
    EXPECT_FALSE(layer->handCardView()->isVisible());
    step(0);
    EXPECT_TRUE(shown("btn_ready"));
    EXPECT_TRUE(shown("btn_changeTable"));
    // The ready time of 20 came with the scene packet and has to outlive the round; the end packet
    // built here carries only zeros and empty hands.
    EXPECT_EQ(layer->clock()->surplusSec(), 19);
}

// Every sit-down answer: seated sends the init; a refusal shows its text and
// leads back to the hall; a code without a text gets the general failure.
TEST_F(FreePhaseTest, SitDownAnswers) {
    // Code 11 leads to string 26 and code 3 to string 45, so the answer's code is not itself the
    // string's number.
    rt->configMgr().setClientString(26, "您的$ScoreType$不足，$ScoreType$场无法游戏");
    rt->configMgr().setClientString(45, "没有空桌($ScoreType$)");
    struct Case {
        int code;
        int scoreType;
        std::optional<std::string> text;  // none: no box
        size_t inits;
    };
    // The placeholder is filled from the room's score type, and at every place it occurs: the text
    // for code 11 names it twice. Codes without a usable text, including the negative one, fall
    // back to kSitDownFailed so that the box is not left blank.
    const std::vector<Case> cases{
        {0, native::ScoreType::WEALTH, std::nullopt, 1},
        {11, native::ScoreType::WEALTH, "您的金蛋不足，金蛋场无法游戏", 0},
        {3, native::ScoreType::PRACTICE, "没有空桌(积分)", 0},
        {27, native::ScoreType::PRACTICE, std::string(baohuang::GameScene::kSitDownFailed), 0},  // no text stored
        {28, native::ScoreType::WEALTH, std::string(baohuang::GameScene::kSitDownFailed), 0},
        {-1, native::ScoreType::WEALTH, std::string(baohuang::GameScene::kSitDownFailed), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        TearDown();
        SetUp();
        // Set again after SetUp, so that a case does not rely on the strings outliving the
        // teardown.
        rt->configMgr().setClientString(26, "您的$ScoreType$不足，$ScoreType$场无法游戏");
        rt->configMgr().setClientString(45, "没有空桌($ScoreType$)");
        // The room's type must be in place before the event, because the text is built while the
        // answer is handled.
        session->GetGameRoom()->info->scoreType = c.scoreType;
        client->ClearRequests();
        baohuang::postEvent(baohuang::GameEvents::E_EVENT_USER_SITDOWN, baohuang::SitDownPayload{c.code});
        EXPECT_EQ(std::count_if(client->GetRequests().begin(), client->GetRequests().end(),
                                [](const auto& r) { return r.name == "SendFrameInit"; }),
                  static_cast<long>(c.inits));
        std::shared_ptr<native::MessageBoxLayer> box;
        for (const auto& n : scene->getChildren())
            if (auto b = std::dynamic_pointer_cast<native::MessageBoxLayer>(n)) box = b;
        // A hard assertion, because the lines below use both the box and the optional text. A
        // seated answer has neither and moves on to the next case.
        ASSERT_EQ(box != nullptr, c.text.has_value());
        if (!box) continue;
        EXPECT_EQ(box->getText(), *c.text);
        EXPECT_EQ(box->getType(), native::MSGBOX_TYPE_OK);
        // Leaving for the hall hangs on the OK button, and one press must give one exit.
        box->onOkBtnClick();
        EXPECT_EQ(exits(), 1);
    }
}

TEST_F(FreePhaseTest, TheTableFeeIsShownInWealthRoomsOutsideBoxes) {
    struct Fee {
        uint32_t base;
        int fee;
    };
    // The fee is looked up by base and is no fixed share of it: 200 gives 60, 1000 gives 500, and
    // 100 gives the full 100. A base of 2000 gives 0, meaning no fee.
    for (const Fee& f : {Fee{200, 60}, Fee{1000, 500}, Fee{3000, 900}, Fee{100, 100}, Fee{500, 250}, Fee{2000, 0}})
        EXPECT_EQ(GameInfoLayer::tableFee(f.base), f.fee) << f.base;

    struct Case {
        int scoreType;
        bool box;
        uint32_t base;
        std::optional<std::string> toast;
    };
    // The toast needs a wealth room, a table that is no box and a fee above zero. The last three
    // cases break one condition at a time.
    const std::vector<Case> cases{
        {native::ScoreType::WEALTH, false, 3000, "本局台费900金蛋"},
        {native::ScoreType::WEALTH, false, 2000, std::nullopt},
        {native::ScoreType::WEALTH, true, 3000, std::nullopt},
        {native::ScoreType::PRACTICE, false, 3000, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base);
        TearDown();
        SetUp();
        session->GetGameRoom()->info->scoreType = c.scoreType;
        init(30, c.box);
        // init sends a base of 100, so a toast naming 900 shows that the fee follows the base in
        // the start packet and not the one in the scene.
        feed(testsupport::gameStart(c.base, 0, kHand, {20, 20, 8, 20, 20}));
        const auto shownToasts = toasts();
        ASSERT_EQ(shownToasts.size(), c.toast ? 1u : 0u);
        if (c.toast) {
            EXPECT_EQ(shownToasts[0]->text(), *c.toast);
        }
    }
}

// Changing table is a request in two parts: the flag and the controls change at the click, and the
// new sit-down follows after a pause of between 0.5 and 0.7 s.
TEST_F(FreePhaseTest, ChangeTableSitsDownAgainAfterAPauseUnlessInPlay) {
    init(30);
    rt->callLog().clear();
    layer->onBtnChangeTableClick();
    EXPECT_TRUE(client->getIsChangeTable());
    EXPECT_FALSE(shown("btn_ready"));
    advance(0.5);
    size_t sits = 0;
    for (const auto& c : rt->callLog().calls()) sits += c.method == "SendSitdown";
    EXPECT_EQ(sits, 0u);
    advance(0.2);
    // Goes through the whole log again. That gives a true total only because the first count was
    // checked to be 0.
    for (const auto& c : rt->callLog().calls()) sits += c.method == "SendSitdown";
    EXPECT_EQ(sits, 1u);

    TearDown();
    SetUp();
    init(30);
    // A user in play must not leave the round this way. The click still makes its sound, which
    // shows that the handler ran and stopped at the state check.
    client->GetMyself()->SetUserState(native::TableUser::US_PLAY);
    layer->onBtnChangeTableClick();
    EXPECT_FALSE(client->getIsChangeTable());
    EXPECT_EQ(effectCount("sound/button.mp3"), 1);
}

// The effects layer: ten kinds, their sounds, and the image pop-up.
TEST_F(FreePhaseTest, EffectsPlayTheirKindWithItsSounds) {
    auto ani = layer->aniLayer();
    ASSERT_TRUE(ani);
    for (int kind = 1; kind <= 10; ++kind) {
        ASSERT_TRUE(ani->aniNode(kind)) << kind;
        EXPECT_FALSE(ani->aniNode(kind)->isVisible()) << kind;
    }
    // Kinds run from 1 to 10, and the numbers just outside give a null node instead of a
    // neighbour's.
    EXPECT_FALSE(ani->aniNode(0));
    EXPECT_FALSE(ani->aniNode(11));
    // Drawn in their creation order: super bomb first, doubling last.
    EXPECT_LT(ani->aniNode(7)->getOrderOfArrival(), ani->aniNode(1)->getOrderOfArrival());
    EXPECT_LT(ani->aniNode(9)->getOrderOfArrival(), ani->aniNode(10)->getOrderOfArrival());

    engine::AudioEngine::getInstance().clearCalls();
    // Without a position the effect goes to the default point. Kind 10 has no sound, so the
    // cleared log must still be empty.
    ani->showAniForType(baohuang::BaoHuangAniType::EFFECT_FANBEI);
    EXPECT_TRUE(ani->aniNode(10)->isVisible());
    EXPECT_EQ(ani->aniNode(10)->getPosition(), ani->defaultPoint());
    EXPECT_TRUE(engine::AudioEngine::getInstance().calls().empty());

    // The super bomb has two sounds: its own at once and the blast within half a second. The later
    // advance makes sure that the blast does not repeat.
    ani->showAniForType(baohuang::BaoHuangAniType::EFFECT_SUPERBOMB, engine::Vec2(100, 200));
    EXPECT_EQ(ani->aniNode(7)->getPosition(), engine::Vec2(100, 200));
    EXPECT_EQ(effectCount("sound/m_bomb.mp3"), 1);
    EXPECT_EQ(effectCount("sound/bomb.mp3"), 0);
    advance(0.5);
    EXPECT_EQ(effectCount("sound/bomb.mp3"), 1);
    advance(1);
    EXPECT_EQ(effectCount("sound/bomb.mp3"), 1);

    engine::AudioEngine::getInstance().clearCalls();
    // The baseline for both halves below: bad kinds and a missing image must add nothing, and a
    // real image adds one child that removes itself.
    const auto children = ani->getChildrenCount();
    ani->showAniForType(0);
    ani->showAniForType(11);
    ani->showAniFromFile("baohuang/images/ani/none.png");
    EXPECT_TRUE(engine::AudioEngine::getInstance().calls().empty());
    EXPECT_EQ(ani->getChildrenCount(), children);
    ani->showAniFromFile("baohuang/images/ani/fanbei.png");
    EXPECT_EQ(ani->getChildrenCount(), children + 1);
    advance(2);
    EXPECT_EQ(ani->getChildrenCount(), children) << "gone after its fade";
}

}  // namespace

namespace {

// The sit-down after a table change waits on a delay, and the layer may be gone before it ends.
// Neither that delay nor a later event may act for a layer that was removed.
TEST_F(FreePhaseTest, DelayedStepsDieWithTheLayer) {
    init(30);
    rt->callLog().clear();
    layer->onBtnChangeTableClick();
    layer->removeFromParent();
    // The test holds a reference of its own, so removing the layer from the scene is not enough to
    // destroy it.
    layer.reset();
    // One second is longer than the pause before the sit-down, so a surviving delay would show in
    // the log.
    advance(1);
    for (const auto& c : rt->callLog().calls()) EXPECT_NE(c.method, "SendSitdown");
    // Nor does a game event reach it.
    baohuang::postEvent(baohuang::GameEvents::E_EVENT_USER_SITDOWN, baohuang::SitDownPayload{0});
    EXPECT_TRUE(client->GetRequests().empty() ||
                std::none_of(client->GetRequests().begin(), client->GetRequests().end(),
                             [](const auto& r) { return r.name == "SendFrameInit"; }));
}

}  // namespace

namespace {

TEST_F(FreePhaseTest, TheVoiceButtonRecordsWhileHeldAndSendsTheUploadedLine) {
    // The voice button belongs to box tables, hence the box flag.
    init(30, true);
    auto voice = widget<engine::ui::Button>("btn_voice");
    ASSERT_TRUE(voice && voice->isVisible());
    // Touches are dispatched in world coordinates, so the button's centre is converted first. This
    // sends the press through the real hit test instead of calling a handler.
    const auto at = voice->convertToWorldSpace({voice->getContentSize().width / 2, voice->getContentSize().height / 2});
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    auto& audio = engine::AudioEngine::getInstance();
    // Music has to be playing, or the pause during recording could not be observed.
    audio.playBackgroundMusic("sound/bgm.mp3", true);
    dispatcher->dispatchTouch(engine::EventTouch::EventCode::BEGAN, at);
    ASSERT_TRUE(layer->getChildByName("voice_mic"));
    EXPECT_TRUE(audio.isMusicPaused());
    dispatcher->dispatchTouch(engine::EventTouch::EventCode::ENDED, at);
    EXPECT_FALSE(layer->getChildByName("voice_mic"));
    EXPECT_FALSE(audio.isMusicPaused());

    // A cancelled touch must clean up just as a release does, or the microphone would stay on
    // screen and the music silent.
    dispatcher->dispatchTouch(engine::EventTouch::EventCode::BEGAN, at);
    dispatcher->dispatchTouch(engine::EventTouch::EventCode::CANCELLED, at);
    EXPECT_FALSE(layer->getChildByName("voice_mic"));
    EXPECT_FALSE(audio.isMusicPaused());

    client->ClearRequests();
    // The event stands in for a finished upload. The line goes out as an ordinary chat message,
    // and nothing else may be sent with it.
    baohuang::postEvent(baohuang::VoiceModule::Event,
                        baohuang::VoiceEventPayload{baohuang::VoiceModule::kVoiceUploadSuccess, "",
                                                    std::string("/voicehttps://voice.example.com/a.amr")});
    ASSERT_EQ(client->GetRequests().size(), 1u);
    EXPECT_EQ(client->GetRequests()[0].name, "SendUserChat");
}

}  // namespace

namespace {

TEST_F(FreePhaseTest, TheTimeOfDayAndTheBatteryFollowTheDevice) {
    // 1'700'000'000 is 22:13:20 UTC; a minute later the label follows.
    auto& device = native::AppDelegateBase::getInstance();
    const int before = device.getBatteryLevel();
    // The battery level sits in a shared instance that outlives this test. The destructor puts it
    // back even if an assertion ends the test early.
    struct Restore {
        native::AppDelegateBase& d;
        int level;
        ~Restore() { d.setBatteryLevel(level); }
    } restore{device, before};
    device.setBatteryLevel(40);
    // One second gives the display time to refresh; the clock then stands at 22:13:21. The 60 s
    // below bring it to 22:14:21, so the minute changes exactly once.
    advance(1);
    EXPECT_EQ(widget<engine::ui::Text>("text_time")->getString(), "22:13");
    EXPECT_FLOAT_EQ(widget<engine::ui::LoadingBar>("bar_cell")->getPercent(), 40);
    // Changed while the layer is running, so the bar must read the level again and not keep the
    // one it started with.
    native::AppDelegateBase::getInstance().setBatteryLevel(85);
    advance(60);
    EXPECT_EQ(widget<engine::ui::Text>("text_time")->getString(), "22:14");
    EXPECT_FLOAT_EQ(widget<engine::ui::LoadingBar>("bar_cell")->getPercent(), 85);
}

}  // namespace
