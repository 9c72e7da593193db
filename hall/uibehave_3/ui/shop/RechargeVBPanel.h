#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/2d/Layer.h"
#include "hall/common/ScreenKit.h"
#include "hall/uibehave_3/core/HallEventArgs.h"

namespace engine::ui {
class ScrollView;
class Widget;
}  // namespace engine::ui

namespace hall {

class RechargePayLayer;

// The VB packages, sold for money only: the shop's VB tab. Same layout and
// cells as the wealth list; a buy click pays at once with one plug-in, or
// opens the chooser with several; a paid package shows its reward.
class RechargeVBPanel : public engine::Layer {
public:
    static constexpr const char* kLayout = "ui/ui_3/recharge_list_panel.csb";
    static constexpr int kChooserZ = 4;
    static constexpr float kRewardDelay = 0.5f;

    static std::shared_ptr<RechargeVBPanel> create(const engine::Size& size);
    const char* getTypeName() const override { return "RechargeVBPanel"; }

    void onEnter() override;
    void onExit() override;
    void onBuyClick(const nlohmann::json& package);

    const std::optional<nlohmann::json>& currentPackage() const { return _current; }

private:
    void build(const engine::Size& size);
    void onPayResult(const HallEventArgs& args);
    void showReward();

    ScreenKit _kit{this};
    std::shared_ptr<engine::Node> _root;
    std::shared_ptr<engine::ui::ScrollView> _list;
    std::shared_ptr<engine::ui::Widget> _cellTemplate;
    std::optional<nlohmann::json> _current;
    // The payment of the latest buy click, by its request token.
    int64_t _token = 0;
    std::weak_ptr<RechargePayLayer> _chooser;
};

}  // namespace hall
