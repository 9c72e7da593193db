#include "native/WebApiTable.h"

#include <stdexcept>

namespace native {

namespace {

using S = WebSource;

WebParam arg(const char* name) {
    return WebParam{name};
}
WebParam from(const char* name, WebSource s) {
    WebParam p{name, s};
    p.number = s == S::UserId || s == S::AppId || s == S::GameId;
    p.secret = s == S::SessionKey || s == S::SignKey;
    return p;
}
WebParam fixed(const char* name, const char* value) {
    WebParam p{name, S::Fixed};
    p.fixed = value;
    return p;
}
// The user id, the session key and the app id under the usual names.
std::vector<WebParam> auth(const char* uid = "Uid", const char* key = "Key") {
    return {from(uid, S::UserId), from(key, S::SessionKey), from("AppId", S::AppId)};
}
std::vector<WebParam> authWith(std::vector<WebParam> extra, const char* uid = "Uid", const char* key = "Key") {
    auto p = auth(uid, key);
    p.insert(p.end(), extra.begin(), extra.end());
    return p;
}
WebRequest open(WebRequest r) {
    r.keyed = false;
    return r;
}
WebRequest text(WebRequest r) {
    r.answersText = true;
    return r;
}

const WebParam kUid = from("Uid", S::UserId), kKey = from("Key", S::SessionKey), kApp = from("AppId", S::AppId);
const WebParam kGame = from("GameId", S::GameId);

std::vector<WebParam> paged() {
    return {kUid, kKey, arg("PageIndex").num(), arg("PageSize").num(), kApp, fixed("PrizeExchangeType", "1").num()};
}
std::vector<WebParam> addressed(std::vector<WebParam> head) {
    for (const char* n : {"ReceiverAddress", "ReceiverName", "ContactTel"}) head.push_back(arg(n).opt());
    head.push_back(kApp);
    return head;
}
std::vector<WebParam> relief() {
    return {kApp,
            kGame,
            kUid,
            kKey,
            from("Channel", S::Channel).opt(),
            from("SignKey", S::SignKey),
            from("ClientKey", S::DeviceId)};
}
std::vector<WebParam> signInPath() {
    return {arg("ClassId").num(), from("UserId", S::UserId)};
}
const std::vector<WebParam> kSignIn = {from("SessionKey", S::SessionKey), kApp};

std::vector<WebRequest> accountRequests() {
    using W = WebApi;
    const auto tel = [] { return std::vector<WebParam>{kUid, kKey, kApp, arg("ValidateCode"), arg("Tel").num()}; };
    return {
        open({W::GuestRegister,
              "POST",
              "/v2/User/Guest2",
              {},
              {from("ProductKey", S::GameId), arg("ClientKey"), from("Spm", S::Spm).opt(), kApp}}),
        open({W::ArithmeticCaptcha,
              "GET",
              "/v2/Login/ArithmeticValidateCode",
              {},
              {kUid, kKey, kApp, arg("Tel").num()}}),
        open({W::ArithmeticCheck, "POST", "/v2/Login/CheckArithmeticValidateCode", {}, tel()}),
        open({W::SmsLogin, "POST", "/v2/Login/SmsValidateCode", {}, tel()}),
        {W::Sms,
         "POST",
         "/v2/Sms",
         {},
         {from("UserId", S::UserId), from("SessionKey", S::SessionKey), fixed("Type", "1").num(), arg("Tel"), kApp}},
        {W::BindMobile,
         "POST",
         "/v2/BindMobile",
         {},
         {from("UserId", S::UserId), from("SessionKey", S::SessionKey), arg("Code"), arg("Tel"), kApp}},
        {W::BoundMobile, "GET", "/v2/User/UserBindMobile", {}, auth()},
        {W::UpgradeCaptcha, "GET", "/v2/Code/ValidateCode", {}, auth("uid", "key")},
        {W::UpgradeCaptchaCheck,
         "POST",
         "/v2/Code/ValidateCode",
         {},
         {kUid, kKey, arg("ValidateCode"), arg("Tel"), kApp}},
        {W::GuestUpgrade,
         "POST",
         "/v2/user/GuestNormal",
         {},
         {kUid, kKey, arg("UserName"), arg("Password").hidden(), arg("VerifyCode"), kApp}},
        {W::RegisterInfo,
         "POST",
         "/user/Guest2Normal",
         {},
         {from("uid", S::UserId), from("key", S::SessionKey), arg("username"), kApp, arg("password").hidden(),
          arg("nickname"), arg("sex").num()}},
        text({W::RandomNick, "GET", "/v2/User/RandomNick", {}, auth()}),
        open({W::UpdateCheck,
              "GET",
              "/update/check",
              {},
              {arg("version").opt(), arg("app").opt(), arg("channel").opt(), arg("percentile").opt().num()},
              true,
              false,
              false,
              true}),
    };
}

std::vector<WebRequest> taskRequests() {
    using W = WebApi;
    return {
        {W::TaskList,
         "GET",
         "/v2/UserTasks",
         {},
         {kApp, kGame, arg("Type").opt().num(), kUid, kKey, from("Channel", S::Channel).opt()}},
        {W::TaskReward, "POST", "/v2/TaskReward/{TaskId}", {arg("TaskId").num()}, auth()},
        {W::TaskCollectAll, "POST", "/v2/UserQuests", {}, authWith({kGame, arg("Type").opt().num()})},
        {W::SignInInfo, "GET", "/v2/SignIn/ClassId/{ClassId}/UserId/{UserId}", signInPath(), kSignIn},
        {W::SignInDo, "POST", "/v2/SignIn/ClassId/{ClassId}/UserId/{UserId}", signInPath(), kSignIn},
        open({W::DrawResults,
              "GET",
              "/v2/Lottery/DrawResults",
              {},
              {arg("LotteryId").num(), arg("PageSize").num(), arg("PageIndex").num(), kApp, kUid.opt(), kKey.opt()}}),
        {W::Draw, "POST", "/v2/Lottery/DrawResult", {}, {kUid, kKey, arg("LotteryId").num(), kApp}},
        open({W::LotteryFee, "GET", "/v2/Activity/CurrentFeeValue", {}, {arg("LotteryId").num()}}),
        {W::LoginInfo, "GET", "/v2/Login/UserInfo", {}, auth()},
        {W::Activity, "POST", "/v2/Activity/201708", {}, {kUid, kKey, arg("Type").num(), kApp}},
        {W::ActivityCheck, "GET", "/v2/Activity/201708/Check", {}, auth()},
    };
}

std::vector<WebRequest> mailAndRankRequests() {
    using W = WebApi;
    const std::vector<WebParam> mailId = authWith({arg("MailId").num()});
    return {
        {W::MailList, "GET", "/v2/mails", {}, auth()},
        {W::MailListDelete, "DELETE", "/v2/mails", {}, auth()},
        {W::MailAttachments, "POST", "/v2/MailAttachments", {}, auth()},
        {W::MailAttachment, "POST", "/v2/MailAttachment/{MailId}", {arg("MailId").num()}, auth()},
        {W::MailRead, "POST", "/v2/MailReaded/{MailId}", {arg("MailId").num()}, auth()},
        {W::MailReadAll, "POST", "/v2/MailReadeds", {}, auth()},
        {W::MailDetail, "GET", "/v2/mail/mailid", {}, mailId},
        {W::MailDelete, "DELETE", "/v2/mail/mailid", {}, mailId},
        {W::VipRank, "GET", "/v2/Rank/UserVipRank", {}, authWith({from("Spm", S::Spm).opt()}, "uid", "key")},
        {W::ScoreRank, "GET", "/v2/Rank/UserScoreRank", {}, {kApp, kGame, kUid, kKey}},
        {W::WinRoundRank, "GET", "/v2/Rank/GameWinRoundRank", {}, auth("uid", "key")},
        {W::EditRankStatus,
         "POST",
         "/v2/Rank/EditRBStatus",
         {},
         {kUid, kKey, arg("RBStatus").num(), arg("Type").num(), kApp}},
        {W::EditMotto, "POST", "/v2/Rank/EditSignATure", {}, {kUid, kKey, arg("SignATure"), kApp}},
        {W::BindInviteCode, "POST", "/v2/User/BindingInviteCode", {}, {kUid, kKey, arg("InviteCode"), kApp}},
        {W::CheckInviteCode, "POST", "/v2/User/CheckBindingInviteCode", {}, auth()},
    };
}

std::vector<WebRequest> shopRequests() {
    using W = WebApi;
    const auto uidKey = [](const char* name) { return std::vector<WebParam>{kUid, kKey, arg(name).num(), kApp}; };
    return {
        {W::PrizeCatalogue, "GET", "/v2/Prize/PrizeTemplateList", {}, paged()},
        {W::MyPrizes, "POST", "/v2/Prize/MyPrizeList", {}, paged()},
        {W::PrizeLog, "GET", "/v2/Prize/PrizeExchangeLogList", {}, paged()},
        {W::PrizeTemplateDetail, "POST", "/v2/Prize/PrizeTemplateDetail", {}, uidKey("PrizeTemplateId")},
        {W::PrizeDetail, "POST", "/v2/Prize/PrizeDetail", {}, uidKey("PrizeId")},
        {W::PrizeTicketExchange,
         "POST",
         "/v2/Prize/PrizeTicketExchange",
         {},
         addressed({kUid, kKey, arg("PrizeTemplateId").num(), arg("ExchangeAmount").num()})},
        {W::PrizeExchange, "POST", "/v2/Prize/PrizeExchange", {}, addressed({kUid, kKey, arg("PrizeId").num()})},
        {W::TicketReward,
         "POST",
         "/v2/UserTicketReward/{RewardId}",
         {arg("RewardId").num()},
         {kUid, kKey, fixed("Count", "1").num(), kApp}},
        {W::AuctionSearch,
         "GET",
         "/v2/Auction/AuctionItemsOrder",
         {},
         {from("uid", S::UserId), from("key", S::SessionKey), arg("AuctionCode"), kApp}},
        {W::AuctionPackage, "GET", "/v2/Auction/UserAuctionItems", {}, auth("uid", "key")},
        {W::MyAuctions, "GET", "/v2/Auction/MyAuctionItemsOrder", {}, auth("uid", "key")},
        {W::AuctionSell,
         "POST",
         "/v2/Auction/ItemAuction",
         {},
         {kUid, kKey, arg("ItemId").num(), arg("Price").num(), arg("AuctionCount").num(), kApp}},
        {W::AuctionCancel, "POST", "/v2/Auction/ItemCancel", {}, uidKey("AuctionId")},
        {W::AuctionBuy, "POST", "/v2/Auction/BuyProps", {}, uidKey("AuctionId")},
    };
}

std::vector<WebRequest> orderRequests() {
    using W = WebApi;
    const auto card = [] { return auth(); };
    WebRequest reliefInfo{W::ReliefInfo, "GET", "/v2/Game/ReliefWealth", {}, relief()};
    reliefInfo.isSigned = true;
    WebRequest reliefGrant = reliefInfo;
    reliefGrant.id = W::ReliefGrant;
    reliefGrant.method = "POST";
    return {
        {W::CreateOrder,
         "POST",
         "/v2/Recharge/Order",
         {},
         {kUid, kKey, arg("RechargeId").num(), kApp, arg("Channel"), arg("platform"), arg("OrderInfo").opt()}},
        {W::PurchaseCountCheck,
         "POST",
         "/v2/Recharge/UserPurchaseCountCheck",
         {},
         {kUid, kKey, arg("RechargeId").num(), kApp}},
        {W::MonthCardState, "GET", "/v2/UserRechargeData/MonthCard", {}, card()},
        {W::MonthCardReceive, "POST", "/v2/UserRechargeData/MonthCard", {}, card()},
        {W::MonthCardList, "GET", "/v2/UserRechargeData/MonthCardList", {}, card()},
        reliefInfo,
        reliefGrant,
        {W::RoundLogs,
         "GET",
         "/v2/GameBox/RoundLogs",
         {},
         {from("uid", S::UserId), from("key", S::SessionKey), arg("gameId"), from("appId", S::AppId),
          arg("TimeStamp").num()}},
    };
}

std::vector<WebRequest> build() {
    std::vector<WebRequest> all;
    for (auto part : {accountRequests(), taskRequests(), mailAndRankRequests(), shopRequests(), orderRequests()})
        all.insert(all.end(), part.begin(), part.end());
    for (size_t i = 0; i < all.size(); ++i)
        if (static_cast<size_t>(all[i].id) != i)
            throw std::logic_error("web request table out of order at " + all[i].path);
    if (all.size() != static_cast<size_t>(WebApi::Count)) throw std::logic_error("web request table incomplete");
    return all;
}

const WebParam* findIn(const std::vector<WebParam>& list, const std::string& name) {
    for (const auto& p : list)
        if (p.name == name) return &p;
    return nullptr;
}

const WebParam* bySource(const WebRequest& r, WebSource s) {
    for (const auto* list : {&r.pathValues, &r.params})
        for (const auto& p : *list)
            if (p.source == s) return &p;
    return nullptr;
}

}  // namespace

const WebParam* WebRequest::param(const std::string& name) const {
    return findIn(params, name);
}

const WebParam* WebRequest::userParam() const {
    return bySource(*this, WebSource::UserId);
}

const WebParam* WebRequest::keyParam() const {
    return bySource(*this, WebSource::SessionKey);
}

const std::vector<WebRequest>& webRequests() {
    static const std::vector<WebRequest> table = build();
    return table;
}

const WebRequest& webRequest(WebApi id) {
    return webRequests().at(static_cast<size_t>(id));
}

}  // namespace native
