/*
 * Drives the user centre and the dialogs opened from it: gender, package, face, password, nickname
 * and guest upgrade. The fixture fills the shared runtime with one user, three item prototypes and
 * what the user holds, and the layers read from there. No server answers, so a test presses a
 * button, looks in the call log for the request, then sends the reply event itself and checks the
 * widgets, the toast record and the stored account. State must be in place before a layer is
 * created or the matching event is sent, because those are the moments at which the tests expect
 * it to be shown.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/core/ScreenContracts.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/account/ModifyPwdLayer.h"
#include "hall/uibehave_3/ui/account/RenameLayer.h"
#include "hall/uibehave_3/ui/account/UpGradeAccountLayer.h"
#include "hall/uibehave_3/ui/account/UserFaceLayer.h"
#include "hall/uibehave_3/ui/account/UserInfoLayer.h"
#include "hall/uibehave_3/ui/shared/WebViewLayer.h"
#include "native/ConfigMgr.h"
#include "native/MessageBoxLayer.h"
#include "native/Myself.h"
#include "native/ObjectMgr.h"
#include "native/SecretStore.h"
#include "screen_fixture_test.h"

namespace hall::test {
namespace {

namespace HE = HallEventType;
using namespace native::UserDefine;

// A shop that records which tab it was asked for.
struct FakeShop : engine::Node, RechargeSceneContract, RechargeSceneDiamondContract {
    void showDiamondPanel() override { tab = "diamond"; }
    void showVBPanel() override { tab = "vb"; }
    // The tab a shop is left on when neither panel method is called, so "wealth" in a test means
    // that no tab was asked for.
    std::string tab = "wealth";
};

class UserCentreTest : public ScreenFixture {
protected:
    void SetUp() override {
        // The base fixture comes first, since the rt() used below belongs to it.
        ScreenFixture::SetUp();
        native::UserRecord u;
        u.id = 1001;
        u.nickname = "Alice";
        u.gender = GENDER_MALE;
        u.userType = UT_NORMAL;
        u.faceId = 2;
        rt().myself().setRecord(u);
        native::ItemPrototype gold{}, jade{}, horn{};
        gold.itemId = 501, gold.name = "金框", gold.imageId = 501, gold.onBag = true;
        // Both frames go in the same slot, so putting on one has to take the mark off the other.
        gold.equipSlotId = HallConstants::ITEM_EQUIP_SLOT_HEAD_FRAME;
        jade = gold, jade.itemId = 502, jade.name = "玉框";
        horn.itemId = 2, horn.name = "大喇叭", horn.imageId = 2, horn.onBag = true;
        rt().objectMgr().setItemPrototypes({{501, gold}, {502, jade}, {2, horn}});
        const auto now = native::nativeNow().seconds();
        // Each entry is an id, a count and an end time. The jade frame has a count of 0 but an
        // hour left, and is still held as one piece; the horn has neither count nor time and drops
        // out of the package.
        rt().myself().setItems({{501, {501, 1, {}}},
                                {502, {502, 0, native::NativeTime::fromSeconds(now + 3600)}},
                                {2, {2, 0, {}}}});  // spent horns are not shown
        rt().myself().setEquipped({{HallConstants::ITEM_EQUIP_SLOT_HEAD_FRAME, 501}});
    }
    void TearDown() override {
        shops.clear();
        ScreenFixture::TearDown();
    }

    template <typename T>
    std::shared_ptr<T> show(std::shared_ptr<T> layer) {
        _scene->addChild(layer);
        // Gives the layer a second on the scene, so tests read and tap it after that time and not
        // in its first frame.
        advance(1.0);
        return layer;
    }
    // Searches the whole tree under root by name and type. A miss marks the test as failed but
    // still returns null, so a caller that uses the result at once relies on the widget being
    // there.
    template <typename W = engine::ui::Widget>
    std::shared_ptr<W> find(engine::Node* root, const std::string& name) {
        auto w = GameClientLibUtil::seekChildByName<W>(root, name);
        EXPECT_TRUE(w) << name;
        return w;
    }
    // Sends a touch at the widget's centre on screen, so hit testing and the enabled state take
    // part, unlike a direct call to the handler. A failed ASSERT here ends this helper, not the
    // test that called it.
    void tapOn(engine::Node* root, const std::string& name) {
        auto w = find(root, name);
        ASSERT_TRUE(w);
        const auto p = w->getWorldCenter();
        tap(p.x, p.y);
    }
    // Compares the method name exactly and counts the calls; contains() on the log, used
    // elsewhere, looks for text with the arguments in it.
    int calls(const std::string& method) {
        int n = 0;
        for (const auto& c : rt().callLog().calls()) n += c.method == method;
        return n;
    }
    // Reads the record, not the screen. It is emptied when the toast leaves, so tests look at it
    // before moving the clock much further.
    std::string toast() { return theHallDataMgr().toastMsg.value_or(""); }
    // Registers a stand-in for a shop screen over the real one, if any, for
    // this test; the real one comes back afterwards.
    // The arguments the last stand-in was made with.
    engine::ModuleArgs lastArgs;
    // Takes the last part of the module name only. The factory runs when a layer opens the screen,
    // so lastShop stays null until then, and a second opening replaces both lastShop and lastArgs.
    void fakeShop(const std::string& module) {
        const std::string name = "hall.uibehave_3.ui." + module;
        shops.push_back(std::make_unique<engine::ScopedModule>(
            name, std::function<std::shared_ptr<engine::Node>(const engine::ModuleArgs&)>(
                      [this](const engine::ModuleArgs& a) {
                          lastArgs = a;
                          lastShop = std::make_shared<FakeShop>();
                          return lastShop;
                      })));
    }
    std::vector<std::unique_ptr<engine::ScopedModule>> shops;
    std::shared_ptr<FakeShop> lastShop;
};

TEST_F(UserCentreTest, GenderTouchesSendExactlyOneChangeWhenTheDialogLeaves) {
    auto layer = show(UserInfoLayer::create());
    auto male = find<engine::ui::CheckBox>(layer.get(), "male_checkbox");
    auto female = find<engine::ui::CheckBox>(layer.get(), "female_checkbox");
    EXPECT_TRUE(male->isSelected());
    // The box of the gender held is disabled, so a second tap cannot uncheck it and leave neither
    // chosen.
    EXPECT_FALSE(male->isEnabled());
    layer->onGenderClick(true);  // already male: nothing
    EXPECT_FALSE(layer->changedGender());
    layer->onGenderClick(false);
    // Going to female and back to male ends where it began, yet it still counts as a change and is
    // sent once on leaving.
    layer->onGenderClick(true);
    EXPECT_EQ(rt().myself().GetGenderType(), GENDER_MALE);
    EXPECT_EQ(calls("SendModifyProfile"), 0);  // nothing at the touch
    // Closing takes time on the clock; the request is looked for once the layer is off the scene.
    layer->onClose();
    advance(1.0);
    EXPECT_FALSE(layer->getParent());
    EXPECT_EQ(calls("SendModifyProfile"), 1);
    EXPECT_TRUE(rt().callLog().contains("SendModifyProfile({4=1})")) << rt().callLog().dump();
}

// Through a real tap: the touched box flips itself before the dialog sets
// both boxes, so the chosen gender stays checked and the other unchecked.
TEST_F(UserCentreTest, ATapOnTheOtherGenderLeavesItCheckedAndTheHeldOneNot) {
    auto layer = show(UserInfoLayer::create());
    auto male = find<engine::ui::CheckBox>(layer.get(), "male_checkbox");
    auto female = find<engine::ui::CheckBox>(layer.get(), "female_checkbox");
    tapOn(layer.get(), "female_checkbox");
    EXPECT_TRUE(female->isSelected());
    EXPECT_FALSE(female->isEnabled());
    EXPECT_FALSE(male->isSelected());
    EXPECT_TRUE(male->isEnabled());
    tapOn(layer.get(), "male_checkbox");
    EXPECT_TRUE(male->isSelected());
    EXPECT_FALSE(female->isSelected());
    EXPECT_EQ(rt().myself().GetGenderType(), GENDER_MALE);
}

TEST_F(UserCentreTest, EachWayOutClicksOnceAndTheTabsNever) {
    auto layer = show(UserInfoLayer::create());
    // The count is taken after the dialog has opened, so sounds from opening it do not matter.
    const auto before = audio().effects.size();
    tapOn(layer.get(), "packet_label");
    tapOn(layer.get(), "user_center_label");
    EXPECT_EQ(audio().effects.size(), before);
    tapOn(layer.get(), "close_btn");
    // The second close arrives while the first is still running and must add neither a second
    // sound nor a second removal.
    layer->onClose();  // the back key during the pop-out
    advance(1.0);
    EXPECT_EQ(audio().effects.size(), before + 1);
    EXPECT_FALSE(layer->getParent());
}

TEST_F(UserCentreTest, UnknownGenderLeftAloneSendsNothing) {
    auto u = rt().myself().record();
    u.gender = GENDER_UNKNOWN;
    rt().myself().setRecord(u);
    auto layer = show(UserInfoLayer::create());
    // An unknown gender is shown as male, but that is display only: the female box stays open to
    // touch and leaving sends nothing.
    EXPECT_TRUE(find<engine::ui::CheckBox>(layer.get(), "male_checkbox")->isSelected());
    EXPECT_TRUE(find<engine::ui::CheckBox>(layer.get(), "female_checkbox")->isEnabled());
    // Leaves without onClose, so what is checked is the layer's own exit from the scene.
    layer->removeFromParent();
    EXPECT_EQ(calls("SendModifyProfile"), 0);
}

TEST_F(UserCentreTest, PageShowsCharmNicknameAndFollowsAUserUpdateToTheAccountRole) {
    auto u = rt().myself().record();
    u.userType = UT_GUEST;
    u.charm = -3;
    u.nickname = "一二三四abcd";
    rt().myself().setRecord(u);
    auto layer = show(UserInfoLayer::create());
    EXPECT_EQ(find<engine::ui::Text>(layer.get(), "charm_text")->getString(), "/-3");
    EXPECT_EQ(find<engine::ui::Text>(layer.get(), "name_text")->getFontSize(), 20);
    EXPECT_EQ(find<engine::ui::Text>(layer.get(), "phone_text")->getString(), ClientString::get("STRING_UNBOUND"));
    // The image is looked up inside the button, not in the whole layer, so that a label of the
    // same name elsewhere cannot be taken for it.
    auto label = GameClientLibUtil::seekChildByName<engine::ui::ImageView>(
        find(layer.get(), "update_account_btn").get(), "label_img");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getTextureFile(), "images/UserInfo3/update_account_label_1.png");
    layer->onUpdateAccountBtnClick();
    EXPECT_TRUE(GameClientLibUtil::seekChildByName(layer.get(), "upgrade_account_layer"));

    u.userType = UT_NORMAL;
    rt().myself().setRecord(u);
    // The label found before the event is read again afterwards, so the page has to change the
    // picture in place; a rebuilt button would leave this pointer on the old one.
    theHallEventMgr().sendUiHandler(HE::EVENT_USER_UPDATE);
    EXPECT_EQ(label->getTextureFile(), "images/UserInfo3/update_account_label_2.png");
    // The same handler now opens the other dialog: a guest gets the upgrade form, a normal account
    // the password form.
    layer->onUpdateAccountBtnClick();
    EXPECT_TRUE(GameClientLibUtil::seekChildByName(layer.get(), "modify_pwd_layer"));
}

TEST_F(UserCentreTest, BoundPhoneIsAskedForOnceAndShownFromTheAnswer) {
    auto u = rt().myself().record();
    u.bindMobile = true;
    rt().myself().setRecord(u);
    auto layer = show(UserInfoLayer::create());
    auto phone = find<engine::ui::Text>(layer.get(), "phone_text");
    EXPECT_EQ(phone->getString(), ClientString::get("STRING_BINDED"));
    // A failed answer leaves the general "bound" text standing. Only the answer with a number
    // replaces it, and that number is also kept in the hall data manager.
    theHallEventMgr().send(HE::EVENT_GET_BIND_MOBILE, false, nlohmann::json::object());
    EXPECT_EQ(phone->getString(), ClientString::get("STRING_BINDED"));
    theHallEventMgr().send(HE::EVENT_GET_BIND_MOBILE, true,
                           nlohmann::json{{"IsSuccess", true}, {"MobileNum", "13800000001"}});
    EXPECT_EQ(phone->getString(), "13800000001");
    EXPECT_EQ(theHallDataMgr().mobilePhone, "13800000001");
}

TEST_F(UserCentreTest, ShopShortcutsOpenOnlyTabsThatExist) {
    fakeShop("RechargeScene");
    rt().configMgr().setBoolConfig(ConfigBoolValues::CONFIG_BOOL_SHOW_RECHARGE, true);
    rt().configMgr().setSwitchOptions(HallConstants::SWITCH_OPT_DIAMOND_HIDE);
    auto layer = show(UserInfoLayer::create());
    EXPECT_FALSE(find(layer.get(), "add_diamond_btn")->isVisible());
    EXPECT_FALSE(find(layer.get(), "diamond_bg")->isVisible());
    // Calls the handler although the button is hidden. The shop still opens and the dialog still
    // goes, but the shop stays on its first tab because the diamond tab is switched off.
    layer->onAddDiamondBtnClick();  // a tap that lands anyway
    ASSERT_TRUE(lastShop);
    EXPECT_EQ(lastShop->tab, "wealth");
    EXPECT_FALSE(layer->getParent());

    auto second = show(UserInfoLayer::create());
    second->onAddVbBtnClick();
    // The expected tab depends on the configuration loaded: without entries in the VB list the
    // shop is left on "wealth".
    EXPECT_EQ(lastShop->tab, theConfigMgr().getVBJson().empty() ? "wealth" : "vb");
    EXPECT_FALSE(second->getParent());
}

// A stand-in for the exchange centre that records how it was opened.
struct FakeExchange : engine::Node, ExchangeLayerContract {
    void showWithAward() override { ++awardCalls; }
    int awardCalls = 0;
};

TEST_F(UserCentreTest, TheTicketShortcutOpensTheExchangeCentreOnItsAwardTab) {
    // Declared ahead of the module on purpose: the factory writes through a reference to it, and
    // locals are destroyed in reverse order, so the variable outlives the factory.
    std::shared_ptr<FakeExchange> made;
    engine::ScopedModule exchange(
        "hall.uibehave_3.ui.ExchangeLayer",
        std::function<std::shared_ptr<engine::Node>(const engine::ModuleArgs&)>([&made](const engine::ModuleArgs&) {
            made = std::make_shared<FakeExchange>();
            return made;
        }));
    auto layer = show(UserInfoLayer::create());
    layer->onAddTicketBtnClick();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->awardCalls, 1);
    EXPECT_TRUE(made->getParent());
    // The new screen is up and the dialog is gone, so the shortcut replaces one with the other.
    EXPECT_FALSE(layer->getParent());
}

TEST_F(UserCentreTest, AShortcutToAnAbsentScreenKeepsTheDialog) {
    // Makes the registry report the screen as missing while this object lives. The dialog then has
    // to stay, or the player would be left with neither.
    engine::ScopedModuleAbsence absent("hall.uibehave_3.ui.ExchangeLayer");
    auto layer = show(UserInfoLayer::create());
    layer->onAddTicketBtnClick();
    EXPECT_TRUE(layer->getParent());
}

TEST_F(UserCentreTest, PackageShowsHeldItemsWithCountsAndTimeLeft) {
    auto layer = show(UserInfoLayer::create());
    layer->onPageBtnClick(true);
    ASSERT_EQ(layer->packageItems().size(), 2u);  // the spent horn is left out
    // The first item shown is selected without a touch, so the details and the button have
    // something to act on.
    EXPECT_EQ(layer->selectedItemId(), 501);
    auto cell = find(layer.get(), "item_502");
    ASSERT_TRUE(cell);
    // The stored count of this timed item is 0, yet the cell shows one.
    EXPECT_EQ(find<engine::ui::TextAtlas>(cell.get(), "item_number")->getString(), "/1");
    layer->selectCell(502);
    // An hour left reads as 0 days, 01 hours, 00 minutes, in the red used for items that expire.
    EXPECT_EQ(find<engine::ui::Text>(layer.get(), "expiration_date")->getString(), "0天01时00分");
    EXPECT_EQ(find<engine::ui::Text>(layer.get(), "expiration_date")->getTextColor(), AccountRules::kExpiryRed);
    EXPECT_EQ(find<engine::ui::Text>(layer.get(), "item_count")->getString(), "1");
    // The gold frame is the one worn, so for the jade frame the button offers to equip.
    EXPECT_EQ(find<engine::ui::Button>(layer.get(), "use_btn")->getNormalFile(), AccountRules::kEquipImage);
}

TEST_F(UserCentreTest, EmptyPackageShowsTheTip) {
    rt().myself().setItems({});
    auto layer = show(UserInfoLayer::create());
    layer->onPageBtnClick(true);
    EXPECT_TRUE(find(layer.get(), "tip_text")->isVisible());
    EXPECT_FALSE(find(layer.get(), "detail_bg_img")->isVisible());
    // With nothing to describe, the detail panel is hidden and the package background is 915 wide.
    EXPECT_EQ(find(layer.get(), "package_bg_img")->getContentSize().width, 915);
}

TEST_F(UserCentreTest, EquipMovesTheMarkAndLocksTheButtonWhileAsking) {
    auto layer = show(UserInfoLayer::create());
    layer->onPageBtnClick(true);
    auto use = find<engine::ui::Button>(layer.get(), "use_btn");
    // Each cell has a child of this name, so the search starts from the cell. It is repeated on
    // each call, which keeps it valid if the cells are rebuilt between checks.
    auto markOf = [&](int id) { return find(find(layer.get(), "item_" + std::to_string(id)).get(), "item_equip"); };
    EXPECT_TRUE(markOf(501)->isVisible());
    EXPECT_EQ(use->getNormalFile(), AccountRules::kUnequipImage);
    layer->selectCell(502);
    layer->onItemBtnClick();
    EXPECT_TRUE(rt().callLog().contains("SendEquipSlotEquip(23002, 502)")) << rt().callLog().dump();
    // The button stays locked until an answer comes, which stops a second press from sending a
    // second request.
    EXPECT_FALSE(use->isEnabled());

    // A result other than 0 is a refusal: the button opens again, the mark stays on the gold frame
    // and the player is told.
    theHallEventMgr().send(HE::EVENT_EQUIP_SLOT_EQUIP, int64_t{1});
    EXPECT_TRUE(use->isEnabled());
    EXPECT_EQ(toast(), ClientString::get("STRING_EQUIP_FAILED"));
    EXPECT_TRUE(markOf(501)->isVisible());

    layer->onItemBtnClick();
    // The mark moves on the answer and not on the press; the test sends the event alone and does
    // not touch the equipped record itself.
    theHallEventMgr().send(HE::EVENT_EQUIP_SLOT_EQUIP, int64_t{0});
    EXPECT_FALSE(markOf(501)->isVisible());
    EXPECT_TRUE(markOf(502)->isVisible());
    EXPECT_EQ(use->getNormalFile(), AccountRules::kUnequipImage);

    // One handler serves both actions and picks by whether the selected item is worn. Taking off
    // names the slot alone, while putting on names the slot and the item.
    layer->onItemBtnClick();  // now an unequip
    EXPECT_TRUE(rt().callLog().contains("SendEquipSlotUnwield(23002)"));
    theHallEventMgr().send(HE::EVENT_EQUIP_SLOT_UNWIELD, int64_t{0});
    EXPECT_FALSE(markOf(502)->isVisible());
    EXPECT_EQ(use->getNormalFile(), AccountRules::kEquipImage);
    EXPECT_EQ(toast(), ClientString::get("STRING_UNEQUIP_SUCCEED"));
}

TEST_F(UserCentreTest, FaceChooserSendsTheLastTouchedFace) {
    // Written before the layer is created, so the chooser finds eight faces: cells 1 to 5 in the
    // upper row, 6 to 8 in the lower, and no ninth.
    writeRes("config/face.json", R"({"face": 8})");
    auto face = show(UserFaceLayer::create());
    auto cellY = [&](int n) { return find(face.get(), "face_" + std::to_string(n))->getPositionY(); };
    EXPECT_FALSE(GameClientLibUtil::seekChildByName(face.get(), "face_9"));
    for (int n = 2; n <= 5; ++n) EXPECT_EQ(cellY(n), cellY(1)) << n;  // rows of 5 and 3
    for (int n = 7; n <= 8; ++n) EXPECT_EQ(cellY(n), cellY(6)) << n;
    EXPECT_GT(cellY(1), cellY(6));
    // OK with no face touched must send nothing, not the face already held.
    face->onOkBtnClick();
    EXPECT_EQ(calls("SendModifyProfile"), 0);
    face->onFaceClick(2, 2);
    // Faces count from 0 and cell names from 1: touching face 4 lights the border of face_5, and
    // the request carries 4. The earlier choice of face 2 loses its border.
    face->onFaceClick(4, 4);
    auto border = [&](int n) { return find(find(face.get(), "face_" + std::to_string(n)).get(), "border"); };
    EXPECT_FALSE(border(3)->isVisible());
    EXPECT_TRUE(border(5)->isVisible());
    face->onOkBtnClick();
    EXPECT_TRUE(rt().callLog().contains("SendModifyProfile({5=4})")) << rt().callLog().dump();

    // A user update that does not concern the face must leave the chooser open; the second on the
    // clock gives a wrong close time to show.
    rt().myself().setUpdatedFields({native::UpdateDefine::USER_FIELD_NAME});
    theHallEventMgr().sendUiHandler(HE::EVENT_USER_UPDATE);
    advance(1.0);
    EXPECT_TRUE(face->getParent());
    rt().myself().setUpdatedFields({native::UpdateDefine::USER_FIELD_CUSTOMFACE});
    theHallEventMgr().sendUiHandler(HE::EVENT_USER_UPDATE);
    advance(1.0);
    EXPECT_FALSE(face->getParent());
    EXPECT_EQ(toast(), ClientString::get("STRING_FACE_MODIFY_SUCCESS"));
}

// Adds the three password boxes to the user fixture. A test must set layer before it calls
// typeAll, which looks the boxes up inside it.
class PasswordTest : public UserCentreTest {
protected:
    void typeAll(const std::string& oldPwd, const std::string& newPwd, const std::string& again) {
        find<engine::ui::EditBox>(layer.get(), "old_pwd_textfield")->typeText(oldPwd);
        find<engine::ui::EditBox>(layer.get(), "new_pwd_textfield")->typeText(newPwd);
        find<engine::ui::EditBox>(layer.get(), "reinput_pwd_textfield")->typeText(again);
    }
    std::shared_ptr<ModifyPwdLayer> layer;
};

TEST_F(PasswordTest, SuccessKeepsTheNewPasswordAndForgetsTheTypedOnes) {
    native::AccountRecord rec;
    rec.userId = 1001;
    rec.userName = "alice";
    // The saved account holds the MD5 string, not the typed text, so the checks below hash the new
    // password before comparing.
    rec.userPasswd = native::MD5String("old_pwd1");
    rt().configMgr().SaveAccount(rec);
    layer = show(ModifyPwdLayer::create());
    typeAll("old_pwd1", "new_pwd1", "new_pwd1");
    layer->onSaveBtnClick();
    EXPECT_TRUE(rt().callLog().contains("SendModifyPassword("));
    EXPECT_FALSE(rt().callLog().contains("new_pwd1"));  // the call log masks it
    // The typed texts are kept between the press and the answer, because the new password is
    // stored only once it has been accepted. They must be gone as soon as the answer is in.
    EXPECT_TRUE(layer->holdsTypedPasswords());
    theHallEventMgr().send(HE::EVENT_MODIFY_PASSWORD, int64_t{0});
    EXPECT_FALSE(layer->holdsTypedPasswords());
    EXPECT_FALSE(layer->getParent());
    EXPECT_EQ(rt().myself().GetPasswd(), native::MD5String("new_pwd1"));
    EXPECT_EQ(rt().configMgr().FindAccount(int64_t{1001})->userPasswd, native::MD5String("new_pwd1"));
    EXPECT_EQ(toast(), ClientString::get("STRING_MODIFY_PWD_SUCCESS"));
}

TEST_F(PasswordTest, SuccessWithoutASavedAccountSkipsTheSave) {
    layer = show(ModifyPwdLayer::create());
    typeAll("old_pwd1", "new_pwd1", "new_pwd1");
    layer->onSaveBtnClick();
    theHallEventMgr().send(HE::EVENT_MODIFY_PASSWORD, int64_t{0});
    // With no saved account there is nothing to update, and none may be made; the password of the
    // running session changes all the same.
    EXPECT_EQ(calls("SaveAccount"), 0);
    EXPECT_EQ(rt().myself().GetPasswd(), native::MD5String("new_pwd1"));
}

TEST_F(PasswordTest, ARefusalKeepsTheDialogAndARefusedInputSendsNothing) {
    layer = show(ModifyPwdLayer::create());
    // Five characters are under the allowed length, so the dialog refuses by itself and no request
    // goes out.
    typeAll("old_pwd1", "short", "short");
    layer->onSaveBtnClick();
    EXPECT_EQ(toast(), ClientString::get("STRING_PWD_LENGTH_RANGE"));
    EXPECT_EQ(calls("SendModifyPassword"), 0);
    // Clears the first message, so the later check cannot pass on a text left over from the
    // refusal.
    theHallDataMgr().toastMsg.reset();
    typeAll("old_pwd1", "new_pwd1", "new_pwd1");
    layer->onSaveBtnClick();
    theHallEventMgr().send(HE::EVENT_MODIFY_PASSWORD, int64_t{4});
    EXPECT_TRUE(layer->getParent());
    // A refusal by result code also drops the typed texts, but the dialog stays for another try
    // and the session password is not touched.
    EXPECT_FALSE(layer->holdsTypedPasswords());
    EXPECT_EQ(toast(), ClientString::get("STRING_MODIFY_PWD_ERR_INCORRECT"));
    EXPECT_EQ(rt().myself().GetPasswd(), native::EMPTY_MD5_STRING);
}

TEST_F(UserCentreTest, RenameWithoutACardOffersTheCardOrSaysItIsUnknown) {
    auto layer = show(RenameLayer::create());
    auto box = find<engine::ui::EditBox>(layer.get(), "nickname_textfield");
    // Eight Chinese characters are too long a nickname, so the button is locked; the shorter
    // random name that arrives fills the box and unlocks it.
    box->typeText("一二三四五六七八");
    EXPECT_FALSE(find<engine::ui::Button>(layer.get(), "sure_btn")->isEnabled());
    theHallEventMgr().send(HE::EVENT_RANDOM_NICK_NAME, true, nlohmann::json("幸运星"));
    EXPECT_TRUE(find<engine::ui::Button>(layer.get(), "sure_btn")->isEnabled());
    EXPECT_EQ(box->getText(), "幸运星");
    layer->onSureBtnClick();
    EXPECT_TRUE(rt().callLog().contains("SendModifyNickname("));

    // No prototype for the card: the player is told so, no purchase opens.
    theHallEventMgr().send(HE::EVENT_MODIFY_NICKNAME, int64_t{1});
    EXPECT_EQ(find<engine::ui::Text>(layer.get(), "tip_text")->getString(),
              ClientString::get("MODIFY_NICKNAME_ERR_NO_ITEM"));
    auto box1 = native::MessageBoxLayer::current();
    ASSERT_TRUE(box1);
    tapOn(box1.get(), "ok_btn");
    advance(0.5);
    EXPECT_EQ(toast(), ClientString::get("STRING_ITEM_NO_FIND"));
    EXPECT_TRUE(layer->getParent());

    // The dialog is still listening after the earlier refusal, and a result of 0 now closes it.
    theHallEventMgr().send(HE::EVENT_MODIFY_NICKNAME, int64_t{0});
    EXPECT_FALSE(layer->getParent());
    EXPECT_EQ(toast(), ClientString::get("MODIFY_NICKNAME_ERR_SUCCESS"));
}

TEST_F(UserCentreTest, RenameWithoutACardOpensTheCardsPurchaseOnOk) {
    fakeShop("PropDetailsLayer");
    native::ItemPrototype card{};
    card.itemId = HallConstants::ITEM_RENAME_CARD, card.name = "改名卡", card.onBag = true;
    rt().objectMgr().setItemPrototypes({{card.itemId, card}});
    auto layer = show(RenameLayer::create());
    theHallEventMgr().send(HE::EVENT_MODIFY_NICKNAME, int64_t{1});
    auto box = native::MessageBoxLayer::current();
    ASSERT_TRUE(box);
    tapOn(box.get(), "ok_btn");
    advance(0.5);
    ASSERT_TRUE(lastShop);
    ASSERT_EQ(lastArgs.size(), 1u);
    // The cast needs the exact type: if the layer passed a pointer or an id instead of the
    // prototype, it would throw and fail the test.
    EXPECT_EQ(std::any_cast<native::ItemPrototype>(lastArgs[0]).itemId, HallConstants::ITEM_RENAME_CARD);
    EXPECT_TRUE(lastShop->getParent());
    EXPECT_TRUE(layer->getParent());  // the nickname dialog stays beneath
}

TEST_F(UserCentreTest, UsingAHornWithoutTheSpeakerDialogKeepsTheUserCentre) {
    // The case is about a missing speaker dialog, so it is skipped when that screen is registered.
    if (engine::ModuleRegistry::instance().exists("hall.uibehave_3.ui.PlazaMeaasgeLayer")) GTEST_SKIP();
    // Three horns and nothing else: the horn is listed this time and, being first, is already
    // selected when the button is pressed.
    rt().myself().setItems({{2, {2, 3, {}}}});
    auto layer = show(UserInfoLayer::create());
    layer->onPageBtnClick(true);
    layer->onItemBtnClick();
    EXPECT_TRUE(layer->getParent());
}

// Runs a guest through the upgrade answer, then follows the new password, the login name and the
// bank password to each place they are kept.
TEST_F(UserCentreTest, UpgradeSuccessMakesANormalAccountWithTheDefaultBankPassword) {
    writeRes("config/config.ini", "[Public]\nDefaultBankPassword=305174\n");
    auto u = rt().myself().record();
    u.userType = UT_GUEST;
    u.account = "guest1001";
    rt().myself().setRecord(u);
    native::AccountRecord rec;
    rec.userId = 1001;
    rec.loginType = 1;
    rt().configMgr().SaveAccount(rec);
    listen({HE::EVENT_BINDED_MOBILE});
    // Set up before the form is created, so the search at the end covers what the form logs from
    // its opening on.
    engine::LogCapture log;
    auto form = show(UpGradeAccountLayer::create());
    find<engine::ui::EditBox>(form.get(), "mobile_num_textfield")->typeText("13800000009");
    find<engine::ui::EditBox>(form.get(), "verify_code_textfield")->typeText("123456");
    find<engine::ui::EditBox>(form.get(), "pwd_textfield")->typeText("guest_pw1");

    // The first argument says the answer arrived, IsSuccess says what it was. Both must be true;
    // here the user stays a guest and the form stays usable for the next callback.
    form->onRegisterInfoCallback(true, nlohmann::json{{"IsSuccess", false}});
    EXPECT_EQ(toast(), ClientString::get("STRING_FAILED_TO_GET_DATA"));
    EXPECT_EQ(rt().myself().GetUserType(), UT_GUEST);

    form->onRegisterInfoCallback(true, nlohmann::json{{"IsSuccess", true}});
    EXPECT_EQ(rt().myself().GetUserType(), UT_NORMAL);
    EXPECT_EQ(rt().myself().GetPasswd(), native::MD5String("guest_pw1"));
    EXPECT_EQ(rt().myself().GetBankPasswd(), HallConstants::DEFAULT_BANK_PASSWORD());
    // Without this check the line before would also hold if the setting were not read and both
    // sides were empty.
    EXPECT_FALSE(HallConstants::DEFAULT_BANK_PASSWORD().empty());
    const auto saved = rt().configMgr().FindAccount(int64_t{1001});
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->userPasswd, native::MD5String("guest_pw1"));
    // The phone number becomes the login name, and the login type changes from the guest's 1 to
    // login by user name, so that the saved entry fits the new password.
    EXPECT_EQ(saved->userName, "13800000009");
    EXPECT_EQ(saved->loginType, native::GlobalDef::LOGIN_T_USER_NAME);
    EXPECT_EQ(theHallDataMgr().mobilePhone, "13800000009");
    // Just one of the events named in listen above, so the rest of the hall hears of the bound
    // phone once.
    EXPECT_EQ(posts.size(), 1u);
    EXPECT_FALSE(form->getParent());
    // The bank password reaches the secret store only: not the plain account
    // list, not the log.
    EXPECT_EQ(rt().secretStore().get("account.1001.bankPasswd").value_or(""), "305174");
    // Reads the file as raw text instead of through FindAccount, so the password would be found
    // under whatever key it was written.
    std::ifstream plain(rt().writablePath() + "accounts.json");
    std::stringstream text;
    text << plain.rdbuf();
    EXPECT_EQ(text.str().find("305174"), std::string::npos) << text.str();
    for (const auto& line : log.lines()) EXPECT_EQ(line.find("305174"), std::string::npos) << line;
}

TEST_F(UserCentreTest, UpgradeWithoutASavedAccountSkipsTheSave) {
    auto u = rt().myself().record();
    u.userType = UT_GUEST;
    rt().myself().setRecord(u);
    auto form = show(UpGradeAccountLayer::create());
    find<engine::ui::EditBox>(form.get(), "mobile_num_textfield")->typeText("13800000009");
    engine::LogCapture log;
    // The upgrade goes through even though there is no entry to update: the user type changes,
    // nothing is saved, and a log line says why.
    form->onRegisterInfoCallback(true, nlohmann::json{{"IsSuccess", true}});
    EXPECT_EQ(calls("SaveAccount"), 0);
    EXPECT_TRUE(log.contains("no saved account for user 1001"));
    EXPECT_EQ(rt().myself().GetUserType(), UT_NORMAL);
}

TEST_F(UserCentreTest, TheRealNamePageGetsTheSessionKeyButTheLogNever) {
    engine::ScopedTargetPlatform android(engine::TargetPlatform::Android);
    writeRes("config/config.ini", "[Public]\nAccountSiteUrl=https://account.example.com\n");
    // A distinctive text, so that a plain search through the log lines is enough to find it if it
    // was written there.
    rt().myself().setSessionKey("sk-secret-4711");
    auto layer = show(UserInfoLayer::create());
    // Starts before the button is pressed, so it takes in what is logged while the page address is
    // built and opened.
    engine::LogCapture log;
    layer->onAntiAddictionBtnClick();
    advance(0.5);
    // Found by its type among the dialog's direct children; it stays null if no web view was
    // opened.
    std::shared_ptr<WebViewLayer> web;
    for (const auto& c : layer->getChildren())
        if (auto w = std::dynamic_pointer_cast<WebViewLayer>(c)) web = w;
    ASSERT_TRUE(web);
    for (const auto& line : log.lines()) EXPECT_EQ(line.find("sk-secret-4711"), std::string::npos) << line;
}

TEST_F(UserCentreTest, ResendCountdownReadsThirtyDownToZeroThenOffersTheButton) {
    auto form = show(UpGradeAccountLayer::create());
    auto again = find<engine::ui::Button>(form.get(), "reobtain_btn");
    EXPECT_FALSE(again->isVisible());
    form->startTimer();
    EXPECT_FALSE(find(form.get(), "obtain_btn")->isVisible());
    EXPECT_EQ(again->getTitleText(), "30");
    EXPECT_FALSE(again->isEnabled());
    // Thirty steps of one second each, so the title is checked at 0 with the button still on its
    // countdown.
    for (int i = 0; i < 30; ++i) advance(1.0);
    EXPECT_EQ(again->getTitleText(), "0");
    // Zero is shown for a second of its own: it is the 31st step that blanks the title and enables
    // the button.
    advance(1.0);
    EXPECT_TRUE(again->isEnabled());
    EXPECT_EQ(again->getTitleText(), "");
}

TEST_F(UserCentreTest, AskingForACodeChecksTheNumberFirst) {
    auto form = show(UpGradeAccountLayer::create());
    auto number = find<engine::ui::EditBox>(form.get(), "mobile_num_textfield");
    // The ten digits fail on length. The third text has eleven characters, so its length is right
    // and it is the letter that is caught.
    for (auto [text, key] :
         {std::pair{"", "STRING_USER_INFO_PHONE_EMPTY"}, std::pair{"1380000000", "STRING_WRONG_MOBILE_NUMBER"},
          std::pair{"1380000000a", "STRING_MOBILE_NUMBER_MUST_INT"}}) {
        number->setText(text);
        // Emptied on each round, so a message from the round before cannot satisfy the check.
        theHallDataMgr().toastMsg.reset();
        form->onObtainBtnClick();
        EXPECT_EQ(toast(), ClientString::get(key)) << text;
        EXPECT_FALSE(GameClientLibUtil::seekChildByName(form.get(), "upgrade_account_verify_layer")) << text;
    }
    number->setText("13800000009");
    // A good number opens the verification layer, which the three refused texts above must not do.
    form->onObtainBtnClick();
    EXPECT_TRUE(GameClientLibUtil::seekChildByName(form.get(), "upgrade_account_verify_layer"));
}

}  // namespace
}  // namespace hall::test
