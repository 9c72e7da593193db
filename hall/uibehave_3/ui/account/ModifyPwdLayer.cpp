/*
 * Takes the old password and the new one typed twice, sends the change to the plaza and brings the
 * local records in line with the answer. Save checks the texts first, then copies them to members,
 * raises the waiting state and sends. The answer returns as a hall event to onModifyPwdCallback,
 * which on success stores the new password and removes the layer, and on failure leaves it open
 * for another try. The copies are wiped on the answer and on exit.
 */
#include "hall/uibehave_3/ui/account/ModifyPwdLayer.h"

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/event/Touch.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/uibehave_3/config/AnalyticsEventDefineConstants.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/core/HallEventArgs.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/account/AccountDialogKit.h"
#include "hall/uibehave_3/ui/account/AccountRules.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"
#include "native/AnalyticsMgr.h"
#include "native/ConfigMgr.h"
#include "native/Myself.h"
#include "native/PlazaController.h"
#include "native/PlazaSession.h"
#include "native/Runtime.h"
#include "native/WaitingLayer.h"

namespace hall {

namespace {
// Shared by the save, result and cancel events, so all of them are logged under one page.
constexpr const char* kPage = "modify_pwd_layer";
}

void ModifyPwdLayer::onCreate() {
    _rootNode = loadFullWindowLayout("ui/ui_3/modify_pwd_ui.csb");
    _bg = require<engine::ui::Widget>("bg_img");
    wire(require<engine::ui::Button>("close_btn"), &ModifyPwdLayer::onCloseBtnClick);
    _saveBtn = require<engine::ui::Button>("save_btn");
    // The tag serves as a flag: 0 until save is first pressed, 1 from then on. close() reads it to
    // decide whether leaving counts as a cancel.
    _saveBtn->setTag(0);
    // Save logs its event before any sound; it plays none of its own.
    std::weak_ptr<ModifyPwdLayer> weak = std::static_pointer_cast<ModifyPwdLayer>(shared_from_this());
    _saveBtn->addClickEventListener([weak](engine::ui::Widget*) {
        if (auto s = weak.lock()) s->onSaveBtnClick();
    });
    using Mode = engine::ui::EditBox::InputMode;
    require<engine::ui::Widget>("old_pwd_img");
    require<engine::ui::Widget>("new_pwd_img");
    require<engine::ui::Widget>("reinput_pwd_img");
    _oldBox = AccountDialogKit::makeBox(require<engine::ui::TextField>("old_pwd_textfield"),
                                        int(AccountRules::kPasswordMaxLength), Mode::SINGLE_LINE, true);
    _newBox = AccountDialogKit::makeBox(require<engine::ui::TextField>("new_pwd_textfield"),
                                        int(AccountRules::kPasswordMaxLength), Mode::SINGLE_LINE, true);
    _againBox = AccountDialogKit::makeBox(require<engine::ui::TextField>("reinput_pwd_textfield"),
                                          int(AccountRules::kPasswordMaxLength), Mode::SINGLE_LINE, true);
    // Each box passes its own lift when edited: 0 for the old password, 30 for the new one, 120
    // for the repeat.
    for (auto [box, lift] : {std::pair{_oldBox, 0.0f}, std::pair{_newBox, 30.0f}, std::pair{_againBox, 120.0f}}) {
        // The init-capture lift = lift is needed because C++17 does not allow a structured binding
        // to be captured directly.
        box->registerScriptEditBoxHandler([weak, lift = lift](const std::string& ev, engine::ui::EditBox*) {
            auto s = weak.lock();
            if (!s) return;
            AccountDialogKit::liftWhileEditing(s->_rootNode, ev, lift);
            if (ev == "return") s->_bEditClose.editBoxReturned();
        });
    }
}

void ModifyPwdLayer::onEnter() {
    DialogBase::onEnter();
    auto self = std::static_pointer_cast<ModifyPwdLayer>(shared_from_this());
    std::weak_ptr<ModifyPwdLayer> weak = self;
    // The handler holds only a weak pointer, so the registration does not keep the dialog alive;
    // onExit takes it back.
    theHallEventMgr().registerUiHandler(HallEventType::EVENT_MODIFY_PASSWORD, self, [weak](const HallEventArgs& a) {
        if (auto s = weak.lock()) s->onModifyPwdCallback(a);
    });
    showEnterAnimation(_rootNode);
}

void ModifyPwdLayer::onExit() {
    if (HallContext::current())
        theHallEventMgr().removeUiHandler(std::static_pointer_cast<ModifyPwdLayer>(shared_from_this()));
    AccountRules::wipe(_oldPws);
    AccountRules::wipe(_newPws);
    // The indicator is reached through a static call and not owned here, so it is hidden only if
    // this dialog still awaits an answer. Otherwise one raised elsewhere could be taken down.
    if (_waiting) native::WaitingLayer::show(false);
    _waiting = false;
    DialogBase::onExit();
}

void ModifyPwdLayer::onSaveBtnClick() {
    native::theAnalyticsMgr().LogEvent(AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_MODIFY_PWD, kPage, 0);
    // Set before the check, so an attempt that is refused locally also counts as a press of save.
    _saveBtn->setTag(1);
    const std::string& oldPwd = _oldBox->getText();
    const std::string& newPwd = _newBox->getText();
    // A non-null result is the ClientString key of the first complaint; null means the input may
    // be sent. On a refusal neither the copies nor the waiting state have been touched.
    if (const char* toast = AccountRules::checkModifyPassword(oldPwd, newPwd, _againBox->getText())) {
        ToastLayer::show(ClientString::get(toast));
        return;
    }
    // Stays off until the answer, whatever its result, turns it on again.
    setKeyboardEnabled(false);
    _waiting = true;
    native::WaitingLayer::show(true);
    // The callback stores from this copy and not from the box, so the password kept locally is the
    // text that was sent.
    _oldPws = oldPwd;
    _newPws = newPwd;
    native::thePlazaSession().SendModifyPassword(_oldPws, _newPws);
}

void ModifyPwdLayer::onModifyPwdCallback(const HallEventArgs& a) {
    // An answer without a code is handled as a failure, so nothing is stored for it.
    const int64_t code = a.has(0) ? a.get<int64_t>(0) : int64_t{native::UserDefine::MODIFY_PWD_ERR_FAILED};
    _waiting = false;
    native::WaitingLayer::show(false);
    native::StrStrMap params;
    params["result"] = std::to_string(code);
    native::theAnalyticsMgr().LogEvent(AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_MODIFY_PWD, params, kPage, 0);
    setKeyboardEnabled(true);
    // Fetched before the layer may be removed; the last statement then needs nothing but this
    // local.
    const char* toast = AccountRules::modifyPasswordResultToast(code);
    // A success that finds no sent password has nothing to store: the records stay as they are,
    // yet the dialog still closes below.
    if (code == native::UserDefine::MODIFY_PWD_ERR_SUCCESS && !_newPws.empty()) {
        auto& me = native::theMyself();
        // Converted once, so the local user and the saved account hold the same form of the
        // password.
        const std::string kept = native::thePlazaController().getUserPassword(_newPws);
        me.SetPasswd(kept);
        if (auto record = native::theConfigMgr().FindAccount(me.GetId())) {
            record->userPasswd = kept;
            native::theConfigMgr().SaveAccount(*record);
        } else {
            engine::cclog("ModifyPwdLayer: no saved account for user " + std::to_string(me.GetId()) +
                          "; the new password is not saved");
        }
        // Neither the typed texts nor the boxes keep the password once it is changed.
        _oldBox->setText("");
        _newBox->setText("");
        _againBox->setText("");
    }
    // Wiped after a failure as well. The boxes keep their text then, and the next save copies it
    // afresh.
    AccountRules::wipe(_oldPws);
    AccountRules::wipe(_newPws);
    if (code == native::UserDefine::MODIFY_PWD_ERR_SUCCESS) {
        // Removal can drop the parent's reference to the layer, so this one keeps the object alive
        // until removeFromParent() has returned.
        auto keep = shared_from_this();
        removeFromParent();
    }
    if (toast) ToastLayer::show(ClientString::get(toast));
}

void ModifyPwdLayer::onCloseBtnClick() {
    close();
}

void ModifyPwdLayer::onClose() {
    // While an answer is awaited a touch outside the window is ignored, and so is its click sound.
    if (_closing || _waiting) return;
    playClickSound();
    close();
}

void ModifyPwdLayer::close() {
    if (_closing) return;
    _closing = true;
    // Only a dialog in which save was never pressed logs a cancel. Pressing save, being refused by
    // the check and then closing logs none.
    if (_saveBtn->getTag() != 1)
        native::theAnalyticsMgr().LogEvent(AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_MODIFY_PWD_CANCEL, kPage,
                                           0);
    runCloseAnimationAndRemove(_rootNode);
}

void ModifyPwdLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!touch || !_bg->getParent()) return;
    const auto local = _bg->getParent()->convertToNodeSpace(touch->getLocation());
    // The guard is told whether the touch fell outside the window and decides, with the returns it
    // has been told of, if that closes the dialog.
    if (_bEditClose.closesOn(!_bg->getBoundingBox().containsPoint(local))) onClose();
}

VESK_REGISTER_MODULE("hall.uibehave_3.ui.ModifyPwdLayer", engine::Node,
                     [](const engine::ModuleArgs&) { return ModifyPwdLayer::create(); });

}  // namespace hall
