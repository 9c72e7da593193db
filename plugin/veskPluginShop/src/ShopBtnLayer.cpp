/*
 * Builds the animated shop button and opens RechargeScene on a tap. create() runs init() and then
 * build(), which loads the template, wires _btn to the handler and starts the animation.
 */
#include "plugin/veskPluginShop/src/ShopBtnLayer.h"

#include "engine/ui/Button.h"
#include "hall/HallContext.h"
#include "hall/uibehave_3/config/AnalyticsEventDefineConstants.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "native/ConfigMgr.h"
#include "native/Runtime.h"

namespace plugin {

std::shared_ptr<ShopBtnLayer> ShopBtnLayer::create() {
    auto layer = std::make_shared<ShopBtnLayer>();
    layer->init();
    layer->build();
    return layer;
}

void ShopBtnLayer::build() {
    loadTemplate("plugin/ui/bottom_ani_ui.csb");
    _kit.wire(_btn, &ShopBtnLayer::onShopBtnClick);
    playAnimation();
}

bool ShopBtnLayer::isShowBtn() {
    // The value is read afresh on each call, so the answer follows the config rather than the
    // moment the button was built.
    return native::theConfigMgr().GetBoolConfig(hall::ConfigBoolValues::CONFIG_BOOL_SHOW_SHOP);
}

void ShopBtnLayer::onShopBtnClick() {
    logClick(hall::AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_SHOP, "hall_scene");
    openScreen(hallScreen("RechargeScene"));
}

VESK_REGISTER_PLUGIN_BUTTON("Shop", ShopBtnLayer);

}  // namespace plugin
