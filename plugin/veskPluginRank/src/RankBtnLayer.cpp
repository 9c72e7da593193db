/*
 * Puts the rank button together and handles its tap. create() calls init() and then build(), which
 * loads the template before wiring _btn. A tap logs the event, opens RankListLayer and then posts
 * the bottom click.
 */
#include "plugin/veskPluginRank/src/RankBtnLayer.h"

#include "engine/ui/Button.h"
#include "hall/HallContext.h"
#include "hall/uibehave_3/config/AnalyticsEventDefineConstants.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "native/ConfigMgr.h"
#include "native/Runtime.h"

namespace plugin {

std::shared_ptr<RankBtnLayer> RankBtnLayer::create() {
    auto layer = std::make_shared<RankBtnLayer>();
    layer->init();
    layer->build();
    return layer;
}

void RankBtnLayer::build() {
    loadTemplate("plugin/ui/bottom_normal_ui.csb", "plugin/veskPluginRank/res/rank_btn.png");
    _kit.wire(_btn, &RankBtnLayer::onRankBtnClick);
}

bool RankBtnLayer::isShowBtn() {
    return native::theConfigMgr().GetBoolConfig(hall::ConfigBoolValues::CONFIG_BOOL_SHOW_RANK);
}

void RankBtnLayer::onRankBtnClick() {
    logClick(hall::AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_RANK, "hall_scene");
    // The returned screen is not used, so the click is posted whether or not one opened.
    openScreen(hallScreen("RankListLayer"));
    postMoreBottomClick();
}

VESK_REGISTER_PLUGIN_BUTTON("Rank", RankBtnLayer);

}  // namespace plugin
