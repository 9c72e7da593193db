#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hall/uibehave_3/core/HallEventArgs.h"
#include "hall/uibehave_3/core/VeskApiClientLua.h"
#include "native/WebApiTable.h"

namespace hall {

// Where the request table takes the values it sends. The defaults read the
// native runtime and the hall context that are alive at the moment of each
// request; tests and ports replace single entries.
struct VeskApiEnv {
    std::function<std::string(int urlId)> GetUrl;
    std::function<int64_t()> GetAppId, GetGameId, GetId;
    std::function<std::string()> GetSessionKey, getAppChannel, getSpm, getDeviceId;
    // Shell version and hall package version, joined by "-" in the update check.
    std::function<std::string()> getVersion, GetAppVersion, GetAppName;
    // `SignInClassId` of the sign-in resource.
    std::function<nlohmann::json()> getSignInClassId;
    // The 16-character constant shared with the web API for the relief-fund
    // signature: a build setting, never a literal in code.
    std::function<std::string()> signConstant;
    // 1 to 100, drawn anew for each update check.
    std::function<int()> percentile;

    static VeskApiEnv defaults();
};

// A pay plug-in as the order request reads it.
struct VeskPayPluginInfo {
    std::string name, platform, orderInfo;
};

// The web API's request table: one operation per request. Each builds the
// address and the parameters, sends through the client and hands the answer
// on as a hall bus event with (ok, data) or to the caller's callback with
// (ok, data); data is null for "nothing". An answer whose "IsSuccess" is
// not true or false is malformed and handed on as (false, nothing).
//
// Every parameter name and value is form-encoded, so no value can add or
// change a field. Values that go into a path must be decimal numbers; any
// other value answers (false, nothing) without a request.
class VeskApiRequestLua {
public:
    using Callback = std::function<void(bool ok, const nlohmann::json& data)>;
    using Delivery = std::function<void(int eventId, const HallEventArgs& args)>;
    using Params = std::vector<std::pair<std::string, std::string>>;
    // Values by parameter name; nothing leaves an optional parameter out.
    using Values = std::vector<std::pair<std::string, std::optional<std::string>>>;

    // The base address and the update template are read here, once. The
    // delivery defaults to sendUiHandler of theHallEventMgr.
    VeskApiRequestLua(VeskApiClientLua& client, VeskApiEnv env, Delivery delivery = {});

    std::string getGlobalParam() const;
    const std::string& apiBase() const { return _apiBase; }

    // Account, login and update check.
    void requestGuestRegister(const std::string& clientKey);
    void requestArithmeticValidateCode(const std::string& tel);
    void requestCheckArithmeticValidateCode(const std::string& tel, const std::string& code);
    void requestSmsValidateCode(const std::string& tel, const std::string& code);
    void requestSMS(const std::string& tel, Callback callback);
    void requestBindMobile(const std::string& code, const std::string& tel, Callback callback);
    void requestGetBindMobile();
    void requestUpgradeAccountVerifyImg(Callback callback);
    void requestValidateCode(const std::string& code, const std::string& tel, Callback callback);
    void requestGuestNormal(const std::string& userName, const std::string& password, const std::string& verifyCode,
                            Callback callback);
    // The callback gets the answer's (IsSuccess, Message).
    void requestRegisterInfo(const std::string& nickname, const std::string& password, const std::string& userName,
                             int sex, Callback callback);
    void requestRandomNickName();
    void requestCheckAppUpdate();

    // Tasks, sign-in, lotteries, activity.
    void requestTaskInfo(std::optional<int64_t> type = std::nullopt);
    void requestTaskReward(const std::string& taskId);
    void requestTaskReward(int64_t taskId) { requestTaskReward(std::to_string(taskId)); }
    void requestOneKeyTaskCollection(std::optional<int64_t> type = std::nullopt,
                                     std::optional<int64_t> gameId = std::nullopt);
    void requestSignInInfo(Callback callback = {});
    void requestSingInDo(const std::string& classId);
    void requestLotteryDrawResults(bool anonymous, std::optional<uint64_t> pageIndex, std::optional<uint64_t> pageSize,
                                   std::optional<int64_t> lotteryId);
    void requestLottery(int64_t lotteryId);
    void requestLotteryFeeType(std::optional<int64_t> lotteryId);
    void requestUserLoginInfo();
    void requestActivity1(int64_t type);
    void requestCheckActivity1();

    // Mail, ranks, invite codes.
    void requestMailListDetail();
    void requestMailListDetele();
    void requestMailListReceive();
    void requestMailIdReceive(const std::string& mailId);
    void requestMailIdRead(const std::string& mailId);
    void requestMailListRead();
    void requestMailReadeds();
    void requestMailIdDetail(const std::string& mailId);
    void requestMailIdDetele(const std::string& mailId);
    void requestGetMails(Callback callback);
    void requestMailAttachment(const std::string& mailId, Callback callback);
    void requestUserVipRank();
    void requestUserScoreRank();
    void requestGameWinRoundRank();
    void requestEditRBStatus(int64_t type, int64_t status, Callback callback);
    void requestEditSignATure(const std::string& text, Callback callback);
    void requestBindInviteCode(const std::string& code, Callback callback);
    void requestCheckBindInviteCode();

    // Prizes and auctions.
    // Page 1 answers as the list's first event, later pages as its next
    // event; with a callback the answer goes to the callback instead, so a
    // caller can tell its own pages from anyone else's.
    void requestAwardTicketList(int64_t pageIndex, int64_t pageSize, Callback callback = {});
    void requestPrizeList(int64_t pageIndex, int64_t pageSize, Callback callback = {});
    void requestAwardRecord(int64_t pageIndex, int64_t pageSize, Callback callback = {});
    void requestAwardDetail(int64_t templateId);
    void requestPrizeDetail(int64_t prizeId);
    void requestAwardTicket2(int64_t templateId, std::optional<int64_t> amount = std::nullopt,
                             std::optional<std::string> address = std::nullopt,
                             std::optional<std::string> name = std::nullopt,
                             std::optional<std::string> tel = std::nullopt);
    void requestPrizeExchange(int64_t prizeId, std::optional<std::string> address = std::nullopt,
                              std::optional<std::string> name = std::nullopt,
                              std::optional<std::string> tel = std::nullopt);
    void requestAwardTicket(const std::string& id, Callback callback);
    void requestAuctionItemsOrder(const std::string& auctionCode);
    void requestAuctionItemsPackage();
    void requestMineAuctionList();
    void requestAuctionItem(int64_t itemId, int64_t price, int64_t count, Callback callback);
    void requestRevokeAuctionItem(int64_t auctionId, Callback callback);
    void requestAuctionBuyProps(int64_t auctionId, Callback callback);

    // Orders, month card, relief fund, round logs.
    void requestCreateOrder(int64_t rechargeId, const VeskPayPluginInfo& plugin, Callback callback);
    void requestUserPurchaseCountCheck(int64_t rechargeId);
    void requestMonthCardState();
    void requestMonthCardReceive();
    void requestMonthCardList();
    void requestGetReliefWealthInfo();
    void requestGetReliefWealth();
    // The ids are joined by "&" and the list encoded once, here.
    void requestBoxRecordList(const std::vector<int64_t>& gameIds);

    // "Key=v" pairs joined by "&", every name and value form-encoded.
    static std::string buildParams(const Params& params);

private:
    using Answer = std::function<void(bool ok, const nlohmann::json& data)>;

    // Builds request `id` from the web API's request table: its method, its
    // path with the path values filled in, and its parameters in the table's
    // order. `values` gives the caller's values by name; a name given without
    // a value leaves out an optional parameter; every other parameter takes
    // the value the table says it stands for (user id, session key, app id...).
    void send(native::WebApi id, const Values& values, Answer answer, VeskResponseType type = VeskResponseType::JSON);
    void transmit(const std::string& method, const std::string& path, const Params& params,
                  VeskApiClientLua::Callback done, VeskResponseType type);
    std::string sourced(const native::WebParam& p) const;
    std::optional<std::string> valueOf(const native::WebParam& p, const Values& values) const;
    void sendPage(native::WebApi id, int64_t pageIndex, int64_t pageSize, int first, int next, Callback callback);
    void keepRoundLogs(bool ok, const nlohmann::json& data);
    Answer toEvent(int eventId);
    Answer toCallback(Callback callback);
    // (false, nothing) later, on the main loop, as a transport failure would come.
    void failLater(Answer answer);
    // The answer, or nothing once this table is gone: answers come from the
    // main loop and may outlive the context that made the request.
    Answer guarded(Answer answer) const;
    void deliver(int eventId, const HallEventArgs& args);
    std::optional<std::string> signKey() const;
    std::string uid() const { return std::to_string(_env.GetId()); }
    std::string key() const { return _env.GetSessionKey(); }
    std::string appId() const { return std::to_string(_env.GetAppId()); }
    std::string gameId() const { return std::to_string(_env.GetGameId()); }

    VeskApiClientLua& _client;
    VeskApiEnv _env;
    Delivery _delivery;
    std::string _apiBase;
    std::string _updateTemplate;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

VeskApiRequestLua& theVeskApiRequestLua();

// The two web API globals, made in their start-up order (client first). The
// hall context's are the current ones, reachable through theVeskApiClientLua()
// / theVeskApiRequestLua() while it holds them; one made outside a context
// (a test's, a fuzz target's) is used only directly.
class VeskApi : public std::enable_shared_from_this<VeskApi> {
public:
    explicit VeskApi(VeskApiEnv env = VeskApiEnv::defaults(), engine::HttpClient* http = nullptr,
                     VeskApiRequestLua::Delivery delivery = {});
    ~VeskApi();
    VeskApi(const VeskApi&) = delete;
    VeskApi& operator=(const VeskApi&) = delete;

    static VeskApi* current();
    VeskApiClientLua& client() { return _client; }
    VeskApiRequestLua& request() { return _request; }

private:
    VeskApiClientLua _client;
    VeskApiRequestLua _request;
};

// A callback that does nothing once its screen is gone.
template <typename Screen, typename F>
VeskApiRequestLua::Callback weakCallback(const std::shared_ptr<Screen>& screen, F f) {
    return [weak = std::weak_ptr<Screen>(screen), f = std::move(f)](bool ok, const nlohmann::json& data) {
        if (auto s = weak.lock()) f(*s, ok, data);
    };
}

}  // namespace hall
