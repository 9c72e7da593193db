/*
 * These tests pin the account screens' rules as plain functions: inputs go in, and a text, string
 * key, image path or action comes out, with no dialog or server involved. Most tests walk a table
 * of cases and stream the case's input into the failure message, so a broken row can be found. The
 * checking functions return the key of the first rule broken, or nullptr when the input passes,
 * which makes the order of their checks part of the contract. Times are passed in as seconds, so
 * no result depends on the real clock.
 */
#include <gtest/gtest.h>

#include <string>

#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/ui/account/AccountRules.h"
#include "native/Defines.h"
#include "native/Records.h"

namespace hall::test {
namespace {

using namespace AccountRules;
using namespace native::UserDefine;

// The current gender's box is selected and disabled, and the other one can be touched. An unknown
// gender looks like male, so touching male yields nullopt and touching female yields
// GENDER_FEMALE.
TEST(AccountRulesTest, GenderBoxesAndTouches) {
    struct Case {
        int gender;
        bool maleSel, maleOn, femaleSel, femaleOn;
        std::optional<int> touchMale, touchFemale;
    } cases[] = {
        {GENDER_UNKNOWN, true, false, false, true, std::nullopt, GENDER_FEMALE},
        {GENDER_MALE, true, false, false, true, std::nullopt, GENDER_FEMALE},
        {GENDER_FEMALE, false, true, true, false, GENDER_MALE, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto b = genderBoxes(c.gender);
        EXPECT_EQ(b.maleSelected, c.maleSel) << c.gender;
        EXPECT_EQ(b.maleEnabled, c.maleOn) << c.gender;
        EXPECT_EQ(b.femaleSelected, c.femaleSel) << c.gender;
        EXPECT_EQ(b.femaleEnabled, c.femaleOn) << c.gender;
        EXPECT_EQ(genderTouch(c.gender, true), c.touchMale) << c.gender;
        EXPECT_EQ(genderTouch(c.gender, false), c.touchFemale) << c.gender;
    }
}

// Negative charm gets a slash in front of its minus sign, while zero and positive values are plain
// digits.
TEST(AccountRulesTest, CharmNicknameAndRoleTexts) {
    EXPECT_EQ(charmText(0), "0");
    EXPECT_EQ(charmText(12), "12");
    EXPECT_EQ(charmText(-3), "/-3");
    struct Nick {
        const char* name;
        bool small;
    } nicks[] = {{"abcdefg", false}, {"一二三四五六七", false}, {"一二三四abcd", true}, {"abcdefgh", true}};
    // The limit is counted in characters, not bytes: seven Chinese characters (21 bytes in UTF-8)
    // keep the normal font, while eight characters need the small one, be they mixed or all Latin.
    for (const auto& n : nicks) EXPECT_EQ(nicknameNeedsSmallFont(n.name), n.small) << n.name;
    EXPECT_EQ(accountRole(UT_GUEST), AccountRole::UpgradeGuest);
    // Account types other than guest, the unnamed 7 included, fall to ModifyPassword.
    for (int t : {int{UT_NORMAL}, 1, 7}) EXPECT_EQ(accountRole(t), AccountRole::ModifyPassword) << t;
    EXPECT_STREQ(accountRoleLabel(AccountRole::UpgradeGuest), "images/UserInfo3/update_account_label_1.png");
    EXPECT_STREQ(accountRoleLabel(AccountRole::ModifyPassword), "images/UserInfo3/update_account_label_2.png");
    // The bound flag decides before the number does: an unbound account shows the unbound key even
    // when a number is present, and a bound one without a number falls back to its own key.
    EXPECT_EQ(phoneRowText(false, std::string("13800000001")), "STRING_UNBOUND");
    EXPECT_EQ(phoneRowText(true, std::nullopt), "STRING_BINDED");
    EXPECT_EQ(phoneRowText(true, std::string("13800000001")), "13800000001");
}

// An item is shown when its prototype exists, belongs in the bag, and it has either a count or an
// expiry still ahead. A count of 3 therefore keeps an expired item visible, while a count of 0
// needs the time. Hiding the rename card overrides all of that.
TEST(AccountRulesTest, PackageFilter) {
    constexpr int64_t now = 1'700'000'000;
    native::ItemPrototype bag{}, hidden{}, card{};
    bag.itemId = 501;
    bag.onBag = true;
    hidden.itemId = 9;
    hidden.onBag = false;
    card.itemId = HallConstants::ITEM_RENAME_CARD;
    card.onBag = true;
    // The arguments are id, count and expiry in seconds, where an expiry of 0 stands for no
    // expiry.
    auto item = [](int id, int64_t count, int64_t expiry) {
        return native::UserItem{id, count, native::NativeTime::fromSeconds(expiry)};
    };
    struct Case {
        const char* what;
        native::UserItem item;
        const native::ItemPrototype* proto;
        bool hideCard;
        bool shown;
    } cases[] = {
        {"count, no expiry", item(501, 2, 0), &bag, false, true},
        {"no count, no expiry", item(501, 0, 0), &bag, false, false},
        {"no count, expiry ahead", item(501, 0, now + 3600), &bag, false, true},
        {"no count, expired", item(501, 0, now - 1), &bag, false, false},
        {"count, expired", item(501, 3, now - 1), &bag, false, true},
        {"not in the bag", item(9, 5, 0), &hidden, false, false},
        {"no prototype", item(77, 5, 0), nullptr, false, false},
        {"rename card", item(27, 1, 0), &card, false, true},
        {"rename card hidden", item(27, 1, 0), &card, true, false},
    };
    for (const auto& c : cases) EXPECT_EQ(showsInPackage(c.item, c.proto, now, c.hideCard), c.shown) << c.what;
    // Either flag alone is enough to hide the card.
    EXPECT_TRUE(hidesRenameCard(true, false));
    EXPECT_TRUE(hidesRenameCard(false, true));
    EXPECT_FALSE(hidesRenameCard(false, false));
}

TEST(AccountRulesTest, CountTextsAndRemainingTime) {
    constexpr int64_t now = 1'700'000'000;
    // A timed item with count 0 is shown as 1 while its time runs. The cell text puts a slash
    // before the number and the detail text does not.
    EXPECT_EQ(cellCountText(0, now + 3600, now), "/1");
    EXPECT_EQ(detailCountText(0, now + 3600, now), "1");
    EXPECT_EQ(cellCountText(3, now - 10, now), "/3");
    EXPECT_EQ(cellCountText(2, 0, now), "/2");
    // Leftover seconds are cut off and negative time is held at zero: 90061 is one day, one hour,
    // one minute and one second, and reads 1天01时01分. Red starts below a full day, so 86400 is
    // brown and 86399 is red.
    struct Case {
        int64_t left;
        const char* text;
        bool red;
    } cases[] = {
        {86400, "1天00时00分", false}, {86399, "0天23时59分", true}, {3600, "0天01时00分", true},
        {0, "0天00时00分", true},      {-50, "0天00时00分", true},   {90061, "1天01时01分", false},
    };
    for (const auto& c : cases) {
        const auto r = caculateDate(now + c.left, now);
        EXPECT_EQ(r.text, c.text) << c.left;
        EXPECT_EQ(remainingColour(r), c.red ? kExpiryRed : kExpiryBrown) << c.left;
    }
}

// With slot 0 the item id picks the action, and an id without a rule gives Nothing. With the head
// frame slot the equipped flag chooses between Equip and Unwield. Whether the user centre closes
// follows from the action alone, and equipping leaves it open.
TEST(AccountRulesTest, UseRulesByItem) {
    using HallConstants::ITEM_EQUIP_SLOT_HEAD_FRAME;
    struct Case {
        int itemId, slot;
        bool equipped;
        UseAction action;
        bool closes;
    } cases[] = {
        {HallConstants::ITEM_BIG_HORN, 0, false, UseAction::Speaker, true},
        {HallConstants::ITEM_RENAME_CARD, 0, false, UseAction::Rename, true},
        {HallConstants::ITEM_EGG, 0, false, UseAction::GotoGame, true},
        {HallConstants::ITEM_DOUBLE_SCORE_CARD_1_HOUR, 0, false, UseAction::GotoGame, true},
        {HallConstants::ITEM_CARD_NOTE_DEVICE_ONCE, 0, false, UseAction::GotoGame, true},
        {701, 0, false, UseAction::Nothing, false},
        {501, ITEM_EQUIP_SLOT_HEAD_FRAME, false, UseAction::Equip, false},
        {501, ITEM_EQUIP_SLOT_HEAD_FRAME, true, UseAction::Unwield, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(useRule(c.itemId, c.slot, c.equipped), c.action) << c.itemId;
        EXPECT_EQ(useClosesUserCentre(c.action), c.closes) << c.itemId;
    }
    EXPECT_STREQ(useLook(23002, true).image, kUnequipImage);
    EXPECT_FALSE(useLook(23002, true).labelShown);
    EXPECT_STREQ(useLook(23002, false).image, kEquipImage);
    EXPECT_STREQ(useLook(0, false).image, kPlainUseImage);
    EXPECT_TRUE(useLook(0, false).labelShown);
    // Icon numbers are padded to three digits, so 2 becomes 002.
    EXPECT_EQ(itemIconPath(2), "items/img/002.png");
    EXPECT_EQ(itemIconPath(501), "items/img/501.png");
}

TEST(AccountRulesTest, FaceGridAndChoice) {
    const auto cells = faceCells(8);
    // This has to be an ASSERT: front() and back() on an empty vector are undefined.
    ASSERT_EQ(cells.size(), 8u);
    // Face ids count from 0 and image names from 1, so face 0 uses 1-1.png and the last of eight
    // cells uses 8-1.png.
    EXPECT_EQ(cells.front().faceId, 0);
    EXPECT_EQ(cells.front().image, "images/Face/1-1.png");
    EXPECT_EQ(cells.back().image, "images/Face/8-1.png");
    EXPECT_TRUE(faceCells(0).empty());
    FaceChoice choice;
    EXPECT_FALSE(choice.chosenFaceId());
    // A later touch replaces the earlier one, for the chosen face and the border alike.
    choice.touch(2, 2);
    choice.touch(4, 4);
    EXPECT_EQ(choice.chosenFaceId(), 4);
    EXPECT_EQ(choice.borderedIndex(), 4);
    choice.touch(4, 4);  // the same face twice keeps its border
    EXPECT_EQ(choice.borderedIndex(), 4);
}

// The order is: missing fields, new equal to old, length, characters, then the repeated entry.
// "ab-cd" breaks two rules and reports its length; "abcd-efg" is long enough, so its dash is
// reported. For the length, 5 and 20 characters are refused while 7 and 18 pass.
TEST(AccountRulesTest, PasswordCheckOrder) {
    struct Case {
        const char *oldPwd, *newPwd, *again, *toast;
    } cases[] = {
        {"", "", "", "STRING_ENTER_OLD_PWD"},
        {"old123", "", "", "STRING_ENTER_NEW_PWD"},
        {"old123", "new123", "", "STRING_ENTER_NEW_PWD_AGAIN"},
        {"abc", "abc", "x", "STRING_NEW_OLD_PWD_MUST_NOT_SAME"},  // before the length
        {"old123", "ab-cd", "ab-cd", "STRING_PWD_LENGTH_RANGE"},  // the length before the characters
        {"old123", "abcd-efg", "abcd-efg", "STRING_WRONG_PWD_CHAR"},
        {"old123", "abcdefghij0123456789", "x", "STRING_PWD_LENGTH_RANGE"},
        {"old123", "new_123", "new_124", "STRING_TWO_PWD_NOT_SAME"},
        {"old123", "new_123", "new_123", nullptr},
        {"old123", "abcdefghij01234567", "abcdefghij01234567", nullptr},
    };
    for (const auto& c : cases) {
        const char* got = checkModifyPassword(c.oldPwd, c.newPwd, c.again);
        // A std::string must not be built from nullptr, so a pass is compared as an empty string.
        EXPECT_EQ(got ? std::string(got) : "", c.toast ? std::string(c.toast) : "") << c.newPwd;
    }
    struct Answer {
        int64_t code;
        const char* toast;
    } answers[] = {{0, "STRING_MODIFY_PWD_SUCCESS"},
                   {4, "STRING_MODIFY_PWD_ERR_INCORRECT"},
                   {-1, "STRING_MODIFY_PWD_ERR_FAILED"},
                   {7, nullptr}};
    // A code outside the known ones, such as 7, gives nullptr, so callers have to check before
    // using the result.
    for (const auto& a : answers) {
        const char* got = modifyPasswordResultToast(a.code);
        EXPECT_EQ(got ? std::string(got) : "", a.toast ? std::string(a.toast) : "") << a.code;
    }
}

// The width limit is 14, with a Latin letter counting 1 and a Chinese character 2: fourteen
// letters or seven Chinese characters fit, while fifteen letters or eight characters (16) do not.
// Space, tab and the delete character are refused whatever the width.
TEST(AccountRulesTest, NicknameMeasure) {
    struct Case {
        const char* name;
        const char* tip;
    } cases[] = {
        {"abcdefghijklmn", nullptr},
        {"abcdefghijklmno", "MODIFY_NICKNAME_ERR_TOO_LONG"},
        {"一二三四五六七", nullptr},
        {"一二三四五六七八", "MODIFY_NICKNAME_ERR_TOO_LONG"},
        {"ab cd", "MODIFY_NICKNAME_ERR_HAS_INVALID_CHAR"},
        {"ab\tcd", "MODIFY_NICKNAME_ERR_HAS_INVALID_CHAR"},
        {"ab\x7f", "MODIFY_NICKNAME_ERR_HAS_INVALID_CHAR"},
        {"一二三四五六七八 ", "MODIFY_NICKNAME_ERR_HAS_INVALID_CHAR"},  // the character check comes first
    };
    for (const auto& c : cases) {
        const char* got = checkNickname(c.name);
        EXPECT_EQ(got ? std::string(got) : "", c.tip ? std::string(c.tip) : "") << c.name;
    }
    EXPECT_DOUBLE_EQ(nicknameMeasure("一二三四五六七"), 14);
    EXPECT_DOUBLE_EQ(nicknameMeasure("é"), 1.5);
    // This requires some tip for each of these codes without fixing which one; an unknown code
    // such as 9 gives nullptr.
    for (int64_t code : {1, 2, 3, 4, -1}) EXPECT_NE(nicknameAnswerTip(code), nullptr) << code;
    EXPECT_EQ(nicknameAnswerTip(9), nullptr);
}

// Missing fields come first, then the number's length, its digits, the password's length and its
// characters. "1380000000a" has eleven characters, so it passes the length check and fails on the
// letter. The one-digit code "1" is accepted, so the SMS code need only be present here.
TEST(AccountRulesTest, UpgradeCheckOrder) {
    struct Case {
        const char *number, *sms, *pwd, *toast;
    } cases[] = {
        {"1380000000", "", "abc123", "STRING_ENTER_REGISTER_INFO"},  // before the number is looked at
        {"", "1234", "abc123", "STRING_ENTER_REGISTER_INFO"},
        {"1380000000", "1234", "abc123", "STRING_WRONG_MOBILE_NUMBER"},
        {"1380000000a", "1234", "abc123", "STRING_MOBILE_NUMBER_MUST_INT"},
        {"13800000009", "1234", "a", "STRING_PWD_LENGTH_RANGE"},
        {"13800000009", "1234", "abc-123", "STRING_WRONG_PWD_CHAR"},
        {"13800000009", "1", "abc_123", nullptr},
    };
    for (const auto& c : cases) {
        const char* got = checkUpgrade(c.number, c.sms, c.pwd);
        EXPECT_EQ(got ? std::string(got) : "", c.toast ? std::string(c.toast) : "") << c.number << "/" << c.pwd;
    }
}

TEST(AccountRulesTest, WipeLeavesNothing) {
    std::string secret = "hunter22";
    // wipe works in place on the caller's string, which is empty afterwards and cannot be read
    // again.
    wipe(secret);
    EXPECT_TRUE(secret.empty());
}

}  // namespace
}  // namespace hall::test
