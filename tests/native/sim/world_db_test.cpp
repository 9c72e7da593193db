// The simulated world's database: what a refused change leaves, the taking
// in of an older state file, schema upgrades, damaged rows and the journal.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "native/sim/World.h"
#include "native/sim/WorldDb.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int64_t kAlice = 10001, kBob = 10002;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs SQL on the file through a connection of its own; the first column of
// the first row, or "" (and the error in `error`).
std::string query(const std::string& path, const std::string& sql, std::string* error = nullptr) {
    sqlite3* h = nullptr;
    std::string out;
    if (sqlite3_open(path.c_str(), &h) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        const char* tail = sql.c_str();
        // Every statement runs; the last one's first value is the answer.
        while (tail && *tail) {
            if (sqlite3_prepare_v2(h, tail, -1, &s, &tail) != SQLITE_OK) break;
            if (!s) break;
            if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_text(s, 0))
                out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            sqlite3_finalize(s);
            s = nullptr;
        }
        if (error) *error = sqlite3_errcode(h) == SQLITE_OK || sqlite3_errcode(h) == SQLITE_DONE ? "" : sqlite3_errmsg(h);
    }
    sqlite3_close(h);
    return out;
}

// A world of alice and bob (the seed file) with its database in a fresh folder.
class WorldDbTest : public ::testing::Test {
protected:
    WorldDbTest() {
        char tmpl[] = "/tmp/vesk-worlddb-XXXXXX";
        dir = mkdtemp(tmpl);
        seed = dir + "/users.json";
        db = dir + "/world.db";
        legacy = dir + "/world_state.json";
        std::ofstream(seed) << R"({"nextUserId": 900001, "users": [
            {"id": 10001, "account": "alice", "wealth": 5000, "bank": {"wealth": 100}},
            {"id": 10002, "account": "bob", "wealth": 800}]})";
        reopen();
    }
    ~WorldDbTest() override {
        engine::setWriteFailureForTesting(nullptr);
        world.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void reopen() {
        world.reset();
        world = std::make_shared<sim::World>(seed, db, legacy);
    }
    int64_t wealth(int64_t id) { return world->wealth(id).value_or(-1); }
    void diskFull(bool full) {
        const std::string path = db;
        if (full)
            engine::setWriteFailureForTesting([path](const std::string& p) { return p == path; });
        else
            engine::setWriteFailureForTesting(nullptr);
    }

    std::string dir, seed, db, legacy;
    std::shared_ptr<sim::World> world;
};

// A transaction whose save fails leaves nothing of itself: not in memory, not
// in the file, not in the ledger; the one after it is kept whole.
TEST_F(WorldDbTest, ARefusedTransactionLeavesNoHalfOfItself) {
    ASSERT_TRUE(world->apply(kAlice, sim::Change::ofWealth(-1000)));
    const std::string fileBefore = sim::World::savedState(db).dump();
    const std::string ledgerBefore = query(db, "SELECT count(*) FROM ledger");
    EXPECT_EQ(ledgerBefore, "1");
    auto work = [&] {
        sim::World::Transaction t(*world);
        EXPECT_TRUE(world->apply(kAlice, sim::Change::ofWealth(-500)));
        EXPECT_TRUE(world->apply(kBob, sim::Change::ofWealth(500)));
        world->find(kBob)->rec.nickname = "bobby";
        world->web()["auctions"] = json::array({1, 2});
        sim::WorldUser guest;
        guest.rec.account = "new";
        const int64_t added = world->addUser(guest).rec.id;
        return std::make_pair(t.commit(), added);
    };
    diskFull(true);
    engine::LogCapture log;
    const auto [kept, added] = work();
    EXPECT_FALSE(kept);
    EXPECT_TRUE(log.contains("cannot save the state"));
    {
        auto l = world->lock();
        EXPECT_EQ(world->find(kAlice)->rec.wealth, 4000);
        EXPECT_EQ(world->find(kBob)->rec.wealth, 800);
        EXPECT_EQ(world->find(kBob)->rec.nickname, "");
        EXPECT_EQ(world->find(added), nullptr);
        EXPECT_FALSE(world->web().is_object() && world->web().contains("auctions"));
    }
    EXPECT_EQ(sim::World::savedState(db).dump(), fileBefore);
    EXPECT_EQ(query(db, "SELECT count(*) FROM ledger"), ledgerBefore);

    diskFull(false);
    EXPECT_TRUE(work().first);
    reopen();
    EXPECT_EQ(wealth(kAlice), 3500);
    EXPECT_EQ(wealth(kBob), 1300);
    EXPECT_EQ(query(db, "SELECT count(*) FROM ledger"), "3");
    EXPECT_EQ(query(db, "SELECT wealth || ' ' || user_id FROM ledger ORDER BY seq DESC LIMIT 1"), "500 10002");
    auto l = world->lock();
    EXPECT_EQ(world->find(kBob)->rec.nickname, "bobby");
    EXPECT_EQ(world->web()["auctions"], json::array({1, 2}));
}

// What the file holds is what was kept last, also after a kill: the WAL a
// dead process left is read at the next start, and a clean close removes it.
TEST_F(WorldDbTest, AKilledRunKeepsItsChangesAndACleanCloseLeavesNoJournal) {
    ASSERT_TRUE(world->apply(kAlice, sim::Change::ofWealth(7)));
    ASSERT_TRUE(fs::exists(db + "-wal"));
    // The files as a kill -9 would leave them, copied while the world is open.
    const std::string killed = dir + "/killed";
    fs::create_directories(killed);
    for (const char* suffix : {"", "-wal"}) fs::copy_file(db + suffix, killed + "/world.db" + suffix);
    world.reset();
    EXPECT_FALSE(fs::exists(db + "-wal"));
    EXPECT_FALSE(fs::exists(db + "-shm"));
    {
        sim::World after(seed, killed + "/world.db");
        EXPECT_FALSE(after.damagedAtStart());
        EXPECT_EQ(after.wealth(kAlice), 5007);
    }
    EXPECT_FALSE(fs::exists(killed + "/world.db-wal"));
    reopen();
    EXPECT_EQ(wealth(kAlice), 5007);
}

// A state file of an earlier build is taken in once and kept aside; the
// database is what counts from then on.
TEST_F(WorldDbTest, AnOldStateFileIsTakenInOnce) {
    world.reset();
    fs::remove(db);
    std::ofstream(legacy) << R"({"nextUserId": 900007, "web": {"counter": 3}, "users": [
        {"id": 10001, "wealth": 4321, "items": [{"itemId": 2, "count": 5}]},
        {"id": 900006, "account": "guest900006", "userType": -100, "wealth": 77}]})";
    engine::LogCapture log;
    reopen();
    EXPECT_TRUE(log.contains("the old state file is taken in"));
    EXPECT_FALSE(fs::exists(legacy));
    EXPECT_TRUE(fs::exists(legacy + ".migrated"));
    EXPECT_FALSE(world->damagedAtStart());
    reopen();
    EXPECT_EQ(wealth(kAlice), 4321);
    EXPECT_EQ(wealth(900006), 77);
    EXPECT_EQ(wealth(kBob), 800);
    {
        auto l = world->lock();
        EXPECT_EQ(world->find(kAlice)->itemCount(2), 5);
        EXPECT_EQ(world->web()["counter"], 3);
        sim::WorldUser u;
        EXPECT_EQ(world->addUser(u).rec.id, 900007);
    }
    // A second file found later (an older copy put back) does not go over the database.
    std::ofstream(legacy) << R"({"users": [{"id": 10001, "wealth": 1}]})";
    reopen();
    EXPECT_EQ(wealth(kAlice), 4321);
    EXPECT_TRUE(fs::exists(legacy + ".migrated.2"));
    EXPECT_EQ(readAll(legacy + ".migrated").find("\"wealth\": 1}"), std::string::npos);
}

// A database of an older schema is brought up to date and keeps its rows;
// one of a schema this build does not know is kept aside, not written over.
TEST_F(WorldDbTest, TheSchemaIsUpgradedAndAnUnknownOneIsKeptAside) {
    ASSERT_TRUE(world->apply(kAlice, sim::Change::ofWealth(11)));
    world.reset();
    // The database as the first schema left it: no ledger yet.
    std::string error;
    query(db, "DROP INDEX ledger_by_user; DROP TABLE ledger; PRAGMA user_version = 1;", &error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(query(db, "PRAGMA user_version"), "1");
    reopen();
    EXPECT_FALSE(world->damagedAtStart());
    EXPECT_EQ(wealth(kAlice), 5011);
    ASSERT_TRUE(world->apply(kAlice, sim::Change::ofWealth(1)));
    EXPECT_EQ(query(db, "PRAGMA user_version"), std::to_string(sim::WorldDb::kSchemaVersion));
    EXPECT_EQ(query(db, "SELECT count(*) FROM ledger"), "1");

    world.reset();
    query(db, "PRAGMA user_version = 99");
    engine::LogCapture log;
    reopen();
    EXPECT_TRUE(log.contains("the schema version 99 is not one this build reads"));
    EXPECT_TRUE(world->damagedAtStart());
    EXPECT_EQ(world->damagedCopy(), db + ".corrupt");
    EXPECT_EQ(query(db + ".corrupt", "PRAGMA user_version"), "99");
    EXPECT_EQ(wealth(kAlice), 5000);
}

// A row that does not read is a clear error for its user (or record) only.
TEST_F(WorldDbTest, RowsThatDoNotReadCostTheirOwnRecordOnly) {
    struct Case {
        const char* what;
        const char* damage;
        const char* logged;
        int64_t alice;  // alice's wealth after the start
    };
    const std::vector<Case> cases = {
        {"a balance that is no number", "UPDATE balances SET wealth = 'lots' WHERE user_id = 10001",
         "a saved user is damaged (user 10001", 5000},
        {"mails that do not parse", "INSERT INTO mails(user_id, doc) VALUES(10001, '{\"broken')",
         "a saved user is damaged (user 10001: its Mails do not parse", 5000},
        {"a shared record that does not parse", "INSERT INTO world_records(kind, doc) VALUES('offers', '[1,')",
         "the shared record offers does not parse", 5033},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.reset();
        for (const char* suffix : {"", "-wal", "-shm", ".corrupt"}) fs::remove(db + suffix);
        reopen();
        ASSERT_TRUE(world->apply(kAlice, sim::Change::ofWealth(33)));
        ASSERT_TRUE(world->apply(kBob, sim::Change::ofWealth(44)));
        world.reset();
        std::string error;
        query(db, c.damage, &error);
        ASSERT_EQ(error, "");
        engine::LogCapture log;
        reopen();
        EXPECT_TRUE(log.contains(c.logged));
        EXPECT_TRUE(world->damagedAtStart());
        EXPECT_TRUE(fs::exists(db + ".corrupt"));
        EXPECT_EQ(wealth(kAlice), c.alice);
        EXPECT_EQ(wealth(kBob), 844);
        // The next save writes the user again, whole.
        ASSERT_TRUE(world->apply(kAlice, sim::Change::ofWealth(1)));
        reopen();
        EXPECT_FALSE(world->damagedAtStart());
        EXPECT_EQ(wealth(kAlice), c.alice + 1);
    }
}

// A database that cannot be opened (no room, no access) is not damage: it
// is left alone, and no change is acknowledged that could not be kept.
TEST_F(WorldDbTest, ADatabaseThatCannotBeOpenedRefusesChanges) {
    world.reset();
    const std::string blocked = dir + "/blocked.db";
    fs::create_directories(blocked);
    engine::LogCapture log;
    sim::World w(seed, blocked);
    EXPECT_TRUE(log.contains("cannot open the saved world"));
    EXPECT_FALSE(w.damagedAtStart());
    const sim::LedgerResult r = w.apply(kAlice, sim::Change::ofWealth(1));
    EXPECT_FALSE(r);
    EXPECT_EQ(r.reason, sim::kNotKeptText);
    EXPECT_EQ(w.wealth(kAlice), 5000);
    EXPECT_TRUE(fs::is_directory(blocked));
}

}  // namespace
