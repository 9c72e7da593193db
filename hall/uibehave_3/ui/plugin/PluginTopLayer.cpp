#include "hall/uibehave_3/ui/plugin/PluginTopLayer.h"

#include <algorithm>
#include <vector>

#include "engine/base/ModuleRegistry.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Widget.h"
#include "hall/HallContext.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/ui/plugin/PluginBarRules.h"

namespace hall {

std::shared_ptr<PluginTopLayer> PluginTopLayer::create(int scene) {
    auto layer = std::make_shared<PluginTopLayer>();
    layer->init();
    layer->build(scene);
    return layer;
}

void PluginTopLayer::build(int scene) {
    _scene = scene;
    auto root = _kit.loadLayout("ui/ui_3/topBtns_layer.csb");
    addChild(root);
    setContentSize(root->getContentSize());
    _list = _kit.require<engine::ui::ListView>("above_btn_panel");
    auto model = _kit.require<engine::ui::Widget>("example");
    // The cell model is a template, not a cell.
    auto cellModel = model->cloneWidget();
    _list->removeAllItems();
    _list->setScrollBarEnabled(false);
    _list->setItemsMargin(10);
    auto buttons = PluginBarRules::chooseButtons(theConfigMgr().getTopBtnsJson(), scene, false);
    // More buttons than the bar has room for are drawn smaller, so that none
    // of them slides under the hall's money panels.
    // The bar's right end lies at the screen's edge: a blank lead keeps the
    // first button whole on the screen and inside the bar's touch area.
    constexpr float kLead = 30;
    const float cellWidth = cellModel->getContentSize().width;
    const float margin = _list->getItemsMargin();
    const auto n = static_cast<float>(buttons.size());
    const float room = _list->getContentSize().width - kLead - margin;
    if (!buttons.empty()) {
        auto lead = engine::ui::Widget::create();
        lead->setName("lead");
        lead->setContentSize(engine::Size(kLead, cellModel->getContentSize().height));
        _list->pushBackCustomItem(lead);
    }
    // A cell is as wide as its button (the first-recharge template is wider
    // than the others), so that no button reaches over its neighbour's cell.
    std::vector<float> widths;
    float total = 0;
    for (const auto& button : buttons) {
        widths.push_back(std::max(cellWidth, button.node ? button.node->getContentSize().width : 0.0f));
        total += widths.back();
    }
    const float need = total + (n - 1) * margin;
    const float scale = n > 0 && need > room ? std::max(0.1f, (room - (n - 1) * margin) / total) : 1.0f;
    for (size_t i = 0; i < buttons.size(); ++i) {
        auto& button = buttons[i];
        auto cell = cellModel->cloneWidget();
        cell->setVisible(true);
        const auto size = cell->getContentSize();
        cell->setContentSize(engine::Size(widths[i] * scale, size.height));
        if (scale < 1.0f) {
            button.node->setScale(scale);
            button.node->setPosition(engine::Vec2(0, size.height * (1 - scale) / 2));
        }
        // The hall turns the whole bar by 180 degrees so that it fills from
        // its right end; each cell turns back, so the buttons stand upright.
        cell->setRotationSkewX(180);
        cell->setRotationSkewY(180);
        cell->addChild(button.node);
        _list->pushBackCustomItem(cell);
    }
    _list->refreshView();
}

VESK_REGISTER_MODULE("hall.uibehave_3.ui.plugin.PluginTopLayer", engine::Node,
                     [](const engine::ModuleArgs& a) { return PluginTopLayer::create(engine::moduleArg<int>(a, 0, 0)); });

}  // namespace hall
