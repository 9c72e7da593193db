/*
 * Opens a help page in a web view over the target scene when the button is clicked. The address is
 * put together from the account site, the app id and the hall's main games, so both the hall
 * context and the runtime must exist.
 */
#include "plugin/veskPluginGameHelp/src/GameHelpBtnLayer.h"

#include "engine/2d/Scene.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "hall/HallContext.h"
#include "hall/uibehave_3/config/AnalyticsEventDefineConstants.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/ui/account/AccountSites.h"
#include "hall/uibehave_3/ui/lobby/SettingLayer.h"
#include "hall/uibehave_3/ui/shared/WebViewLayer.h"
#include "native/ConfigMgr.h"
#include "native/Runtime.h"

namespace plugin {

std::shared_ptr<GameHelpBtnLayer> GameHelpBtnLayer::create() {
    auto layer = std::make_shared<GameHelpBtnLayer>();
    layer->init();
    layer->loadTemplate("plugin/ui/bottom_normal_ui.csb", "plugin/veskPluginGameHelp/res/game_help_btn.png");
    layer->_kit.wire(layer->_btn, &GameHelpBtnLayer::onGameHelpBtnClick);
    return layer;
}

void GameHelpBtnLayer::onGameHelpBtnClick() {
    // The click is logged before the checks, so it counts even when no page can be opened.
    logClick(hall::AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_HELP, "hall_scene");
    if (!hall::HallContext::current() || !native::Runtime::current()) return;
    std::string site = hall::AccountSites::mobileSite();
    // An empty configured site falls back to the built-in one, so helpPageUrl() does not get an
    // empty site.
    if (site.empty()) site = hall::kMobileSite;
    if (auto scene = targetScene()) {
        auto web = hall::WebViewLayer::create();
        web->loadURL(hall::helpPageUrl(site, native::theConfigMgr().GetAppId(),
                                       hall::mainGameIds(hall::theHallDataMgr().hallMainGame)));
        scene->addChild(web);
    }
    // Sent even when there is no target scene, but not after the early return above.
    postMoreBottomClick();
}

VESK_REGISTER_PLUGIN_BUTTON("GameHelp", GameHelpBtnLayer);

}  // namespace plugin
