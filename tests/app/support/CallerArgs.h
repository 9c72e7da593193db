#pragma once

// What the tests that make every registered screen share: the screens, and
// the arguments their callers pass.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/2d/Scene.h"
#include "engine/base/ModuleRegistry.h"
#include "hall/uibehave_3/mgrs/MatchRoomDaemon.h"
#include "native/Records.h"

namespace testsupport {

// The arguments each screen's callers pass; a screen not listed is made
// with none, so a new screen is covered from the day it is registered.
inline const std::map<std::string, engine::ModuleArgs>& callerArgs() {
    static const std::map<std::string, engine::ModuleArgs> args{
        {"hall.uibehave_3.ui.ReceiveRewardsLayer",
         {std::optional<engine::Color4B>{},
          nlohmann::json::array({{{"img", "items/img/002.png"}, {"wealth", 3}, {"name", "horn"}}})}},
        {"hall.uibehave_3.ui.ToastLayer", {std::string("hello"), 3.0f}},
        {"hall.uibehave_3.ui.DownloadProgressLayer", {engine::Color4B(0, 0, 0, 0), 528}},
        {"hall.uibehave_3.ui.PropDetailsLayer",
         {native::ItemPrototype{2, "大喇叭", "全服广播一条消息", 2, 0, true, 2000, 2, 1002, true, 1}}},
        {"hall.uibehave_3.ui.GameBoxMiniHallLayer", {225}},
        {"hall.uibehave_3.ui.PreferentialRechargeLayer",
         {nlohmann::json{{"sortId", 1}, {"img", "images/PreRecharge3/offer1.png"}, {"id", 401}, {"name", "特惠礼包"},
                         {"price", 1}, {"wealth", 20000}}}},
        {"hall.uibehave_3.ui.MatchInfoLayer", {std::shared_ptr<hall::MatchRoomDaemon>()}},
        {"hall.uibehave_3.ui.MatchPrepareLayer", {std::shared_ptr<hall::MatchRoomDaemon>()}},
        {"hall.uibehave_3.ui.MatchTimerLayer", {std::shared_ptr<hall::MatchRoomDaemon>()}},
        // The exchange dialogs of the first prize of the simulated world.
        {"hall.uibehave_3.ui.PrizeDetailLayer", {int64_t{0}, int64_t{1}}},
        {"hall.uibehave_3.ui.AddresseeInfoLayer", {int64_t{1}}},
        // The card game's interactive item, by its id.
        {"baohuang.views.item.ItemAniBase", {1011}},
    };
    return args;
}

// Every package's screens: the modules made as nodes or scenes (the web API
// tables, the card game's models and the rule lists are modules too, but no
// screens).
inline std::vector<std::string> registeredScreens() {
    auto& registry = engine::ModuleRegistry::instance();
    std::vector<std::string> out;
    for (const auto& name : registry.names()) {
        const auto type = registry.typeOf(name);
        const bool screen = type && (*type == std::type_index(typeid(engine::Node)) ||
                                     *type == std::type_index(typeid(engine::Scene)));
        if (screen) out.push_back(name);
    }
    return out;
}

}  // namespace testsupport
