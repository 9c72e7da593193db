#include "hall/uibehave_3/config/ServiceString.h"

#include <map>

#include "hall/uibehave_3/config/ClientString.h"

namespace hall::ServiceString {

std::string_view roomLoginErrorKey(int code) {
    static const std::map<int, std::string_view> table{
        {LoginResult::LOGIN_ERR_USER_NOT_EXIST, "STRING_LOGIN_ERR_USER_NOT_EXIST"},
        {LoginResult::LOGIN_ERR_PASS_WRONG, "STRING_LOGIN_PASS_WRONG"},
        {LoginResult::LOGIN_ERR_FULL, "STRING_ROOM_FULL"},
        {LoginResult::LOGIN_ERR_NO_RIGHT, "STRING_ROOM_NO_RIGHT"},
        {LoginResult::LOGIN_ERR_LOCKED, "STRING_ROOM_USER_LOCKED"},
        {LoginResult::LOGIN_ERR_CLIENT_MISMATCH, "STRING_ROOM_CLIENT_MISMATCH"},
        {LoginResult::LOGIN_ERR_LOCK_WELATH_FAILED, "STRING_ROOM_WEALTH_LOCKED"},
        {LoginResult::LOGIN_ERR_NOT_ALLOWED, "STRING_ROOM_NOT_ALLOWED_IN"},
        {LoginResult::LOGIN_ERR_USER_NOT_ALLOWED, "STRING_ROOM_USER_NOT_ALLOWED"},
        {LoginResult::LOGIN_ERR_IP_NOT_ALLOWED, "STRING_ROOM_IP_NOT_ALLOWED"},
        {LoginResult::LOGIN_ERR_OUT_OF_TIME_RANGE, "STRING_ROOM_OUT_OF_TIME_RANGE"},
        {LoginResult::LOGIN_ERR_MATCH_NOT_BEGIN, "STRING_ROOM_MATCH_NOT_BEGIN"},
        {LoginResult::LOGIN_ERR_NEED_ROOMPASS, "STRING_ROOM_NEED_ROOMPASS"},
        {LoginResult::LOGIN_ERR_ROOMPASS_WRONG, "STRING_ROOM_ROOMPASS_WRONG"},
        {LoginResult::LOGIN_ERR_GUEST_NOT_ALLOWED, "STRING_ROOM_GUEST_NOT_ALLOWED"},
        {LoginResult::LOGIN_ERR_LOCKED_IN_GAME, "STRING_ROOM_LOCKED_IN_GAME"},
        {LoginResult::LOGIN_ERR_NOT_REAL_AUTH_NAME, "STRING_ROOM_NOT_REAL_AUTH_NAME"},
        {LoginResult::LOGIN_ERR_ACCESS_TOKEN_WRONG, "STRING_ROOM_ACCESS_TOKEN_WRONG"},
    };
    const auto it = table.find(code);
    return it == table.end() ? std::string_view{} : it->second;
}

std::string roomLoginErrorText(int code, const std::string& message) {
    if (!message.empty()) return message;
    if (code == LoginResult::LOGIN_ERR_SUCCESS) return {};
    const std::string_view key = roomLoginErrorKey(code);
    if (!key.empty()) return ClientString::get(key);
    return ClientString::replacePlaceholder(ClientString::get("STRING_ROOM_LOGIN_ERROR"), "ErrorId",
                                            std::to_string(code));
}

}  // namespace hall::ServiceString
