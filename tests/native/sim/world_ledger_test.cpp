// The ledger that settles the simulated tables' wealth rounds into the world.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "native/Defines.h"
#include "native/Runtime.h"
#include "native/sim/World.h"
#include "native/sim/room/WorldLedger.h"
#include "native/sim/webapi/WebCall.h"
#include "native/sim/table/SimTableServer.h"
#include "native/table/GameFrame.h"
#include "native/table/RoomSessionTable.h"

namespace {

namespace fs = std::filesystem;

// A world kept in a fresh state file, holding alice (10001) and bob (10002).
class WorldLedgerTest : public ::testing::Test {
protected:
    // mkdtemp writes the chosen name over the X's in place, so the template has to be a writable
    // array and not a string literal. Each test thus gets a directory of its own, and its state
    // file starts empty.
    WorldLedgerTest() {
        char tmpl[] = "/tmp/vesk-ledger-XXXXXX";
        dir = mkdtemp(tmpl);
        statePath = dir + "/world.db";
        reopen();
        // The lock covers both the seeding and the save. Saving here matters: a test that calls
        // reopen() reads its users back from the file, and without the save it would find neither
        // account.
        auto l = world->lock();
        for (int64_t id : {10001, 10002}) {
            sim::WorldUser u;
            u.rec.id = id;
            u.rec.wealth = 5000;
            world->users()[id] = u;
        }
        EXPECT_TRUE(world->save());
    }
    ~WorldLedgerTest() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Drops the old world before a new one opens the same file, so whatever a test reads
    // afterwards comes from disk and not from memory. A WorldLedger built earlier holds its own
    // pointer to the former world and is not moved to the new one.
    void reopen() {
        world.reset();
        world = std::make_shared<sim::World>("", statePath);
    }
    // A wealth round at table 3 of room 52801: alice at chair 1, bob's id on a bot seat at chair 4.
    static sim::RoundSettlement round(int32_t aliceScore) {
        // The arrays run in parallel with the chair as index: userIds[1], bots[1] and scores[1]
        // all describe alice. Tests change one seat by writing to the same index in each array.
        // Chair 4 carries a real account's id with its bot flag set, so a ledger that went by id
        // alone would wrongly charge bob 400.
        sim::RoundSettlement r;
        r.roomId = 52801;
        r.tableId = 3;
        r.scoreType = native::ScoreType::WEALTH;
        r.fee = 60;
        r.userIds = {90001, 10001, 90003, 90004, 10002};
        r.bots = {true, false, true, true, true};
        r.scores = {100, aliceScore, -100, 300, -400};
        return r;
    }

    std::string dir, statePath;
    std::shared_ptr<sim::World> world;
};

// The fee comes off a win and a loss alike: 5000 + 400 - 60 = 5340 after the first round, then
// 5340 - 1000 - 60 = 4280 after the second. The second sum is read only after the reopen, which
// shows that settle stored it without an explicit save.
TEST_F(WorldLedgerTest, APlayersScoreLessTheFeeIsKeptAcrossAReopenAndBotSeatsChangeNothing) {
    sim::WorldLedger ledger(world);
    ledger.settle(round(400));
    EXPECT_EQ(world->wealth(10001), 5000 + 400 - 60);
    EXPECT_EQ(world->wealth(10002), 5000);
    ledger.settle(round(-1000));
    reopen();
    EXPECT_EQ(world->wealth(10001), 5000 + 400 - 60 - 1000 - 60);
    EXPECT_EQ(world->wealth(10002), 5000);
}

TEST_F(WorldLedgerTest, ARefusedSettlementIsLoggedAndChangesNothing) {
    sim::WorldLedger ledger(world);
    struct Case {
        const char* what;
        int64_t userId;
        int32_t score;
    };
    // The second case would leave 5000 - 6000 - 60 = -1060, and wealth may not fall below zero. In
    // the first, alice's seat goes to an id the world does not hold.
    for (const Case& c : {Case{"unknown user", 424242, 100}, Case{"below nothing", 10001, -6000}}) {
        // A fresh capture for each case, so the second cannot pass on the message logged by the
        // first.
        engine::LogCapture log;
        sim::RoundSettlement r = round(c.score);
        r.userIds[1] = c.userId;
        ledger.settle(r);
        EXPECT_TRUE(log.contains("refused")) << c.what;
        EXPECT_EQ(world->wealth(10001), 5000) << c.what;
    }
}

TEST_F(WorldLedgerTest, AScoreRoomSettlesNoWealth) {
    sim::WorldLedger ledger(world);
    sim::RoundSettlement r = round(400);
    // Only the score type differs from a round that would pay 340, so neither the score nor the
    // fee may be booked.
    r.scoreType = native::ScoreType::NORMAL;
    ledger.settle(r);
    EXPECT_EQ(world->wealth(10001), 5000);
}

// A whole round at a real table: the signed-in user's wealth moves in the
// world and in what the hall shows.
TEST_F(WorldLedgerTest, ARoundPlayedAtATableSettlesIntoTheWorldAndTheHall) {
    // Declared first and so destroyed last: the ledger further down is given a plain pointer to
    // it.
    native::Runtime rt;
    native::UserRecord me;
    me.id = 10001;
    me.wealth = 5000;
    // The same 5000 is set in three places, the world, the hall's record here and the table user
    // below, so that one expected value fits all three after the round.
    rt.myself().setRecord(me);
    int hallUpdates = 0;
    rt.plazaSession().RegisterScriptHandler(native::PlazaSession::EVENT_USER_UPDATE,
                                            [&](const native::EventArgs&) { ++hallUpdates; });
    auto room = std::make_shared<native::RoomInfo>();
    room->id = 52801;
    auto session = std::make_shared<native::RoomSession>(rt, room);
    auto user = std::make_shared<native::SessionUser>();
    user->id = 10001;
    session->setMyself(user);
    auto link = native::RoomSessionTable::of(session);
    sim::TableOptions o;
    // With no delays and a fixed seed the round does not depend on the clock and can be repeated.
    o.baseScore = 10;
    o.botThinkSeconds = 0;
    o.roundPauseSeconds = 0;
    o.dealSeconds = 0;
    o.seed = 3;
    o.scoreType = native::ScoreType::WEALTH;
    o.fee = 60;
    auto server = std::make_shared<sim::SimTableServer>(o);
    server->setLedger(std::make_shared<sim::WorldLedger>(world, &rt));
    // The seat is asked for and checked because chair 1 is the index used to read the score below.
    ASSERT_EQ(server->seatClient(link, 1), 1);
    link->myself()->SetWealth(5000);
    native::GameFrame frame(session);
    frame.SendGetReady();
    while (server->roundsPlayed() < 1) ASSERT_TRUE(server->runNext());
    // The score is taken from the round just played, so the test does not depend on who wins with
    // this seed. It checks the sum, score less 60, in each place.
    const int64_t expected = 5000 + server->round().scores()[1] - 60;
    EXPECT_EQ(link->myself()->GetWealth(), expected);
    EXPECT_EQ(world->wealth(10001), expected);
    EXPECT_EQ(world->wealth(10002), 5000);
    // The hall hears of it on the main loop.
    EXPECT_EQ(hallUpdates, 0);
    // The table and the world are up to date as soon as the round ends, but the hall's copy
    // changes only when the queued work runs here, with a single update event for the round.
    engine::MainQueue::instance().drain();
    EXPECT_EQ(rt.myself().GetWealth(), expected);
    EXPECT_EQ(hallUpdates, 1);
    reopen();
    EXPECT_EQ(world->wealth(10001), expected);
}

}  // namespace

// A new account's first finished round brings the world's welcome gift once
// (the guided first game's three big horns); a seeded account gets none.
TEST_F(WorldLedgerTest, ANewAccountsFirstRoundBringsTheWelcomeGiftOnce) {
    int64_t newcomer = 0;
    {
        // The lock ends with this block, before the ledger starts its own work on the world.
        auto l = world->lock();
        world->web() = {{"noviceGift", {{"Items", {{{"ItemId", 2}, {"ItemCount", 3}}}}}}};
        sim::WorldUser u;
        u.rec.wealth = 5000;
        // addUser assigns the id, which is why the test takes it from the returned record.
        newcomer = world->addUser(u).rec.id;
        ASSERT_TRUE(world->save());
    }
    auto horns = [&](int64_t id) {
        // The account must exist, since the result of find is used without a check.
        auto l = world->lock();
        return world->find(id)->itemCount(2);
    };
    sim::WorldLedger ledger(world);
    sim::RoundSettlement r = round(400);
    // Chair 4 turns from a bot seat into a played one. Its score of -400 and the fee leave 4540,
    // then 4080 after the second round, so neither settlement is refused for lack of wealth.
    r.userIds[4] = newcomer;
    r.bots[4] = false;
    ledger.settle(r);
    EXPECT_EQ(horns(newcomer), 3);
    EXPECT_EQ(horns(10001), 0) << "a seeded account is no newcomer";
    ledger.settle(r);
    reopen();
    EXPECT_EQ(horns(newcomer), 3) << "the gift comes once, also across a reopen";
}
namespace {

// 400 - 150 = 250: the day's score leaves out the two fees of 60 that the wealth does pay.
TEST_F(WorldLedgerTest, TheDaysGameScoreAddsUpRoundsWithoutTheFeeAndIsKept) {
    sim::WorldLedger ledger(world);
    ledger.settle(round(400));
    ledger.settle(round(-150));
    reopen();
    const std::time_t now = std::time(nullptr);
    auto l = world->lock();
    const auto today = sim::webapi::dayScoreOf(world->users()[10001], now);
    EXPECT_TRUE(today.playedToday);
    EXPECT_EQ(today.today, 250);
    EXPECT_FALSE(sim::webapi::dayScoreOf(world->users()[10002], now).playedToday) << "a bot seat scores nobody";
    // The next day starts from 0 and shows this day's score as yesterday's.
    const auto tomorrow = sim::webapi::dayScoreOf(world->users()[10001], now + 24 * 3600);
    EXPECT_FALSE(tomorrow.playedToday);
    EXPECT_EQ(tomorrow.yesterday, 250);
    // Booking 30 on the next day must open a new day and not add to the old one: today reads 30,
    // not 280, and 250 moves to yesterday.
    sim::webapi::addDayScore(world->users()[10001], 30, now + 24 * 3600);
    const auto next = sim::webapi::dayScoreOf(world->users()[10001], now + 24 * 3600);
    EXPECT_EQ(next.today, 30);
    EXPECT_EQ(next.yesterday, 250);
}

}  // namespace
