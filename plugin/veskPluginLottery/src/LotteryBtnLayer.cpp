/*
 * Opens the lottery screen and swaps the button's picture by comparing the stored click date with
 * today's. A click stores the date, saves it and then refreshes the picture, and create() runs the
 * same refresh once for the first picture.
 */
#include "plugin/veskPluginLottery/src/LotteryBtnLayer.h"

#include "engine/ui/Button.h"
#include "hall/HallContext.h"
#include "hall/uibehave_3/config/AnalyticsEventDefineConstants.h"
#include "hall/uibehave_3/config/HallConstants.h"
#include "native/ConfigMgr.h"
#include "native/Runtime.h"
#include "engine/2d/Sprite.h"
#include "hall/uibehave_3/config/ConfigMgr.h"

namespace plugin {

std::shared_ptr<LotteryBtnLayer> LotteryBtnLayer::create() {
    auto layer = std::make_shared<LotteryBtnLayer>();
    layer->init();
    layer->build();
    return layer;
}

void LotteryBtnLayer::build() {
    loadTemplate("plugin/ui/top_ani_ui.csb");
    _kit.wire(_btn, &LotteryBtnLayer::onLotteryBtnClick);
    // The sprite must be found before refreshPicture(), which uses _img without a null check.
    _img = _kit.require<engine::Sprite>("img");
    refreshPicture();
    playAnimation();
}

bool LotteryBtnLayer::isShowBtn() {
    return native::theConfigMgr().GetBoolConfig(hall::ConfigBoolValues::CONFIG_BOOL_SHOW_LOTTERY);
}

void LotteryBtnLayer::onLotteryBtnClick() {
    logClick(hall::AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_NORMAL_LOTTERY, "hall_scene");
    openScreen(hallScreen("LotteryLayer"));
    if (hall::HallContext::current()) {
        hall::ConfigMgr& cfg = hall::theConfigMgr();
        // The date has to be set before refreshPicture() below, or the picture would still be the
        // one for an unclicked day.
        cfg._lastLotteryClickDate = today();
        cfg.writeStringUserConfig(hall::ConfigStringValues::CONFIG_STRING_LAST_LOTTERY_CLICK_DATE);
    }
    refreshPicture();
}

void LotteryBtnLayer::refreshPicture() {
    // Without a hall context there is no date to compare, so the plain picture is used.
    const bool fresh = hall::HallContext::current() && hall::theConfigMgr()._lastLotteryClickDate != today();
    _picture = fresh ? "plugin/veskPluginLottery/res/lottery_ani_0_1.png" : "plugin/veskPluginLottery/res/lottery_ani_0.png";
    _img->setTexture(_picture);
}

VESK_REGISTER_PLUGIN_BUTTON("Lottery", LotteryBtnLayer);

}  // namespace plugin
