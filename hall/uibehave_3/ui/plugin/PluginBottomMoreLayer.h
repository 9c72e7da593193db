#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/2d/Layer.h"
#include "hall/common/ScreenKit.h"

namespace engine::ui {
class ScrollView;
class Widget;
}  // namespace engine::ui

namespace hall {

// The more button's pop-up row: the held entries' buttons that qualify now,
// made afresh each time it opens, in cells between separators.
class PluginBottomMoreLayer : public engine::Layer {
public:
    static constexpr float kGap = 10;

    static std::shared_ptr<PluginBottomMoreLayer> create(nlohmann::json entries, int scene);
    const char* getTypeName() const override { return "PluginBottomMoreLayer"; }

    void onEnter() override;
    void onExit() override;

    // The buttons in the row, in order.
    const std::vector<std::shared_ptr<engine::Node>>& buttons() const { return _buttons; }
    const std::shared_ptr<engine::ui::Widget>& background() const { return _bg; }

private:
    void build(nlohmann::json entries, int scene);

    ScreenKit _kit{this};
    std::shared_ptr<engine::ui::Widget> _bg;
    std::shared_ptr<engine::ui::ScrollView> _scroll;
    std::shared_ptr<engine::ui::Widget> _cellTemplate;
    std::shared_ptr<engine::ui::Widget> _separatorTemplate;
    std::vector<std::shared_ptr<engine::Node>> _buttons;
};

}  // namespace hall
