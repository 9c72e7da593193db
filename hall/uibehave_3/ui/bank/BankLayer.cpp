/*
 * Lets the player move wealth between the carried side and the bank, and change the bank password
 * on a second page. Buttons and slider only alter _plan, a preview of how the total would be
 * split; a deposit or withdrawal sends the difference, and the balances change when the success
 * answer arrives through the event bus. _waiting spans each request, and _carriedUntilUpdate
 * bridges the time between an answer and the session's own figure. Handlers are registered on
 * entering and removed on leaving.
 */
#include "hall/uibehave_3/ui/bank/BankLayer.h"

#include "engine/base/Director.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/event/Touch.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/AnalyticsEventDefineConstants.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/core/HallEventArgs.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/account/AccountDialogKit.h"
#include "hall/uibehave_3/ui/account/AccountRules.h"
#include "hall/uibehave_3/ui/bank/BankLoginLayer.h"
#include "hall/uibehave_3/ui/bank/BankPasswords.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"
#include "native/AnalyticsMgr.h"
#include "native/Defines.h"
#include "native/Myself.h"
#include "native/PlazaSession.h"
#include "native/Runtime.h"
#include "native/WaitingLayer.h"

namespace hall {

namespace {
constexpr const char* kPage = "bank_layer";
constexpr float kAnswerToastSeconds = 1.0f;
constexpr float kRepeatBoxLift = 80.0f;
namespace Events = AnalyticsEventDefineConstants;

// An event without arguments gives the fallback. The handlers pass their "failed" code, so a
// missing code is never taken for success.
int64_t codeOf(const HallEventArgs& a, int64_t fallback) {
    return a.has(0) ? a.get<int64_t>(0) : fallback;
}

void logResult(const char* event, int64_t code) {
    native::StrStrMap params;
    params["result"] = std::to_string(code);
    native::theAnalyticsMgr().LogEvent(event, params, kPage, 0);
}
}  // namespace

void BankLayer::onCreate() {
    _rootNode = loadFullWindowLayout("ui/ui_3/bank_layer.csb");
    _bg = require<engine::ui::Widget>("bank_bg_img");
    wire(require<engine::ui::Button>("close_btn"), &BankLayer::onCloseBtnClick);
    _accessPanel = require<engine::ui::Widget>("make_bank_panel");
    _modifyPanel = require<engine::ui::Widget>("modify_pwd_panel");
    _accessMark = require<engine::ui::Widget>("access_wealth_btn");
    _modifyMark = require<engine::ui::Widget>("modify_pwd_btn");
    wire(require<engine::ui::Widget>("access_wealth_label"), &BankLayer::onAccessWealthLabelClickEvent);
    wire(require<engine::ui::Widget>("modify_pwd_label"), &BankLayer::onModifyPwdLabelClickEvent);
    _moneyText = require<engine::ui::Text>("money_num_text");
    _depositText = require<engine::ui::Text>("deposit_num_text");
    _slider = require<engine::ui::Slider>("money_num_slider");
    // Set before the first setPercent, so that the plan's percent is drawn on the right scale.
    _slider->setMaxPercent(_SLIDER_MAX_PERCENT);
    // Slider and boxes belong to this dialog; a strong pointer in their handlers would keep it
    // alive in a cycle.
    std::weak_ptr<BankLayer> weak = std::static_pointer_cast<BankLayer>(shared_from_this());
    _slider->addEventListener([weak](engine::ui::Widget*, engine::ui::Slider::EventType type) {
        if (type != engine::ui::Slider::EventType::ON_PERCENTAGE_CHANGED) return;
        if (auto s = weak.lock()) s->onSliderNumEvent(s->_slider->getPercent());
    });
    wire(require<engine::ui::Button>("add_btn"), &BankLayer::onAddBtnClickEvent);
    wire(require<engine::ui::Button>("cut_btn"), &BankLayer::onCutBtnClickEvent);
    wire(require<engine::ui::Button>("reset_btn"), &BankLayer::onResetBtnClickEvent);
    _depositBtn = require<engine::ui::Button>("deposit_btn");
    _withdrawBtn = require<engine::ui::Button>("take_out_btn");
    _cancelBtn = require<engine::ui::Button>("cancel_btn");
    wire(_depositBtn, &BankLayer::onDepositBtnClickEvent);
    wire(_withdrawBtn, &BankLayer::onWithdrawBtnClickEvent);
    wire(_cancelBtn, &BankLayer::onCloseBtnClick);
    wire(require<engine::ui::Button>("ok_btn"), &BankLayer::onModifyPwdClickEvent);

    using Mode = engine::ui::EditBox::InputMode;
    const int maxLength = int(AccountRules::kPasswordMaxLength);
    require<engine::ui::Widget>("old_pwd_img");
    require<engine::ui::Widget>("new_pwd_img");
    require<engine::ui::Widget>("reinput_pwd_img");
    _oldBox = AccountDialogKit::makeBox(require<engine::ui::TextField>("old_pwd_textfield"), maxLength,
                                        Mode::SINGLE_LINE, true);
    _newBox = AccountDialogKit::makeBox(require<engine::ui::TextField>("new_pwd_textfield"), maxLength,
                                        Mode::SINGLE_LINE, true);
    _againBox = AccountDialogKit::makeBox(require<engine::ui::TextField>("reinput_pwd_textfield"), maxLength,
                                          Mode::SINGLE_LINE, true);
    for (const auto& box : {_oldBox, _newBox, _againBox}) {
        // The handler captures this flag instead of the box, which would otherwise own itself
        // through its own handler. The repeat box is the one that lifts the dialog while it is
        // edited.
        const bool repeat = box == _againBox;
        box->registerScriptEditBoxHandler([weak, repeat](const std::string& ev, engine::ui::EditBox*) {
            auto s = weak.lock();
            if (!s) return;
            if (repeat && ev == "began") s->_keyboardShift.editingBegan(s->_rootNode.get(), kRepeatBoxLift);
            if (ev != "return") return;
            if (repeat) s->_keyboardShift.editingReturned(s->_rootNode.get());
            // Reported for all three boxes, because onTouchEnded asks _bEditClose whether a tap
            // outside may close the bank.
            s->_bEditClose.editBoxReturned();
        });
    }
    showPage(true);
    // Draws the page with the balance known so far; setBankWealth runs the same reset when it is
    // given the amount.
    onResetBtnClickEvent();
}

void BankLayer::onEnter() {
    DialogBase::onEnter();
    auto self = std::static_pointer_cast<BankLayer>(shared_from_this());
    std::weak_ptr<BankLayer> weak = self;
    auto& bus = theHallEventMgr();
    // The bus is given the dialog itself as the key, which onExit uses to remove these four
    // handlers together.
    bus.registerUiHandler(HallEventType::EVENT_DEPOSIT_WEALTH, self, [weak](const HallEventArgs& a) {
        if (auto s = weak.lock()) s->handleDepositBankOpcode(a);
    });
    bus.registerUiHandler(HallEventType::EVENT_WITHDRAW_WEALTH, self, [weak](const HallEventArgs& a) {
        if (auto s = weak.lock()) s->handleWithdrawBankOpcode(a);
    });
    bus.registerUiHandler(HallEventType::EVENT_MODIFY_BANK_PASS, self, [weak](const HallEventArgs& a) {
        if (auto s = weak.lock()) s->handleModifyPwdOpcode(a);
    });
    bus.registerUiHandler(HallEventType::EVENT_USER_UPDATE, self, [weak](const HallEventArgs&) {
        if (auto s = weak.lock()) s->handleUserUpdate();
    });
    showEnterAnimation(_rootNode);
}

void BankLayer::onExit() {
    if (HallContext::current()) {
        theHallEventMgr().removeUiHandler(std::static_pointer_cast<BankLayer>(shared_from_this()));
        // The password typed for this visit goes with the bank.
        AccountRules::wipe(theHallDataMgr().bankVisitPasswd);
    }
    // The waiting layer is shared and not a child of this dialog, so leaving in the middle of a
    // request must take it down here.
    if (_waiting) native::WaitingLayer::show(false);
    _waiting = false;
    DialogBase::onExit();
}

// The carried amount used for totals and actions. Say 1000 is carried and 500 banked, and 300 is
// deposited: the plan is 700 and 800. If the session still says 1000, the total would come out as
// 1800; the held 700 keeps it at 1500.
int64_t BankLayer::carried() const {
    if (_carriedUntilUpdate) return *_carriedUntilUpdate;
    return native::Runtime::current() ? native::theMyself().GetWealth() : 0;
}

// Starts the plan again, so an unsent choice made on the slider is dropped with the old balance.
void BankLayer::setBankWealth(int64_t amount) {
    _myWealth = amount;
    onResetBtnClickEvent();
}

void BankLayer::onResetBtnClickEvent() {
    _plan = BankRules::reset(carried(), _myWealth);
    updateUiInfo();
}

void BankLayer::onAddBtnClickEvent() {
    // The total is worked out anew from both balances, not from the plan. Nothing is sent here:
    // the step changes the preview alone.
    _plan = BankRules::plus(_plan, carried() + _myWealth);
    updateUiInfo();
}

void BankLayer::onCutBtnClickEvent() {
    _plan = BankRules::minus(_plan, carried() + _myWealth);
    updateUiInfo();
}

void BankLayer::onSliderNumEvent(int percent) {
    // The slider sets the split directly from its position, so the earlier plan does not matter.
    _plan = BankRules::slide(percent, carried() + _myWealth);
    updateUiInfo();
}

void BankLayer::handleUserUpdate() {
    if (!native::Runtime::current()) return;
    auto& me = native::theMyself();
    // Updates of other fields must not lift the held amount, or the old session figure could come
    // back into the total too early.
    if (!_carriedUntilUpdate || !me.IsFieldUpdate(native::UpdateDefine::USER_FIELD_WEALTH)) return;
    // The plaza's figure counts from now on; the plan keeps its total.
    _carriedUntilUpdate.reset();
    updateUiInfo();
}

// Draws the plan and picks the buttons. With nothing to move, the way-out button replaces the
// deposit and withdraw buttons. force does the same whatever the plan says, and the answer
// handlers use it after a successful move.
void BankLayer::updateUiInfo(bool force) {
    const int64_t now = carried();
    const auto action = BankRules::actionFor(_plan, now);
    if (force || action == BankRules::Action::None) {
        _depositBtn->setVisible(false);
        _withdrawBtn->setVisible(false);
        _cancelBtn->setVisible(true);
        if (_bOkCancel) {
            // After a move, the way out reads as "OK" for the rest of the visit.
            _cancelBtn->loadTextureNormal("images/Common3/btn_2.png");
            _cancelBtn->ignoreContentAdaptWithSize(true);
            if (auto label = GameClientLibUtil::seekChildByName<engine::ui::ImageView>(_cancelBtn.get(), "label_img")) {
                label->loadTexture("images/Common3/ok.png");
                label->ignoreContentAdaptWithSize(true);
            }
            // Cleared so that later redraws do not load the same pictures again.
            _bOkCancel = false;
        }
    } else {
        _depositBtn->setVisible(action == BankRules::Action::Deposit);
        _withdrawBtn->setVisible(action == BankRules::Action::Withdraw);
        _cancelBtn->setVisible(false);
    }
    // Drawn in both cases, so the slider also follows the plus, minus and reset buttons.
    _slider->setPercent(_plan.percent);
    _moneyText->setString(std::to_string(_plan.wealth));
    _depositText->setString(std::to_string(_plan.bank));
}

void BankLayer::onDepositBtnClickEvent() {
    // A deposit is measured against the carried side, a withdrawal against the bank side. Zero or
    // less means there is nothing to send, and the server is not asked.
    const int64_t amount = BankRules::depositAmount(_plan, carried());
    if (amount <= 0) {
        ToastLayer::show(ClientString::get("STRING_BANK_NOTHING_TO_MOVE"));
        return;
    }
    native::theAnalyticsMgr().LogEvent(Events::ANALYTICS_EVENT_ID_DEPOSITE, kPage, 0);
    _bBankOperate = true;
    // Set before sending, so the answer handler clears it afterwards. Until then onClose does
    // nothing.
    _waiting = true;
    native::WaitingLayer::show(true);
    native::thePlazaSession().SendDepositWealth(amount);
    _bOkCancel = true;
}

void BankLayer::onWithdrawBtnClickEvent() {
    const int64_t amount = BankRules::withdrawAmount(_plan, _myWealth);
    if (amount <= 0) {
        ToastLayer::show(ClientString::get("STRING_BANK_NOTHING_TO_MOVE"));
        return;
    }
    native::theAnalyticsMgr().LogEvent(Events::ANALYTICS_EVENT_ID_WITHDRAW, kPage, 0);
    _bBankOperate = true;
    _waiting = true;
    native::WaitingLayer::show(true);
    // The password is loaded at the moment of sending and held in a local, not in the dialog.
    const auto held = BankPasswords::load();
    native::thePlazaSession().SendWithdrawWealth(held.forWithdrawal(), amount,
                                                 native::UserDefine::BANK_VERIFY_TYPE_PWD);
    _bOkCancel = true;
}

void BankLayer::handleDepositBankOpcode(const HallEventArgs& a) {
    const int64_t code = codeOf(a, native::UserDefine::DEPOSIT_WEALTH_ERR_FAILED);
    logResult(Events::ANALYTICS_EVENT_ID_DEPOSITE, code);
    _waiting = false;
    native::WaitingLayer::show(false);
    if (code == native::UserDefine::DEPOSIT_WEALTH_ERR_SUCCESS) {
        // The event gives a result code and no amounts are read from it, so the new bank balance
        // is the plan's. After a failure the balances and the plan stay, and the player can try
        // again.
        _myWealth = _plan.bank;
        // The plaza's user update may come after this answer: until then the
        // carried side is what the move left, or the total would count the
        // deposit twice.
        if (native::theMyself().GetWealth() != _plan.wealth) _carriedUntilUpdate = _plan.wealth;
        updateUiInfo(true);
    }
    ToastLayer::show(ClientString::get(BankRules::depositToast(code)), kAnswerToastSeconds);
}

// A refused password replaces the bank with the login dialog; other failures leave the bank open
// and show a toast.
void BankLayer::handleWithdrawBankOpcode(const HallEventArgs& a) {
    const int64_t code = codeOf(a, native::UserDefine::WITHDRAW_WEALTH_ERR_FAILED);
    logResult(Events::ANALYTICS_EVENT_ID_WITHDRAW, code);
    _waiting = false;
    native::WaitingLayer::show(false);
    if (code == native::UserDefine::WITHDRAW_WEALTH_ERR_PASSWORD_WRONG) {
        // Removing the dialog may drop its last owner while this method is still running, so it is
        // held until the end.
        auto keep = shared_from_this();
        // Fetched before the removal, since a removed node no longer has a parent to add the login
        // dialog to.
        auto parent = getParent() ? getParent()->shared_from_this() : nullptr;
        // Set directly instead of calling close(), so this road has no closing animation and logs
        // no "closed without operating" event.
        _closing = true;
        removeFromParent();
        auto held = BankPasswords::load();
        held.passwordRefused();
        BankPasswords::store(std::move(held), true);
        if (parent) parent->addChild(BankLoginLayer::create());
        ToastLayer::show(ClientString::get(BankRules::withdrawToast(code)), kAnswerToastSeconds);
        // The toast for this code was shown above; going on would show it a second time.
        return;
    }
    if (code == native::UserDefine::WITHDRAW_WEALTH_ERR_SUCCESS) {
        _myWealth = _plan.bank;
        // With 1000 carried and 500 banked, withdrawing 300 plans 1300 and 200. Against a session
        // figure still at 1000 the total would shrink to 1200; holding 1300 keeps it at 1500.
        if (native::theMyself().GetWealth() != _plan.wealth) _carriedUntilUpdate = _plan.wealth;
        updateUiInfo(true);
    }
    ToastLayer::show(ClientString::get(BankRules::withdrawToast(code)), kAnswerToastSeconds);
}

// Panels and tab marks switch together, so one page is shown at a time. close() reads _accessShown
// to choose which event to log.
void BankLayer::showPage(bool access) {
    _accessShown = access;
    _accessPanel->setVisible(access);
    _accessMark->setVisible(access);
    _modifyPanel->setVisible(!access);
    _modifyMark->setVisible(!access);
}

void BankLayer::onAccessWealthLabelClickEvent() {
    showPage(true);
}

void BankLayer::onModifyPwdLabelClickEvent() {
    showPage(false);
}

void BankLayer::onModifyPwdClickEvent() {
    native::theAnalyticsMgr().LogEvent(Events::ANALYTICS_EVENT_ID_MODIFY_BANK_PWD, kPage, 0);
    // Set before the input is checked, so even a refused try counts as an attempt and closing does
    // not log a cancel.
    _bModifyOperate = true;
    // The check gives the key of a toast to show, or null when the request may go out.
    if (const char* toast =
            BankRules::checkNewBankPassword(_oldBox->getText(), _newBox->getText(), _againBox->getText())) {
        ToastLayer::show(ClientString::get(toast));
        return;
    }
    _waiting = true;
    native::WaitingLayer::show(true);
    native::thePlazaSession().SendModifyBankPass(_oldBox->getText(), _againBox->getText());
}

void BankLayer::handleModifyPwdOpcode(const HallEventArgs& a) {
    const int64_t code = codeOf(a, native::UserDefine::MODIFY_BANK_PWD_ERR_FAILED);
    logResult(Events::ANALYTICS_EVENT_ID_MODIFY_BANK_PWD, code);
    _waiting = false;
    native::WaitingLayer::show(false);
    if (code == native::UserDefine::MODIFY_BANK_PWD_ERR_SUCCESS) {
        auto held = BankPasswords::load();
        // The new password is read from its box here, so the boxes are cleared only afterwards.
        // After a failure they keep their texts for another try.
        held.passwordChanged(_newBox->getText(), BankPasswords::rememberOn());
        BankPasswords::store(std::move(held), true);
        _oldBox->setText("");
        _newBox->setText("");
        _againBox->setText("");
        showPage(true);
    }
    ToastLayer::show(ClientString::get(BankRules::modifyBankPassToast(code)));
}

void BankLayer::onCloseBtnClick() {
    close();
}

void BankLayer::onClose() {
    // Refused while a request is waiting, and before the click sound, so a blocked close stays
    // silent.
    if (_closing || _waiting) return;
    playClickSound();
    close();
}

// Logs at most one event, judged by the page shown at the end. Closing the wealth page without a
// sent move logs "no operate"; depositing and then leaving from the password page without trying a
// change logs the password cancel.
void BankLayer::close() {
    if (_closing) return;
    _closing = true;
    if (_accessShown && !_bBankOperate)
        native::theAnalyticsMgr().LogEvent(Events::ANALYTICS_EVENT_ID_CLOSE_BANK_NO_OPERATE, kPage, 0);
    else if (!_accessShown && !_bModifyOperate)
        native::theAnalyticsMgr().LogEvent(Events::ANALYTICS_EVENT_ID_MODIFY_BANK_PWD_CANCEL, kPage, 0);
    runCloseAnimationAndRemove(_rootNode);
}

void BankLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!touch || !_bg->getParent()) return;
    // The bounding box is given in the parent's space, so the touch is converted to that space and
    // not to the background's own.
    const auto local = _bg->getParent()->convertToNodeSpace(touch->getLocation());
    // The helper hears whether the tap fell outside the background and decides; a tap it accepts
    // goes through onClose and so obeys the waiting check.
    if (_bEditClose.closesOn(!_bg->getBoundingBox().containsPoint(local))) onClose();
}

VESK_REGISTER_MODULE("hall.uibehave_3.ui.BankLayer", engine::Node,
                     [](const engine::ModuleArgs&) { return BankLayer::create(); });

}  // namespace hall
