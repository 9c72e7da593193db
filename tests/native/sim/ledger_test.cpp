// The world's one ledger: refusals, whole-or-nothing changes kept by one
// save, the news of a kept change on the main loop for the signed-in user,
// and round quests that follow play.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "native/Defines.h"
#include "native/Runtime.h"
#include "engine/platform/FileUtils.h"
#include "native/sim/ClientFeed.h"
#include "native/sim/World.h"
#include "native/sim/room/WorldLedger.h"
#include "native/sim/webapi/WebApiServer.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using PS = native::PlazaSession;

constexpr int64_t kAlice = 10001, kBob = 10002;

json readJson(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return json::parse(s.str());
}

// A world kept in a fresh state file with alice and bob, and the web API's
// world of res/sim (its tasks) for the round quests.
class LedgerTest : public ::testing::Test {
protected:
    LedgerTest() {
        char tmpl[] = "/tmp/vesk-ledger-XXXXXX";
        dir = mkdtemp(tmpl);
        statePath = dir + "/world.db";
        world = std::make_shared<sim::World>("", statePath);
        auto l = world->lock();
        for (int64_t id : {kAlice, kBob}) {
            sim::WorldUser u;
            u.rec.id = id;
            u.rec.wealth = 5000;
            u.rec.gold = 30;
            u.rec.awardTicket = 4;
            u.bankWealth = 1000;
            u.addItems(2, 3);
            world->users()[id] = u;
        }
        world->web() = readJson(std::string(VESK_SOURCE_DIR "/res/sim/webapi/world.json"));
        EXPECT_TRUE(world->save());
        engine::MainQueue::instance().clear();
    }
    ~LedgerTest() override {
        engine::setWriteFailureForTesting(nullptr);
        engine::MainQueue::instance().clear();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // The user as the state file holds it (as it was when saves broke).
    json saved(int64_t id) {
        const json state = sim::World::savedState(statePath);
        for (const json& u : state["users"])
            if (u["id"] == id) return u;
        return json();
    }
    json now(int64_t id) {
        auto l = world->lock();
        return sim::World::toJson(*world->find(id));
    }
    // The disk is full: every write of the database fails.
    void breakSaves() {
        const std::string path = statePath;
        engine::setWriteFailureForTesting([path](const std::string& p) { return p == path; });
    }

    std::string dir, statePath;
    std::shared_ptr<sim::World> world;
};

sim::Change items(int itemId, int64_t count) {
    sim::Change c;
    c.items[itemId] = count;
    return c;
}

TEST_F(LedgerTest, AChangeThatDoesNotFitIsRefusedWithItsReasonAndChangesNothing) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    auto with = [](auto set) {
        sim::Change c;
        set(c);
        return c;
    };
    struct Case {
        const char* what;
        int64_t userId;
        sim::Change change;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"unknown user", 424242, sim::Change::ofWealth(10), "No such user"},
        {"wealth below 0", kAlice, sim::Change::ofWealth(-5001), "Not enough wealth"},
        {"wealth overflows", kAlice, sim::Change::ofWealth(kMax), "The wealth would overflow"},
        {"bank below 0", kAlice, with([](sim::Change& c) { c.bank = -1001; }), "Not enough bank wealth"},
        {"VB below 0", kAlice, with([](sim::Change& c) { c.gold = -31; }), "Not enough VB"},
        {"tickets below 0", kAlice, with([](sim::Change& c) { c.awardTicket = -5; }), "Not enough award tickets"},
        {"items below 0", kAlice, items(2, -4), "Not enough items"},
        {"item count overflows", kAlice, items(2, kMax), "The item count would overflow"},
        {"no item id", kAlice, items(0, 1), "No such item"},
        // One part that does not fit refuses the parts that would.
        {"a whole change", kAlice, with([](sim::Change& c) {
             c.wealth = 100;
             c.items[2] = 1;
             c.gold = -31;
         }),
         "Not enough VB"},
    };
    const json before = now(kAlice);
    const std::string file = sim::World::savedState(statePath).dump();
    for (const Case& c : cases) {
        const sim::LedgerResult r = world->apply(c.userId, c.change);
        EXPECT_FALSE(r) << c.what;
        EXPECT_EQ(r.reason, c.reason) << c.what;
        EXPECT_EQ(world->check(c.userId, c.change).reason, c.reason) << c.what;
        EXPECT_EQ(now(kAlice), before) << c.what;
    }
    EXPECT_EQ(sim::World::savedState(statePath).dump(), file);
    // What fits exactly is taken: every amount down to 0.
    sim::Change all = items(2, -3);
    all.wealth = -5000;
    all.bank = -1000;
    all.gold = -30;
    all.awardTicket = -4;
    EXPECT_TRUE(world->apply(kAlice, all));
    EXPECT_EQ(saved(kAlice)["wealth"], 0);
    EXPECT_EQ(saved(kAlice)["bank"]["wealth"], 0);
    EXPECT_EQ(saved(kAlice)["items"], json::array());
}

TEST_F(LedgerTest, AChangeTheSaveCannotKeepIsUndoneWholeAndRefused) {
    const json before = now(kAlice);
    breakSaves();
    sim::Change c = items(2, 5);
    c.wealth = 700;
    c.bank = -300;
    const sim::LedgerResult r = world->apply(kAlice, c);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.reason, sim::kNotKeptText);
    EXPECT_EQ(now(kAlice), before);
    EXPECT_FALSE(world->addWealth(kAlice, 10));
    // A transaction's own work goes back with the ledger's.
    {
        sim::World::Transaction t(*world);
        world->find(kAlice)->rec.nickname = "renamed";
        EXPECT_TRUE(world->apply(kAlice, sim::Change::ofWealth(1)));
        EXPECT_FALSE(t.commit());
    }
    EXPECT_EQ(now(kAlice), before);
    EXPECT_EQ(saved(kAlice)["wealth"], 5000);
}

// The news of a change made on another thread (the web API's) reaches the
// hall on the main loop, for the signed-in user only, and only once kept.
TEST_F(LedgerTest, TheSignedInUsersKeptChangesReachTheClientOnTheMainLoop) {
    native::Runtime rt;
    native::UserRecord me;
    me.id = kAlice;
    me.wealth = 5000;
    rt.myself().setRecord(me);
    auto feed = sim::ClientFeed::attach(world, rt);
    EXPECT_EQ(sim::ClientFeed::attach(world, rt), feed);  // one feed per runtime
    const auto mainThread = std::this_thread::get_id();
    int updates = 0;
    std::vector<int64_t> itemEvents;
    rt.plazaSession().RegisterScriptHandler(PS::EVENT_USER_UPDATE, [&](const native::EventArgs&) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        EXPECT_TRUE(rt.myself().IsFieldUpdate(native::UpdateDefine::USER_FIELD_WEALTH));
        ++updates;
    });
    rt.plazaSession().RegisterScriptHandler(PS::EVENT_ITEM_UPDATE, [&](const native::EventArgs& a) {
        itemEvents.push_back(native::eventArg<int64_t>(a, 0));
    });
    std::thread web([&] {
        sim::Change c = items(7, 2);
        c.wealth = 2000;
        EXPECT_TRUE(world->apply(kAlice, c));
        EXPECT_TRUE(world->apply(kBob, sim::Change::ofWealth(300)));
        EXPECT_FALSE(world->apply(kAlice, sim::Change::ofWealth(-100000)));
        sim::Change quiet = sim::Change::ofWealth(1);
        quiet.announce = false;
        EXPECT_TRUE(world->apply(kAlice, quiet));
    });
    web.join();
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(rt.myself().GetWealth(), 5000);
    engine::MainQueue::instance().drain();
    EXPECT_EQ(updates, 1);
    // The record as the world holds it then, the quiet change included.
    EXPECT_EQ(rt.myself().GetWealth(), 7001);
    ASSERT_NE(rt.myself().GetItemByID(7), nullptr);
    EXPECT_EQ(rt.myself().GetItemByID(7)->count, 2);
    EXPECT_EQ(itemEvents, std::vector<int64_t>{7});
    // A failed save announces nothing.
    breakSaves();
    EXPECT_FALSE(world->apply(kAlice, sim::Change::ofWealth(5)));
    EXPECT_EQ(engine::MainQueue::instance().pending(), 0u);
}

// A web API reward: one save for the request, then the push; a refused
// claim saves and pushes nothing.
TEST_F(LedgerTest, ATaskRewardOfTheWebApiIsSavedOnceAndPushedToTheHall) {
    native::Runtime rt;
    native::UserRecord me;
    me.id = kAlice;
    me.wealth = 5000;
    rt.myself().setRecord(me);
    sim::WebApiServer::Options o;
    o.world = world->web();
    o.store = world;
    sim::WebApiServer server(std::move(o));
    auto feed = sim::ClientFeed::attach(world, rt);
    {
        auto l = world->lock();
        world->setSessionKey(*world->find(kAlice), "alice-key");
        // alice has played her three rounds.
        world->find(kAlice)->web["Tasks"]["101"] = {{"Status", 2}};
        ASSERT_TRUE(world->save());
    }
    const std::string appId = std::to_string(world->web().value("appId", 0));
    const sim::WebParams params{{"Uid", std::to_string(kAlice)}, {"Key", "alice-key"}, {"AppId", appId}};
    auto claim = [&] {
        json answer;
        std::thread web([&] { answer = json::parse(server.handle("POST", "/v2/TaskReward/101", params).body); });
        web.join();
        return answer;
    };
    const uint64_t saves = world->saveCount();
    const json first = claim();
    EXPECT_TRUE(first.value("IsSuccess", false)) << first.dump();
    EXPECT_EQ(world->saveCount(), saves + 1);
    EXPECT_EQ(saved(kAlice)["wealth"], 7000);
    engine::MainQueue::instance().drain();
    EXPECT_EQ(rt.myself().GetWealth(), 7000);

    const json again = claim();
    EXPECT_EQ(again.value("Message", ""), "Reward already taken");
    EXPECT_EQ(engine::MainQueue::instance().pending(), 0u);
    EXPECT_EQ(saved(kAlice)["wealth"], 7000);
}

// Web API requests whose change has several parts take all of them or none,
// and answer the refusal with its reason.
TEST_F(LedgerTest, AWebRequestOfSeveralPartsTakesAllOrNothing) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    {
        auto l = world->lock();
        world->setSessionKey(*world->find(kAlice), "alice-key");
        // A mail of wealth and an item that alice cannot give back; bob sells at a price his wealth cannot take.
        world->find(kAlice)->web["Mails"] = json::parse(R"([{"Id": 7, "ExpireTime": 4000000000,
            "Attachment": {"Type": 2, "Acquired": false, "Package": {"Items": [
                {"GiveItemType": 0, "GiveItemCount": 3000},
                {"GiveItemType": 2, "GiveItemParam1": 2, "GiveItemCount": -4}]}}}])");
        world->find(kBob)->rec.wealth = kMax - 10;
        world->web()["auctions"] = json::parse(R"([{"ItemAuctionId": 5, "ItemId": 9, "AuctionCount": 1,
            "AuctionPrice": 600, "AuctioneerId": 10002, "AuctionStatus": 1}])");
        ASSERT_TRUE(world->save());
    }
    sim::WebApiServer::Options o;
    o.world = world->web();
    o.store = world;
    sim::WebApiServer server(std::move(o));
    const std::string appId = std::to_string(world->web().value("appId", 0));
    auto post = [&](const std::string& path, sim::WebParams extra) {
        sim::WebParams p{{"Uid", std::to_string(kAlice)}, {"Key", "alice-key"}, {"AppId", appId}};
        p.insert(p.end(), extra.begin(), extra.end());
        return json::parse(server.handle("POST", path, p).body);
    };
    const json alice = saved(kAlice), bob = saved(kBob);
    struct Case {
        const char* what;
        std::string path;
        sim::WebParams params;
        const char* message;
    };
    for (const Case& c : {Case{"mail", "/v2/MailAttachment/7", {}, "The attachment does not fit: Not enough items"},
                          Case{"sale", "/v2/Auction/BuyProps", {{"AuctionId", "5"}}, "The sale does not fit"}}) {
        const json a = post(c.path, c.params);
        EXPECT_FALSE(a.value("IsSuccess", true)) << c.what;
        EXPECT_EQ(a.value("Message", ""), c.message) << c.what;
    }
    EXPECT_EQ(saved(kAlice)["wealth"], alice["wealth"]);
    EXPECT_EQ(saved(kAlice)["items"], alice["items"]);
    EXPECT_EQ(saved(kBob), bob);
    EXPECT_EQ(saved(kAlice)["web"]["Mails"][0]["Attachment"]["Acquired"], false);
}

// Rounds at a card table count for the round quests of the world's tasks;
// the signed-in user's room session hears each step on the main loop.
TEST_F(LedgerTest, RoundsAtATableCountForTheRoundQuestsAndReachTheRoomSession) {
    native::Runtime rt;
    native::UserRecord me;
    me.id = kAlice;
    rt.myself().setRecord(me);
    auto room = std::make_shared<native::RoomInfo>();
    room->id = 52801;
    auto session = rt.sessionMgr().CreateRoomSession(room);
    std::vector<std::vector<int64_t>> pushes;
    session->RegisterScriptHandler(native::RoomSession::EVENT_UPDATE_QUEST_PROGRESS, [&](const native::EventArgs& a) {
        std::vector<int64_t> v;
        for (size_t i = 0; i < 4; ++i) v.push_back(native::eventArg<int64_t>(a, i));
        pushes.push_back(v);
    });
    sim::WorldLedger ledger(world, &rt);
    auto round = [](int32_t aliceScore, int32_t bobScore) {
        sim::RoundSettlement r;
        r.roomId = 52801;
        r.tableId = 1;
        r.scoreType = native::ScoreType::NORMAL;
        r.userIds = {kAlice, 90002, kBob, 90004, 90005};
        r.bots = {false, true, false, true, true};
        r.scores = {aliceScore, 0, bobScore, 0, 0};
        return r;
    };
    auto quest = [&](int64_t userId, const char* id) { return saved(userId)["web"]["Tasks"][id]; };
    constexpr int64_t kAccept = native::QuestDefine::QUEST_STATUS_ACCEPT;
    constexpr int64_t kDone = native::QuestDefine::QUEST_STATUS_COMPLETED;

    ledger.settle(round(300, -300));
    EXPECT_TRUE(pushes.empty());  // not before the main loop
    engine::MainQueue::instance().drain();
    EXPECT_EQ(pushes, (std::vector<std::vector<int64_t>>{{101, kAccept, 1, 1}, {102, kAccept, 1, 1}}));
    EXPECT_EQ(quest(kBob, "101")["Events"][0]["CurrentCount"], 1);
    EXPECT_TRUE(quest(kBob, "102").is_null());  // bob lost: no win counted

    pushes.clear();
    ledger.settle(round(-100, 100));
    ledger.settle(round(0, 100));
    engine::MainQueue::instance().drain();
    EXPECT_EQ(pushes, (std::vector<std::vector<int64_t>>{{101, kAccept, 1, 2}, {101, kDone, 1, 3}}));
    EXPECT_EQ(quest(kAlice, "101")["Status"], kDone);
    EXPECT_EQ(quest(kAlice, "102")["Events"][0]["CurrentCount"], 1);
    EXPECT_EQ(quest(kBob, "102")["Events"][0]["CurrentCount"], 2);

    // A finished quest counts no further; the share quest never counts rounds.
    pushes.clear();
    ledger.settle(round(-100, 100));
    engine::MainQueue::instance().drain();
    EXPECT_TRUE(pushes.empty());
    EXPECT_EQ(quest(kAlice, "101")["Events"][0]["CurrentCount"], 3);
    EXPECT_TRUE(quest(kAlice, "103").is_null());
}

// A new user's round quests start unfinished: nothing to claim before playing.
TEST_F(LedgerTest, ANewUsersRoundQuestsStartUnfinished) {
    sim::WebApiServer::Options o;
    o.world = world->web();
    const std::string appId = std::to_string(o.world.value("appId", 0));
    const std::string gameId = std::to_string(o.world.value("gameId", 0));
    sim::WebApiServer server(std::move(o));
    const json reg = json::parse(
        server.handle("POST", "/v2/User/Guest2", {{"ProductKey", "1"}, {"ClientKey", "dev"}, {"AppId", appId}}).body);
    const std::string uid = std::to_string(reg["UserId"].get<int64_t>());
    const std::string key = reg["UserInfos"][0]["SessionKey"].get<std::string>();
    const sim::WebParams p{{"AppId", appId}, {"GameId", gameId}, {"Uid", uid}, {"Key", key}, {"Channel", "release"}};
    const json list = json::parse(server.handle("GET", "/v2/UserTasks", p).body);
    int rounds = 0;
    for (const json& t : list) {
        const std::string kind = t["Events"][0].value("Kind", "");
        if (kind != "RoundPlayed" && kind != "RoundWon") continue;
        ++rounds;
        EXPECT_EQ(t["Status"], native::QuestDefine::QUEST_STATUS_ACCEPT) << t.dump();
        EXPECT_EQ(t["Events"][0]["CurrentCount"], 0) << t.dump();
    }
    EXPECT_EQ(rounds, 2);
    const json claim =
        json::parse(server.handle("POST", "/v2/TaskReward/101", {{"Uid", uid}, {"Key", key}, {"AppId", appId}}).body);
    EXPECT_EQ(claim.value("Message", ""), "Task not finished");
}

}  // namespace
