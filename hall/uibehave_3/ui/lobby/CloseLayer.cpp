#include "hall/uibehave_3/ui/lobby/CloseLayer.h"

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"

namespace hall {

void CloseLayer::onCreate() {
    _rootNode = loadFullWindowLayout("ui/close_layer.csb");
    require<engine::ui::Widget>("bg_img");
    // The question plays no click, so its buttons are not wired through the kit.
    std::weak_ptr<CloseLayer> weak = std::static_pointer_cast<CloseLayer>(shared_from_this());
    auto listen = [weak](const std::shared_ptr<engine::ui::Button>& b, void (CloseLayer::*fn)()) {
        b->addClickEventListener([weak, fn](engine::ui::Widget*) {
            if (auto self = weak.lock()) ((*self).*fn)();
        });
    };
    listen(require<engine::ui::Button>("ok_btn"), &CloseLayer::onOkBtnClick);
    listen(require<engine::ui::Button>("cancel_btn"), &CloseLayer::onCancelBtnClick);
    listen(require<engine::ui::Button>("close_btn"), &CloseLayer::onCancelBtnClick);
}

void CloseLayer::onEnter() {
    DialogBase::onEnter();
    showEnterAnimation(_rootNode);
}

void CloseLayer::onOkBtnClick() {
    // The main loop ends after this frame and the program leaves with code 0.
    engine::cclog("CloseLayer: the player leaves the game");
    engine::Director::getInstance()->end();
}

void CloseLayer::onCancelBtnClick() {
    onClose();
}

void CloseLayer::onClose() {
    if (_closing) return;
    _closing = true;
    runCloseAnimationAndRemove(_rootNode);
}

VESK_REGISTER_MODULE("hall.uibehave_3.ui.CloseLayer", engine::Node,
                     [](const engine::ModuleArgs&) { return CloseLayer::create(); });

}  // namespace hall
