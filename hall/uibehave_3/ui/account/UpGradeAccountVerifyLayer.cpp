/*
 * Shows a picture captcha, and on a correct answer starts the parent form's re-send countdown.
 * Entering the layer or pressing refresh requests a picture, which onPicture decodes and puts over
 * the placeholder. Submit sends the typed code with the phone number, so setTelNum has to be
 * called before that. Both requests raise the shared waiting overlay through waiting(), and their
 * answers lower it first. A refused code leaves the layer open.
 */
#include "hall/uibehave_3/ui/account/UpGradeAccountVerifyLayer.h"

#include "engine/2d/Label.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/Texture2D.h"
#include "engine/base/Director.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/event/Touch.h"
#include "engine/text/Codecs.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/core/VeskApiRequestLua.h"
#include "hall/uibehave_3/ui/account/AccountDialogKit.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"
#include "hall/uibehave_3/ui/account/UpGradeAccountLayer.h"
#include "native/WaitingLayer.h"

namespace hall {

// Decodes the text and picks one of two forms: a textured sprite when the bytes have a known image
// header, or a sprite with a text label when they do not. Returns null for text that fails to
// decode or decodes to nothing.
std::shared_ptr<engine::Node> createSpriteFromBase64(const std::string& base64) {
    const auto bytes = engine::base64Decode(base64);
    if (!bytes || bytes->empty()) return nullptr;
    if (const auto size = engine::imageSizeFromHeader(*bytes)) {
        // The key is a hash of the decoded bytes, so the same picture sent twice reuses one
        // texture, while a different picture gets its own entry.
        const std::string key = "base64:" + engine::md5Hex(*bytes);
        auto* cache = engine::TextureCache::getInstance();
        auto texture = cache->getTextureForKey(key);
        if (!texture) {
            texture = std::make_shared<engine::Texture2D>(key, size->first, size->second);
            cache->addTexture(key, texture);
        }
        return engine::Sprite::createWithTexture(texture);
    }
    // A picture this build cannot decode is shown as the text it carries,
    // which is what the simulated web API sends.
    auto sprite = engine::Sprite::create();
    sprite->setContentSize({200, 70});
    std::string text = *bytes;
    // Keeps what follows the first colon: "code:7K3P" gives "7K3P", "a:b:c" gives "b:c", and text
    // without a colon is shown whole.
    if (const auto colon = text.find(':'); colon != std::string::npos) text = text.substr(colon + 1);
    auto label = engine::Label::createWithSystemFont(text, "", 40);
    label->setName("captcha_text");
    // The middle of the 200 by 70 sprite.
    label->setPosition({100, 35});
    sprite->addChild(label);
    return sprite;
}

void UpGradeAccountVerifyLayer::onCreate() {
    _rootNode = loadFullWindowLayout("ui/ui_3/upgrade_account_verify.csb");
    _bg = require<engine::ui::Widget>("bg_img");
    _bgPanel = require<engine::ui::Widget>("bg_panel");
    _codeImg = require<engine::ui::Widget>("verify_code_img");
    std::weak_ptr<UpGradeAccountVerifyLayer> weak =
        std::static_pointer_cast<UpGradeAccountVerifyLayer>(shared_from_this());
    auto silent = [weak](const std::shared_ptr<engine::ui::Widget>& w, void (UpGradeAccountVerifyLayer::*fn)()) {
        w->addClickEventListener([weak, fn](engine::ui::Widget*) {
            if (auto s = weak.lock()) ((*s).*fn)();
        });
    };
    silent(require<engine::ui::Button>("close_btn"), &UpGradeAccountVerifyLayer::onCloseBtnClick);
    silent(require<engine::ui::Button>("submit_btn"), &UpGradeAccountVerifyLayer::onSubmitBtnClick);
    silent(require<engine::ui::Button>("refresh_btn"), &UpGradeAccountVerifyLayer::onRefreshBtnClick);
    require<engine::ui::Widget>("verify_code_edit_bg");
    _codeBox = AccountDialogKit::makeBox(require<engine::ui::TextField>("verify_code_textfield"), 8,
                                         engine::ui::EditBox::InputMode::SINGLE_LINE, false);
    // The root node is lifted by 50 while the code is edited. The end of an edit is reported to
    // the guard that onTouchEnded consults.
    _codeBox->registerScriptEditBoxHandler([weak](const std::string& ev, engine::ui::EditBox*) {
        auto s = weak.lock();
        if (!s) return;
        AccountDialogKit::liftWhileEditing(s->_rootNode, ev, 50);
        if (ev == "return") s->_bEditClose.editBoxReturned();
    });
}

void UpGradeAccountVerifyLayer::onEnter() {
    DialogBase::onEnter();
    showEnterAnimation(_rootNode);
    requestPicture();
}

void UpGradeAccountVerifyLayer::onExit() {
    // The overlay outlives this layer, so a request still pending on exit must not leave it on
    // screen.
    if (_waiting) waiting(false);
    DialogBase::onExit();
}

// Keeps the flag and the overlay in step; onExit relies on the flag to know whether this layer has
// it raised.
void UpGradeAccountVerifyLayer::waiting(bool on) {
    _waiting = on;
    native::WaitingLayer::show(on);
}

void UpGradeAccountVerifyLayer::requestPicture() {
    waiting(true);
    std::weak_ptr<UpGradeAccountVerifyLayer> weak =
        std::static_pointer_cast<UpGradeAccountVerifyLayer>(shared_from_this());
    // The request may outlast the layer, so the callback locks a weak pointer and drops an answer
    // that comes too late.
    theVeskApiRequestLua().requestUpgradeAccountVerifyImg([weak](bool ok, const nlohmann::json& answer) {
        if (auto s = weak.lock()) s->onPicture(ok, answer);
    });
}

// Lowers the overlay before any early return. A failed request, a missing or empty Base64Str or
// undecodable data leaves the earlier picture in place, and the user can press refresh.
void UpGradeAccountVerifyLayer::onPicture(bool ok, const nlohmann::json& answer) {
    waiting(false);
    if (!ok || !answer.is_object() || !answer.value("IsSuccess", false)) return;
    const auto b64 = answer.find("Base64Str");
    if (b64 == answer.end() || !b64->is_string() || b64->get<std::string>().empty()) return;
    auto picture = createSpriteFromBase64(b64->get<std::string>());
    if (!picture) return;
    // The old picture goes once its successor has decoded; without this, pictures would pile up in
    // the panel with each refresh.
    if (_picture) _picture->removeFromParent();
    _picture = picture;
    _picture->setName("verify_picture");
    // Taking over the placeholder's anchor and position lines the sprite up with it, provided the
    // placeholder's position is in the panel's coordinates.
    _picture->setAnchorPoint(_codeImg->getAnchorPoint());
    _picture->setPosition(_codeImg->getPosition());
    _bgPanel->addChild(_picture);
}

void UpGradeAccountVerifyLayer::onRefreshBtnClick() {
    requestPicture();
}

void UpGradeAccountVerifyLayer::onSubmitBtnClick() {
    waiting(true);
    std::weak_ptr<UpGradeAccountVerifyLayer> weak =
        std::static_pointer_cast<UpGradeAccountVerifyLayer>(shared_from_this());
    theVeskApiRequestLua().requestValidateCode(_codeBox->getText(), _telNum,
                                               [weak](bool ok, const nlohmann::json& answer) {
                                                   if (auto s = weak.lock()) s->onValidateAnswer(ok, answer);
                                               });
}

void UpGradeAccountVerifyLayer::onValidateAnswer(bool ok, const nlohmann::json& answer) {
    waiting(false);
    // Stays empty unless the answer has a string Message. Success with an empty message shows no
    // toast, while a refusal then shows the general failure text.
    std::string message;
    if (answer.is_object()) {
        if (const auto m = answer.find("Message"); m != answer.end() && m->is_string()) message = m->get<std::string>();
    }
    if (ok && answer.is_object() && answer.value("IsSuccess", false)) {
        if (!message.empty()) ToastLayer::show(message);
        // The form is looked up while this layer still has its parent, and held strongly through
        // the close. Under a parent of another type the cast gives null and no countdown starts.
        auto form =
            std::dynamic_pointer_cast<UpGradeAccountLayer>(getParent() ? getParent()->shared_from_this() : nullptr);
        // Set by hand because this path does not go through onClose; a later touch or close click
        // then returns early.
        _closing = true;
        runCloseAnimationAndRemove(_rootNode);
        if (form) form->startTimer();
        return;
    }
    ToastLayer::show(!message.empty() ? message : ClientString::get("STRING_GET_SMS_VERIFY_CODE_FAILED"));
}

void UpGradeAccountVerifyLayer::onCloseBtnClick() {
    onClose();
}

// Both the close button and an outside touch end here. It does not test the waiting flag, so the
// layer can be closed during a request.
void UpGradeAccountVerifyLayer::onClose() {
    if (_closing) return;
    _closing = true;
    runCloseAnimationAndRemove(_rootNode);
}

void UpGradeAccountVerifyLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!touch || !_bg->getParent()) return;
    // Converted to the parent's space, where the panel's bounding box is measured.
    const auto local = _bg->getParent()->convertToNodeSpace(touch->getLocation());
    if (_bEditClose.closesOn(!_bg->getBoundingBox().containsPoint(local))) onClose();
}

// Lets the layer be created by module name; the arguments are ignored, so the caller still has to
// set the number.
VESK_REGISTER_MODULE("hall.uibehave_3.ui.UpGradeAccountVerifyLayer", engine::Node,
                     [](const engine::ModuleArgs&) { return UpGradeAccountVerifyLayer::create(); });

}  // namespace hall
