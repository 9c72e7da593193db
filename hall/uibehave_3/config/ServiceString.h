#pragma once

// The protocol enumerations the hall shares with the native runtime and the
// servers, grouped as the native side groups them.
namespace hall::ServiceString {

namespace UserDefine {
inline constexpr int DEPOSIT_WEALTH_ERR_FAILED = -1;
inline constexpr int DEPOSIT_WEALTH_ERR_SUCCESS = 0;
inline constexpr int DEPOSIT_WEALTH_ERR_NOTENOUGH = 9;
inline constexpr int DEPOSIT_WEALTH_ERR_LOCKED = 11;
inline constexpr int GENDER_UNKNOWN = 0;
inline constexpr int GENDER_MALE = 1;
inline constexpr int GENDER_FEMALE = 2;
inline constexpr int GUARDIAN_TYPE_NOT_AUTHORIZED = 0;
inline constexpr int GUARDIAN_TYPE_JUVENILE = 1;
inline constexpr int GUARDIAN_TYPE_ADULT = 2;
inline constexpr int LOGIN_BANK_ERR_FAILED = -1;
inline constexpr int LOGIN_BANK_ERR_SUCCESS = 0;
inline constexpr int LOGIN_BANK_ERR_BANKPASS_UNINIT = 2;
inline constexpr int LOGIN_BANK_ERR_PASSWORD_WRONG = 3;
inline constexpr int LOGIN_BANK_ERR_VERIFY_CODE_WRONG = 4;
inline constexpr int LOGIN_BANK_ERR_VERIFY_CODE_EXPIRED = 5;
inline constexpr int MODIFY_BANK_PWD_ERR_FAILED = -1;
inline constexpr int MODIFY_BANK_PWD_ERR_SUCCESS = 0;
inline constexpr int MODIFY_BANK_PWD_ERR_INCORRECT = 7;
inline constexpr int MODIFY_BANK_PWD_ERR_UNINIT = 15;
inline constexpr int MODIFY_NICKNAME_ERR_FAILED = -1;
inline constexpr int MODIFY_NICKNAME_ERR_SUCCESS = 0;
inline constexpr int MODIFY_NICKNAME_ERR_NO_ITEM = 1;
inline constexpr int MODIFY_NICKNAME_ERR_HAS_INVALID_CHAR = 2;
inline constexpr int MODIFY_NICKNAME_ERR_TOO_LONG = 3;
inline constexpr int MODIFY_NICKNAME_ERR_EXIST = 4;
inline constexpr int MODIFY_PWD_ERR_FAILED = -1;
inline constexpr int MODIFY_PWD_ERR_SUCCESS = 0;
inline constexpr int MODIFY_PWD_ERR_INCORRECT = 4;
inline constexpr int UT_GUEST = -100;
inline constexpr int UT_ROBOT = -50;
inline constexpr int UT_NORMAL = 0;
inline constexpr int UT_MEMBER = 1;
inline constexpr int UT_MEDIUM_MEMBER = 2;
inline constexpr int UT_HIGH_MEMBER = 3;
inline constexpr int UT_MEMBER_MAX = 6;
inline constexpr int UT_MASTER = 256;
inline constexpr int WITHDRAW_WEALTH_ERR_FAILED = -1;
inline constexpr int WITHDRAW_WEALTH_ERR_SUCCESS = 0;
inline constexpr int WITHDRAW_WEALTH_ERR_PASSWORD_WRONG = 7;
inline constexpr int WITHDRAW_WEALTH_ERR_WEALTH_NOTENOUGH = 8;
inline constexpr int WITHDRAW_WEALTH_ERR_VERIFY_CODE_WRONG = 9;
inline constexpr int WITHDRAW_WEALTH_ERR_VERIFY_CODE_EXPIRED = 10;
inline constexpr int WITHDRAW_WEALTH_ERR_ACCESS_TOKEN_WRONG = 11;
inline constexpr int WITHDRAW_WEALTH_ERR_ACCESS_TOKEN_EXPIRED = 12;
inline constexpr int WITHDRAW_WEALTH_ERR_BANKPASS_UNINIT = 15;
}  // namespace UserDefine

namespace UpdateDefine {
inline constexpr int GAMEROOM_FIELD_POPULATION = 0;
inline constexpr int GAMEROOM_FIELD_STATUS = 1;
inline constexpr int GAMEROOM_FIELD_VALID_TIME = 2;
inline constexpr int GAMEROOM_FIELD_INVALID_TIME = 3;
inline constexpr int GAMEROOM_FIELD_MATCHER_COUNT = 4;
inline constexpr int GAMEROOM_FIELD_MATCH_MODE = 5;
inline constexpr int GAMEROOM_FIELD_MATCH_FEE_TYPE = 6;
inline constexpr int GAMEROOM_FIELD_MATCH_FEE_VALUE = 7;
inline constexpr int GAMEROOM_FIELD_MATCH_FEE_COUNT = 8;
inline constexpr int GAMEROOM_FIELD_MATCH_SIGN_MODE = 9;
inline constexpr int GAMEROOM_FIELD_MATCH_SIGN_VALUE = 10;
inline constexpr int GAMEROOM_FIELD_ROBOT_POPULATION = 11;
inline constexpr int GAMEROOM_FIELD_REAL_POPULATION = 12;
inline constexpr int GAMEROOM_FIELD_PC_POPULATION = 13;
inline constexpr int GAMEROOM_FIELD_MOBILE_POPULATION = 14;
inline constexpr int GAMEROOM_FIELD_ENTER_ROOM_METHOD = 15;
inline constexpr int GAMEROOM_FIELD_MATCH_DETAIL = 16;
inline constexpr int GAMEROOM_FIELD_MATCH_REWARD_DETAIL = 17;
inline constexpr int GAMEROOM_FIELD_MATCH_NAME = 18;
inline constexpr int GAMEROOM_FIELD_MATCH_OBJECT_TYPE = 19;
inline constexpr int GAMEROOM_FIELD_ROOM_OPTION = 20;
inline constexpr int USER_BOX_FIELD_CREATE_TIME = 0;
inline constexpr int USER_BOX_FIELD_GAME_ID = 1;
inline constexpr int USER_BOX_FIELD_ROOM_ID = 2;
inline constexpr int USER_BOX_FIELD_SETUP_ROUND = 3;
inline constexpr int USER_BOX_FIELD_PLAYER_COUNT = 4;
inline constexpr int USER_BOX_FIELD_TABLE_FLAG = 5;
inline constexpr int USER_BOX_END = 6;
inline constexpr int USER_FIELD_ID = 0;
inline constexpr int USER_FIELD_NAME = 1;
inline constexpr int USER_FIELD_TYPE = 2;
inline constexpr int USER_FIELD_NICKNAME = 3;
inline constexpr int USER_FIELD_GENDER = 4;
inline constexpr int USER_FIELD_FACE_ID = 5;
inline constexpr int USER_FIELD_BIRTHDAY = 6;
inline constexpr int USER_FIELD_TELEPHONE = 7;
inline constexpr int USER_FIELD_EMAIL = 8;
inline constexpr int USER_FIELD_ADDRESS = 9;
inline constexpr int USER_FIELD_IDENTITY_NUM = 10;
inline constexpr int USER_FIELD_TENCENTQQ = 11;
inline constexpr int USER_FIELD_CUSTOMFACE = 12;
inline constexpr int USER_FIELD_WEALTH = 13;
inline constexpr int USER_FIELD_SIGNATURE = 14;
inline constexpr int USER_FIELD_XP = 15;
inline constexpr int USER_FIELD_HAPPYBEAN = 16;
inline constexpr int USER_FIELD_AREA_ID = 17;
inline constexpr int USER_FIELD_LEVEL = 18;
inline constexpr int USER_FIELD_CHARM = 19;
inline constexpr int USER_FIELD_AWARD_TICKET = 20;
inline constexpr int USER_FIELD_RIGHT = 21;
inline constexpr int USER_FIELD_GROUPNAME = 22;
inline constexpr int USER_FIELD_GROUPID = 23;
inline constexpr int USER_FIELD_NUMBER = 24;
inline constexpr int USER_FIELD_WEALTHDAYDIFF = 25;
inline constexpr int USER_FIELD_STATUS = 26;
inline constexpr int USER_FIELD_AGE = 27;
inline constexpr int USER_FIELD_CONTACT_VERIFY_TYPE = 28;
inline constexpr int USER_FIELD_VIP_EXIPRE_TIME = 29;
inline constexpr int USER_FIELD_BANK_PWD_INITED = 30;
inline constexpr int USER_FIELD_BANK_VERIFY_TYPE = 31;
inline constexpr int USER_FIELD_IF_BIND_MOBILE = 32;
inline constexpr int USER_FIELD_VIP_GRADE = 33;
inline constexpr int USER_FIELD_VIP_XP = 34;
inline constexpr int USER_FIELD_GOLD = 35;
inline constexpr int USER_FIELD_IF_REALNAME_AUTH = 36;
inline constexpr int USER_FIELD_DIAMOND = 37;
inline constexpr int USER_FIELD_GUARDIAN_TYPE = 38;
inline constexpr int USER_FIELD_VIP_TYPE = 39;
inline constexpr int USER_FIELD_DAILY_ACTIVE_SCORE = 40;
inline constexpr int USER_FIELD_WEEKLY_ACTIVE_SCORE = 41;
inline constexpr int USER_GAME_FIELD_MATCH_INST_INDEX = 34;
}  // namespace UpdateDefine

}  // namespace hall::ServiceString
