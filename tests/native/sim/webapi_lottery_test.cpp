// The simulated lotteries: the ids a draw answers are the wheel's, a daily
// draw spends a chance, a collection draw is paid in wealth through the
// ledger, and a physical prize waits among the user's prizes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "engine/base/MainQueue.h"
#include "native/sim/World.h"
#include "native/sim/webapi/WebApiServer.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The fixture creates both users under these ids, and draw() and user() address them by id.
constexpr int64_t kAlice = 10001, kBob = 10002;

// A file that cannot be opened gives empty text, on which json::parse throws, so a missing file
// fails the test instead of passing with no data.
json readJson(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return json::parse(s.str());
}

// Searches the lotteries by Id. An id the world does not have gives a null json, which is why the
// data test checks is_object() before it reads Items.
json worldLottery(const json& web, int64_t id) {
    for (const json& l : web["lotteries"])
        if (l["Id"] == id) return l;
    return json();
}

// Every id a lottery of the world can answer names a cell of its wheel: 0 is
// the file's NotHitItem, which the wheel holds too.
TEST(WebApiLotteryData, EveryDrawOfTheWorldNamesACellOfItsWheel) {
    const json web = readJson(VESK_SOURCE_DIR "/res/sim/webapi/world.json");
    for (const char* file : {"lottery.json", "collection_lottery.json"}) {
        const json wheel = readJson(std::string(VESK_SOURCE_DIR "/res/lottery/") + file);
        std::set<int64_t> cells;
        for (const json& p : wheel["LotteryItems"]) cells.insert(p["LotteryItemId"].get<int64_t>());
        const json lottery = worldLottery(web, wheel["LotteryId"].get<int64_t>());
        ASSERT_TRUE(lottery.is_object()) << file;
        for (const json& item : lottery["Items"]) {
            const int64_t id = item["ItemId"].get<int64_t>();
            const int64_t cell = id == 0 ? wheel["NotHitItem"].get<int64_t>() : id;
            // EXPECT rather than ASSERT, so one run names each prize that is missing from the
            // wheel.
            EXPECT_TRUE(cells.count(cell)) << file << ": the world's prize " << id << " is not on the wheel";
        }
    }
}

// Gives each test a world of its own in a fresh folder. The server is not made by the constructor,
// because start() copies the world's web data into the options; a test that wants other lotteries
// edits them first and calls start() afterwards.
class WebApiLotteryTest : public ::testing::Test {
protected:
    WebApiLotteryTest() {
        // mkdtemp writes the folder's final name over the X's, so the template has to be a
        // writable array and not a pointer to a literal.
        char tmpl[] = "/tmp/vesk-lottery-XXXXXX";
        dir = mkdtemp(tmpl);
        world = std::make_shared<sim::World>("", dir + "/world.db");
        auto l = world->lock();
        // Bob's 800 must stay below the collection fee so that he is refused, while Alice's 50000
        // has to carry her through three paid draws.
        for (auto [id, wealth] : {std::pair{kAlice, int64_t{50000}}, std::pair{kBob, int64_t{800}}}) {
            sim::WorldUser u;
            u.rec.id = id;
            u.rec.nickname = id == kAlice ? "Alice" : "Bob";
            u.rec.wealth = wealth;
            world->users()[id] = u;
            // The key is set on the record found in the map, since u is only copied into it. Its
            // form, such as key-10001, must match what draw() sends as Key.
            world->setSessionKey(*world->find(id), "key-" + std::to_string(id));
        }
        world->web() = readJson(VESK_SOURCE_DIR "/res/sim/webapi/world.json");
        EXPECT_TRUE(world->save());
    }
    ~WebApiLotteryTest() override {
        engine::MainQueue::instance().clear();
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void start() {
        sim::WebApiServer::Options o;
        o.world = world->web();
        o.store = world;
        server = std::make_unique<sim::WebApiServer>(std::move(o));
    }
    // Sends one draw as the given user and returns the parsed body. A refusal is JSON too, with
    // IsSuccess false and a Message, so callers must look at IsSuccess themselves.
    json draw(int64_t user, int64_t lotteryId) {
        const std::string appId = std::to_string(world->web().value("appId", 0));
        return json::parse(server
                               ->handle("POST", "/v2/Lottery/DrawResult",
                                        {{"Uid", std::to_string(user)},
                                         {"Key", "key-" + std::to_string(user)},
                                         {"LotteryId", std::to_string(lotteryId)},
                                         {"AppId", appId}})
                               .body);
    }
    // Returns a copy made under the lock, so it can be read after the lock is gone and does not
    // follow later changes. The user must exist.
    json user(int64_t id) {
        auto l = world->lock();
        return sim::World::toJson(*world->find(id));
    }

    std::string dir;
    std::shared_ptr<sim::World> world;
    std::unique_ptr<sim::WebApiServer> server;
};

TEST_F(WebApiLotteryTest, ADailyDrawSpendsOneChanceUntilTheDayHasNoneLeft) {
    start();
    const int64_t daily = worldLottery(world->web(), 1)["DailyCount"].get<int64_t>();
    // Opportunities is the number left after the draw, so the count starts one below DailyCount:
    // with a count of 3 the answers would be 2, 1 and 0, and the fourth draw is refused.
    for (int64_t left = daily - 1; left >= 0; --left) {
        const json a = draw(kAlice, 1);
        ASSERT_TRUE(a.value("IsSuccess", false)) << a.dump();
        EXPECT_EQ(a["Opportunities"], left);
    }
    const json refused = draw(kAlice, 1);
    EXPECT_FALSE(refused.value("IsSuccess", true));
    EXPECT_EQ(refused.value("Message", ""), "No draws left today");
}

TEST_F(WebApiLotteryTest, ACollectionDrawIsPaidInWealthAndRefusedWhenShort) {
    start();
    const int64_t fee = worldLottery(world->web(), 2)["FeeValue"].get<int64_t>();
    // Bob's refusal proves something only while the fee is above his 800, so a cheaper fee in the
    // world file stops the test here.
    ASSERT_GT(fee, 800);
    const json bob = draw(kBob, 2);
    EXPECT_FALSE(bob.value("IsSuccess", true));
    EXPECT_EQ(bob.value("Message", ""), "Not enough wealth");
    EXPECT_EQ(user(kBob)["wealth"], 800);

    // Three paid draws: no daily chance limits them, and each costs the fee
    // on top of what it won.
    for (int i = 0; i < 3; ++i) {
        // Read again in each round, so that an earlier win or fee does not enter this round's sum.
        const int64_t before = user(kAlice)["wealth"].get<int64_t>();
        const json a = draw(kAlice, 2);
        ASSERT_TRUE(a.value("IsSuccess", false)) << a.dump();
        EXPECT_FALSE(a.contains("Opportunities"));
        // Stays 0 for a miss and for a prize without a wealth reward. With a fee of 1000 and a win
        // of 300, a balance of 50000 must become 49300.
        int64_t won = 0;
        const json lottery = worldLottery(world->web(), 2);
        for (const json& item : lottery["Items"])
            if (item["ItemId"] == a["ItemId"] && item.contains("Reward"))
                won = item["Reward"].value("WealthCount", int64_t{0});
        EXPECT_EQ(user(kAlice)["wealth"].get<int64_t>(), before - fee + won) << a.dump();
    }
}

TEST_F(WebApiLotteryTest, APhysicalPrizeWaitsAmongTheUsersPrizesAndHeadsTheWinners) {
    {
        auto l = world->lock();
        // A single item makes the outcome certain whatever its weight. The edit goes to the first
        // lottery and the draw asks for id 1, so that lottery has to come first in the world file.
        // Its Prize number comes back below as the PrizeTemplateId.
        world->web()["lotteries"][0]["Items"] = json::parse(R"([{"ItemId": 105, "ItemName": "10元话费", "Weight": 1, "Prize": 1}])");
        ASSERT_TRUE(world->save());
    }
    start();
    const json a = draw(kAlice, 1);
    ASSERT_TRUE(a.value("IsSuccess", false)) << a.dump();
    EXPECT_EQ(a["ItemId"], 105);
    const json prizes = user(kAlice)["web"]["Prizes"];
    ASSERT_EQ(prizes.size(), 1u);
    EXPECT_EQ(prizes[0]["PrizeTemplateId"], 1);
    EXPECT_EQ(prizes[0]["PrizeName"], "10元话费");
    // Record 0 of the first page must be the draw just made, under the winner's nickname.
    const json winners =
        json::parse(server->handle("GET", "/v2/Lottery/DrawResults",
                                   {{"LotteryId", "1"}, {"PageSize", "30"}, {"PageIndex", "1"},
                                    {"AppId", std::to_string(world->web().value("appId", 0))}})
                        .body);
    ASSERT_FALSE(winners["Records"].empty()) << winners.dump();
    EXPECT_EQ(winners["Records"][0]["Nickname"], "Alice");
    EXPECT_EQ(winners["Records"][0]["ItemName"], "10元话费");
}

}  // namespace
