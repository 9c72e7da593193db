#pragma once

#include <string>

// The hall's constant table. Values are shared with the native runtime, the
// servers and the payment plug-ins; none may be renumbered.
namespace hall::HallConstants {

inline constexpr int MSGBOX_TYPE_MASK = 15;
inline constexpr int MSGBOX_DEF_MASK = 3840;
inline constexpr int MSGBOX_TYPE_OK = 1;
inline constexpr int MSGBOX_TYPE_OK_CANCEL = 2;
inline constexpr int MSGBOX_DEFBUTTON1 = 256;
inline constexpr int MSGBOX_DEFBUTTON2 = 512;
inline constexpr int MSGBOX_NO_LAYER_COLOR = 65536;
inline constexpr int MSGBOX_RESULT_OK = 1;
inline constexpr int MSGBOX_RESULT_CANCEL = 2;
inline constexpr int WAITINGLAYER_RESULT_OK = 1;
inline constexpr int WAITINGLAYER_RESULT_TIMEOUT = 2;
inline constexpr int WAITINGLAYER_RESULT_CANCEL = 3;
inline constexpr int WAITINGLAYER_RESULT_CLOSE = 4;
inline constexpr int kPaySuccess = 0;
inline constexpr int kPayFail = 1;
inline constexpr int kPayCancel = 2;
inline constexpr int kPayTimeOut = 3;
inline constexpr int kPayNetworkError = 4;
inline constexpr int kPayProductionInforIncomplete = 5;
inline constexpr int kPayInitSuccess = 6;
inline constexpr int kPayInitFail = 7;
inline constexpr int kPayNowPaying = 8;
inline constexpr int kPayRechargeSuccess = 9;
inline constexpr int AUCTION_ITEM_STATE_NO_SELL = 0;
inline constexpr int AUCTION_ITEM_STATE_SELLING = 1;
inline constexpr int AUCTION_ITEM_STATE_SOLD = 2;
inline constexpr int AUCTION_ITEM_STATE_CANCEL = 3;
inline constexpr int ITEM_BIG_HORN = 2;
inline constexpr int ITEM_DOUBLE_SCORE_CARD_1_HOUR = 5;
inline constexpr int ITEM_NEGATIVE_SCORE_ZERO = 7;
inline constexpr int ITEM_RENAME_CARD = 27;
inline constexpr int ITEM_LIKE = 1011;
inline constexpr int ITEM_EGG = 1012;
inline constexpr int ITEM_FLOWER = 1013;
inline constexpr int ITEM_BRICK = 1014;
inline constexpr int ITEM_HEART = 1015;
inline constexpr int ITEM_BOMB = 1016;
inline constexpr int ITEM_CARD_NOTE_DEVICE_ONCE = 2003;
inline constexpr int ITEM_SPRINT_SCORE_CARD = 2012;
inline constexpr int ITEM_SPRING_FESTIVAL_BACKGROUND_FRAME_7_DAY = 2101;
inline constexpr int ITEM_SPRING_QUIET_BACKGROUND_FRAME_7_DAY = 2102;
inline constexpr int ITEM_FIRECRACKERS_HEAD_FRAME_7_DAY = 2201;
inline constexpr int ITEM_DOG_YEAR_HEAD_FRAME_7_DAY = 2202;
inline constexpr int ITEM_SPRING_FESTIVAL_BACKGROUND_FRAME = 2501;
inline constexpr int ITEM_SPRING_QUIET_BACKGROUND_FRAME = 2502;
inline constexpr int ITEM_FIRECRACKERS_HEAD_FRAME = 2601;
inline constexpr int ITEM_DOG_YEAR_HEAD_FRAME = 2602;
inline constexpr int ITEM_EQUIP_SLOT_BACKGROUND_FRAME = 23001;
inline constexpr int ITEM_EQUIP_SLOT_HEAD_FRAME = 23002;
inline constexpr int MATCH_FEE_TYPE_WEALTH = 1;
inline constexpr int MATCH_FEE_TYPE_ITEM = 2;
inline constexpr int MATCH_FEE_TYPE_UNACCEPT = 3;
inline constexpr int MATCH_FEE_TYPE_CONTINUE = 4;
inline constexpr int MATCH_FEE_TYPE_DIAMOND = 5;
inline constexpr int MATCH_SIGN_MODE_NONE = 0;
inline constexpr int MATCH_SIGN_MODE_TIMECTRL = 1;
inline constexpr int MATCH_SIGN_MODE_MATCHERS = 2;
inline constexpr int MATCH_STATUS_STAGE_MASK = 255;
inline constexpr int MATCH_STATUS_STAGE_NOTOPEN = 0;
inline constexpr int MATCH_STATUS_STAGE_PREPARE = 1;
inline constexpr int MATCH_STATUS_STAGE_ACCEPTSIGN = 2;
inline constexpr int MATCH_STATUS_STAGE_MATCHING = 3;
inline constexpr int MATCH_STATUS_STAGE_ENDING = 4;
inline constexpr int MATCH_STATUS_PAUSED = 256;
inline constexpr int MATCH_MODE_NONE = 0;
inline constexpr int MATCH_MODE_NORMAL = 1;
inline constexpr int MATCH_MODE_LOOP = 2;
inline constexpr int MATCH_MODE_ELITE = 3;
inline constexpr int MATCH_MODE_NEW_CHALLENGE = 4;
inline constexpr int SIGN_MATCH_ERR_SUCCESS = 0;
inline constexpr int SIGN_MATCH_ERR_PREPARE = 1;
inline constexpr int SIGN_MATCH_ERR_MATCHING = 2;
inline constexpr int SIGN_MATCH_ERR_NO_QUALIFICATION = 3;
inline constexpr int SIGN_MATCH_ERR_WEALTH_LOCKED = 4;
inline constexpr int SIGN_MATCH_ERR_WEALTH_NOT_ENOUGH = 5;
inline constexpr int SIGN_MATCH_ERR_ITEM_NOT_ENOUGH = 6;
inline constexpr int SIGN_MATCH_ERR_HAS_NO_ITEM = 7;
inline constexpr int SIGN_MATCH_ERR_ENDED = 8;
inline constexpr int SIGN_MATCH_ERR_NO_INSTANCE = 9;
inline constexpr int SIGN_MATCH_ERR_CLIENT_MATCHER_FULL = 10;
inline constexpr int SIGN_MATCH_ERR_CURR_IP_MATCHERS_FULL = 11;
inline constexpr int SIGN_MATCH_ERR_DIAMOND_NOT_ENOUGH = 12;
inline constexpr int QUIT_MATCH_ERR_SUCCESS = 0;
inline constexpr int QUIT_MATCH_ERR_NOT_ALLOW = 1;
inline constexpr int QUIT_MATCH_ERR_MATCHING = 2;
inline constexpr int ENTER_ROOM_METHOD_NORMAL = 0;
inline constexpr int ENTER_ROOM_METHOD_DIRECT = 1;
inline constexpr unsigned SWITCH_OPT_COLLECTION_LOTTERY_SHOW = 1u << 0;
inline constexpr unsigned SWITCH_OPT_PLAZA_MSG_BAR = 1u << 1;
inline constexpr unsigned SWITCH_OPT_RECOMMEND = 1u << 2;
inline constexpr unsigned SWITCH_OPT_DIAMOND_HIDE = 1u << 3;
inline constexpr unsigned SWITCH_OPT_CHANNEL_HIDE = 1u << 4;
inline constexpr unsigned SWITCH_OPT_FIRST_RECHARGE = 1u << 5;
inline constexpr unsigned SWITCH_OPT_MORE_GAME = 1u << 6;
inline constexpr unsigned SWITCH_OPT_3RD_LOGIN_PRESENT = 1u << 7;
inline constexpr unsigned SWITCH_OPT_POPUP_HIDE = 1u << 8;
inline constexpr unsigned SWITCH_OPT_EXCHANGE_HIDE = 1u << 9;
inline constexpr unsigned SWITCH_OPT_ANTI_ADDITION_HIDE = 1u << 10;
inline constexpr unsigned SWITCH_OPT_BIND_PHONE_HIDE = 1u << 11;
inline constexpr unsigned SWITCH_OPT_MDF_PW_UPGRADE_ACC_HIDE = 1u << 12;
inline constexpr unsigned SWITCH_OPT_VERSION_BTN_HIDE = 1u << 13;
inline constexpr unsigned SWITCH_OPT_SWITCHACCOUNT_HIDE = 1u << 14;
inline constexpr unsigned SWITCH_OPT_RENAMW_HIDE = 1u << 15;
inline constexpr unsigned SWITCH_OPT_MOBILE_LOGIN = 1u << 16;
inline constexpr unsigned SWITCH_OPT_GAME_BOX_HALL_HIDE = 1u << 17;
inline constexpr unsigned SWTICH_OPT_SIGN_IN_2 = 1u << 18;
inline constexpr unsigned SWITCH_OPT_MONTHCARD_BTN_SHOW = 1u << 19;
inline constexpr unsigned SWITCH_OPT_GAME_BOX_SHARE_HIDE = 1u << 20;
inline constexpr unsigned SWITCH_OPT_FIRST_GUEST_LOGIN_TIP_HIDE = 1u << 21;
inline constexpr unsigned SWITCH_OPT_REPLACE_ORDER_SHOW = 1u << 22;
inline constexpr unsigned SWITCH_OPT_NOVICE_BOOT = 1u << 23;
inline constexpr unsigned SWITCH_OPT_RELIEF_WEALTH = 1u << 24;
inline constexpr int GUIDE_BTN_CLICK_EVENT_CLOSE = 0;
inline constexpr int GUIDE_BTN_CLICK_EVENT_NEXT_PAGE = 1;
inline constexpr int GUIDE_BTN_CLICK_EVENT_PREVIOUS_PAGE = 2;
inline constexpr int GUIDE_BTN_CLICK_EVENT_LOAD_LUA_SRC = 3;
inline constexpr int GUIDE_BTN_CLICK_APP_URL = 4;
inline constexpr int GUIDE_BTN_CLICK_GOTO_URL = 5;
inline constexpr int APP_CLIENT_NORMAL = 0;
inline constexpr int APP_CLIENT_ZOLT = 1;
inline constexpr int APP_CLIENT_DURNEL = 2;

inline constexpr int BUY_BIG_HORN_MIN_WEALITH = 300000;

inline constexpr const char* KEY_GUEST_SERIAL = "GuestSerial";
inline constexpr const char* USERDEAULT_APP_SPM = "appSpm";
inline constexpr const char* EMPTY_MD5_STRING = "d41d8cd98f00b204e9800998ecf8427e";

// The bank password a guest gets when the account is upgraded. It is a build
// setting ("Public.DefaultBankPassword" of config/config.ini), not a literal:
// a port ships its own value without touching code. Empty when not set.
std::string DEFAULT_BANK_PASSWORD();

}  // namespace hall::HallConstants
