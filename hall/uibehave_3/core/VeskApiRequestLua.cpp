/*
 * Turns the hall's web operations into requests and routes their answers back. A request method
 * hands named values to send, which takes the request's row from native::webRequest, fills its
 * parameters from those values or from the environment, and passes the result to the client
 * through transmit. The answer comes back through checked, then guarded, then the method's own
 * handler, which calls the caller's callback or delivers a hall event. A request that cannot be
 * built answers through failLater, on a later turn of the main queue. Some answers are also kept
 * in HallDataMgr before they are announced. The end of the file gives access to the shared client
 * and table.
 */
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
#include "hall/services/HallServices.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "native/Runtime.h"
#include "native/WebApiTable.h"

namespace hall {

using nlohmann::json;
using namespace HallEventType;
using native::WebApi;

namespace {

// Accepts 1 to 19 ASCII digits and nothing else, so an empty text, a sign, a space or a slash is
// refused. Nineteen digits is the width of the largest int64_t. The test is on the text only;
// nothing is converted.
bool isDecimal(const std::string& s) {
    return !s.empty() && s.size() <= 19 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A typed phone number as a whole decimal number: digits only, written as
// typed (all 11 of them, never through a 32-bit integer), leading zeros off.
std::optional<std::string> telNumber(const std::string& tel) {
    if (!isDecimal(tel)) return std::nullopt;
    // "00138" has its first other digit at index 2 and becomes "138". A text of zeros alone has
    // none, and is sent as "0" rather than as an empty value.
    const size_t first = tel.find_first_not_of('0');
    return first == std::string::npos ? "0" : tel.substr(first);
}

// Reads an id that may be configured as text or as a whole number. Anything else, null and
// fractions included, becomes an empty text, which isDecimal then refuses in requestSignInInfo.
std::string textOf(const json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return std::to_string(v.get<int64_t>());
    return "";
}

// Replaces from left to right and resumes behind the inserted text, so a replacement that itself
// contains the placeholder is not expanded again. "a{X}b{X}" with "7" becomes "a7b{X}", the search
// goes on at index 2, and the result is "a7b7". The text to look for must not be empty, because an
// empty one matches at every position and the loop would not end.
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
    // The type is tested before the read because get<bool>() throws on another type. A missing
    // flag counts as no success.
    return it != data.end() && it->is_boolean() && it->get<bool>();
}

// Every answer passes here first. An "IsSuccess" that is not true or false
// makes the answer malformed: logged and handed on as (false, nothing), so no
// handler keeps it and no screen reads the flag as the wrong type.
std::function<void(bool, const json&, const engine::HttpResponse&)> checked(
    std::function<void(bool, const json&)> answer, std::string path) {
    return
        [answer = std::move(answer), path = std::move(path)](bool ok, const json& data, const engine::HttpResponse&) {
            // Only a present flag of the wrong type is caught here. Arrays, plain text, objects
            // without the flag and refusals with a false flag go through unchanged with ok still
            // true, so a handler that cares about the refusal must call succeeded itself.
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
    // The JSON parser stores whole numbers from 0 up as unsigned, and is_number_integer is true
    // for those too, so this case has to come first. The limit is compared before the cast, since
    // a larger value would turn negative.
    if (t.is_number_unsigned()) {
        const auto u = t.get<uint64_t>();
        if (u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return static_cast<int64_t>(u);
        return std::nullopt;
    }
    // Reached by signed values only. Negative numbers, fractions such as 5.0 and texts such as "5"
    // give no cursor.
    if (t.is_number_integer() && t.get<int64_t>() >= 0) return t.get<int64_t>();
    return std::nullopt;
}

}  // namespace

// Builds the environment used in the running program. The getters look up the runtime at each call
// instead of keeping a pointer to it, so they may be created before it and outlive it; without a
// runtime they give an empty text or 0.
VeskApiEnv VeskApiEnv::defaults() {
    auto rt = [] { return native::Runtime::current(); };
    VeskApiEnv e;
    e.GetUrl = [rt](int id) { return rt() ? rt()->configMgr().GetUrl(id, true) : std::string(); };
    e.GetAppId = [rt]() -> int64_t { return rt() ? rt()->configMgr().GetAppId() : 0; };
    e.GetGameId = [rt]() -> int64_t { return rt() ? rt()->configMgr().GetGameId() : 0; };
    e.GetId = [rt]() -> int64_t { return rt() ? rt()->myself().GetId() : 0; };
    e.GetSessionKey = [rt] { return rt() ? rt()->myself().GetSessionKey() : std::string(); };
    // The channel comes from the hall services, which need a hall context; before there is one,
    // "release" is used.
    e.getAppChannel = [] { return HallContext::current() ? theHallServices().appChannel() : std::string("release"); };
    e.getSpm = [] { return std::string(); };
    e.getDeviceId = [rt] { return rt() ? rt()->appDelegate().getDeviceId() : std::string(); };
    e.getVersion = [rt] { return rt() ? rt()->appDelegate().getVersion() : std::string(); };
    e.GetAppVersion = [rt] {
        // The app info can be null even when the runtime exists, so it is tested separately.
        auto app = rt() ? rt()->plazaController().getPlazaAppInfo() : nullptr;
        return app ? app->GetAppVersion() : std::string();
    };
    e.GetAppName = [rt] { return rt() ? rt()->configMgr().GetAppName() : std::string(); };
    e.getSignInClassId = [] {
        if (!HallContext::current()) return json();
        const json& j = theConfigMgr().getSignInJson();
        // value() throws on anything but an object, hence the test first. The null given otherwise
        // makes requestSignInInfo fail with a log line instead of sending a request.
        return j.is_object() ? j.value("SignInClassId", json()) : json();
    };
    e.signConstant = [] { return std::string(); };
    // The table's own generator: copies of the table draw from one sequence.
    e.percentile = [rng = std::make_shared<std::mt19937>(std::random_device{}())] {
        // Both ends are included: the result runs from 1 to 100 and is never 0.
        return std::uniform_int_distribution<int>(1, 100)(*rng);
    };
    return e;
}

VeskApiRequestLua::VeskApiRequestLua(VeskApiClientLua& client, VeskApiEnv env, Delivery delivery)
    : _client(client), _env(std::move(env)), _delivery(std::move(delivery)) {
    // Both addresses are read once, here. A later change of the configuration does not reach this
    // table; a new one has to be made for it.
    _apiBase = _env.GetUrl(ConfigUrlIndex::CONFIG_URL_API_DOMAIN);
    _updateTemplate = _env.GetUrl(ConfigUrlIndex::CONFIG_URL_AUTOUPDATE_CHECK);
    // This only leaves one early log line. The refusal itself happens in the client's send for
    // each request, which then answers with ok false. An empty address is not reported here.
    if (!_apiBase.empty() && !VeskApiClientLua::isAllowedAddress(_apiBase)) {
        engine::cclog("VeskApiRequest: the API address " + engine::maskUrl(_apiBase) +
                      " is neither https nor loopback; every request to it is refused");
    }
}

// Joins the pairs in the order given, with name and value both encoded: {A, 1} and {B, 2} become
// "A=1&B=2". An empty list gives an empty text, on which transmit relies to leave out the question
// mark.
std::string VeskApiRequestLua::buildParams(const Params& params) {
    std::string out;
    for (const auto& [name, value] : params) {
        if (!out.empty()) out += '&';
        out += GameClientLibUtil::encodeUrl(name) + "=" + GameClientLibUtil::encodeUrl(value);
    }
    return out;
}

// The identity parameters as one query text. The result holds the session key, so it must not be
// written to a log as it stands.
std::string VeskApiRequestLua::getGlobalParam() const {
    return buildParams(
        {{"AppId", appId()}, {"GameId", gameId()}, {"Uid", uid()}, {"Key", key()}, {"Channel", _env.getAppChannel()}});
}

// Wraps an answer so that it is dropped once this table is gone. The handlers capture a bare this,
// and the weak reference to _alive is what keeps them from running on a destroyed object. A
// caller's callback is dropped in the same way, so it may never be called if the table goes first.
VeskApiRequestLua::Answer VeskApiRequestLua::guarded(Answer answer) const {
    return [alive = std::weak_ptr<int>(_alive), answer = std::move(answer)](bool ok, const json& data) {
        if (!alive.expired()) answer(ok, data);
    };
}

// Gives the value a parameter has when the caller supplies none. Arg and SignKey have no source in
// the environment, so they leave the switch and throw; send catches that and turns it into a
// failed answer.
std::string VeskApiRequestLua::sourced(const native::WebParam& p) const {
    using S = native::WebSource;
    switch (p.source) {
        case S::UserId:
            return uid();
        case S::SessionKey:
            return key();
        case S::AppId:
            return appId();
        case S::GameId:
            return gameId();
        case S::Channel:
            return _env.getAppChannel();
        case S::Spm:
            return _env.getSpm();
        case S::DeviceId:
            return _env.getDeviceId();
        case S::Fixed:
            return p.fixed;
        case S::Arg:
        case S::SignKey:
            break;
    }
    throw std::logic_error("the caller gives no value for " + p.name);
}

std::optional<std::string> VeskApiRequestLua::valueOf(const native::WebParam& p, const Values& values) const {
    // The caller's values win over the parameter's own source. An entry holding nullopt also
    // counts as found and means "leave this parameter out", which is different from having no
    // entry at all.
    for (const auto& [name, value] : values) {
        if (name == p.name) return value;
    }
    // Only an optional argument may be silently absent. An optional parameter with another source,
    // such as the channel, is still filled from the environment.
    if (p.source == native::WebSource::Arg && p.optional) return std::nullopt;
    return sourced(p);
}

// Builds one request from its row and sends it. The row decides which parameters go out and in
// which order; a value whose name the row does not know is ignored without a log line. Whatever
// goes wrong while building ends in one failed answer, never in an exception for the caller.
void VeskApiRequestLua::send(WebApi id, const Values& values, Answer answer, VeskResponseType type) {
    const native::WebRequest& r = native::webRequest(id);
    std::string path = r.path;
    Params params;
    try {
        for (const auto& pv : r.pathValues) {
            // A path value is a decimal number, or the path would change.
            const auto v = valueOf(pv, values);
            // With a path part "{Id}", the value "12" is put in, while "12/3" or an empty text
            // ends the request here before anything is sent.
            if (!v || !isDecimal(*v)) return failLater(std::move(answer));
            path = replaceAll(path, "{" + pv.name + "}", *v);
        }
        for (const auto& p : r.params) {
            // A nullopt is accepted only for an optional parameter. For a required one it is an
            // error in the calling method, and the request is not sent with a gap in it.
            if (auto v = valueOf(p, values))
                params.emplace_back(p.name, *v);
            else if (!p.optional)
                throw std::logic_error("no value for " + p.name);
        }
    } catch (const std::logic_error& e) {
        // The answer has not been moved from at this point, because the moves stand only in return
        // statements, so it can still be used to report the failure. The log shows the path with
        // its placeholders, not the values.
        engine::cclog("VeskApiRequest: cannot build " + r.path + ": " + e.what());
        return failLater(std::move(answer));
    }
    // The check stands outside the guard, so a malformed answer is logged even when the table is
    // already gone and the handler no longer runs.
    transmit(r.method, path, params, checked(guarded(std::move(answer)), path), type);
}

// Sends the parameters as the body of a POST and as the query of the other methods. The response
// type reaches only the GET call; answers to POST and DELETE are decoded as JSON. A method name
// other than POST and DELETE is sent as GET.
void VeskApiRequestLua::transmit(const std::string& method, const std::string& path, const Params& params,
                                 VeskApiClientLua::Callback done, VeskResponseType type) {
    const std::string text = buildParams(params);
    if (method == "POST") return _client.postDataFromUrl(_apiBase + path, std::move(done), text);
    const std::string url = _apiBase + path + (text.empty() ? "" : "?" + text);
    if (method == "DELETE") return _client.deleteDataFromUrl(url, std::move(done));
    _client.getDataFromUrl(url, std::move(done), type);
}

// A delivery function given at construction replaces the hall's event manager entirely. With
// neither that function nor a hall context the event is dropped.
void VeskApiRequestLua::deliver(int eventId, const HallEventArgs& args) {
    if (_delivery) {
        _delivery(eventId, args);
    } else if (HallContext::current()) {
        theHallEventMgr().sendUiHandler(eventId, args);
    }
}

// The returned handler holds a bare this, so it must pass through guarded before it is kept for
// later. send and failLater do that themselves; a direct call to the client has to do it by hand,
// as requestCheckAppUpdate does.
VeskApiRequestLua::Answer VeskApiRequestLua::toEvent(int eventId) {
    return [this, eventId](bool ok, const json& data) { deliver(eventId, HallEventArgs::of(ok, data)); };
}

VeskApiRequestLua::Answer VeskApiRequestLua::toCallback(Callback callback) {
    return [callback = std::move(callback)](bool ok, const json& data) {
        // Callers may pass an empty callback when they don't need the answer; calling an empty
        // std::function would throw.
        if (callback) callback(ok, data);
    };
}

// Reports a failure without a request. It is posted rather than called at once, so the caller sees
// the answer only after its own call has returned, just as with a request that was sent. The
// answer is guarded here, so callers pass it in plain.
void VeskApiRequestLua::failLater(Answer answer) {
    answer = guarded(std::move(answer));
    engine::MainQueue::instance().post([answer = std::move(answer)] { answer(false, nullptr); });
}

// ---- Account, login and update check ----

void VeskApiRequestLua::requestGuestRegister(const std::string& clientKey) {
    send(WebApi::GuestRegister, {{"ClientKey", clientKey}}, toEvent(EVENT_GUEST_REGISTER));
}

void VeskApiRequestLua::requestArithmeticValidateCode(const std::string& tel) {
    auto t = telNumber(tel);
    // A number with a space or a plus sign is not sent. The screen gets the same event as for a
    // failed request, so it needs no separate handling.
    if (!t) return failLater(toEvent(EVENT_LOGIN_GET_ARITHMETIC_VAILDATE_CODE));
    send(WebApi::ArithmeticCaptcha, {{"Tel", *t}}, toEvent(EVENT_LOGIN_GET_ARITHMETIC_VAILDATE_CODE));
}

void VeskApiRequestLua::requestCheckArithmeticValidateCode(const std::string& tel, const std::string& code) {
    auto t = telNumber(tel);
    if (!t) return failLater(toEvent(EVENT_LOGIN_CHECK_ARITHMETIC_VAILDATE_CODE));
    send(WebApi::ArithmeticCheck, {{"ValidateCode", code}, {"Tel", *t}},
         toEvent(EVENT_LOGIN_CHECK_ARITHMETIC_VAILDATE_CODE));
}

void VeskApiRequestLua::requestSmsValidateCode(const std::string& tel, const std::string& code) {
    auto t = telNumber(tel);
    if (!t) return failLater(toEvent(EVENT_LOGIN_CHECK_SMS_VERIFY_CODE));
    send(WebApi::SmsLogin, {{"ValidateCode", code}, {"Tel", *t}}, toEvent(EVENT_LOGIN_CHECK_SMS_VERIFY_CODE));
}

void VeskApiRequestLua::requestSMS(const std::string& tel, Callback callback) {
    // Unlike in the login requests above, the number goes out exactly as given, leading zeros
    // included.
    send(WebApi::Sms, {{"Tel", tel}}, toCallback(std::move(callback)));
}

void VeskApiRequestLua::requestBindMobile(const std::string& code, const std::string& tel, Callback callback) {
    send(WebApi::BindMobile, {{"Code", code}, {"Tel", tel}}, toCallback(std::move(callback)));
}

void VeskApiRequestLua::requestGetBindMobile() {
    send(WebApi::BoundMobile, {}, toEvent(EVENT_GET_BIND_MOBILE));
}

void VeskApiRequestLua::requestUpgradeAccountVerifyImg(Callback callback) {
    send(WebApi::UpgradeCaptcha, {}, toCallback(std::move(callback)));
}

void VeskApiRequestLua::requestValidateCode(const std::string& code, const std::string& tel, Callback callback) {
    send(WebApi::UpgradeCaptchaCheck, {{"ValidateCode", code}, {"Tel", tel}}, toCallback(std::move(callback)));
}

void VeskApiRequestLua::requestGuestNormal(const std::string& userName, const std::string& password,
                                           const std::string& verifyCode, Callback callback) {
    send(WebApi::GuestUpgrade, {{"UserName", userName}, {"Password", password}, {"VerifyCode", verifyCode}},
         toCallback(std::move(callback)));
}

void VeskApiRequestLua::requestRegisterInfo(const std::string& nickname, const std::string& password,
                                            const std::string& userName, int sex, Callback callback) {
    // The callback gets something different here: its flag is the server's IsSuccess, and its data
    // is only the Message, or null when there is none. {"IsSuccess": false, "Message": "taken"}
    // arrives as (false, "taken"), and a failed exchange as (false, null).
    send(WebApi::RegisterInfo,
         {{"username", userName}, {"password", password}, {"nickname", nickname}, {"sex", std::to_string(sex)}},
         [callback = std::move(callback)](bool ok, const json& data) {
             if (!callback) return;
             if (!ok) return callback(false, nullptr);
             callback(succeeded(data), data.is_object() ? data.value("Message", json()) : json());
         });
}

void VeskApiRequestLua::requestRandomNickName() {
    // Asked for as text, so the answer reaches the event as a JSON string and a bare name is not
    // refused for not being JSON.
    send(WebApi::RandomNick, {}, toEvent(EVENT_RANDOM_NICK_NAME), VeskResponseType::STRING);
}

// The address comes from the configured template, not from the request rows, so send is bypassed
// and its check and guard are applied here. Versions "1.2" and "3.4" fill $appversion$ as
// "1.2-3.4" before encoding.
void VeskApiRequestLua::requestCheckAppUpdate() {
    std::string url = _updateTemplate;
    url = replaceAll(url, "$appversion$", GameClientLibUtil::encodeUrl(_env.getVersion() + "-" + _env.GetAppVersion()));
    url = replaceAll(url, "$app$", GameClientLibUtil::encodeUrl(_env.GetAppName()));
    url = replaceAll(url, "$channel$", GameClientLibUtil::encodeUrl(_env.getAppChannel()));
    // Drawn anew for each check, so the same client can send a different number the next time.
    url = replaceAll(url, "$percentile$", std::to_string(_env.percentile()));
    // Guarded like every other request: the answer may come after this table is gone.
    _client.getDataFromUrl(url, checked(guarded(toEvent(EVENT_CHECK_UPDATE)), "the update check"));
}

// ---- Tasks, sign-in, lotteries, activity ----

void VeskApiRequestLua::requestTaskInfo(std::optional<int64_t> type) {
    // The type asked for travels with the event, null when there was none, so a listener can tell
    // which of several pending lists has arrived.
    const json asked = type ? json(*type) : json();
    send(WebApi::TaskList, {{"Type", type ? std::optional(std::to_string(*type)) : std::nullopt}},
         [this, asked](bool ok, const json& data) { deliver(EVENT_TASK, HallEventArgs::of(ok, data, asked)); });
}

void VeskApiRequestLua::requestTaskReward(const std::string& taskId) {
    send(WebApi::TaskReward, {{"TaskId", taskId}}, toEvent(EVENT_TASK_REWARD));
}

void VeskApiRequestLua::requestOneKeyTaskCollection(std::optional<int64_t> type, std::optional<int64_t> game) {
    Values v{{"Type", type ? std::optional(std::to_string(*type)) : std::nullopt}};
    // The game is added only when given. An entry with nullopt would suppress the parameter, while
    // no entry lets valueOf use the source named in the request's row.
    if (game) v.emplace_back("GameId", std::to_string(*game));
    send(WebApi::TaskCollectAll, v, toEvent(EVENT_TASK_ONE_KEY_COLLECTION));
}

void VeskApiRequestLua::requestSignInInfo(Callback callback) {
    // A given callback takes the place of the event; listeners of EVENT_SIGNININFO hear nothing of
    // that request.
    Answer deliverIt = callback ? toCallback(std::move(callback)) : toEvent(EVENT_SIGNININFO);
    const std::string classId = textOf(_env.getSignInClassId());
    // send checks only path values for digits, so a class id that travels as a parameter is
    // checked here.
    if (!isDecimal(classId)) {
        engine::cclog("VeskApiRequest: the sign-in class \"" + classId + "\" is not a number");
        return failLater(deliverIt);
    }
    send(WebApi::SignInInfo, {{"ClassId", classId}}, [deliverIt](bool ok, const json& data) {
        // Stored before the answer is passed on, so a listener that reads HallDataMgr finds the
        // new state. A refused or failed answer leaves the old one in place. The context is looked
        // up now because it may have gone since the request was sent.
        if (ok && succeeded(data) && HallContext::current()) {
            theHallDataMgr().signInInfo = data;
        }
        deliverIt(ok, data);
    });
}

void VeskApiRequestLua::requestSingInDo(const std::string& classId) {
    send(WebApi::SignInDo, {{"ClassId", classId}}, toEvent(EVENT_SIGNIN));
}

void VeskApiRequestLua::requestLotteryDrawResults(bool anonymous, std::optional<uint64_t> pageIndex,
                                                  std::optional<uint64_t> pageSize, std::optional<int64_t> lotteryId) {
    // Without a lottery nothing is sent and no event follows, so a screen must not wait for one.
    if (!lotteryId) return;
    Values v{{"LotteryId", std::to_string(*lotteryId)},
             {"PageSize", std::to_string(pageSize.value_or(20))},
             {"PageIndex", std::to_string(pageIndex.value_or(1))}};
    // The nullopt entries take the user id and session key out of the request, where valueOf would
    // otherwise fill them from the signed-in user. This works only while the row marks both as
    // optional.
    if (anonymous) v.insert(v.end(), {{"Uid", std::nullopt}, {"Key", std::nullopt}});
    send(WebApi::DrawResults, v, toEvent(EVENT_LOTTERY_DRAW_RESULT));
}

void VeskApiRequestLua::requestLottery(int64_t lotteryId) {
    send(WebApi::Draw, {{"LotteryId", std::to_string(lotteryId)}}, toEvent(EVENT_LOTTERY_BTN_CLICK));
}

void VeskApiRequestLua::requestLotteryFeeType(std::optional<int64_t> lotteryId) {
    // As for the draw results, no lottery means no request and no event.
    if (!lotteryId) return;
    send(WebApi::LotteryFee, {{"LotteryId", std::to_string(*lotteryId)}}, toEvent(EVENT_LOTTERY_FEE_TYPE));
}

void VeskApiRequestLua::requestUserLoginInfo() {
    send(WebApi::LoginInfo, {}, toEvent(EVENT_USER_LOGIN_INFO));
}

void VeskApiRequestLua::requestActivity1(int64_t type) {
    send(WebApi::Activity, {{"Type", std::to_string(type)}}, toEvent(EVENT_ACTIVITY_API_1));
}

void VeskApiRequestLua::requestCheckActivity1() {
    send(WebApi::ActivityCheck, {}, toEvent(EVENT_ACTIVITY_API_1_WHETHER_EXCHANGE));
}

// ---- Mail, ranks, invite codes ----

void VeskApiRequestLua::requestMailListDetail() {
    send(WebApi::MailList, {}, toEvent(EVENT_MAIL_LIST_DETAIL));
}

void VeskApiRequestLua::requestMailListDetele() {
    send(WebApi::MailListDelete, {}, toEvent(EVENT_MAIL_LIST_DELETE));
}

void VeskApiRequestLua::requestMailListReceive() {
    send(WebApi::MailAttachments, {}, toEvent(EVENT_MAIL_LIST_RECEIVE));
}

void VeskApiRequestLua::requestMailIdReceive(const std::string& mailId) {
    send(WebApi::MailAttachment, {{"MailId", mailId}}, toEvent(EVENT_MAIL_ID_RECEIVE));
}

void VeskApiRequestLua::requestMailIdRead(const std::string& mailId) {
    send(WebApi::MailRead, {{"MailId", mailId}}, toEvent(EVENT_MAIL_ID_READ));
}

void VeskApiRequestLua::requestMailListRead() {
    send(WebApi::MailReadAll, {}, toEvent(EVENT_MAIL_LIST_READ));
}

void VeskApiRequestLua::requestMailReadeds() {
    // The same request as requestMailListRead, but the answer is thrown away and no screen is
    // told.
    send(WebApi::MailReadAll, {}, [](bool, const json&) {});
}

void VeskApiRequestLua::requestMailIdDetail(const std::string& mailId) {
    // A query value, but checked as strictly as a path value: it names one mail.
    if (!isDecimal(mailId)) return failLater(toEvent(EVENT_MAIL_ID_DETAIL));
    send(WebApi::MailDetail, {{"MailId", mailId}}, toEvent(EVENT_MAIL_ID_DETAIL));
}

void VeskApiRequestLua::requestMailIdDetele(const std::string& mailId) {
    // Refused before sending, with the failure on the same event a sent request would use, so the
    // screen has one place to handle both.
    if (!isDecimal(mailId)) return failLater(toEvent(EVENT_MAIL_ID_DELETE));
    send(WebApi::MailDelete, {{"MailId", mailId}}, toEvent(EVENT_MAIL_ID_DELETE));
}

void VeskApiRequestLua::requestGetMails(Callback callback) {
    // The same list as in requestMailListDetail, but for one caller: the event is not raised.
    send(WebApi::MailList, {}, toCallback(std::move(callback)));
}

void VeskApiRequestLua::requestMailAttachment(const std::string& mailId, Callback callback) {
    send(WebApi::MailAttachment, {{"MailId", mailId}}, toCallback(std::move(callback)));
}

void VeskApiRequestLua::requestUserVipRank() {
    send(WebApi::VipRank, {}, toEvent(EVENT_USER_VIP_RANK));
}

void VeskApiRequestLua::requestUserScoreRank() {
    send(WebApi::ScoreRank, {}, toEvent(EVENT_RANK_USER_INTEGRAL));
}

void VeskApiRequestLua::requestGameWinRoundRank() {
    send(WebApi::WinRoundRank, {}, toEvent(EVENT_GAME_WIN_ROUND_RANK));
}

void VeskApiRequestLua::requestEditRBStatus(int64_t type, int64_t status, Callback callback) {
    send(WebApi::EditRankStatus, {{"RBStatus", std::to_string(status)}, {"Type", std::to_string(type)}},
         toCallback(std::move(callback)));
}

void VeskApiRequestLua::requestEditSignATure(const std::string& text, Callback callback) {
    send(WebApi::EditMotto, {{"SignATure", text}}, toCallback(std::move(callback)));
}

void VeskApiRequestLua::requestBindInviteCode(const std::string& code, Callback callback) {
    send(WebApi::BindInviteCode, {{"InviteCode", code}}, toCallback(std::move(callback)));
}

void VeskApiRequestLua::requestCheckBindInviteCode() {
    send(WebApi::CheckInviteCode, {}, toEvent(EVENT_CHECK_BIND_INVITE_CODE));
}

// ---- Prizes and auctions ----

namespace {
// Page 1 and later pages go to different events; a page below 1 goes nowhere.
std::optional<int> pagedEvent(int64_t pageIndex, int first, int next) {
    if (pageIndex < 1) return std::nullopt;
    return pageIndex == 1 ? first : next;
}
}  // namespace

// Shared by the paged lists. Page 1 raises the first event, so a screen can start its list afresh,
// and page 3, say, raises the next event. A callback takes the place of both.
void VeskApiRequestLua::sendPage(WebApi id, int64_t pageIndex, int64_t pageSize, int first, int next,
                                 Callback callback) {
    const auto ev = pagedEvent(pageIndex, first, next);
    // A page below 1 without a callback is still requested, but its answer goes nowhere.
    Answer answer = callback ? toCallback(std::move(callback)) : (ev ? toEvent(*ev) : Answer([](bool, const json&) {}));
    send(id, {{"PageIndex", std::to_string(pageIndex)}, {"PageSize", std::to_string(pageSize)}}, std::move(answer));
}

void VeskApiRequestLua::requestAwardTicketList(int64_t pageIndex, int64_t pageSize, Callback callback) {
    sendPage(WebApi::PrizeCatalogue, pageIndex, pageSize, EVENT_AWARD_TICKET_LIST, EVENT_AWARD_TICKET_NEXT_LIST,
             std::move(callback));
}

void VeskApiRequestLua::requestPrizeList(int64_t pageIndex, int64_t pageSize, Callback callback) {
    sendPage(WebApi::MyPrizes, pageIndex, pageSize, EVENT_PRIZE_LIST, EVENT_PRIZE_LIST_NEXT_LIST, std::move(callback));
}

void VeskApiRequestLua::requestAwardRecord(int64_t pageIndex, int64_t pageSize, Callback callback) {
    sendPage(WebApi::PrizeLog, pageIndex, pageSize, EVENT_PRIZE_RECORD_LIST, EVENT_PRIZE_RECORD_NEXT_LIST,
             std::move(callback));
}

void VeskApiRequestLua::requestAwardDetail(int64_t templateId) {
    send(WebApi::PrizeTemplateDetail, {{"PrizeTemplateId", std::to_string(templateId)}},
         toEvent(EVENT_EXCHANGE_AWARD_DETAIL));
}

void VeskApiRequestLua::requestPrizeDetail(int64_t prizeId) {
    send(WebApi::PrizeDetail, {{"PrizeId", std::to_string(prizeId)}}, toEvent(EVENT_PRIZE_DETAIL));
}

namespace {
// The addressee goes out whole or not at all.
void addAddressee(VeskApiRequestLua::Values& v, const std::optional<std::string>& address,
                  const std::optional<std::string>& name, const std::optional<std::string>& tel) {
    // The test is for presence, so an empty text counts as given. With one of the three missing
    // the exchange still goes out, without any addressee.
    if (!address || !name || !tel) return;
    v.insert(v.end(), {{"ReceiverAddress", *address}, {"ReceiverName", *name}, {"ContactTel", *tel}});
}
}  // namespace

void VeskApiRequestLua::requestAwardTicket2(int64_t templateId, std::optional<int64_t> amount,
                                            std::optional<std::string> address, std::optional<std::string> name,
                                            std::optional<std::string> tel) {
    // No amount means one piece.
    Values v{{"PrizeTemplateId", std::to_string(templateId)}, {"ExchangeAmount", std::to_string(amount.value_or(1))}};
    addAddressee(v, address, name, tel);
    send(WebApi::PrizeTicketExchange, v, toEvent(EVENT_AWARD_TICKET_EXCHANGE));
}

void VeskApiRequestLua::requestPrizeExchange(int64_t prizeId, std::optional<std::string> address,
                                             std::optional<std::string> name, std::optional<std::string> tel) {
    Values v{{"PrizeId", std::to_string(prizeId)}};
    addAddressee(v, address, name, tel);
    send(WebApi::PrizeExchange, v, toEvent(EVENT_PRIZE_ECHANGE));
}

void VeskApiRequestLua::requestAwardTicket(const std::string& id, Callback callback) {
    send(WebApi::TicketReward, {{"RewardId", id}}, toCallback(std::move(callback)));
}

void VeskApiRequestLua::requestAuctionItemsOrder(const std::string& auctionCode) {
    send(WebApi::AuctionSearch, {{"AuctionCode", auctionCode}}, toEvent(EVENT_AUCTION_SEARCH));
}

void VeskApiRequestLua::requestAuctionItemsPackage() {
    send(WebApi::AuctionPackage, {}, toEvent(EVENT_AUCTION_PACKAGE));
}

void VeskApiRequestLua::requestMineAuctionList() {
    send(WebApi::MyAuctions, {}, toEvent(EVENT_AUCTION_MINE_LIST));
}

void VeskApiRequestLua::requestAuctionItem(int64_t itemId, int64_t price, int64_t count, Callback callback) {
    send(
        WebApi::AuctionSell,
        {{"ItemId", std::to_string(itemId)}, {"Price", std::to_string(price)}, {"AuctionCount", std::to_string(count)}},
        toCallback(std::move(callback)));
}

void VeskApiRequestLua::requestRevokeAuctionItem(int64_t auctionId, Callback callback) {
    send(WebApi::AuctionCancel, {{"AuctionId", std::to_string(auctionId)}}, toCallback(std::move(callback)));
}

void VeskApiRequestLua::requestAuctionBuyProps(int64_t auctionId, Callback callback) {
    send(WebApi::AuctionBuy, {{"AuctionId", std::to_string(auctionId)}}, toCallback(std::move(callback)));
}

// ---- Orders, month card, relief fund, round logs ----

void VeskApiRequestLua::requestCreateOrder(int64_t rechargeId, const VeskPayPluginInfo& plugin, Callback callback) {
    // Channel here names the payment plug-in. It replaces the app channel because valueOf takes
    // the caller's value first.
    send(WebApi::CreateOrder,
         {{"RechargeId", std::to_string(rechargeId)},
          {"Channel", plugin.name},
          {"platform", plugin.platform},
          {"OrderInfo", plugin.orderInfo}},
         toCallback(std::move(callback)));
}

void VeskApiRequestLua::requestUserPurchaseCountCheck(int64_t rechargeId) {
    send(WebApi::PurchaseCountCheck, {{"RechargeId", std::to_string(rechargeId)}},
         toEvent(EVENT_CHECK_VIRGIN_RECHARGE));
}

void VeskApiRequestLua::requestMonthCardState() {
    send(WebApi::MonthCardState, {}, toEvent(EVENT_MONTH_CARD_STATE));
}

void VeskApiRequestLua::requestMonthCardReceive() {
    send(WebApi::MonthCardReceive, {}, toEvent(EVENT_MONTH_CARD_RECEIVE));
}

void VeskApiRequestLua::requestMonthCardList() {
    send(WebApi::MonthCardList, {}, toEvent(EVENT_MONTH_CARD_RECHARGE_LIST));
}

// The MD5 hex text of the session key followed directly by the constant, in that order. The
// session key is read at each call, so a signature must be made anew for each request and not kept
// across a change of user. A constant that is not 16 bytes long gives no signature.
std::optional<std::string> VeskApiRequestLua::signKey() const {
    const std::string constant = _env.signConstant();
    if (constant.size() != 16) {
        engine::cclog("VeskApiRequest: no 16-character signing constant is set; the relief fund is not asked");
        return std::nullopt;
    }
    return engine::md5Hex(key() + constant);
}

// Asks in the background: without a signature, or after a failed or empty answer, nothing is
// raised at all. A screen must therefore not block until EVENT_GET_RELIEF_WEALTH_INFO comes.
void VeskApiRequestLua::requestGetReliefWealthInfo() {
    const auto sign = signKey();
    if (!sign) return;
    send(WebApi::ReliefInfo, {{"SignKey", *sign}}, [this](bool ok, const json& data) {
        if (!ok || !data.is_object() || data.empty()) return;
        // A refusal is of use only when it says why. {"IsSuccess": false} stops here, while
        // {"IsSuccess": false, "Status": 2} is stored and delivered like a success.
        if (!succeeded(data) && !data.contains("Status")) return;
        if (HallContext::current()) theHallDataMgr().reliefWealthInfo = data;
        deliver(EVENT_GET_RELIEF_WEALTH_INFO, HallEventArgs::of(ok, data));
    });
}

// The user's own claim, so unlike the query above it also reports failures, including the missing
// signature.
void VeskApiRequestLua::requestGetReliefWealth() {
    const auto sign = signKey();
    if (!sign) return failLater(toEvent(EVENT_GET_RELIEF_WEALTH));
    send(WebApi::ReliefGrant, {{"SignKey", *sign}}, [this](bool ok, const json& data) {
        // Only a granted claim replaces the stored info, in the same field the query fills. A
        // refusal still reaches the event but leaves the stored state as it was.
        if (ok && succeeded(data) && HallContext::current()) {
            theHallDataMgr().reliefWealthInfo = data;
        }
        deliver(EVENT_GET_RELIEF_WEALTH, HallEventArgs::of(ok, data));
    });
}

// Merges a round log answer into HallDataMgr and then raises the event. The event carries only a
// flag; the records have to be read from gameBoxRecordList, which is why the merge comes first.
void VeskApiRequestLua::keepRoundLogs(bool ok, const json& data) {
    bool malformed = false;
    if (ok && succeeded(data)) {
        // The cursor and the records move together: a cursor that is not
        // a whole number from 0 up, or records that are not a list,
        // would bring the same rounds back or drop them.
        const auto t = data.find("TimeStamp");
        const auto records = data.find("Data");
        const std::optional<int64_t> cursor = t == data.end() ? std::nullopt : roundCursor(*t);
        // A missing TimeStamp is allowed and leaves the stored cursor alone. Only one that is
        // present but unusable makes the answer malformed, and then neither cursor nor records are
        // touched.
        const bool cursorOk = t == data.end() || cursor;
        const bool recordsOk = records == data.end() || records->is_array();
        if (!cursorOk || !recordsOk) {
            engine::cclog(std::string("VeskApiRequest: the round log answer is malformed: ") +
                          (recordsOk ? "its TimeStamp is not a whole number from 0 up" : "its Data is not a list"));
            malformed = true;
        } else if (HallContext::current()) {
            HallDataMgr& d = theHallDataMgr();
            if (cursor) d.lastRoundLog = *cursor;
            // push_back on a JSON value that is neither null nor an array throws, so the list is
            // made an array before the first record.
            if (!d.gameBoxRecordList.is_array()) d.gameBoxRecordList = json::array();
            if (records != data.end()) {
                // Walks the answer from its end, so [C, B, A] is appended as A, B, C. If a box
                // occurs twice in one answer, the record nearer the front is appended last and is
                // the one that stays.
                for (auto it = records->rbegin(); it != records->rend(); ++it) {
                    // A box that played on since the last answer comes again
                    // whole: its newer record replaces the one held.
                    if (it->is_object() && it->contains("BoxCode")) {
                        auto& held = d.gameBoxRecordList;
                        for (auto h = held.begin(); h != held.end();) {
                            // erase returns the element behind the removed one, so the loop steps
                            // on only when nothing was removed.
                            if (h->is_object() && h->value("BoxCode", json()) == (*it)["BoxCode"])
                                h = held.erase(h);
                            else
                                ++h;
                        }
                    }
                    // A record without a BoxCode can't be matched to a held one and is simply
                    // added.
                    d.gameBoxRecordList.push_back(*it);
                }
            }
        }
    }
    // The flag tells that an answer came and had the right shape. It does not repeat the server's
    // IsSuccess.
    deliver(EVENT_BOX_RECORD_LIST, HallEventArgs::of(ok && !malformed));
}

void VeskApiRequestLua::requestBoxRecordList(const std::vector<int64_t>& gameIds) {
    std::string ids;
    // The ids are joined into the value of a single gameId parameter: 3 and 5 become "3&5", and an
    // empty list an empty value.
    for (int64_t id : gameIds) ids += (ids.empty() ? "" : "&") + std::to_string(id);
    // The cursor from the last accepted answer, so that only later rounds are asked for; 0 when
    // none has been kept or there is no hall context.
    const int64_t cursor = HallContext::current() ? theHallDataMgr().lastRoundLog.value_or(0) : 0;
    send(WebApi::RoundLogs, {{"gameId", ids}, {"TimeStamp", std::to_string(cursor)}},
         [this](bool ok, const json& data) { keepRoundLogs(ok, data); });
}

// ---- Globals ----

VeskApi::VeskApi(VeskApiEnv env, engine::HttpClient* http, VeskApiRequestLua::Delivery delivery)
    : _client(http), _request(_client, std::move(env), std::move(delivery)) {}

VeskApi::~VeskApi() = default;

// Null when there is no hall context or it holds no web API yet. The pointer owns nothing, so it
// should be used at once and not stored.
VeskApi* VeskApi::current() {
    auto* context = HallContext::current();
    return context ? context->veskApi().get() : nullptr;
}

VeskApiClientLua& theVeskApiClientLua() {
    auto* api = VeskApi::current();
    // The reference returned can't express "none", so using it too early throws. Code that may run
    // without a hall context should ask VeskApi::current() instead.
    if (!api) throw std::logic_error("theVeskApiClientLua: the web API globals are not made");
    return api->client();
}

VeskApiRequestLua& theVeskApiRequestLua() {
    auto* api = VeskApi::current();
    if (!api) throw std::logic_error("theVeskApiRequestLua: the web API globals are not made");
    return api->request();
}

namespace {
// The modules hand out the live globals as owning references: a holder keeps
// them alive past the hall context instead of pointing at freed tables.
std::shared_ptr<VeskApi> sharedApi() {
    auto* context = HallContext::current();
    if (!context || !context->veskApi()) throw std::logic_error("the web API globals are not made");
    return context->veskApi();
}
}  // namespace

VESK_REGISTER_MODULE("hall.uibehave_3.core.VeskApiClientLua", VeskApiClientLua, [](const engine::ModuleArgs&) {
    auto api = sharedApi();
    // The pointer aims at the client but shares ownership of the whole VeskApi, so no separate
    // client is created and none is deleted on its own.
    return std::shared_ptr<VeskApiClientLua>(api, &api->client());
});
VESK_REGISTER_MODULE("hall.uibehave_3.core.VeskApiRequestLua", VeskApiRequestLua, [](const engine::ModuleArgs&) {
    auto api = sharedApi();
    // Sharing the whole VeskApi matters here, because the request table sends through the client
    // that lives beside it; both stay alive as long as a holder keeps either.
    return std::shared_ptr<VeskApiRequestLua>(api, &api->request());
});

}  // namespace hall
