#include "hall/uibehave_3/ui/plugin/PluginBottomLayer.h"

#include <algorithm>

#include "engine/base/Director.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/ui/ListView.h"
#include "hall/HallContext.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/ui/plugin/PluginBarRules.h"
#include "hall/uibehave_3/ui/plugin/PluginMoreLayer.h"

namespace hall {

std::shared_ptr<PluginBottomLayer> PluginBottomLayer::create(int scene) {
    auto layer = std::make_shared<PluginBottomLayer>();
    layer->init();
    layer->build(scene);
    return layer;
}

void PluginBottomLayer::build(int scene) {
    _scene = scene;
    auto root = _kit.loadLayout("ui/ui_3/bottomBtns_layer.csb");
    addChild(root);
    setContentSize(root->getContentSize());
    _list = _kit.require<engine::ui::ListView>("bottomBtns_listView");
    auto model = _kit.require<engine::ui::Widget>("example");
    auto cellModel = model->cloneWidget();
    _list->removeAllItems();
    _list->setScrollBarEnabled(false);

    auto buttons = PluginBarRules::chooseButtons(theConfigMgr().getBottomBtnsJson(), scene, true);
    const auto split = PluginBarRules::splitBottom(buttons.size());
    auto addCell = [&](const std::shared_ptr<engine::Node>& content) {
        auto cell = cellModel->cloneWidget();
        cell->setVisible(true);
        cell->addChild(content);
        _list->pushBackCustomItem(cell);
    };
    for (size_t i = 0; i < split.direct; ++i) addCell(buttons[i].node);
    if (split.more) {
        // The more button gets the entries, not these instances: its pop-up
        // makes and asks its own each time it opens.
        nlohmann::json rest = nlohmann::json::array();
        for (size_t i = split.direct; i < buttons.size(); ++i) rest.push_back(buttons[i].entry);
        addCell(PluginMoreLayer::create(std::move(rest), scene));
    }
    const float visibleWidth = engine::Director::getInstance()->getVisibleSize().width;
    const size_t cells = _list->getItemCount();
    const float cellWidth = cellModel->getContentSize().width;
    if (auto margin = PluginBarRules::bottomItemsMargin(cells, visibleWidth, cellWidth)) {
        // A full bar stays inside its list: past it the last cell would sit
        // under the game-box button beside the bar, out of a player's reach.
        const float fits = (_list->getContentSize().width - static_cast<float>(cells) * cellWidth) /
                           static_cast<float>(cells - 1);
        _list->setItemsMargin(std::min(*margin, std::max(0.0f, fits)));
    }
    _list->refreshView();
}

VESK_REGISTER_MODULE("hall.uibehave_3.ui.plugin.PluginBottomLayer", engine::Node, [](const engine::ModuleArgs& a) {
    return PluginBottomLayer::create(engine::moduleArg<int>(a, 0, 0));
});

}  // namespace hall
