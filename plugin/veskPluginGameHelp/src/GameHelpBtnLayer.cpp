#include "plugin/veskPluginGameHelp/src/GameHelpBtnLayer.h"

#include "engine/2d/Scene.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "hall/HallContext.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/common/HallServices.h"
#include "hall/uibehave_3/config/AnalyticsEventDefineConstants.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/ui/WebViewLayer.h"
#include "native/Config.h"
#include "native/ConfigMgr.h"
#include "native/Runtime.h"

namespace plugin {

std::string gameRuleAddress(const std::string& site, int appId, const std::vector<int64_t>& gameIds) {
    std::string ids;
    for (const auto id : gameIds) ids += (ids.empty() ? "" : ",") + std::to_string(id);
    std::string base = site;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/gamerule/" + std::to_string(appId) + ".html?gameid=" + hall::GameClientLibUtil::encodeUrl(ids);
}

std::vector<int64_t> mainGameIds(const nlohmann::json& hallMainGame) {
    std::vector<int64_t> ids;
    if (!hallMainGame.is_array()) return ids;
    for (const auto& game : hallMainGame) {
        if (game.is_number_integer()) {
            ids.push_back(game.get<int64_t>());
        } else if (game.is_object()) {
            for (const char* key : {"gameId", "id"}) {
                const auto it = game.find(key);
                if (it != game.end() && it->is_number_integer()) {
                    ids.push_back(it->get<int64_t>());
                    break;
                }
            }
        }
    }
    return ids;
}

std::shared_ptr<GameHelpBtnLayer> GameHelpBtnLayer::create() {
    auto layer = std::make_shared<GameHelpBtnLayer>();
    layer->init();
    layer->loadTemplate("plugin/ui/bottom_normal_ui.csb", "plugin/veskPluginGameHelp/res/game_help_btn.png");
    layer->_kit.wire(layer->_btn, &GameHelpBtnLayer::onGameHelpBtnClick);
    return layer;
}

void GameHelpBtnLayer::onGameHelpBtnClick() {
    logClick(hall::AnalyticsEventDefineConstants::ANALYTICS_EVENT_ID_HELP, "hall_scene");
    if (!hall::HallContext::current() || !native::Runtime::current()) return;
    native::Config pub;
    pub.LoadText(hall::theHallServices().readResource("config/config.ini").value_or(""));
    const std::string site = pub.GetStringDefault("Public.MobileSiteUrl", "");
    if (site.empty()) {
        engine::cclog("GameHelpBtnLayer: Public.MobileSiteUrl is not set; no rule page to show");
    } else if (auto scene = targetScene()) {
        auto web = hall::WebViewLayer::create();
        web->loadURL(gameRuleAddress(site, native::theConfigMgr().GetAppId(), mainGameIds(hall::theHallDataMgr().hallMainGame)));
        scene->addChild(web);
    }
    postMoreBottomClick();
}

VESK_REGISTER_PLUGIN_BUTTON("GameHelp", GameHelpBtnLayer);

}  // namespace plugin
