/*
 * Runs the real request table and HTTP client against a simulated web API server, so that request
 * form, routing and the simulated world's decisions are checked together. A test fires a request
 * through api(), waits in settle() and reads the answer from _delivered; it clears _delivered
 * between steps, because only() accepts exactly one delivery. The user id and session key come
 * from a login answer and are stored in _uid and _key, which later requests carry. The last test
 * replaces the server with one that shares a sim::World with a simulated plaza, so a change made
 * through one can be read through the other.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "engine/base/MainQueue.h"
#include "native/Runtime.h"
#include "native/sim/SimPlaza.h"
#include "native/sim/webapi/WebApiServer.h"
#include "webapi_test_support.h"

namespace hall::test {
namespace {

using nlohmann::json;
using namespace HallEventType;

// The request table and the real HTTP client against the simulated web API.
class WebApiEndToEnd : public WebApiFixture {
protected:
    // The order matters: the server must run before its base URL is read, and _apiBase must be set
    // before makeApi(). _uid and _key are different: tests change them later without another
    // makeApi(), and the next request carries the new values.
    void SetUp() override {
        WebApiFixture::SetUp();
        auto world = sim::WebApiServer::loadWorld(std::string(VESK_SOURCE_DIR "/res/sim/webapi/world.json"));
        ASSERT_TRUE(world);
        _world = *world;
        // The app id and the signing constant must be the ones the client uses. With another
        // constant the relief-fund signature made by the client would not match the one the server
        // expects.
        _world["appId"] = 7;
        _world["signConstant"] = _signConstant;
        // No sim::World is passed here, so this server works from the JSON alone; the plaza test
        // below passes one as the second option.
        _server = std::make_unique<sim::WebApiServer>(sim::WebApiServer::Options{_world, nullptr, {}});
        ASSERT_TRUE(_server->start());
        _apiBase = _server->baseUrl();
        _signInClass = 1;
        // Nobody is signed in at first. A test registers a guest or logs in and then fills in both
        // values itself.
        _uid = 0;
        _key = "";
        makeApi();
    }
    // googletest calls TearDown() even after a fatal failure in SetUp(), so _server may still be
    // null when the world could not be loaded.
    void TearDown() override {
        if (_server) _server->stop();
        WebApiFixture::TearDown();
    }
    // Demands one delivery with this event id. A wrong count is only an EXPECT, so the test goes
    // on; at(0) then throws on an empty list instead of reading past it. The reference points into
    // _delivered and dies with the next clear(), which is why callers copy what they keep.
    const Delivered& only(int eventId) {
        EXPECT_EQ(_delivered.size(), 1u);
        EXPECT_EQ(_delivered.at(0).eventId, eventId);
        return _delivered.at(0);
    }

    // Kept as a member because the plaza test builds its second server from the same JSON.
    json _world;
    std::unique_ptr<sim::WebApiServer> _server;
};

// The steps form one session and cannot be reordered: registration supplies the id and key for
// everything after it, and the sign-in count is read as 0 before the first sign-in makes it 1.
TEST_F(WebApiEndToEnd, AGuestSignsInAndReadsTasksAndSignIn) {
    api().requestGuestRegister("device-42,serial-7");
    settle();
    const Delivered reg = only(EVENT_GUEST_REGISTER);
    ASSERT_TRUE(reg.ok());
    ASSERT_TRUE(reg.data().value("IsSuccess", false));
    const json info = reg.data()["UserInfos"].at(0);
    // From here on requests go out as this guest.
    _uid = info["UserId"].get<int64_t>();
    _key = info["SessionKey"].get<std::string>();
    EXPECT_EQ(reg.data()["UserId"], _uid);

    // The same device gets the same guest again.
    _delivered.clear();
    api().requestGuestRegister("device-42,serial-7");
    settle();
    EXPECT_EQ(only(EVENT_GUEST_REGISTER).data()["UserId"], _uid);

    _delivered.clear();
    api().requestTaskInfo();
    settle();
    const json tasks = only(EVENT_TASK).data();
    ASSERT_TRUE(tasks.is_array());
    ASSERT_FALSE(tasks.empty());
    // A list asked for without a type must hold no entry of type 7. An entry with no QuestType
    // counts as 0 and passes.
    for (const json& t : tasks) EXPECT_NE(t.value("QuestType", 0), 7);

    _delivered.clear();
    api().requestSignInInfo();
    settle();
    const Delivered s = only(EVENT_SIGNININFO);
    ASSERT_TRUE(s.ok());
    // The default is the failing value: an answer without IsSuccess reads as false and fails the
    // check. Where a refusal is expected, as for the second claim of reward 701, the default is
    // true for the same reason.
    EXPECT_TRUE(s.data().value("IsSuccess", false));
    // The request also stores the whole answer in the shared data, and both copies must agree.
    EXPECT_EQ(theHallDataMgr().signInInfo, s.data());
    EXPECT_EQ(s.data()["TotalSignInTimes"], 0);

    _delivered.clear();
    // This call names its sign-in class itself, while requestSignInInfo() takes it from
    // _signInClass; both must mean class 1.
    api().requestSingInDo("1");
    settle();
    EXPECT_TRUE(only(EVENT_SIGNIN).data().value("IsSuccess", false));
    EXPECT_EQ(_delivered[0].data()["ContSignInTimes"], 1);

    _delivered.clear();
    // A new guest has played no round yet; the first liveness chest is open.
    api().requestTaskReward(101);
    settle();
    EXPECT_EQ(only(EVENT_TASK_REWARD).data().value("Message", ""), "Task not finished");
    _delivered.clear();
    // Reward 701 can be claimed once: the first claim pays 1000 and the repeat is refused.
    api().requestTaskReward(701);
    settle();
    EXPECT_EQ(only(EVENT_TASK_REWARD).data()["WealthCount"], 1000);
    _delivered.clear();
    api().requestTaskReward(701);
    settle();
    EXPECT_FALSE(only(EVENT_TASK_REWARD).data().value("IsSuccess", true));

    // The relief fund checks the signature.
    _delivered.clear();
    api().requestGetReliefWealthInfo();
    settle();
    // TotalCount is present only if the server accepted the signature, so this also shows that
    // client and server sign alike.
    EXPECT_EQ(only(EVENT_GET_RELIEF_WEALTH_INFO).data()["TotalCount"], 2);
}

// Every request of the table reaches a route of the simulated web API with
// the parameters that route expects: whatever the world then decides, the
// answer is never a 404 or a refusal of the request's own form.
TEST_F(WebApiEndToEnd, EveryRequestOfTheTableIsAnsweredByTheSimulatedApi) {
    // The update check does not use the base URL plus a path; it fills in the $...$ places of this
    // template. It has to point at the simulated server, and to be set before makeApi().
    _updateTemplate =
        _apiBase + "/update/check?version=$appversion$&app=$app$&channel=$channel$&percentile=$percentile$";
    makeApi();
    // A registered guest is needed, since without a valid id and key the calls would be refused
    // for the login and say nothing about their own form.
    api().requestGuestRegister("device-77");
    settle();
    const json info = only(EVENT_GUEST_REGISTER).data()["UserInfos"].at(0);
    _uid = info["UserId"].get<int64_t>();
    _key = info["SessionKey"].get<std::string>();

    using R = VeskApiRequestLua;
    // record() puts a callback's answer into _delivered too, so the loop treats callback and event
    // requests alike.
    const auto cb = record();
    // The calls run in this order for one guest in one world, so an earlier call can change what a
    // later one finds: mail 1 is read before it is deleted. The world may refuse a call on such
    // grounds, and the test accepts that.
    const std::vector<std::pair<const char*, std::function<void(R&)>>> calls = {
        {"arithmetic captcha", [](R& r) { r.requestArithmeticValidateCode("13800138000"); }},
        {"arithmetic check", [](R& r) { r.requestCheckArithmeticValidateCode("13800138000", "8"); }},
        {"sms login", [](R& r) { r.requestSmsValidateCode("13800138000", "123456"); }},
        {"sms", [&](R& r) { r.requestSMS("13800138000", cb); }},
        {"bind mobile", [&](R& r) { r.requestBindMobile("123456", "13800138000", cb); }},
        {"bound mobile", [](R& r) { r.requestGetBindMobile(); }},
        {"upgrade captcha", [&](R& r) { r.requestUpgradeAccountVerifyImg(cb); }},
        {"upgrade captcha check", [&](R& r) { r.requestValidateCode("4711", "13800138000", cb); }},
        {"random nick", [](R& r) { r.requestRandomNickName(); }},
        {"update check", [](R& r) { r.requestCheckAppUpdate(); }},
        {"tasks", [](R& r) { r.requestTaskInfo(7); }},
        {"task reward", [](R& r) { r.requestTaskReward(101); }},
        {"one-key collection", [](R& r) { r.requestOneKeyTaskCollection(); }},
        {"sign-in info", [](R& r) { r.requestSignInInfo(); }},
        {"sign in", [](R& r) { r.requestSingInDo("1"); }},
        {"draw results", [](R& r) { r.requestLotteryDrawResults(false, 1, 30, 1); }},
        {"draw", [](R& r) { r.requestLottery(1); }},
        {"fee type", [](R& r) { r.requestLotteryFeeType(1); }},
        {"login info", [](R& r) { r.requestUserLoginInfo(); }},
        {"activity", [](R& r) { r.requestActivity1(1); }},
        {"activity check", [](R& r) { r.requestCheckActivity1(); }},
        {"mails", [](R& r) { r.requestMailListDetail(); }},
        {"mail read", [](R& r) { r.requestMailIdRead("1"); }},
        {"mail detail", [](R& r) { r.requestMailIdDetail("1"); }},
        {"mail attachment", [](R& r) { r.requestMailIdReceive("1"); }},
        {"all attachments", [](R& r) { r.requestMailListReceive(); }},
        {"all read", [](R& r) { r.requestMailListRead(); }},
        {"mails to a callback", [&](R& r) { r.requestGetMails(cb); }},
        {"attachment to a callback", [&](R& r) { r.requestMailAttachment("1", cb); }},
        {"mail delete", [](R& r) { r.requestMailIdDetele("1"); }},
        {"mail list delete", [](R& r) { r.requestMailListDetele(); }},
        {"vip rank", [](R& r) { r.requestUserVipRank(); }},
        {"score rank", [](R& r) { r.requestUserScoreRank(); }},
        {"win round rank", [](R& r) { r.requestGameWinRoundRank(); }},
        {"list membership", [&](R& r) { r.requestEditRBStatus(1, 1, cb); }},
        {"motto", [&](R& r) { r.requestEditSignATure("a&b=c", cb); }},
        {"invite code", [&](R& r) { r.requestBindInviteCode("VESK2024", cb); }},
        {"invite check", [](R& r) { r.requestCheckBindInviteCode(); }},
        {"catalogue", [](R& r) { r.requestAwardTicketList(1, 20); }},
        {"my prizes", [](R& r) { r.requestPrizeList(2, 20); }},
        {"exchange log", [](R& r) { r.requestAwardRecord(1, 20); }},
        {"template detail", [](R& r) { r.requestAwardDetail(1); }},
        {"prize detail", [](R& r) { r.requestPrizeDetail(1); }},
        {"ticket exchange", [](R& r) { r.requestAwardTicket2(1, 1, "street 1", "Li", "13800138000"); }},
        {"prize exchange", [](R& r) { r.requestPrizeExchange(1); }},
        {"ticket reward", [&](R& r) { r.requestAwardTicket("1", cb); }},
        {"auction search", [](R& r) { r.requestAuctionItemsOrder("A1 B2"); }},
        {"auction package", [](R& r) { r.requestAuctionItemsPackage(); }},
        {"my offers", [](R& r) { r.requestMineAuctionList(); }},
        {"sell", [&](R& r) { r.requestAuctionItem(2, 100, 1, cb); }},
        {"withdraw offer", [&](R& r) { r.requestRevokeAuctionItem(1, cb); }},
        {"buy offer", [&](R& r) { r.requestAuctionBuyProps(1, cb); }},
        {"order",
         [&](R& r) {
             r.requestCreateOrder(1, {"Alipay", "android", "{}"}, cb);
         }},
        {"first recharge", [](R& r) { r.requestUserPurchaseCountCheck(1); }},
        {"month card state", [](R& r) { r.requestMonthCardState(); }},
        {"month card receive", [](R& r) { r.requestMonthCardReceive(); }},
        {"month card list", [](R& r) { r.requestMonthCardList(); }},
        {"relief info", [](R& r) { r.requestGetReliefWealthInfo(); }},
        {"relief grant", [](R& r) { r.requestGetReliefWealth(); }},
        {"round logs",
         [](R& r) {
             r.requestBoxRecordList({300, 301});
         }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        _delivered.clear();
        call(api());
        settle();
        // Fatal, because the lines below index the first delivery.
        ASSERT_EQ(_delivered.size(), 1u);
        // ok() says that an answer arrived and could be read, not that the world agreed; a refusal
        // with IsSuccess false passes here.
        EXPECT_TRUE(_delivered[0].ok());
        if (_delivered[0].args.size() < 2) continue;  // the round logs hand on ok alone
        const json& d = _delivered[0].data();
        // Some answers are lists or plain text, and value() throws on anything but an object, so
        // those count as having no message.
        const std::string message = d.is_object() ? d.value("Message", "") : "";
        // Each text is searched for as a part of the message: "Please log in again" fails on "log
        // in again", while "Task not finished" contains none of them and passes.
        for (const char* form : {"parameter", "not a number", "Unknown app", "log in again", "Unknown user",
                                 "Not found", "Server error"}) {
            EXPECT_EQ(message.find(form), std::string::npos) << message;
        }
    }
}

// The refusal is an ordinary answer: ok() is true because a readable reply came, and the data
// carries IsSuccess false with a message. A caller therefore has to look at both.
TEST_F(WebApiEndToEnd, AWrongSessionKeyIsRefusedWithAMessage) {
    _uid = 10001;
    _key = "forged";
    api().requestTaskInfo();
    settle();
    const Delivered d = only(EVENT_TASK);
    EXPECT_TRUE(d.ok());
    EXPECT_FALSE(d.data().value("IsSuccess", true));
    EXPECT_FALSE(d.data().value("Message", "").empty());
}

// One world: an account signs in through the simulated plaza, and the real
// HTTP client reads its tasks, mail and sign-in with the plaza's session key;
// what one server changes the other sees.
TEST_F(WebApiEndToEnd, APlazaLoginIsKnownToTheWebApiAndBothShareTheUser) {
    const std::string res = std::string(VESK_SOURCE_DIR "/res");
    // The same directory goes to World::open() and to the runtime, and it is opened once more at
    // the end to read the saved state.
    const std::string writable = (_root / "writable").string() + "/";
    auto world = sim::World::open(res, writable);
    // The server from SetUp() knows no shared world, so it gives way to one that does. The new
    // server has its own base URL, which reaches the request table only through makeApi().
    _server->stop();
    _server = std::make_unique<sim::WebApiServer>(sim::WebApiServer::Options{_world, world, {}});
    ASSERT_TRUE(_server->start());
    _apiBase = _server->baseUrl();
    makeApi();
    native::Runtime rt;
    rt.setWritablePath(writable);
    // The plaza gets the same world object as the web server above; without that each would keep
    // its own users.
    auto plaza = sim::SimPlaza::install(rt, res, world);
    auto& c = rt.plazaController();
    c.setUserName("alice");
    c.setUserPwd(c.getUserPassword("alice123"));
    c.setLoginType(native::GlobalDef::LOGIN_T_USER_NAME);
    c.connectPlaza();
    // The login proceeds through the main queue, and a task may queue the next one, so a single
    // drain() need not finish it.
    for (int i = 0; i < 10; ++i) engine::MainQueue::instance().drain();
    ASSERT_EQ(rt.myself().GetId(), 10001);
    _uid = rt.myself().GetId();
    // This key was issued by the plaza, never by the web API. That the requests below are accepted
    // shows that both look at the same user.
    _key = rt.myself().GetSessionKey();
    ASSERT_FALSE(_key.empty());

    api().requestTaskInfo();
    settle();
    const json tasks = only(EVENT_TASK).data();
    // A refusal would come as an object with a message, so a list means the key was accepted; on
    // failure the dump shows the refusal.
    ASSERT_TRUE(tasks.is_array()) << tasks.dump();
    EXPECT_FALSE(tasks.empty());

    _delivered.clear();
    api().requestMailListDetail();
    settle();
    const json mails = only(EVENT_MAIL_LIST_DETAIL).data();
    ASSERT_TRUE(mails.is_array()) << mails.dump();
    ASSERT_FALSE(mails.empty());
    EXPECT_EQ(mails[0].value("Id", 0), 1);

    _delivered.clear();
    api().requestSignInInfo();
    settle();
    EXPECT_TRUE(only(EVENT_SIGNININFO).data().value("IsSuccess", false));

    // The web API pays into the plaza's user: the first sign-in gives 1000.
    const int64_t wealth = plaza->findUser(10001)->rec.wealth;
    _delivered.clear();
    api().requestSingInDo("1");
    settle();
    EXPECT_TRUE(only(EVENT_SIGNIN).data().value("IsSuccess", false));
    // Compared with the wealth read just before, so the check does not depend on what the account
    // starts with.
    EXPECT_EQ(plaza->findUser(10001)->rec.wealth, wealth + 1000);

    // A purchase in the plaza is in the web API's list of the user's items.
    const int64_t horns = plaza->findUser(10001)->itemCount(2);
    rt.plazaSession().SendBuyItemPacket(2, 1, false);
    for (int i = 0; i < 5; ++i) engine::MainQueue::instance().drain();
    _delivered.clear();
    api().requestAuctionItemsPackage();
    settle();
    // An answer without Records becomes an empty list, so the assertion below fails and prints it
    // instead of value() failing here.
    const json records = only(EVENT_AUCTION_PACKAGE).data().value("Records", json::array());
    const auto horn = std::find_if(records.begin(), records.end(), [](const json& r) { return r.value("ItemId", 0) == 2; });
    ASSERT_NE(horn, records.end()) << records.dump();
    EXPECT_EQ((*horn)["ItemCount"], horns + 1);

    // Another key for the same user is refused.
    _key = "forged";
    _delivered.clear();
    api().requestMailListDetail();
    settle();
    EXPECT_EQ(only(EVENT_MAIL_LIST_DETAIL).data().value("Message", ""), "Please log in again");

    // Both servers' changes are in the one state file.
    plaza.reset();
    _server->stop();
    auto again = sim::World::open(res, writable);
    // Held over all the find() calls below. It is declared after `again`, so it is released before
    // the world it belongs to.
    auto lock = again->lock();
    ASSERT_TRUE(again->find(10001));
    EXPECT_EQ(again->find(10001)->itemCount(2), horns + 1);
    // The item count came from the plaza and the sign-in total from the web API, yet both are in
    // the record of one user.
    EXPECT_EQ(again->find(10001)->web["SignIn"]["Total"], 1);
}

}  // namespace
}  // namespace hall::test
