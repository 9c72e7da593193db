/*
 * Turns the two share buttons of a dialog into calls of AppShare::share, each with the record and
 * callback that the matching setter stored beforehand. Both buttons go through shareTo, which does
 * nothing while its target has no record. Every way out ends in close, where _closing lets the
 * exit animation start only once.
 */
#include "hall/uibehave_3/ui/shared/ShareSelectLayer.h"

#include "engine/base/Director.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/event/Touch.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Widget.h"

namespace hall {

void ShareSelectLayer::onCreate() {
    _rootNode = loadFullWindowLayout("ui/ui_3/share_layer.csb");
    _bg = require<engine::ui::Widget>("bg_img");
    wire(require<engine::ui::Button>("close_btn"), &ShareSelectLayer::onCloseBtnClick);
    wire(require<engine::ui::Button>("wechat_btn"), &ShareSelectLayer::onWechatBtnClick);
    wire(require<engine::ui::Button>("wechat_moments_btn"), &ShareSelectLayer::onWechatMomentsBtnClick);
}

void ShareSelectLayer::setWechatShareInfo(nlohmann::json info, AppShare::Callback callback) {
    _wechatShareInfo = std::move(info);
    _wechatCallFunc = std::move(callback);
}

void ShareSelectLayer::setWCMomentsShareInfo(nlohmann::json info, AppShare::Callback callback) {
    _wcMomentsShareInfo = std::move(info);
    _wcMomentsCallFunc = std::move(callback);
}

void ShareSelectLayer::onEnter() {
    DialogBase::onEnter();
    showEnterAnimation(_rootNode);
}

void ShareSelectLayer::onWechatBtnClick() {
    shareTo(_wechatShareInfo, _wechatCallFunc);
}

void ShareSelectLayer::onWechatMomentsBtnClick() {
    shareTo(_wcMomentsShareInfo, _wcMomentsCallFunc);
}

void ShareSelectLayer::shareTo(std::optional<nlohmann::json>& info, const AppShare::Callback& callback) {
    // A null record would make the share helper send its default one.
    if (!info || info->is_null()) return;
    // The helper gets a pointer to the stored record itself, not to a copy, so whatever it changed
    // there would be seen by the next share to that target.
    AppShare::share(&*info, callback);
}

void ShareSelectLayer::onCloseBtnClick() {
    close(false);  // the button has played its click
}

// The way out for closes that had no button press behind them, such as a touch outside the panel,
// so the click is played here.
void ShareSelectLayer::onClose() {
    close(true);
}

void ShareSelectLayer::close(bool click) {
    // The close button, an outside touch and the back key may all come
    // during the pop-out; it runs once, with one click.
    if (_closing) return;
    _closing = true;
    if (click) playClickSound();
    runCloseAnimationAndRemove(_rootNode);
}

// The panel's bounding box is measured in its parent's space, so the touch is converted to that
// space, not to the panel's own, before the test.
void ShareSelectLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!touch || !_bg->getParent()) return;
    const auto local = _bg->getParent()->convertToNodeSpace(touch->getLocation());
    if (!_bg->getBoundingBox().containsPoint(local)) onClose();
}

VESK_REGISTER_MODULE("hall.uibehave_3.ui.ShareSelectLayer", engine::Node,
                     [](const engine::ModuleArgs&) { return ShareSelectLayer::create(); });

}  // namespace hall
