/*
 * Puts a picture question before the sending of an SMS code. Entering the layer registers two
 * reply handlers and then asks for a picture; submit sends the typed answer with the phone number.
 * Replies come back as hall events: onPicture swaps the picture, while onCheck either closes the
 * layer and starts the parent's countdown or clears the box and asks for another picture. Both
 * requests raise the waiting indicator and their replies take it down. Closing runs once,
 * whichever way it starts, and stops listening before the animation.
 */
#include "hall/uibehave_3/ui/account/LoginVerifyLayer.h"

#include "engine/2d/Sprite.h"
#include "engine/base/Director.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/event/Touch.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/core/VeskApiRequestLua.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/account/LoginRules.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"
#include "native/ImageHelper.h"
#include "native/WaitingLayer.h"

namespace hall {

using nlohmann::json;

namespace {
// picture() finds the sprite again by this name, which lets onPicture replace it without a member
// of its own.
constexpr const char* kPictureName = "verify_code_picture";
constexpr int kWaitingZ = 10;
}  // namespace

void LoginVerifyLayer::onCreate() {
    _rootNode = loadFullWindowLayout("ui/ui_3/login_get_sms_verify.csb");
    _bg = require<engine::ui::Widget>("bg_img");
    _bgPanel = require<engine::ui::Widget>("bg_panel");
    _codeImg = require<engine::ui::Widget>("verify_code_img");
    require<engine::ui::Widget>("verify_code_edit_bg");
    wire(require<engine::ui::Button>("close_btn"), &LoginVerifyLayer::onCloseBtnClick);
    wire(require<engine::ui::Button>("submit_btn"), &LoginVerifyLayer::onSubmitBtnClick);
    wire(require<engine::ui::Button>("refresh_btn"), &LoginVerifyLayer::onRefreshBtnClick);

    _answerBox = FormKit::replaceTextField(require<engine::ui::TextField>("verify_code_textfield"),
                                           engine::ui::EditBox::InputMode::SINGLE_LINE);
    _answerBox->setMaxLength(kAnswerMaxLength);
    // The layer owns the box and the box holds this handler, so a strong pointer here would form a
    // cycle and keep both alive.
    std::weak_ptr<LoginVerifyLayer> weak = std::static_pointer_cast<LoginVerifyLayer>(shared_from_this());
    _answerBox->registerScriptEditBoxHandler([weak](const std::string& event, engine::ui::EditBox*) {
        auto self = weak.lock();
        if (!self) return;
        if (event == "began") self->_shift.editingBegan(self->_rootNode.get(), kIosShift);
        if (event == "return") {
            self->_shift.editingReturned(self->_rootNode.get());
            // onTouchEnded asks the same guard, so it has to hear of every return before it can
            // judge the touches that follow.
            self->_guard.editBoxReturned();
        }
    });
}

void LoginVerifyLayer::onEnter() {
    DialogBase::onEnter();
    showEnterAnimation(_rootNode);
    if (HallContext::current()) {
        std::weak_ptr<LoginVerifyLayer> weak = std::static_pointer_cast<LoginVerifyLayer>(shared_from_this());
        auto self = std::static_pointer_cast<LoginVerifyLayer>(shared_from_this());
        // Adapts event arguments to the (bool, json) form of both handlers. A missing first
        // argument counts as failure and a missing second becomes a null json: an event without
        // arguments calls onPicture(false, null), which ends at its first check.
        auto answer = [weak](void (LoginVerifyLayer::*fn)(bool, const json&)) {
            return [weak, fn](const HallEventArgs& a) {
                auto s = weak.lock();
                if (!s) return;
                ((*s).*fn)(a.has(0) && a.get<bool>(0), a.has(1) ? a.get<json>(1) : json());
            };
        };
        theHallEventMgr().registerUiHandler(HallEventType::EVENT_LOGIN_GET_ARITHMETIC_VAILDATE_CODE, self,
                                            answer(&LoginVerifyLayer::onPicture));
        theHallEventMgr().registerUiHandler(HallEventType::EVENT_LOGIN_CHECK_ARITHMETIC_VAILDATE_CODE, self,
                                            answer(&LoginVerifyLayer::onCheck));
    }
    // Comes after the registration, so that even a reply delivered at once finds its handler.
    askForPicture();
}

void LoginVerifyLayer::onExit() {
    removeHandlers();
    DialogBase::onExit();
}

// Called from close() and again from onExit(), so a layer that is taken off the scene without
// close() is unregistered too.
void LoginVerifyLayer::removeHandlers() {
    if (HallContext::current()) theHallEventMgr().removeRaw(this);
}

void LoginVerifyLayer::askForPicture() {
    showWaiting(true);
    if (HallContext::current()) theVeskApiRequestLua().requestArithmeticValidateCode(_telNum);
}

std::shared_ptr<engine::Node> LoginVerifyLayer::picture() const {
    return _bgPanel->getChildByName(kPictureName);
}

// Every failure returns before the old picture is touched, so the last question stays on show and
// the refresh button remains the way to try again. No toast is shown for it.
void LoginVerifyLayer::onPicture(bool ok, const json& data) {
    showWaiting(false);
    if (!ok || !data.is_object() || data.value("IsSuccess", false) != true) return;
    const std::string text = LoginRules::textOf(data, "Base64Str");
    if (text.empty()) return;
    auto sprite = native::createSpriteFromBase64(text);
    if (!sprite) return;
    // The old sprite goes before the new one takes the name; otherwise picture() could find either
    // of two children.
    if (auto old = picture()) old->removeFromParent();
    sprite->setName(kPictureName);
    sprite->setAnchorPoint(_codeImg->getAnchorPoint());
    // The position is copied unconverted, which fits only while _codeImg lies in the coordinate
    // space of _bgPanel, the sprite's parent.
    sprite->setPosition(_codeImg->getPosition());
    _bgPanel->addChild(sprite);
}

void LoginVerifyLayer::onRefreshBtnClick() {
    // What was typed answers the picture that is about to be replaced.
    _answerBox->setText("");
    askForPicture();
}

void LoginVerifyLayer::onSubmitBtnClick() {
    showWaiting(true);
    // An empty answer goes too: the server's refusal brings a new picture.
    if (HallContext::current())
        theVeskApiRequestLua().requestCheckArithmeticValidateCode(_telNum, _answerBox->getText());
}

void LoginVerifyLayer::onCheck(bool ok, const json& data) {
    showWaiting(false);
    if (ok && data.is_object() && data.value("IsSuccess", false) == true) {
        const std::string message = LoginRules::textOf(data, "Message");
        if (!message.empty()) ToastLayer::show(message);
        // The parent is optional as a countdown owner: under any other kind of node the cast gives
        // null and the layer just closes.
        auto* owner = dynamic_cast<SmsCountdownOwner*>(getParent());
        // Holds the parent through close(), so that owner, a raw pointer, is still valid when
        // startTimer() is called.
        auto keepParent = owner ? getParent()->shared_from_this() : nullptr;
        close(false);
        if (owner) owner->startTimer();
        return;
    }
    // After a refusal the typed answer is dropped and a new question requested, so the indicator
    // taken down above goes up again at once.
    ToastLayer::show(LoginRules::refusalText(data, "STRING_GET_SMS_VERIFY_CODE_FAILED"));
    _answerBox->setText("");
    askForPicture();
}

// At most one indicator, inside the panel and covering the screen from its origin.
void LoginVerifyLayer::showWaiting(bool on) {
    // An indicator already up is removed even when another is wanted, so two quick refreshes leave
    // one, not two.
    if (_waiting) {
        _waiting->removeFromParent();
        _waiting.reset();
    }
    if (!on) return;
    _waiting = native::WaitingLayer::create();
    if (!_waiting) return;
    _waiting->setAnchorPoint({0, 0});
    // The panel need not start at the screen's corner, so the world origin is expressed in panel
    // coordinates. With an unscaled panel whose origin is at (200, 100), the indicator is placed
    // at (-200, -100).
    _waiting->setPosition(_bgPanel->convertToNodeSpace({0, 0}));
    _bgPanel->addChild(_waiting, kWaitingZ);
}

void LoginVerifyLayer::onCloseBtnClick() {
    close(false);
}

void LoginVerifyLayer::onClose() {
    close(true);
}

void LoginVerifyLayer::close(bool click) {
    // The flag lets the first call through only, so the animation and the removal are not started
    // twice.
    if (_closing) return;
    _closing = true;
    if (click) playClickSound();
    removeHandlers();
    // With the handlers gone no reply can take the indicator down any more, so it has to happen
    // here.
    showWaiting(false);
    runCloseAnimationAndRemove(_rootNode);
}

void LoginVerifyLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!touch || !_bg->getParent()) return;
    // The bounding box is given in the parent's coordinates, so the touch is converted to the
    // parent's space and not to that of _bg.
    const auto local = _bg->getParent()->convertToNodeSpace(touch->getLocation());
    if (_guard.closesOn(!_bg->getBoundingBox().containsPoint(local))) onClose();
}

VESK_REGISTER_MODULE("hall.uibehave_3.ui.LoginVerifyLayer", engine::Node, [](const engine::ModuleArgs& a) {
    auto layer = LoginVerifyLayer::create();
    // The number must be set before the layer enters a scene, because onEnter already sends it
    // with the picture request. Without an argument it stays "0", the member's own default.
    layer->setTelNum(engine::moduleArg<std::string>(a, 0, std::string("0")));
    return layer;
});

}  // namespace hall
