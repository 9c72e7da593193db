/*
 * Tests the simulated web API mostly in process: requests go to handle() as a method, a path and
 * parameter pairs, and the answers and the stored world are compared with expected values. The
 * fixture loads the world file, registers a guest through the API and keeps its id and session
 * key, which user() puts into later requests. The server reads its time from a variable of the
 * fixture, so tests pass days and expiries by adding to it. One test goes over a real loopback
 * socket, and state files on disk show what a later server reads back.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/text/Codecs.h"
#include "native/sim/webapi/WebApiServer.h"

namespace sim {
namespace {

using nlohmann::json;

// Each test starts from the world file with one new guest. No store is handed to the server here;
// tests reach the one it uses through store() and take its lock before they read or change a user.
class WebApiServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto w = WebApiServer::loadWorld(std::string(VESK_SOURCE_DIR "/res/sim/webapi/world.json"));
        ASSERT_TRUE(w);
        _world = *w;
        // The clock lambda reads _now at each call, so a test that adds to _now moves the server's
        // time without building a new server.
        _server = std::make_unique<WebApiServer>(WebApiServer::Options{_world, nullptr, [this] { return _now; }});
        const json reg = call("POST", "/v2/User/Guest2", {{"ProductKey", "1"}, {"ClientKey", "dev"}, {"AppId", "1"}});
        // The id is answered as a number but goes back as text in parameters and paths, so it is
        // kept as a string.
        _uid = std::to_string(reg["UserId"].get<int64_t>());
        _key = reg["UserInfos"][0]["SessionKey"].get<std::string>();
    }
    // Expects status 200 for refusals too, since those are told by IsSuccess and Message in the
    // body. A request that should answer 404 has to go to handle() directly.
    json call(const std::string& method, const std::string& path, const WebParams& params) {
        auto r = _server->handle(method, path, params);
        EXPECT_EQ(r.status, 200) << path;
        return json::parse(r.body);
    }
    // Reads the guest's count from the store and not from an answer, so tests see what really
    // changed. The lock ends with the call.
    int64_t items(int itemId) {
        auto lock = _server->store().lock();
        return _server->store().find(std::stoll(_uid))->itemCount(itemId);
    }
    int64_t wealthNow() {
        auto lock = _server->store().lock();
        return _server->store().find(std::stoll(_uid))->rec.wealth;
    }
    // Puts the guest's credentials before the extra parameters. The pairs are a list and are not
    // merged, so an extra that repeats Uid would be sent twice and refused as a duplicate.
    WebParams user(WebParams extra = {}) {
        WebParams p{{"Uid", _uid}, {"Key", _key}, {"AppId", "1"}};
        p.insert(p.end(), extra.begin(), extra.end());
        return p;
    }

    json _world;
    std::time_t _now = 1718000000;  // a fixed day
    std::unique_ptr<WebApiServer> _server;
    std::string _uid, _key;
};

TEST_F(WebApiServerTest, RefusesWhatIsMalformedWithAMessage) {
    struct Row {
        const char* name;
        const char* method;
        const char* path;
        WebParams params;
        const char* message;
    };
    // The expected messages also fix the order of the checks: the wrong-app row has a Key of just
    // k and still gets Unknown app, so the app is judged before the session.
    const std::vector<Row> rows = {
        {"missing", "GET", "/v2/mails", {{"Uid", "1"}, {"AppId", "1"}}, "Missing parameter Key"},
        {"unknown",
         "GET",
         "/v2/mails",
         {{"Uid", "1"}, {"Key", "k"}, {"AppId", "1"}, {"Admin", "1"}},
         "Unknown parameter Admin"},
        {"duplicate",
         "GET",
         "/v2/mails",
         {{"Uid", "1"}, {"Uid", "2"}, {"Key", "k"}, {"AppId", "1"}},
         "Duplicate parameter Uid"},
        {"not a number",
         "GET",
         "/v2/mails",
         {{"Uid", "x"}, {"Key", "k"}, {"AppId", "1"}},
         "Parameter Uid is not a number"},
        {"wrong app", "GET", "/v2/mails", {{"Uid", "1"}, {"Key", "k"}, {"AppId", "2"}}, "Unknown app"},
        {"wrong key", "GET", "/v2/mails", {{"Uid", "20001"}, {"Key", "forged"}, {"AppId", "1"}}, "Please log in again"},
    };
    for (const Row& r : rows) {
        const json a = call(r.method, r.path, r.params);
        // The default of true makes an answer without IsSuccess fail. A request accepted by
        // mistake fails as well, because the mail list is an array and value() throws on one.
        EXPECT_FALSE(a.value("IsSuccess", true)) << r.name;
        EXPECT_EQ(a.value("Message", ""), r.message) << r.name;
    }
    EXPECT_EQ(_server->handle("GET", "/v2/Nothing", {}).status, 404);
    // The parameters are valid here, so the 404 comes from the method alone.
    EXPECT_EQ(_server->handle("PUT", "/v2/mails", user()).status, 404);
}

TEST_F(WebApiServerTest, ReliefFundNeedsTheRightSignature) {
    // The signature is the MD5, in hex, of the session key followed directly by the world's
    // signConstant.
    const std::string good = engine::md5Hex(_key + _world["signConstant"].get<std::string>());
    auto params = [&](const std::string& sign) {
        return WebParams{{"AppId", "1"},         {"GameId", "1"},   {"Uid", _uid},       {"Key", _key},
                         {"Channel", "release"}, {"SignKey", sign}, {"ClientKey", "dev"}};
    };
    // Two kinds of wrong signature: one of the right length with other digits, and the right one
    // with a character added. The second would pass if only the first 32 characters were compared.
    EXPECT_EQ(call("GET", "/v2/Game/ReliefWealth", params(std::string(32, '0')))["Message"], "Bad signature");
    EXPECT_EQ(call("POST", "/v2/Game/ReliefWealth", params(good + "0"))["Message"], "Bad signature");
    const json info = call("GET", "/v2/Game/ReliefWealth", params(good));
    EXPECT_TRUE(info["IsSuccess"]);
    EXPECT_EQ(info["Status"], 0);  // a new guest has more than the threshold
    EXPECT_EQ(info["CurrentCount"], 2);
}

TEST_F(WebApiServerTest, SignInOncePerDayAndCountsDaysInARow) {
    const std::string path = "/v2/SignIn/ClassId/1/UserId/" + _uid;
    // This route takes the user from the path and the key as SessionKey, so the parameters of
    // user() do not fit it.
    const WebParams p{{"SessionKey", _key}, {"AppId", "1"}};
    const std::time_t first = _now;
    EXPECT_EQ(call("POST", path, p)["ContSignInTimes"], 1);
    // The second attempt falls on the same day and must be refused; the totals below show that it
    // is not counted.
    EXPECT_FALSE(call("POST", path, p)["IsSuccess"]);
    // Thirty hours on is the next calendar day, whatever the hour.
    _now += 30 * 3600;
    EXPECT_EQ(call("POST", path, p)["ContSignInTimes"], 2);
    _now += 3 * 24 * 3600;
    // Reading alone must already show the broken streak. The last sign-in was three days ago, so
    // the answer is 0 before a new sign-in starts again at 1.
    const json broken = call("GET", path, p);
    EXPECT_EQ(broken["ContSignInTimes"], 0);  // the streak ended with the gap
    EXPECT_EQ(call("POST", path, p)["ContSignInTimes"], 1);
    const json info = call("GET", path, p);
    // Three sign-ins were accepted, in streaks of two and one, which gives a total of 3 and a
    // longest streak of 2.
    EXPECT_EQ(info["TotalSignInTimes"], 3);
    EXPECT_EQ(info["MaxContSignInTimes"], 2);
    // Times are Unix seconds, the last sign-in last.
    EXPECT_EQ(info["Today"], _now);
    ASSERT_EQ(info["SignInDates"].size(), 3u);
    EXPECT_EQ(info["SignInDates"][0], first);
    EXPECT_EQ(info["SignInDates"][2], _now);
    EXPECT_EQ(info["Rewards"].size(), 5u);
    // The key is valid in both requests, so they are refused for the class and for a user who is
    // not the key's owner.
    EXPECT_FALSE(call("GET", "/v2/SignIn/ClassId/9/UserId/" + _uid, p)["IsSuccess"]);
    EXPECT_FALSE(call("GET", "/v2/SignIn/ClassId/1/UserId/99", p)["IsSuccess"]);
}

// The rewards given are the streak's days so far; from the fifth day on the
// fifth day's reward repeats.
TEST_F(WebApiServerTest, SignInGivesTheStreakDaysRewardAndTheFifthRepeats) {
    const std::string path = "/v2/SignIn/ClassId/1/UserId/" + _uid;
    const WebParams p{{"SessionKey", _key}, {"AppId", "1"}};
    // Indexed by day - 1. Days 5, 6 and 7 share 3000.
    const int64_t wealth[] = {1000, 1500, 2000, 2500, 3000, 3000, 3000};
    for (int day = 1; day <= 7; ++day) {
        SCOPED_TRACE(day);
        const int64_t before = wealthNow();
        const json a = call("POST", path, p);
        ASSERT_TRUE(a["IsSuccess"]) << a.dump();
        EXPECT_EQ(a["ContSignInTimes"], day);
        const json& given = a["HasGivenReward"];
        // The list grows with the streak and stops at five entries: three on day 3, still five on
        // day 7. Its last entry is the reward of the current day.
        ASSERT_EQ(given.size(), static_cast<size_t>(std::min(day, 5)));
        EXPECT_EQ(given.back()["Name"], std::to_string(wealth[day - 1]) + "金蛋");
        // Only the current day's reward is credited, although the list names the earlier ones too:
        // day 3 adds 2000, not the 4500 of the three days together.
        EXPECT_EQ(wealthNow() - before, wealth[day - 1]);
        _now += 24 * 3600;
    }
}

TEST_F(WebApiServerTest, ExchangesAuctionsAndMailsChangeTheWorld) {
    // The addressee fields come all three or not at all.
    EXPECT_EQ(call("POST", "/v2/Prize/PrizeTicketExchange",
                   user({{"PrizeTemplateId", "2"}, {"ExchangeAmount", "1"}, {"ReceiverName", "n"}}))["Message"],
              "Incomplete address");
    EXPECT_EQ(call("POST", "/v2/Prize/PrizeTicketExchange",
                   user({{"PrizeTemplateId", "2"}, {"ExchangeAmount", "1"}}))["Message"],
              "Address needed");
    EXPECT_TRUE(call("POST", "/v2/Prize/PrizeTicketExchange",
                     user({{"PrizeTemplateId", "2"},
                           {"ExchangeAmount", "1"},
                           {"ReceiverAddress", "a&b"},
                           {"ReceiverName", "n"},
                           {"ContactTel", "13800138000"}}))["IsSuccess"]);
    const json mine = call("POST", "/v2/Prize/MyPrizeList",
                           user({{"PageIndex", "1"}, {"PageSize", "20"}, {"PrizeExchangeType", "1"}}));
    ASSERT_EQ(mine["Items"].size(), 1u);
    // The ampersand must come back as it was sent, neither cut off nor escaped.
    EXPECT_EQ(mine["Items"][0]["Receiver"]["Address"], "a&b");
    EXPECT_EQ(mine["TotalNum"], 1);

    // Selling takes the items; withdrawing gives them back.
    const json sold =
        call("POST", "/v2/Auction/ItemAuction", user({{"ItemId", "2"}, {"Price", "100"}, {"AuctionCount", "2"}}));
    ASSERT_TRUE(sold["IsSuccess"]);
    // This route spells uid and key in lower case, so the parameters are written out instead of
    // taken from user().
    const json search = call("GET", "/v2/Auction/AuctionItemsOrder",
                             {{"uid", _uid}, {"key", _key}, {"AuctionCode", sold["ItemAuctionCode"]}, {"AppId", "1"}});
    ASSERT_EQ(search["Records"].size(), 1u);
    // The first new listing of a fresh world gets id 1000. Buying it must be tried before the
    // withdrawal below, while it is still open.
    EXPECT_EQ(call("POST", "/v2/Auction/BuyProps", user({{"AuctionId", "1000"}}))["Message"], "This is your own offer");
    // The guest starts with three of item 2: offering two leaves one, and withdrawing the offer
    // brings back three.
    EXPECT_EQ(items(2), 1);
    EXPECT_TRUE(call("POST", "/v2/Auction/ItemCancel", user({{"AuctionId", "1000"}}))["IsSuccess"]);
    EXPECT_EQ(items(2), 3);
    // Listing 900 is not made by this test; it comes with the world, so the guest may buy it.
    EXPECT_TRUE(call("POST", "/v2/Auction/BuyProps", user({{"AuctionId", "900"}}))["IsSuccess"]);

    // A mail's attachment is taken once.
    EXPECT_TRUE(call("POST", "/v2/MailAttachment/1", user())["IsSuccess"]);
    EXPECT_FALSE(call("POST", "/v2/MailAttachment/1", user())["IsSuccess"]);
    // Delete-all keeps unread mails and untaken attachments: the taken mail 1
    // and the read mail 7 go.
    EXPECT_TRUE(call("DELETE", "/v2/mails", user())["IsSuccess"]);
    std::vector<int64_t> left;
    for (const json& m : call("GET", "/v2/mails", user())) left.push_back(m.value("Id", int64_t{0}));
    // The vectors are compared in order, so the remaining mails must also keep their sequence.
    EXPECT_EQ(left, (std::vector<int64_t>{2, 3, 4, 5, 6}));
}

// A deal shows in the listings of both its seller and its buyer; a listing
// whose time has run out is neither found nor bought.
TEST_F(WebApiServerTest, AuctionDealsShowOnBothSidesAndExpiredListingsAreClosed) {
    // Another ClientKey gives a second account, which the test needs because a seller cannot buy
    // from himself.
    const json reg = call("POST", "/v2/User/Guest2", {{"ProductKey", "1"}, {"ClientKey", "dev2"}, {"AppId", "1"}});
    const std::string buyer = std::to_string(reg["UserId"].get<int64_t>());
    const std::string buyerKey = reg["UserInfos"][0]["SessionKey"].get<std::string>();
    auto asBuyer = [&](WebParams extra) {
        WebParams p{{"Uid", buyer}, {"Key", buyerKey}, {"AppId", "1"}};
        p.insert(p.end(), extra.begin(), extra.end());
        return p;
    };
    const json first =
        call("POST", "/v2/Auction/ItemAuction", user({{"ItemId", "2"}, {"Price", "100"}, {"AuctionCount", "1"}}));
    // New listings are numbered in order, so this one is 1001. It stays unsold to test the expiry.
    const json second =
        call("POST", "/v2/Auction/ItemAuction", user({{"ItemId", "2"}, {"Price", "100"}, {"AuctionCount", "1"}}));
    ASSERT_TRUE(first["IsSuccess"]);
    ASSERT_TRUE(second["IsSuccess"]);
    EXPECT_TRUE(call("POST", "/v2/Auction/BuyProps", asBuyer({{"AuctionId", "1000"}}))["IsSuccess"]);
    const WebParams sellerList{{"uid", _uid}, {"key", _key}, {"AppId", "1"}};
    const WebParams buyerList{{"uid", buyer}, {"key", buyerKey}, {"AppId", "1"}};
    const json seller = call("GET", "/v2/Auction/MyAuctionItemsOrder", sellerList);
    const json bought = call("GET", "/v2/Auction/MyAuctionItemsOrder", buyerList);
    // The seller sees both listings, the sold one and the open one, while the buyer sees only the
    // one he bought.
    ASSERT_EQ(seller["Records"].size(), 2u);
    ASSERT_EQ(bought["Records"].size(), 1u);
    EXPECT_EQ(bought["Records"][0]["ItemAuctionId"], 1000);
    EXPECT_EQ(bought["Records"][0]["AuctionStatus"], 2);
    EXPECT_EQ(bought["Records"][0]["DealerId"], std::stoll(buyer));

    // Nothing in the offer names a duration, and one second past three days it must be closed.
    _now += 3 * 24 * 3600 + 1;
    const json late = call("GET", "/v2/Auction/AuctionItemsOrder",
                           {{"uid", buyer}, {"key", buyerKey}, {"AuctionCode", second["ItemAuctionCode"]}, {"AppId", "1"}});
    // An expired listing is answered with a refusal, not with an empty list of records.
    EXPECT_FALSE(late["IsSuccess"]);
    EXPECT_EQ(call("POST", "/v2/Auction/BuyProps", asBuyer({{"AuctionId", "1001"}}))["Message"],
              "The offer is closed");
}

// The world's mails: both attachment forms, an expiry given from the first
// listing, and an expired mail whose attachment is not given.
TEST_F(WebApiServerTest, MailAttachmentsOfBothFormsAndExpiry) {
    const json mails = call("GET", "/v2/mails", user());
    ASSERT_EQ(mails.size(), 7u);
    // The expiry is sent as an absolute time, 1718000000 + 7200 = 1718007200 for mail 4, and the
    // relative ExpireIn is left out. Index n of the list holds mail n + 1.
    EXPECT_EQ(mails[3]["ExpireTime"], static_cast<int64_t>(_now) + 7200);
    EXPECT_FALSE(mails[3].contains("ExpireIn"));
    EXPECT_EQ(call("POST", "/v2/MailAttachment/6", user())["Message"], "This mail has expired");
    // An item attachment answers in ItemsGroup, a package in PackageItemsGroup.
    const json one = call("POST", "/v2/MailAttachment/3", user());
    EXPECT_EQ(one["Attachment"]["ItemsGroup"], json::parse(R"([{"Id": 2, "Count": 3}])"));
    EXPECT_TRUE(one["Attachment"]["PackageItemsGroup"].empty());
    // Noted before collecting, so the check measures the five added and does not depend on what
    // the guest already owned.
    const int64_t flowers = items(701);
    const json all = call("POST", "/v2/MailAttachments", user());
    ASSERT_TRUE(all["IsSuccess"]);
    std::vector<int64_t> gifts;
    for (const json& g : all["Attachment"]["PackageItemsGroup"]) gifts.push_back(g["GiveItemCount"]);
    EXPECT_EQ(gifts, (std::vector<int64_t>{3000, 10, 500, 20}));  // mails 1 and 4, not the expired 6
    EXPECT_EQ(all["Attachment"]["ItemsGroup"], json::parse(R"([{"Id": 701, "Count": 5}])"));
    EXPECT_EQ(items(701), flowers + 5);
    EXPECT_EQ(call("POST", "/v2/MailAttachments", user())["Message"], "No attachment to collect");
    // Mails without an attachment are left without one.
    const json after = call("GET", "/v2/mails", user());
    EXPECT_FALSE(after[1].contains("Attachment"));
    EXPECT_FALSE(after[6].contains("Attachment"));
}

TEST_F(WebApiServerTest, RoundLogsFollowTheCursorAndTheGameList) {
    const int64_t uid = std::stoll(_uid);
    auto lock = _server->store().lock();
    // Two records should match. The third has the guest but game 302, and the fourth has game 300
    // but another player, so each tests one filter.
    _server->store().web()["roundLogs"] = json::array({{{"TimeStamp", 10}, {"GameId", 300}, {"PlayerIds", {uid}}, {"BoxCode", 1}},
                                       {{"TimeStamp", 20}, {"GameId", 301}, {"PlayerIds", {uid}}, {"BoxCode", 2}},
                                       {{"TimeStamp", 30}, {"GameId", 302}, {"PlayerIds", {uid}}, {"BoxCode", 3}},
                                       {{"TimeStamp", 40}, {"GameId", 300}, {"PlayerIds", {1}}, {"BoxCode", 4}}});
    auto logs = [&](const std::string& games, const std::string& since) {
        return call("GET", "/v2/GameBox/RoundLogs",
                    {{"uid", _uid}, {"key", _key}, {"gameId", games}, {"appId", "1"}, {"TimeStamp", since}});
    };
    const json a = logs("300&301", "0");
    ASSERT_EQ(a["Data"].size(), 2u);
    // The cursor is the time of the last record returned, 20, and not the 40 of the newest record
    // stored. Asking again from 20 gives nothing, so only records later than the cursor are sent.
    EXPECT_EQ(a["TimeStamp"], 20);
    EXPECT_TRUE(logs("300&301", "20")["Data"].empty());
    // handle() takes values that are already decoded, so a %26 inside one is not turned into a
    // separator and the list is refused.
    EXPECT_FALSE(logs("300%26301", "0")["IsSuccess"]);
}

TEST_F(WebApiServerTest, ServesOverLoopbackHttpAndKeepsStateAcrossRuns) {
    // The process id in the name keeps test runs at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("vesk_webapi_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string state = (dir / "webapi.json").string();
    std::string key, uid;
    {
        WebApiServer s({_world, std::make_shared<World>("", state), {}});
        ASSERT_TRUE(s.start());
        httplib::Client c("127.0.0.1", s.port());
        // The body is real form text, so this also covers decoding on the way in: a%26b+c has to
        // arrive as a&b c.
        auto r =
            c.Post("/v2/User/Guest2", "ProductKey=1&ClientKey=a%26b+c&AppId=1", "application/x-www-form-urlencoded");
        ASSERT_TRUE(r);
        const json a = json::parse(r->body);
        ASSERT_TRUE(a["IsSuccess"]);
        uid = std::to_string(a["UserId"].get<int64_t>());
        key = a["UserInfos"][0]["SessionKey"];
        // The state holds a digest of the client key, not the key itself.
        EXPECT_EQ(s.snapshot()["users"][uid]["clientKey"], credentialDigest("a&b c"));
        auto nick = c.Get(("/v2/User/RandomNick?Uid=" + uid + "&Key=" + key + "&AppId=1").c_str());
        ASSERT_TRUE(nick);
        EXPECT_EQ(nick->get_header_value("Content-Type"), "text/plain");
        EXPECT_FALSE(nick->body.empty());
    }
    // The first server and its world are gone by now, so this one can know the user and the key
    // only from the state file. It is never started, as handle() needs no socket.
    WebApiServer again({_world, std::make_shared<World>("", state), {}});
    // A mail list starts with a square bracket and a refusal with a brace, so the first character
    // shows that the old session was accepted.
    EXPECT_TRUE(again.handle("GET", "/v2/mails", {{"Uid", uid}, {"Key", key}, {"AppId", "1"}}).body.front() == '[');
    std::filesystem::remove_all(dir);
}

TEST_F(WebApiServerTest, ABrokenStateFileIsKeptAsideAndTheWorldServes) {
    const auto dir = std::filesystem::temp_directory_path() / ("vesk_webapi_bad_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string state = (dir / "webapi.json").string();
    // The temporary stream closes at the end of this statement, so the cut-off JSON is on disk
    // before a world opens it.
    std::ofstream(state) << "{\"users\": ";
    {
        WebApiServer s({_world, std::make_shared<World>("", state), {}});
        const auto r = s.handle("POST", "/v2/User/Guest2", {{"ProductKey", "1"}, {"ClientKey", "d2"}, {"AppId", "1"}});
        EXPECT_TRUE(json::parse(r.body).value("IsSuccess", false));
    }
    std::ifstream aside(state + ".corrupt");
    std::stringstream ss;
    ss << aside.rdbuf();
    // The copy must hold the broken text unchanged, so that nothing of the old state is lost.
    EXPECT_EQ(ss.str(), "{\"users\": ");
    std::filesystem::remove_all(dir);
}

TEST_F(WebApiServerTest, EveryRequestOfTheTableHasAHandler) {
    EXPECT_TRUE(_server->complete());
}

TEST(WebApiForm, DecodesPairs) {
    // Pairs are split before escapes are decoded, so %26 becomes part of a value instead of
    // starting a new pair. A plus is a space, and a name with or without an equals sign gets an
    // empty value.
    EXPECT_EQ(parseFormText("a=1&b=x+y%26z&c=&d"), (WebParams{{"a", "1"}, {"b", "x y&z"}, {"c", ""}, {"d", ""}}));
    // An escape cut short is kept as text.
    EXPECT_EQ(parseFormText("a=%2"), (WebParams{{"a", "%2"}}));
}


TEST_F(WebApiServerTest, PrizeTypesDecideTheAddressAndTheRecordsStatus) {
    {
        auto lock = _server->store().lock();
        // Enough tickets for the exchanges below. The braces release the lock before the first
        // request.
        _server->store().find(std::stoll(_uid))->rec.awardTicket = 1000;
    }
    const WebParams pageOne{{"PageIndex", "1"}, {"PageSize", "20"}, {"PrizeExchangeType", "1"}};
    const json catalogue = call("GET", "/v2/Prize/PrizeTemplateList", user(pageOne));
    ASSERT_EQ(catalogue["Items"].size(), 4u);
    for (const json& t : catalogue["Items"]) {
        // A json true does not equal 1, so this fails if the flag is sent as a boolean.
        EXPECT_EQ(t["AllowDraw"], 1) << "numbers, as the client reads them";
        EXPECT_EQ(t["StockStatus"], 1);
        // The client is told whether there is stock, but not how much.
        EXPECT_FALSE(t.contains("StockQty"));
    }
    EXPECT_EQ(catalogue["Items"][0]["PrizeType"], 5) << "the phone top-up";
    EXPECT_EQ(catalogue["Items"][1]["PrizeType"], 0) << "goods by post";

    // The top-up needs no address, neither to exchange nor to claim.
    EXPECT_TRUE(call("POST", "/v2/Prize/PrizeTicketExchange",
                     user({{"PrizeTemplateId", "1"}, {"ExchangeAmount", "1"}}))["IsSuccess"]);
    EXPECT_TRUE(call("POST", "/v2/Prize/PrizeTicketExchange",
                     user({{"PrizeTemplateId", "2"},
                           {"ExchangeAmount", "1"},
                           {"ReceiverAddress", "山东省济南市"},
                           {"ReceiverName", "n"},
                           {"ContactTel", "13800138000"}}))["IsSuccess"]);
    const json log = call("GET", "/v2/Prize/PrizeExchangeLogList", user(pageOne));
    ASSERT_EQ(log["Items"].size(), 2u);
    // Records come in the order of the exchanges, the top-up first and the goods second; the prize
    // list below is read by the same order.
    EXPECT_EQ(log["Items"][0]["PrizeStatus"], 1) << "granted at once";
    EXPECT_EQ(log["Items"][1]["PrizeStatus"], 0) << "waits for the post";
    const json mine = call("POST", "/v2/Prize/MyPrizeList", user(pageOne));
    ASSERT_EQ(mine["Items"].size(), 2u);
    const std::string topUp = std::to_string(mine["Items"][0]["PrizeId"].get<int64_t>());
    const std::string goods = std::to_string(mine["Items"][1]["PrizeId"].get<int64_t>());
    EXPECT_TRUE(call("POST", "/v2/Prize/PrizeExchange", user({{"PrizeId", topUp}}))["IsSuccess"]);
    // The goods were exchanged with an address, so their claim may leave it out.
    EXPECT_TRUE(call("POST", "/v2/Prize/PrizeExchange", user({{"PrizeId", goods}}))["IsSuccess"]);
    // Claimed prizes leave the list, so nothing remains after both claims.
    EXPECT_EQ(call("POST", "/v2/Prize/MyPrizeList", user(pageOne))["TotalNum"], 0);
}

// An exchange turns tickets into a prize, and only the claim of that prize pays it out. Balances
// are therefore compared after the exchange, after the claim and after a repeated claim.
TEST_F(WebApiServerTest, WealthAndDiamondPrizesAreClaimedWithoutAnAddressAndCreditedOnce) {
    {
        auto lock = _server->store().lock();
        _server->store().find(std::stoll(_uid))->rec.awardTicket = 1000;
    }
    const WebParams pageOne{{"PageIndex", "1"}, {"PageSize", "20"}, {"PrizeExchangeType", "1"}};
    auto diamonds = [this] {
        auto lock = _server->store().lock();
        return _server->store().find(std::stoll(_uid))->rec.diamond;
    };
    struct Row {
        const char* templateId;
        const char* amount;
        int64_t wealth, diamond;  // credited by the claim
    };
    // The amount counts at the claim: two of template 3 pay 20000 together, while one of template
    // 4 pays 20 diamonds and no wealth.
    const Row rows[] = {{"3", "2", 20000, 0}, {"4", "1", 0, 20}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.templateId);
        const int64_t wealthBefore = wealthNow(), diamondBefore = diamonds();
        ASSERT_TRUE(call("POST", "/v2/Prize/PrizeTicketExchange",
                         user({{"PrizeTemplateId", r.templateId}, {"ExchangeAmount", r.amount}}))["IsSuccess"]);
        const json mine = call("POST", "/v2/Prize/MyPrizeList", user(pageOne));
        // An amount of 2 still makes a single prize, and the one claimed in the previous round
        // must be gone.
        ASSERT_EQ(mine["Items"].size(), 1u);
        const std::string id = std::to_string(mine["Items"][0]["PrizeId"].get<int64_t>());
        EXPECT_EQ(wealthNow(), wealthBefore) << "the exchange itself credits nothing";
        EXPECT_EQ(diamonds(), diamondBefore);
        EXPECT_TRUE(call("POST", "/v2/Prize/PrizeExchange", user({{"PrizeId", id}}))["IsSuccess"]);
        EXPECT_EQ(wealthNow() - wealthBefore, r.wealth);
        EXPECT_EQ(diamonds() - diamondBefore, r.diamond);
        // Claimed once: a second claim finds nothing and credits nothing.
        EXPECT_FALSE(call("POST", "/v2/Prize/PrizeExchange", user({{"PrizeId", id}}))["IsSuccess"]);
        EXPECT_EQ(wealthNow() - wealthBefore, r.wealth);
        EXPECT_EQ(diamonds() - diamondBefore, r.diamond);
    }
}

}  // namespace
}  // namespace sim
