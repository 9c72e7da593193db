#include "hall/uibehave_3/ui/plugin/PluginMoreLayer.h"

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/ui/Button.h"
#include "hall/HallContext.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/plugin/PluginBarRules.h"
#include "hall/uibehave_3/ui/plugin/PluginBottomMoreLayer.h"

namespace hall {

std::shared_ptr<PluginMoreLayer> PluginMoreLayer::create(nlohmann::json entries, int scene) {
    auto layer = std::make_shared<PluginMoreLayer>();
    layer->init();
    // Named as the buttons are, so a driver script finds it.
    layer->setName(layer->getTypeName());
    layer->build(std::move(entries), scene);
    return layer;
}

void PluginMoreLayer::build(nlohmann::json entries, int scene) {
    _entries = std::move(entries);
    _scene = scene;
    // Named as the plug-in buttons are, so a driver script reaches it.
    setName(getTypeName());
    auto root = _kit.loadLayout("plugin/ui/bottom_normal_ui.csb");
    addChild(root);
    setContentSize(root->getContentSize());
    _btn = _kit.require<engine::ui::Button>("btn");
    _btn->loadTextureNormal("plugin/images/more_btn.png");
    _kit.wire(_btn, &PluginMoreLayer::onMoreBtnClick);
}

std::shared_ptr<PluginBottomMoreLayer> PluginMoreLayer::popup() const {
    auto p = _popup.lock();
    return p && p->getParent() ? p : nullptr;
}

void PluginMoreLayer::onEnter() {
    engine::Layer::onEnter();
    if (!HallContext::current()) return;
    std::weak_ptr<PluginMoreLayer> weak = std::static_pointer_cast<PluginMoreLayer>(shared_from_this());
    theHallEventMgr().registerUiHandler(HallEventType::EVENT_MORE_BOTTOM_BTN_CLICK, shared_from_this(),
                                        [weak](const HallEventArgs&) {
                                            // The pop-up closes itself on this event.
                                            if (auto self = weak.lock()) self->_popup.reset();
                                        });
}

void PluginMoreLayer::onExit() {
    if (HallContext::current()) theHallEventMgr().removeUiHandler(shared_from_this());
    closePopup();
    engine::Layer::onExit();
}

void PluginMoreLayer::onMoreBtnClick() {
    if (popup()) {
        closePopup();
        return;
    }
    auto scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return;
    auto row = PluginBottomMoreLayer::create(_entries, _scene);
    // 460 points to the left of the button and 45 above it, in the world.
    const engine::Vec2 anchor = getPosition() + engine::Vec2(-460, 45);
    row->setPosition(getParent() ? getParent()->convertToWorldSpace(anchor) : anchor);
    scene->addChild(row, 100);
    std::weak_ptr<PluginBottomMoreLayer> weakRow = row;
    // Bound to the pop-up: it dies with the pop-up, whichever way that goes.
    row->scheduleOnce(
        [weakRow](float) {
            if (auto r = weakRow.lock(); r && r->getParent()) r->removeFromParent();
        },
        PluginBarRules::kMorePopupSeconds, "auto_close");
    _popup = row;
}

void PluginMoreLayer::closePopup() {
    if (auto p = popup()) p->removeFromParent();
    _popup.reset();
}

}  // namespace hall
