// Random bytes as the answers of the web API, through the real client path:
// VeskApiClientLua's status and JSON handling, then the answer handlers of
// VeskApiRequestLua that read fields and store them in the shared hall data.
// The HTTP client answers from its responder, so nothing leaves the process
// and every run is the same for the same bytes.
//
// Input: answers in a row, each [request][status][U16 length][body]; a status
// byte with 0x40 set puts the body's parts into the fields the handlers read,
// 0x80 makes the exchange fail. After
// each one the delivered values and the stored data are written out as JSON
// (as a screen or a log line would) and checked: a failed answer stores nothing,
// and nothing a handler throws is left to the main loop to swallow.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/network/HttpClient.h"
#include "hall/HallContext.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/core/VeskApiRequestLua.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"

namespace {

using hall::VeskApiRequestLua;
using nlohmann::json;
using Cb = VeskApiRequestLua::Callback;
using Op = std::function<void(VeskApiRequestLua&, Cb)>;

const std::vector<Op>& ops() {
    using R = VeskApiRequestLua;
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
            r.requestCreateOrder(30, {"Alipay", "android", "{}"}, cb);
        },
        [](R& r, Cb) { r.requestUserPurchaseCountCheck(2); },
        [](R& r, Cb) { r.requestMonthCardState(); },
        [](R& r, Cb) { r.requestMonthCardReceive(); },
        [](R& r, Cb) { r.requestMonthCardList(); },
        [](R& r, Cb) { r.requestGetReliefWealthInfo(); },
        [](R& r, Cb) { r.requestGetReliefWealth(); },
        [](R& r, Cb) {
            r.requestBoxRecordList({300, 301});
        },
    };
    return all;
}

constexpr long kStatuses[] = {200, 201, 204, 206, 207, 301, 400, 404, 500, 0};

// The answer the responder gives next.
engine::HttpResponse g_answer;
std::vector<hall::HallEventArgs> g_delivered;

hall::VeskApiEnv fuzzEnv() {
    hall::VeskApiEnv e = hall::VeskApiEnv::defaults();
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
    e.getSignInClassId = [] { return json(3); };
    e.signConstant = [] { return std::string("FuzzSignConst16!"); };
    e.percentile = [] { return 42; };
    return e;
}

// The fields the handlers read, each given the text of one part of the bytes
// (parts split at 0x01), so that values of every type reach them soon.
std::string shaped(const std::string& raw) {
    static const char* const kFields[] = {"IsSuccess", "TimeStamp", "Data", "Status", "Message"};
    std::string out = "{";
    size_t start = 0;
    for (const char* field : kFields) {
        if (start > raw.size()) break;
        size_t end = raw.find('\x01', start);
        if (end == std::string::npos) end = raw.size();
        if (out.size() > 1) out += ',';
        out += std::string("\"") + field + "\":" + raw.substr(start, end - start);
        start = end + 1;
    }
    return out + "}";
}

struct World {
    hall::HallContext ctx;
    engine::HttpClient http;
    std::unique_ptr<hall::VeskApi> api;
    World() {
        http.setResponder([](const engine::HttpRequest&) { return std::optional<engine::HttpResponse>(g_answer); });
        // Recorded, then on to the hall bus as the app would have it.
        api = std::make_unique<hall::VeskApi>(fuzzEnv(), &http, [](int id, const hall::HallEventArgs& a) {
            g_delivered.push_back(a);
            hall::theHallEventMgr().sendUiHandler(id, a);
        });
    }
};

// What the shared data holds of web answers.
json stored() {
    const hall::HallDataMgr& d = hall::theHallDataMgr();
    return {{"signInInfo", d.signInInfo},
            {"reliefWealthInfo", d.reliefWealthInfo},
            {"gameBoxRecordList", d.gameBoxRecordList},
            {"lastRoundLog", d.lastRoundLog ? json(*d.lastRoundLog) : json()}};
}

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World* world = [] {
        // The main loop logs and swallows what a callback throws; here that
        // is a fault of the answer handling, so it stops the run.
        engine::setLogSink([](const std::string& line) {
            if (line.rfind("main loop callback failed", 0) == 0) {
                std::fprintf(stderr, "%s\n", line.c_str());
                std::abort();
            }
        });
        engine::MainQueue::instance().clear();
        return new World;
    }();
    hall::theHallDataMgr().clean();
    VeskApiRequestLua& api = world->api->request();
    const Cb record = [](bool ok, const json& d) { g_delivered.push_back(hall::HallEventArgs::of(ok, d)); };

    size_t pos = 0;
    while (pos + 4 <= size) {
        const uint8_t op = data[pos];
        const uint8_t status = data[pos + 1];
        const size_t len = data[pos + 2] | (data[pos + 3] << 8);
        pos += 4;
        const size_t n = len < size - pos ? len : size - pos;
        g_answer = engine::HttpResponse{};
        g_answer.status = kStatuses[status % std::size(kStatuses)];
        g_answer.succeed = g_answer.status != 0 && !(status & 0x80);
        g_answer.error = g_answer.succeed ? "" : "fuzzed failure";
        const std::string raw(reinterpret_cast<const char*>(data + pos), n);
        g_answer.body = (status & 0x40) ? shaped(raw) : raw;
        pos += n;

        const json before = stored();
        g_delivered.clear();
        ops()[op % ops().size()](api, record);
        engine::MainQueue::instance().drain();

        const json after = stored();
        (void)after.dump();
        check(after["signInInfo"].is_object() && after["reliefWealthInfo"].is_object() &&
              after["gameBoxRecordList"].is_array());
        // The round-log cursor goes back out as it came: a whole number from 0 up.
        check(!hall::theHallDataMgr().lastRoundLog || *hall::theHallDataMgr().lastRoundLog >= 0);
        for (const hall::HallEventArgs& a : g_delivered) {
            const bool ok = a.size() > 0 && a.get<bool>(0);
            for (size_t i = 1; i < a.size(); ++i) {
                if (const json* j = std::any_cast<json>(&a.values()[i])) (void)j->dump();
            }
            // A failed answer leaves the shared data as it was.
            if (!ok) check(after == before);
        }
    }
    return 0;
}
