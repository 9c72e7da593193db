/*
 * Builds the settings button and opens SettingLayer on a tap. create() runs init() and build() in
 * that order, and build() loads the template before it wires _btn to the tap handler.
 */
#include "plugin/veskPluginSetting/src/SettingBtnLayer.h"

#include "engine/ui/Button.h"
#include "hall/HallContext.h"
#include "hall/uibehave_3/config/AnalyticsEventDefineConstants.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "native/ConfigMgr.h"
#include "native/Runtime.h"

namespace plugin {

std::shared_ptr<SettingBtnLayer> SettingBtnLayer::create() {
    auto layer = std::make_shared<SettingBtnLayer>();
    layer->init();
    layer->build();
    return layer;
}

void SettingBtnLayer::build() {
    loadTemplate("plugin/ui/bottom_normal_ui.csb", "plugin/veskPluginSetting/res/setting_btn.png");
    _kit.wire(_btn, &SettingBtnLayer::onSettingBtnClick);
}

// No config value or switch is read here, so the button cannot be turned off by one.
bool SettingBtnLayer::isShowBtn() {
    return true;
}

void SettingBtnLayer::onSettingBtnClick() {
    logClick(hall::AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_SETTING, "hall_scene");
    openScreen(hallScreen("SettingLayer"));
}

VESK_REGISTER_PLUGIN_BUTTON("Setting", SettingBtnLayer);

}  // namespace plugin
