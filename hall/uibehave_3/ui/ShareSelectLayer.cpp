#include "hall/uibehave_3/ui/ShareSelectLayer.h"

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/cocostudio/CSLoader.h"
#include "engine/event/Touch.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Widget.h"
#include "hall/HallContext.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/mgrs/AudioMgr.h"

namespace hall {

void ShareSelectLayer::onCreate() {
    _rootNode = engine::CSLoader::createNode("ui/ui_3/share_layer.csb");
    if (!_rootNode) {
        engine::cclog("ShareSelectLayer: layout ui/ui_3/share_layer.csb cannot be loaded");
        return;
    }
    _rootNode->setContentSize(engine::Director::getInstance()->getWinSize());
    engine::ui::Helper::doLayout(_rootNode.get());
    addChild(_rootNode);
    auto* root = _rootNode.get();
    _bg = GameClientLibUtil::seekChildByName<engine::ui::Widget>(root, "bg_img");

    std::weak_ptr<ShareSelectLayer> weak = std::static_pointer_cast<ShareSelectLayer>(shared_from_this());
    const auto wire = [&](const char* name, auto fn) {
        auto b = GameClientLibUtil::seekChildByName<engine::ui::Button>(root, name);
        if (!b) {
            engine::cclog(std::string("ShareSelectLayer: the layout has no ") + name);
            return;
        }
        b->addClickEventListener([weak, fn](engine::ui::Widget*) {
            if (auto self = weak.lock()) fn(*self);
        });
    };
    wire("close_btn", [](ShareSelectLayer& s) { s.onClose(); });
    wire("wechat_btn", [](ShareSelectLayer& s) { s.shareTo(s._wechatShareInfo, s._wechatCallFunc); });
    wire("wechat_moments_btn", [](ShareSelectLayer& s) { s.shareTo(s._wcMomentsShareInfo, s._wcMomentsCallFunc); });
}

void ShareSelectLayer::setWechatShareInfo(nlohmann::json info, AppShare::Callback callback) {
    _wechatShareInfo = std::move(info);
    _wechatCallFunc = std::move(callback);
}

void ShareSelectLayer::setWCMomentsShareInfo(nlohmann::json info, AppShare::Callback callback) {
    _wcMomentsShareInfo = std::move(info);
    _wcMomentsCallFunc = std::move(callback);
}

void ShareSelectLayer::click() {
    if (HallContext::current()) theAudioMgr().playClick();
}

void ShareSelectLayer::onEnter() {
    DialogBase::onEnter();
    if (_rootNode) showEnterAnimation(_rootNode);
}

void ShareSelectLayer::shareTo(std::optional<nlohmann::json>& info, const AppShare::Callback& callback) {
    click();
    // A null record would make the share helper send its default one.
    if (!info || info->is_null()) return;
    AppShare::share(&*info, callback);
}

void ShareSelectLayer::onClose() {
    // The close button, an outside touch and the back key may all come
    // during the pop-out; it runs once.
    if (_closing) return;
    _closing = true;
    click();
    if (_rootNode) {
        runCloseAnimationAndRemove(_rootNode);
    } else {
        auto keep = shared_from_this();
        removeFromParent();
    }
}

void ShareSelectLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!touch || !_bg || !_bg->getParent()) return;
    const auto local = _bg->getParent()->convertToNodeSpace(touch->getLocation());
    if (!_bg->getBoundingBox().containsPoint(local)) onClose();
}

VESK_REGISTER_MODULE("hall.uibehave_3.ui.ShareSelectLayer", engine::Node,
                     [](const engine::ModuleArgs&) { return ShareSelectLayer::create(); });

}  // namespace hall
