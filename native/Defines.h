#pragma once

// The protocol values the client, the runtime and the simulated servers share.
// Values that the hall states are kept as stated; the others were chosen here,
// once, and every side reads them from this header.

#include <cstdint>

namespace native {

namespace GlobalDef {
enum : int {
    LOGIN_T_NONE = 0,
    LOGIN_T_GUEST = 1,
    LOGIN_T_USER_NAME = 2,
    LOGIN_T_MOBILE = 3,
    LOGIN_T_MOBILE_TOKEN = 4,
    LOGIN_T_THIRD_PLATFORM = 5,
};
}  // namespace GlobalDef

// Results of a plaza or room login.
namespace LoginResult {
enum : int {
    LOGIN_ERR_SUCCESS = 0,
    LOGIN_ERR_USER_NOT_EXIST = 1,
    LOGIN_ERR_PASS_WRONG = 2,
    LOGIN_ERR_FULL = 3,
    LOGIN_ERR_NO_RIGHT = 4,
    LOGIN_ERR_LOCKED = 5,
    LOGIN_ERR_CLIENT_MISMATCH = 6,
    LOGIN_ERR_LOCK_WELATH_FAILED = 7,
    LOGIN_ERR_NOT_ALLOWED = 8,
    LOGIN_ERR_USER_NOT_ALLOWED = 9,
    LOGIN_ERR_IP_NOT_ALLOWED = 10,
    LOGIN_ERR_OUT_OF_TIME_RANGE = 11,
    LOGIN_ERR_MATCH_NOT_BEGIN = 12,
    LOGIN_ERR_NEED_ROOMPASS = 13,
    LOGIN_ERR_ROOMPASS_WRONG = 14,
    LOGIN_ERR_GUEST_NOT_ALLOWED = 15,
    LOGIN_ERR_LOCKED_IN_GAME = 16,
    LOGIN_ERR_NOT_REAL_AUTH_NAME = 17,
    LOGIN_ERR_ACCESS_TOKEN_WRONG = 18,
};
}  // namespace LoginResult

namespace BuyItemResult {
enum : int {
    BUY_ITEM_ERR_SUCCESS = 0,
    BUY_ITEM_ERR_CANT_FIND = 1,
    BUY_ITEM_ERR_DENYED = 2,
    BUY_ITEM_ERR_NOT_ENOUGH_VB = 3,
    BUY_ITEM_ERR_NOT_ENOUGH_WEALTH = 4,
    BUY_ITEM_ERR_WEALTH_LOCKED = 5,
};
}  // namespace BuyItemResult

namespace GameDefine {
// Game-tree node types.
enum : int {
    GTI_STATION = 0,
    GTI_CATEGORY = 1,
    GTI_GAME = 2,
    GTI_ROOM = 3,
};
// Category types.
enum : int {
    CATEGORY_TYPE_NORMAL = 0,
    CATEGORY_TYPE_MATCH = 1,
};
// Node option bits.
enum : uint32_t {
    GT_NODE_OPT_FLAG_FAST_START = 0x1,
    GT_NODE_OPT_SHOW_GAMEBOX = 0x2,
};
// Match sign-up modes; MATCHERS keeps the hall's value 2.
enum : int {
    MATCH_SIGN_MODE_NONE = 0,
    MATCH_SIGN_MODE_TIME = 1,
    MATCH_SIGN_MODE_MATCHERS = 2,
};
// Plaza and room message types.
enum : int {
    MSG_TYPE_SYSTEM = 1,
    MSG_TYPE_MATCH = 2,
    MSG_TYPE_ITEM_USE = 3,
};
// Message flag bits.
enum : uint32_t {
    MSG_FLAG_SHOW_INFO = 0x1,
    MSG_FLAG_SHOW_SCROLLER = 0x2,
};
// Room option bits.
enum : uint32_t {
    ROOM_OPT_MATCH_TABLE_FOR_USER = 0x1,
};
// A session user's match flag bits.
enum : uint32_t {
    USER_MATCH_FLAG_MATCHER = 0x1,
    USER_MATCH_FLAG_FINISHED = 0x2,
};
// Private-room (box) table states.
enum : int {
    BOX_TABLE_STATE_WAITING = 0,
    BOX_TABLE_STATE_PLAYING = 1,
    BOX_TABLE_STATE_ENDED = 2,
};
}  // namespace GameDefine

namespace QuestDefine {
// A status greater than ACCEPT counts as completed.
enum : int {
    QUEST_STATUS_NONE = 0,
    QUEST_STATUS_ACCEPT = 1,
    QUEST_STATUS_COMPLETED = 2,
    QUEST_STATUS_REWARDED = 3,
};
}  // namespace QuestDefine

// Profile attribute ids for PropertyData; they reuse the user field numbers.
namespace UserAttr {
enum : uint32_t {
    USER_ATTR_GENDER = 4,
    USER_ATTR_FACEID = 5,
};
}  // namespace UserAttr

// WEALTH is 2: the card table compares a room's score type with the literal 2
// as well as with WEALTH, and both must mean the wealth room.
namespace ScoreType {
enum : int {
    NORMAL = 0,
    PRACTICE = 1,
    WEALTH = 2,
    HAPPYBEAN = 3,
    MATCH = 4,
};
}  // namespace ScoreType

// Bits of a table user's update mask.
namespace UserGameFields {
enum : uint32_t {
    WEALTH = 0x1,
    SCORE = 0x2,
    STATUS = 0x4,
    CHAIR = 0x8,
};
}  // namespace UserGameFields

namespace UserDefine {
enum : int {
    BANK_VERIFY_TYPE_PWD = 0,
    BANK_VERIFY_TYPE_SMS = 1,
};
enum : int {
    DEPOSIT_WEALTH_ERR_FAILED = -1,
    DEPOSIT_WEALTH_ERR_SUCCESS = 0,
    DEPOSIT_WEALTH_ERR_NOTENOUGH = 9,
    DEPOSIT_WEALTH_ERR_LOCKED = 11,
};
enum : int {
    GENDER_UNKNOWN = 0,
    GENDER_MALE = 1,
    GENDER_FEMALE = 2,
};
enum : int {
    GUARDIAN_TYPE_NOT_AUTHORIZED = 0,
    GUARDIAN_TYPE_JUVENILE = 1,
    GUARDIAN_TYPE_ADULT = 2,
};
enum : int {
    LOGIN_BANK_ERR_FAILED = -1,
    LOGIN_BANK_ERR_SUCCESS = 0,
    LOGIN_BANK_ERR_BANKPASS_UNINIT = 2,
    LOGIN_BANK_ERR_PASSWORD_WRONG = 3,
    LOGIN_BANK_ERR_VERIFY_CODE_WRONG = 4,
    LOGIN_BANK_ERR_VERIFY_CODE_EXPIRED = 5,
};
enum : int {
    MODIFY_BANK_PWD_ERR_FAILED = -1,
    MODIFY_BANK_PWD_ERR_SUCCESS = 0,
    MODIFY_BANK_PWD_ERR_INCORRECT = 7,
    MODIFY_BANK_PWD_ERR_UNINIT = 15,
};
enum : int {
    MODIFY_NICKNAME_ERR_FAILED = -1,
    MODIFY_NICKNAME_ERR_SUCCESS = 0,
    MODIFY_NICKNAME_ERR_NO_ITEM = 1,
    MODIFY_NICKNAME_ERR_HAS_INVALID_CHAR = 2,
    MODIFY_NICKNAME_ERR_TOO_LONG = 3,
    MODIFY_NICKNAME_ERR_EXIST = 4,
};
enum : int {
    MODIFY_PWD_ERR_FAILED = -1,
    MODIFY_PWD_ERR_SUCCESS = 0,
    MODIFY_PWD_ERR_INCORRECT = 4,
};
enum : int {
    UT_GUEST = -100,
    UT_ROBOT = -50,
    UT_NORMAL = 0,
    UT_MEMBER = 1,
    UT_MEDIUM_MEMBER = 2,
    UT_HIGH_MEMBER = 3,
    UT_MEMBER_MAX = 6,
    UT_MASTER = 256,
};
enum : int {
    WITHDRAW_WEALTH_ERR_FAILED = -1,
    WITHDRAW_WEALTH_ERR_SUCCESS = 0,
    WITHDRAW_WEALTH_ERR_PASSWORD_WRONG = 7,
    WITHDRAW_WEALTH_ERR_WEALTH_NOTENOUGH = 8,
    WITHDRAW_WEALTH_ERR_VERIFY_CODE_WRONG = 9,
    WITHDRAW_WEALTH_ERR_VERIFY_CODE_EXPIRED = 10,
    WITHDRAW_WEALTH_ERR_ACCESS_TOKEN_WRONG = 11,
    WITHDRAW_WEALTH_ERR_ACCESS_TOKEN_EXPIRED = 12,
    WITHDRAW_WEALTH_ERR_BANKPASS_UNINIT = 15,
};
// Equipping and unequipping an item (0 success, as every request).
enum : int {
    EQUIP_SLOT_ERR_FAILED = -1,
    EQUIP_SLOT_ERR_SUCCESS = 0,
    EQUIP_SLOT_ERR_NO_ITEM = 1,
    EQUIP_SLOT_ERR_WRONG_SLOT = 2,
};
}  // namespace UserDefine

namespace UpdateDefine {
enum : int {
    USER_FIELD_ID = 0,
    USER_FIELD_NAME = 1,
    USER_FIELD_TYPE = 2,
    USER_FIELD_NICKNAME = 3,
    USER_FIELD_GENDER = 4,
    USER_FIELD_FACE_ID = 5,
    USER_FIELD_BIRTHDAY = 6,
    USER_FIELD_TELEPHONE = 7,
    USER_FIELD_EMAIL = 8,
    USER_FIELD_ADDRESS = 9,
    USER_FIELD_IDENTITY_NUM = 10,
    USER_FIELD_TENCENTQQ = 11,
    USER_FIELD_CUSTOMFACE = 12,
    USER_FIELD_WEALTH = 13,
    USER_FIELD_SIGNATURE = 14,
    USER_FIELD_XP = 15,
    USER_FIELD_HAPPYBEAN = 16,
    USER_FIELD_AREA_ID = 17,
    USER_FIELD_LEVEL = 18,
    USER_FIELD_CHARM = 19,
    USER_FIELD_AWARD_TICKET = 20,
    USER_FIELD_RIGHT = 21,
    USER_FIELD_GROUPNAME = 22,
    USER_FIELD_GROUPID = 23,
    USER_FIELD_NUMBER = 24,
    USER_FIELD_WEALTHDAYDIFF = 25,
    USER_FIELD_STATUS = 26,
    USER_FIELD_AGE = 27,
    USER_FIELD_CONTACT_VERIFY_TYPE = 28,
    USER_FIELD_VIP_EXIPRE_TIME = 29,
    USER_FIELD_BANK_PWD_INITED = 30,
    USER_FIELD_BANK_VERIFY_TYPE = 31,
    USER_FIELD_IF_BIND_MOBILE = 32,
    USER_FIELD_VIP_GRADE = 33,
    USER_FIELD_VIP_XP = 34,
    USER_FIELD_GOLD = 35,
    USER_FIELD_IF_REALNAME_AUTH = 36,
    USER_FIELD_DIAMOND = 37,
    USER_FIELD_GUARDIAN_TYPE = 38,
    USER_FIELD_VIP_TYPE = 39,
    USER_FIELD_DAILY_ACTIVE_SCORE = 40,
    USER_FIELD_WEEKLY_ACTIVE_SCORE = 41,
    USER_FIELD_COUNT = 42,
};
enum : int {
    USER_GAME_FIELD_MATCH_INST_INDEX = 34,
};
}  // namespace UpdateDefine

// Application client kinds of GetAppType().
enum : int {
    APP_CLIENT_NORMAL = 0,
    APP_CLIENT_ZOLT = 1,
    APP_CLIENT_DURNEL = 2,
};

// Item slots.
enum : int {
    ITEM_SLOT_THEME = 23001,
    ITEM_SLOT_HEAD_FRAME = 23002,
};

// The big horn: one is taken per speaker message.
constexpr int ITEM_ID_BIG_HORN = 2;

// The kept form of an empty password (lower-case hex MD5 of "").
constexpr const char* EMPTY_MD5_STRING = "d41d8cd98f00b204e9800998ecf8427e";

}  // namespace native
