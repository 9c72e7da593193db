/*
 * Builds the activity button, whose tip node shows while the stored click date differs from
 * today's. The dates are compared when the button is built; a click stores today's date and hides
 * the tip. Both steps need the hall context: without it the tip starts hidden and a click ends
 * once the screen has been opened.
 */
#include "plugin/veskPluginActivity/src/ActivityBtnLayer.h"

#include "engine/ui/Button.h"
#include "hall/HallContext.h"
#include "hall/uibehave_3/config/AnalyticsEventDefineConstants.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "native/ConfigMgr.h"
#include "native/Runtime.h"
#include "hall/uibehave_3/config/ConfigMgr.h"

namespace plugin {

std::shared_ptr<ActivityBtnLayer> ActivityBtnLayer::create() {
    auto layer = std::make_shared<ActivityBtnLayer>();
    layer->init();
    layer->build();
    return layer;
}

void ActivityBtnLayer::build() {
    loadTemplate("plugin/ui/bottom_tip_ui.csb", "plugin/veskPluginActivity/res/activity_btn.png");
    _kit.wire(_btn, &ActivityBtnLayer::onActivityBtnClick);
    _tip = _kit.require<engine::Node>("tip_flag_img");
    _tip->setVisible(hall::HallContext::current() && hall::theConfigMgr()._lastActiveClickDate != today());
}

bool ActivityBtnLayer::isShowBtn() {
    return native::theConfigMgr().GetBoolConfig(hall::ConfigBoolValues::CONFIG_BOOL_SHOW_ACTIVITY);
}

void ActivityBtnLayer::onActivityBtnClick() {
    logClick(hall::AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_ACTIVITY, "hall_scene");
    openScreen(hallScreen("ActivityLayer"));
    if (!hall::HallContext::current()) return;
    hall::ConfigMgr& cfg = hall::theConfigMgr();
    cfg._lastActiveClickDate = today();
    // The call gets the key alone, not the date, so the field is set first.
    cfg.writeStringUserConfig(hall::ConfigStringValues::CONFIG_STRING_LAST_ACTIVE_CLICK_DATE);
    _tip->setVisible(false);
}

VESK_REGISTER_PLUGIN_BUTTON("Activity", ActivityBtnLayer);

}  // namespace plugin
