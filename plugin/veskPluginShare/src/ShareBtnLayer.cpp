/*
 * Offers the hall's share record through a chooser placed on the target scene. A tap logs the
 * event, prepares one copy of the record per WeChat target, gives the chooser both with the same
 * result callback and then adds it to the scene. shareResultText() turns the result code into the
 * toast text.
 */
#include "plugin/veskPluginShare/src/ShareBtnLayer.h"

#include "engine/2d/Scene.h"
#include "engine/ui/Button.h"
#include "hall/HallContext.h"
#include "hall/uibehave_3/config/AnalyticsEventDefineConstants.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/common/AppShare.h"
#include "hall/uibehave_3/ui/shared/ShareSelectLayer.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"
#include "native/ConfigMgr.h"
#include "native/Runtime.h"

namespace plugin {

std::string shareResultText(int code) {
    switch (code) {
        case hall::AppShare::kShareSuccess: return hall::ClientString::get("STRING_SHARE_SUCCEED");
        case hall::AppShare::kShareFail: return hall::ClientString::get("STRING_SHARE_FAIL");
        case hall::AppShare::kShareCancel: return hall::ClientString::get("STRING_SHARE_CANCEL");
        case hall::AppShare::kShareTimeOut: return hall::ClientString::get("STRING_SHARE_NETWORK_REEOR");
        default: return {};
    }
}

std::shared_ptr<ShareBtnLayer> ShareBtnLayer::create() {
    auto layer = std::make_shared<ShareBtnLayer>();
    layer->init();
    layer->loadTemplate("plugin/ui/bottom_normal_ui.csb", "plugin/veskPluginShare/res/share_btn.png");
    layer->_kit.wire(layer->_btn, &ShareBtnLayer::onShareBtnClick);
    return layer;
}

bool ShareBtnLayer::isShowBtn() {
    // The runtime is tested first, so the config is not asked when there is none.
    return native::Runtime::current() &&
           native::theConfigMgr().GetBoolConfig(hall::ConfigBoolValues::CONFIG_BOOL_SHOW_APP_SHARE);
}

void ShareBtnLayer::onShareBtnClick() {
    logClick(hall::AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_SOCIAL_SHARE, "game_box_hall_scene");
    auto scene = targetScene();
    // The log entry comes first, so a tap is logged even when there is no scene or hall to open
    // the chooser in.
    if (!scene || !hall::HallContext::current()) return;
    auto chooser = hall::ShareSelectLayer::create();
    const auto toast = [](int code, const std::string&) {
        const std::string text = shareResultText(code);
        if (!text.empty()) hall::ToastLayer::show(text);
    };
    nlohmann::json chat = hall::theConfigMgr().getShareInfo();
    // Copied before platform is set, so each record carries its own value: chat gets "1" and
    // moments "2". A record that is not a JSON object is passed on unchanged, since a string key
    // on an array, for instance, would throw.
    nlohmann::json moments = chat;
    if (chat.is_object()) chat["platform"] = "1";
    if (moments.is_object()) moments["platform"] = "2";
    chooser->setWechatShareInfo(std::move(chat), toast);
    chooser->setWCMomentsShareInfo(std::move(moments), toast);
    scene->addChild(chooser);
    postMoreBottomClick();
}

VESK_REGISTER_PLUGIN_BUTTON("Share", ShareBtnLayer);

}  // namespace plugin
