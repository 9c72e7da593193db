#pragma once

// The usage events the hall hands to the native analytics logger. The texts are
// what the logger sends on, misspellings included.
namespace hall::AnalyticsEventDefineConstants {

inline constexpr const char* ANALYTICS_EVENT_ID_CONNECT = "connect";
inline constexpr const char* ANALYTICS_EVENT_ID_CONNECT_CLOSED = "connect_closed";
inline constexpr const char* ANALYTICS_EVENT_ID_LOGIN_PLAZA = "login_plaza";
inline constexpr const char* ANALYTICS_EVENT_ID_LOGIN_PLAZA_ERR = "login_plaza_error";
inline constexpr const char* ANALYTICS_EVENT_ID_LOGIN_ROOM = "login_room";
inline constexpr const char* ANALYTICS_EVENT_ID_LOGIN_ROOM_ERR = "login_room_error";
inline constexpr const char* ANALYTICS_EVENT_ID_CLOSE = "close";
inline constexpr const char* ANALYTICS_EVENT_ID_SOCIAL_SHARE = "social_share_btn_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_HEAD_IMG = "head_img_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_ACTIVITY = "activity_btn_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_QUICK_START = "quick_start_btn_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_RECHARGE = "rechage_btn_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_MARKET = "market_btn_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_RANK = "rank_btn_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_ACTIVITY2 = "activity2_btn_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_SHOP = "shop_btn_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_TASK = "task_btn_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_MESSAGE = "message_btn_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_EXCHANGE = "exchange_btn_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_INVITE = "invate_btn_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_NORMAL_LOTTERY = "normal_lottery_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_WEALTH_LOTTERY = "wealth_lottery_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_AUCTION = "auction_btn_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_GOTO_GAMEBOX = "goto_gamebox_layer";
inline constexpr const char* ANALYTICS_EVENT_ID_NOVICE_BOOT = "novice_boot_btn_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_SIGNIN = "signin_btn_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_NO_SIGNIN_CLOSE = "close_signin_layer_without_operation";
inline constexpr const char* ANALYTICS_EVENT_ID_GAME_RULE = "rule_btn_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_SETTING = "setting_btn_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_SWITCH_ACCOUNT = "switch_account_btn_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_SET_AUTO_READY = "set_auto_ready_btn_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_SET_PLAY_ANI = "set_play_ani_btn_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_HELP = "help_btn_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_CHECK_VERSION = "check_version_btn_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_SERVICE = "service_btn_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_USER_AGREE = "user_agree_btn_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_PRIVACY_CLAUSE = "privacy_clause_btn_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_PARENT_CUSTODY = "parent_custody_btn_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_MUSIC_BTN_CLICKED = "music_btn_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_SOUND_BTN_CLICKED = "sound_btn_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_UPGRADE_ACCOUNT = "upgrade_account_btn_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_UPGRADE_CANCEL = "upgrade_account_cancelled";
inline constexpr const char* ANALYTICS_EVENT_ID_BIND_MOBILE = "bind_mobile_btn_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_OBTAIN_CODE = "obtain_code_btn_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_BIND_MOBILE_CANCEL = "bind_mobile_cancelled";
inline constexpr const char* ANALYTICS_EVENT_ID_MODIFY_PWD = "modify_pwd_btn_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_MODIFY_PWD_CANCEL = "modify_pwd_cancelled";
inline constexpr const char* ANALYTICS_EVENT_ID_COPY_ID = "copy_id_to_clipboard_btn_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_ANTI_ADDICTION = "anti_addiction_btn_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_BANK_BTN_CLICKED = "bank_btn_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_CLOSE_BANK_NO_OPERATE = "close_bank_without_operation";
inline constexpr const char* ANALYTICS_EVENT_ID_DEPOSITE = "deposite_btn_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_WITHDRAW = "withdraw_btn_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_REMEMBER_BANK_PWD = "remember_bank_pwd_chk_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_MODIFY_BANK_PWD = "modify_bank_pwd_btn_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_MODIFY_BANK_PWD_CANCEL = "modify_bank_pwd_cancelled";
inline constexpr const char* ANALYTICS_EVENT_ID_GAME_BOX = "game_box_btn_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_READY_CREATE_BOX = "ready_create_box_btn_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_CREATE_BOX = "create_box_btn_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_JOIN_BOX = "join_box_btn_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_CREATED_BOX_LIST = "created_box_list_btn_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_RECORD_LIST = "record_list_btn_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_GOTO_HALL = "goto_hall_layer";
inline constexpr const char* ANALYTICS_EVENT_ID_GUEST_LOGIN_BTN_CLICKED = "guest_btn_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_ACCOUNT_LOGIN_BTN_CLICKED = "account_btn_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_WECHAT_LOGIN_BTN_CLICKED = "wechat_btn_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_RENAME_BTN_CLICKED = "rename_btn_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_RENAME_SUCCESS = "rename_success";
inline constexpr const char* ANALYTICS_EVENT_ID_RECHARGE_SUCCESS = "recharge_success";
inline constexpr const char* ANALYTICS_EVENT_ID_RECHARGE_FAILED = "recharge_failed";
inline constexpr const char* ANALYTICS_EVENT_ID_ROOMBTN_CLICKED = "room_btn_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_RECHARGE_BTN_CLICKED = "recharge_btn_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_BUY_ITEM_BTN_CLICKED = "buy_item_btn_clicked";
inline constexpr const char* ANALYTICS_EVENT_ID_BUY_ITEM_RESULT = "buy_item_result";
inline constexpr const char* ANALYTICS_EVENT_ID_VB_RECHARGE = "_Vcoin_buy";
inline constexpr const char* ANALYTICS_EVENT_ID_VB_RECHARGE_SUCCESS = "_Vcoin_success";
inline constexpr const char* ANALYTICS_EVENT_ID_VB_RECHARGE_FAILED = "_Vcoin_failed";
inline constexpr const char* ANALYTICS_EVENT_ID_WEALTH_RECHARGE = "_Golden_egg_buy";
inline constexpr const char* ANALYTICS_EVENT_ID_WEALTH_RECHARGE_CANCEL = "_Golden_egg_cancel";

}  // namespace hall::AnalyticsEventDefineConstants
