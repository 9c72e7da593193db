/*
 * Exercises the simulated table server in two ways: by letting bots play whole rounds while an
 * observer rebuilds the game from the outgoing packets, and by seating a client that sends raw
 * packets through a GameFrame. The observer keeps its own hands, counts, trick and ranks, so a
 * difference from the server's round shows up as a test failure. The client tests first drive the
 * table to a wanted situation, then send a packet and call update(0), so that the packet is
 * handled without game time passing. Fixed seeds and zero or short delays keep the runs repeatable
 * and quick.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "native/Runtime.h"
#include "native/sim/table/SimTableServer.h"
#include "native/sim/table/TableRules.h"
#include "native/table/ByteArchive.h"
#include "native/table/GameFrame.h"
#include "native/table/RoomSessionTable.h"

namespace {

using native::ByteArchive;
using native::ClientPacket;
using sim::Cards;
using sim::NO_CHAIR;
using sim::PlayInfo;
namespace rules = sim::rules;

// Reads a 16-bit count, then one byte per card. The call moves the archive forward, so a list
// whose content is not needed must still be read to reach the fields after it.
Cards readCards(ByteArchive& ar) {
    Cards c(ar.ReadUInt16());
    for (uint8_t& x : c) x = ar.ReadUInt8();
    return c;
}

// Follows the table from its packets alone, the way five clients would, and
// checks the server's round against what they were told after every packet.
class TableWatcher {
public:
    // Keeps a reference, so the server must outlive the watcher.
    explicit TableWatcher(const sim::SimTableServer& server) : _server(server) {}

    void onPacket(int chair, const ClientPacket& p) {
        ByteArchive ar(p, ByteArchive::ENCODE_GB2312);
        switch (p.GetSubOpcode()) {
            case 201:
                return onDeal(chair, ar);
            case 204:
                return onPlay(ar);
            case 205:
                return onPass(ar);
            case 206:
                return onEnd(ar);
            case 207:
                for (int& r : _ranks) r = ar.ReadUInt8();
                break;
            case 208:
                return onDengJi(ar);
            case 209:
                _gpw = ar.ReadBoolean();
                _revolt = ar.ReadBoolean();
                break;
            case 210:
                ar.ReadUInt16();
                // The read stands on the left of || on purpose: with the operands swapped, a flag
                // already set would short-circuit and leave the byte unread. Once true, the flag
                // stays true until the next deal clears it.
                _kicked = ar.ReadBoolean() || _kicked;
                break;
            default:
                break;
        }
        ASSERT_TRUE(ar.ok()) << "packet " << p.GetSubOpcode();
        checkTable();
    }

    int plays = 0, passes = 0, abdications = 0, rounds = 0, alones = 0, kicks = 0, revolts = 0;

private:
    // Runs once per seat, because each chair gets its own deal packet with its own hand but the
    // counts of all five seats. Each call also resets what was tracked for the previous round.
    void onDeal(int chair, ByteArchive& ar) {
        EXPECT_EQ(ar.ReadUInt32(), _server.options().baseScore);
        ar.ReadUInt16();
        _hands[chair] = readCards(ar);
        for (int& c : _counts) c = ar.ReadUInt16();
        EXPECT_EQ(_hands[chair].size(), 33u);
        EXPECT_EQ(_counts, (std::array<int, 5>{33, 33, 33, 33, 33}));
        _played.clear();
        _ranks = {};
        _king = NO_CHAIR;
        _turnWin = NO_CHAIR;
        _trick = {};
        _gpw = _revolt = _kicked = false;
        // The comparison waits for chair 4: while the deal is still being handed out in chair
        // order, later chairs hold their cards from the previous round here and would not match
        // the server.
        if (chair == 4) checkTable();
    }

    // The leading flag selects one of two layouts. With true, a chair becomes king and takes the
    // extra cards into its hand. With false, a chair gives up one card, which must not be the
    // guard card, and its count drops, for example from 33 to 32.
    void onDengJi(ByteArchive& ar) {
        if (ar.ReadBoolean()) {
            _king = ar.ReadUInt16();
            const Cards extra = readCards(ar);
            // Three cards are left over from the deal. A card given up earlier is in no hand and
            // was not played, so checkTable's sum only works out if it has joined the extras,
            // which is why more than three are accepted.
            EXPECT_GE(extra.size(), 3u);
            _counts[_king] += static_cast<int>(extra.size());
            _hands[_king].insert(_hands[_king].end(), extra.begin(), extra.end());
            // checkTable compares hands element by element, so the appended cards have to be
            // sorted into the server's order.
            rules::sortCards(_hands[_king]);
            return;
        }
        ar.ReadUInt16();
        const int chair = ar.ReadUInt16();
        // Read only to move past the list to the card that follows it.
        readCards(ar);
        const uint8_t card = ar.ReadUInt8();
        EXPECT_NE(card, rules::CARD_GUARD);
        EXPECT_TRUE(rules::removeCards(_hands[chair], {card}));
        --_counts[chair];
        ++abdications;
    }

    void onPlay(ByteArchive& ar) {
        // The first field names the seat that plays next. The comparison relies on the server
        // having advanced its round before it hands the packet to the observer.
        EXPECT_EQ(ar.ReadUInt16(), _server.round().cur()) << "the seat on turn after a play";
        const int chair = ar.ReadUInt16();
        const Cards cards = readCards(ar);
        ar.ReadBoolean();
        // Braces guarantee that the four reads happen from left to right; as ordinary function
        // arguments their order would be unspecified and the fields could be swapped.
        PlayInfo sent{ar.ReadUInt8(), ar.ReadUInt8(), ar.ReadUInt8(), ar.ReadUInt8()};
        PlayInfo info;
        ASSERT_TRUE(rules::classify(cards, info));
        EXPECT_EQ(sent, info);
        // Legality is judged against the watcher's own hand and trick, so it has to come before
        // the cards are removed and before _turnWin and _trick take the new play. NO_CHAIR in
        // _turnWin marks a free lead.
        EXPECT_TRUE(rules::canBeat(cards, _hands[chair], _turnWin == NO_CHAIR, _trick))
            << "illegal play by chair " << chair;
        EXPECT_TRUE(rules::removeCards(_hands[chair], cards));
        _counts[chair] -= static_cast<int>(cards.size());
        _played.insert(_played.end(), cards.begin(), cards.end());
        _turnWin = chair;
        _trick = info;
        ++plays;
    }

    void onPass(ByteArchive& ar) {
        EXPECT_EQ(ar.ReadUInt16(), _server.round().cur()) << "the seat on turn after a pass";
        ar.ReadUInt16();
        // The packet says who holds the trick after the pass. NO_CHAIR means the trick is over, so
        // the next seat leads freely and the old trick must be forgotten, or the next play would
        // be measured against it.
        _turnWin = ar.ReadUInt16();
        if (_turnWin == NO_CHAIR) _trick = {};
        ++passes;
    }

    // The final packet lists the cards left in each hand in chair order, then the five scores. The
    // ranks come from packet 207, which must have arrived since the deal, because a deal sets them
    // to zero and checkScores expects 1 to 5.
    void onEnd(ByteArchive& ar) {
        EXPECT_EQ(ar.ReadUInt8(), 0);
        for (int c = 0; c < 5; ++c) EXPECT_EQ(readCards(ar), _hands[c]);
        std::array<int32_t, 5> scores{};
        for (int32_t& s : scores) s = ar.ReadInt32();
        checkScores(scores);
        ++rounds;
    }

    // Recomputes the result from ranks and doublings. With a base of 10 and no doubling, winning
    // royals give the king +20, the partner +10 and the three others -10 each. A king alone
    // doubles the stake to 20 and counts four shares: +80 against four times -20. Both add up to
    // zero.
    void checkScores(const std::array<int32_t, 5>& scores) {
        // Sorts a copy, since _ranks is indexed by chair and is needed in that order below.
        std::array<int, 5> sorted = _ranks;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::array<int, 5>{1, 2, 3, 4, 5}));
        const sim::TableRound& r = _server.round();
        const bool alone = r.guardHolder() == _king;
        int royalWorst = 0, commonWorst = 0;
        // Keeps the worst rank of each side. Royals at 1 and 4 against commons at 2, 3 and 5 give
        // 4 against 5, so the royals win. Ranks are distinct, so the two values cannot tie.
        for (int c = 0; c < 5; ++c)
            (r.royal(c) ? royalWorst : commonWorst) = std::max(r.royal(c) ? royalWorst : commonWorst, _ranks[c]);
        const bool royalWon = royalWorst < commonWorst;
        // The doublings multiply: with all four in force a base of 10 becomes 160.
        const int64_t stake = int64_t{_server.options().baseScore} * (alone ? 2 : 1) * (_gpw ? 2 : 1) *
                              (_revolt ? 2 : 1) * (_kicked ? 2 : 1);
        int64_t sum = 0;
        for (int c = 0; c < 5; ++c) {
            const int share = c == _king ? (alone ? 4 : 2) : 1;
            EXPECT_EQ(scores[c], (r.royal(c) == royalWon ? stake : -stake) * share) << "chair " << c;
            sum += scores[c];
        }
        EXPECT_EQ(sum, 0);
        // Adding the flags counts rounds in which the thing happened, not the packets that
        // announced it.
        alones += alone;
        kicks += _kicked;
        revolts += _revolt;
    }

    // Every card of the deal is in exactly one place, and the server holds
    // the hands and counts the seats were told.
    void checkTable() {
        const sim::TableRound& r = _server.round();
        // Starts from the played cards and adds the hands, then compares the sorted result with
        // the sorted deal. Sorting keeps duplicates, so a lost card and a doubled one are both
        // noticed.
        Cards all = _played;
        for (int c = 0; c < 5; ++c) {
            EXPECT_EQ(r.hand(c), _hands[c]) << "chair " << c;
            EXPECT_EQ(r.count(c), _counts[c]) << "chair " << c;
            all.insert(all.end(), r.hand(c).begin(), r.hand(c).end());
        }
        // The extras count separately only until there is a king. From then on they are part of
        // the king's hand, and adding them again would count them twice.
        if (r.king() == NO_CHAIR) all.insert(all.end(), r.extras().begin(), r.extras().end());
        Cards deal = _server.dealt();
        std::sort(all.begin(), all.end());
        std::sort(deal.begin(), deal.end());
        EXPECT_EQ(all, deal);
        EXPECT_EQ(std::count(all.begin(), all.end(), rules::CARD_GUARD), 1);
        EXPECT_EQ(r.turnWin(), _turnWin);
        EXPECT_EQ(r.trick(), _trick);
    }

    const sim::SimTableServer& _server;
    std::array<Cards, 5> _hands;
    std::array<int, 5> _counts{};
    std::array<int, 5> _ranks{};
    Cards _played;
    int _king = NO_CHAIR, _turnWin = NO_CHAIR;
    PlayInfo _trick;
    bool _gpw = false, _revolt = false, _kicked = false;
};

// Zero delays let bots and round changes follow each other without waiting. Tests that need bots
// to hold still during update(0) raise botThinkSeconds afterwards.
sim::TableOptions quickTable(uint64_t seed) {
    sim::TableOptions o;
    o.baseScore = 10;
    o.botThinkSeconds = 0;
    o.roundPauseSeconds = 0;
    o.dealSeconds = 0;
    o.seed = seed;
    return o;
}

TEST(SimTable, DeckHoldsFourPacksWithoutLowCardsAndOneGuardCard) {
    const Cards deck = rules::deck();
    ASSERT_EQ(deck.size(), size_t{rules::DECK_SIZE});
    std::map<int, int> byLogic;
    for (const uint8_t c : deck) {
        EXPECT_TRUE(rules::isCard(c));
        ++byLogic[rules::logicValue(c)];
    }
    for (int v : {3, 4, 5}) EXPECT_EQ(byLogic[v], 0);
    // Ten values with 16 cards each make 160, and the two values checked next add 4 each, for 168
    // in total. Five hands of 33 take 165 and leave the 3 extras checked at the end.
    for (int v = 6; v <= 15; ++v) EXPECT_EQ(byLogic[v], 16) << v;
    EXPECT_EQ(byLogic[16], 4);
    EXPECT_EQ(byLogic[17], 4);
    EXPECT_EQ(std::count(deck.begin(), deck.end(), rules::CARD_GUARD), 1);
    EXPECT_EQ(rules::DECK_SIZE - 5 * rules::HAND_CARDS, 3);
}

// The observer does most of the checking while the rounds run, and the loop stops at the first
// failure so one mismatch does not repeat through the remaining rounds. The counters at the end
// make sure the rare branches were really reached; they depend on the seed, so a change in bot
// behaviour can call for another one.
TEST(SimTable, TwoHundredBotRoundsKeepEveryInvariant) {
    auto server = std::make_shared<sim::SimTableServer>(quickTable(20261231));
    TableWatcher watch(*server);
    server->setObserver([&](int chair, const ClientPacket& p) { watch.onPacket(chair, p); });
    while (server->roundsPlayed() < 200 && !::testing::Test::HasFailure()) ASSERT_TRUE(server->runNext());
    EXPECT_EQ(watch.rounds, 200);
    // The bots took every kind of decision along the way.
    EXPECT_GT(watch.abdications, 0);
    EXPECT_GT(watch.alones, 0);
    EXPECT_GT(watch.kicks, 0);
    EXPECT_GT(watch.revolts, 0);
    EXPECT_GT(watch.passes, watch.rounds);
    int64_t total = 0;
    for (int32_t t : server->totals()) total += t;
    EXPECT_EQ(total, 0);
}

// Collects the packet bodies of two separate servers in the order they were sent; one extra,
// missing or reordered body with different content makes the lists unequal.
TEST(SimTable, TheSameSeedPlaysTheSameRounds) {
    std::vector<std::vector<uint8_t>> a, b;
    for (auto* out : {&a, &b}) {
        auto server = std::make_shared<sim::SimTableServer>(quickTable(7));
        server->setObserver([out](int, const ClientPacket& p) { out->push_back(p.body()); });
        while (server->roundsPlayed() < 3) ASSERT_TRUE(server->runNext());
    }
    EXPECT_EQ(a, b);
}

// A table where chair 0 is a client that speaks raw packets.
class ClientAtTable : public ::testing::Test {
protected:
    void SetUp() override {
        auto room = std::make_shared<native::RoomInfo>();
        room->id = 52801;
        session = std::make_shared<native::RoomSession>(rt, room);
        link = native::RoomSessionTable::of(session);
        frame = std::make_unique<native::GameFrame>(session);
        frame->RegisterScriptHandler(native::GameFrame::EVENT_GAME_OPCODE, [this](const native::EventArgs& a) {
            // Stores a copy of the packet, so tests can examine it after the event has ended.
            received.push_back(*native::eventArg<std::shared_ptr<ClientPacket>>(a, 0));
        });
        auto o = quickTable(99);
        // With a one-second think time, update(0) handles my packet but lets no bot move, which
        // tests rely on when they expect the round's step to stay the same.
        o.botThinkSeconds = 1;
        server = std::make_shared<sim::SimTableServer>(o);
        ASSERT_EQ(server->seatClient(link, 0), 0);
    }
    // Runs the table until chair 0 has to play on a free lead or a trick.
    void untilMyTurn(bool freeLead) {
        untilMyTurnWhere([freeLead](const sim::TableRound& r) { return (r.turnWin() == NO_CHAIR) == freeLead; });
    }
    // Runs the table until chair 0 is on turn in play and the round is so.
    void untilMyTurnWhere(const std::function<bool(const sim::TableRound&)>& wanted) {
        // The bound turns a situation that never arises into a failure instead of an endless loop.
        // A fatal failure here leaves only this helper, so a caller that must not go on has to
        // check for it.
        for (int i = 0; i < 100000; ++i) {
            const auto& r = server->round();
            // Tested before anything is sent, so on return the turn is still open and the calling
            // test decides what to do with it.
            if (r.scene() == sim::scene::OUT_CARD && r.cur() == 0 && wanted(r)) return;
            // Ready is sent once per free scene; frameReady is cleared when the scene changes, so
            // the next round gets its own.
            if (r.scene() == sim::scene::FREE && !frameReady) {
                frame->SendGetReady();
                frameReady = true;
            }
            if (r.scene() != sim::scene::FREE) frameReady = false;
            // Answer my role choices so the round moves on.
            if (r.choiceOf(0) == sim::TableRound::Choice::ASCEND) send(5, {1});
            if (r.choiceOf(0) != sim::TableRound::Choice::NONE && r.scene() != sim::scene::OUT_CARD)
                send(r.scene() == 103 ? 7 : 6, {0});
            // It is my turn but not the wanted situation, so a normal move is made to keep the
            // round going.
            if (r.scene() == sim::scene::OUT_CARD && r.cur() == 0) playFirstHint();
            ASSERT_TRUE(server->runNext());
        }
        FAIL() << "my turn never came";
    }
    void playFirstHint() {
        const auto& r = server->round();
        const auto hints = rules::hints(r.hand(0), r.turnWin() == NO_CHAIR ? PlayInfo{} : r.trick());
        if (hints.empty()) return send(4, {});
        // A play is a 16-bit count, low byte first, followed by positions in the hand rather than
        // card values.
        std::vector<uint8_t> body{static_cast<uint8_t>(hints[0].size()), 0};
        Cards hand = r.hand(0);
        // The deck is built from four packs, so the same card byte can occur more than once in a
        // hand. Marking used positions gives each copy its own: two equal cards at 7 and 8 become
        // {2, 0, 7, 8}, where a plain search would name 7 twice and be refused.
        std::vector<bool> taken(hand.size());
        for (uint8_t c : hints[0])
            for (size_t i = 0; i < hand.size(); ++i)
                if (!taken[i] && hand[i] == c) {
                    taken[i] = true;
                    body.push_back(static_cast<uint8_t>(i));
                    break;
                }
        send(3, body);
    }
    void send(int sub, std::vector<uint8_t> body) { frame->SendGamePacket(ClientPacket(0, 0, sub, std::move(body))); }

    // Declared before the session that is made with it, so it is destroyed after it.
    native::Runtime rt;
    std::shared_ptr<native::RoomSession> session;
    std::shared_ptr<native::RoomSessionTable> link;
    std::unique_ptr<native::GameFrame> frame;
    std::shared_ptr<sim::SimTableServer> server;
    std::vector<ClientPacket> received;
    bool frameReady = false;
};

TEST_F(ClientAtTable, RefusedPacketsChangeNothingAndAreLogged) {
    untilMyTurn(true);
    const Cards hand = server->round().hand(0);
    const uint64_t step = server->round().step();
    struct Case {
        const char* what;
        int sub;
        std::vector<uint8_t> body;
        const char* logged;
    };
    // In the play bodies, {1, 0, 200} asks for one card at position 200, {2, 0, 0, 0} names
    // position 0 twice, and {3, 0, 0} announces three positions but carries one.
    const std::vector<Case> cases = {
        {"pass on a free lead", 4, {}, "a free lead cannot be passed"},
        {"a position past the hand", 3, {1, 0, 200}, "names no card of the hand"},
        {"the same card twice", 3, {2, 0, 0, 0}, "names no card of the hand"},
        {"a play cut short", 3, {3, 0, 0}, "malformed play"},
        {"a choice outside its scene", 5, {1}, "not the candidate"},
        {"a flag missing", 2, {}, "malformed packet"},
        {"an unknown packet", 99, {}, "unknown packet"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps a message logged for an earlier case from satisfying
        // this one.
        engine::LogCapture log;
        received.clear();
        send(c.sub, c.body);
        server->update(0);
        EXPECT_TRUE(log.contains("refused packet " + std::to_string(c.sub) + " from chair 0")) << c.what;
        EXPECT_TRUE(log.contains(c.logged)) << c.what;
        EXPECT_EQ(server->round().hand(0), hand) << c.what;
        // An unchanged step shows that the refused packet did not count as a move.
        EXPECT_EQ(server->round().step(), step) << c.what;
        EXPECT_TRUE(received.empty()) << c.what;
    }
}

TEST_F(ClientAtTable, APlayOutOfTurnOrNotBeatingIsRefused) {
    untilMyTurn(false);
    // A single six never beats a trick, and is never led while other cards are held.
    const Cards hand = server->round().hand(0);
    engine::LogCapture log;
    const auto six = std::find_if(hand.begin(), hand.end(), [](uint8_t c) { return rules::logicValue(c) == 6; });
    // Without a six in the hand, its last card is tried instead.
    const uint8_t pos = six == hand.end() ? uint8_t(hand.size() - 1) : uint8_t(six - hand.begin());
    // The refusal is expected only when the card cannot win: its value is no higher than the
    // trick's key, as with a six against a key of 9, or the trick's keyCount is not 1. A fallback
    // card that might beat the table skips this part.
    if (rules::logicValue(hand[pos]) <= server->round().trick().keyValue || server->round().trick().keyCount != 1) {
        send(3, {1, 0, pos});
        server->update(0);
        EXPECT_TRUE(log.contains("does not beat the table"));
        EXPECT_EQ(server->round().hand(0), hand);
    }
    // Once it is somebody else's turn, my play is refused.
    send(4, {});
    server->update(0);
    ASSERT_NE(server->round().cur(), 0);
    const Cards after = server->round().hand(0);
    log.clear();
    send(3, {1, 0, 0});
    server->update(0);
    EXPECT_TRUE(log.contains("not this seat's turn to play"));
    EXPECT_EQ(server->round().hand(0), after);
}

// The client's rule: a turn that runs out goes to auto-play only when
// something could have beaten the table (a lead always can); otherwise the
// seat just passes.
TEST_F(ClientAtTable, ATurnThatRunsOutGoesToAutoPlayOnlyWhenSomethingCouldBeat) {
    struct Case {
        const char* name;
        std::function<bool(const sim::TableRound&)> where;
        bool autoPlay;
    };
    auto beats = [](const sim::TableRound& r) { return !rules::hints(r.hand(0), r.trick()).empty(); };
    const Case cases[] = {
        {"leading", [](const sim::TableRound& r) { return r.turnWin() == NO_CHAIR; }, true},
        {"following, something beats", [&](const sim::TableRound& r) { return r.turnWin() != NO_CHAIR && beats(r); },
         true},
        {"following, nothing beats", [&](const sim::TableRound& r) { return r.turnWin() != NO_CHAIR && !beats(r); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        untilMyTurnWhere(c.where);
        // An ASSERT inside the helper does not end this test, so the remaining checks would
        // otherwise run on a table in the wrong state.
        if (::testing::Test::HasFatalFailure()) return;
        received.clear();
        const uint64_t step = server->round().step();
        const bool wasFollowing = server->round().turnWin() != NO_CHAIR;
        // One step past the turn time plus the grace period, so the turn is certain to have run
        // out.
        server->update(server->options().outCardTime + server->options().graceSeconds + 0.5);
        EXPECT_EQ(server->round().tuoGuanOf(0), c.autoPlay);
        EXPECT_NE(server->round().step(), step);
        const bool told = std::any_of(received.begin(), received.end(), [](const ClientPacket& p) {
            return p.GetSubOpcode() == 203 && p.body() == std::vector<uint8_t>{0, 0, 1};
        });
        EXPECT_EQ(told, c.autoPlay);
        const bool passed = std::any_of(received.begin(), received.end(), [](const ClientPacket& p) {
            ByteArchive ar(p, ByteArchive::ENCODE_GB2312);
            // The comma operator reads the next seat, drops it, and compares the second field, the
            // chair that passed, with 0. The archive moves with each read, so both are needed.
            return p.GetSubOpcode() == 205 && (ar.ReadUInt16(), ar.ReadUInt16()) == 0;
        });
        if (!c.autoPlay) {
            EXPECT_TRUE(passed && wasFollowing);
        }
        // The next case starts from a seat of my own again.
        if (server->round().tuoGuanOf(0)) send(2, {0});
        server->update(0);
    }
}

TEST_F(ClientAtTable, LookingOnIsRefusedWhenTheRoomSaysSo) {
    auto room = std::make_shared<native::RoomInfo>();
    room->id = 52802;
    auto other = std::make_shared<native::RoomSession>(rt, room);
    auto otherLink = native::RoomSessionTable::of(other);
    // Attaches the second session to the table without giving it a chair. The options leave
    // lookOnAllowed unset, so the refusal rests on its default.
    otherLink->setServer(server);
    native::GameFrame looker(other);
    int kicked = 0;
    looker.RegisterScriptHandler(native::GameFrame::EVENT_KICKED_BY_SYSTEM,
                                 [&](const native::EventArgs&) { ++kicked; });
    ClientPacket init(0, 0, 1000, {1});
    engine::LogCapture log;
    looker.SendFrameInit(true, init);
    server->update(0);
    EXPECT_EQ(kicked, 1);
    EXPECT_TRUE(log.contains("looking on is not allowed"));
}

TEST_F(ClientAtTable, AutoPlayAskedForHandsTheSeatToABotAndBack) {
    untilMyTurn(false);
    const uint64_t step = server->round().step();
    send(2, {1});
    server->update(0);
    EXPECT_TRUE(server->round().tuoGuanOf(0));
    // Just past the bots' think time, so the seat taken over gets to act once as a bot would.
    server->update(server->options().botThinkSeconds + 0.01);
    EXPECT_NE(server->round().step(), step);  // the bot played or passed for me
    send(2, {0});
    server->update(0);
    EXPECT_FALSE(server->round().tuoGuanOf(0));
}

// Keeps what the table settles.
struct RecordingLedger : sim::WealthLedger {
    sim::SettleResult settle(const sim::RoundSettlement& r) override {
        // Keeps a copy, since the reference need not stay valid after the call.
        rounds.push_back(r);
        return answer;
    }
    sim::SettleResult answer;
    std::vector<sim::RoundSettlement> rounds;
};

TEST(SimTableSettlement, AWealthRoundSettlesScoresAndTheFee) {
    native::Runtime rt;
    auto room = std::make_shared<native::RoomInfo>();
    room->id = 52801;
    auto session = std::make_shared<native::RoomSession>(rt, room);
    auto user = std::make_shared<native::SessionUser>();
    user->id = 10001;
    session->setMyself(user);
    auto link = native::RoomSessionTable::of(session);
    auto o = quickTable(3);
    o.scoreType = 2;
    o.fee = 60;
    auto server = std::make_shared<sim::SimTableServer>(o);
    auto ledger = std::make_shared<RecordingLedger>();
    server->setLedger(ledger);
    ASSERT_EQ(server->seatClient(link, 1), 1);
    link->myself()->SetWealth(5000);
    native::GameFrame frame(session);
    int updates = 0;
    frame.RegisterScriptHandler(native::GameFrame::EVENT_USER_UPDATE, [&](const native::EventArgs&) { ++updates; });
    frame.SendGetReady();
    // My seat goes to auto-play as soon as its time runs out; the round ends.
    while (server->roundsPlayed() < 1) ASSERT_TRUE(server->runNext());
    ASSERT_EQ(ledger->rounds.size(), 1u);
    const sim::RoundSettlement& r = ledger->rounds[0];
    EXPECT_EQ(r.userIds[1], 10001);
    // A seat in auto-play still belongs to its client, so it is not reported as a bot although the
    // server moved for it.
    EXPECT_FALSE(r.bots[1]);
    EXPECT_TRUE(r.bots[0]);
    EXPECT_EQ(r.fee, 60u);
    EXPECT_EQ(r.scores, server->round().scores());
    // The balance changes by the round's score and the fee: from 5000, a score of +20 gives 4960
    // and a score of -20 gives 4920.
    EXPECT_EQ(link->myself()->GetWealth(), 5000 + r.scores[1] - 60);
    EXPECT_EQ(updates, 5);
}

TEST_F(ClientAtTable, StandingUpMidRoundLeavesTheCardsToABot) {
    untilMyTurn(false);
    std::vector<int> events;
    for (int e : {native::GameFrame::EVENT_SAFE_STAND_UP, native::GameFrame::EVENT_USER_LEFT})
        frame->RegisterScriptHandler(e, [&events, e](const native::EventArgs&) { events.push_back(e); });
    // Fetched before standing up, so the user can still be examined once the link has no table.
    const auto me = link->myself();
    frame->SendSafeStandUp();
    server->update(0);
    EXPECT_EQ(events, (std::vector<int>{native::GameFrame::EVENT_USER_LEFT, native::GameFrame::EVENT_SAFE_STAND_UP}));
    EXPECT_EQ(me->GetChairId(), native::GameTable::INVALID_CHAIR_ID);
    EXPECT_EQ(link->table(), nullptr);
    EXPECT_EQ(server->clientCount(), 0);
    const int before = server->roundsPlayed();
    while (server->roundsPlayed() == before) ASSERT_TRUE(server->runNext());
}

TEST_F(ClientAtTable, ASeatWhoseSessionIsGoneGoesToABot) {
    untilMyTurn(false);
    // Gives up the fixture's hold on the frame, the link and the session without standing up
    // first, so the server has to discover the loss by itself.
    frame.reset();
    link.reset();
    session.reset();
    server->update(server->options().outCardTime + server->options().graceSeconds + 0.5);
    EXPECT_EQ(server->clientCount(), 0);
    const int before = server->roundsPlayed();
    while (server->roundsPlayed() == before) ASSERT_TRUE(server->runNext());
}

// An init the table does not understand is logged and left unanswered, seated or looking on.
TEST_F(ClientAtTable, ARefusedInitIsNotAnswered) {
    auto o = quickTable(5);
    o.lookOnAllowed = true;
    auto open = std::make_shared<sim::SimTableServer>(o);
    int scenes = 0;
    frame->RegisterScriptHandler(native::GameFrame::EVENT_GAME_SCENE_OPCODE,
                                 [&](const native::EventArgs&) { ++scenes; });
    for (const bool lookon : {false, true}) {
        if (lookon) link->setServer(open);
        engine::LogCapture log;
        // One packet has the right opcode with another version byte, the other has the right
        // version byte under another opcode.
        for (const ClientPacket& p : {ClientPacket(0, 0, 1000, {2}), ClientPacket(0, 0, 1001, {1})})
            frame->SendFrameInit(lookon, p);
        server->update(0);
        open->update(0);
        EXPECT_EQ(scenes, 0) << (lookon ? "looking on" : "seated");
        EXPECT_TRUE(log.contains("not an init of a known protocol version"));
    }
    link->setServer(server);
    // The accepted init at the end proves that the scene handler works, so the zeros above mean
    // silence and not a handler that never fires.
    frame->SendFrameInit(false, ClientPacket(0, 0, 1000, {1}));
    server->update(0);
    EXPECT_EQ(scenes, 1);
}

TEST_F(ClientAtTable, ALookerGetsTheTableWithoutAHand) {
    auto o = quickTable(5);
    o.lookOnAllowed = true;
    o.botThinkSeconds = 1;
    auto open = std::make_shared<sim::SimTableServer>(o);
    while (open->round().scene() != sim::scene::OUT_CARD) ASSERT_TRUE(open->runNext());
    link->setServer(open);
    std::vector<int> scenes;
    frame->RegisterScriptHandler(native::GameFrame::EVENT_GAME_SCENE_OPCODE,
                                 [&](const native::EventArgs&) { scenes.push_back(frame->GetGameScene()); });
    frame->SendFrameInit(true, ClientPacket(0, 0, 1000, {1}));
    open->update(0);
    ASSERT_EQ(scenes, (std::vector<int>{104}));
    received.clear();
    // Two seconds exceed the one-second think time, so a bot moves and the looker must hear of it.
    open->update(2);
    EXPECT_FALSE(received.empty());
}

}  // namespace
