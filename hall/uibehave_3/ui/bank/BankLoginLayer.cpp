#include "hall/uibehave_3/ui/bank/BankLoginLayer.h"

#include "engine/base/Director.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/event/Touch.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/core/HallEventArgs.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/account/AccountDialogKit.h"
#include "hall/uibehave_3/ui/account/AccountRules.h"
#include "hall/uibehave_3/ui/bank/BankPasswords.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"
#include "native/ConfigMgr.h"
#include "native/Defines.h"
#include "native/Myself.h"
#include "native/PlazaSession.h"
#include "native/Runtime.h"
#include "native/WaitingLayer.h"

namespace hall {

void BankLoginLayer::onCreate() {
    _rootNode = loadFullWindowLayout("ui/ui_3/bank_login_layer.csb");
    _bg = require<engine::ui::Widget>("login_bank_bg");
    wire(require<engine::ui::Button>("back_btn"), &BankLoginLayer::onBackBtnClick);
    require<engine::ui::Widget>("pwd_bank_bg");
    _pwdEditBox = AccountDialogKit::makeBox(require<engine::ui::TextField>("bank_pwd_textfield"),
                                            int(AccountRules::kPasswordMaxLength),
                                            engine::ui::EditBox::InputMode::SINGLE_LINE, true);
    std::weak_ptr<BankLoginLayer> weak = std::static_pointer_cast<BankLoginLayer>(shared_from_this());
    _pwdEditBox->registerScriptEditBoxHandler([weak](const std::string& ev, engine::ui::EditBox*) {
        if (ev != "return") return;
        if (auto s = weak.lock()) s->_bEditClose.editBoxReturned();
    });
    _loginBtn = require<engine::ui::Button>("login_bank_btn");
    wire(_loginBtn, &BankLoginLayer::onLoginBtnClickEvent);
    _loginBtn->setEnabled(false);
    _pwdRecordCBox = require<engine::ui::CheckBox>("record_pwd_box");
    _pwdRecordCBox->setSelected(BankPasswords::rememberOn());
    _pwdRecordCBox->addEventListener([weak](engine::ui::Widget*, engine::ui::CheckBox::EventType type) {
        auto s = weak.lock();
        if (!s) return;
        playClickSound();
        s->onPwdRecordCBoxClickEvent(type == engine::ui::CheckBox::EventType::SELECTED);
    });
    // A remembered password is never put into the box: the dialog logs in
    // with it by itself once it is on the screen.
}

void BankLoginLayer::onEnter() {
    DialogBase::onEnter();
    auto self = std::static_pointer_cast<BankLoginLayer>(shared_from_this());
    std::weak_ptr<BankLoginLayer> weak = self;
    auto& bus = theHallEventMgr();
    bus.registerUiHandler(HallEventType::EVENT_CHECK_BANK_PASS_INIT, self, [weak](const HallEventArgs& a) {
        if (auto s = weak.lock()) s->handleIsInitBankPwdOpcode(a);
    });
    bus.registerUiHandler(HallEventType::EVENT_LOGIN_BANK, self, [weak](const HallEventArgs& a) {
        if (auto s = weak.lock()) s->handleLoginBankOpcode(a);
    });
    if (native::Runtime::current()) native::thePlazaSession().SendCheckBankPassInit(native::theMyself().GetId());
    showEnterAnimation(_rootNode);
}

void BankLoginLayer::onEnterTransitionFinish() {
    if (_loggingIn || !native::Runtime::current() || !BankPasswords::rememberOn()) return;
    const std::string& held = native::theMyself().GetBankPasswd();
    if (!held.empty()) sendLogin(held);
}

void BankLoginLayer::onExit() {
    if (HallContext::current())
        theHallEventMgr().removeUiHandler(std::static_pointer_cast<BankLoginLayer>(shared_from_this()));
    AccountRules::wipe(_sentPwd);
    DialogBase::onExit();
}

void BankLoginLayer::handleIsInitBankPwdOpcode(const HallEventArgs& a) {
    const bool inited = a.has(0) && a.get<bool>(0);
    if (inited) {
        _loginBtn->setEnabled(true);
    } else {
        _loginBtn->setEnabled(false);
        ToastLayer::show(ClientString::get("STRING_INIT_BANK_PWD"));
    }
}

void BankLoginLayer::onLoginBtnClickEvent() {
    // No check of the text comes first: the plaza answers an empty one.
    sendLogin(_pwdEditBox->getText());
}

void BankLoginLayer::sendLogin(const std::string& password) {
    _loggingIn = true;
    _sentPwd = password;
    std::weak_ptr<BankLoginLayer> weak = std::static_pointer_cast<BankLoginLayer>(shared_from_this());
    native::WaitingLayer::show(true, true, 0, [weak](native::WaitingLayer& w) {
        if (w.getResult() != native::WAITINGLAYER_RESULT_CANCEL) return;
        if (auto s = weak.lock()) s->close();
    });
    native::thePlazaSession().SendLoginBank(_sentPwd, native::UserDefine::BANK_VERIFY_TYPE_PWD);
}

void BankLoginLayer::onPwdRecordCBoxClickEvent(bool selected) {
    native::theConfigMgr().WriteUserBoolConfig(ConfigBoolValues::CONFIG_BOOL_RECORD_BANK_PWD, selected);
}

void BankLoginLayer::handleLoginBankOpcode(const HallEventArgs& a) {
    const int64_t code = a.has(0) ? a.get<int64_t>(0) : int64_t{native::UserDefine::LOGIN_BANK_ERR_FAILED};
    _loggingIn = false;
    if (code == native::UserDefine::LOGIN_BANK_ERR_SUCCESS) {
        auto held = BankPasswords::load();
        held.loginAccepted(_sentPwd, _pwdRecordCBox->isSelected());
        BankPasswords::store(std::move(held));
    }
    AccountRules::wipe(_sentPwd);
    auto keep = shared_from_this();
    _closing = true;
    removeFromParent();
}

void BankLoginLayer::onBackBtnClick() {
    close();
}

void BankLoginLayer::onClose() {
    if (_closing) return;
    playClickSound();
    close();
}

void BankLoginLayer::close() {
    if (_closing) return;
    _closing = true;
    runCloseAnimationAndRemove(_rootNode);
}

void BankLoginLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!touch || !_bg->getParent()) return;
    const auto local = _bg->getParent()->convertToNodeSpace(touch->getLocation());
    if (_bEditClose.closesOn(!_bg->getBoundingBox().containsPoint(local))) onClose();
}

VESK_REGISTER_MODULE("hall.uibehave_3.ui.BankLoginLayer", engine::Node,
                     [](const engine::ModuleArgs&) { return BankLoginLayer::create(); });

}  // namespace hall
