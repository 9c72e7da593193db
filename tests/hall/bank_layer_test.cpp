/*
 * Runs the bank login dialog and the bank dialog by calling their handlers directly and checking
 * what they send, show and store. In the first group of tests the test itself plays the server: it
 * reads the recorded plaza calls and then raises the matching answer by hand. The last test lets a
 * simulated plaza answer, so login, withdrawal and deposit run end to end. Three places for the
 * bank password matter throughout: the user's own copy in `myself`, the saved account, and
 * `bankVisitPasswd`, which lasts for one visit.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/AnalyticsEventDefineConstants.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/bank/BankLayer.h"
#include "hall/uibehave_3/ui/bank/BankLoginLayer.h"
#include "native/AnalyticsMgr.h"
#include "native/ConfigMgr.h"
#include "native/MessageBoxLayer.h"
#include "native/Myself.h"
#include "native/PlazaController.h"
#include "native/PlazaSession.h"
#include "native/WaitingLayer.h"
#include "native/sim/SimPlaza.h"
#include "screen_fixture_test.h"

namespace hall::test {
namespace {

namespace HE = HallEventType;
using namespace native::UserDefine;
constexpr auto kRemember = ConfigBoolValues::CONFIG_BOOL_RECORD_BANK_PWD;

// Fixture for the tests that script the server's answers. Time moves only when a test calls
// `advance`, so a request can be inspected before its answer is raised.
class BankTest : public ScreenFixture {
protected:
    // The user record and the saved account must carry the same id, 1001, because
    // `savedBankPassword` looks the account up by the current user's id. The wealth of 1000000 is
    // the base for the sums in the bank tests: with 100000 in the bank, a full slider plans
    // 1100000.
    void SetUp() override {
        ScreenFixture::SetUp();
        native::UserRecord u;
        u.id = 1001;
        u.wealth = 1000000;
        rt().myself().setRecord(u);
        native::AccountRecord rec;
        rec.userId = 1001;
        rec.userName = "alice";
        rt().configMgr().SaveAccount(rec);
    }

    // Advances the clock by one second after adding the layer, so requests made while opening are
    // already in the call log when this returns. Tests rely on that when they check `calls`
    // straight after `show`.
    template <typename T>
    std::shared_ptr<T> show(std::shared_ptr<T> layer) {
        _scene->addChild(layer);
        advance(1.0);
        return layer;
    }
    // A missing widget is reported under its name, but as an EXPECT, so the test carries on with
    // the null pointer. `findOnScene` below reports nothing and leaves the check to its caller.
    template <typename W = engine::ui::Widget>
    std::shared_ptr<W> find(engine::Node* root, const std::string& name) {
        auto w = GameClientLibUtil::seekChildByName<W>(root, name);
        EXPECT_TRUE(w) << name;
        return w;
    }
    template <typename W = engine::Node>
    std::shared_ptr<W> findOnScene(const std::string& name) {
        return GameClientLibUtil::seekChildByName<W>(_scene.get(), name);
    }
    // The log builds up over the whole test, so a count covers earlier layers and earlier loop
    // passes too. Looped tests therefore look at `back()` for the latest call.
    std::vector<native::NativeCall> calls(const char* method) { return rt().callLog().find("thePlazaSession", method); }
    // A toast stays set until something replaces or resets it. Tests that expect the same message
    // twice reset `toastMsg` in between, or the second check could pass on the first message.
    std::string toast() { return theHallDataMgr().toastMsg.value_or(""); }
    // "no account" keeps a failed lookup apart from an account whose bank password is empty, since
    // several tests expect exactly the empty string.
    std::string savedBankPassword() {
        auto rec = rt().configMgr().FindAccount(rt().myself().GetId());
        return rec ? rec->bankPasswd : "no account";
    }
    // The analytics events logged since entry `from`.
    std::vector<std::string> analytics(size_t from = 0) {
        std::vector<std::string> out;
        const auto& all = rt().analyticsMgr().entries();
        for (size_t i = from; i < all.size(); ++i) out.push_back(all[i].event);
        return out;
    }
    void answer(int event, int64_t code) { rt().fire(rt().plazaSession(), event, {code}); }
    // Login answers are fired on the plaza session with two values, the result code and the bank
    // balance. The answers to deposits, withdrawals and password changes are sent through the hall
    // event manager instead.
    void loginAnswer(int64_t code, int64_t bank) {
        rt().fire(rt().plazaSession(), native::PlazaSession::EVENT_LOGIN_BANK, {code, bank});
    }

    // The balance is set before the layer joins the scene, so it is already in place during the
    // second that `show` runs.
    std::shared_ptr<BankLayer> openBank(int64_t bank) {
        auto layer = BankLayer::create();
        layer->setBankWealth(bank);
        return show(layer);
    }
};

// --- The bank login -------------------------------------------------------------

TEST_F(BankTest, TheLoginWaitsForTheInitialisedCheck) {
    // The check request goes out once, on opening, and carries the user's id. A false answer
    // leaves the button disabled and explains why in a toast; only the true answer enables it.
    // Being enabled must not start a login by itself, hence the empty `SendLoginBank` list at the
    // end.
    auto layer = show(BankLoginLayer::create());
    ASSERT_EQ(calls("SendCheckBankPassInit").size(), 1u);
    EXPECT_EQ(calls("SendCheckBankPassInit")[0].args[0], "1001");
    auto login = find<engine::ui::Button>(layer.get(), "login_bank_btn");
    EXPECT_FALSE(login->isEnabled());
    theHallEventMgr().send(HE::EVENT_CHECK_BANK_PASS_INIT, false);
    EXPECT_FALSE(login->isEnabled());
    EXPECT_EQ(toast(), ClientString::get("STRING_INIT_BANK_PWD"));
    theHallEventMgr().send(HE::EVENT_CHECK_BANK_PASS_INIT, true);
    EXPECT_TRUE(login->isEnabled());
    EXPECT_TRUE(calls("SendLoginBank").empty());
}

// Whether "remember" is ticked decides what stays: the saved account keeps a
// ticked password only; the visit keeps it either way, in memory.
TEST_F(BankTest, AnAcceptedLoginKeepsThePasswordAsTheRememberBoxSays) {
    fakeLayer("hall.uibehave_3.ui.BankLayer");
    for (const bool ticked : {false, true}) {
        SCOPED_TRACE(ticked);
        // Both passes share one fixture, so the flag and both passwords in memory are put back
        // first. "stale99" gives the unticked pass its point: the accepted login must clear an
        // older password held by `myself`, not merely skip storing the new one.
        rt().configMgr().setBoolConfig(kRemember, false);
        rt().myself().SetBankPasswd("stale99");
        theHallDataMgr().bankVisitPasswd.clear();
        auto layer = show(BankLoginLayer::create());
        theHallEventMgr().send(HE::EVENT_CHECK_BANK_PASS_INIT, true);
        find<engine::ui::EditBox>(layer.get(), "bank_pwd_textfield")->typeText("135790");
        auto box = find<engine::ui::CheckBox>(layer.get(), "record_pwd_box");
        if (ticked) {
            // The tick and the click handler are two separate steps here. The handler is what
            // writes the config flag, and it does so before any login is sent.
            box->setSelected(true);
            layer->onPwdRecordCBoxClickEvent(true);
            EXPECT_TRUE(rt().configMgr().GetBoolConfig(kRemember));
        }
        layer->onLoginBtnClickEvent();
        ASSERT_FALSE(calls("SendLoginBank").empty());
        // The call log masks a password as "****". An empty one is logged as an empty string, so
        // the mask proves that some text was sent, though not which.
        EXPECT_EQ(calls("SendLoginBank").back().text(), "thePlazaSession.SendLoginBank(****, 0)");
        auto waiting = native::WaitingLayer::shared();
        ASSERT_TRUE(waiting);
        EXPECT_TRUE(waiting->isCancellable());
        EXPECT_EQ(waiting->timeout(), 0);
        loginAnswer(LOGIN_BANK_ERR_SUCCESS, 100000);
        EXPECT_FALSE(layer->getParent());
        EXPECT_FALSE(native::WaitingLayer::isShown());
        EXPECT_EQ(rt().myself().GetBankPasswd(), ticked ? "135790" : "");
        EXPECT_EQ(savedBankPassword(), ticked ? "135790" : "");
        EXPECT_EQ(theHallDataMgr().bankVisitPasswd, "135790");
        EXPECT_EQ(theHallDataMgr().BankWealth, 100000);
    }
}

// Apart from success and a wrong password, a login answer closes the dialog without a message box.
// The bare 77 checks that a code with no name here takes the same path. "kept123" must survive,
// and the typed "135790" must not become the visit's password, as no login was accepted.
TEST_F(BankTest, EveryOtherAnswerOnlyClosesTheDialog) {
    for (const int64_t code :
         {int64_t{LOGIN_BANK_ERR_FAILED}, int64_t{LOGIN_BANK_ERR_BANKPASS_UNINIT},
          int64_t{LOGIN_BANK_ERR_VERIFY_CODE_WRONG}, int64_t{LOGIN_BANK_ERR_VERIFY_CODE_EXPIRED}, int64_t{77}}) {
        rt().myself().SetBankPasswd("kept123");
        auto layer = show(BankLoginLayer::create());
        find<engine::ui::EditBox>(layer.get(), "bank_pwd_textfield")->typeText("135790");
        layer->onLoginBtnClickEvent();
        loginAnswer(code, 0);
        EXPECT_FALSE(layer->getParent()) << code;
        EXPECT_FALSE(native::MessageBoxLayer::current()) << code;
        EXPECT_EQ(rt().myself().GetBankPasswd(), "kept123") << code;
        EXPECT_TRUE(theHallDataMgr().bankVisitPasswd.empty()) << code;
    }
}

TEST_F(BankTest, AWrongPasswordEmptiesItAndTheBoxOpensAFreshLogin) {
    // The flag, the password and the saved account have to be in place before the dialog is
    // created, because it logs in with the remembered password on opening, with no click. Saving
    // "old_one" first also makes the later check meaningful: the account must really be emptied.
    rt().configMgr().setBoolConfig(kRemember, true);
    rt().myself().SetBankPasswd("old_one");
    rt().plazaController().saveAccount();
    // The remembered password is used as it is, never shown in the box.
    auto layer = show(BankLoginLayer::create());
    EXPECT_TRUE(find<engine::ui::EditBox>(layer.get(), "bank_pwd_textfield")->getText().empty());
    EXPECT_TRUE(find<engine::ui::CheckBox>(layer.get(), "record_pwd_box")->isSelected());
    ASSERT_EQ(calls("SendLoginBank").size(), 1u);
    EXPECT_EQ(calls("SendLoginBank")[0].args[0], "****");
    loginAnswer(LOGIN_BANK_ERR_PASSWORD_WRONG, 0);
    EXPECT_FALSE(layer->getParent());
    EXPECT_EQ(rt().myself().GetBankPasswd(), "");
    EXPECT_EQ(savedBankPassword(), "");
    auto box = native::MessageBoxLayer::current();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->getText(), ClientString::get("STRING_BANK_PWD_ERROR"));
    // OK on the message box leads to a new login dialog. The flag is still on, so its box is
    // ticked, but the password is gone, and that is what stops the automatic login from repeating
    // with the refused one.
    box->onOkBtnClick();
    advance(1.0);
    auto fresh = findOnScene("bank_login_layer");
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(find<engine::ui::EditBox>(fresh.get(), "bank_pwd_textfield")->getText().empty());
    EXPECT_TRUE(find<engine::ui::CheckBox>(fresh.get(), "record_pwd_box")->isSelected());
    // Nothing held any more: the fresh dialog waits for the user.
    EXPECT_EQ(calls("SendLoginBank").size(), 1u);
}

TEST_F(BankTest, CancellingTheWaitClosesTheLoginAndTheRememberFlagIsWrittenAtOnce) {
    rt().configMgr().setBoolConfig(kRemember, true);
    auto layer = show(BankLoginLayer::create());
    // Calling the handler alone is enough to change the flag; no login or close is needed. The
    // login handler is then called directly as well, so it sends although no check answer has
    // enabled the button.
    layer->onPwdRecordCBoxClickEvent(false);
    EXPECT_FALSE(rt().configMgr().GetBoolConfig(kRemember));
    layer->onLoginBtnClickEvent();  // an empty text is sent as it is
    EXPECT_EQ(calls("SendLoginBank").back().args[0], "");
    native::WaitingLayer::shared()->onCancel();
    advance(1.0);
    EXPECT_FALSE(layer->getParent());
}

TEST_F(BankTest, TheDialogNeverLogsThePassword) {
    // The capture starts before the dialog exists, so its creation is covered too. Both the engine
    // log and the native call log are searched.
    engine::LogCapture log;
    auto layer = show(BankLoginLayer::create());
    theHallEventMgr().send(HE::EVENT_CHECK_BANK_PASS_INIT, true);
    find<engine::ui::EditBox>(layer.get(), "bank_pwd_textfield")->typeText("s3cret_bank");
    find<engine::ui::CheckBox>(layer.get(), "record_pwd_box")->setSelected(true);
    layer->onPwdRecordCBoxClickEvent(true);
    layer->onLoginBtnClickEvent();
    fakeLayer("hall.uibehave_3.ui.BankLayer");
    loginAnswer(LOGIN_BANK_ERR_SUCCESS, 5);
    for (const auto& line : log.lines()) EXPECT_EQ(line.find("s3cret_bank"), std::string::npos) << line;
    EXPECT_FALSE(rt().callLog().contains("s3cret_bank"));
    // Shows that the typed password really went through the login and was kept. Without this, the
    // searches above would also pass if the text had never been entered.
    EXPECT_EQ(rt().myself().GetBankPasswd(), "s3cret_bank");
}

// --- The bank ---------------------------------------------------------------------

TEST_F(BankTest, TheSplitDrivesTheButtonsAndTheDepositKeepsItsCarriedSide) {
    auto bank = openBank(0);
    auto slider = find<engine::ui::Slider>(bank.get(), "money_num_slider");
    auto deposit = find<engine::ui::Button>(bank.get(), "deposit_btn");
    auto withdraw = find<engine::ui::Button>(bank.get(), "take_out_btn");
    auto cancel = find<engine::ui::Button>(bank.get(), "cancel_btn");
    // With nothing in the bank all the money is carried, so the slider starts at 100. The plan
    // equals the real balances, and in that state the cancel button is shown instead of a deposit
    // or withdraw button.
    EXPECT_EQ(slider->getPercent(), 100);
    EXPECT_TRUE(cancel->isVisible());
    EXPECT_FALSE(deposit->isVisible());
    // The percentage is the carried share of the total: 50 of 1000000 leaves 500000 carried and
    // 500000 for the bank. The bank gains, so only the deposit button shows.
    bank->onSliderNumEvent(50);
    EXPECT_EQ(find<engine::ui::Text>(bank.get(), "money_num_text")->getString(), "500000");
    EXPECT_EQ(find<engine::ui::Text>(bank.get(), "deposit_num_text")->getString(), "500000");
    EXPECT_TRUE(deposit->isVisible());
    EXPECT_FALSE(withdraw->isVisible());
    EXPECT_FALSE(cancel->isVisible());
    bank->onDepositBtnClickEvent();
    ASSERT_EQ(calls("SendDepositWealth").size(), 1u);
    EXPECT_EQ(calls("SendDepositWealth")[0].args[0], "500000");
    EXPECT_TRUE(native::WaitingLayer::isShown());
    // The answer confirms 500000 in the bank while the user record still says 1000000. The dialog
    // has to count 500000 as carried; taking the record's figure would give a total of 1500000.
    theHallEventMgr().send(HE::EVENT_DEPOSIT_WEALTH, int64_t{DEPOSIT_WEALTH_ERR_SUCCESS});
    EXPECT_FALSE(native::WaitingLayer::isShown());
    EXPECT_EQ(toast(), ClientString::get("STRING_DEPOSIT_WEALTH_ERR_SUCCESS"));
    EXPECT_EQ(bank->confirmedBank(), 500000);
    // The user update has not come: the total must not count the deposit twice.
    EXPECT_EQ(bank->carried(), 500000);
    bank->onAddBtnClickEvent();
    EXPECT_EQ(bank->plan().wealth + bank->plan().bank, 1000000);
    // Reset returns to the confirmed balances, not to those at opening, so after the deposit it
    // gives 500000 and 500000 at 50 percent. Plan and balances agree again, which brings the
    // cancel button back.
    bank->onResetBtnClickEvent();
    EXPECT_EQ(bank->plan(), (BankRules::Split{500000, 500000, 50}));
    EXPECT_TRUE(cancel->isVisible());
    // The cancel button now reads OK.
    auto label = find<engine::ui::ImageView>(cancel.get(), "label_img");
    EXPECT_EQ(label->getTextureFile(), "images/Common3/ok.png");
    // The update arrives (with a table win since) and the dialog counts with
    // the user's own figure from then on.
    native::UserRecord u = rt().myself().record();
    // 520000 differs from the 500000 the dialog had worked out, so the check can tell the two
    // sources apart. The queue is drained first so that the update reaches the dialog, and the new
    // total is 520000 + 500000 = 1020000.
    u.wealth = 520000;
    rt().plazaSession().deliverUserUpdate(u);
    engine::MainQueue::instance().drain();
    EXPECT_EQ(bank->carried(), 520000);
    bank->onResetBtnClickEvent();
    EXPECT_EQ(bank->plan().wealth + bank->plan().bank, 1020000);
}

// Straight after opening, the plan still matches the balances, so either move would be for an
// amount of zero. Both handlers answer with a toast and send nothing.
TEST_F(BankTest, ANothingMoveIsRefusedBeforeSending) {
    auto bank = openBank(100000);
    bank->onDepositBtnClickEvent();
    bank->onWithdrawBtnClickEvent();
    EXPECT_TRUE(calls("SendDepositWealth").empty());
    EXPECT_TRUE(calls("SendWithdrawWealth").empty());
    EXPECT_EQ(toast(), ClientString::get("STRING_BANK_NOTHING_TO_MOVE"));
}

TEST_F(BankTest, AFailedMoveKeepsThePlanAndTheBalances) {
    auto bank = openBank(100000);
    // A full slider plans 1000000 + 100000 = 1100000 carried and an empty bank. The refusal must
    // leave the confirmed 100000 as it was, yet keep this plan and its withdraw button so the user
    // can try again.
    bank->onSliderNumEvent(100);
    bank->onWithdrawBtnClickEvent();
    theHallEventMgr().send(HE::EVENT_WITHDRAW_WEALTH, int64_t{WITHDRAW_WEALTH_ERR_WEALTH_NOTENOUGH});
    EXPECT_EQ(toast(), ClientString::get("STRING_WITHDRAW_WEALTH_ERR_WEALTH_NOTENOUGH"));
    EXPECT_EQ(bank->confirmedBank(), 100000);
    EXPECT_EQ(bank->plan().wealth, 1100000);
    EXPECT_TRUE(find<engine::ui::Button>(bank.get(), "take_out_btn")->isVisible());
    EXPECT_TRUE(bank->getParent());
}

// Only the difference is sent, here the whole 100000. When the password is refused, it is wiped
// from `myself`, the saved account and the visit alike, and the login dialog takes the bank's
// place, so the old password cannot be used again.
TEST_F(BankTest, AWithdrawalRefusedForItsPasswordHandsOverToTheLogin) {
    rt().myself().SetBankPasswd("135790");
    theHallDataMgr().bankVisitPasswd = "135790";
    auto bank = openBank(100000);
    bank->onSliderNumEvent(100);
    bank->onWithdrawBtnClickEvent();
    ASSERT_EQ(calls("SendWithdrawWealth").size(), 1u);
    EXPECT_EQ(calls("SendWithdrawWealth")[0].text(), "thePlazaSession.SendWithdrawWealth(****, 100000, 0)");
    theHallEventMgr().send(HE::EVENT_WITHDRAW_WEALTH, int64_t{WITHDRAW_WEALTH_ERR_PASSWORD_WRONG});
    EXPECT_FALSE(bank->getParent());
    EXPECT_EQ(rt().myself().GetBankPasswd(), "");
    EXPECT_EQ(savedBankPassword(), "");
    EXPECT_TRUE(theHallDataMgr().bankVisitPasswd.empty());
    EXPECT_EQ(toast(), ClientString::get("STRING_WITHDRAW_BANK_PWD_ERROR"));
    auto login = findOnScene("bank_login_layer");
    ASSERT_TRUE(login);
    EXPECT_TRUE(find<engine::ui::EditBox>(login.get(), "bank_pwd_textfield")->getText().empty());
}

TEST_F(BankTest, ThePasswordPageChecksChangesAndReturns) {
    auto bank = openBank(0);
    bank->onModifyPwdLabelClickEvent();
    EXPECT_TRUE(find(bank.get(), "modify_pwd_panel")->isVisible());
    EXPECT_FALSE(find(bank.get(), "make_bank_panel")->isVisible());
    EXPECT_TRUE(find(bank.get(), "modify_pwd_btn")->isVisible());
    EXPECT_FALSE(find(bank.get(), "access_wealth_btn")->isVisible());
    auto oldBox = find<engine::ui::EditBox>(bank.get(), "old_pwd_textfield");
    auto newBox = find<engine::ui::EditBox>(bank.get(), "new_pwd_textfield");
    auto again = find<engine::ui::EditBox>(bank.get(), "reinput_pwd_textfield");
    oldBox->typeText("135790");
    // The hyphen makes this password unacceptable. Both new boxes hold the same text, so the
    // refusal can only come from the character check, and it must come before anything is sent.
    newBox->typeText("abc-123");
    again->typeText("abc-123");
    bank->onModifyPwdClickEvent();
    EXPECT_EQ(toast(), ClientString::get("STRING_WRONG_PWD_CHAR"));
    EXPECT_TRUE(calls("SendModifyBankPass").empty());
    theHallDataMgr().toastMsg.reset();
    newBox->setText("");
    again->setText("");
    newBox->typeText("246800");
    again->typeText("246800");
    for (const bool rememberOn : {false, true}) {
        SCOPED_TRACE(rememberOn);
        rt().configMgr().setBoolConfig(kRemember, rememberOn);
        rt().myself().SetBankPasswd(rememberOn ? "135790" : "");
        theHallDataMgr().bankVisitPasswd = "135790";
        // The boxes are already filled at this point: on the second pass they were typed while the
        // page was hidden. Going to the page must therefore leave their texts alone.
        bank->onModifyPwdLabelClickEvent();
        bank->onModifyPwdClickEvent();
        ASSERT_FALSE(calls("SendModifyBankPass").empty());
        EXPECT_EQ(calls("SendModifyBankPass").back().text(), "thePlazaSession.SendModifyBankPass(****, ****)");
        // A refusal keeps the texts.
        theHallEventMgr().send(HE::EVENT_MODIFY_BANK_PASS, int64_t{MODIFY_BANK_PWD_ERR_INCORRECT});
        EXPECT_EQ(toast(), ClientString::get("STRING_MODIFY_BANK_PWD_ERR_INCORRECT"));
        EXPECT_EQ(newBox->getText(), "246800");
        theHallDataMgr().toastMsg.reset();
        bank->onModifyPwdClickEvent();
        // Counted just before the answer, so the check below demands exactly one save for this
        // success, whatever was saved earlier in the test.
        const size_t saves = rt().callLog().find("thePlazaController", "saveAccount").size();
        theHallEventMgr().send(HE::EVENT_MODIFY_BANK_PASS, int64_t{MODIFY_BANK_PWD_ERR_SUCCESS});
        EXPECT_EQ(toast(), ClientString::get("STRING_MODEFY_BANK_PWD_SUCCESS"));
        EXPECT_EQ(rt().callLog().find("thePlazaController", "saveAccount").size(), saves + 1);
        // With remember off, the new password must not slip into `myself` or the account. The
        // visit takes it in both passes, because later withdrawals need the password that is now
        // valid.
        EXPECT_EQ(rt().myself().GetBankPasswd(), rememberOn ? "246800" : "");
        EXPECT_EQ(savedBankPassword(), rememberOn ? "246800" : "");
        // The visit goes on with the new password.
        EXPECT_EQ(theHallDataMgr().bankVisitPasswd, "246800");
        EXPECT_TRUE(newBox->getText().empty());
        EXPECT_TRUE(find(bank.get(), "make_bank_panel")->isVisible());
        theHallDataMgr().toastMsg.reset();
        newBox->typeText("246800");
        again->typeText("246800");
        oldBox->typeText("135790");
    }
}

TEST_F(BankTest, ClosingLogsWhatTheUserLeftUndone) {
    namespace A = AnalyticsEventDefineConstants;
    struct Case {
        const char* what;
        // A plain function pointer is enough because none of the lambdas captures anything; each
        // one works on the bank passed in.
        void (*act)(BankLayer&);
        std::vector<std::string> logged;
    };
    const std::vector<Case> cases{
        {"right after opening", [](BankLayer&) {}, {A::ANALYTICS_EVENT_ID_CLOSE_BANK_NO_OPERATE}},
        {"from the password page",
         [](BankLayer& b) { b.onModifyPwdLabelClickEvent(); },
         {A::ANALYTICS_EVENT_ID_MODIFY_BANK_PWD_CANCEL}},
        {"after a deposit",
         [](BankLayer& b) {
             b.onSliderNumEvent(50);
             b.onDepositBtnClickEvent();
             theHallEventMgr().send(HE::EVENT_DEPOSIT_WEALTH, int64_t{DEPOSIT_WEALTH_ERR_FAILED});
         },
         {A::ANALYTICS_EVENT_ID_DEPOSITE, A::ANALYTICS_EVENT_ID_DEPOSITE}},
    };
    for (const auto& c : cases) {
        theHallDataMgr().bankVisitPasswd = "135790";
        auto bank = openBank(0);
        // The position is taken after opening, so only events from the action and the close are
        // compared. Whole lists are compared, so order and number count: the deposit case must
        // give its event exactly twice and no "no operate" entry.
        const size_t from = rt().analyticsMgr().entries().size();
        c.act(*bank);
        bank->onCloseBtnClick();
        advance(1.0);
        EXPECT_FALSE(bank->getParent()) << c.what;
        EXPECT_EQ(analytics(from), c.logged) << c.what;
        // The visit's password goes with the bank.
        EXPECT_TRUE(theHallDataMgr().bankVisitPasswd.empty()) << c.what;
    }
}

// --- Against the simulated plaza -------------------------------------------------

class BankSimTest : public BankTest {
protected:
    // The plaza has to be installed before `connectPlaza`, which logs in against it. That login
    // replaces user 1001 from the base fixture with 10001. The ASSERT at the end is fatal, so if
    // the login did not work the test body does not run.
    void SetUp() override {
        BankTest::SetUp();
        _plaza = sim::SimPlaza::install(rt(), VESK_SOURCE_DIR "/res");
        auto& c = rt().plazaController();
        c.setUserName("alice");
        c.setUserPwd(c.getUserPassword("alice123"));
        c.setLoginType(native::GlobalDef::LOGIN_T_USER_NAME);
        c.connectPlaza();
        advance(0.5);
        ASSERT_EQ(rt().myself().GetId(), 10001);
    }
    // Undoes `SetUp` in reverse: the runtime is detached from the plaza before the fixture drops
    // its pointer, and the base fixture goes last because `rt()` is still used here.
    void TearDown() override {
        rt().setPlazaServer(nullptr);
        _plaza.reset();
        BankTest::TearDown();
    }
    std::shared_ptr<sim::SimPlaza> _plaza;
};

// Without "remember" the visit still withdraws: the typed password is held
// for it, and the saved account never sees it.
TEST_F(BankSimTest, AVisitWithoutRememberWithdrawsAndDepositsThroughTheHall) {
    // No check event is sent by hand in this test; the simulated plaza answers the request, and
    // the enabled button shows that it did.
    auto login = show(BankLoginLayer::create());
    advance(0.1);
    ASSERT_TRUE(find<engine::ui::Button>(login.get(), "login_bank_btn")->isEnabled());
    find<engine::ui::EditBox>(login.get(), "bank_pwd_textfield")->typeText("135790");
    login->onLoginBtnClickEvent();
    advance(0.5);
    auto node = findOnScene("bank_layer");
    ASSERT_TRUE(node);
    std::shared_ptr<BankLayer> bank;
    // The search returns a node named "bank_layer" that lies inside the dialog, not the
    // `BankLayer` itself. The loop climbs the parents until the cast succeeds, and the ASSERT
    // after it covers reaching the top without a match.
    for (auto n = node->getParent(); n && !bank; n = n->getParent())
        bank = std::dynamic_pointer_cast<BankLayer>(n->shared_from_this());
    ASSERT_TRUE(bank);
    advance(1.0);
    EXPECT_EQ(savedBankPassword(), "");
    EXPECT_EQ(bank->confirmedBank(), 100000);
    EXPECT_EQ(bank->plan().wealth, 50000);
    // The full slider plans all 150000 as carried, so 100000 is withdrawn. The saved account holds
    // no password at this point, which leaves the one typed for this visit to authorise it.
    bank->onSliderNumEvent(100);
    bank->onWithdrawBtnClickEvent();
    advance(0.5);
    EXPECT_EQ(toast(), ClientString::get("WITHDRAW_WEALTH_ERR_SUCCESS"));
    EXPECT_EQ(rt().myself().GetWealth(), 150000);
    EXPECT_EQ(bank->confirmedBank(), 0);
    // One cut moves 10000 from the carried side to the bank. 140000 of 150000 is 93.3 percent, and
    // the split holds it as 93. The amounts stay exact all the same: the deposit that follows
    // moves precisely 10000, and the total remains 150000.
    bank->onCutBtnClickEvent();
    EXPECT_EQ(bank->plan(), (BankRules::Split{140000, 10000, 93}));
    bank->onDepositBtnClickEvent();
    advance(0.5);
    EXPECT_EQ(rt().myself().GetWealth(), 140000);
    EXPECT_EQ(theHallDataMgr().BankWealth, 10000);
    EXPECT_EQ(bank->plan().wealth + bank->plan().bank, 150000);
}

}  // namespace
}  // namespace hall::test
