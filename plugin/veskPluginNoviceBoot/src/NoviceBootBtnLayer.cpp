/*
 * Builds the novice guide button and registers it as NoviceBoot. create() runs init() and then
 * build(), which loads the template before it wires the tap on _btn.
 */
#include "plugin/veskPluginNoviceBoot/src/NoviceBootBtnLayer.h"

#include "engine/ui/Button.h"
#include "hall/HallContext.h"
#include "hall/uibehave_3/config/AnalyticsEventDefineConstants.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "native/ConfigMgr.h"
#include "native/Runtime.h"

namespace plugin {

std::shared_ptr<NoviceBootBtnLayer> NoviceBootBtnLayer::create() {
    auto layer = std::make_shared<NoviceBootBtnLayer>();
    layer->init();
    layer->build();
    return layer;
}

void NoviceBootBtnLayer::build() {
    loadTemplate("plugin/ui/bottom_normal_ui.csb", "plugin/veskPluginNoviceBoot/res/boot_btn.png");
    _kit.wire(_btn, &NoviceBootBtnLayer::onBootBtnClick);
}

// The switch works as an opt-out: having it set hides the button, and its absence shows it.
bool NoviceBootBtnLayer::isShowBtn() {
    return !native::theConfigMgr().HasSwitchOption(hall::HallConstants::SWITCH_OPT_NOVICE_BOOT);
}

void NoviceBootBtnLayer::onBootBtnClick() {
    logClick(hall::AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_NOVICE_BOOT, "hall_scene");
    if (auto screen = openScreen(hallScreen("NoviceBootLayer"))) {
        // A screen of another type fails the cast and stays as openScreen() left it; the click is
        // still posted below.
        if (auto* guide = dynamic_cast<hall::NoviceBootLayerContract*>(screen.get())) guide->showWithFirstPage();
    }
    postMoreBottomClick();
}

VESK_REGISTER_PLUGIN_BUTTON("NoviceBoot", NoviceBootBtnLayer);

}  // namespace plugin
