/*
 * Feeds hand-built packets to a game client and checks what it stores and which game events it
 * raises. A packet is written field by field with Body or a helper, goes in through feed or scene,
 * and its effects are read from the getters and from the recorded events list. Many tests start
 * from deal(), which gives a known round and then empties that list. The rejection tests compare a
 * text dump of the client from before and after, so a packet that is only partly applied shows up
 * as a difference.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "baohuang/models/GameClientEx.h"
#include "baohuang/models/core/GameShare.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "support/ClientFixture.h"
#include "support/PacketBuilder.h"

namespace {

using baohuang::CardList;
using baohuang::CardTypeInfo;
using baohuang::GameClient;
using baohuang::GameShare;
using testsupport::Body;

// Everything a view can read of the client, for "nothing changed" checks.
std::string dump(const GameClient& c) {
    // Writes the state of all five chairs first and the table-wide values after it. Comparing two
    // of these strings notices only what is written here, so a new field that a bad packet could
    // alter has to be added for the unchanged checks to cover it.
    std::ostringstream o;
    auto list = [&o](const CardList& l) {
        o << '[';
        for (uint8_t x : l) o << int(x) << ',';
        o << ']';
    };
    for (int ch = 0; ch < 5; ++ch) {
        list(c.GetHandCards(ch));
        list(c.GetOutCards(ch));
        o << c.GetHandCardCount(ch) << c.GetUserOutStatus(ch) << c.GetTuoGuan(ch) << c.GetUserRank(ch)
          << c.GetRotectRevoltFlag(ch) << c.GetKickFlag(ch) << ':' << c.GetTotalScore(ch) << ':'
          << c.GetUserSlotToolInfo(ch).size() << ';';
    }
    const CardTypeInfo t = c.GetTurnWinCardInfo();
    o << c._curKingChairId << ',' << c.getKingChairId() << ',' << c.getGuardChairId() << ',' << c.GetCurChairId() << ','
      << c.GetTurnWinChairId() << ',' << t.keyCount << t.keyValue << t.jokerCount << t.topJoker << ','
      << c._guardProtectWay << c._farmersRevoltResult << ',' << c.GetBaseScore() << ',' << c.GetReadyTime() << ','
      << c.GetOutCardTime() << ',' << c._ascendTime << c._protectRevoltTime << c._kickTime << ',' << c.GetLeftTime()
      << ',' << c.GetBoxMode() << ',' << c.GetGameScene();
    return o.str();
}

// Deliberately unsorted and with 0x21 twice: tests can see whether the received order is kept, and
// whether playing or giving away a card removes one copy or both.
const CardList kHand = {0x41, 0x21, 0x21, 0x5E, 0x6E, 0x33};

class GameClientDecode : public testsupport::ClientFixture {
protected:
    // A dealt round with me (chair 2) holding kHand, candidate chair 1.
    void deal() {
        // The arguments are base score 3, candidate chair 1, my cards, and the card count of each
        // chair. Chair 2's count of 6 matches the size of kHand, which the later subtractions rely
        // on.
        feed(testsupport::gameStart(3, 1, kHand, {33, 33, 6, 33, 33}));
        // Drops the event of the deal itself, so that tests can count from their own first packet.
        events.clear();
    }
};

TEST_F(GameClientDecode, ConstructionAndResetValues) {
    EXPECT_EQ(client->GetBaseScore(), 1u);
    EXPECT_EQ(client->GetReadyTime(), 30);
    EXPECT_EQ(client->GetOutCardTime(), 30);
    EXPECT_EQ(client->_ascendTime, 10);
    EXPECT_EQ(client->_protectRevoltTime, 10);
    EXPECT_EQ(client->_kickTime, 10);
    EXPECT_EQ(client->GetEmptyBoxLifeTime(), 10u);
    // 65535 stands for no chair, in the client's fields as well as in the packets.
    EXPECT_EQ(client->_curKingChairId, 65535);
    EXPECT_EQ(client->GetTurnWinChairId(), 65535);
    EXPECT_EQ(client->GetTurnWinCardInfo(), CardTypeInfo{});
    EXPECT_EQ(client->GetBjokeChairId(), 65535);
}

TEST_F(GameClientDecode, DealResetsTheRoundAndStoresMyHand) {
    // Turns the tuo guan flag of chair 2 on, so that the false read after the deal proves a reset
    // and not just a default. It also raises the first of the two events counted below.
    feed(Body().u16(2).b(true).packet(203));  // some state from before
    feed(testsupport::gameStart(3, 1, kHand, {33, 33, 6, 33, 33}));
    EXPECT_EQ(client->GetGameScene(), GameShare::GAME_SCENE_ASCEND);
    EXPECT_EQ(client->GetBaseScore(), 3u);
    EXPECT_EQ(client->_curKingChairId, 1);
    EXPECT_EQ(client->GetHandCards(2), kHand);
    EXPECT_TRUE(client->GetHandCards(0).empty());
    EXPECT_EQ(client->GetHandCardCount(2), 6);
    EXPECT_EQ(client->GetHandCardCount(4), 33);
    EXPECT_FALSE(client->GetTuoGuan(2));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].id, GameClient::GAME_EVENT_GAME_START);
    EXPECT_EQ(events[1].args.size(), 0u);
}

TEST_F(GameClientDecode, DealWhileUnseatedStoresNoHand) {
    // Without a seat there is no chair to file the dealt cards under, so the hand is dropped while
    // the public counts of all chairs are still taken.
    seatMe(65535);
    feed(testsupport::gameStart(3, 1, kHand, {33, 33, 33, 33, 33}));
    for (int c = 0; c < 5; ++c) EXPECT_TRUE(client->GetHandCards(c).empty());
    EXPECT_EQ(client->GetHandCardCount(0), 33);
}

TEST_F(GameClientDecode, ShortMsgAndTuoGuanRaiseTheirArguments) {
    // Each body starts with the chair as a 16-bit value, followed by the value that belongs to it;
    // both reach the handler as arguments in that same order.
    feed(Body().u16(4).u8(9).packet(202));
    feed(Body().u16(3).b(true).packet(203));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].id, GameClient::GAME_EVENT_SHORT_MSG);
    EXPECT_EQ(native::eventArg<int64_t>(events[0].args, 0), 4);
    EXPECT_EQ(native::eventArg<int64_t>(events[0].args, 1), 9);
    EXPECT_EQ(events[1].id, GameClient::GAME_EVENT_TUO_GUAN);
    EXPECT_EQ(native::eventArg<int64_t>(events[1].args, 0), 3);
    EXPECT_TRUE(native::eventArg<bool>(events[1].args, 1));
    EXPECT_TRUE(client->GetTuoGuan(3));
}

TEST_F(GameClientDecode, OutCardUpdatesThePlayersSeat) {
    deal();
    feed(Body().u16(0).u16(4).b(true).packet(203));
    // Arguments are the next chair, the player, the cards, a flag that comes back as event
    // argument 2, and the type of the play. From kHand the two 0x21 and the 0x5E leave, so 0x41,
    // 0x6E, 0x33 remain in their old order and the count goes from 6 to 3.
    feed(testsupport::outCard(3, 2, {0x21, 0x21, 0x5E}, false, {2, 15, 1, 16}));
    EXPECT_EQ(client->GetHandCards(2), (CardList{0x41, 0x6E, 0x33}));
    EXPECT_EQ(client->GetHandCardCount(2), 3);
    EXPECT_EQ(client->GetOutCards(2), (CardList{0x21, 0x21, 0x5E}));
    EXPECT_EQ(client->GetUserOutStatus(2), GameShare::USER_OUT_CARD_OUT);
    EXPECT_EQ(client->GetTurnWinChairId(), 2);
    EXPECT_EQ(client->GetCurChairId(), 3);
    EXPECT_EQ(client->GetTurnWinCardInfo(), (CardTypeInfo{2, 15, 1, 16}));
    ASSERT_EQ(events.back().id, GameClient::GAME_EVENT_OUT_CARD);
    EXPECT_EQ(native::eventArg<int64_t>(events.back().args, 0), 2);
    EXPECT_EQ(native::eventArg<CardList>(events.back().args, 1), (CardList{0x21, 0x21, 0x5E}));
    EXPECT_FALSE(native::eventArg<bool>(events.back().args, 2));

    // Another seat: only its count and out list move; my hand stays.
    feed(testsupport::outCard(4, 3, {0x5F, 0x5F, 0x5F}, true, {3, 17, 0, 0}));
    // Chair 3 was dealt 33 cards and played three. Its cards are unknown to this client, so just
    // the number can go down.
    EXPECT_EQ(client->GetHandCardCount(3), 30);
    EXPECT_EQ(client->GetHandCards(2), (CardList{0x41, 0x6E, 0x33}));
    EXPECT_EQ(client->GetOutCards(2), (CardList{0x21, 0x21, 0x5E}));
    EXPECT_TRUE(native::eventArg<bool>(events.back().args, 2));
}

TEST_F(GameClientDecode, PassEmptiesThePassersPlayOrTheWholeTrick) {
    deal();
    feed(testsupport::outCard(3, 2, {0x33}, false, {1, 3, 0, 0}));
    feed(testsupport::outCard(4, 3, {0x34}, false, {1, 4, 0, 0}));
    // Next chair 0, passer 2, and chair 3 still winning the trick. Only the passer's play is
    // cleared; the winning cards and their type have to stay, since the next player must beat
    // them.
    feed(testsupport::pass(0, 2, 3));
    EXPECT_TRUE(client->GetOutCards(2).empty());
    EXPECT_EQ(client->GetUserOutStatus(2), GameShare::USER_OUT_CARD_PASS);
    EXPECT_EQ(client->GetOutCards(3), (CardList{0x34}));
    EXPECT_EQ(client->GetTurnWinChairId(), 3);
    EXPECT_EQ(client->GetTurnWinCardInfo(), (CardTypeInfo{1, 4, 0, 0}));
    EXPECT_EQ(events.back().id, GameClient::GAME_EVENT_PASS);
    EXPECT_EQ(native::eventArg<int64_t>(events.back().args, 0), 0);
    EXPECT_EQ(native::eventArg<int64_t>(events.back().args, 1), 2);

    // A winner of 65535 means that the trick is over. The same packet type then clears the plays
    // and out states of all five chairs and resets the winning type, which leaves the next chair a
    // free lead.
    feed(testsupport::pass(3, 1, 65535));
    EXPECT_EQ(client->GetTurnWinChairId(), 65535);
    EXPECT_EQ(client->GetTurnWinCardInfo(), CardTypeInfo{});
    for (int c = 0; c < 5; ++c) {
        EXPECT_TRUE(client->GetOutCards(c).empty());
        EXPECT_EQ(client->GetUserOutStatus(c), GameShare::USER_OUT_CARD_NULL);
    }
}

TEST_F(GameClientDecode, GameEndReplacesHandsAndTotals) {
    deal();
    client->SetGameScene(GameShare::GAME_SCENE_OUT_CARD);
    Body b;
    // The order of the body is the reason, five card lists, five scores of this round, and five
    // new totals. The round scores are handed on with the event, while the totals replace the
    // stored ones.
    b.u8(GameShare::GameEndReason::GER_USER_LEFT);
    for (int c = 0; c < 5; ++c) b.cards(c == 1 ? CardList{0x11, 0x12} : CardList{});
    b.i32x5({4, -1, -1, -1, -1}).i32x5({10, -20, 3, 0, 7});
    feed(b.packet(206));
    EXPECT_EQ(client->GetGameScene(), GameShare::GAME_SCENE_FREE);
    EXPECT_EQ(client->GetHandCards(1), (CardList{0x11, 0x12}));
    // The packet brings an empty list for chair 2, and that replaces the hand held since the deal.
    EXPECT_TRUE(client->GetHandCards(2).empty());
    EXPECT_EQ(client->GetHandCardCount(2), 6);  // counts stay as they were
    EXPECT_EQ(client->GetTotalScore(1), -20);
    EXPECT_EQ(events.back().id, GameClient::GAME_EVENT_GAME_END);
    EXPECT_EQ(native::eventArg<int64_t>(events.back().args, 0), GameShare::GameEndReason::GER_USER_LEFT);
    EXPECT_EQ(native::eventArg<std::vector<int64_t>>(events.back().args, 1), (std::vector<int64_t>{4, -1, -1, -1, -1}));
}

TEST_F(GameClientDecode, RankRoleAndSinglePackets) {
    deal();
    feed(Body().u8x5({0, 2, 1, 0, 0}).packet(207));
    EXPECT_EQ(client->GetUserRank(1), 2);
    EXPECT_EQ(events.back().id, GameClient::GAME_EVENT_UPDATE_RANK);

    feed(Body().u16(4).b(true).packet(210));
    EXPECT_TRUE(client->GetKickFlag(4));
    EXPECT_EQ(events.back().id, GameClient::GAME_EVENT_KICK);
    EXPECT_EQ(native::eventArg<int64_t>(events.back().args, 0), 4);
    EXPECT_TRUE(native::eventArg<bool>(events.back().args, 1));

    // An empty body is valid here: the event alone is the message.
    feed(Body().packet(211));
    EXPECT_EQ(events.back().id, GameClient::GAME_EVENT_PROTECT_REVLOT_SINGLE);

    feed(Body().u16(0).packet(213));
    EXPECT_EQ(client->getGuardChairId(), 0);
    EXPECT_EQ(events.back().id, GameClient::GAME_EVENT_GUARD_INFO);

    feed(Body().u16(3).packet(214));
    EXPECT_TRUE(client->GetRotectRevoltFlag(3));
    EXPECT_EQ(events.back().id, GameClient::GAME_EVENT_REVOLT_SINGLE);
    EXPECT_EQ(native::eventArg<int64_t>(events.back().args, 0), 3);

    // Packet 212 carries no chair. The current chair 1 checked after it can only come from this
    // ascension, so the two packets have to arrive in this order.
    feed(testsupport::ascend(1, {0x5F}));
    feed(Body().packet(212));
    EXPECT_EQ(client->GetGameScene(), GameShare::GAME_SCENE_OUT_CARD);
    EXPECT_EQ(client->GetCurChairId(), 1);
    EXPECT_EQ(events.back().id, GameClient::GAME_EVENT_GAME_PLAY);
}

TEST_F(GameClientDecode, ProtectRevoltResultMovesToKickOnlyWithAFlag) {
    struct Case {
        bool open, revolt;
        // The scenes are given as plain numbers: 102 is the protect and revolt scene set before
        // each packet, 103 the kick scene. Either flag is enough to move on, and with neither the
        // scene stays.
        int scene;
    } cases[] = {{false, false, 102}, {true, false, 103}, {false, true, 103}, {true, true, 103}};
    for (const Case& c : cases) {
        // Set again for each case, because the one before may already have moved the client on to
        // 103.
        client->SetGameScene(GameShare::GAME_SCENE_PROTECT_REVOLT);
        feed(Body().b(c.open).b(c.revolt).packet(209));
        EXPECT_EQ(client->GetGameScene(), c.scene) << c.open << c.revolt;
        EXPECT_EQ(client->_guardProtectWay, c.open);
        EXPECT_EQ(client->_farmersRevoltResult, c.revolt);
        EXPECT_EQ(events.back().id, GameClient::GAME_EVENT_PROTECT_REVOLT_RESULT);
        EXPECT_EQ(native::eventArg<bool>(events.back().args, 0), c.open);
        EXPECT_EQ(native::eventArg<bool>(events.back().args, 1), c.revolt);
    }
}

TEST_F(GameClientDecode, AscensionOfMySeatSortsTheExtraCardsIn) {
    deal();
    // Chair 2 is my seat, so both extra cards join my hand as well as my count: 6 + 2 = 8. The
    // king, the banker and the current chair all become chair 2.
    feed(testsupport::ascend(2, {0x5F, 0x12}));
    EXPECT_EQ(client->GetGameScene(), GameShare::GAME_SCENE_PROTECT_REVOLT);
    EXPECT_EQ(client->getKingChairId(), 2);
    EXPECT_EQ(client->GetBankerChairId(), 2);
    EXPECT_EQ(client->GetCurChairId(), 2);
    EXPECT_EQ(client->_curKingChairId, 1);  // keeps the candidate
    EXPECT_EQ(client->GetNoAscendCard(), (CardList{0x5F, 0x12}));
    EXPECT_EQ(client->GetHandCardCount(2), 8);
    // The expected hand is the old one plus the extra cards, ordered by the game's own sort. The
    // test thus checks that sorting took place without fixing the card order itself, which may
    // change in GameLogic.
    CardList sorted = {0x41, 0x21, 0x21, 0x5E, 0x6E, 0x33, 0x5F, 0x12};
    baohuang::GameLogic::SortCardList(sorted);
    EXPECT_EQ(client->GetHandCards(2), sorted);
    EXPECT_EQ(events.back().id, GameClient::GAME_EVENT_DENGJI);
    // The first argument is present but empty, so a handler has to check it before reading a value
    // from it.
    EXPECT_FALSE(events.back().args.at(0).has_value());
    EXPECT_TRUE(native::eventArg<bool>(events.back().args, 1));
}

TEST_F(GameClientDecode, AscensionOfAnotherSeatLeavesMyHandInReceivedOrder) {
    deal();
    feed(testsupport::ascend(4, {0x5F, 0x12}));
    EXPECT_EQ(client->GetHandCards(2), kHand);
    // The count rises from 33 to 35 for the other seat, and my own hand is not sorted as a side
    // effect.
    EXPECT_EQ(client->GetHandCardCount(4), 35);
}

TEST_F(GameClientDecode, AbdicationMovesTheCandidateAndOneCard) {
    deal();
    // Arguments are the new candidate, the chair that gives up, and the card it hands over. Chair
    // 1 drops from 33 to 32, and because it isn't my seat no card is taken from my hand.
    feed(testsupport::abdicate(3, 1, 0x5F));
    EXPECT_EQ(client->_curKingChairId, 3);
    EXPECT_EQ(client->GetHandCardCount(1), 32);
    EXPECT_EQ(client->GetHandCards(2), kHand);
    EXPECT_EQ(client->GetGameScene(), GameShare::GAME_SCENE_ASCEND);
    EXPECT_FALSE(native::eventArg<bool>(events.back().args, 1));

    feed(testsupport::abdicate(4, 2, 0x21));
    EXPECT_EQ(client->GetHandCards(2), (CardList{0x41, 0x21, 0x5E, 0x6E, 0x33}));
    EXPECT_EQ(client->GetHandCardCount(2), 5);
}

TEST_F(GameClientDecode, ToolSlotsAreReplacedPerSeat) {
    Body b;
    // Each chair gives a 16-bit count and then three 32-bit values per tool. Read in order, chair
    // 0 has none, chair 1 has {1, 500, 99} and {2, 501, 0}, chair 2 none, chair 3 has {7, 8, 9},
    // and chair 4 none.
    b.u16(0).u16(2).u32(1).u32(500).u32(99).u32(2).u32(501).u32(0).u16(0).u16(1).u32(7).u32(8).u32(9).u16(0);
    feed(b.packet(216));
    EXPECT_TRUE(events.empty());
    ASSERT_EQ(client->GetUserSlotToolInfo(1).size(), 2u);
    EXPECT_EQ(client->GetUserSlotToolInfo(1)[1], (baohuang::UserSlotToolInfo{2, 501, 0}));
    EXPECT_EQ(client->GetUserSlotToolInfo(3)[0], (baohuang::UserSlotToolInfo{7, 8, 9}));

    // Five zero counts must empty the lists; if tools were appended instead of replaced, the
    // earlier ones would still be there.
    feed(Body().u16(0).u16(0).u16(0).u16(0).u16(0).packet(216));
    for (int c = 0; c < 5; ++c) EXPECT_TRUE(client->GetUserSlotToolInfo(c).empty());
}

TEST_F(GameClientDecode, ScenePacketInTheFreeSceneEndsAfterTheTotals) {
    deal();
    // Together with the deal this leaves a flag, a hand and a candidate behind, all of which the
    // scene packet has to wipe.
    feed(Body().u16(2).b(true).packet(203));
    // In the free scene the packet consists of the head alone. The client must stop reading after
    // the totals, as no playing part follows.
    scene(GameShare::GAME_SCENE_FREE, testsupport::sceneHead(5, {1, 2, 3, 4, -5}).packet(0));
    EXPECT_EQ(client->GetBaseScore(), 5u);
    EXPECT_EQ(client->GetReadyTime(), 20);
    EXPECT_EQ(client->GetTaxValue(), 7u);
    EXPECT_EQ(client->GetOutCardTime(), 25);
    EXPECT_TRUE(client->GetBoxMode());
    EXPECT_EQ(client->GetEmptyBoxLifeTime(), 600u);
    EXPECT_EQ(client->GetPayRule(), 2u);
    EXPECT_EQ(client->_ascendTime, 11);
    EXPECT_EQ(client->_protectRevoltTime, 12);
    EXPECT_EQ(client->_kickTime, 13);
    EXPECT_EQ(client->GetTotalScore(4), -5);
    EXPECT_FALSE(client->GetTuoGuan(2));
    EXPECT_TRUE(client->GetHandCards(2).empty());
    EXPECT_EQ(client->_curKingChairId, 65535);
    EXPECT_TRUE(events.size() == 1);  // only the 203 above
}

TEST_F(GameClientDecode, ScenePacketInAPlayingSceneRestoresTheTable) {
    Body b = testsupport::sceneHead();
    // The fields carry no names, so the order of these calls is the format: tuo guan flags,
    // candidate, current chair, king, winning type, winning chair, my hand, counts, plays, ranks,
    // out states, the two protect and revolt results, guard, time left, then the revolt and kick
    // flags. Nearly every value differs from its default so that a shifted read is noticed.
    b.bx5({false, true, false, false, false}).u16(1).u16(2).u16(1).info(1, 9, 0, 0).u16(0);
    b.cards({0x21, 0x5E, 0x33}).u16x5({20, 30, 3, 31, 0});
    for (int c = 0; c < 5; ++c) b.cards(c == 0 ? CardList{0x19} : CardList{});
    b.u8x5({0, 0, 0, 0, 1}).u8x5({2, 1, 0, 0, 0}).b(true).b(false).u16(3).u16(17);
    b.bx5({false, false, false, false, true}).bx5({true, false, false, false, false});
    bool frameComplete = false;
    // Restoring a table raises no game events, so this frame event is the signal that the state is
    // ready to be read. The handler writes to a local variable and therefore has to run before the
    // test returns.
    client->RegisterScriptHandler(native::GameFrame::EventType::FRAME_INIT_COMPLETE,
                                  [&](const native::EventArgs&) { frameComplete = true; });
    scene(GameShare::GAME_SCENE_OUT_CARD, b.packet(0));
    EXPECT_TRUE(frameComplete);
    EXPECT_TRUE(client->isInFrameResume());
    EXPECT_TRUE(client->GetTuoGuan(1));
    EXPECT_EQ(client->_curKingChairId, 1);
    EXPECT_EQ(client->GetCurChairId(), 2);
    EXPECT_EQ(client->getKingChairId(), 1);
    EXPECT_EQ(client->GetTurnWinCardInfo(), (CardTypeInfo{1, 9, 0, 0}));
    EXPECT_EQ(client->GetTurnWinChairId(), 0);
    EXPECT_EQ(client->GetHandCards(2), (CardList{0x21, 0x5E, 0x33}));
    EXPECT_EQ(client->GetHandCardCount(3), 31);
    EXPECT_EQ(client->_outCards[0], (CardList{0x19}));
    EXPECT_EQ(client->GetUserRank(4), 1);
    EXPECT_EQ(client->GetUserOutStatus(0), 2);
    EXPECT_TRUE(client->_guardProtectWay);
    EXPECT_FALSE(client->_farmersRevoltResult);
    EXPECT_EQ(client->getGuardChairId(), 3);
    EXPECT_EQ(client->_leftTime, 17);
    EXPECT_TRUE(client->GetRotectRevoltFlag(4));
    EXPECT_TRUE(client->GetKickFlag(0));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(client->GetGameScene(), GameShare::GAME_SCENE_OUT_CARD);
}

TEST_F(GameClientDecode, Sub215AndUnknownSubOpcodesAreIgnored) {
    deal();
    const std::string before = dump(*client);
    // The body holds plausible chair numbers, so an opcode that was handled by mistake would have
    // something to act on.
    for (int sub : {215, 200, 217, 0, 1000}) feed(Body().u16(1).u16(1).u16(1).packet(sub));
    EXPECT_EQ(dump(*client), before);
    EXPECT_TRUE(events.empty());
}

TEST_F(GameClientDecode, MalformedPacketsChangeNothing) {
    deal();
    // Puts a play and a winning chair on the table, so there is more state for a bad packet to
    // disturb. It also leaves me five cards, which the count case below depends on.
    feed(testsupport::outCard(3, 2, {0x33}, false, {1, 3, 0, 0}));
    events.clear();
    const std::string before = dump(*client);
    const native::ClientPacket truncated204 = [] {
        native::ClientPacket p = testsupport::outCard(4, 3, {0x34, 0x35}, false, {2, 4, 0, 0});
        // Only the last byte is missing, so chairs and cards still read correctly. A client that
        // stored fields while reading would already have changed by the time the read fails.
        p.body().pop_back();
        return p;
    }();
    const native::ClientPacket truncated201 = [] {
        // Base score 9, candidate 0 and the hand all differ from the current deal, so any of them
        // taken over before the packet is found too short would change the dump.
        native::ClientPacket p = testsupport::gameStart(9, 0, {0x11}, {33, 33, 33, 33, 33});
        p.body().resize(p.body().size() - 2);
        return p;
    }();
    struct Case {
        const char* what;
        native::ClientPacket packet;
    } cases[] = {
        {"tuo guan chair 7", Body().u16(7).b(true).packet(203)},
        {"short msg chair 7", Body().u16(7).u8(1).packet(202)},
        {"out card by chair 7", testsupport::outCard(3, 7, {0x34}, false, {1, 4, 0, 0})},
        {"out card next chair 7", testsupport::outCard(7, 3, {0x34}, false, {1, 4, 0, 0})},
        {"truncated out card", truncated204},
        {"out card count below zero", testsupport::outCard(3, 2, CardList(6, 0x41), false, {6, 14, 0, 0})},
        {"pass by 65535", testsupport::pass(0, 65535, 3)},
        {"pass turn win 5", testsupport::pass(0, 1, 5)},
        {"truncated deal", truncated201},
        {"deal candidate 65535", testsupport::gameStart(9, 65535, {0x11}, {33, 33, 33, 33, 33})},
        {"game end truncated", Body().u8(0).cards({}).packet(206)},
        {"rank truncated", Body().u8(1).u8(2).packet(207)},
        {"ascend chair 9", testsupport::ascend(9, {0x11})},
        {"abdicate chair 9", testsupport::abdicate(1, 9, 0x11)},
        {"kick chair 5", Body().u16(5).b(true).packet(210)},
        {"guard 65535", Body().u16(65535).packet(213)},
        {"revolt chair 8", Body().u16(8).packet(214)},
        {"revolt empty", Body().packet(214)},
        {"tools truncated", Body().u16(0).u16(3).u32(1).packet(216)},
        {"protect result truncated", Body().b(true).packet(209)},
    };
    engine::LogCapture log;
    // The cases share one client and one reference dump, so the client must come through each case
    // unchanged; a state change that slips through would also fail the cases after it.
    for (const Case& c : cases) {
        feed(c.packet);
        EXPECT_EQ(dump(*client), before) << c.what;
        EXPECT_TRUE(events.empty()) << c.what;
    }
    // The log names the opcode, and for a bad chair the reason too.
    EXPECT_TRUE(log.contains("GameClient: packet 204 rejected"));
    EXPECT_TRUE(log.contains("GameClient: packet 203 rejected: chair out of range"));
}

TEST_F(GameClientDecode, AbdicationFromAnEmptySeatIsRejected) {
    // Chair 1 is the candidate but has no cards. Handing one over would take its count from 0 to
    // -1, so the whole packet is refused, including the move of the candidate.
    feed(testsupport::gameStart(3, 1, kHand, {33, 0, 6, 33, 33}));
    const std::string before = dump(*client);
    feed(testsupport::abdicate(3, 1, 0x5F));
    EXPECT_EQ(dump(*client), before);
}

TEST_F(GameClientDecode, MalformedScenePacketChangesNothing) {
    deal();
    const std::string before = dump(*client);
    engine::LogCapture log;
    native::ClientPacket head = testsupport::sceneHead().packet(0);
    head.body().pop_back();
    client->HandleFrameGameSceneOpcode(head);
    // A playing scene whose playing part is missing.
    client->SetGameScene(GameShare::GAME_SCENE_ASCEND);
    client->HandleFrameGameSceneOpcode(testsupport::sceneHead().packet(0));
    // The dump contains the scene, and the reference was taken in the ascend scene, so the client
    // has to be in that scene when the two are compared.
    client->SetGameScene(GameShare::GAME_SCENE_ASCEND);
    EXPECT_EQ(dump(*client), before);
    EXPECT_TRUE(log.contains("scene packet truncated"));

    // A whole playing part with one chair field out of range, one field at a time.
    enum Field { CUR_KING, CUR, KING, TURN_WIN, GUARD, NONE };
    // NONE has to stay last. Its packet is accepted and changes the client, so any bad field tried
    // after it would be compared with an outdated dump.
    for (const Field bad : {CUR_KING, CUR, KING, TURN_WIN, GUARD, NONE}) {
        // Puts 7, outside the chairs 0 to 4, into the one field under test and gives the others
        // their good value. For the winning chair and the guard that good value is 65535, which is
        // allowed there as no chair.
        auto chair = [bad](Field f, int good) { return f == bad ? 7 : good; };
        Body b = testsupport::sceneHead();
        b.bx5({}).u16(chair(CUR_KING, 1)).u16(chair(CUR, 2)).u16(chair(KING, 1)).info(0, 0, 0, 0);
        b.u16(chair(TURN_WIN, 65535)).cards({0x21}).u16x5({1, 1, 1, 1, 1});
        for (int c = 0; c < 5; ++c) b.cards({});
        b.u8x5({}).u8x5({}).b(false).b(false).u16(chair(GUARD, 65535)).u16(5).bx5({}).bx5({});
        client->HandleFrameGameSceneOpcode(b.packet(0));
        if (bad == NONE) {
            EXPECT_NE(dump(*client), before);  // the same packet with good chairs is taken
        } else {
            EXPECT_EQ(dump(*client), before) << "field " << bad;
        }
    }
    EXPECT_TRUE(log.contains("scene packet chair out of range"));
}

TEST_F(GameClientDecode, AFailingHandlerIsLoggedAndTheStateStands) {
    deal();
    // Reading an argument as the wrong type throws. The flag is stored before the event is raised,
    // so the exception costs the handler its work but not the client its state, and it doesn't
    // reach the code that fed the packet.
    client->registerGameEventHandler(GameClient::GAME_EVENT_TUO_GUAN, [](const baohuang::GameEventArgs& a) {
        native::eventArg<std::string>(a, 0);  // misreads the chair
    });
    engine::LogCapture log;
    feed(Body().u16(1).b(true).packet(203));
    EXPECT_TRUE(client->GetTuoGuan(1));
    EXPECT_TRUE(log.contains("GameClient: handler of game event 2 failed: native event argument 0 has another type"));

    client->registerGameEventHandler(GameClient::GAME_EVENT_KICK,
                                     [](const baohuang::GameEventArgs&) { throw std::runtime_error("boom"); });
    // The same holds for an exception thrown by the handler itself: its text ends up in the log,
    // next to the number of the event.
    feed(Body().u16(0).b(true).packet(210));
    EXPECT_TRUE(client->GetKickFlag(0));
    EXPECT_TRUE(log.contains("GameClient: handler of game event 13 failed: boom"));
}

TEST_F(GameClientDecode, PacketsArriveThroughTheFrameEvents) {
    // Goes in by the frame's own delivery call and not through the fixture's feed, which shows
    // that the client is connected to it.
    client->DeliverGamePacket(Body().u16(4).b(true).packet(203));
    EXPECT_TRUE(client->GetTuoGuan(4));
    ASSERT_EQ(events.size(), 1u);
}

TEST_F(GameClientDecode, ModulesAreRegistered) {
    auto& reg = engine::ModuleRegistry::instance();
    EXPECT_TRUE(reg.exists("baohuang.models.core.GameClient"));
    EXPECT_TRUE(reg.exists("baohuang.models.GameClientEx"));
    // An empty session pointer is enough to build a client through the registry, and until a
    // packet arrives its current chair reads 65535.
    auto made = reg.create<GameClient>("baohuang.models.core.GameClient", std::shared_ptr<native::RoomSession>());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetCurChairId(), 65535);
}

}  // namespace
