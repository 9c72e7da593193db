#include "hall/uibehave_3/core/VeskApiRequestLua.h"

#include <algorithm>
#include <limits>
#include <random>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/text/Codecs.h"
#include "hall/HallContext.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/common/HallServices.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "native/Runtime.h"

namespace hall {

using nlohmann::json;
using namespace HallEventType;

namespace {

bool isDecimal(const std::string& s) {
    return !s.empty() && s.size() <= 19 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A typed phone number as a whole decimal number: digits only, written as
// typed (all 11 of them, never through a 32-bit integer), leading zeros off.
std::optional<std::string> telNumber(const std::string& tel) {
    if (!isDecimal(tel)) return std::nullopt;
    const size_t first = tel.find_first_not_of('0');
    return first == std::string::npos ? "0" : tel.substr(first);
}

std::string textOf(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return std::to_string(v.get<int64_t>());
    return "";
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t pos = 0; (pos = text.find(from, pos)) != std::string::npos; pos += to.size()) {
        text.replace(pos, from.size(), to);
    }
    return text;
}

// True for an object answer whose "IsSuccess" is true.
bool succeeded(const json& data) {
    if (!data.is_object()) return false;
    const auto it = data.find("IsSuccess");
    return it != data.end() && it->is_boolean() && it->get<bool>();
}

// Every answer passes here first. An "IsSuccess" that is not true or false
// makes the answer malformed: logged and handed on as (false, nothing), so no
// handler keeps it and no screen reads the flag as the wrong type.
std::function<void(bool, const json&, const engine::HttpResponse&)> checked(
    std::function<void(bool, const json&)> answer, std::string path) {
    return
        [answer = std::move(answer), path = std::move(path)](bool ok, const json& data, const engine::HttpResponse&) {
            if (ok && data.is_object()) {
                if (const auto it = data.find("IsSuccess"); it != data.end() && !it->is_boolean()) {
                    engine::cclog("VeskApiRequest: the answer of " + path + " is malformed: its IsSuccess (" +
                                  it->type_name() + ") is not true or false");
                    return answer(false, nullptr);
                }
            }
            answer(ok, data);
        };
}

// A round-log cursor: a whole number from 0 up that fits in 64 bits.
std::optional<int64_t> roundCursor(const json& t) {
    if (t.is_number_unsigned()) {
        const auto u = t.get<uint64_t>();
        if (u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return static_cast<int64_t>(u);
        return std::nullopt;
    }
    if (t.is_number_integer() && t.get<int64_t>() >= 0) return t.get<int64_t>();
    return std::nullopt;
}

VeskApi* g_current = nullptr;

}  // namespace

VeskApiEnv VeskApiEnv::defaults() {
    auto rt = [] { return native::Runtime::current(); };
    VeskApiEnv e;
    e.GetUrl = [rt](int id) { return rt() ? rt()->configMgr().GetUrl(id, true) : std::string(); };
    e.GetAppId = [rt]() -> int64_t { return rt() ? rt()->configMgr().GetAppId() : 0; };
    e.GetGameId = [rt]() -> int64_t { return rt() ? rt()->configMgr().GetGameId() : 0; };
    e.GetId = [rt]() -> int64_t { return rt() ? rt()->myself().GetId() : 0; };
    e.GetSessionKey = [rt] { return rt() ? rt()->myself().GetSessionKey() : std::string(); };
    e.getAppChannel = [] { return HallContext::current() ? theHallServices().appChannel() : std::string("release"); };
    e.getSpm = [] { return std::string(); };
    e.getDeviceId = [rt] { return rt() ? rt()->appDelegate().getDeviceId() : std::string(); };
    e.getVersion = [rt] { return rt() ? rt()->appDelegate().getVersion() : std::string(); };
    e.GetAppVersion = [rt] {
        auto app = rt() ? rt()->plazaController().getPlazaAppInfo() : nullptr;
        return app ? app->GetAppVersion() : std::string();
    };
    e.GetAppName = [rt] { return rt() ? rt()->configMgr().GetAppName() : std::string(); };
    e.getSignInClassId = [] {
        if (!HallContext::current()) return json();
        const json& j = theConfigMgr().getSignInJson();
        return j.is_object() ? j.value("SignInClassId", json()) : json();
    };
    e.signConstant = [] { return std::string(); };
    e.percentile = [] {
        static std::mt19937 rng{std::random_device{}()};
        return std::uniform_int_distribution<int>(1, 100)(rng);
    };
    return e;
}

VeskApiRequestLua::VeskApiRequestLua(VeskApiClientLua& client, VeskApiEnv env, Delivery delivery)
    : _client(client), _env(std::move(env)), _delivery(std::move(delivery)) {
    _apiBase = _env.GetUrl(ConfigUrlIndex::CONFIG_URL_API_DOMAIN);
    _updateTemplate = _env.GetUrl(ConfigUrlIndex::CONFIG_URL_AUTOUPDATE_CHECK);
    if (!_apiBase.empty() && !VeskApiClientLua::isAllowedAddress(_apiBase)) {
        engine::cclog("VeskApiRequest: the API address " + engine::maskUrl(_apiBase) +
                      " is neither https nor loopback; every request to it is refused");
    }
}

std::string VeskApiRequestLua::buildParams(const Params& params) {
    std::string out;
    for (const auto& [name, value] : params) {
        if (!out.empty()) out += '&';
        out += GameClientLibUtil::encodeUrl(name) + "=" + GameClientLibUtil::encodeUrl(value);
    }
    return out;
}

std::string VeskApiRequestLua::getGlobalParam() const {
    return buildParams(
        {{"AppId", appId()}, {"GameId", gameId()}, {"Uid", uid()}, {"Key", key()}, {"Channel", _env.getAppChannel()}});
}

VeskApiRequestLua::Params VeskApiRequestLua::auth(const char* uidName, const char* keyName) const {
    return {{uidName, uid()}, {keyName, key()}};
}

VeskApiRequestLua::Answer VeskApiRequestLua::guarded(Answer answer) const {
    return [alive = std::weak_ptr<int>(_alive), answer = std::move(answer)](bool ok, const json& data) {
        if (!alive.expired()) answer(ok, data);
    };
}

void VeskApiRequestLua::get(const std::string& path, const Params& params, Answer answer, VeskResponseType type) {
    answer = guarded(std::move(answer));
    const std::string query = buildParams(params);
    _client.getDataFromUrl(_apiBase + path + (query.empty() ? "" : "?" + query), checked(std::move(answer), path),
                           type);
}

void VeskApiRequestLua::post(const std::string& path, const Params& params, Answer answer) {
    answer = guarded(std::move(answer));
    _client.postDataFromUrl(_apiBase + path, checked(std::move(answer), path), buildParams(params));
}

void VeskApiRequestLua::del(const std::string& path, const Params& params, Answer answer) {
    answer = guarded(std::move(answer));
    const std::string query = buildParams(params);
    _client.deleteDataFromUrl(_apiBase + path + (query.empty() ? "" : "?" + query), checked(std::move(answer), path));
}

void VeskApiRequestLua::deliver(int eventId, const HallEventArgs& args) {
    if (_delivery) {
        _delivery(eventId, args);
    } else if (HallContext::current()) {
        theHallEventMgr().sendUiHandler(eventId, args);
    }
}

VeskApiRequestLua::Answer VeskApiRequestLua::toEvent(int eventId) {
    return [this, eventId](bool ok, const json& data) { deliver(eventId, HallEventArgs::of(ok, data)); };
}

VeskApiRequestLua::Answer VeskApiRequestLua::toCallback(Callback callback) {
    return [callback = std::move(callback)](bool ok, const json& data) {
        if (callback) callback(ok, data);
    };
}

void VeskApiRequestLua::failLater(Answer answer) {
    answer = guarded(std::move(answer));
    engine::MainQueue::instance().post([answer = std::move(answer)] { answer(false, nullptr); });
}

// ---- Account, login and update check ----

void VeskApiRequestLua::requestGuestRegister(const std::string& clientKey) {
    post("/v2/User/Guest2",
         {{"ProductKey", gameId()}, {"ClientKey", clientKey}, {"Spm", _env.getSpm()}, {"AppId", appId()}},
         toEvent(EVENT_GUEST_REGISTER));
}

void VeskApiRequestLua::requestArithmeticValidateCode(const std::string& tel) {
    auto t = telNumber(tel);
    if (!t) return failLater(toEvent(EVENT_LOGIN_GET_ARITHMETIC_VAILDATE_CODE));
    get("/v2/Login/ArithmeticValidateCode", {{"Uid", uid()}, {"Key", key()}, {"AppId", appId()}, {"Tel", *t}},
        toEvent(EVENT_LOGIN_GET_ARITHMETIC_VAILDATE_CODE));
}

void VeskApiRequestLua::requestCheckArithmeticValidateCode(const std::string& tel, const std::string& code) {
    auto t = telNumber(tel);
    if (!t) return failLater(toEvent(EVENT_LOGIN_CHECK_ARITHMETIC_VAILDATE_CODE));
    post("/v2/Login/CheckArithmeticValidateCode",
         {{"Uid", uid()}, {"Key", key()}, {"AppId", appId()}, {"ValidateCode", code}, {"Tel", *t}},
         toEvent(EVENT_LOGIN_CHECK_ARITHMETIC_VAILDATE_CODE));
}

void VeskApiRequestLua::requestSmsValidateCode(const std::string& tel, const std::string& code) {
    auto t = telNumber(tel);
    if (!t) return failLater(toEvent(EVENT_LOGIN_CHECK_SMS_VERIFY_CODE));
    post("/v2/Login/SmsValidateCode",
         {{"Uid", uid()}, {"Key", key()}, {"AppId", appId()}, {"ValidateCode", code}, {"Tel", *t}},
         toEvent(EVENT_LOGIN_CHECK_SMS_VERIFY_CODE));
}

void VeskApiRequestLua::requestSMS(const std::string& tel, Callback callback) {
    post("/v2/Sms", {{"UserId", uid()}, {"SessionKey", key()}, {"Type", "1"}, {"Tel", tel}, {"AppId", appId()}},
         toCallback(std::move(callback)));
}

void VeskApiRequestLua::requestBindMobile(const std::string& code, const std::string& tel, Callback callback) {
    post("/v2/BindMobile", {{"UserId", uid()}, {"SessionKey", key()}, {"Code", code}, {"Tel", tel}, {"AppId", appId()}},
         toCallback(std::move(callback)));
}

void VeskApiRequestLua::requestGetBindMobile() {
    get("/v2/User/UserBindMobile", {{"Uid", uid()}, {"Key", key()}, {"AppId", appId()}},
        toEvent(EVENT_GET_BIND_MOBILE));
}

void VeskApiRequestLua::requestUpgradeAccountVerifyImg(Callback callback) {
    get("/v2/Code/ValidateCode", {{"uid", uid()}, {"key", key()}, {"AppId", appId()}}, toCallback(std::move(callback)));
}

void VeskApiRequestLua::requestValidateCode(const std::string& code, const std::string& tel, Callback callback) {
    post("/v2/Code/ValidateCode",
         {{"Uid", uid()}, {"Key", key()}, {"ValidateCode", code}, {"Tel", tel}, {"AppId", appId()}},
         toCallback(std::move(callback)));
}

void VeskApiRequestLua::requestGuestNormal(const std::string& userName, const std::string& password,
                                           const std::string& verifyCode, Callback callback) {
    post("/v2/user/GuestNormal",
         {{"Uid", uid()},
          {"Key", key()},
          {"UserName", userName},
          {"Password", password},
          {"VerifyCode", verifyCode},
          {"AppId", appId()}},
         toCallback(std::move(callback)));
}

void VeskApiRequestLua::requestRegisterInfo(const std::string& nickname, const std::string& password,
                                            const std::string& userName, int sex, Callback callback) {
    post("/user/Guest2Normal",
         {{"uid", uid()},
          {"key", key()},
          {"username", userName},
          {"AppId", appId()},
          {"password", password},
          {"nickname", nickname},
          {"sex", std::to_string(sex)}},
         [callback = std::move(callback)](bool ok, const json& data) {
             if (!callback) return;
             if (!ok) return callback(false, nullptr);
             callback(succeeded(data), data.is_object() ? data.value("Message", json()) : json());
         });
}

void VeskApiRequestLua::requestRandomNickName() {
    get("/v2/User/RandomNick", {{"Uid", uid()}, {"Key", key()}, {"AppId", appId()}}, toEvent(EVENT_RANDOM_NICK_NAME),
        VeskResponseType::STRING);
}

void VeskApiRequestLua::requestCheckAppUpdate() {
    std::string url = _updateTemplate;
    url = replaceAll(url, "$appversion$", GameClientLibUtil::encodeUrl(_env.getVersion() + "-" + _env.GetAppVersion()));
    url = replaceAll(url, "$app$", GameClientLibUtil::encodeUrl(_env.GetAppName()));
    url = replaceAll(url, "$channel$", GameClientLibUtil::encodeUrl(_env.getAppChannel()));
    url = replaceAll(url, "$percentile$", std::to_string(_env.percentile()));
    auto answer = toEvent(EVENT_CHECK_UPDATE);
    _client.getDataFromUrl(url, checked(answer, "the update check"));
}

// ---- Tasks, sign-in, lotteries, activity ----

void VeskApiRequestLua::requestTaskInfo(std::optional<int64_t> type) {
    Params p{{"AppId", appId()}, {"GameId", gameId()}};
    if (type) p.emplace_back("Type", std::to_string(*type));
    p.insert(p.end(), {{"Uid", uid()}, {"Key", key()}, {"Channel", _env.getAppChannel()}});
    const json asked = type ? json(*type) : json();
    get("/v2/UserTasks", p,
        [this, asked](bool ok, const json& data) { deliver(EVENT_TASK, HallEventArgs::of(ok, data, asked)); });
}

void VeskApiRequestLua::requestTaskReward(const std::string& taskId) {
    if (!isDecimal(taskId)) return failLater(toEvent(EVENT_TASK_REWARD));
    post("/v2/TaskReward/" + taskId, {{"Uid", uid()}, {"Key", key()}, {"AppId", appId()}}, toEvent(EVENT_TASK_REWARD));
}

void VeskApiRequestLua::requestOneKeyTaskCollection(std::optional<int64_t> type, std::optional<int64_t> game) {
    Params p{{"Uid", uid()}, {"Key", key()}, {"AppId", appId()}, {"GameId", game ? std::to_string(*game) : gameId()}};
    if (type) p.emplace_back("Type", std::to_string(*type));
    post("/v2/UserQuests", p, toEvent(EVENT_TASK_ONE_KEY_COLLECTION));
}

void VeskApiRequestLua::requestSignInInfo(Callback callback) {
    Answer deliverIt = callback ? toCallback(std::move(callback)) : toEvent(EVENT_SIGNININFO);
    const std::string classId = textOf(_env.getSignInClassId());
    if (!isDecimal(classId)) {
        engine::cclog("VeskApiRequest: the sign-in class \"" + classId + "\" is not a number");
        return failLater(deliverIt);
    }
    if (!isDecimal(uid())) return failLater(deliverIt);
    get("/v2/SignIn/ClassId/" + classId + "/UserId/" + uid(), {{"SessionKey", key()}, {"AppId", appId()}},
        [deliverIt](bool ok, const json& data) {
            if (ok && succeeded(data) && HallContext::current()) {
                theHallDataMgr().signInInfo = data;
            }
            deliverIt(ok, data);
        });
}

void VeskApiRequestLua::requestSingInDo(const std::string& classId) {
    if (!isDecimal(classId) || !isDecimal(uid())) return failLater(toEvent(EVENT_SIGNIN));
    post("/v2/SignIn/ClassId/" + classId + "/UserId/" + uid(), {{"SessionKey", key()}, {"AppId", appId()}},
         toEvent(EVENT_SIGNIN));
}

void VeskApiRequestLua::requestLotteryDrawResults(bool anonymous, std::optional<uint64_t> pageIndex,
                                                  std::optional<uint64_t> pageSize, std::optional<int64_t> lotteryId) {
    if (!lotteryId) return;
    Params p{{"LotteryId", std::to_string(*lotteryId)},
             {"PageSize", std::to_string(pageSize.value_or(20))},
             {"PageIndex", std::to_string(pageIndex.value_or(1))},
             {"AppId", appId()}};
    if (!anonymous) p.insert(p.end(), {{"Uid", uid()}, {"Key", key()}});
    get("/v2/Lottery/DrawResults", p, toEvent(EVENT_LOTTERY_DRAW_RESULT));
}

void VeskApiRequestLua::requestLottery(int64_t lotteryId) {
    post("/v2/Lottery/DrawResult",
         {{"Uid", uid()}, {"Key", key()}, {"LotteryId", std::to_string(lotteryId)}, {"AppId", appId()}},
         toEvent(EVENT_LOTTERY_BTN_CLICK));
}

void VeskApiRequestLua::requestLotteryFeeType(std::optional<int64_t> lotteryId) {
    if (!lotteryId) return;
    get("/v2/Activity/CurrentFeeValue", {{"LotteryId", std::to_string(*lotteryId)}}, toEvent(EVENT_LOTTERY_FEE_TYPE));
}

void VeskApiRequestLua::requestUserLoginInfo() {
    get("/v2/Login/UserInfo", {{"Uid", uid()}, {"Key", key()}, {"AppId", appId()}}, toEvent(EVENT_USER_LOGIN_INFO));
}

void VeskApiRequestLua::requestActivity1(int64_t type) {
    post("/v2/Activity/201708", {{"Uid", uid()}, {"Key", key()}, {"Type", std::to_string(type)}, {"AppId", appId()}},
         toEvent(EVENT_ACTIVITY_API_1));
}

void VeskApiRequestLua::requestCheckActivity1() {
    get("/v2/Activity/201708/Check", {{"Uid", uid()}, {"Key", key()}, {"AppId", appId()}},
        toEvent(EVENT_ACTIVITY_API_1_WHETHER_EXCHANGE));
}

// ---- Mail, ranks, invite codes ----

void VeskApiRequestLua::requestMailListDetail() {
    get("/v2/mails", {{"Uid", uid()}, {"Key", key()}, {"AppId", appId()}}, toEvent(EVENT_MAIL_LIST_DETAIL));
}

void VeskApiRequestLua::requestMailListDetele() {
    del("/v2/mails", {{"Uid", uid()}, {"Key", key()}, {"AppId", appId()}}, toEvent(EVENT_MAIL_LIST_DELETE));
}

void VeskApiRequestLua::requestMailListReceive() {
    post("/v2/MailAttachments", {{"Uid", uid()}, {"Key", key()}, {"AppId", appId()}}, toEvent(EVENT_MAIL_LIST_RECEIVE));
}

void VeskApiRequestLua::requestMailIdReceive(const std::string& mailId) {
    if (!isDecimal(mailId)) return failLater(toEvent(EVENT_MAIL_ID_RECEIVE));
    post("/v2/MailAttachment/" + mailId, {{"Uid", uid()}, {"Key", key()}, {"AppId", appId()}},
         toEvent(EVENT_MAIL_ID_RECEIVE));
}

void VeskApiRequestLua::requestMailIdRead(const std::string& mailId) {
    if (!isDecimal(mailId)) return failLater(toEvent(EVENT_MAIL_ID_READ));
    post("/v2/MailReaded/" + mailId, {{"Uid", uid()}, {"Key", key()}, {"AppId", appId()}}, toEvent(EVENT_MAIL_ID_READ));
}

void VeskApiRequestLua::requestMailListRead() {
    post("/v2/MailReadeds", {{"Uid", uid()}, {"Key", key()}, {"AppId", appId()}}, toEvent(EVENT_MAIL_LIST_READ));
}

void VeskApiRequestLua::requestMailReadeds() {
    post("/v2/MailReadeds", {{"Uid", uid()}, {"Key", key()}, {"AppId", appId()}}, [](bool, const json&) {});
}

void VeskApiRequestLua::requestMailIdDetail(const std::string& mailId) {
    if (!isDecimal(mailId)) return failLater(toEvent(EVENT_MAIL_ID_DETAIL));
    get("/v2/mail/mailid", {{"Uid", uid()}, {"Key", key()}, {"AppId", appId()}, {"MailId", mailId}},
        toEvent(EVENT_MAIL_ID_DETAIL));
}

void VeskApiRequestLua::requestMailIdDetele(const std::string& mailId) {
    if (!isDecimal(mailId)) return failLater(toEvent(EVENT_MAIL_ID_DELETE));
    del("/v2/mail/mailid", {{"Uid", uid()}, {"Key", key()}, {"AppId", appId()}, {"MailId", mailId}},
        toEvent(EVENT_MAIL_ID_DELETE));
}

void VeskApiRequestLua::requestGetMails(Callback callback) {
    get("/v2/mails", {{"Uid", uid()}, {"Key", key()}, {"AppId", appId()}}, toCallback(std::move(callback)));
}

void VeskApiRequestLua::requestMailAttachment(const std::string& mailId, Callback callback) {
    if (!isDecimal(mailId)) return failLater(toCallback(std::move(callback)));
    post("/v2/MailAttachment/" + mailId, {{"Uid", uid()}, {"Key", key()}, {"AppId", appId()}},
         toCallback(std::move(callback)));
}

void VeskApiRequestLua::requestUserVipRank() {
    get("/v2/Rank/UserVipRank", {{"uid", uid()}, {"key", key()}, {"AppId", appId()}, {"Spm", _env.getSpm()}},
        toEvent(EVENT_USER_VIP_RANK));
}

void VeskApiRequestLua::requestUserScoreRank() {
    get("/v2/Rank/UserScoreRank", {{"AppId", appId()}, {"GameId", gameId()}, {"Uid", uid()}, {"Key", key()}},
        toEvent(EVENT_RANK_USER_INTEGRAL));
}

void VeskApiRequestLua::requestGameWinRoundRank() {
    get("/v2/Rank/GameWinRoundRank", {{"uid", uid()}, {"key", key()}, {"AppId", appId()}},
        toEvent(EVENT_GAME_WIN_ROUND_RANK));
}

void VeskApiRequestLua::requestEditRBStatus(int64_t type, int64_t status, Callback callback) {
    post("/v2/Rank/EditRBStatus",
         {{"Uid", uid()},
          {"Key", key()},
          {"RBStatus", std::to_string(status)},
          {"Type", std::to_string(type)},
          {"AppId", appId()}},
         toCallback(std::move(callback)));
}

void VeskApiRequestLua::requestEditSignATure(const std::string& text, Callback callback) {
    post("/v2/Rank/EditSignATure", {{"Uid", uid()}, {"Key", key()}, {"SignATure", text}, {"AppId", appId()}},
         toCallback(std::move(callback)));
}

void VeskApiRequestLua::requestBindInviteCode(const std::string& code, Callback callback) {
    post("/v2/User/BindingInviteCode", {{"Uid", uid()}, {"Key", key()}, {"InviteCode", code}, {"AppId", appId()}},
         toCallback(std::move(callback)));
}

void VeskApiRequestLua::requestCheckBindInviteCode() {
    post("/v2/User/CheckBindingInviteCode", {{"Uid", uid()}, {"Key", key()}, {"AppId", appId()}},
         toEvent(EVENT_CHECK_BIND_INVITE_CODE));
}

// ---- Prizes and auctions ----

namespace {
// Page 1 and later pages go to different events; a page below 1 goes nowhere.
std::optional<int> pagedEvent(int64_t pageIndex, int first, int next) {
    if (pageIndex < 1) return std::nullopt;
    return pageIndex == 1 ? first : next;
}
}  // namespace

#define VESK_PAGED(NAME, METHOD, PATH, FIRST, NEXT)                     \
    void VeskApiRequestLua::NAME(int64_t pageIndex, int64_t pageSize) { \
        const auto ev = pagedEvent(pageIndex, FIRST, NEXT);             \
        METHOD(PATH,                                                    \
               {{"Uid", uid()},                                         \
                {"Key", key()},                                         \
                {"PageIndex", std::to_string(pageIndex)},               \
                {"PageSize", std::to_string(pageSize)},                 \
                {"AppId", appId()},                                     \
                {"PrizeExchangeType", "1"}},                            \
               ev ? toEvent(*ev) : Answer([](bool, const json&) {}));   \
    }
VESK_PAGED(requestAwardTicketList, get, "/v2/Prize/PrizeTemplateList", EVENT_AWARD_TICKET_LIST,
           EVENT_AWARD_TICKET_NEXT_LIST)
VESK_PAGED(requestPrizeList, post, "/v2/Prize/MyPrizeList", EVENT_PRIZE_LIST, EVENT_PRIZE_LIST_NEXT_LIST)
VESK_PAGED(requestAwardRecord, get, "/v2/Prize/PrizeExchangeLogList", EVENT_PRIZE_RECORD_LIST,
           EVENT_PRIZE_RECORD_NEXT_LIST)
#undef VESK_PAGED

void VeskApiRequestLua::requestAwardDetail(int64_t templateId) {
    post("/v2/Prize/PrizeTemplateDetail",
         {{"Uid", uid()}, {"Key", key()}, {"PrizeTemplateId", std::to_string(templateId)}, {"AppId", appId()}},
         toEvent(EVENT_EXCHANGE_AWARD_DETAIL));
}

void VeskApiRequestLua::requestPrizeDetail(int64_t prizeId) {
    post("/v2/Prize/PrizeDetail",
         {{"Uid", uid()}, {"Key", key()}, {"PrizeId", std::to_string(prizeId)}, {"AppId", appId()}},
         toEvent(EVENT_PRIZE_DETAIL));
}

namespace {
void addAddressee(VeskApiRequestLua::Params& p, const std::optional<std::string>& address,
                  const std::optional<std::string>& name, const std::optional<std::string>& tel) {
    if (!address || !name || !tel) return;
    p.insert(p.end(), {{"ReceiverAddress", *address}, {"ReceiverName", *name}, {"ContactTel", *tel}});
}
}  // namespace

void VeskApiRequestLua::requestAwardTicket2(int64_t templateId, std::optional<int64_t> amount,
                                            std::optional<std::string> address, std::optional<std::string> name,
                                            std::optional<std::string> tel) {
    Params p{{"Uid", uid()},
             {"Key", key()},
             {"PrizeTemplateId", std::to_string(templateId)},
             {"ExchangeAmount", std::to_string(amount.value_or(1))}};
    addAddressee(p, address, name, tel);
    p.emplace_back("AppId", appId());
    post("/v2/Prize/PrizeTicketExchange", p, toEvent(EVENT_AWARD_TICKET_EXCHANGE));
}

void VeskApiRequestLua::requestPrizeExchange(int64_t prizeId, std::optional<std::string> address,
                                             std::optional<std::string> name, std::optional<std::string> tel) {
    Params p{{"Uid", uid()}, {"Key", key()}, {"PrizeId", std::to_string(prizeId)}};
    addAddressee(p, address, name, tel);
    p.emplace_back("AppId", appId());
    post("/v2/Prize/PrizeExchange", p, toEvent(EVENT_PRIZE_ECHANGE));
}

void VeskApiRequestLua::requestAwardTicket(const std::string& id, Callback callback) {
    if (!isDecimal(id)) return failLater(toCallback(std::move(callback)));
    post("/v2/UserTicketReward/" + id, {{"Uid", uid()}, {"Key", key()}, {"Count", "1"}, {"AppId", appId()}},
         toCallback(std::move(callback)));
}

void VeskApiRequestLua::requestAuctionItemsOrder(const std::string& auctionCode) {
    get("/v2/Auction/AuctionItemsOrder",
        {{"uid", uid()}, {"key", key()}, {"AuctionCode", auctionCode}, {"AppId", appId()}},
        toEvent(EVENT_AUCTION_SEARCH));
}

void VeskApiRequestLua::requestAuctionItemsPackage() {
    get("/v2/Auction/UserAuctionItems", {{"uid", uid()}, {"key", key()}, {"AppId", appId()}},
        toEvent(EVENT_AUCTION_PACKAGE));
}

void VeskApiRequestLua::requestMineAuctionList() {
    get("/v2/Auction/MyAuctionItemsOrder", {{"uid", uid()}, {"key", key()}, {"AppId", appId()}},
        toEvent(EVENT_AUCTION_MINE_LIST));
}

void VeskApiRequestLua::requestAuctionItem(int64_t itemId, int64_t price, int64_t count, Callback callback) {
    post("/v2/Auction/ItemAuction",
         {{"Uid", uid()},
          {"Key", key()},
          {"ItemId", std::to_string(itemId)},
          {"Price", std::to_string(price)},
          {"AuctionCount", std::to_string(count)},
          {"AppId", appId()}},
         toCallback(std::move(callback)));
}

void VeskApiRequestLua::requestRevokeAuctionItem(int64_t auctionId, Callback callback) {
    post("/v2/Auction/ItemCancel",
         {{"Uid", uid()}, {"Key", key()}, {"AuctionId", std::to_string(auctionId)}, {"AppId", appId()}},
         toCallback(std::move(callback)));
}

void VeskApiRequestLua::requestAuctionBuyProps(int64_t auctionId, Callback callback) {
    post("/v2/Auction/BuyProps",
         {{"Uid", uid()}, {"Key", key()}, {"AuctionId", std::to_string(auctionId)}, {"AppId", appId()}},
         toCallback(std::move(callback)));
}

// ---- Orders, month card, relief fund, round logs ----

void VeskApiRequestLua::requestCreateOrder(int64_t rechargeId, const VeskPayPluginInfo& plugin, Callback callback) {
    post("/v2/Recharge/Order",
         {{"Uid", uid()},
          {"Key", key()},
          {"RechargeId", std::to_string(rechargeId)},
          {"AppId", appId()},
          {"Channel", plugin.name},
          {"platform", plugin.platform},
          {"OrderInfo", plugin.orderInfo}},
         toCallback(std::move(callback)));
}

void VeskApiRequestLua::requestUserPurchaseCountCheck(int64_t rechargeId) {
    post("/v2/Recharge/UserPurchaseCountCheck",
         {{"Uid", uid()}, {"Key", key()}, {"RechargeId", std::to_string(rechargeId)}, {"AppId", appId()}},
         toEvent(EVENT_CHECK_VIRGIN_RECHARGE));
}

void VeskApiRequestLua::requestMonthCardState() {
    get("/v2/UserRechargeData/MonthCard", {{"Uid", uid()}, {"Key", key()}, {"AppId", appId()}},
        toEvent(EVENT_MONTH_CARD_STATE));
}

void VeskApiRequestLua::requestMonthCardReceive() {
    post("/v2/UserRechargeData/MonthCard", {{"Uid", uid()}, {"Key", key()}, {"AppId", appId()}},
         toEvent(EVENT_MONTH_CARD_RECEIVE));
}

void VeskApiRequestLua::requestMonthCardList() {
    get("/v2/UserRechargeData/MonthCardList", {{"Uid", uid()}, {"Key", key()}, {"AppId", appId()}},
        toEvent(EVENT_MONTH_CARD_RECHARGE_LIST));
}

std::optional<std::string> VeskApiRequestLua::signKey() const {
    const std::string constant = _env.signConstant();
    if (constant.size() != 16) {
        engine::cclog("VeskApiRequest: no 16-character signing constant is set; the relief fund is not asked");
        return std::nullopt;
    }
    return engine::md5Hex(key() + constant);
}

VeskApiRequestLua::Params VeskApiRequestLua::signedParams(const std::string& sign) const {
    return {{"AppId", appId()},
            {"GameId", gameId()},
            {"Uid", uid()},
            {"Key", key()},
            {"Channel", _env.getAppChannel()},
            {"SignKey", sign},
            {"ClientKey", _env.getDeviceId()}};
}

void VeskApiRequestLua::requestGetReliefWealthInfo() {
    const auto sign = signKey();
    if (!sign) return;
    get("/v2/Game/ReliefWealth", signedParams(*sign), [this](bool ok, const json& data) {
        if (!ok || !data.is_object() || data.empty()) return;
        if (!succeeded(data) && !data.contains("Status")) return;
        if (HallContext::current()) theHallDataMgr().reliefWealthInfo = data;
        deliver(EVENT_GET_RELIEF_WEALTH_INFO, HallEventArgs::of(ok, data));
    });
}

void VeskApiRequestLua::requestGetReliefWealth() {
    const auto sign = signKey();
    if (!sign) return failLater(toEvent(EVENT_GET_RELIEF_WEALTH));
    post("/v2/Game/ReliefWealth", signedParams(*sign), [this](bool ok, const json& data) {
        if (ok && succeeded(data) && HallContext::current()) {
            theHallDataMgr().reliefWealthInfo = data;
        }
        deliver(EVENT_GET_RELIEF_WEALTH, HallEventArgs::of(ok, data));
    });
}

void VeskApiRequestLua::requestBoxRecordList(const std::vector<int64_t>& gameIds) {
    std::string ids;
    for (int64_t id : gameIds) ids += (ids.empty() ? "" : "&") + std::to_string(id);
    const int64_t cursor = HallContext::current() ? theHallDataMgr().lastRoundLog.value_or(0) : 0;
    get("/v2/GameBox/RoundLogs",
        {{"uid", uid()}, {"key", key()}, {"gameId", ids}, {"appId", appId()}, {"TimeStamp", std::to_string(cursor)}},
        [this](bool ok, const json& data) {
            bool malformed = false;
            if (ok && succeeded(data)) {
                // The cursor and the records move together: a cursor that is not
                // a whole number from 0 up, or records that are not a list,
                // would bring the same rounds back or drop them.
                const auto t = data.find("TimeStamp");
                const auto records = data.find("Data");
                const std::optional<int64_t> cursor = t == data.end() ? std::nullopt : roundCursor(*t);
                const bool cursorOk = t == data.end() || cursor;
                const bool recordsOk = records == data.end() || records->is_array();
                if (!cursorOk || !recordsOk) {
                    engine::cclog(
                        std::string("VeskApiRequest: the round log answer is malformed: ") +
                        (recordsOk ? "its TimeStamp is not a whole number from 0 up" : "its Data is not a list"));
                    malformed = true;
                } else if (HallContext::current()) {
                    HallDataMgr& d = theHallDataMgr();
                    if (cursor) d.lastRoundLog = *cursor;
                    if (!d.gameBoxRecordList.is_array()) d.gameBoxRecordList = json::array();
                    if (records != data.end()) {
                        for (auto it = records->rbegin(); it != records->rend(); ++it)
                            d.gameBoxRecordList.push_back(*it);
                    }
                }
            }
            deliver(EVENT_BOX_RECORD_LIST, HallEventArgs::of(ok && !malformed));
        });
}

// ---- Globals ----

VeskApi::VeskApi(VeskApiEnv env, engine::HttpClient* http, VeskApiRequestLua::Delivery delivery)
    : _client(http), _request(_client, std::move(env), std::move(delivery)), _previous(g_current) {
    g_current = this;
}

VeskApi::~VeskApi() {
    if (g_current == this) g_current = _previous;
}

VeskApi* VeskApi::current() {
    return g_current;
}

VeskApiClientLua& theVeskApiClientLua() {
    if (!g_current) throw std::logic_error("theVeskApiClientLua: the web API globals are not made");
    return g_current->client();
}

VeskApiRequestLua& theVeskApiRequestLua() {
    if (!g_current) throw std::logic_error("theVeskApiRequestLua: the web API globals are not made");
    return g_current->request();
}

namespace {
// The modules hand out the live globals as owning references: a holder keeps
// them alive past the hall context instead of pointing at freed tables.
std::shared_ptr<VeskApi> sharedApi() {
    if (!g_current) throw std::logic_error("the web API globals are not made");
    auto api = g_current->weak_from_this().lock();
    if (!api) throw std::logic_error("the web API globals in use are not shared, so no module can hold them");
    return api;
}
}  // namespace

VESK_REGISTER_MODULE("hall.uibehave_3.core.VeskApiClientLua", VeskApiClientLua, [](const engine::ModuleArgs&) {
    auto api = sharedApi();
    return std::shared_ptr<VeskApiClientLua>(api, &api->client());
});
VESK_REGISTER_MODULE("hall.uibehave_3.core.VeskApiRequestLua", VeskApiRequestLua, [](const engine::ModuleArgs&) {
    auto api = sharedApi();
    return std::shared_ptr<VeskApiRequestLua>(api, &api->request());
});

}  // namespace hall
