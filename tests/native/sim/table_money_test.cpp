// The money rules of the simulated wealth tables: who is dealt, what a loss
// may take, what a thrown item costs, and what the room list says is at stake.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/platform/FileUtils.h"
#include "native/Defines.h"
#include "native/Runtime.h"
#include "native/sim/SimPlaza.h"
#include "native/sim/World.h"
#include "native/sim/room/SimRooms.h"
#include "native/sim/room/WorldLedger.h"
#include "native/sim/table/SimTableServer.h"
#include "native/sim/table/TableMoney.h"
#include "native/table/GameFrame.h"
#include "native/table/RoomSessionTable.h"

namespace {

using native::ClientPacket;
using native::GameFrame;
using Scores = std::array<int32_t, 5>;
using Stakes = std::array<int64_t, 5>;

// Adds in 64 bits: the accumulator takes the type of the start value, and a plain 0 would add in
// 32 bits, where scores near the limit can overflow.
int64_t sum(const Scores& s) {
    return std::accumulate(s.begin(), s.end(), int64_t{0});
}

// A loser pays the smaller of its loss and its stake. The payments form a pot, which the winners
// divide in proportion to their scores. In the row with one loser short by half the pot is 100 +
// 200 = 300, so the two equal winners get 150 each instead of 200. Shares are cut to whole units
// first, and the units left over go out by the largest fraction.
TEST(TableMoney, LossesAreCutToTheStakeAndTheWinnersShareWhatIsPaid) {
    // Far above the losses of the seats that hold it, so those are never cut.
    constexpr int64_t kRich = 1'000'000;
    struct Case {
        const char* what;
        Scores scores;
        Stakes stake;
        Scores settled;
    };
    const std::vector<Case> cases = {
        {"everyone can pay",
         {400, 200, -200, -200, -200},
         {kRich, kRich, kRich, kRich, kRich},
         {400, 200, -200, -200, -200}},
        {"a loss exactly the stake",
         {400, 200, -200, -200, -200},
         {kRich, kRich, 200, kRich, kRich},
         {400, 200, -200, -200, -200}},
        {"one loser short by half",
         {200, 200, -200, -200, 0},
         {kRich, kRich, 100, kRich, kRich},
         {150, 150, -100, -200, 0}},
        // Shares 2/3 and 1/3 of 100: 66.67 and 33.33; the unit left goes to the larger fraction.
        {"rounding to the larger fraction",
         {800, 400, -400, -400, -400},
         {kRich, kRich, 0, 0, 100},
         {67, 33, 0, 0, -100}},
        // 101 shared by three equal winners: 33.67 each; two units left go to chairs 0 and 2.
        {"a tie goes to the lower chair",
         {300, -450, 300, 300, -450},
         {kRich, 1, kRich, kRich, 100},
         {34, -1, 34, 33, -100}},
        {"nobody can pay", {800, -200, -200, -200, -200}, {kRich, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
        {"a negative stake counts as none", {200, -200, 0, 0, 0}, {kRich, -50, kRich, kRich, kRich}, {0, 0, 0, 0, 0}},
        {"a round of nothing", {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
        {"scores near the type's limit",
         {2'000'000'000, -500'000'000, -500'000'000, -500'000'000, -500'000'000},
         {kRich * 10'000, 1, 1, 1, 1},
         {4, -1, -1, -1, -1}},
    };
    // The general rules are checked beside the exact figures, so a mistake in a row's own figures
    // shows up too.
    for (const Case& c : cases) {
        const Scores got = sim::money::capScores(c.scores, c.stake);
        EXPECT_EQ(got, c.settled) << c.what;
        // What the losers pay is what the winners get; no unit is lost in rounding.
        EXPECT_EQ(sum(got), 0) << c.what;
        for (size_t i = 0; i < got.size(); ++i) {
            // Nobody loses more than its stake, and nobody changes side.
            EXPECT_LE(-int64_t{got[i]}, std::max<int64_t>(0, c.stake[i])) << c.what << " chair " << i;
            // A product of at least 0 means the same sign or a zero. One factor is widened first,
            // because 4 * 2,000,000,000 does not fit in 32 bits.
            EXPECT_GE(int64_t{got[i]} * c.scores[i], 0) << c.what << " chair " << i;
            // Capping may shrink a score but not enlarge it, and this holds for winners too.
            EXPECT_LE(std::abs(int64_t{got[i]}), std::abs(int64_t{c.scores[i]})) << c.what << " chair " << i;
        }
    }
    // Scores that do not add up to 0 are not the referee's: left as they are.
    EXPECT_EQ(sim::money::capScores({100, 0, 0, 0, 0}, {0, 0, 0, 0, 0}), (Scores{100, 0, 0, 0, 0}));
}

// The first figure is the wealth at the deal, the second the present wealth, the third the fee.
// From 5000, with 300 spent since, 5000 - 300 - 60 = 4640 is left to lose.
TEST(TableMoney, TheStakeIsTheWealthAtTheDealLessTheFeeAndWhatWasSpentSince) {
    EXPECT_EQ(sim::money::atStake(5000, 5000, 60), 4940);
    EXPECT_EQ(sim::money::atStake(5000, 4700, 60), 4640);  // an item thrown mid-round
    // 40 - 60 would be negative; the stake stops at 0.
    EXPECT_EQ(sim::money::atStake(40, 40, 60), 0);
    // The fee takes over where the room's own minimum is lower: 1000 against 60 gives 1000, 0
    // against 60 gives 60.
    EXPECT_EQ(sim::money::dealMinimum(1000, 60), 1000);
    EXPECT_EQ(sim::money::dealMinimum(0, 60), 60);  // nobody is dealt who cannot pay the fee
}

// The wealth room 52801 as res/sim/rooms.json gives it, on the table's own clock.
sim::TableOptions wealthTable(uint64_t seed) {
    sim::TableOptions o;
    o.roomId = 52801;
    o.scoreType = native::ScoreType::WEALTH;
    o.baseScore = 200;
    o.fee = 60;
    o.minScore = 1000;
    o.maxScore = 0;
    // With these three waits at 0, hundreds of rounds can be stepped through without time spent on
    // thinking, pauses or dealing.
    o.botThinkSeconds = 0;
    o.roundPauseSeconds = 0;
    o.dealSeconds = 0;
    // The caller picks the seed, so that a run can be repeated.
    o.seed = seed;
    return o;
}

// A player of the world at the table through the real protocol client: it
// gets ready in every free phase and hands its cards to auto-play at the deal.
struct Player {
    // Builds the client side by hand, without session manager, connect or login; the server meets
    // it when a test passes the link to seatClient. Wealth is not set here and has to be given
    // before the first deal.
    Player(native::Runtime& rt, int64_t id) {
        auto room = std::make_shared<native::RoomInfo>();
        room->id = 52801;
        session = std::make_shared<native::RoomSession>(rt, room);
        auto me = std::make_shared<native::SessionUser>();
        me->id = id;
        session->setMyself(me);
        link = native::RoomSessionTable::of(session);
        frame = std::make_unique<GameFrame>(session);
        // The handlers hold a pointer to this Player, so it must stay where it was built for as
        // long as the frame can call them.
        frame->RegisterScriptHandler(GameFrame::EVENT_KICKED_BY_SYSTEM, [this](const native::EventArgs& a) {
            kickReasons.push_back(native::eventArg<int64_t>(a, 0));
        });
        frame->RegisterScriptHandler(GameFrame::EVENT_USER_LEFT, [this](const native::EventArgs& a) {
            // The event names the user who left, and only the player's own departure counts.
            if (native::eventArg<std::shared_ptr<native::TableUser>>(a, 0) == link->myself()) ++leftSelf;
        });
        frame->RegisterScriptHandler(GameFrame::EVENT_GAME_OPCODE, [this](const native::EventArgs& a) {
            const auto& p = *native::eventArg<std::shared_ptr<ClientPacket>>(a, 0);
            // Answering from inside the handler keeps the round moving without the test having to
            // play a turn.
            if (p.GetSubOpcode() == 212) frame->SendGamePacket(ClientPacket(0, 0, 2, {1}));
            // 206 comes with the end of a round, after which the player may ask for the next one.
            if (p.GetSubOpcode() == 206) askedReady = false;
        });
    }
    int64_t id() const { return link->myself()->GetId(); }

    std::shared_ptr<native::RoomSession> session;
    std::shared_ptr<native::RoomSessionTable> link;
    std::unique_ptr<GameFrame> frame;
    std::vector<int64_t> kickReasons;
    int leftSelf = 0;
    // True once ready has been sent for the coming round, so that repeated calls in the free phase
    // send it just once. The end of a round and sitting down clear it.
    bool askedReady = false;
};

// A world in memory with two accounts, and one runtime whose own user is the first of them. A
// change to 10001 can therefore be followed from the table through the world to the runtime, while
// 10002 is checked at the table and in the world. Tests that want the world charged attach a
// ledger to their server.
class MoneyAtTable : public ::testing::Test {
protected:
    void SetUp() override {
        world = sim::World::inMemory();
        // Held to the end of SetUp, since the users are written straight into the world's map.
        auto l = world->lock();
        for (int64_t id : {10001, 10002}) {
            sim::WorldUser u;
            u.rec.id = id;
            u.rec.wealth = 1500;
            world->users()[id] = u;
        }
        native::UserRecord me;
        me.id = 10001;
        me.wealth = 1500;
        rt.myself().setRecord(me);
    }
    // Updates from the world may still be queued, and they have to go before the runtime does.
    void TearDown() override { engine::MainQueue::instance().clear(); }

    // Seats the player with the world's wealth, as a login to the room does.
    void seat(sim::SimTableServer& server, Player& p) {
        // Set before sitting down, as the seat's wealth is what the deal looks at. The user must
        // exist in the world, or there is no value to take.
        p.link->myself()->SetWealth(*world->wealth(p.id()));
        // A player kicked after asking could otherwise keep the mark, and readyIfFree would not
        // speak for it again.
        p.askedReady = false;
        // A failure here ends just this helper and not the test, so a caller that loops has to
        // look at HasFailure.
        ASSERT_GE(server.seatClient(p.link, native::GameTable::INVALID_CHAIR_ID), 0);
    }
    void readyIfFree(sim::SimTableServer& server, Player& p) {
        // Does nothing for a player without a chair, during a round, or when ready has already
        // been sent, so it can be called before every step.
        if (server.chairOf(*p.link) < 0 || server.round().scene() != sim::scene::FREE || p.askedReady) return;
        p.askedReady = true;
        p.frame->SendGetReady();
    }

    native::Runtime rt;
    std::shared_ptr<sim::World> world;
};

// Two hundred rounds of two players who start at the minimum, several
// deals: the rules hold on every packet, and the world's books match the table's.
TEST_F(MoneyAtTable, TwoHundredRoundsDealNobodyBelowTheMinimumAndKeepTheBooks) {
    for (const uint64_t seed : {1u, 2026u, 77u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        {
            auto l = world->lock();
            // Table and players are new for each seed but the world is shared, so the balances go
            // back to the 1000 from which the final check counts.
            for (int64_t id : {10001, 10002}) world->find(id)->rec.wealth = 1000;
        }
        const sim::TableOptions o = wealthTable(seed);
        auto server = std::make_shared<sim::SimTableServer>(o);
        server->setLedger(std::make_shared<sim::WorldLedger>(world, &rt));
        Player alice(rt, 10001), bob(rt, 10002);
        std::map<int64_t, int64_t> topUps, played;
        int deals = 0, cuts = 0;
        // 201 is counted at chair 0 alone, which makes it one per deal: 200 in 200 rounds. 206 is
        // taken where the chair is negative, once a round, so no score is booked twice.
        server->setObserver([&](int chair, const ClientPacket& p) {
            if (p.GetSubOpcode() == 201 && chair == 0) {
                ++deals;
                for (int c = 0; c < 5; ++c)
                    EXPECT_GE(server->table()->GetChair(c)->GetWealth(), o.minScore) << "dealt below the minimum";
            }
            if (p.GetSubOpcode() == 206 && chair < 0) {
                // The settled scores are ready by the time the end packet is seen. They differ
                // from the round's own scores when a stake has cut a loss.
                const Scores& settled = server->settledScores();
                EXPECT_EQ(sum(settled), 0);
                // Adds 1 for a round in which capping changed anything.
                cuts += settled != server->round().scores();
                for (Player* pl : {&alice, &bob}) {
                    // Looked up in each round, because a player who was kicked and sat down again
                    // may be on another chair.
                    const int c = server->chairOf(*pl->link);
                    // A settled loss of 200 is booked as -200 - 60 = -260.
                    if (c >= 0) played[pl->id()] += int64_t{settled[c]} - o.fee;
                }
            }
        });
        seat(*server, alice);
        seat(*server, bob);
        // HasFailure ends the loop after a failed check in the observer or in seat(), neither of
        // which can leave this function by itself.
        while (server->roundsPlayed() < 200 && !HasFailure()) {
            for (Player* p : {&alice, &bob}) {
                if (server->chairOf(*p->link) < 0) {
                    // Kicked: the player recharges to the minimum in the world and sits down again.
                    const int64_t topUp = o.minScore - *world->wealth(p->id());
                    // A player kicked with 740 gets 260 and returns with exactly 1000. The amount
                    // is noted because the books below have to account for it.
                    ASSERT_TRUE(world->addWealth(p->id(), topUp));
                    topUps[p->id()] += topUp;
                    seat(*server, *p);
                }
                readyIfFree(*server, *p);
            }
            // One step at a time, so that the check on the balances runs between any two steps.
            ASSERT_TRUE(server->runNext());
            // Covers the bots as well as the two players.
            for (int c = 0; c < 5; ++c) ASSERT_GE(server->table()->GetChair(c)->GetWealth(), 0) << "chair " << c;
        }
        EXPECT_EQ(deals, 200);
        // At the minimum at base 200, both rules are met along the way.
        EXPECT_GT(alice.kickReasons.size() + bob.kickReasons.size(), 2u);
        // Guards the test itself: with no round cut, the capping rule would hold without having
        // been tried.
        EXPECT_GT(cuts, 0);
        for (Player* p : {&alice, &bob}) {
            // Too little wealth gives reason 1, the only one expected here.
            for (int64_t r : p->kickReasons) EXPECT_EQ(r, 1);
            // A kick is announced to the player as its own departure exactly once.
            EXPECT_EQ(p->leftSelf, static_cast<int>(p->kickReasons.size()));
            // The world moved by exactly the settled scores less the fees, besides the top-ups.
            EXPECT_EQ(*world->wealth(p->id()), 1000 + topUps[p->id()] + played[p->id()]) << p->id();
            if (server->chairOf(*p->link) >= 0) {
                // Seat and world hold separate figures for the same wealth, and the two must
                // agree.
                EXPECT_EQ(p->link->myself()->GetWealth(), *world->wealth(p->id()));
            }
        }
        // The runtime's own user hears of changes through the queue, so it is drained before the
        // comparison.
        engine::MainQueue::instance().drain();
        EXPECT_EQ(rt.myself().GetWealth(), *world->wealth(10001));
        int64_t total = 0;
        for (int32_t t : server->totals()) total += t;
        // Fees are not part of the totals: with 60 taken from each seat the sum could not be 0.
        EXPECT_EQ(total, 0);
    }
}

// The minimum itself is enough: 1000 is dealt, 999 is not.
TEST_F(MoneyAtTable, ASeatIsDealtFromTheMinimumUpAndKickedBelowIt) {
    struct Case {
        int64_t wealth;
        bool dealt;
    };
    for (const Case& c : {Case{1000, true}, Case{999, false}}) {
        SCOPED_TRACE(std::to_string(c.wealth));
        auto server = std::make_shared<sim::SimTableServer>(wealthTable(5));
        Player alice(rt, 10001);
        ASSERT_EQ(server->seatClient(alice.link, 2), 2);
        // No ledger is attached, so the wealth on the seat is all there is to judge by. It is set
        // after sitting down, and the check at the deal still sees it.
        alice.link->myself()->SetWealth(c.wealth);
        alice.frame->SendGetReady();
        // Opened before the steps that may kick, or the message would go by unrecorded.
        engine::LogCapture log;
        while (server->round().scene() == sim::scene::FREE && alice.kickReasons.empty()) ASSERT_TRUE(server->runNext());
        if (c.dealt) {
            EXPECT_EQ(server->chairOf(*alice.link), 2);
            EXPECT_TRUE(alice.kickReasons.empty());
            continue;
        }
        EXPECT_EQ(alice.kickReasons, (std::vector<int64_t>{1}));
        EXPECT_EQ(alice.leftSelf, 1);
        EXPECT_EQ(server->chairOf(*alice.link), -1);
        EXPECT_EQ(alice.link->table(), nullptr);
        EXPECT_TRUE(log.contains("below the 1000 it takes to be dealt; kicked"));
        // A bot takes the seat and the table deals on without the player.
        while (server->round().scene() == sim::scene::FREE) ASSERT_TRUE(server->runNext());
        EXPECT_EQ(server->clientCount(), 0);
    }
}

// The round is kept before it is shown. On a disk that refuses the save the
// end packet shows nothing won or lost for the seat, the seat keeps the wealth
// the world kept, and the player hears the table's error text; a player who
// stands up mid-round is played to the end and answers for the round.
TEST_F(MoneyAtTable, ARoundIsKeptBeforeItIsShownAndLeavingDoesNotEscapeIt) {
    char tmpl[] = "/tmp/vesk-table-money-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    const std::string statePath = dir + "/world.db";
    // Given a state file, so this world can be saved and read back, which the tests on the
    // fixture's world do not need.
    auto kept = std::make_shared<sim::World>("", statePath);
    {
        auto l = kept->lock();
        sim::WorldUser u;
        u.rec.id = 10001;
        u.rec.wealth = 50000;
        kept->users()[10001] = u;
        // Written while saving still works, so that reading the file back after the refused save
        // finds the user with 50000.
        ASSERT_TRUE(kept->save());
    }
    struct Case {
        const char* what;
        bool diskFull;
        bool standUp;
    };
    // The three cases share one world and the refused save comes first; each case starts from the
    // balance the one before it left.
    for (const Case& c : {Case{"disk full", true, false}, Case{"kept", false, false}, Case{"stood up", false, true}}) {
        SCOPED_TRACE(c.what);
        const int64_t before = *kept->wealth(10001);
        auto server = std::make_shared<sim::SimTableServer>(wealthTable(11));
        server->setLedger(std::make_shared<sim::WorldLedger>(kept, &rt));
        Player alice(rt, 10001);
        std::vector<std::string> told;
        alice.frame->RegisterScriptHandler(GameFrame::EVENT_SYS_MSG, [&](const native::EventArgs& a) {
            told.push_back(native::eventArg<std::string>(a, 2));
        });
        std::optional<int32_t> shown;
        server->setObserver([&](int chair, const ClientPacket& p) {
            // Alice sits on chair 1. Taking the score from the first end packet fixes what was
            // shown at that moment.
            if (p.GetSubOpcode() == 206 && chair < 0 && !shown) shown = server->settledScores()[1];
        });
        ASSERT_EQ(server->seatClient(alice.link, 1), 1);
        alice.link->myself()->SetWealth(before);
        alice.frame->SendGetReady();
        while (server->round().scene() == sim::scene::FREE) ASSERT_TRUE(server->runNext());
        if (c.standUp) {
            alice.frame->SendSafeStandUp();
            // Lets the server take in the request sent just before; the chair is no longer hers
            // from then on, though the round is still running.
            server->update(0);
            ASSERT_EQ(server->chairOf(*alice.link), -1);
        }
        // Armed after the deal, so that the save at the end of the round is the one refused. Other
        // paths can still be written.
        if (c.diskFull) engine::setWriteFailureForTesting([&](const std::string& p) { return p == statePath; });
        engine::LogCapture log;
        while (server->roundsPlayed() < 1) ASSERT_TRUE(server->runNext());
        // The hook is global and refers to a local path of this test, so it is removed as soon as
        // the round is over.
        engine::setWriteFailureForTesting(nullptr);
        ASSERT_TRUE(shown);
        // What a restart would find.
        const int64_t after = *sim::World("", statePath).wealth(10001);
        if (c.diskFull) {
            EXPECT_EQ(*shown, 0);
            EXPECT_EQ(after, before);
            // World and file agree: the refused save did not leave the world ahead of the disk.
            EXPECT_EQ(*kept->wealth(10001), before);
            EXPECT_EQ(alice.link->myself()->GetWealth(), before);
            EXPECT_EQ(told, (std::vector<std::string>{"本局结算未能保存，您的金蛋没有变化，请稍后再试！"}));
            EXPECT_TRUE(log.contains("was not kept"));
        } else {
            // The end packet showed what was kept.
            EXPECT_EQ(after, before + *shown - 60);
            EXPECT_NE(after, before) << "the fee at least";
            EXPECT_TRUE(told.empty());
            // A player who stood up has no seat to compare, so for that case the saved world alone
            // counts.
            if (!c.standUp) {
                EXPECT_EQ(alice.link->myself()->GetWealth(), after);
            }
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// Throws at a bot from alice's seat, paid through the world.
TEST_F(MoneyAtTable, AThrowIsPaidInTheWorldOrRefusedWithTheItemResult) {
    struct Case {
        const char* what;
        int64_t worldWealth, seatWealth;
        int owned1013;
        int itemId;
        bool payWithWealth;
        int64_t result;
        int64_t worldAfter, seatAfter;
        int ownedAfter;
    };
    // Item 1015 costs 300, and both the world and the seat must be able to pay it: 250 on either
    // side gives result 2. Result 3 is an item that is not owned or does not exist, and 0 is a
    // throw that went through.
    const std::vector<Case> cases = {
        {"paid with wealth", 5000, 5000, 0, 1015, true, 0, 4700, 4700, 0},
        {"the last of the wealth", 300, 300, 0, 1015, true, 0, 0, 0, 0},
        {"too poor at the seat", 5000, 250, 0, 1015, true, 2, 5000, 250, 0},
        {"too poor in the world", 250, 5000, 0, 1015, true, 2, 250, 5000, 0},
        {"an owned item", 5000, 5000, 2, 1013, false, 0, 5000, 5000, 1},
        {"claimed but not owned", 5000, 5000, 0, 1013, false, 3, 5000, 5000, 0},
        {"no such item", 5000, 5000, 0, 4242, true, 3, 5000, 5000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            auto l = world->lock();
            sim::WorldUser& u = *world->find(10001);
            // Wealth and items stay in the world from row to row, so both are set anew.
            u.rec.wealth = c.worldWealth;
            u.items.clear();
            if (c.owned1013) u.addItems(1013, c.owned1013);
        }
        auto server = std::make_shared<sim::SimTableServer>(wealthTable(9));
        server->setLedger(std::make_shared<sim::WorldLedger>(world, &rt));
        Player alice(rt, 10001);
        ASSERT_EQ(server->seatClient(alice.link, 0), 0);
        // Changes the seat after sitting down, so that seat and world can disagree.
        alice.link->myself()->SetWealth(c.seatWealth);
        std::vector<int64_t> results;
        alice.frame->RegisterScriptHandler(GameFrame::EVENT_INTERACTIVE_ITEM2, [&](const native::EventArgs& a) {
            results.push_back(native::eventArg<int64_t>(a, 0));
        });
        int hallUpdates = 0;
        // The plaza session outlives the row while the counter does not, hence the unregistering
        // further down.
        rt.plazaSession().RegisterScriptHandler(native::PlazaSession::EVENT_USER_UPDATE,
                                                [&](const native::EventArgs&) { ++hallUpdates; });
        const int64_t bot = server->table()->GetChair(3)->GetId();
        const int charm = server->table()->GetChair(3)->GetCharm();
        alice.frame->SendUseInteractiveItem(c.itemId, bot, c.payWithWealth);
        server->update(0);
        // The world's pushes reach the hall on the main loop.
        engine::MainQueue::instance().drain();
        rt.plazaSession().UnregisterScriptHandler(native::PlazaSession::EVENT_USER_UPDATE);
        EXPECT_EQ(results, (std::vector<int64_t>{c.result}));
        EXPECT_EQ(*world->wealth(10001), c.worldAfter);
        EXPECT_EQ(alice.link->myself()->GetWealth(), c.seatAfter);
        {
            auto l = world->lock();
            EXPECT_EQ(world->find(10001)->itemCount(1013), c.ownedAfter);
        }
        // The target's charm moves exactly when the throw went through.
        EXPECT_EQ(server->table()->GetChair(3)->GetCharm() != charm, c.result == 0);
        // The hall hears of every charge.
        EXPECT_EQ(hallUpdates, c.result == 0 ? 1 : 0);
        // Throwing an owned item leaves the wealth alone, so the runtime's figure is compared only
        // after a payment in wealth.
        if (c.result == 0 && c.payWithWealth) {
            EXPECT_EQ(rt.myself().GetWealth(), c.worldAfter);
        }
    }
}

// The room list shows the stakes the tables play: base and minimum from the
// tables' own records.
TEST(TableStakes, TheRoomListShowsWhatTheTablesPlay) {
    engine::MainQueue::instance().clear();
    native::Runtime rt;
    char tmpl[] = "/tmp/vesk-stakes-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    rt.setWritablePath(dir + "/");
    const std::string res = std::string(VESK_SOURCE_DIR "/res/");
    auto plaza = sim::SimPlaza::install(rt, res);
    ASSERT_TRUE(plaza->loaded());
    auto& c = rt.plazaController();
    c.setLoginType(native::GlobalDef::LOGIN_T_GUEST);
    c.setGuestSerialId("guest-serial-0001");
    c.connectPlaza();
    for (int i = 0; i < 100 && engine::MainQueue::instance().pending(); ++i) engine::MainQueue::instance().drain();
    // One side of the comparison comes through the login, the other straight from the tables' own
    // file.
    const auto tables = sim::SimRooms::load(res + "sim/rooms.json");
    // Keeps the loop below from passing on an empty list.
    ASSERT_GE(tables.size(), 3u);
    for (const auto& [id, t] : tables) {
        SCOPED_TRACE(id);
        const auto room = rt.objectMgr().GetRoom(id);
        ASSERT_TRUE(room);
        EXPECT_EQ(room->GetScoreType(), t.scoreType);
        EXPECT_EQ(room->GetMinScore(), t.minScore);
        EXPECT_EQ(room->GetMaxScore(), t.maxScore);
        // The two display texts are compared for wealth rooms alone.
        if (t.scoreType != native::ScoreType::WEALTH) continue;
        EXPECT_EQ(room->GetDisplayField1(), "底分 " + std::to_string(t.baseScore));
        EXPECT_EQ(room->GetDisplayField2(), std::to_string(t.minScore) + " 起");
    }
    // A fixed figure beside the comparison, since two sides wrong in the same way would still
    // agree with each other.
    EXPECT_EQ(rt.objectMgr().GetRoom(52801)->GetDisplayField1(), "底分 200");
    engine::MainQueue::instance().clear();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

TEST(TableStakes, ARoomWithAWrongFieldIsLeftOutAndTheRestKept) {
    engine::LogCapture log;
    // Room 1 is accepted without a maximum. The others fail on one point each: text where a number
    // belongs, a maximum of 100 under a minimum of 5000, a negative minimum, and a base score of
    // 0.
    const auto rooms = sim::SimRooms::parse(nlohmann::json::parse(R"({"rooms": [
        {"id": 1, "scoreType": 2, "minScore": 1000, "baseScore": 200, "fee": 60},
        {"id": 2, "scoreType": 2, "minScore": "lots", "baseScore": 200},
        {"id": 3, "scoreType": 2, "minScore": 5000, "maxScore": 100, "baseScore": 200},
        {"id": 4, "scoreType": 2, "minScore": -1, "baseScore": 200},
        {"id": 5, "scoreType": 2, "baseScore": 0}
    ]})"));
    // A wrong room costs only itself and does not keep room 1 from loading.
    ASSERT_EQ(rooms.size(), 1u);
    EXPECT_EQ(rooms.at(1).minScore, 1000);
    EXPECT_TRUE(log.contains("a room with a wrong field is left out"));
    // Room 3 has numbers in all its fields; it is the range from 5000 to 100 that is empty.
    EXPECT_TRUE(log.contains("room 3 has no id, no base score or an empty range"));
}

}  // namespace
