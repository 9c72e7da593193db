#include <gtest/gtest.h>

#include <iterator>
#include <utility>

#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/ServiceString.h"

namespace hall::test {
namespace {

namespace SS = ServiceString;

// The numbers the native side and the servers put on the wire; a value
// compared with the constant it is defined as could never catch a drift.
TEST(ServiceString, FieldIdsAndModesAreTheFixedNumbersPeersSend) {
    namespace U = SS::UpdateDefine;
    const std::pair<int, int> fixed[] = {
        {U::GAMEROOM_FIELD_POPULATION, 0},
        {U::GAMEROOM_FIELD_STATUS, 1},
        {U::GAMEROOM_FIELD_MATCHER_COUNT, 4},
        {U::GAMEROOM_FIELD_MATCH_SIGN_MODE, 9},
        {U::GAMEROOM_FIELD_ENTER_ROOM_METHOD, 15},
        {U::GAMEROOM_FIELD_ROOM_OPTION, 20},
        {U::USER_FIELD_ID, 0},
        {U::USER_FIELD_NICKNAME, 3},
        {U::USER_FIELD_FACE_ID, 5},
        {U::USER_FIELD_CUSTOMFACE, 12},
        {U::USER_FIELD_WEALTH, 13},
        {U::USER_FIELD_GOLD, 35},
        {U::USER_FIELD_DIAMOND, 37},
        {U::USER_FIELD_DAILY_ACTIVE_SCORE, 40},
        {U::USER_FIELD_WEEKLY_ACTIVE_SCORE, 41},
        {U::USER_GAME_FIELD_MATCH_INST_INDEX, 34},
        {SS::GameDefine::MATCH_SIGN_MODE_NONE, 0},
        {SS::GameDefine::MATCH_SIGN_MODE_TIME, 1},
        {SS::GameDefine::MATCH_SIGN_MODE_MATCHERS, 2},
    };
    for (size_t i = 0; i < std::size(fixed); ++i) EXPECT_EQ(fixed[i].first, fixed[i].second) << "entry " << i;
    EXPECT_GT(SS::QuestDefine::QUEST_STATUS_COMPLETED, SS::QuestDefine::QUEST_STATUS_ACCEPT);
}

struct RoomLoginCase {
    int code;
    std::string message;
    std::string expected;
};

TEST(ServiceString, RoomLoginTexts) {
    const std::vector<RoomLoginCase> cases{
        {SS::LoginResult::LOGIN_ERR_SUCCESS, "", ""},
        {SS::LoginResult::LOGIN_ERR_FULL, "", ClientString::get("STRING_ROOM_FULL")},
        {SS::LoginResult::LOGIN_ERR_LOCK_WELATH_FAILED, "", ClientString::get("STRING_ROOM_WEALTH_LOCKED")},
        {SS::LoginResult::LOGIN_ERR_ACCESS_TOKEN_WRONG, "", ClientString::get("STRING_ROOM_ACCESS_TOKEN_WRONG")},
        {SS::LoginResult::LOGIN_ERR_FULL, "服务器维护中", "服务器维护中"},
        {977, "", ClientString::replacePlaceholder(ClientString::get("STRING_ROOM_LOGIN_ERROR"), "ErrorId", "977")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(SS::roomLoginErrorText(c.code, c.message), c.expected);
    }
    // Every non-success result of the table has its own text.
    for (int code = SS::LoginResult::LOGIN_ERR_USER_NOT_EXIST; code <= SS::LoginResult::LOGIN_ERR_ACCESS_TOKEN_WRONG;
         ++code) {
        EXPECT_TRUE(ClientString::has(SS::roomLoginErrorKey(code))) << code;
    }
}

// Toasts whose words once said something other than what happened: a joined or
// left rank list is not a changed motto, and an empty receive-all has nothing
// left to take.
TEST(ClientStringTexts, ToastsSayWhatHappened) {
    struct Case { const char* key; const char* mustSay; const char* mustNotSay; };
    const Case cases[] = {
        {"STRING_RANK_EDIT_STATUS_SUCCESS", "排行榜", "签名"},
        {"STRING_RANK_EDIT_STATUS_FAILED", "排行榜", "签名"},
        {"STRING_MAIL_NO_RECEIVED", "没有", "请先领取"},
    };
    for (const auto& c : cases) {
        const std::string text = ClientString::get(c.key);
        EXPECT_NE(text.find(c.mustSay), std::string::npos) << c.key << ": " << text;
        EXPECT_EQ(text.find(c.mustNotSay), std::string::npos) << c.key << ": " << text;
    }
}

}  // namespace
}  // namespace hall::test
