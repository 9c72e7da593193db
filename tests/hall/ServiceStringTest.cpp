#include <gtest/gtest.h>

#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/ServiceString.h"

namespace hall::test {
namespace {

namespace SS = ServiceString;

TEST(ServiceString, GroupsAreTheNativeValues) {
    EXPECT_EQ(int{SS::LoginResult::LOGIN_ERR_FULL}, int{native::LoginResult::LOGIN_ERR_FULL});
    EXPECT_EQ(SS::GameDefine::MATCH_SIGN_MODE_MATCHERS, 2);
    EXPECT_EQ(SS::UpdateDefine::USER_FIELD_WEALTH, native::UpdateDefine::USER_FIELD_WEALTH);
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

}  // namespace
}  // namespace hall::test
