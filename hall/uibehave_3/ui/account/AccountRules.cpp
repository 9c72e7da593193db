#include "hall/uibehave_3/ui/account/AccountRules.h"

#include <cstdio>

#include "hall/common/FormKit.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "native/Defines.h"
#include "native/Records.h"

namespace hall::AccountRules {

using namespace native::UserDefine;

GenderBoxes genderBoxes(int gender) {
    const bool female = gender == GENDER_FEMALE;
    return GenderBoxes{!female, female, female, !female};
}

std::optional<int> genderTouch(int currentGender, bool maleBox) {
    const bool isFemale = currentGender == GENDER_FEMALE;
    if (maleBox == !isFemale) return std::nullopt;
    return maleBox ? GENDER_MALE : GENDER_FEMALE;
}

std::string charmText(int64_t charm) {
    return charm < 0 ? "/" + std::to_string(charm) : std::to_string(charm);
}

bool nicknameNeedsSmallFont(std::string_view nickname) {
    return FormKit::utf8Length(nickname) > 7;
}

AccountRole accountRole(int userType) {
    return userType == UT_GUEST ? AccountRole::UpgradeGuest : AccountRole::ModifyPassword;
}

const char* accountRoleLabel(AccountRole role) {
    return role == AccountRole::UpgradeGuest ? "images/UserInfo3/update_account_label_1.png"
                                             : "images/UserInfo3/update_account_label_2.png";
}

std::string phoneRowText(bool bound, const std::optional<std::string>& knownNumber) {
    if (!bound) return "STRING_UNBOUND";
    return knownNumber ? *knownNumber : "STRING_BINDED";
}

bool hidesRenameCard(bool renameSwitchSet, bool wechatLogin) {
    return renameSwitchSet || wechatLogin;
}

int64_t expirySeconds(const native::UserItem& item) {
    return item.timeExpired.seconds();
}

bool showsInPackage(const native::UserItem& item, const native::ItemPrototype* proto, int64_t now,
                    bool hideRenameCard) {
    if (hideRenameCard && item.itemId == HallConstants::ITEM_RENAME_CARD) return false;
    if (!proto || !proto->onBag) return false;
    const int64_t expiry = expirySeconds(item);
    return item.count != 0 || (expiry != 0 && expiry - now > 0);
}

namespace {
bool heldForATime(int64_t count, int64_t expiry, int64_t now) {
    return count <= 0 && expiry != 0 && expiry - now > 0;
}
}  // namespace

std::string cellCountText(int64_t count, int64_t expiry, int64_t now) {
    return "/" + detailCountText(count, expiry, now);
}

std::string detailCountText(int64_t count, int64_t expiry, int64_t now) {
    return heldForATime(count, expiry, now) ? "1" : std::to_string(count);
}

Remaining caculateDate(int64_t expiry, int64_t now) {
    Remaining r;
    const int64_t left = expiry - now;
    if (left > 0) {
        r.days = left / 86400;
        r.hours = (left % 86400) / 3600;
        r.minutes = (left % 3600) / 60;
        r.underADay = r.days == 0;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%lld天%02lld时%02lld分", static_cast<long long>(r.days),
                  static_cast<long long>(r.hours), static_cast<long long>(r.minutes));
    r.text = buf;
    return r;
}

engine::Color4B remainingColour(const Remaining& r) {
    return r.underADay ? kExpiryRed : kExpiryBrown;
}

UseAction useRule(int itemId, int equipSlotId, bool equipped) {
    using namespace HallConstants;
    switch (itemId) {
        case ITEM_BIG_HORN:
            return UseAction::Speaker;
        case ITEM_RENAME_CARD:
            return UseAction::Rename;
        case ITEM_LIKE:
        case ITEM_EGG:
        case ITEM_FLOWER:
        case ITEM_BRICK:
        case ITEM_HEART:
        case ITEM_BOMB:
        case ITEM_DOUBLE_SCORE_CARD_1_HOUR:
        case ITEM_NEGATIVE_SCORE_ZERO:
        case ITEM_CARD_NOTE_DEVICE_ONCE:
            return UseAction::GotoGame;
        default:
            break;
    }
    if (equipSlotId == 0) return UseAction::Nothing;
    return equipped ? UseAction::Unwield : UseAction::Equip;
}

bool useClosesUserCentre(UseAction action) {
    return action == UseAction::Speaker || action == UseAction::Rename || action == UseAction::GotoGame;
}

UseLook useLook(int equipSlotId, bool equipped) {
    if (equipped) return {kUnequipImage, false};
    if (equipSlotId != 0) return {kEquipImage, false};
    return {kPlainUseImage, true};
}

std::string itemIconPath(int imageId) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "items/img/%03d.png", imageId);
    return buf;
}

std::vector<FaceCell> faceCells(int count) {
    std::vector<FaceCell> out;
    for (int n = 1; n <= count; ++n) out.push_back({n - 1, "images/Face/" + std::to_string(n) + "-1.png"});
    return out;
}

void FaceChoice::touch(int index, int faceId) {
    _faceId = faceId;
    _bordered = index;
}

bool passwordCharsValid(std::string_view text) {
    for (unsigned char c : text) {
        const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        if (!ok) return false;
    }
    return true;
}

namespace {
bool lengthInRange(std::string_view pwd) {
    const size_t n = FormKit::utf8Length(pwd);
    return n >= kPasswordMinLength && n <= kPasswordMaxLength;
}
}  // namespace

const char* checkModifyPassword(const std::string& oldPwd, const std::string& newPwd, const std::string& again) {
    if (oldPwd.empty()) return "STRING_ENTER_OLD_PWD";
    if (newPwd.empty()) return "STRING_ENTER_NEW_PWD";
    if (again.empty()) return "STRING_ENTER_NEW_PWD_AGAIN";
    if (newPwd == oldPwd) return "STRING_NEW_OLD_PWD_MUST_NOT_SAME";
    if (!lengthInRange(newPwd)) return "STRING_PWD_LENGTH_RANGE";
    if (!passwordCharsValid(newPwd)) return "STRING_WRONG_PWD_CHAR";
    if (again != newPwd) return "STRING_TWO_PWD_NOT_SAME";
    return nullptr;
}

const char* modifyPasswordResultToast(int64_t code) {
    switch (code) {
        case MODIFY_PWD_ERR_SUCCESS:
            return "STRING_MODIFY_PWD_SUCCESS";
        case MODIFY_PWD_ERR_INCORRECT:
            return "STRING_MODIFY_PWD_ERR_INCORRECT";
        case MODIFY_PWD_ERR_FAILED:
            return "STRING_MODIFY_PWD_ERR_FAILED";
        default:
            return nullptr;
    }
}

double nicknameMeasure(std::string_view name) {
    return (static_cast<double>(name.size()) + static_cast<double>(FormKit::utf8Length(name))) / 2.0;
}

const char* checkNickname(std::string_view name) {
    for (unsigned char c : name) {
        const bool control = c <= 31 || c == 127;
        const bool space = c == ' ';  // tab, line feed, VT, FF and CR are control bytes already
        if (control || space) return "MODIFY_NICKNAME_ERR_HAS_INVALID_CHAR";
    }
    if (nicknameMeasure(name) > kNicknameMaxMeasure) return "MODIFY_NICKNAME_ERR_TOO_LONG";
    return nullptr;
}

const char* nicknameAnswerTip(int64_t code) {
    switch (code) {
        case MODIFY_NICKNAME_ERR_NO_ITEM:
            return "MODIFY_NICKNAME_ERR_NO_ITEM";
        case MODIFY_NICKNAME_ERR_HAS_INVALID_CHAR:
            return "MODIFY_NICKNAME_ERR_HAS_INVALID_CHAR";
        case MODIFY_NICKNAME_ERR_TOO_LONG:
            return "MODIFY_NICKNAME_ERR_TOO_LONG";
        case MODIFY_NICKNAME_ERR_EXIST:
            return "MODIFY_NICKNAME_ERR_EXIST";
        case MODIFY_NICKNAME_ERR_FAILED:
            return "MODIFY_NICKNAME_ERR_FAILED";
        default:
            return nullptr;
    }
}

const char* checkUpgrade(const std::string& number, const std::string& smsCode, const std::string& password) {
    if (number.empty() || smsCode.empty() || password.empty()) return "STRING_ENTER_REGISTER_INFO";
    if (const char* phone = FormKit::phoneCheckToast(FormKit::checkPhoneNumber(number)); phone && *phone) return phone;
    // The upgraded account signs in with this password, so it follows the
    // same rules as a changed one.
    if (!lengthInRange(password)) return "STRING_PWD_LENGTH_RANGE";
    if (!passwordCharsValid(password)) return "STRING_WRONG_PWD_CHAR";
    return nullptr;
}

void wipe(std::string& secret) {
    volatile char* p = secret.data();
    for (size_t i = 0; i < secret.size(); ++i) p[i] = 0;
    secret.clear();
    secret.shrink_to_fit();
}

}  // namespace hall::AccountRules
