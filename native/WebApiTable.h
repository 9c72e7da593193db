#pragma once

#include <string>
#include <vector>

namespace native {

// The web API's requests, declared once: the hall's request functions build
// each request from here, the simulated web API routes and checks each
// request from here, and the tests assert both against it.

// Where the value of a parameter comes from when the caller gives none.
enum class WebSource {
    Arg,         // the caller's argument
    UserId,      // the logged-in user's id
    SessionKey,  // the logged-in user's session key
    AppId,
    GameId,   // the app's own game
    Channel,  // the app's channel
    Spm,      // the promotion code
    DeviceId,
    SignKey,  // MD5 of the session key and the build's signing constant
    Fixed,    // always `fixed`
};

struct WebParam {
    std::string name;
    WebSource source = WebSource::Arg;
    bool optional = false;  // may be left out (the caller sends it only when given)
    bool number = false;    // a whole decimal number that fits in 64 bits
    bool secret = false;    // never logged or echoed
    std::string fixed;      // the value of a Fixed parameter

    WebParam opt() const {
        auto p = *this;
        p.optional = true;
        return p;
    }
    WebParam num() const {
        auto p = *this;
        p.number = true;
        return p;
    }
    WebParam hidden() const {
        auto p = *this;
        p.secret = true;
        return p;
    }
};

enum class WebApi {
    // Account, login and update check.
    GuestRegister,
    ArithmeticCaptcha,
    ArithmeticCheck,
    SmsLogin,
    Sms,
    BindMobile,
    BoundMobile,
    UpgradeCaptcha,
    UpgradeCaptchaCheck,
    GuestUpgrade,
    RegisterInfo,
    RandomNick,
    UpdateCheck,
    // Tasks, sign-in, lotteries and the dated activity.
    TaskList,
    TaskReward,
    TaskCollectAll,
    SignInInfo,
    SignInDo,
    DrawResults,
    Draw,
    LotteryFee,
    LoginInfo,
    Activity,
    ActivityCheck,
    // Mails.
    MailList,
    MailListDelete,
    MailAttachments,
    MailAttachment,
    MailRead,
    MailReadAll,
    MailDetail,
    MailDelete,
    // Ranks, mottoes and invite codes.
    VipRank,
    ScoreRank,
    WinRoundRank,
    EditRankStatus,
    EditMotto,
    BindInviteCode,
    CheckInviteCode,
    // Prizes.
    PrizeCatalogue,
    MyPrizes,
    PrizeLog,
    PrizeTemplateDetail,
    PrizeDetail,
    PrizeTicketExchange,
    PrizeExchange,
    TicketReward,
    // Auction house.
    AuctionSearch,
    AuctionPackage,
    MyAuctions,
    AuctionSell,
    AuctionCancel,
    AuctionBuy,
    // Orders, month cards, relief fund and round logs.
    CreateOrder,
    PurchaseCountCheck,
    MonthCardState,
    MonthCardReceive,
    MonthCardList,
    ReliefInfo,
    ReliefGrant,
    RoundLogs,
    Count
};

struct WebRequest {
    WebApi id;
    std::string method;  // GET, POST or DELETE
    // "{Name}" marks a path value: a whole decimal number, named in pathValues.
    std::string path;
    std::vector<WebParam> pathValues;
    std::vector<WebParam> params;  // in the order sent: the query (GET, DELETE) or the form body (POST)
    // The server checks the user id and session key among the parameters or path values.
    bool keyed = true;
    bool isSigned = false;     // carries SignKey
    bool answersText = false;  // the answer is plain text, not JSON
    // The address is a configured template, not the API base and path.
    bool fromTemplate = false;

    const WebParam* param(const std::string& name) const;
    // The parameter or path value holding the user id / session key; nullptr when none.
    const WebParam* userParam() const;
    const WebParam* keyParam() const;
};

const WebRequest& webRequest(WebApi id);
// Every request, in the order of WebApi.
const std::vector<WebRequest>& webRequests();

}  // namespace native
