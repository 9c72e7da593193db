#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "native/Config.h"

namespace hall {

class HallServices;

// Ids of the native configuration store's entries and values; fixed numbers.
namespace ConfigUrlIndex {
enum : int {
    CONFIG_URL_CUSTOMFACE_DOWNLOAD = 0,
    CONFIG_URL_AUTOUPDATE_CHECK = 1,
    CONFIG_URL_CREATE_ORDER = 2,
    CONFIG_URL_API_DOMAIN = 3,
    CONFIG_URL_API_DOMAIN2 = 4,
    CONFIG_URL_ACTIVITY = 5,
    CONFIG_URL_MARKET = 6,
    CONFIG_URL_RANK = 7,
    CONFIG_URL_GAMEREPLAY_DOWNLOAD = 8,
};
}
namespace ConfigUInt32Values {
enum : int {
    CONFIG_UINT32_POPULATION_TIMES = 0,
    CONFIG_UINT32_BANK_TIP_TIMES = 1,
    CONFIG_UINT32_LAST_LOGIN_DATA = 2,
    CONFIG_UINT32_LAST_ACTIVITY_DATA = 3,
    CONFIG_UINT32_LAST_TASK_DATA = 4,
    CONFIG_UINT32_LAST_LOTTERY_DATA = 5,
    CONFIG_UINT32_LOTTERY_TIME = 6,
    CONFIG_UINT32_LOTTERY_COUNT = 7,
    CONFIG_UINT32_POPULATION_RATE = 8,
    CONFIG_UINT32_UI_BEHAVE = 9,
    CONFIG_UINT32_LAST_HALL_SCENE = 10,
    CONFIG_UINT32_UNREADLETTER_COUNT = 11,
    CONFIG_UINT32_PREFERENTIAL_RECHARGE_COUNT = 12,
    // "First_Recharge_Used": 1 once the user paid the first-recharge package.
    CONFIG_UINT32_FIRST_RECHARGE_USED = 13,
};
}
namespace ConfigBoolValues {
enum : int {
    CONFIG_BOOL_AUTO_READY = 0,
    CONFIG_BOOL_POKER_ANIMATION = 1,
    CONFIG_BOOL_RECORD_BANK_PWD = 2,
    CONFIG_BOOL_ONLY_GAME = 3,
    CONFIG_BOOL_GOVEXAMINE = 4,
    CONFIG_BOOL_SHOW_APP_SHARE = 5,
    CONFIG_BOOL_SHOW_SHOP = 6,
    CONFIG_BOOL_SHOW_TASK = 7,
    CONFIG_BOOL_SHOW_MESSAGE = 8,
    CONFIG_BOOL_SHOW_ACTIVITY = 9,
    CONFIG_BOOL_SHOW_RECHARGE = 10,
    CONFIG_BOOL_SHOW_GUEST = 11,
    CONFIG_BOOL_SHOW_LOGIN = 12,
    CONFIG_BOOL_SHOW_WECHAT = 13,
    CONFIG_BOOL_SHOW_LOGIN_BTN = 14,
    CONFIG_BOOL_SHOW_LOTTERY = 15,
    CONFIG_BOOL_SHOW_MARKET = 16,
    CONFIG_BOOL_SHOW_RANK = 17,
    CONFIG_BOOL_SHOW_EXTRA_ACTIVITY = 18,
    CONFIG_BOOL_CHECK_MESSAGE = 19,
    CONFIG_BOOL_CHECK_ACTIVITY = 20,
    CONFIG_BOOL_SHOW_ANIMATION = 21,
};
}
namespace ConfigStringValues {
enum : int {
    CONFIG_STRING_SET_TABLE_PWD = 0,
    CONFIG_STRING_SIGNIN_CLASS = 1,
    CONFIG_STRING_SPM = 2,
    CONFIG_STRING_PHONE_NUMBER = 3,
    CONFIG_STRING_BIZ_PROFILE = 4,
    CONFIG_STRING_LAST_TASK_CLICK_DATE = 5,
    CONFIG_STRING_LAST_ACTIVE_CLICK_DATE = 6,
    CONFIG_STRING_LAST_MESSAGE_CLICK_DATE = 7,
    CONFIG_STRING_LAST_RECOMMEND_CLICK_DATE = 8,
    CONFIG_STRING_LAST_LOGIN_DATE = 9,
    CONFIG_STRING_LAST_ACTIVITY_DATE = 10,
    CONFIG_STRING_LAST_TASK_DATE = 11,
    CONFIG_STRING_LAST_LOTTERY_DATE = 12,
    CONFIG_STRING_LOTTERY_TIME = 13,
    CONFIG_STRING_LAST_LOTTERY_CLICK_DATE = 14,
    CONFIG_STRING_FIRST_LOGIN_DATE = 15,
    CONFIG_STRING_LAST_POPUP_FINISH_DATE = 16,
    CONFIG_STRING_FIRST_NOVICE_BOOT_DATE = 17,
    CONFIG_STRING_ADDRESSEE_DETAIL = 18,
    CONFIG_STRING_PREFERENTIAL_RECHARGE_DATE = 19,
};
}
namespace ConfigHallSceneType {
enum : int { NORMAL_HALL_SCENE = 0, GAME_BOX_HALL_SCENE = 1 };
}
namespace UIBehaveType {
enum : int { UI_BEHAVE_DEFAULT = 0, UI_BEHAVE_GAMEBOX = 1, UI_BEHAVE_LUA = 2 };
}
namespace ConfigWebDlgType {
enum : int {
    WUIWEBDLG_TYPE_NORMAL = 0,
    WUIWEBDLG_TYPE_RECHARGE = 1,
    WUIWEBDLG_TYPE_RECHARGE_WEIXIN = 2,
    WUIWEBDLG_TYPE_RECHARGE_ALIPAY = 3,
    WUIWEBDLG_TYPE_LOGIN = 4,
    WUIWEBDLG_TYPE_NONE = 5,
};
}

// The six parts of a delivery address: street address, addressee name, phone
// number, province, city, district. A "/" or "\" typed inside a part is kept
// with a backslash in front, so the saved text still reads as the plain
// "/"-joined form and splits back into the same six parts.
std::string joinAddresseeDetail(const std::vector<std::string>& parts);
std::vector<std::string> splitAddresseeDetail(const std::string& text);

// The hall half of the configuration manager: per-user and public settings,
// the JSON resource tables and the saved pay order.
class ConfigMgr {
public:
    explicit ConfigMgr(HallServices& services) : _services(services) {}

    void loadUserConfigValue();
    void writeStringUserConfig(int id);
    void writeIntUserConfig(int id);
    void loadConfig();
    bool isZoltClient() const;
    bool isDurnelClient() const;
    // A build setting of the public file; empty when it is not set.
    std::string defaultBankPassword();

    // Per-user fields.
    int _lastHallScene = 0;
    std::string _lastTaskClickDate, _lastActiveClickDate, _lastMessageClickDate, _lastRecommendClickDate,
        _lastLotteryClickDate, _lastLoginDate, _lastActivityDate, _lastTaskDate, _lastLotteryDate, _lotteryTime;
    int _lotteryCount = 0;
    std::string _firstLoginDate, _lastPopupFinishDate, _firstNoviceBootDate, _addresseeDetail;
    int _unreadLetterCount = 0;
    int _preferentialRechargeCount = 0;
    std::string _preferentialRechargeDate;
    // Kept per user: another account on the same device may still buy the offer.
    int _firstRechargeUsed = 0;

    // Public fields; set once per run.
    std::optional<int> _plazaSysMsgDiffTime;
    std::optional<int> _hallAdRepeatTime;

    // Resource getters: each file is read once per run.
    const nlohmann::json& getSignInJson();
    const nlohmann::json& getShareInfo();
    const nlohmann::json& getAwardJson();
    const nlohmann::json& getPopupJson();
    const nlohmann::json& getRechargeJson();
    const nlohmann::json& getDiamondJson();
    const nlohmann::json& getFirstRechargeJson();
    const nlohmann::json& getLotteryJson();
    const nlohmann::json& getApproachJson();
    const nlohmann::json& getPrizeJson();
    const nlohmann::json& getActivityJson();
    const nlohmann::json& getCollectionLotteryJson();
    const nlohmann::json& getExtraActivityJson();
    const nlohmann::json& getTopBtnsJson();
    const nlohmann::json& getBottomBtnsJson();
    int getFaceJson();
    const nlohmann::json& getGeographyJson();
    const nlohmann::json& getVBJson();
    const nlohmann::json& getBlackPayChannelJson();
    // The advertisements whose time has come; the cached list itself is kept
    // whole, so an advertisement shows once its hour arrives.
    nlohmann::json getAdsJson();
    const nlohmann::json& getActivityRechargeJson();

    void writePayOrderInfo(const nlohmann::json& record);
    nlohmann::json loadPayOrderInfoJson();

    // Channel rules, exposed for the screens that filter lists of their own.
    enum class ChannelRule { Shop, Listing };
    static bool channelMatches(const nlohmann::json& entry, const std::string& channel, ChannelRule rule);
    // Ascending by a numeric key, stable; an entry without it goes last.
    static void sortByKey(nlohmann::json& list, const std::string& key, const std::string& what);

private:
    struct Cache {
        std::optional<nlohmann::json> signIn, share, award, popup, recharge, diamond, firstRecharge, lottery, approach,
            prize, activity, collectionLottery, extraActivity, topBtns, bottomBtns, geography, vb, blackPay, ads,
            activityRecharge;
        std::optional<int> face;
    };

    nlohmann::json listOf(const std::string& path, const std::string& key);
    nlohmann::json shopList(const std::string& exFile, const std::string& plainFile);
    const nlohmann::json& cached(std::optional<nlohmann::json>& slot, const std::string& path, const std::string& key,
                                 const char* sortKey, nlohmann::json def);
    native::Config* userConfig();

    HallServices& _services;
    std::unique_ptr<native::Config> _userConfig;
    std::unique_ptr<native::Config> _payOrderConfig;
    Cache _cache;
};

}  // namespace hall
