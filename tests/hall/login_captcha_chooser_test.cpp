/*
 * Drives the captcha of the login dialog, the account chooser, the guest login and the keyboard
 * shift, mainly by pressing widgets and entering text. Requests are answered by the simulated
 * servers or by a function the test puts in answerFor. Results are read from the requests sent,
 * the toast, the stored serial, the parent of a layer and the countdown of the dialog. Data a
 * layer reads must be in place before it opens, and time has to be advanced before a reply or a
 * closing can be checked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/2d/Sprite.h"
#include "engine/2d/Texture2D.h"
#include "engine/platform/Device.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "hall/common/FormKit.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/account/AccountListLayer.h"
#include "hall/uibehave_3/ui/account/LoginLayer.h"
#include "hall/uibehave_3/ui/account/LoginScene.h"
#include "hall/uibehave_3/ui/account/LoginVerifyLayer.h"
#include "login_screen_fixture_test.h"
#include "native/Defines.h"
#include "native/Runtime.h"

namespace hall::test {
namespace {

using nlohmann::json;
using namespace native::GlobalDef;

// The captcha inside the login dialog, against the simulated web API.
class CaptchaTest : public LoginScreenFixture {
protected:
    void SetUp() override {
        LoginScreenFixture::SetUp();
        useSimulatedServers();
        dialog = LoginLayer::create();
        _scene->addChild(dialog);
        advance(1.0);
    }
    // The captcha is a child of the dialog, so it is released first, and both go before the base
    // fixture is torn down.
    void TearDown() override {
        captcha.reset();
        dialog.reset();
        LoginScreenFixture::TearDown();
    }
    // The number is set before the captcha joins the dialog, because the picture request that
    // follows carries it as Tel.
    void openCaptcha(const std::string& phone) {
        captcha = LoginVerifyLayer::create();
        captcha->setTelNum(phone);
        dialog->addChild(captcha);
        advance(1.0);
    }
    // The second after the press gives the reply, and the closing it may cause, time to finish
    // before the test looks.
    void answer(const std::string& text) {
        widget<engine::ui::EditBox>(captcha.get(), "verify_code_textfield")->setText(text);
        press(captcha.get(), "submit_btn");
        advance(1.0);
    }

    std::shared_ptr<LoginLayer> dialog;
    std::shared_ptr<LoginVerifyLayer> captcha;
};

TEST_F(CaptchaTest, ThePictureIsAnImageTheWebApiServesAndARightAnswerSendsTheCodeAndStartsTheCountdown) {
    openCaptcha("13800000001");
    // Asserted and not just expected, since the next line indexes the first request.
    ASSERT_EQ(sentTo("/v2/Login/ArithmeticValidateCode").size(), 1u);
    EXPECT_NE(sentTo("/v2/Login/ArithmeticValidateCode")[0].url.find("Tel=13800000001"), std::string::npos);
    // The cast gives null both for no picture and for a node of another kind, so one assertion
    // covers the two.
    auto picture = std::dynamic_pointer_cast<engine::Sprite>(captcha->picture());
    ASSERT_TRUE(picture);
    ASSERT_TRUE(picture->getTexture() && picture->getTexture()->hasPixels()) << "a decoded picture";
    EXPECT_GT(picture->getContentSize().width, 100);
    auto place = widget(captcha.get(), "verify_code_img");
    // verify_code_img only marks the place; the downloaded picture has to be laid exactly there.
    EXPECT_EQ(picture->getPosition(), place->getPosition());
    EXPECT_FALSE(captcha->waiting());
    EXPECT_FALSE(dialog->countdownRunning());

    answer("8");  // the simulated world pins the question's answer
    // A code that was never sent becomes an empty string here, so the test fails on the comparison
    // and does not read an empty optional.
    EXPECT_EQ(webApi->sentSmsCode("13800000001").value_or(""), "123456");
    // No parent means the captcha has closed. The object itself lives on through the fixture's
    // pointer.
    EXPECT_FALSE(captcha->getParent());
    EXPECT_TRUE(dialog->countdownRunning());
    EXPECT_EQ(toast(), "验证码已发送");
}

TEST_F(CaptchaTest, AnEmptyOrWrongAnswerIsSentAndBringsANewPictureWithTheRefusal) {
    openCaptcha("13800000001");
    answer("");
    const auto checks = sentTo("CheckArithmeticValidateCode");
    ASSERT_EQ(checks.size(), 1u);
    // The ampersand directly after the equals sign shows that the field went out empty: the dialog
    // leaves judging the answer to the server.
    EXPECT_NE(checks[0].body.find("ValidateCode=&"), std::string::npos) << checks[0].body;
    EXPECT_EQ(toast(), "Wrong answer");
    // One picture request came from opening and one from the refusal, so the old question is not
    // offered again.
    EXPECT_EQ(sentTo("/v2/Login/ArithmeticValidateCode").size(), 2u);
    EXPECT_EQ(captcha->getParent(), dialog.get());
    EXPECT_FALSE(dialog->countdownRunning());
    EXPECT_FALSE(webApi->sentSmsCode("13800000001"));
}

TEST_F(CaptchaTest, RefusalsWithoutAMessageShowTheFixedTextAndASuccessWithoutOneShowsNothing) {
    // A missing Message and an empty one must behave alike. An empty toast in a row means that
    // none is shown, and closes also tells whether the countdown should run.
    struct Case {
        json check;
        std::string toast;
        bool closes;
    } cases[] = {
        {{{"IsSuccess", false}}, ClientString::get("STRING_GET_SMS_VERIFY_CODE_FAILED"), false},
        {{{"IsSuccess", false}, {"Message", ""}}, ClientString::get("STRING_GET_SMS_VERIFY_CODE_FAILED"), false},
        {{{"IsSuccess", true}}, "", true},
        {{{"IsSuccess", true}, {"Message", ""}}, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.check.dump());
        // The check gets the answer of this row and every other request a plain refusal, so the
        // captcha is answered without a picture. The function refers to the current row and is
        // therefore set again in each round.
        answerFor = [&](const engine::HttpRequest& r) {
            return r.url.find("Check") != std::string::npos ? c.check : json{{"IsSuccess", false}};
        };
        // A toast left by the round before would otherwise be read as the result of this one.
        theHallDataMgr().toastMsg.reset();
        // A new dialog for each round: the third row starts a countdown, and on the same dialog it
        // would still be running when the fourth is checked.
        dialog->removeFromParent();
        dialog = LoginLayer::create();
        _scene->addChild(dialog);
        openCaptcha("13800000001");
        answer("1");
        EXPECT_EQ(toast(), c.toast);
        EXPECT_EQ(!captcha->getParent(), c.closes);
        EXPECT_EQ(dialog->countdownRunning(), c.closes);
    }
}

TEST_F(CaptchaTest, ClosingStartsNoCountdownAndTheFirstTouchAfterReturnOnlyRearms) {
    openCaptcha("13800000001");
    widget<engine::ui::EditBox>(captcha.get(), "verify_code_textfield")->typeText("3");
    tap(5, 5);  // the touch that came with the return key
    advance(1.0);
    // The first tap is used up by ending the edit, so the captcha must still be open.
    EXPECT_EQ(captcha->getParent(), dialog.get());
    // The same spot again: now the tap counts and closes the captcha.
    tap(5, 5);
    advance(1.0);
    EXPECT_FALSE(captcha->getParent());
    EXPECT_FALSE(dialog->countdownRunning());
    // A late picture answer reaches nobody.
    theHallEventMgr().send(HallEventType::EVENT_LOGIN_CHECK_ARITHMETIC_VAILDATE_CODE, true, json{{"IsSuccess", true}});
    // The event above reports success, which would start the countdown if the closed captcha still
    // listened.
    EXPECT_FALSE(dialog->countdownRunning());
}

TEST_F(CaptchaTest, APictureThatIsNotAnImageShowsNothing) {
    // The text is valid Base64, so the decoding works and it is the image loading that has to
    // fail.
    answerFor = [](const engine::HttpRequest&) {
        return json{{"IsSuccess", true}, {"Base64Str", engine::base64Encode("not a picture")}};
    };
    openCaptcha("13800000001");
    EXPECT_FALSE(captcha->picture());
    // Waiting must end even without a picture, or the captcha would stay stuck on this reply.
    EXPECT_FALSE(captcha->waiting());
}

// The chooser of the guest and phone roads.
class ChooserTest : public LoginScreenFixture {
protected:
    void TearDown() override {
        chooser.reset();
        LoginScreenFixture::TearDown();
    }
    // Opens without a token for the guest road and with one for the phone road. accountList must
    // be filled beforehand, because an empty list closes the chooser.
    void open(std::optional<std::string> token) {
        chooser = AccountListLayer::createWithData(std::move(token));
        _scene->addChild(chooser);
        advance(1.0);
    }
    std::shared_ptr<engine::ui::ListView> list() { return widget<engine::ui::ListView>(chooser.get(), "account_list"); }
    std::shared_ptr<AccountListLayer> chooser;
};

TEST_F(ChooserTest, RowsAreOrderedWithTheDisallowedOnesDisabledAtTheBottom) {
    // The order 1, 2, 3 is shown as 3, 1, 2: the allowed accounts come in reverse, and the one
    // with LoginRight 0 goes to the bottom.
    theHallDataMgr().accountList = json::array({
        {{"UserId", 1}, {"NickName", "first"}, {"LoginRight", 1}, {"SerialId", "s1"}},
        {{"UserId", 2}, {"NickName", "second"}, {"LoginRight", 0}, {"SerialId", "s2"}},
        {{"UserId", 3}, {"NickName", "third"}, {"LoginRight", 1}, {"SerialId", "s3"}},
    });
    open(std::nullopt);
    ASSERT_EQ(list()->getItemCount(), 3u);
    // Text, tag and enabled state are compared together, so a right order with a wrong tag or
    // state still fails.
    std::vector<std::tuple<std::string, int, bool>> rows;
    for (const auto& item : list()->getItems())
        rows.emplace_back(widget<engine::ui::Text>(item.get(), "item_text")->getString(), item->getTag(),
                          item->isEnabled());
    const std::vector<std::tuple<std::string, int, bool>> want{
        {"third", 3, true}, {"first", 1, true}, {"second", 2, false}};
    EXPECT_EQ(rows, want);

    // A guest row logs in with its serial and keeps it; the chooser stays.
    press(list().get(), "account_item_1");
    // The serial goes both to the controller for this login and to the secret store, from which a
    // later start can read it.
    EXPECT_EQ(rt().plazaController().getGuestSerialId(), "s1");
    EXPECT_EQ(rt().secretStore().get(HallConstants::KEY_GUEST_SERIAL).value_or(""), "s1");
    EXPECT_EQ(chooser->getParent(), _scene.get());
    // A disabled row cannot be pressed.
    rt().callLog().clear();
    // Index 2 counts the rows as shown, from zero, so it is the disabled "second". The log was
    // cleared because the guest login above may have left entries of its own.
    const auto p = list()->getItem(2)->getWorldCenter();
    tap(p.x, p.y);
    EXPECT_EQ(calls("thePlazaController", "connectPlaza"), 0);
}

TEST_F(ChooserTest, APhoneRowLogsInWithTheTokenAndCancelKeepsTheAccounts) {
    theHallDataMgr().accountList = json::array({{{"UserId", 10004}, {"NickName", "Dave"}, {"LoginRight", 1}},
                                                {{"UserId", 10005}, {"NickName", "Erin"}, {"LoginRight", 1}}});
    open(std::string("tok-9"));
    // Given before the row is pressed, since the press builds the identity that holds this number.
    chooser->setSmsMobileLoginInfo("13900000002", "123456");
    // The 1 is the account's place in accountList, counted from one, and not its UserId: it picks
    // 10004.
    press(list().get(), "account_item_1");
    const auto& who = rt().plazaController().identity();
    EXPECT_EQ(who.userId, 10004);
    EXPECT_EQ(who.accessToken, "tok-9");
    EXPECT_EQ(who.mobilephoneNum, "13900000002");
    EXPECT_EQ(who.loginType, LOGIN_T_MOBILE);

    press(chooser.get(), "cancel_btn");
    advance(1.0);
    EXPECT_FALSE(chooser->getParent());
    // Cancel closes the layer only; the two accounts remain in the data manager.
    EXPECT_EQ(theHallDataMgr().accountList.size(), 2u);
}

TEST_F(ChooserTest, AnEmptyListClosesTheChooser) {
    // Nothing fills accountList here, and the second that open advances is enough for the chooser
    // to leave the scene.
    open(std::nullopt);
    EXPECT_FALSE(chooser->getParent());
}

// The guest road from the button to the hall, through the simulated world:
// the first press registers the device, the second start's press logs in
// with the stored serial without asking the web API again.
class GuestRoadTest : public LoginScreenFixture {};

TEST_F(GuestRoadTest, ThroughTheSimulatedWorldTheGuestButtonReachesTheHall) {
    useSimulatedServers();
    // The device id is set before the press because the registration uses it; it comes back below
    // as the stored serial.
    rt().appDelegate().setDeviceId("device-e2e");
    auto scene = LoginScene::create(true);
    director()->replaceScene(scene);
    advance(0.1);
    scene->onGuestBtnClick();
    // Login is a chain of requests and replies, so time moves in five short steps that let one be
    // handled before the next.
    for (int i = 0; i < 5; ++i) advance(0.1);
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0]->module, "hall.uibehave_3.ui.HallScene");
    EXPECT_EQ(sentTo("Guest2").size(), 1u);
    EXPECT_EQ(rt().secretStore().get(HallConstants::KEY_GUEST_SERIAL).value_or(""), "device-e2e");
    // Kept for the second login. The check against zero makes sure that the later comparison is
    // between real users.
    const int64_t guest = rt().myself().GetId();
    EXPECT_GT(guest, 0);

    auto again = LoginScene::create(true);
    director()->replaceScene(again);
    advance(0.1);
    again->onGuestBtnClick();
    for (int i = 0; i < 5; ++i) advance(0.1);
    // The count covers both presses, so staying at one proves that the second login sent no new
    // registration.
    EXPECT_EQ(sentTo("Guest2").size(), 1u);
    EXPECT_EQ(rt().myself().GetId(), guest);
    EXPECT_EQ(scenes.size(), 2u);
}

class KeyboardShiftTest : public ScreenFixture {};

TEST_F(KeyboardShiftTest, OnIosTheRootMovesUpOnceWhileEditingAndBackOnReturn) {
    // up is the distance the root must have risen: 75 on the two iOS devices and 0 elsewhere,
    // where the root stays put.
    struct Case {
        engine::TargetPlatform platform;
        float up;
    } cases[] = {{engine::TargetPlatform::IPhone, 75},
                 {engine::TargetPlatform::IPad, 75},
                 {engine::TargetPlatform::Android, 0},
                 {engine::TargetPlatform::Windows, 0}};
    for (const auto& c : cases) {
        // Sets the platform for this round only; the guard must live until the end of the loop
        // body.
        engine::ScopedTargetPlatform platform(c.platform);
        auto root = engine::Node::create();
        // Starting at 10 and not at 0 tells a return to the old place from a reset to zero.
        root->setPosition({0, 10});
        _scene->addChild(root);
        // The shift remembers whether the root is already raised, so each round needs one of its
        // own.
        FormKit::KeyboardShift shift;
        shift.editingBegan(root.get(), 75);
        advance(0.05);
        // Comes while the first move may still be under way. It must neither add a second 75,
        // which would end at 160 and not 85, nor take the halfway position as the place to return
        // to.
        shift.editingBegan(root.get(), 75);  // a second box of the same dialog
        advance(0.2);
        EXPECT_FLOAT_EQ(root->getPositionY(), 10 + c.up);
        shift.editingReturned(root.get());
        advance(0.2);
        EXPECT_FLOAT_EQ(root->getPositionY(), 10);
        root->removeFromParent();
    }
}

}  // namespace
}  // namespace hall::test
