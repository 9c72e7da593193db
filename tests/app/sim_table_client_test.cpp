// The simulated table against the real protocol client, and the table's
// referee against the card game's own rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "baohuang/models/core/GameClient.h"
#include "baohuang/models/core/GameLogic.h"
#include "native/Runtime.h"
#include "native/sim/table/SimTableServer.h"
#include "native/sim/table/TableRules.h"
#include "native/table/RoomSessionTable.h"

namespace {

using baohuang::CardTypeInfo;
using baohuang::GameClient;
using baohuang::GameLogic;
using sim::Cards;
using sim::PlayInfo;
namespace rules = sim::rules;

// The braces fill CardTypeInfo by position, so the order of these four values must follow its
// declaration.
CardTypeInfo toInfo(const PlayInfo& p) {
    return {p.keyCount, p.keyValue, p.jokerCount, p.topJoker};
}

// The table's deck with the threes, fours and fives of one pack added, so
// that hands of low cards come up too.
Cards deckWithLowCards() {
    Cards deck = rules::deck();
    // The suit sits in the high four bits and the value in the low ones: 16 | 3 = 19 is the first
    // card added and 64 | 5 = 69 the last, twelve cards in all.
    for (int suit = 16; suit <= 64; suit += 16)
        for (int value = 3; value <= 5; ++value) deck.push_back(static_cast<uint8_t>(suit | value));
    return deck;
}

// A hand of n cards drawn from the deck, sorted as hands are.
Cards drawHand(std::mt19937_64& rng, size_t n, Cards deck = rules::deck()) {
    // A shuffle written out by hand gives the same order for a seed with every standard library,
    // which std::shuffle does not promise. The deck is a copy, so the caller's stays whole. It
    // must not be empty, and must hold at least n cards, or the hand would be read past its end.
    for (size_t i = deck.size() - 1; i > 0; --i) std::swap(deck[i], deck[rng() % (i + 1)]);
    Cards hand(deck.begin(), deck.begin() + static_cast<long>(n));
    rules::sortCards(hand);
    return hand;
}

// Puts the same random input to the referee's rules and to the card game's GameLogic and demands
// equal answers. The fixed seed makes a failing round come up again on the next run.
TEST(SimTableReferee, AgreesWithTheGameRulesOnRandomHandsAndTables) {
    std::mt19937_64 rng(528);
    for (int round = 0; round < 3000; ++round) {
        const Cards hand = drawHand(rng, 1 + rng() % 36);
        Cards sortedCopy = hand;
        GameLogic::SortCardList(sortedCopy);
        ASSERT_EQ(sortedCopy, hand);
        // A table's play made of the cards of another hand.
        const Cards other = drawHand(rng, 1 + rng() % 6);
        PlayInfo table;
        const bool tableIsPlay = rules::classify(other, table);
        CardTypeInfo theirs;
        ASSERT_EQ(GameLogic::GetCardType(other, theirs), tableIsPlay);
        // The details are compared only for a real play; for cards that form none, it is enough
        // that both sides refuse them.
        if (tableIsPlay) {
            ASSERT_EQ(toInfo(table), theirs);
        }
        // Three times in four a valid play lies on the table. Otherwise an empty PlayInfo is used,
        // so leading is tested as well as beating.
        const PlayInfo d = tableIsPlay && rng() % 4 ? table : PlayInfo{};
        // Every subset of the first few cards, as a selection.
        const size_t k = std::min<size_t>(hand.size(), 6);
        // Each bit of the mask picks one card: mask 5 (binary 101) selects cards 0 and 2. Starting
        // at 1 leaves out the empty selection, and the limit of six cards keeps this to at most 63
        // selections a round.
        for (uint32_t mask = 1; mask < (1u << k); ++mask) {
            Cards sel;
            for (size_t i = 0; i < k; ++i)
                if (mask & (1u << i)) sel.push_back(hand[i]);
            ASSERT_EQ(rules::canBeat(sel, hand, d.isFreeLead(), d),
                      GameLogic::CanBeat(sel, hand, d.isFreeLead(), toInfo(d)));
        }
        std::vector<std::vector<uint8_t>> expected;
        GameLogic::PromptOutCard(hand, toInfo(d), expected);
        // Vectors compare equal only in the same order, so the cards of each hint are put in hand
        // order first. The order of the hints themselves must also agree.
        for (auto& h : expected) h = GameLogic::OrderByHand(h, hand);
        ASSERT_EQ(rules::hints(hand, d), expected) << "round " << round;
    }
}

// Selections in any order (as the server deals them) and hands holding low
// cards, whose only lead may be threes to fives.
TEST(SimTableReferee, AgreesWithTheGameRulesOnShuffledSelectionsAndLowCards) {
    std::mt19937_64 rng(4711);
    for (int round = 0; round < 3000; ++round) {
        const Cards low = deckWithLowCards();
        Cards lowest = low;
        std::erase_if(lowest, [](uint8_t c) { return rules::logicValue(c) > rules::LOGIC_SIX; });
        // Every third hand holds only low cards and sixes: its lead hint is
        // the lowest low value.
        const Cards hand = drawHand(rng, 1 + rng() % 12, round % 3 == 0 ? lowest : low);
        Cards other = drawHand(rng, 1 + rng() % 6, low);
        std::shuffle(other.begin(), other.end(), rng);
        PlayInfo table;
        const bool tableIsPlay = rules::classify(other, table);
        CardTypeInfo theirs;
        ASSERT_EQ(GameLogic::GetCardType(other, theirs), tableIsPlay) << "round " << round;
        if (tableIsPlay) {
            ASSERT_EQ(toInfo(table), theirs) << "round " << round;
        }
        const PlayInfo d = tableIsPlay && rng() % 2 ? table : PlayInfo{};
        const size_t k = std::min<size_t>(hand.size(), 6);
        for (uint32_t mask = 1; mask < (1u << k); ++mask) {
            Cards sel;
            for (size_t i = 0; i < k; ++i)
                if (mask & (1u << i)) sel.push_back(hand[i]);
            // The hand stays sorted while the selection does not, so neither side may rely on the
            // order in which cards were picked.
            std::shuffle(sel.begin(), sel.end(), rng);
            ASSERT_EQ(rules::canBeat(sel, hand, d.isFreeLead(), d),
                      GameLogic::CanBeat(sel, hand, d.isFreeLead(), toInfo(d)))
                << "round " << round;
        }
        std::vector<std::vector<uint8_t>> expected;
        GameLogic::PromptOutCard(hand, toInfo(d), expected);
        for (auto& h : expected) h = GameLogic::OrderByHand(h, hand);
        ASSERT_EQ(rules::hints(hand, d), expected) << "round " << round;
    }
}

// One real protocol client at chair 2 of a table of bots.
class RealClientAtTable : public ::testing::Test {
protected:
    void SetUp() override {
        auto room = std::make_shared<native::RoomInfo>();
        room->id = 52801;
        session = std::make_shared<native::RoomSession>(rt, room);
        link = native::RoomSessionTable::of(session);
        sim::TableOptions o;
        o.baseScore = 200;
        o.botThinkSeconds = 0.5;
        o.roundPauseSeconds = 0;
        o.dealSeconds = 0;
        o.seed = 4711;
        server = std::make_shared<sim::SimTableServer>(o);
        ASSERT_EQ(server->seatClient(link, 2), 2);
        // Every play the table makes is legal by the game's own rules.
        server->setObserver([this](int, const native::ClientPacket& p) { checkPlay(p); });
        makeClient();
    }

    void makeClient() {
        // The assignment below builds the new client before it destroys the old one, so for a
        // moment both exist on one session. The old one is therefore purged first.
        if (client) client->Purge();
        client = std::make_unique<GameClient>(session);
        // Each of these events triggers a full comparison, so a client that drifts from the server
        // is caught at the event where it happens, and the id appears in the failure message.
        for (int id = 1; id <= 14; ++id)
            client->registerGameEventHandler(id, [this, id](const baohuang::GameEventArgs&) { compare(id); });
    }

    void checkPlay(const native::ClientPacket& p) {
        if (p.GetSubOpcode() != 204 || !client) return;
        const auto r = baohuang::packet::readOutCard(p);
        ASSERT_TRUE(r);
        // The client must not have handled this packet yet: its hand still has to contain the
        // played cards, and its winning play has to be the one they must beat.
        const CardTypeInfo before = client->GetTurnWinCardInfo();
        // Only chair 2 is judged, since that is the hand this client is known to hold during the
        // round. Plays of the other chairs are just counted.
        if (r->chair == 2) {
            EXPECT_TRUE(GameLogic::CanBeat(r->cards, client->GetHandCards(2),
                                           client->GetTurnWinChairId() == GameClient::INVALID_CHAIR, before));
        }
        ++plays;
    }

    // The client's table state equals the server's.
    void compare(int event) {
        ++events;
        const sim::TableRound& r = server->round();
        EXPECT_EQ(client->GetHandCards(2), r.hand(2)) << "event " << event;
        for (int c = 0; c < 5; ++c) EXPECT_EQ(client->GetHandCardCount(c), r.count(c)) << "event " << event;
        // All five hands are compared at the end of a round, and the turn and trick checks below
        // are skipped.
        if (event == GameClient::GAME_EVENT_GAME_END) {
            for (int c = 0; c < 5; ++c) EXPECT_EQ(client->GetHandCards(c), r.hand(c));
            return;
        }
        EXPECT_EQ(client->GetCurChairId(), r.cur()) << "event " << event;
        EXPECT_EQ(client->GetTurnWinChairId(), r.turnWin()) << "event " << event;
        EXPECT_EQ(client->GetTurnWinCardInfo(), toInfo(r.trick())) << "event " << event;
        EXPECT_EQ(client->getKingChairId(), r.king()) << "event " << event;
        EXPECT_EQ(client->getGuardChairId(), r.knownGuard()) << "event " << event;
        // Only zero against non-zero is compared, so two different non-zero scenes pass here.
        EXPECT_EQ(client->GetGameScene() == 0, r.scene() == 0) << "event " << event;
    }

    // What a player at chair 2 does: every choice cautious, plays the first hint.
    void act() {
        if (client->GetGameScene() == 0) {
            if (!client->GetMyself()->InReady()) client->sendReady();
            return;
        }
        // The tests call act before each timed update, so these answers are sent again and again
        // during a round, whichever choice is due.
        client->SendDengJi(true);
        client->SendBao(false);
        client->SendFan(false);
        client->SendDu(false);
        client->SendKick(false);
        if (client->GetCurChairId() != 2 || client->GetGameScene() != 104) return;
        std::vector<std::vector<uint8_t>> hints;
        // hints[0] is read only when a hint was found; with none, the player passes.
        if (GameLogic::PromptOutCard(client->GetHandCards(2), client->GetTurnWinCardInfo(), hints)) {
            client->SendOutCard(GameLogic::OrderByHand(hints[0], client->GetHandCards(2)));
        } else {
            client->SendPass();
        }
    }

    // Members are destroyed in reverse order, so the client goes before the session it was built
    // on, and the runtime goes last.
    native::Runtime rt;
    std::shared_ptr<native::RoomSession> session;
    std::shared_ptr<native::RoomSessionTable> link;
    std::shared_ptr<sim::SimTableServer> server;
    std::unique_ptr<GameClient> client;
    int events = 0, plays = 0;
};

TEST_F(RealClientAtTable, AWholeRoundKeepsTheClientInStepWithTheServer) {
    client->sendInit();
    server->update(0);
    // A fatal assertion inside a handler leaves only that handler, so the loop itself has to look
    // at HasFailure(). The limit of 20000 steps of 0.25 is 5000 simulated seconds, which ends a
    // round that hangs.
    for (int i = 0; i < 20000 && server->roundsPlayed() < 1 && !HasFailure(); ++i) {
        act();
        server->update(0.25);
    }
    ASSERT_EQ(server->roundsPlayed(), 1);
    EXPECT_GT(plays, 20);
    // Handlers that never fired would leave every comparison unrun and the test passing, so there
    // must be more events than plays.
    EXPECT_GT(events, plays);
    for (int c = 0; c < 5; ++c) EXPECT_EQ(client->GetTotalScore(c), server->totals()[c]);
}

TEST_F(RealClientAtTable, AClientComingBackMidRoundGetsTheTableFromTheScenePacket) {
    client->sendInit();
    for (int i = 0; i < 20000 && plays < 25 && !HasFailure(); ++i) {
        act();
        server->update(0.25);
    }
    ASSERT_GE(plays, 25);
    ASSERT_EQ(server->round().scene(), 104);
    // The new client knows nothing of the 25 or more plays so far, so whatever it shows after
    // sendInit has come from the server. The server and its round carry on untouched.
    makeClient();
    bool complete = false;
    client->RegisterScriptHandler(native::GameFrame::FRAME_INIT_COMPLETE,
                                  [&](const native::EventArgs&) { complete = true; });
    client->sendInit();
    // An update of zero seconds lets the server work without moving its clock, so both sides are
    // compared at the same moment of the round.
    server->update(0);
    ASSERT_TRUE(complete);
    // Event 0 is none of the registered ids (1 to 14), so in a failure message it marks this
    // direct call.
    compare(0);
    const sim::TableRound& r = server->round();
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(client->GetOutCards(c), r.outCards(c));
        EXPECT_EQ(client->GetUserOutStatus(c), r.outStatus(c));
        EXPECT_EQ(client->GetUserRank(c), r.rank(c));
        EXPECT_EQ(client->GetTuoGuan(c), r.tuoGuanOf(c));
    }
    EXPECT_EQ(client->GetGameScene(), 104);
    EXPECT_GT(client->GetLeftTime(), 0);
    // And the round plays on to its end with the new client.
    for (int i = 0; i < 20000 && server->roundsPlayed() < 1 && !HasFailure(); ++i) {
        act();
        server->update(0.25);
    }
    EXPECT_EQ(server->roundsPlayed(), 1);
}

}  // namespace
