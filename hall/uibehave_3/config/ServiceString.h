#pragma once

#include <string>
#include <string_view>

#include "native/Defines.h"

// The protocol enumerations the hall shares with the native runtime and the
// servers, grouped as the native side groups them. The numbers are the native
// runtime's own: the hall never keeps a copy that could drift from them.
namespace hall::ServiceString {

namespace GameDefine = native::GameDefine;
namespace GlobalDef = native::GlobalDef;
namespace LoginResult = native::LoginResult;
namespace BuyItemResult = native::BuyItemResult;
namespace QuestDefine = native::QuestDefine;
namespace UserAttr = native::UserAttr;

namespace UserDefine = native::UserDefine;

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
inline constexpr int USER_FIELD_ID = native::UpdateDefine::USER_FIELD_ID;
inline constexpr int USER_FIELD_NAME = native::UpdateDefine::USER_FIELD_NAME;
inline constexpr int USER_FIELD_TYPE = native::UpdateDefine::USER_FIELD_TYPE;
inline constexpr int USER_FIELD_NICKNAME = native::UpdateDefine::USER_FIELD_NICKNAME;
inline constexpr int USER_FIELD_GENDER = native::UpdateDefine::USER_FIELD_GENDER;
inline constexpr int USER_FIELD_FACE_ID = native::UpdateDefine::USER_FIELD_FACE_ID;
inline constexpr int USER_FIELD_BIRTHDAY = native::UpdateDefine::USER_FIELD_BIRTHDAY;
inline constexpr int USER_FIELD_TELEPHONE = native::UpdateDefine::USER_FIELD_TELEPHONE;
inline constexpr int USER_FIELD_EMAIL = native::UpdateDefine::USER_FIELD_EMAIL;
inline constexpr int USER_FIELD_ADDRESS = native::UpdateDefine::USER_FIELD_ADDRESS;
inline constexpr int USER_FIELD_IDENTITY_NUM = native::UpdateDefine::USER_FIELD_IDENTITY_NUM;
inline constexpr int USER_FIELD_TENCENTQQ = native::UpdateDefine::USER_FIELD_TENCENTQQ;
inline constexpr int USER_FIELD_CUSTOMFACE = native::UpdateDefine::USER_FIELD_CUSTOMFACE;
inline constexpr int USER_FIELD_WEALTH = native::UpdateDefine::USER_FIELD_WEALTH;
inline constexpr int USER_FIELD_SIGNATURE = native::UpdateDefine::USER_FIELD_SIGNATURE;
inline constexpr int USER_FIELD_XP = native::UpdateDefine::USER_FIELD_XP;
inline constexpr int USER_FIELD_HAPPYBEAN = native::UpdateDefine::USER_FIELD_HAPPYBEAN;
inline constexpr int USER_FIELD_AREA_ID = native::UpdateDefine::USER_FIELD_AREA_ID;
inline constexpr int USER_FIELD_LEVEL = native::UpdateDefine::USER_FIELD_LEVEL;
inline constexpr int USER_FIELD_CHARM = native::UpdateDefine::USER_FIELD_CHARM;
inline constexpr int USER_FIELD_AWARD_TICKET = native::UpdateDefine::USER_FIELD_AWARD_TICKET;
inline constexpr int USER_FIELD_RIGHT = native::UpdateDefine::USER_FIELD_RIGHT;
inline constexpr int USER_FIELD_GROUPNAME = native::UpdateDefine::USER_FIELD_GROUPNAME;
inline constexpr int USER_FIELD_GROUPID = native::UpdateDefine::USER_FIELD_GROUPID;
inline constexpr int USER_FIELD_NUMBER = native::UpdateDefine::USER_FIELD_NUMBER;
inline constexpr int USER_FIELD_WEALTHDAYDIFF = native::UpdateDefine::USER_FIELD_WEALTHDAYDIFF;
inline constexpr int USER_FIELD_STATUS = native::UpdateDefine::USER_FIELD_STATUS;
inline constexpr int USER_FIELD_AGE = native::UpdateDefine::USER_FIELD_AGE;
inline constexpr int USER_FIELD_CONTACT_VERIFY_TYPE = native::UpdateDefine::USER_FIELD_CONTACT_VERIFY_TYPE;
inline constexpr int USER_FIELD_VIP_EXIPRE_TIME = native::UpdateDefine::USER_FIELD_VIP_EXIPRE_TIME;
inline constexpr int USER_FIELD_BANK_PWD_INITED = native::UpdateDefine::USER_FIELD_BANK_PWD_INITED;
inline constexpr int USER_FIELD_BANK_VERIFY_TYPE = native::UpdateDefine::USER_FIELD_BANK_VERIFY_TYPE;
inline constexpr int USER_FIELD_IF_BIND_MOBILE = native::UpdateDefine::USER_FIELD_IF_BIND_MOBILE;
inline constexpr int USER_FIELD_VIP_GRADE = native::UpdateDefine::USER_FIELD_VIP_GRADE;
inline constexpr int USER_FIELD_VIP_XP = native::UpdateDefine::USER_FIELD_VIP_XP;
inline constexpr int USER_FIELD_GOLD = native::UpdateDefine::USER_FIELD_GOLD;
inline constexpr int USER_FIELD_IF_REALNAME_AUTH = native::UpdateDefine::USER_FIELD_IF_REALNAME_AUTH;
inline constexpr int USER_FIELD_DIAMOND = native::UpdateDefine::USER_FIELD_DIAMOND;
inline constexpr int USER_FIELD_GUARDIAN_TYPE = native::UpdateDefine::USER_FIELD_GUARDIAN_TYPE;
inline constexpr int USER_FIELD_VIP_TYPE = native::UpdateDefine::USER_FIELD_VIP_TYPE;
inline constexpr int USER_FIELD_DAILY_ACTIVE_SCORE = native::UpdateDefine::USER_FIELD_DAILY_ACTIVE_SCORE;
inline constexpr int USER_FIELD_WEEKLY_ACTIVE_SCORE = native::UpdateDefine::USER_FIELD_WEEKLY_ACTIVE_SCORE;
inline constexpr int USER_GAME_FIELD_MATCH_INST_INDEX = native::UpdateDefine::USER_GAME_FIELD_MATCH_INST_INDEX;
}  // namespace UpdateDefine

// The text key paired with a room-login result; empty for LOGIN_ERR_SUCCESS
// and for a code outside the table.
std::string_view roomLoginErrorKey(int code);
// What a screen shows for a failed room login: the server's message when it
// sent one, else the paired text, else STRING_ROOM_LOGIN_ERROR with the code.
// Empty for a success without a message.
std::string roomLoginErrorText(int code, const std::string& message);

}  // namespace hall::ServiceString
