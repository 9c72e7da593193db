/*
 * Builds the exchange button and opens its screen on a click. The switch option works in reverse
 * here: the button shows unless the option is set. Once the screen is on the scene, it is asked to
 * show itself with the award.
 */
#include "plugin/veskPluginExchange/src/ExchangeBtnLayer.h"

#include "engine/ui/Button.h"
#include "hall/HallContext.h"
#include "hall/uibehave_3/config/AnalyticsEventDefineConstants.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "native/ConfigMgr.h"
#include "native/Runtime.h"

namespace plugin {

std::shared_ptr<ExchangeBtnLayer> ExchangeBtnLayer::create() {
    auto layer = std::make_shared<ExchangeBtnLayer>();
    layer->init();
    layer->build();
    return layer;
}

void ExchangeBtnLayer::build() {
    loadTemplate("plugin/ui/bottom_normal_ui.csb", "plugin/veskPluginExchange/res/exchange_btn.png");
    _kit.wire(_btn, &ExchangeBtnLayer::onExchangeBtnClick);
}

bool ExchangeBtnLayer::isShowBtn() {
    return !native::theConfigMgr().HasSwitchOption(hall::HallConstants::SWITCH_OPT_EXCHANGE_HIDE);
}

void ExchangeBtnLayer::onExchangeBtnClick() {
    logClick(hall::AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_EXCHANGE, "hall_scene");
    if (auto screen = openScreen(hallScreen("ExchangeLayer"))) {
        // The node is tested for the contract at run time; a screen without it stays open and just
        // misses the award call.
        if (auto* exchange = dynamic_cast<hall::ExchangeLayerContract*>(screen.get())) exchange->showWithAward();
    }
}

VESK_REGISTER_PLUGIN_BUTTON("Exchange", ExchangeBtnLayer);

}  // namespace plugin
