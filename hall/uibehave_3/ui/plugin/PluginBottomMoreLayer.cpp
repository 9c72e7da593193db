#include "hall/uibehave_3/ui/plugin/PluginBottomMoreLayer.h"

#include "engine/base/ModuleRegistry.h"
#include "engine/event/Event.h"
#include "engine/ui/ScrollView.h"
#include "hall/HallContext.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/core/ScreenContracts.h"
#include "hall/uibehave_3/core/VeskClientLogic.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/plugin/PluginBarRules.h"

namespace hall {

std::shared_ptr<PluginBottomMoreLayer> PluginBottomMoreLayer::create(nlohmann::json entries, int scene) {
    auto layer = std::make_shared<PluginBottomMoreLayer>();
    layer->init();
    // Named as the buttons are, so a driver script finds it.
    layer->setName(layer->getTypeName());
    layer->build(std::move(entries), scene);
    return layer;
}

void PluginBottomMoreLayer::build(nlohmann::json entries, int scene) {
    auto root = _kit.loadLayout("plugin/ui/bottom_more_ui.csb");
    addChild(root);
    setContentSize(root->getContentSize());
    _bg = _kit.require<engine::ui::Widget>("bg");
    _scroll = _kit.require<engine::ui::ScrollView>("scrollView");
    _scroll->setScrollBarEnabled(false);
    // The templates leave the layout; copies of them make the row.
    auto cell = _kit.require<engine::ui::Widget>("btn");
    auto separator = _kit.require<engine::ui::Widget>("seperator");
    _cellTemplate = cell->cloneWidget();
    _separatorTemplate = separator->cloneWidget();
    cell->removeFromParent();
    separator->removeFromParent();

    // The popup asks again: a button may have stopped qualifying since the
    // bar was built.
    std::vector<std::shared_ptr<engine::Node>> kept;
    auto& registry = engine::ModuleRegistry::instance();
    for (const auto& entry : entries.is_array() ? entries : nlohmann::json::array()) {
        const std::string module = theVeskClientLogic().getPluginEntryByJson(entry);
        if (module.empty() || !registry.exists(module)) continue;
        auto node = registry.create<engine::Node>(module);
        if (!node || !PluginBarRules::sceneAllows(entry, scene)) continue;
        auto* button = dynamic_cast<PluginButtonContract*>(node.get());
        if (!button || !button->isShowBtn()) continue;
        kept.push_back(std::move(node));
    }

    const float cellWidth = _cellTemplate->getContentSize().width;
    const float sepWidth = _separatorTemplate->getContentSize().width;
    engine::Vec2 at = _cellTemplate->getPosition() + engine::Vec2(kGap, 0);
    for (size_t i = 0; i < kept.size(); ++i) {
        if (i > 0) {
            auto sep = _separatorTemplate->cloneWidget();
            sep->setPosition(engine::Vec2(at.x, sep->getPosition().y));
            _scroll->addChild(sep);
            at.x += sepWidth + kGap;
        }
        auto holder = _cellTemplate->cloneWidget();
        holder->setPosition(at);
        holder->addChild(kept[i]);
        _scroll->addChild(holder);
        at.x += cellWidth + kGap;
        _buttons.push_back(kept[i]);
    }
    _bg->setContentSize(engine::Size(PluginBarRules::morePopupWidth(kept.size(), cellWidth, sepWidth),
                                     _bg->getContentSize().height));
    // Above the hall, the row hears back first: it folds away and the hall
    // does not ask to quit.
    std::weak_ptr<engine::Node> weak = shared_from_this();
    GameClientLibUtil::registerKeyBackEvent(shared_from_this(), [weak](engine::Event* event) {
        auto self = weak.lock();
        if (!self || !self->getParent()) return;
        if (event) event->stopPropagation();
        self->removeFromParent();
    });
}

void PluginBottomMoreLayer::onEnter() {
    engine::Layer::onEnter();
    if (!HallContext::current()) return;
    std::weak_ptr<engine::Node> weak = shared_from_this();
    theHallEventMgr().registerUiHandler(HallEventType::EVENT_MORE_BOTTOM_BTN_CLICK, shared_from_this(),
                                        [weak](const HallEventArgs&) {
                                            if (auto self = weak.lock(); self && self->getParent())
                                                self->removeFromParent();
                                        });
}

void PluginBottomMoreLayer::onExit() {
    if (HallContext::current()) theHallEventMgr().removeUiHandler(shared_from_this());
    engine::Layer::onExit();
}

}  // namespace hall
