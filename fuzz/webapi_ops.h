// The web API requests the answer fuzz target drives, in the order its input
// bytes number them, and the client settings they go out with. The seed
// generator records the simulated web API's answer to each one.
#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/core/VeskApiRequestLua.h"

namespace fuzzsupport {

using hall::VeskApiRequestLua;
using Cb = VeskApiRequestLua::Callback;
using Op = std::function<void(VeskApiRequestLua&, Cb)>;

// The list is built on the first call and shared by every later one, and nothing changes it
// afterwards. An entry's place is its number: the fuzz target takes the first byte of an answer
// modulo the list's size, 69 now, so byte 1 and byte 70 both reach requestArithmeticValidateCode.
// Adding, removing or moving an entry therefore changes what saved inputs run. The number comes
// from a single byte, so entries past the 256th would never be reached.
inline const std::vector<Op>& webApiOps() {
    using R = VeskApiRequestLua;
    // The lambdas capture nothing and pass fixed arguments, so a given number makes the same call
    // each time. Where the Cb parameter has no name, the caller's callback is dropped, and the
    // fuzz target sees the result through the event function it gave VeskApi. Where it is named
    // cb, the target's recording callback gets the result as well.
    static const std::vector<Op> all = {
        [](R& r, Cb) { r.requestGuestRegister("dev-1"); },
        [](R& r, Cb) { r.requestArithmeticValidateCode("13800138000"); },
        [](R& r, Cb) { r.requestCheckArithmeticValidateCode("13800138000", "12"); },
        [](R& r, Cb) { r.requestSmsValidateCode("13800138000", "123456"); },
        [](R& r, Cb cb) { r.requestSMS("13800138000", cb); },
        [](R& r, Cb cb) { r.requestBindMobile("1234", "13800138000", cb); },
        [](R& r, Cb) { r.requestGetBindMobile(); },
        [](R& r, Cb cb) { r.requestUpgradeAccountVerifyImg(cb); },
        [](R& r, Cb cb) { r.requestValidateCode("4711", "13800138000", cb); },
        [](R& r, Cb cb) { r.requestGuestNormal("13800138000", "pw", "123456", cb); },
        [](R& r, Cb cb) { r.requestRegisterInfo("nick", "pw", "name", 1, cb); },
        [](R& r, Cb) { r.requestRandomNickName(); },
        [](R& r, Cb) { r.requestCheckAppUpdate(); },
        [](R& r, Cb) { r.requestTaskInfo(); },
        [](R& r, Cb) { r.requestTaskInfo(7); },
        [](R& r, Cb) { r.requestTaskReward(101); },
        [](R& r, Cb) { r.requestOneKeyTaskCollection(7, 12); },
        [](R& r, Cb) { r.requestSignInInfo(); },
        [](R& r, Cb cb) { r.requestSignInInfo(cb); },
        [](R& r, Cb) { r.requestSingInDo("3"); },
        [](R& r, Cb) { r.requestLotteryDrawResults(false, 1, 20, 5); },
        [](R& r, Cb) { r.requestLottery(5); },
        [](R& r, Cb) { r.requestLotteryFeeType(5); },
        [](R& r, Cb) { r.requestUserLoginInfo(); },
        [](R& r, Cb) { r.requestActivity1(2); },
        [](R& r, Cb) { r.requestCheckActivity1(); },
        [](R& r, Cb) { r.requestMailListDetail(); },
        [](R& r, Cb) { r.requestMailListDetele(); },
        [](R& r, Cb) { r.requestMailListReceive(); },
        [](R& r, Cb) { r.requestMailIdReceive("12"); },
        [](R& r, Cb) { r.requestMailIdRead("12"); },
        [](R& r, Cb) { r.requestMailListRead(); },
        [](R& r, Cb) { r.requestMailReadeds(); },
        [](R& r, Cb) { r.requestMailIdDetail("12"); },
        [](R& r, Cb) { r.requestMailIdDetele("12"); },
        [](R& r, Cb cb) { r.requestGetMails(cb); },
        [](R& r, Cb cb) { r.requestMailAttachment("12", cb); },
        [](R& r, Cb) { r.requestUserVipRank(); },
        [](R& r, Cb) { r.requestUserScoreRank(); },
        [](R& r, Cb) { r.requestGameWinRoundRank(); },
        [](R& r, Cb cb) { r.requestEditRBStatus(3, 0, cb); },
        [](R& r, Cb cb) { r.requestEditSignATure("motto", cb); },
        [](R& r, Cb cb) { r.requestBindInviteCode("VESK2024", cb); },
        [](R& r, Cb) { r.requestCheckBindInviteCode(); },
        [](R& r, Cb) { r.requestAwardTicketList(1, 20); },
        [](R& r, Cb) { r.requestAwardTicketList(2, 20); },
        [](R& r, Cb) { r.requestPrizeList(1, 20); },
        [](R& r, Cb) { r.requestPrizeList(2, 20); },
        [](R& r, Cb) { r.requestAwardRecord(1, 20); },
        [](R& r, Cb) { r.requestAwardRecord(2, 20); },
        [](R& r, Cb) { r.requestAwardDetail(4); },
        [](R& r, Cb) { r.requestPrizeDetail(9); },
        [](R& r, Cb) { r.requestAwardTicket2(7, 1, "street", "name", "139"); },
        [](R& r, Cb) { r.requestPrizeExchange(9, "street", "name", "139"); },
        [](R& r, Cb cb) { r.requestAwardTicket("5", cb); },
        [](R& r, Cb) { r.requestAuctionItemsOrder("A1"); },
        [](R& r, Cb) { r.requestAuctionItemsPackage(); },
        [](R& r, Cb) { r.requestMineAuctionList(); },
        [](R& r, Cb cb) { r.requestAuctionItem(2, 500, 3, cb); },
        [](R& r, Cb cb) { r.requestRevokeAuctionItem(900, cb); },
        [](R& r, Cb cb) { r.requestAuctionBuyProps(900, cb); },
        [](R& r, Cb cb) {
            // The braces build the second argument in place from three strings; the last is an
            // empty JSON object written as text.
            r.requestCreateOrder(30, {"Alipay", "android", "{}"}, cb);
        },
        [](R& r, Cb) { r.requestUserPurchaseCountCheck(2); },
        [](R& r, Cb) { r.requestMonthCardState(); },
        [](R& r, Cb) { r.requestMonthCardReceive(); },
        [](R& r, Cb) { r.requestMonthCardList(); },
        [](R& r, Cb) { r.requestGetReliefWealthInfo(); },
        [](R& r, Cb) { r.requestGetReliefWealth(); },
        [](R& r, Cb) {
            // Both values travel in one list argument, so the request is made with more than one
            // element.
            r.requestBoxRecordList({300, 301});
        },
    };
    return all;
}

// Position matters here too: the fuzz target picks by the whole status byte modulo 10, its two
// flag bits included. Byte 0x07 gives 404, while 0x47 is 71 and gives 201 with a shaped body. The
// final 0 stands for an exchange without a status, which the target marks as failed whatever the
// flags say.
inline constexpr long kStatuses[] = {200, 201, 204, 206, 207, 301, 400, 404, 500, 0};

// Starts from the default table and replaces the getters below with constants, so these values are
// the same in each run. A member not set here keeps its default. The table is returned by value,
// so a caller may change its copy freely.
inline hall::VeskApiEnv fuzzEnv() {
    hall::VeskApiEnv e = hall::VeskApiEnv::defaults();
    // Two ids have an address, both on the loopback host, and any other id gets an empty string.
    // The marks between dollar signs are returned as they stand; nothing is filled in here.
    e.GetUrl = [](int id) {
        return id == hall::ConfigUrlIndex::CONFIG_URL_API_DOMAIN ? std::string("http://127.0.0.1:1")
               : id == hall::ConfigUrlIndex::CONFIG_URL_AUTOUPDATE_CHECK
                   ? std::string("http://127.0.0.1:1/check?v=$appversion$&p=$percentile$")
                   : std::string();
    };
    e.GetAppId = [] { return int64_t{7}; };
    e.GetGameId = [] { return int64_t{300}; };
    e.GetId = [] { return int64_t{10001}; };
    e.GetSessionKey = [] { return std::string("abc123"); };
    e.getAppChannel = [] { return std::string("release"); };
    e.getSpm = [] { return std::string("spm01"); };
    e.getDeviceId = [] { return std::string("dev-1"); };
    e.getVersion = [] { return std::string("1.2"); };
    e.GetAppVersion = [] { return std::string("3.4.5"); };
    e.GetAppName = [] { return std::string("vesk"); };
    // The parentheses matter: json(3) is the number 3, whereas braces could make it an array
    // holding 3.
    e.getSignInClassId = [] { return nlohmann::json(3); };
    // Sixteen characters, made up for fuzzing and unrelated to the setting that the hall reads
    // from its configuration.
    e.signConstant = [] { return std::string("FuzzSignConst16!"); };
    e.percentile = [] { return 42; };
    return e;
}

}  // namespace fuzzsupport
