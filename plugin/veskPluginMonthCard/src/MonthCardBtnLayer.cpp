/*
 * Shows an animated button, subject to a switch option, that opens the month-card dialog by module
 * name. The name depends on whether the client is 64-bit, and MonthCardLayer.cpp registers the
 * same dialog under both names.
 */
#include "plugin/veskPluginMonthCard/src/MonthCardBtnLayer.h"

#include "engine/ui/Button.h"
#include "hall/HallContext.h"
#include "hall/uibehave_3/config/AnalyticsEventDefineConstants.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "native/ConfigMgr.h"
#include "native/Runtime.h"
#include "native/PlazaController.h"

namespace plugin {

std::shared_ptr<MonthCardBtnLayer> MonthCardBtnLayer::create() {
    auto layer = std::make_shared<MonthCardBtnLayer>();
    layer->init();
    layer->build();
    return layer;
}

void MonthCardBtnLayer::build() {
    loadTemplate("plugin/ui/top_ani2_ui.csb");
    // loadTemplate() has to come first, since _btn is part of the loaded template.
    _kit.wire(_btn, &MonthCardBtnLayer::onMonthCardBtnClick);
    playAnimation();
}

bool MonthCardBtnLayer::isShowBtn() {
    return native::theConfigMgr().HasSwitchOption(hall::HallConstants::SWITCH_OPT_MONTHCARD_BTN_SHOW);
}

void MonthCardBtnLayer::onMonthCardBtnClick() {
    // Without a runtime this is false and the plain module name is used.
    const bool is64 = native::Runtime::current() && native::thePlazaController().is64bit();
    openScreen(is64 ? "plugin.veskPluginMonthCard.src.64bit.MonthCardLayer" : "plugin.veskPluginMonthCard.src.MonthCardLayer");
}

VESK_REGISTER_PLUGIN_BUTTON("MonthCard", MonthCardBtnLayer);

}  // namespace plugin
