#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Types.h"

namespace native {
struct ItemPrototype;
struct UserItem;
}  // namespace native

// The rules of the user centre, the item package, the face chooser and the
// account dialogs, kept out of the screens so each can be checked by a table.
namespace hall::AccountRules {

// --- User centre ----------------------------------------------------------------

// How the two gender boxes stand: the box of the current gender is selected
// and locked, an unknown gender counts as male.
struct GenderBoxes {
    bool maleSelected = false, maleEnabled = false, femaleSelected = false, femaleEnabled = false;
};
GenderBoxes genderBoxes(int gender);
// The gender a touch on a box chooses, or nothing when that box already
// stands for the current gender.
std::optional<int> genderTouch(int currentGender, bool maleBox);

// The charm as shown: a negative charm gets a "/" in front of its number.
std::string charmText(int64_t charm);
// Long nicknames (more than 7 characters) are shown in a smaller font.
inline constexpr float kLongNicknameFontSize = 20;
bool nicknameNeedsSmallFont(std::string_view nickname);
// What the account button does for this user type.
enum class AccountRole { UpgradeGuest, ModifyPassword };
AccountRole accountRole(int userType);
const char* accountRoleLabel(AccountRole role);
// The phone row: the known number, else whether one is bound.
std::string phoneRowText(bool bound, const std::optional<std::string>& knownNumber);

// --- Item package ---------------------------------------------------------------

// The rename card is left out under its switch and on a WeChat login.
bool hidesRenameCard(bool renameSwitchSet, bool wechatLogin);
// Whether an owned entry appears in the package at `now` (seconds since 1970).
bool showsInPackage(const native::UserItem& item, const native::ItemPrototype* proto, int64_t now, bool hideRenameCard);
// Seconds since 1970 of the entry's expiry; 0 when it never expires.
int64_t expirySeconds(const native::UserItem& item);
// The count in a cell ("/3") and in the detail panel ("3"); an entry held for
// a time only counts as one while its time lasts.
std::string cellCountText(int64_t count, int64_t expiry, int64_t now);
std::string detailCountText(int64_t count, int64_t expiry, int64_t now);

struct Remaining {
    std::string text;  // "1天02时03分"
    int64_t days = 0, hours = 0, minutes = 0;
    bool underADay = true;
};
Remaining caculateDate(int64_t expiry, int64_t now);
inline constexpr engine::Color4B kExpiryRed{255, 0, 0, 255};
inline constexpr engine::Color4B kExpiryBrown{162, 90, 44, 255};
engine::Color4B remainingColour(const Remaining& r);

// What the use button does with an item.
enum class UseAction { Speaker, Rename, GotoGame, Nothing, Equip, Unwield };
UseAction useRule(int itemId, int equipSlotId, bool equipped);
// Whether the use action closes the user centre.
bool useClosesUserCentre(UseAction action);
// The use button's image and whether its label shows.
struct UseLook {
    const char* image;
    bool labelShown;
};
UseLook useLook(int equipSlotId, bool equipped);
inline constexpr const char* kUnequipImage = "images/Package3/unequip.png";
inline constexpr const char* kEquipImage = "images/Package3/equip.png";
inline constexpr const char* kPlainUseImage = "images/Common3/btn_9.png";
std::string itemIconPath(int imageId);

// --- Face chooser --------------------------------------------------------------

struct FaceCell {
    int faceId = 0;
    std::string image;
};
std::vector<FaceCell> faceCells(int count);
inline constexpr int kFacesPerRow = 5;
inline constexpr float kFaceRowGap = 25;

// Only the last touched face carries a border, also when it is touched twice.
class FaceChoice {
public:
    void touch(int index, int faceId);
    std::optional<int> chosenFaceId() const { return _faceId; }
    std::optional<int> borderedIndex() const { return _bordered; }

private:
    std::optional<int> _faceId;
    std::optional<int> _bordered;
};

// --- Passwords and nicknames ------------------------------------------------------

inline constexpr size_t kPasswordMinLength = 6;
inline constexpr size_t kPasswordMaxLength = 18;
// Letters, digits and "_" only.
bool passwordCharsValid(std::string_view text);
// The toast of the first failed check of the password change, or nullptr.
const char* checkModifyPassword(const std::string& oldPwd, const std::string& newPwd, const std::string& again);
// The toast of a password-change answer; nullptr for a code with none.
const char* modifyPasswordResultToast(int64_t code);

inline constexpr double kNicknameMaxMeasure = 14;
// (bytes + characters) / 2: ASCII 1, a Chinese character 2.
double nicknameMeasure(std::string_view name);
// The tip key of a refused nickname, or nullptr when it passes.
const char* checkNickname(std::string_view name);
// The tip of a rename answer (0 and 1 are handled by the dialog), or nullptr.
const char* nicknameAnswerTip(int64_t code);

// --- Guest upgrade ---------------------------------------------------------------

// The toast of the first failed check of the upgrade form, or nullptr.
const char* checkUpgrade(const std::string& number, const std::string& smsCode, const std::string& password);

// Overwrites a held secret before it is let go.
void wipe(std::string& secret);

}  // namespace hall::AccountRules
