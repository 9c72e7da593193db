#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "plugin/common/PluginBtnLayer.h"

namespace plugin {

// The rule page of the hall's main games on the maker's mobile site:
// "<site>/gamerule/<app id>.html?gameid=225,528": the ids of every main
// game, in order, as one query value.
std::string gameRuleAddress(const std::string& site, int appId, const std::vector<int64_t>& gameIds);
// The game ids of the hall's main games, in order.
std::vector<int64_t> mainGameIds(const nlohmann::json& hallMainGame);

// Opens the rule page of the hall's games in a web view.
class GameHelpBtnLayer : public PluginBtnLayer {
public:
    static std::shared_ptr<GameHelpBtnLayer> create();
    const char* getTypeName() const override { return "GameHelpBtnLayer"; }

    bool isShowBtn() override { return true; }
    void onGameHelpBtnClick();
};

}  // namespace plugin
