/*
 * Builds the animated lottery button, shown only while its switch option is on. The template is
 * loaded without a picture, so the button keeps its own texture and the artwork goes on the "img"
 * sprite instead. The animation starts last, once the template is in place.
 */
#include "plugin/veskPluginCollectionLottery/src/CollectionLotteryBtnLayer.h"

#include "engine/ui/Button.h"
#include "hall/HallContext.h"
#include "hall/uibehave_3/config/AnalyticsEventDefineConstants.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "native/ConfigMgr.h"
#include "native/Runtime.h"
#include "engine/2d/Sprite.h"

namespace plugin {

std::shared_ptr<CollectionLotteryBtnLayer> CollectionLotteryBtnLayer::create() {
    auto layer = std::make_shared<CollectionLotteryBtnLayer>();
    layer->init();
    layer->build();
    return layer;
}

void CollectionLotteryBtnLayer::build() {
    loadTemplate("plugin/ui/top_ani_ui.csb");
    _kit.wire(_btn, &CollectionLotteryBtnLayer::onLotteryBtnClick);
    _kit.require<engine::Sprite>("img")->setTexture("plugin/veskPluginCollectionLottery/res/CollectionLottery_ani.png");
    playAnimation();
}

bool CollectionLotteryBtnLayer::isShowBtn() {
    return native::theConfigMgr().HasSwitchOption(hall::HallConstants::SWITCH_OPT_COLLECTION_LOTTERY_SHOW);
}

void CollectionLotteryBtnLayer::onLotteryBtnClick() {
    logClick(hall::AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_WEALTH_LOTTERY, "hall_scene");
    // The z order repeats the default only to reach the argument list, which hands the screen the
    // value 1.
    openScreen(hallScreen("LotteryLayer"), 0, {1});
}

VESK_REGISTER_PLUGIN_BUTTON("CollectionLottery", CollectionLotteryBtnLayer);

}  // namespace plugin
