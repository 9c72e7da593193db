/*
 * Shows a form for phone number, SMS code and password, and sends them to turn a guest into a
 * normal account. The obtain button checks the number and opens the captcha layer as a child; that
 * layer finds this one through its parent and calls startTimer, which swaps the obtain button for
 * a counting re-send button. Saving checks the fields, raises the waiting overlay and ends in
 * onRegisterInfoCallback, which updates the live user, the saved record and the hall data before
 * it notifies listeners and removes the form.
 */
#include "hall/uibehave_3/ui/account/UpGradeAccountLayer.h"

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/event/Touch.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/AnalyticsEventDefineConstants.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/core/VeskApiRequestLua.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/account/AccountDialogKit.h"
#include "hall/uibehave_3/ui/account/AccountRules.h"
#include "hall/uibehave_3/ui/account/AccountSites.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"
#include "hall/uibehave_3/ui/account/UpGradeAccountVerifyLayer.h"
#include "hall/uibehave_3/ui/shared/WebViewLayer.h"
#include "native/AnalyticsMgr.h"
#include "native/AppDelegateBase.h"
#include "native/ConfigMgr.h"
#include "native/Myself.h"
#include "native/PlazaController.h"
#include "native/Runtime.h"
#include "native/WaitingLayer.h"

namespace hall {

namespace {
// Page name logged with both the upgrade and the switch-account event.
constexpr const char* kPage = "upgrade_account_layer";
}

void UpGradeAccountLayer::onCreate() {
    _rootNode = loadFullWindowLayout("ui/ui_3/upgrade_account_ui.csb");
    _bg = require<engine::ui::Widget>("bg_img");
    // The widgets live under the layer and keep their listeners, so a strong pointer captured here
    // would form a cycle and keep the layer alive. The weak one is locked at click time, and a
    // layer that is gone ignores the click.
    std::weak_ptr<UpGradeAccountLayer> weak = std::static_pointer_cast<UpGradeAccountLayer>(shared_from_this());
    // Adds no click sound; a handler that wants one calls playClickSound itself.
    auto silent = [weak](const std::shared_ptr<engine::ui::Widget>& w, void (UpGradeAccountLayer::*fn)()) {
        w->addClickEventListener([weak, fn](engine::ui::Widget*) {
            if (auto s = weak.lock()) ((*s).*fn)();
        });
    };
    silent(require<engine::ui::Button>("close_btn"), &UpGradeAccountLayer::onCloseBtnClick);
    silent(require<engine::ui::Button>("save_btn"), &UpGradeAccountLayer::onSaveBtnClick);
    _obtainBtn = require<engine::ui::Button>("obtain_btn");
    _reobtainBtn = require<engine::ui::Button>("reobtain_btn");
    silent(_obtainBtn, &UpGradeAccountLayer::onObtainBtnClick);
    silent(_reobtainBtn, &UpGradeAccountLayer::onObtainBtnClick);
    // The label inside the re-send button is preferred; the general lookup serves a layout that
    // keeps it elsewhere.
    _reobtainLabel = GameClientLibUtil::seekChildByName(_reobtainBtn.get(), "label_img");
    if (!_reobtainLabel) _reobtainLabel = require<engine::Node>("label_img");
    _obtainBtn->setVisible(true);
    _reobtainBtn->setVisible(false);
    // The title is kept for the countdown's number, so it stays blank until startTimer runs.
    _reobtainBtn->setTitleText("");
    auto agreement = require<engine::ui::Widget>("agreement_label");
    agreement->setTouchEnabled(true);
    silent(agreement, &UpGradeAccountLayer::onAgreementClick);
    auto hasAccount = require<engine::ui::Widget>("has_account_label");
    hasAccount->setTouchEnabled(true);
    silent(hasAccount, &UpGradeAccountLayer::onHasAccountClick);

    using Mode = engine::ui::EditBox::InputMode;
    require<engine::ui::Widget>("mobile_num_bg_img");
    require<engine::ui::Widget>("verify_code_bg_img");
    require<engine::ui::Widget>("pwd_bg_img");
    _mobileBox = AccountDialogKit::makeBox(require<engine::ui::TextField>("mobile_num_textfield"),
                                           int(FormKit::kPhoneNumberLength), Mode::PHONE_NUMBER, false);
    _smsBox =
        AccountDialogKit::makeBox(require<engine::ui::TextField>("verify_code_textfield"), 8, Mode::SINGLE_LINE, false);
    _pwdBox = AccountDialogKit::makeBox(require<engine::ui::TextField>("pwd_textfield"),
                                        int(AccountRules::kPasswordMaxLength), Mode::SINGLE_LINE, true);
    // The number field passes a lift of 0 and the other two pass 100. The capture is written lift
    // = lift because C++17 does not let a lambda capture a structured binding by its plain name.
    for (auto [box, lift] : {std::pair{_mobileBox, 0.0f}, std::pair{_smsBox, 100.0f}, std::pair{_pwdBox, 100.0f}}) {
        box->registerScriptEditBoxHandler([weak, lift = lift](const std::string& ev, engine::ui::EditBox*) {
            auto s = weak.lock();
            if (!s) return;
            AccountDialogKit::liftWhileEditing(s->_rootNode, ev, lift);
            // Tells the guard that an edit has ended; onTouchEnded asks it before an outside touch
            // may close the form.
            if (ev == "return") s->_bEditClose.editBoxReturned();
        });
    }
}

void UpGradeAccountLayer::onEnter() {
    DialogBase::onEnter();
    showEnterAnimation(_rootNode);
}

void UpGradeAccountLayer::onExit() {
    _countdown.stop();
    // The overlay is shared by other screens, so it is hidden here just when this form raised it.
    if (_waiting) native::WaitingLayer::show(false);
    _waiting = false;
    DialogBase::onExit();
}

void UpGradeAccountLayer::onObtainBtnClick() {
    const std::string number = _mobileBox->getText();
    // The check yields a string key for a bad number; a null or an empty key both count as a pass.
    if (const char* toast = FormKit::phoneCheckToast(FormKit::checkPhoneNumber(number)); toast && *toast) {
        ToastLayer::show(ClientString::get(toast));
        return;
    }
    auto verify = UpGradeAccountVerifyLayer::create();
    // The number is copied into the captcha layer, so later typing in the form does not change the
    // number that layer submits.
    verify->setTelNum(number);
    addChild(verify);
}

// Hides the obtain button for the rest of the form's life. The re-send button has the same click
// handler, so each further code goes through a new captcha.
void UpGradeAccountLayer::startTimer() {
    _reobtainLabel->setVisible(false);
    _reobtainBtn->setEnabled(false);
    _reobtainBtn->setVisible(true);
    _obtainBtn->setVisible(false);
    std::weak_ptr<UpGradeAccountLayer> weak = std::static_pointer_cast<UpGradeAccountLayer>(shared_from_this());
    // A tick with 18 seconds left sets the title to "18". At the end the number is cleared, the
    // label returns and the button takes clicks again.
    _countdown.start(
        this, kResendSeconds,
        [weak](int left) {
            if (auto s = weak.lock()) s->_reobtainBtn->setTitleText(std::to_string(left));
        },
        [weak] {
            auto s = weak.lock();
            if (!s) return;
            s->_reobtainLabel->setVisible(true);
            s->_reobtainBtn->setEnabled(true);
            s->_reobtainBtn->setTitleText("");
        });
}

void UpGradeAccountLayer::onSaveBtnClick() {
    // Logged ahead of the field check, so attempts with bad input are counted too.
    native::theAnalyticsMgr().LogEvent(AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_UPGRADE_ACCOUNT, kPage, 0);
    const std::string number = _mobileBox->getText();
    if (const char* toast = AccountRules::checkUpgrade(number, _smsBox->getText(), _pwdBox->getText())) {
        ToastLayer::show(ClientString::get(toast));
        return;
    }
    // The request carries the result of getUserPassword, not the typed text. The success path
    // stores a password made by the same call, so the two have the same form.
    const std::string kept = native::thePlazaController().getUserPassword(_pwdBox->getText());
    // Until the answer arrives onClose does nothing, so a touch outside cannot drop the form
    // during the request.
    _waiting = true;
    native::WaitingLayer::show(true);
    std::weak_ptr<UpGradeAccountLayer> weak = std::static_pointer_cast<UpGradeAccountLayer>(shared_from_this());
    theVeskApiRequestLua().requestGuestNormal(number, kept, _smsBox->getText(),
                                              [weak](bool ok, const nlohmann::json& answer) {
                                                  if (auto s = weak.lock()) s->onRegisterInfoCallback(ok, answer);
                                              });
}

// Takes the upgrade as done when the request succeeded and the answer is an object with IsSuccess
// true; a missing IsSuccess reads as false. On a refusal the form stays open with its fields
// intact for another try.
void UpGradeAccountLayer::onRegisterInfoCallback(bool ok, const nlohmann::json& answer) {
    _waiting = false;
    native::WaitingLayer::show(false);
    const bool accepted = ok && answer.is_object() && answer.value("IsSuccess", false);
    if (!accepted) {
        const auto msg = answer.is_object() ? answer.find("Message") : answer.end();
        // The object test comes first because msg is otherwise an end iterator that must not be
        // dereferenced. An answer with an empty Message falls back to the general failure text.
        const bool hasMsg =
            answer.is_object() && msg != answer.end() && msg->is_string() && !msg->get<std::string>().empty();
        ToastLayer::show(hasMsg ? msg->get<std::string>() : ClientString::get("STRING_FAILED_TO_GET_DATA"));
        return;
    }
    auto& me = native::theMyself();
    // Has to come before the record is filled, which takes its password from GetPasswd.
    me.SetPasswd(native::thePlazaController().getUserPassword(_pwdBox->getText()));
    me.SetUserType(native::UserDefine::UT_NORMAL);
    // The default bank password is a setting; it stays in memory and the
    // secret store only.
    const std::string bank = HallConstants::DEFAULT_BANK_PASSWORD();
    me.SetBankPasswd(bank);
    if (auto record = native::theConfigMgr().FindAccount(me.GetId())) {
        record->faceId = me.GetFaceId();
        record->userId = me.GetId();
        // The number is the account's name from now on; the local user still
        // holds the guest name until the next login.
        record->userName = _mobileBox->getText();
        record->userPasswd = me.GetPasswd();
        record->customFaceId = me.GetCustomFace();
        record->bankPasswd = bank;
        // The record now holds the account's name and password; left a guest
        // record, the next start would go on signing in by the device serial.
        record->loginType = native::GlobalDef::LOGIN_T_USER_NAME;
        native::theConfigMgr().SaveAccount(*record);
    } else {
        engine::cclog("UpGradeAccountLayer: no saved account for user " + std::to_string(me.GetId()) +
                      "; the upgraded account is not saved");
    }
    // Cleared after SetPasswd has read the field; done earlier, an empty password would be stored.
    _pwdBox->setText("");
    ToastLayer::show(ClientString::get("STRING_UPGRADE_ACCOUNT_SUCCESS"));
    // Set before the event goes out, so a handler that reads mobilePhone finds the new number.
    theHallDataMgr().mobilePhone = _mobileBox->getText();
    theHallEventMgr().send(HallEventType::EVENT_BINDED_MOBILE);
    // The parent may hold the last strong reference, so this one keeps the object alive until the
    // method returns.
    auto keep = shared_from_this();
    removeFromParent();
}

void UpGradeAccountLayer::onAgreementClick() {
    playClickSound();
    const std::string site = AccountSites::mobileSite();
    // Without a site the path alone is no complete address, so no web view is opened.
    if (site.empty()) {
        engine::cclog("UpGradeAccountLayer: the mobile site address is not set");
        return;
    }
    auto web = WebViewLayer::create();
    web->loadURL(site + AccountSites::kAgreementPath);
    addChild(web);
}

void UpGradeAccountLayer::onHasAccountClick() {
    native::theAnalyticsMgr().LogEvent(AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_SWITCH_ACCOUNT, kPage, 0);
    playClickSound();
    native::theAppDelegateBase().logout();
    // The login scene is made by module name, which spares an include of it. If the module is not
    // registered, the scene stays, but the logout has happened and the form is still removed.
    auto& registry = engine::ModuleRegistry::instance();
    const std::string module = "hall.uibehave_3.ui.LoginScene";
    if (registry.exists(module)) {
        if (auto scene = registry.create<engine::Scene>(module, true))
            engine::Director::getInstance()->replaceScene(scene);
    } else {
        engine::cclog("UpGradeAccountLayer: LoginScene is not available");
    }
    auto keep = shared_from_this();
    removeFromParent();
}

// Skips the waiting test in onClose, so the button also works during a save; onExit then hides the
// overlay.
void UpGradeAccountLayer::onCloseBtnClick() {
    close();
}

void UpGradeAccountLayer::onClose() {
    if (_waiting) return;
    close();
}

void UpGradeAccountLayer::close() {
    // The closing animation takes time, and a second request during it must not start another.
    if (_closing) return;
    _closing = true;
    _countdown.stop();
    runCloseAnimationAndRemove(_rootNode);
}

void UpGradeAccountLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!touch || !_bg->getParent()) return;
    // The bounding box is in the parent's coordinates, so the touch is converted to the parent's
    // space and not to the panel's own.
    const auto local = _bg->getParent()->convertToNodeSpace(touch->getLocation());
    if (_bEditClose.closesOn(!_bg->getBoundingBox().containsPoint(local))) onClose();
}

VESK_REGISTER_MODULE("hall.uibehave_3.ui.UpGradeAccountLayer", engine::Node,
                     [](const engine::ModuleArgs&) { return UpGradeAccountLayer::create(); });

}  // namespace hall
