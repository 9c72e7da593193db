#include "hall/uibehave_3/ui/account/BindMobileLayer.h"

#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/event/Touch.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/common/FormKit.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/core/VeskApiRequestLua.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"
#include "native/MessageBoxLayer.h"
#include "native/WaitingLayer.h"

namespace hall {

using nlohmann::json;

namespace {

bool exactlyTrue(const json& answer, const char* flag) {
    if (!answer.is_object()) return false;
    const auto it = answer.find(flag);
    return it != answer.end() && it->is_boolean() && it->get<bool>();
}

std::string messageOf(const json& answer) {
    if (!answer.is_object()) return "";
    const auto it = answer.find("Message");
    return it != answer.end() && it->is_string() ? it->get<std::string>() : "";
}

void toastRefusal(const std::string& message) {
    ToastLayer::show(message.empty() ? ClientString::get("STRING_FAILED_TO_GET_DATA") : message);
}

}  // namespace

bool bindSucceeded(const json& answer) {
    return exactlyTrue(answer, "IsSuccess");
}

bool smsSucceeded(const json& answer) {
    return exactlyTrue(answer, "IsSucceed");
}

void BindMobileLayer::onCreate() {
    _rootNode = loadFullWindowLayout("ui/ui_3/bind_mobile_ui.csb");

    _bg = require<engine::ui::Widget>("bg_img");
    _title = require<engine::ui::ImageView>("title");
    _tipText = require<engine::ui::Widget>("tip_text");
    _tipText->setVisible(false);
    require<engine::ui::Widget>("mobile_num_bg_img");
    require<engine::ui::Widget>("verify_code_bg_img");

    using Mode = engine::ui::EditBox::InputMode;
    _mobileBox = FormKit::replaceTextField(require<engine::ui::TextField>("mobile_num_textfield"), Mode::PHONE_NUMBER);
    _mobileBox->setMaxLength(static_cast<int>(FormKit::kPhoneNumberLength));
    _codeBox = FormKit::replaceTextField(require<engine::ui::TextField>("verify_code_textfield"), Mode::NUMERIC);
    _codeBox->setMaxLength(11);
    std::weak_ptr<BindMobileLayer> weak = std::static_pointer_cast<BindMobileLayer>(shared_from_this());
    _mobileBox->registerScriptEditBoxHandler([weak](const std::string& ev, engine::ui::EditBox*) {
        if (auto self = weak.lock()) self->onMobileBoxEvent(ev);
    });
    _codeBox->registerScriptEditBoxHandler([weak](const std::string& ev, engine::ui::EditBox*) {
        if (auto self = weak.lock()) self->onCodeBoxEvent(ev);
    });

    _obtainBtn = require<engine::ui::Button>("obtain_btn");
    _obtainBtn->setVisible(true);
    _obtainBtn->setEnabled(false);
    _reobtainBtn = require<engine::ui::Button>("reobtain_btn");
    _reobtainBtn->setVisible(false);
    _timerBtn = require<engine::ui::Button>("timer_btn");
    _timerBtn->setVisible(false);
    _timerBtn->setEnabled(false);
    _saveBtn = require<engine::ui::Button>("save_btn");

    // Closing makes no click sound, so the close button is not wired.
    require<engine::ui::Button>("close_btn")->addClickEventListener([weak](engine::ui::Widget*) {
        if (auto self = weak.lock()) self->onCloseBtnClick();
    });
    wire(_obtainBtn, &BindMobileLayer::onObtainBtnClick);
    wire(_reobtainBtn, &BindMobileLayer::onReobtainBtnClick);
    wire(_saveBtn, &BindMobileLayer::onSaveBtnClick);
}

void BindMobileLayer::showWithExchange() {
    _tipText->setVisible(true);
    _title->loadTexture("images/Exchange/exchange_title.png");
    _title->ignoreContentAdaptWithSize(true);
}

void BindMobileLayer::onEnter() {
    DialogBase::onEnter();
    showEnterAnimation(_rootNode);
}

void BindMobileLayer::onExit() {
    _countdown.stop();
    DialogBase::onExit();
}

void BindMobileLayer::onMobileBoxEvent(const std::string& event) {
    if (event != "return") return;
    _touchGuard.editBoxReturned();
    if (FormKit::utf8Length(_mobileBox->getText()) == FormKit::kPhoneNumberLength) {
        if (_obtainBtn->isVisible() && !_obtainBtn->isEnabled()) {
            _obtainBtn->setEnabled(true);
        } else if (_reobtainBtn->isVisible() && !_reobtainBtn->isEnabled()) {
            _reobtainBtn->setEnabled(true);
        }
    } else if (_reobtainBtn->isVisible()) {
        _reobtainBtn->setEnabled(false);
    }
}

void BindMobileLayer::onCodeBoxEvent(const std::string& event) {
    if (event == "began" && FormKit::onIos() && !_lifted) {
        _lifted = true;
        _rootNode->runAction(engine::MoveBy::create(0.1f, {0, kIosLift}));
    } else if (event == "return") {
        _touchGuard.editBoxReturned();
        if (_lifted) {
            _lifted = false;
            _rootNode->runAction(engine::MoveBy::create(0.1f, {0, -kIosLift}));
        }
    }
}

bool BindMobileLayer::checkPhone() {
    const auto result = FormKit::checkPhoneNumber(_mobileBox->getText());
    if (result == FormKit::PhoneCheck::Ok) return true;
    ToastLayer::show(ClientString::get(FormKit::phoneCheckToast(result)));
    return false;
}

void BindMobileLayer::onObtainBtnClick() {
    askForCode(_obtainBtn);
}

void BindMobileLayer::onReobtainBtnClick() {
    askForCode(_reobtainBtn);
}

void BindMobileLayer::askForCode(const std::shared_ptr<engine::ui::Button>& pressed) {
    if (!checkPhone()) return;
    pressed->setVisible(false);
    _timerBtn->setVisible(true);
    std::weak_ptr<BindMobileLayer> weak = std::static_pointer_cast<BindMobileLayer>(shared_from_this());
    _countdown.start(
        this, kResendSeconds,
        [weak](int left) {
            if (auto self = weak.lock()) self->_timerBtn->setTitleText(std::to_string(left));
        },
        [weak] {
            auto self = weak.lock();
            if (!self) return;
            self->_timerBtn->setVisible(false);
            self->_reobtainBtn->setVisible(true);
        });
    native::WaitingLayer::show(true, false);
    theVeskApiRequestLua().requestSMS(
        _mobileBox->getText(),
        weakCallback(std::static_pointer_cast<BindMobileLayer>(shared_from_this()),
                     [](BindMobileLayer& self, bool ok, const json& data) { self.onSmsAnswer(ok, data); }));
}

void BindMobileLayer::onSmsAnswer(bool ok, const json& data) {
    native::WaitingLayer::show(false);
    if (!ok) return;
    // The countdown runs on whatever the answer: a new code only when it is over.
    if (!smsSucceeded(data)) toastRefusal(messageOf(data));
}

void BindMobileLayer::onSaveBtnClick() {
    if (!checkPhone()) return;
    if (_codeBox->getText().empty()) {
        ToastLayer::show(ClientString::get("STRING_ENTER_VERIFYCODE"));
        return;
    }
    native::WaitingLayer::show(true, false);
    const std::string phone = _mobileBox->getText();
    theVeskApiRequestLua().requestBindMobile(_codeBox->getText(), phone,
                                             weakCallback(std::static_pointer_cast<BindMobileLayer>(shared_from_this()),
                                                          [phone](BindMobileLayer& self, bool ok, const json& data) {
                                                              self.onBindAnswer(ok, data, phone);
                                                          }));
}

void BindMobileLayer::onBindAnswer(bool ok, const json& data, const std::string& phone) {
    native::WaitingLayer::show(false);
    if (!ok) return;
    if (!bindSucceeded(data)) {
        const std::string message = messageOf(data);
        if (message == ClientString::get("STRING_USER_INFO_SESSIONKEY")) {
            ToastLayer::show(ClientString::get("STRING_USER_INFO_LOGIN"));
        } else {
            toastRefusal(message);
        }
        return;
    }
    theHallDataMgr().mobilePhone = phone;
    theHallEventMgr().sendUiHandler(HallEventType::EVENT_BINDED_MOBILE);
    const std::string text =
        ClientString::replacePlaceholder(ClientString::get("STRING_BIND_MOBILE_SUCCEED"), "MobileNumber", phone);
    native::MessageBoxLayer::show(text, HallConstants::MSGBOX_TYPE_OK, [](native::MessageBoxLayer& box) {
        if (box.getResult() == HallConstants::MSGBOX_RESULT_OK && HallContext::current()) {
            theHallEventMgr().sendUiHandler(HallEventType::EVENT_BINDED_MOBILE_CLICKED);
        }
    });
    theVeskApiRequestLua().requestGetReliefWealthInfo();
    close();
}

void BindMobileLayer::onCloseBtnClick() {
    close();
}

void BindMobileLayer::onClose() {
    close();
}

void BindMobileLayer::close() {
    if (_closing) return;
    _closing = true;
    _countdown.stop();
    runCloseAnimationAndRemove(_rootNode);
}

void BindMobileLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!touch || !_bg->getParent()) return;
    const auto local = _bg->getParent()->convertToNodeSpace(touch->getLocation());
    if (_touchGuard.closesOn(!_bg->getBoundingBox().containsPoint(local))) close();
}

VESK_REGISTER_MODULE("hall.uibehave_3.ui.BindMobileLayer", engine::Node,
                     [](const engine::ModuleArgs&) { return BindMobileLayer::create(); });

}  // namespace hall
