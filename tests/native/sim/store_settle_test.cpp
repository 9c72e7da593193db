/*
 * Follows an order from its creation to its credit on a simulated web server loaded with the
 * world's packages. Tests register guests and place orders through the server's request handler,
 * then settle them by passing a notice to the settling function or by letting the simulated store
 * answer a product record. Both ways work on the same user store, where the balances are read
 * before and after. A notice must match its order in user, channel and amount, an order pays out
 * once, and a credit that cannot be kept leaves the order open.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "native/sim/SimStore.h"
#include "native/sim/World.h"
#include "native/sim/webapi/OrderNotice.h"
#include "native/sim/webapi/WebApiServer.h"

namespace sim {
namespace {

using native::sdk::PluginAnswer;
using nlohmann::json;
using webapi::NoticeResult;
using webapi::StoreNotice;

// The simulated order server with the world's packages, and the store that
// notifies it.
class StoreSettleTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto w = WebApiServer::loadWorld(std::string(VESK_SOURCE_DIR "/res/sim/webapi/world.json"));
        ASSERT_TRUE(w);
        _server = std::make_unique<WebApiServer>(WebApiServer::Options{*w, nullptr, {}});
        // Two device keys give two accounts, so that one user's notice can be tried on the other's
        // order.
        _uid = guest("dev-1");
        _other = guest("dev-2");
    }
    int64_t guest(const std::string& device) {
        const json reg = call("POST", "/v2/User/Guest2", {{"ProductKey", "1"}, {"ClientKey", device}, {"AppId", "1"}});
        const int64_t id = reg["UserId"].get<int64_t>();
        // The key is remembered by user id because later requests carry it next to the id.
        _keys[id] = reg["UserInfos"][0]["SessionKey"].get<std::string>();
        return id;
    }
    json call(const std::string& method, const std::string& path, const WebParams& params) {
        // Refusals also come back with status 200, so the outcome has to be read from IsSuccess in
        // the body.
        const auto r = _server->handle(method, path, params);
        EXPECT_EQ(r.status, 200) << path;
        return json::parse(r.body);
    }
    // An order of the package for the user, through the store's channel.
    std::string order(int64_t rechargeId, int64_t user = 0) {
        // 0 stands for the first guest, since a default argument cannot name a member.
        if (!user) user = _uid;
        const json a = call("POST", "/v2/Recharge/Order",
                            {{"Uid", std::to_string(user)},
                             {"Key", _keys[user]},
                             {"RechargeId", std::to_string(rechargeId)},
                             {"AppId", "1"},
                             {"Channel", SimStore::kPluginName},
                             {"platform", "android"}});
        EXPECT_TRUE(a.value("IsSuccess", false)) << a.dump();
        EXPECT_EQ(a.value("Channel", ""), SimStore::kPluginName);
        return a.value("OrderId", "");
    }
    // The product record the hall hands the plug-in, as far as the store reads it.
    json record(const std::string& orderId, int64_t rechargeId, const std::string& price) {
        // The role is the first guest whatever order is passed, so this fits orders placed without
        // naming a user.
        return json{{"OrderId", orderId},
                    {"product_id", std::to_string(rechargeId)},
                    {"product_price", price},
                    {"role_id", std::to_string(_uid)}};
    }
    // Returns a copy taken under the lock, so a balance read earlier keeps its value while the
    // world moves on. The id must belong to a registered guest; 0 means the first one.
    native::UserRecord rec(int64_t id = 0) {
        auto l = _server->store().lock();
        return _server->store().find(id ? id : _uid)->rec;
    }
    PluginAnswer pay(const json& r, bool redelivery = false) {
        return SimStore::answer(nullptr, _server->store(), r, redelivery);
    }

    std::unique_ptr<WebApiServer> _server;
    int64_t _uid = 0, _other = 0;
    std::map<int64_t, std::string> _keys;
};

TEST_F(StoreSettleTest, ANoticeSettlesItsOrderOnceWithThePackage) {
    const std::string vb = order(101);
    // Package 101 costs 6.00 and gives 60 gold; 402 costs 6 and gives 100000 wealth, 10 diamonds
    // and one of item 2.
    const std::string wealth = order(402);
    const auto before = rec();
    // The lambda limits the lock to this one read, so it is not held across the settling below.
    const int64_t horns = [&] {
        auto l = _server->store().lock();
        return _server->store().find(_uid)->itemCount(2);
    }();
    const StoreNotice n{vb, _uid, SimStore::kPluginName, "6.00"};
    const auto first = webapi::settleStoreNotice(_server->store(), n);
    EXPECT_EQ(first.result, NoticeResult::Settled);
    ASSERT_TRUE(first.user);
    EXPECT_EQ(first.user->gold, before.gold + 60);
    // A replayed notice changes nothing.
    EXPECT_EQ(webapi::settleStoreNotice(_server->store(), n).result, NoticeResult::AlreadySettled);
    EXPECT_EQ(rec().gold, before.gold + 60);
    EXPECT_EQ(rec().wealth, before.wealth);

    // A package of several kinds credits each.
    EXPECT_EQ(webapi::settleStoreNotice(_server->store(), {wealth, _uid, SimStore::kPluginName, "6"}).result,
              NoticeResult::Settled);
    EXPECT_EQ(rec().wealth, before.wealth + 100000);
    EXPECT_EQ(rec().diamond, before.diamond + 10);
    auto l = _server->store().lock();
    EXPECT_EQ(_server->store().find(_uid)->itemCount(2), horns + 1);
    // The purchase is counted once although its notice arrived twice.
    EXPECT_EQ(_server->store().find(_uid)->web["Bought"]["101"], 1);
}

TEST_F(StoreSettleTest, NoticesThatDoNotMatchTheirOrderCreditNothing) {
    const std::string mine = order(101);
    const std::string theirs = order(101, _other);
    struct Row {
        const char* name;
        StoreNotice notice;
        NoticeResult result;
    };
    // A row spoils one thing and leaves the others valid, so the result shows which check stopped
    // it. "6.00;1" must not be read as the 6.00 it begins with, and "6" would do as an amount but
    // is no order id.
    const std::vector<Row> rows = {
        {"unknown order", {"SIM99999", _uid, SimStore::kPluginName, "6.00"}, NoticeResult::UnknownOrder},
        {"not an order id", {"6", _uid, SimStore::kPluginName, "6.00"}, NoticeResult::UnknownOrder},
        {"another user's order", {theirs, _uid, SimStore::kPluginName, "6.00"}, NoticeResult::ForeignOrder},
        {"for another user", {mine, _other, SimStore::kPluginName, "6.00"}, NoticeResult::ForeignOrder},
        {"another store", {mine, _uid, "OtherPay", "6.00"}, NoticeResult::ForeignOrder},
        {"too little", {mine, _uid, SimStore::kPluginName, "0.60"}, NoticeResult::WrongAmount},
        {"not an amount", {mine, _uid, SimStore::kPluginName, "6.00;1"}, NoticeResult::WrongAmount},
        {"no amount", {mine, _uid, SimStore::kPluginName, ""}, NoticeResult::WrongAmount},
    };
    const auto before = rec();
    const auto otherBefore = rec(_other);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto out = webapi::settleStoreNotice(_server->store(), row.notice);
        EXPECT_EQ(out.result, row.result);
        // A refusal brings back no user record.
        EXPECT_FALSE(out.user);
    }
    EXPECT_EQ(rec().gold, before.gold);
    EXPECT_EQ(rec(_other).gold, otherBefore.gold);
    // The order is still open to its own notice.
    EXPECT_EQ(webapi::settleStoreNotice(_server->store(), {mine, _uid, SimStore::kPluginName, "6.00"}).result,
              NoticeResult::Settled);
}

TEST_F(StoreSettleTest, ACreditThatDoesNotFitLeavesTheOrderOpenAndTheUserUnchanged) {
    const std::string o = order(101);
    {
        auto l = _server->store().lock();
        // There is room for 10 more gold while the package gives 60, so the sum would pass the top
        // of the 64-bit range by 50.
        _server->store().find(_uid)->rec.gold = INT64_MAX - 10;
    }
    EXPECT_EQ(webapi::settleStoreNotice(_server->store(), {o, _uid, SimStore::kPluginName, "6.00"}).result,
              NoticeResult::NotKept);
    EXPECT_EQ(rec().gold, INT64_MAX - 10);
    {
        auto l = _server->store().lock();
        // Only the balance changes; the same notice for the same order now goes through.
        _server->store().find(_uid)->rec.gold = 0;
    }
    EXPECT_EQ(webapi::settleStoreNotice(_server->store(), {o, _uid, SimStore::kPluginName, "6.00"}).result,
              NoticeResult::Settled);
    EXPECT_EQ(rec().gold, 60);
}

TEST_F(StoreSettleTest, TheStoreAnswersByThePackageAndFromItsRecordOnARedelivery) {
    struct Row {
        int64_t rechargeId;
        const char* price;
        int code;
        PluginAnswer::When when;
        int64_t credit;
    };
    const std::vector<Row> rows = {
        {101, "6.00", 0, PluginAnswer::When::Later, 60},  // paid
        {103, "12.00", 2, PluginAnswer::When::Later, 0},  // cancelled in the store
        {104, "18.00", 1, PluginAnswer::When::Later, 0},  // refused by the store
        {105, "50.00", 0, PluginAnswer::When::Never, 0},  // paid, the app ended first
    };
    std::vector<std::string> orders;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rechargeId);
        // Read anew for each row, since a row's credit stays in the balance for the next.
        const int64_t gold = rec().gold;
        orders.push_back(order(row.rechargeId));
        const PluginAnswer a = pay(record(orders.back(), row.rechargeId, row.price));
        EXPECT_EQ(a.code, row.code);
        EXPECT_EQ(a.when, row.when);
        EXPECT_EQ(a.message, "");
        EXPECT_EQ(rec().gold, gold + row.credit);
    }
    // Re-delivered, each is answered as the store recorded it; the paid one
    // whose notice never went is settled now, and only once.
    const int64_t gold = rec().gold;
    // These are the codes of the first delivery again. What differs is the timing of the last
    // order, answered Later now where it was Never.
    const std::vector<int> again = {0, 2, 1, 0};
    // The second round shows that a redelivery does not pay twice. The 550 comes from the last
    // order alone, in round one; the first order had its 60 before this balance was read.
    for (int round = 0; round < 2; ++round) {
        for (size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(orders[i]);
            // The record holds the order id alone, so package and outcome have to come from what
            // the store remembers.
            const PluginAnswer a = pay(json{{"OrderId", orders[i]}}, true);
            EXPECT_EQ(a.code, again[i]);
            EXPECT_EQ(a.when, PluginAnswer::When::Later);
        }
        EXPECT_EQ(rec().gold, gold + 550);
    }
    // What the store never saw fails; a record without an order is incomplete.
    EXPECT_EQ(pay(json{{"OrderId", "SIM424242"}}, true).code, 1);
    // A product without an order gets code 5, apart from the failure code 1 of an order the store
    // does not know.
    EXPECT_EQ(pay(json{{"product_id", "101"}}).code, 5);
    EXPECT_EQ(rec().gold, gold + 550);
}


// Without a card the state names none, so the dialog offers the cards on
// sale; a paid card starts its days, and each day's claim gives its wealth
// and its package once.
TEST_F(StoreSettleTest, APaidMonthCardIsHeldAndClaimedOnceADay) {
    // The same parameters serve the GET that reads the card and the POST that claims the day.
    const WebParams me{{"Uid", std::to_string(_uid)}, {"Key", _keys[_uid]}, {"AppId", "1"}};
    const json none = call("GET", "/v2/UserRechargeData/MonthCard", me);
    EXPECT_TRUE(none["IsSuccess"]);
    // The field is left out altogether; a null would still count as contained.
    EXPECT_FALSE(none.contains("MonthCard")) << none.dump();
    EXPECT_FALSE(call("POST", "/v2/UserRechargeData/MonthCard", me)["IsSuccess"]);
    const json list = call("GET", "/v2/UserRechargeData/MonthCardList", me);
    ASSERT_EQ(list["MonthCardItem"].size(), 3u);

    // A package that is no card starts none.
    EXPECT_EQ(webapi::settleStoreNotice(_server->store(), {order(101), _uid, SimStore::kPluginName, "6"}).result,
              NoticeResult::Settled);
    EXPECT_FALSE(call("GET", "/v2/UserRechargeData/MonthCard", me).contains("MonthCard"));

    // Taken after the gold package, so the differences below belong to the card.
    const auto before = rec();
    ASSERT_EQ(webapi::settleStoreNotice(_server->store(), {order(31), _uid, SimStore::kPluginName, "18"}).result,
              NoticeResult::Settled);
    // The 180000 comes with the payment; the 6000 a day is separate and has to be claimed.
    EXPECT_EQ(rec().wealth, before.wealth + 180000);
    const json held = call("GET", "/v2/UserRechargeData/MonthCard", me);
    EXPECT_EQ(held["MonthCard"]["Name"], "白银月卡");
    EXPECT_EQ(held["Days"], 30);
    EXPECT_FALSE(held["HasReceived"]);

    const json claim = call("POST", "/v2/UserRechargeData/MonthCard", me);
    ASSERT_TRUE(claim["IsSuccess"]) << claim.dump();
    EXPECT_EQ(claim["DailyWealth"], 6000);
    EXPECT_EQ(rec().wealth, before.wealth + 180000 + 6000);
    EXPECT_EQ(rec().awardTicket, before.awardTicket + 5) << "the package's tickets";
    EXPECT_FALSE(call("POST", "/v2/UserRechargeData/MonthCard", me)["IsSuccess"]) << "once a day";
    const json after = call("GET", "/v2/UserRechargeData/MonthCard", me);
    EXPECT_TRUE(after["HasReceived"]);
    // A claim uses up a day: 30 becomes 29.
    EXPECT_EQ(after["Days"], 29);
    // Still 180000 + 6000, so the refused second claim gave nothing.
    EXPECT_EQ(rec().wealth, before.wealth + 186000);

    // Paying the same card again adds its days.
    ASSERT_EQ(webapi::settleStoreNotice(_server->store(), {order(31), _uid, SimStore::kPluginName, "18"}).result,
              NoticeResult::Settled);
    // 29 days left plus 30 new ones; the claimed day is not given back.
    EXPECT_EQ(call("GET", "/v2/UserRechargeData/MonthCard", me)["Days"], 59);
}

}  // namespace
}  // namespace sim
