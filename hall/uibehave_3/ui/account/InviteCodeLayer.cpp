#include "hall/uibehave_3/ui/account/InviteCodeLayer.h"

#include "engine/base/Director.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/event/Touch.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/common/ScreenKit.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/core/VeskApiRequestLua.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"

namespace hall {

using nlohmann::json;

namespace {

std::string messageOf(const json& answer) {
    if (!answer.is_object()) return {};
    auto it = answer.find("Message");
    return it != answer.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

void InvateCodeLayer::onCreate() {
    _rootNode = loadFullWindowLayout(kLayout);
    _bg = require<engine::ui::Widget>("bg_img");
    require<engine::ui::Widget>("page_bg");
    _codeBox = FormKit::replaceTextField(require<engine::ui::TextField>("code_textfield"));
    _codeBox->setReturnType(engine::ui::EditBox::KeyboardReturnType::DEFAULT);
    std::weak_ptr<InvateCodeLayer> weak = std::static_pointer_cast<InvateCodeLayer>(shared_from_this());
    _codeBox->registerScriptEditBoxHandler([weak](const std::string& ev, engine::ui::EditBox*) {
        auto s = weak.lock();
        if (!s) return;
        if (ev == "began") s->_shift.editingBegan(s->_rootNode.get(), kKeyboardShift);
        if (ev == "return") {
            s->_shift.editingReturned(s->_rootNode.get());
            s->_touchGuard.editBoxReturned();
        }
    });
    wire(require<engine::ui::Button>("close_btn"), &InvateCodeLayer::onCloseBtnClick);
    wire(require<engine::ui::Button>("save_btn"), &InvateCodeLayer::onSaveBtnClick);
}

void InvateCodeLayer::onEnter() {
    DialogBase::onEnter();
    showEnterAnimation(_rootNode);
}

void InvateCodeLayer::onSaveBtnClick() {
    if (_closing || !HallContext::current()) return;
    const auto& data = theHallDataMgr();
    const json& info = data.inviteCodeInfo;
    // Known to be bound, by the check's answer or a binding of this login.
    const bool checkRefuses = info.is_object() && info.value("IsSuccess", json()) != json(true);
    if (checkRefuses || data.bindedInviteCode.value_or(false)) {
        const std::string message = checkRefuses ? messageOf(info) : std::string();
        ToastLayer::show(!message.empty() ? message : ClientString::get("STRING_BINDED_INVITE_CODE"));
        return;
    }
    // Not trimmed: blanks count as a code. The request form-encodes it whole.
    const std::string code = _codeBox->getText();
    if (code.empty()) {
        ToastLayer::show(ClientString::get("STRING_INVITE_CODE_NULL"));
        return;
    }
    std::weak_ptr<InvateCodeLayer> weak = std::static_pointer_cast<InvateCodeLayer>(shared_from_this());
    theVeskApiRequestLua().requestBindInviteCode(
        code, [weak](bool, const json& answer) { onBindAnswer(weak.lock(), answer); });
}

void InvateCodeLayer::onBindAnswer(const std::shared_ptr<InvateCodeLayer>& dialog, const json& answer) {
    if (!HallContext::current()) return;
    if (answer.is_null()) {
        ToastLayer::show(ClientString::get("STRING_BIND_INVITE_CODE_FAILD"));
        return;
    }
    if (answer.is_object() && answer.value("IsSuccess", json()) == json(true)) {
        auto& data = theHallDataMgr();
        json& info = data.inviteCodeInfo;
        if (info.is_object() && info.value("IsSuccess", json()) == json(true)) {
            info["IsSuccess"] = false;
            info["Message"] = "";
        }
        ToastLayer::show(ClientString::get("STRING_BIND_INVITE_CODE_SUCCESS"));
        data.bindedInviteCode = true;
        if (dialog && !dialog->_closing) {
            dialog->_closing = true;
            dialog->removeFromParent();
        }
        return;
    }
    const std::string message = messageOf(answer);
    ToastLayer::show(!message.empty() ? message : ClientString::get("STRING_BIND_INVITE_CODE_FAILD"));
}

void InvateCodeLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!touch || _closing || !_bg->getParent()) return;
    const auto local = _bg->getParent()->convertToNodeSpace(touch->getLocation());
    if (_touchGuard.closesOn(!_bg->getBoundingBox().containsPoint(local))) onClose();
}

void InvateCodeLayer::onCloseBtnClick() {
    closeNow();  // the button has played its click
}

void InvateCodeLayer::onClose() {
    if (_closing) return;
    playClickSound();
    closeNow();
}

void InvateCodeLayer::closeNow() {
    if (_closing) return;
    _closing = true;
    runCloseAnimationAndRemove(_rootNode);
}

VESK_REGISTER_MODULE("hall.uibehave_3.ui.InviteCodeLayer", engine::Node,
                     [](const engine::ModuleArgs&) { return InvateCodeLayer::create(); });

}  // namespace hall
