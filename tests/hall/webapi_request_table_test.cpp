/*
 * Pins down the exact wire form of the requests and what their answers leave behind, using a
 * recording HTTP server in place of the web API. A test may first set a canned answer; it then
 * calls api(), waits in settle(), and compares the recorded requests with literal text and
 * _delivered with the expected event or callback. The large first test also checks each request
 * against its entry in native::webRequests() and counts the ids it has covered. The other tests
 * deal with refused input, signing, masked secrets, data kept in HallDataMgr, malformed answers
 * and callbacks whose receiver is gone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>
#include <string>

#include "engine/base/Log.h"
#include "engine/text/Codecs.h"
#include "hall/HallContext.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "native/WebApiTable.h"
#include "native/sim/webapi/WebApiServer.h"
#include "webapi_test_support.h"

namespace hall::test {
namespace {

using nlohmann::json;
using namespace HallEventType;

class WebApiTable : public WebApiFixture {
protected:
    // _apiBase and _updateTemplate have to be set before makeApi().
    void SetUp() override {
        WebApiFixture::SetUp();
        _apiBase = _server.base();
        // The channel stands in the template twice, as c and c2, so filling in only the first
        // occurrence of a place would be noticed.
        _updateTemplate = _server.base() + "/check?v=$appversion$&app=$app$&c=$channel$&p=$percentile$&c2=$channel$";
        makeApi();
    }
    RecordingServer _server;
};

// One request with the wire text expected for it. The strings are plain pointers, so whatever they
// point to must outlive the list of cases.
struct Case {
    const char* name;
    // Receives a callback in every case; requests that answer through an event ignore it.
    std::function<void(VeskApiRequestLua&, VeskApiRequestLua::Callback)> call;
    const char* method;
    const char* path;
    // Compared character for character, so order and percent-encoding count.
    const char* params;  // the query (GET, DELETE) or the body (POST)
    int eventId;         // 0: the callback
};

// The parameters many requests share, with the fixture's user. Cases hold the pointer from
// c_str(), so this string must live on unchanged while they are used.
const std::string kU = "Uid=10001&Key=abc123&AppId=7";

// The table's request with this method whose path pattern the sent path fits.
const native::WebRequest* tableEntry(const std::string& method, const std::string& path) {
    for (const auto& r : native::webRequests()) {
        // The update check is built from a template and has no path to compare, so it can never be
        // found here; the caller deals with it separately.
        if (r.method != method || r.fromTemplate) continue;
        std::string pattern = r.path;
        // Each {name} in the path becomes a run of digits, so a pattern such as
        // /v2/TaskReward/{id} fits /v2/TaskReward/101. The braces are escaped because in a regular
        // expression they would mean a repeat count.
        for (const auto& pv : r.pathValues) pattern = std::regex_replace(pattern, std::regex("\\{" + pv.name + "\\}"), "[0-9]+");
        // regex_match() must fit the whole path, so an entry for a shorter path does not match a
        // longer one that merely begins the same.
        if (std::regex_match(path, std::regex(pattern))) return &r;
    }
    return nullptr;
}

// Keeps the names in the order in which parseFormText() lists them, since the caller compares that
// order with the table's.
std::vector<std::string> namesOf(const std::string& text) {
    std::vector<std::string> out;
    for (const auto& [k, v] : sim::parseFormText(text)) out.push_back(k);
    return out;
}

// What was sent is what the table declares: its parameters in its order, an
// optional one left out at most, fixed values as fixed, secrets masked in the log.
void expectAsTheTableSays(const native::WebRequest& r, const std::string& sent, const std::string& logged) {
    const auto names = namesOf(sent);
    // `at` is the next sent name still to be explained. It moves only when the table's parameter
    // matches, so one left out does not disturb the rest. With GameId, Type, Uid declared and
    // GameId, Uid sent, Type meets Uid, has to be optional, and Uid then matches in the next
    // round.
    size_t at = 0;
    for (const auto& p : r.params) {
        if (at < names.size() && names[at] == p.name) {
            ++at;
            if (p.source == native::WebSource::Fixed) {
                // A fixed parameter must go out with the very value the table gives, not merely
                // under the right name.
                EXPECT_NE(sent.find(p.name + "=" + p.fixed), std::string::npos);
            }
            if (p.secret) {
                // The log must show the parameter with its value masked. Finding the name alone
                // would not do, as the value could stand next to it.
                EXPECT_NE(logged.find(p.name + "=***"), std::string::npos) << p.name;
            }
        } else {
            EXPECT_TRUE(p.optional) << "left out: " << p.name;
        }
    }
    // Names left over here were either not declared at all or sent out of turn, since both stop
    // `at` before the end.
    EXPECT_EQ(at, names.size()) << "not in the table's order: " << sent;
}

// The whole wire format of every request: method, path and exact parameter text.
TEST_F(WebApiTable, EveryRequestGoesOutAsItsTableSays) {
    using R = VeskApiRequestLua;
    using Cb = R::Callback;
    // The expected texts are literals and not built from the table, so a wrong table entry cannot
    // confirm itself. They also fix the encoding: "dev-1,serial 9" goes out as "dev-1%2Cserial+9",
    // the comma as a percent code and the blank as a plus. Where a request has an optional part,
    // there is a case with it and one without, as for the task list with and without Type. Event
    // id 0 means that the answer must come through the callback.
    const std::vector<Case> cases = {
        {"guest register", [](R& r, Cb) { r.requestGuestRegister("dev-1,serial 9"); }, "POST", "/v2/User/Guest2",
         "ProductKey=300&ClientKey=dev-1%2Cserial+9&Spm=spm01&AppId=7", EVENT_GUEST_REGISTER},
        {"arithmetic captcha", [](R& r, Cb) { r.requestArithmeticValidateCode("13800138000"); }, "GET",
         "/v2/Login/ArithmeticValidateCode", "Uid=10001&Key=abc123&AppId=7&Tel=13800138000",
         EVENT_LOGIN_GET_ARITHMETIC_VAILDATE_CODE},
        {"arithmetic check: code before tel",
         [](R& r, Cb) { r.requestCheckArithmeticValidateCode("13800138000", "12"); }, "POST",
         "/v2/Login/CheckArithmeticValidateCode", "Uid=10001&Key=abc123&AppId=7&ValidateCode=12&Tel=13800138000",
         EVENT_LOGIN_CHECK_ARITHMETIC_VAILDATE_CODE},
        {"sms login", [](R& r, Cb) { r.requestSmsValidateCode("19999999999", "123456"); }, "POST",
         "/v2/Login/SmsValidateCode", "Uid=10001&Key=abc123&AppId=7&ValidateCode=123456&Tel=19999999999",
         EVENT_LOGIN_CHECK_SMS_VERIFY_CODE},
        {"sms", [](R& r, Cb cb) { r.requestSMS("13800138000", cb); }, "POST", "/v2/Sms",
         "UserId=10001&SessionKey=abc123&Type=1&Tel=13800138000&AppId=7", 0},
        {"bind mobile", [](R& r, Cb cb) { r.requestBindMobile("1234", "13800138000", cb); }, "POST", "/v2/BindMobile",
         "UserId=10001&SessionKey=abc123&Code=1234&Tel=13800138000&AppId=7", 0},
        {"bound mobile", [](R& r, Cb) { r.requestGetBindMobile(); }, "GET", "/v2/User/UserBindMobile", kU.c_str(),
         EVENT_GET_BIND_MOBILE},
        {"upgrade captcha", [](R& r, Cb cb) { r.requestUpgradeAccountVerifyImg(cb); }, "GET", "/v2/Code/ValidateCode",
         "uid=10001&key=abc123&AppId=7", 0},
        {"upgrade captcha check", [](R& r, Cb cb) { r.requestValidateCode("4711", "13800138000", cb); }, "POST",
         "/v2/Code/ValidateCode", "Uid=10001&Key=abc123&ValidateCode=4711&Tel=13800138000&AppId=7", 0},
        {"guest upgrade", [](R& r, Cb cb) { r.requestGuestNormal("13800138000", "e10adc", "123456", cb); }, "POST",
         "/v2/user/GuestNormal", "Uid=10001&Key=abc123&UserName=13800138000&Password=e10adc&VerifyCode=123456&AppId=7",
         0},
        {"register info", [](R& r, Cb cb) { r.requestRegisterInfo("小明", "pw", "ming", 1, cb); }, "POST",
         "/user/Guest2Normal",
         "uid=10001&key=abc123&username=ming&AppId=7&password=pw&nickname=%E5%B0%8F%E6%98%8E&sex=1", 0},
        {"random nick", [](R& r, Cb) { r.requestRandomNickName(); }, "GET", "/v2/User/RandomNick", kU.c_str(),
         EVENT_RANDOM_NICK_NAME},
        {"update check", [](R& r, Cb) { r.requestCheckAppUpdate(); }, "GET", "/check",
         "v=1.2-3.4.5&app=vesk&c=release&p=42&c2=release", EVENT_CHECK_UPDATE},
        {"task list", [](R& r, Cb) { r.requestTaskInfo(); }, "GET", "/v2/UserTasks",
         "AppId=7&GameId=300&Uid=10001&Key=abc123&Channel=release", EVENT_TASK},
        {"task list of type 7", [](R& r, Cb) { r.requestTaskInfo(7); }, "GET", "/v2/UserTasks",
         "AppId=7&GameId=300&Type=7&Uid=10001&Key=abc123&Channel=release", EVENT_TASK},
        {"task reward", [](R& r, Cb) { r.requestTaskReward(101); }, "POST", "/v2/TaskReward/101", kU.c_str(),
         EVENT_TASK_REWARD},
        {"one-key collection", [](R& r, Cb) { r.requestOneKeyTaskCollection(); }, "POST", "/v2/UserQuests",
         "Uid=10001&Key=abc123&AppId=7&GameId=300", EVENT_TASK_ONE_KEY_COLLECTION},
        {"one-key collection with type and game", [](R& r, Cb) { r.requestOneKeyTaskCollection(7, 12); }, "POST",
         "/v2/UserQuests", "Uid=10001&Key=abc123&AppId=7&GameId=12&Type=7", EVENT_TASK_ONE_KEY_COLLECTION},
        {"sign-in info", [](R& r, Cb) { r.requestSignInInfo(); }, "GET", "/v2/SignIn/ClassId/3/UserId/10001",
         "SessionKey=abc123&AppId=7", EVENT_SIGNININFO},
        {"sign-in info to a callback", [](R& r, Cb cb) { r.requestSignInInfo(cb); }, "GET",
         "/v2/SignIn/ClassId/3/UserId/10001", "SessionKey=abc123&AppId=7", 0},
        {"sign in", [](R& r, Cb) { r.requestSingInDo("3"); }, "POST", "/v2/SignIn/ClassId/3/UserId/10001",
         "SessionKey=abc123&AppId=7", EVENT_SIGNIN},
        {"draw results, anonymous", [](R& r, Cb) { r.requestLotteryDrawResults(true, 1, 30, 5); }, "GET",
         "/v2/Lottery/DrawResults", "LotteryId=5&PageSize=30&PageIndex=1&AppId=7", EVENT_LOTTERY_DRAW_RESULT},
        {"draw results with the user", [](R& r, Cb) { r.requestLotteryDrawResults(false, {}, {}, 5); }, "GET",
         "/v2/Lottery/DrawResults", "LotteryId=5&PageSize=20&PageIndex=1&AppId=7&Uid=10001&Key=abc123",
         EVENT_LOTTERY_DRAW_RESULT},
        {"draw", [](R& r, Cb) { r.requestLottery(5); }, "POST", "/v2/Lottery/DrawResult",
         "Uid=10001&Key=abc123&LotteryId=5&AppId=7", EVENT_LOTTERY_BTN_CLICK},
        {"fee type: the lottery id alone", [](R& r, Cb) { r.requestLotteryFeeType(5); }, "GET",
         "/v2/Activity/CurrentFeeValue", "LotteryId=5", EVENT_LOTTERY_FEE_TYPE},
        {"login info", [](R& r, Cb) { r.requestUserLoginInfo(); }, "GET", "/v2/Login/UserInfo", kU.c_str(),
         EVENT_USER_LOGIN_INFO},
        {"activity", [](R& r, Cb) { r.requestActivity1(2); }, "POST", "/v2/Activity/201708",
         "Uid=10001&Key=abc123&Type=2&AppId=7", EVENT_ACTIVITY_API_1},
        {"activity check", [](R& r, Cb) { r.requestCheckActivity1(); }, "GET", "/v2/Activity/201708/Check", kU.c_str(),
         EVENT_ACTIVITY_API_1_WHETHER_EXCHANGE},
        {"mail list", [](R& r, Cb) { r.requestMailListDetail(); }, "GET", "/v2/mails", kU.c_str(),
         EVENT_MAIL_LIST_DETAIL},
        {"mail list delete", [](R& r, Cb) { r.requestMailListDetele(); }, "DELETE", "/v2/mails", kU.c_str(),
         EVENT_MAIL_LIST_DELETE},
        {"all attachments", [](R& r, Cb) { r.requestMailListReceive(); }, "POST", "/v2/MailAttachments", kU.c_str(),
         EVENT_MAIL_LIST_RECEIVE},
        {"one attachment", [](R& r, Cb) { r.requestMailIdReceive("12"); }, "POST", "/v2/MailAttachment/12", kU.c_str(),
         EVENT_MAIL_ID_RECEIVE},
        {"mail read", [](R& r, Cb) { r.requestMailIdRead("12"); }, "POST", "/v2/MailReaded/12", kU.c_str(),
         EVENT_MAIL_ID_READ},
        {"all read", [](R& r, Cb) { r.requestMailListRead(); }, "POST", "/v2/MailReadeds", kU.c_str(),
         EVENT_MAIL_LIST_READ},
        {"mail detail", [](R& r, Cb) { r.requestMailIdDetail("12"); }, "GET", "/v2/mail/mailid",
         "Uid=10001&Key=abc123&AppId=7&MailId=12", EVENT_MAIL_ID_DETAIL},
        {"mail delete", [](R& r, Cb) { r.requestMailIdDetele("12"); }, "DELETE", "/v2/mail/mailid",
         "Uid=10001&Key=abc123&AppId=7&MailId=12", EVENT_MAIL_ID_DELETE},
        {"mails to a callback", [](R& r, Cb cb) { r.requestGetMails(cb); }, "GET", "/v2/mails", kU.c_str(), 0},
        {"attachment to a callback", [](R& r, Cb cb) { r.requestMailAttachment("12", cb); }, "POST",
         "/v2/MailAttachment/12", kU.c_str(), 0},
        {"vip rank", [](R& r, Cb) { r.requestUserVipRank(); }, "GET", "/v2/Rank/UserVipRank",
         "uid=10001&key=abc123&AppId=7&Spm=spm01", EVENT_USER_VIP_RANK},
        {"score rank", [](R& r, Cb) { r.requestUserScoreRank(); }, "GET", "/v2/Rank/UserScoreRank",
         "AppId=7&GameId=300&Uid=10001&Key=abc123", EVENT_RANK_USER_INTEGRAL},
        {"win round rank", [](R& r, Cb) { r.requestGameWinRoundRank(); }, "GET", "/v2/Rank/GameWinRoundRank",
         "uid=10001&key=abc123&AppId=7", EVENT_GAME_WIN_ROUND_RANK},
        {"list membership: status before type", [](R& r, Cb cb) { r.requestEditRBStatus(3, 0, cb); }, "POST",
         "/v2/Rank/EditRBStatus", "Uid=10001&Key=abc123&RBStatus=0&Type=3&AppId=7", 0},
        {"motto with &, =, + and a blank", [](R& r, Cb cb) { r.requestEditSignATure("a&b=c+d e", cb); }, "POST",
         "/v2/Rank/EditSignATure", "Uid=10001&Key=abc123&SignATure=a%26b%3Dc%2Bd+e&AppId=7", 0},
        {"invite code", [](R& r, Cb cb) { r.requestBindInviteCode("VESK2024", cb); }, "POST",
         "/v2/User/BindingInviteCode", "Uid=10001&Key=abc123&InviteCode=VESK2024&AppId=7", 0},
        {"invite check", [](R& r, Cb) { r.requestCheckBindInviteCode(); }, "POST", "/v2/User/CheckBindingInviteCode",
         kU.c_str(), EVENT_CHECK_BIND_INVITE_CODE},
        {"catalogue page 1", [](R& r, Cb) { r.requestAwardTicketList(1, 20); }, "GET", "/v2/Prize/PrizeTemplateList",
         "Uid=10001&Key=abc123&PageIndex=1&PageSize=20&AppId=7&PrizeExchangeType=1", EVENT_AWARD_TICKET_LIST},
        {"catalogue page 2", [](R& r, Cb) { r.requestAwardTicketList(2, 20); }, "GET", "/v2/Prize/PrizeTemplateList",
         "Uid=10001&Key=abc123&PageIndex=2&PageSize=20&AppId=7&PrizeExchangeType=1", EVENT_AWARD_TICKET_NEXT_LIST},
        {"my prizes page 1", [](R& r, Cb) { r.requestPrizeList(1, 20); }, "POST", "/v2/Prize/MyPrizeList",
         "Uid=10001&Key=abc123&PageIndex=1&PageSize=20&AppId=7&PrizeExchangeType=1", EVENT_PRIZE_LIST},
        {"my prizes page 2", [](R& r, Cb) { r.requestPrizeList(2, 20); }, "POST", "/v2/Prize/MyPrizeList",
         "Uid=10001&Key=abc123&PageIndex=2&PageSize=20&AppId=7&PrizeExchangeType=1", EVENT_PRIZE_LIST_NEXT_LIST},
        {"exchange log page 1", [](R& r, Cb) { r.requestAwardRecord(1, 20); }, "GET", "/v2/Prize/PrizeExchangeLogList",
         "Uid=10001&Key=abc123&PageIndex=1&PageSize=20&AppId=7&PrizeExchangeType=1", EVENT_PRIZE_RECORD_LIST},
        {"exchange log page 2", [](R& r, Cb) { r.requestAwardRecord(2, 20); }, "GET", "/v2/Prize/PrizeExchangeLogList",
         "Uid=10001&Key=abc123&PageIndex=2&PageSize=20&AppId=7&PrizeExchangeType=1", EVENT_PRIZE_RECORD_NEXT_LIST},
        {"template detail", [](R& r, Cb) { r.requestAwardDetail(4); }, "POST", "/v2/Prize/PrizeTemplateDetail",
         "Uid=10001&Key=abc123&PrizeTemplateId=4&AppId=7", EVENT_EXCHANGE_AWARD_DETAIL},
        {"prize detail", [](R& r, Cb) { r.requestPrizeDetail(9); }, "POST", "/v2/Prize/PrizeDetail",
         "Uid=10001&Key=abc123&PrizeId=9&AppId=7", EVENT_PRIZE_DETAIL},
        {"ticket exchange, no address", [](R& r, Cb) { r.requestAwardTicket2(7); }, "POST",
         "/v2/Prize/PrizeTicketExchange", "Uid=10001&Key=abc123&PrizeTemplateId=7&ExchangeAmount=1&AppId=7",
         EVENT_AWARD_TICKET_EXCHANGE},
        {"ticket exchange with the address",
         [](R& r, Cb) { r.requestAwardTicket2(7, 1, "广东深圳 1号", "Li Lei", "13800138000"); }, "POST",
         "/v2/Prize/PrizeTicketExchange",
         "Uid=10001&Key=abc123&PrizeTemplateId=7&ExchangeAmount=1&ReceiverAddress=%E5%B9%BF%E4%B8%9C%E6%B7%B1%E5%9C%B3+"
         "1%E5%8F%B7&ReceiverName=Li+Lei&ContactTel=13800138000&AppId=7",
         EVENT_AWARD_TICKET_EXCHANGE},
        {"prize exchange, the phone missing", [](R& r, Cb) { r.requestPrizeExchange(9, "street", "name", {}); }, "POST",
         "/v2/Prize/PrizeExchange", "Uid=10001&Key=abc123&PrizeId=9&AppId=7", EVENT_PRIZE_ECHANGE},
        {"prize exchange with the address", [](R& r, Cb) { r.requestPrizeExchange(9, "st", "nm", "139"); }, "POST",
         "/v2/Prize/PrizeExchange",
         "Uid=10001&Key=abc123&PrizeId=9&ReceiverAddress=st&ReceiverName=nm&ContactTel=139&AppId=7",
         EVENT_PRIZE_ECHANGE},
        {"ticket reward", [](R& r, Cb cb) { r.requestAwardTicket("5", cb); }, "POST", "/v2/UserTicketReward/5",
         "Uid=10001&Key=abc123&Count=1&AppId=7", 0},
        {"auction search: spaces as +", [](R& r, Cb) { r.requestAuctionItemsOrder("A1 B2"); }, "GET",
         "/v2/Auction/AuctionItemsOrder", "uid=10001&key=abc123&AuctionCode=A1+B2&AppId=7", EVENT_AUCTION_SEARCH},
        {"auction package", [](R& r, Cb) { r.requestAuctionItemsPackage(); }, "GET", "/v2/Auction/UserAuctionItems",
         "uid=10001&key=abc123&AppId=7", EVENT_AUCTION_PACKAGE},
        {"my offers", [](R& r, Cb) { r.requestMineAuctionList(); }, "GET", "/v2/Auction/MyAuctionItemsOrder",
         "uid=10001&key=abc123&AppId=7", EVENT_AUCTION_MINE_LIST},
        {"sell", [](R& r, Cb cb) { r.requestAuctionItem(2, 500, 3, cb); }, "POST", "/v2/Auction/ItemAuction",
         "Uid=10001&Key=abc123&ItemId=2&Price=500&AuctionCount=3&AppId=7", 0},
        {"withdraw", [](R& r, Cb cb) { r.requestRevokeAuctionItem(900, cb); }, "POST", "/v2/Auction/ItemCancel",
         "Uid=10001&Key=abc123&AuctionId=900&AppId=7", 0},
        {"buy", [](R& r, Cb cb) { r.requestAuctionBuyProps(900, cb); }, "POST", "/v2/Auction/BuyProps",
         "Uid=10001&Key=abc123&AuctionId=900&AppId=7", 0},
        {"order",
         [](R& r, Cb cb) {
             // The order information is JSON text but travels as one form value, so its braces,
             // quotes and colon are encoded: {"a":1} becomes %7B%22a%22%3A1%7D.
             r.requestCreateOrder(30, {"Alipay", "android", "{\"a\":1}"}, cb);
         },
         "POST", "/v2/Recharge/Order",
         "Uid=10001&Key=abc123&RechargeId=30&AppId=7&Channel=Alipay&platform=android&OrderInfo=%7B%22a%22%3A1%7D", 0},
        {"first recharge check", [](R& r, Cb) { r.requestUserPurchaseCountCheck(2); }, "POST",
         "/v2/Recharge/UserPurchaseCountCheck", "Uid=10001&Key=abc123&RechargeId=2&AppId=7",
         EVENT_CHECK_VIRGIN_RECHARGE},
        {"month card state", [](R& r, Cb) { r.requestMonthCardState(); }, "GET", "/v2/UserRechargeData/MonthCard",
         kU.c_str(), EVENT_MONTH_CARD_STATE},
        {"month card receive", [](R& r, Cb) { r.requestMonthCardReceive(); }, "POST", "/v2/UserRechargeData/MonthCard",
         kU.c_str(), EVENT_MONTH_CARD_RECEIVE},
        {"month card list", [](R& r, Cb) { r.requestMonthCardList(); }, "GET", "/v2/UserRechargeData/MonthCardList",
         kU.c_str(), EVENT_MONTH_CARD_RECHARGE_LIST},
        {"round logs: the id list encoded once",
         [](R& r, Cb) {
             // The ids are joined with '&' and the result is encoded as one value, 300%26301.
             // Without encoding, 301 would begin a new parameter; encoding twice would give
             // 300%2526301.
             r.requestBoxRecordList({300, 301});
         },
         "GET", "/v2/GameBox/RoundLogs", "uid=10001&key=abc123&gameId=300%26301&appId=7&TimeStamp=0",
         EVENT_BOX_RECORD_LIST},
    };
    // A set, because several cases can lead to one id, such as the two task lists.
    std::set<native::WebApi> covered;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three records are emptied for each case, because the checks below expect exactly one
        // request, one delivery and one log entry.
        _server.clear();
        _delivered.clear();
        _http->clearRequestLog();
        // Every case gets a recording callback. If a request that should post an event used it
        // instead, the recorded id would be 0 and the check below would fail.
        c.call(api(), record());
        settle();
        const auto reqs = _server.requests();
        // Fatal, since the checks that follow index the first request.
        ASSERT_EQ(reqs.size(), 1u);
        EXPECT_EQ(reqs[0].method, c.method);
        EXPECT_EQ(reqs[0].path(), c.path);
        // A POST carries its parameters in the body, a GET or DELETE in the query.
        EXPECT_EQ(std::string(c.method) == "POST" ? reqs[0].body : reqs[0].query(), c.params);
        if (std::string(c.method) == "POST") {
            // A POST must leave its query empty, so parameters cannot have gone out in both
            // places.
            EXPECT_EQ(reqs[0].query(), "");
        }
        ASSERT_EQ(_delivered.size(), 1u);
        EXPECT_EQ(_delivered[0].eventId, c.eventId);
        // The paths used here have no canned answer, so the server's default, a plain IsSuccess
        // true, is what counts as success.
        EXPECT_TRUE(_delivered[0].ok());
        if (std::string(c.path) == "/check") {
            // tableEntry() skips template requests, so the update check is counted by hand and is
            // not compared with the table.
            covered.insert(native::WebApi::UpdateCheck);
            continue;
        }
        // The method is part of the search because one path can serve several requests: GET and
        // DELETE on /v2/mails are different entries.
        const native::WebRequest* r = tableEntry(c.method, c.path);
        ASSERT_NE(r, nullptr) << c.method << " " << c.path;
        covered.insert(r->id);
        const auto log = _http->requestLog();
        ASSERT_EQ(log.size(), 1u);
        // The logged URL and body are joined so that the search for masked secrets works wherever
        // the request carries its parameters.
        expectAsTheTableSays(*r, c.params, log[0].url + "&" + log[0].body);
    }
    // The cases above and the relief-fund test below cover the whole table.
    for (auto id : {native::WebApi::ReliefInfo, native::WebApi::ReliefGrant}) EXPECT_TRUE(covered.insert(id).second);
    // Count stands for the number of ids, so an id added to the table without a case here leaves
    // the set too small and fails. The insert just above also fails if a relief-fund id had
    // already been covered.
    EXPECT_EQ(covered.size(), static_cast<size_t>(native::WebApi::Count));
}

// Two kinds of silence are told apart: requests that go out but whose answer is dropped, and
// requests that are never sent because the lottery id is missing.
TEST_F(WebApiTable, RequestsWithoutAnAnswerOrAnEventDeliverNothing) {
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"read marks, dropped", [&] { api().requestMailReadeds(); }},
        {"page 0 is sent, its answer dropped", [&] { api().requestAwardRecord(0, 20); }},
    };
    for (const auto& [name, call] : cases) {
        SCOPED_TRACE(name);
        _server.clear();
        _delivered.clear();
        call();
        settle();
        // Checked together with the empty delivery list: the request did go out, so the silence
        // comes from the dropped answer and not from an unsent request.
        EXPECT_EQ(_server.requests().size(), 1u);
        EXPECT_TRUE(_delivered.empty());
    }
    // Without a lottery id nothing goes out at all.
    _server.clear();
    // Page and page size have defaults, as the case with the user above shows (page 1, size 20),
    // but the lottery id has none.
    api().requestLotteryDrawResults(true, 1, 30, std::nullopt);
    api().requestLotteryFeeType(std::nullopt);
    settle();
    EXPECT_TRUE(_server.requests().empty());
    EXPECT_TRUE(_delivered.empty());
}

// Values that must be numbers are checked before anything is sent. Put into the path as it stands,
// "7/../../admin" would address another route, and "12&Uid=1" in a query would add a parameter.
// The caller is still told: each refusal arrives as one delivery that is not ok and has null data.
TEST_F(WebApiTable, PathValuesThatAreNotNumbersFailWithoutARequest) {
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"task id", [&] { api().requestTaskReward("7/../../admin"); }},
        {"mail id in a path", [&] { api().requestMailIdReceive("1?x=2"); }},
        {"mail id read", [&] { api().requestMailIdRead(""); }},
        {"mail id in the query", [&] { api().requestMailIdDetail("12&Uid=1"); }},
        {"sign-in class", [&] { api().requestSingInDo("3/UserId/9"); }},
        {"ticket reward id", [&] { api().requestAwardTicket("-1", record()); }},
        {"captcha phone", [&] { api().requestArithmeticValidateCode("138 0013"); }},
    };
    for (const auto& [name, call] : cases) {
        SCOPED_TRACE(name);
        _delivered.clear();
        call();
        settle();
        // The server's record is never cleared in this test, so this holds for all calls made so
        // far, not just the current one.
        EXPECT_TRUE(_server.requests().empty());
        ASSERT_EQ(_delivered.size(), 1u);
        EXPECT_FALSE(_delivered[0].ok());
        EXPECT_TRUE(_delivered[0].data().is_null());
    }
    // A user id below 0 is no path segment either.
    _uid = -1;
    for (int signIn = 0; signIn < 2; ++signIn) {
        _delivered.clear();
        // The first round asks for the information and the second signs in; both carry the user id
        // in the path and must refuse it.
        signIn ? api().requestSingInDo("3") : api().requestSignInInfo();
        settle();
        EXPECT_TRUE(_server.requests().empty());
        ASSERT_EQ(_delivered.size(), 1u);
        EXPECT_FALSE(_delivered[0].ok());
    }
    // The valid id is put back so that the refusal below can come only from the sign-in class.
    _uid = 10001;
    _signInClass = "3/../7";
    // Unlike the user id, the changed sign-in class is followed by a new makeApi().
    makeApi();
    _delivered.clear();
    api().requestSignInInfo();
    settle();
    EXPECT_TRUE(_server.requests().empty());
    ASSERT_EQ(_delivered.size(), 1u);
    // The refusal arrives under the event of the request itself, so a screen waiting for the
    // sign-in information hears of it.
    EXPECT_EQ(_delivered[0].eventId, EVENT_SIGNININFO);
    EXPECT_FALSE(_delivered[0].ok());
}

// The third argument of the event tells the receiver which list it has got. It is needed because
// both requests use the same event and may be under way together.
TEST_F(WebApiTable, TheTaskListCarriesTheTypeAskedFor) {
    _server.answer("/v2/UserTasks", {200, R"([{"QuestId":1}])"});
    api().requestTaskInfo(7);
    api().requestTaskInfo();
    settle();
    ASSERT_EQ(_delivered.size(), 2u);
    for (const auto& d : _delivered) {
        // The arguments are the ok flag, the data and the type asked for.
        ASSERT_EQ(d.args.size(), 3u);
        EXPECT_EQ(d.data(), json::parse(R"([{"QuestId":1}])"));
    }
    // The two answers may arrive in either order, so the types are looked up and not compared by
    // position. A request without a type hands on null.
    std::vector<json> types = {_delivered[0].args.get<json>(2), _delivered[1].args.get<json>(2)};
    EXPECT_NE(std::find(types.begin(), types.end(), json(7)), types.end());
    EXPECT_NE(std::find(types.begin(), types.end(), json()), types.end());
}

// 19999999999 is larger than 4294967295, the most that 32 bits can hold, so the number has to pass
// through a wider type. A single 0 must go out as 0 and not vanish.
TEST_F(WebApiTable, ThePhoneNumberGoesOutWithAllElevenDigits) {
    api().requestSmsValidateCode("19999999999", "1");
    api().requestCheckArithmeticValidateCode("0", "1");
    settle();
    // Both requests were under way at once, so the bodies are searched for and not compared by
    // position.
    std::vector<std::string> bodies;
    for (const auto& r : _server.requests()) bodies.push_back(r.body);
    EXPECT_NE(std::find(bodies.begin(), bodies.end(), "Uid=10001&Key=abc123&AppId=7&ValidateCode=1&Tel=19999999999"),
              bodies.end());
    EXPECT_NE(std::find(bodies.begin(), bodies.end(), "Uid=10001&Key=abc123&AppId=7&ValidateCode=1&Tel=0"),
              bodies.end());
}

TEST_F(WebApiTable, ReliefFundRequestsAreSignedAlikeAndKeepTheirSecretsOutOfTheLog) {
    // Created before the first request, so that it sees every line these requests log.
    engine::LogCapture log;
    // One canned answer serves both calls, as the information (GET) and the grant (POST) share a
    // path.
    _server.answer("/v2/Game/ReliefWealth", {200, R"({"IsSuccess":true,"Status":1,"Wealth":3000})"});
    api().requestGetReliefWealthInfo();
    // Waiting between the two calls fixes their order, so the GET is at index 0 and the POST at
    // index 1 below.
    settle();
    api().requestGetReliefWealth();
    settle();
    // The signature is the MD5 hex text of the session key directly followed by the signing
    // constant: "abc123" and "TestSignConst16!" with nothing between them.
    const std::string sign = engine::md5Hex("abc123TestSignConst16!");
    const std::string expected =
        "AppId=7&GameId=300&Uid=10001&Key=abc123&Channel=release&SignKey=" + sign + "&ClientKey=dev-1";
    // These global parameters are the beginning of the signed text; SignKey and ClientKey are
    // added after them.
    EXPECT_EQ(api().getGlobalParam(), "AppId=7&GameId=300&Uid=10001&Key=abc123&Channel=release");
    const auto reqs = _server.requests();
    ASSERT_EQ(reqs.size(), 2u);
    EXPECT_EQ(reqs[0].method, "GET");
    EXPECT_EQ(reqs[0].query(), expected);
    EXPECT_EQ(reqs[1].method, "POST");
    EXPECT_EQ(reqs[1].body, expected);
    const auto sentLog = _http->requestLog();
    ASSERT_EQ(sentLog.size(), 2u);
    EXPECT_TRUE(native::webRequest(native::WebApi::ReliefInfo).isSigned);
    // The GET has its parameters in the logged URL, the POST in the logged body.
    expectAsTheTableSays(native::webRequest(native::WebApi::ReliefInfo), expected, sentLog[0].url);
    expectAsTheTableSays(native::webRequest(native::WebApi::ReliefGrant), expected, sentLog[1].body);
    // None of the three may appear in any line: the signature, the session key and the constant.
    // The key and the constant are searched for as bare text, so they would be found under any
    // parameter name.
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.find(sign), std::string::npos) << line;
        EXPECT_EQ(line.find("abc123"), std::string::npos) << line;
        EXPECT_EQ(line.find("TestSignConst16!"), std::string::npos) << line;
    }
}

// The two requests fail differently. The information query ends without an event, while the grant
// posts a failure, so exactly one delivery is left and it belongs to the grant.
TEST_F(WebApiTable, WithoutASigningConstantTheReliefFundIsNotAsked) {
    _signConstant = "";
    // The new constant reaches the requests only through a rebuilt table.
    makeApi();
    engine::LogCapture log;
    api().requestGetReliefWealthInfo();
    api().requestGetReliefWealth();
    settle();
    EXPECT_TRUE(_server.requests().empty());
    ASSERT_EQ(_delivered.size(), 1u);
    EXPECT_EQ(_delivered[0].eventId, EVENT_GET_RELIEF_WEALTH);
    EXPECT_FALSE(_delivered[0].ok());
    EXPECT_TRUE(log.contains("signing constant"));
}

// What the relief, sign-in and round-log answers leave in the shared data.
TEST_F(WebApiTable, AnswersThatAreKeptInTheSharedData) {
    HallDataMgr& d = theHallDataMgr();
    // `posted` stands for two things that go together: the event is posted and the answer replaces
    // the stored information.
    struct InfoCase {
        const char* body;
        bool posted;
    };
    // An answer counts as information when it has a Status or reports success; an explicit refusal
    // or an empty object does not.
    for (const InfoCase& c : std::vector<InfoCase>{{R"({"Status":0})", true},
                                                   {R"({"IsSuccess":false})", false},
                                                   {R"({})", false},
                                                   {"", false},
                                                   {R"({"IsSuccess":true,"Wealth":5})", true}}) {
        SCOPED_TRACE(c.body);
        // The marker makes an untouched value recognisable, as it equals none of the answers.
        d.reliefWealthInfo = json{{"old", 1}};
        _delivered.clear();
        _server.answer("/v2/Game/ReliefWealth", {200, c.body});
        api().requestGetReliefWealthInfo();
        settle();
        EXPECT_EQ(_delivered.size(), c.posted ? 1u : 0u);
        const json old = {{"old", 1}};
        // The body is parsed only when it should have been kept; otherwise the marker must still
        // be there.
        EXPECT_EQ(d.reliefWealthInfo, c.posted ? json::parse(c.body) : old);
    }
    // A refused grant is posted but not kept.
    d.reliefWealthInfo = json{{"old", 1}};
    _delivered.clear();
    // A refused grant differs from a refused information query: the event is posted, so the player
    // can be told, but the stored information stays.
    _server.answer("/v2/Game/ReliefWealth", {200, R"({"IsSuccess":false,"Message":"no"})"});
    api().requestGetReliefWealth();
    settle();
    ASSERT_EQ(_delivered.size(), 1u);
    EXPECT_EQ(_delivered[0].eventId, EVENT_GET_RELIEF_WEALTH);
    EXPECT_EQ(d.reliefWealthInfo, json({{"old", 1}}));

    // Sign-in information is kept only when the server granted it.
    _server.answer("/v2/SignIn/ClassId/3/UserId/10001", {200, R"({"IsSuccess":false})"});
    // A refused answer must leave the stored sign-in information unset; the accepted one that
    // follows must be stored.
    api().requestSignInInfo();
    settle();
    EXPECT_TRUE(d.signInInfo.empty() || d.signInInfo.is_null());
    _server.answer("/v2/SignIn/ClassId/3/UserId/10001", {200, R"({"IsSuccess":true,"Today":"d"})"});
    api().requestSignInInfo();
    settle();
    EXPECT_EQ(d.signInInfo.value("Today", ""), "d");

    // Round logs: appended from the end of Data; the cursor goes back out.
    _delivered.clear();
    _server.clear();
    // Data is taken from its end, so r1, r2, r3 are stored as r3, r2, r1. TimeStamp 55 becomes the
    // cursor for the next request.
    _server.answer("/v2/GameBox/RoundLogs", {200, R"({"IsSuccess":true,"TimeStamp":55,"Data":["r1","r2","r3"]})"});
    api().requestBoxRecordList({300});
    settle();
    EXPECT_EQ(d.gameBoxRecordList, json::parse(R"(["r3","r2","r1"])"));
    EXPECT_EQ(d.lastRoundLog, 55);
    ASSERT_EQ(_delivered.size(), 1u);
    // This event carries the ok flag alone, so a receiver reads the records from the shared data.
    EXPECT_EQ(_delivered[0].args.size(), 1u);
    // The refused answer brings a new cursor and a new record, and neither may be kept. Taking
    // over 99 would make the next request start from a point whose records were never stored.
    _server.answer("/v2/GameBox/RoundLogs", {200, R"({"IsSuccess":false,"TimeStamp":99,"Data":["x"]})"});
    api().requestBoxRecordList({300});
    settle();
    EXPECT_EQ(d.gameBoxRecordList, json::parse(R"(["r3","r2","r1"])"));
    EXPECT_EQ(d.lastRoundLog, 55);
    // The refusal was a readable answer, so the event is still ok; only the shared data shows that
    // nothing came.
    EXPECT_TRUE(_delivered.back().ok());
    const auto reqs = _server.requests();
    ASSERT_EQ(reqs.size(), 2u);
    // The second request went out with the cursor from the first answer.
    EXPECT_NE(reqs[1].query().find("TimeStamp=55"), std::string::npos);
    // A box that played on comes again whole and replaces its held record.
    d.gameBoxRecordList = json::parse(R"([{"BoxCode":7,"GameRounds":[1]},{"BoxCode":8}])");
    _server.answer("/v2/GameBox/RoundLogs",
                   {200, R"({"IsSuccess":true,"TimeStamp":60,"Data":[{"BoxCode":7,"GameRounds":[1,2]},{"BoxCode":9}]})"});
    api().requestBoxRecordList({300});
    settle();
    EXPECT_EQ(d.gameBoxRecordList,
              json::parse(R"([{"BoxCode":8},{"BoxCode":9},{"BoxCode":7,"GameRounds":[1,2]}])"));
}

// Answers with a field of the wrong type: each is a failure with a log line,
// and the shared data keeps what it had.
TEST_F(WebApiTable, MalformedAnswersAreFailuresAndNothingIsKept) {
    using R = VeskApiRequestLua;
    // One malformed answer. The body is valid JSON each time and only a field's type or range is
    // wrong, so the failure has to come from the field checks and not from the parser.
    struct BadCase {
        const char* name;
        const char* path;
        const char* body;
        std::function<void(R&, R::Callback)> call;
        bool delivers;  // false: a failed relief-fund query posts nothing
        // A part of the log line that must appear; it names the field at fault.
        const char* log;
    };
    // The flag must be a real boolean: neither 1 nor "true" is taken for true. The cursor must be
    // a whole number from 0 up to 9223372036854775807, so "55", -1 and 5.5 fail, and so does
    // 18446744073709551615, which fits only an unsigned 64-bit type.
    const std::vector<BadCase> cases = {
        {"sign-in, flag as text", "/v2/SignIn/ClassId/3/UserId/10001", R"({"IsSuccess":"true","Today":"d"})",
         [](R& r, R::Callback) { r.requestSignInInfo(); }, true, "its IsSuccess (string) is not true or false"},
        {"sign-in to a callback, flag as a number", "/v2/SignIn/ClassId/3/UserId/10001", R"({"IsSuccess":1})",
         [](R& r, R::Callback cb) { r.requestSignInInfo(cb); }, true, "its IsSuccess (number)"},
        {"relief info, flag as a number", "/v2/Game/ReliefWealth", R"({"IsSuccess":1,"Status":1})",
         [](R& r, R::Callback) { r.requestGetReliefWealthInfo(); }, false, "its IsSuccess (number)"},
        {"relief grant, flag as text", "/v2/Game/ReliefWealth", R"({"IsSuccess":"yes","Wealth":5})",
         [](R& r, R::Callback) { r.requestGetReliefWealth(); }, true, "its IsSuccess (string)"},
        {"register info, flag null", "/user/Guest2Normal", R"({"IsSuccess":null,"Message":"m"})",
         [](R& r, R::Callback cb) { r.requestRegisterInfo("n", "p", "u", 0, cb); }, true, "its IsSuccess (null)"},
        {"mail list, flag in a list", "/v2/mails", R"({"IsSuccess":[true],"Data":[]})",
         [](R& r, R::Callback) { r.requestMailListDetail(); }, true, "its IsSuccess (array)"},
        {"round logs, cursor as text", "/v2/GameBox/RoundLogs", R"({"IsSuccess":true,"TimeStamp":"55","Data":["x"]})",
         [](R& r, R::Callback) { r.requestBoxRecordList({300}); }, true, "its TimeStamp is not a whole number"},
        {"round logs, negative cursor", "/v2/GameBox/RoundLogs", R"({"IsSuccess":true,"TimeStamp":-1,"Data":["x"]})",
         [](R& r, R::Callback) { r.requestBoxRecordList({300}); }, true, "its TimeStamp is not a whole number"},
        {"round logs, cursor past 64 bits", "/v2/GameBox/RoundLogs",
         R"({"IsSuccess":true,"TimeStamp":18446744073709551615,"Data":["x"]})",
         [](R& r, R::Callback) { r.requestBoxRecordList({300}); }, true, "its TimeStamp is not a whole number"},
        {"round logs, fractional cursor", "/v2/GameBox/RoundLogs", R"({"IsSuccess":true,"TimeStamp":5.5,"Data":[]})",
         [](R& r, R::Callback) { r.requestBoxRecordList({300}); }, true, "its TimeStamp is not a whole number"},
        {"round logs, records not a list", "/v2/GameBox/RoundLogs",
         R"({"IsSuccess":true,"TimeStamp":9,"Data":{"a":1}})", [](R& r, R::Callback) { r.requestBoxRecordList({300}); },
         true, "its Data is not a list"},
    };
    HallDataMgr& d = theHallDataMgr();
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every stored value gets a marker in each round, so a case also fails when it disturbs
        // data that belongs to another request.
        d.signInInfo = json{{"old", 1}};
        d.reliefWealthInfo = json{{"old", 2}};
        d.gameBoxRecordList = json::array({"old"});
        d.lastRoundLog = 5;
        _delivered.clear();
        _server.answer(c.path, {200, c.body});
        // Lives for one round only, so a matching line cannot come from an earlier case.
        engine::LogCapture log;
        c.call(api(), record());
        settle();
        ASSERT_EQ(_delivered.size(), c.delivers ? 1u : 0u);
        if (c.delivers) {
            EXPECT_FALSE(_delivered[0].ok());
            // Failed round logs deliver the ok flag alone, so there is no second argument to look
            // at.
            if (_delivered[0].args.size() > 1) {
                EXPECT_TRUE(_delivered[0].data().is_null());
            }
        }
        // The log is checked in the silent case too; for the relief query it is the only sign that
        // the answer was refused.
        EXPECT_TRUE(log.contains(c.log));
        EXPECT_EQ(d.signInInfo, json({{"old", 1}}));
        EXPECT_EQ(d.reliefWealthInfo, json({{"old", 2}}));
        EXPECT_EQ(d.gameBoxRecordList, json::array({"old"}));
        // A record list that is refused must not move the cursor either, or the records it covered
        // would be skipped next time.
        EXPECT_EQ(d.lastRoundLog, 5);
    }
}

TEST_F(WebApiTable, TheUpdateCheckEncodesEveryValueItFillsIn) {
    // Starts from the fixture's environment and replaces only three getters, so the rest of the
    // query stays as in the case list.
    VeskApiEnv e = env();
    // If this value went out unencoded, its '&' and '=' would end the version and add a second app
    // parameter.
    e.getVersion = [] { return std::string("1.2&app=evil"); };
    e.GetAppName = [] { return std::string("vesk hall"); };
    e.getAppChannel = [] { return std::string("a=b"); };
    // A separate table with its own receiver, which feeds the fixture's list, so its answer does
    // not go to the hall bus.
    VeskApi other(e, _http.get(), [this](int id, const HallEventArgs& a) { _delivered.push_back({id, a}); });
    other.request().requestCheckAppUpdate();
    settle();
    const auto reqs = _server.requests();
    ASSERT_EQ(reqs.size(), 1u);
    // The version place is filled with the replaced version, a '-' and 3.4.5, and all of it is
    // encoded: "1.2&app=evil" gives 1.2%26app%3Devil-3.4.5. The channel is encoded in both places
    // where it occurs.
    EXPECT_EQ(reqs[0].query(), "v=1.2%26app%3Devil-3.4.5&app=vesk+hall&c=a%3Db&p=42&c2=a%3Db");
}

// The body is bare text without quotes and so not valid JSON. It must be handed on as a string and
// not be treated as a malformed answer.
TEST_F(WebApiTable, TheRandomNicknameArrivesAsItsRawText) {
    _server.answer("/v2/User/RandomNick", {200, "快乐的小熊"});
    api().requestRandomNickName();
    settle();
    ASSERT_EQ(_delivered.size(), 1u);
    EXPECT_TRUE(_delivered[0].ok());
    EXPECT_EQ(_delivered[0].data(), json("快乐的小熊"));
}

// Here ok() follows IsSuccess and the data is the message alone. Most other requests tested here
// hand on the whole answer and stay ok on a refusal, so receivers of this one must read it
// differently.
TEST_F(WebApiTable, RegisterInfoHandsOnSuccessAndMessage) {
    _server.answer("/user/Guest2Normal", {200, R"({"IsSuccess":false,"Message":"taken"})"});
    api().requestRegisterInfo("n", "p", "u", 0, record());
    settle();
    ASSERT_EQ(_delivered.size(), 1u);
    EXPECT_FALSE(_delivered[0].ok());
    EXPECT_EQ(_delivered[0].data(), json("taken"));
}

TEST_F(WebApiTable, ByDefaultAnswersArePostedOnTheHallBus) {
    // Without a receiver as third argument, answers go to the event manager.
    VeskApi plain(env(), _http.get());
    // Serves only as the handle under which the handler is registered and later removed.
    auto owner = std::make_shared<int>(0);
    std::vector<bool> got;
    theHallEventMgr().registerUiHandler(EVENT_GET_BIND_MOBILE, owner,
                                        [&](const HallEventArgs& a) { got.push_back(a.get<bool>(0)); });
    // The context's tables stay the current ones; this one is used directly.
    EXPECT_NE(&theVeskApiRequestLua(), &plain.request());
    plain.request().requestGetBindMobile();
    settle();
    // Compares the whole list, so a second post of the same answer would fail as well.
    EXPECT_EQ(got, std::vector<bool>{true});
    // The handler refers to the local `got`, so it must be off the bus before this function
    // returns.
    theHallEventMgr().removeUiHandler(owner);
}

// Covers a table destroyed while its requests are under way, as when the context is rebuilt. Their
// answers still reach the HTTP client, which the fixture owns and which outlives the table.
TEST_F(WebApiTable, AnAnswerAfterTheTableIsGoneIsDropped) {
    auto owner = std::make_shared<int>(0);
    int got = 0;
    // One counter for both events, so a single late post of either kind is enough to fail.
    for (int ev : {EVENT_GET_BIND_MOBILE, EVENT_CHECK_UPDATE})
        theHallEventMgr().registerUiHandler(ev, owner, [&](const HallEventArgs&) { ++got; });
    // The update check goes to its own address, but its answer is guarded alike.
    auto plain = std::make_unique<VeskApi>(env(), _http.get());
    plain->request().requestGetBindMobile();
    plain->request().requestCheckAppUpdate();
    // Destroyed before settle(), so both answers are still to be handled at this point.
    plain.reset();
    settle();
    EXPECT_EQ(got, 0);
    // Both requests were really sent; the count of 0 therefore means that the answers were
    // dropped.
    EXPECT_EQ(_server.requests().size(), 2u);
    theHallEventMgr().removeUiHandler(owner);
}

TEST_F(WebApiTable, ACallbackWhoseScreenHasGoneDoesNothing) {
    // Stands in for a screen: the callback must work with it while it exists and must not keep it
    // alive.
    auto screen = std::make_shared<std::vector<bool>>();
    // Lies outside the screen, so a call made after the screen has gone would still be seen.
    std::vector<bool> seen;
    auto cb = weakCallback(screen, [&](std::vector<bool>& s, bool ok, const json&) {
        s.push_back(ok);
        seen.push_back(ok);
    });
    api().requestGetMails(cb);
    // The same callback is used twice on purpose; one answer must not use it up.
    api().requestGetMails(cb);
    settle();
    EXPECT_EQ(seen.size(), 2u);
    api().requestGetMails(cb);
    // Drops the last owner while the third answer is still to come. If the callback held the
    // screen itself, it would stay alive and `seen` would grow to 3.
    screen.reset();
    settle();
    EXPECT_EQ(seen.size(), 2u);
    // The third request did reach the server, so the missing call is due to the callback and not
    // to a request that was never made.
    EXPECT_EQ(_server.requests().size(), 3u);
}

}  // namespace
}  // namespace hall::test
