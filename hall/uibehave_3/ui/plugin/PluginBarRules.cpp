#include "hall/uibehave_3/ui/plugin/PluginBarRules.h"

#include <algorithm>

#include "engine/2d/Node.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "hall/HallContext.h"
#include "hall/uibehave_3/core/ScreenContracts.h"
#include "hall/uibehave_3/core/VeskClientLogic.h"

namespace hall::PluginBarRules {

bool sceneAllows(const nlohmann::json& entry, int scene) {
    if (!entry.is_object()) return false;
    const auto it = entry.find("pluginScene");
    if (it == entry.end() || !it->is_number_integer()) return false;
    const auto value = it->get<int64_t>();
    return value == 2 || value == scene;
}

BottomSplit splitBottom(size_t qualifying, size_t limit) {
    if (limit == 0) return {0, qualifying > 0};
    if (qualifying <= limit) return {qualifying, false};
    return {limit - 1, true};
}

std::optional<float> bottomItemsMargin(size_t cells, float visibleWidth, float cellWidth) {
    if (cells <= 2) return std::nullopt;
    return 0.7f * visibleWidth / static_cast<float>(cells - 2) - cellWidth - 18.0f;
}

float morePopupWidth(size_t buttons, float cellWidth, float separatorWidth) {
    if (buttons == 0) return 25.0f;
    const auto k = static_cast<float>(buttons);
    return k * (cellWidth + 20.0f) + (k - 1.0f) * separatorWidth + 25.0f;
}

namespace {

std::shared_ptr<engine::Node> make(const std::string& module) {
    auto& registry = engine::ModuleRegistry::instance();
    if (module.empty() || !registry.exists(module)) return nullptr;
    return registry.create<engine::Node>(module);
}

}  // namespace

std::vector<PluginButton> chooseButtons(const nlohmann::json& list, int scene, bool tryEx) {
    std::vector<PluginButton> out;
    if (!list.is_array()) return out;
    const VeskClientLogic& logic = theVeskClientLogic();
    for (const auto& entry : list) {
        if (!logic.isPluginEntryExist(entry)) continue;
        std::shared_ptr<engine::Node> node;
        if (tryEx) node = make(logic.getPluginEntryByJsonEx(entry));
        if (!node) node = make(logic.getPluginEntryByJson(entry));
        if (!node) {
            engine::cclog("plug-in bar: the button of " + entry.value("pluginName", std::string("?")) +
                          " cannot be made; it is left out");
            continue;
        }
        if (!sceneAllows(entry, scene)) continue;
        auto* button = dynamic_cast<PluginButtonContract*>(node.get());
        if (!button || !button->isShowBtn()) continue;
        out.push_back({entry, std::move(node)});
    }
    return out;
}

}  // namespace hall::PluginBarRules
