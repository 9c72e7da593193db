#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>

#include "hall/common/DialogBase.h"
#include "hall/common/ScreenHelpers.h"
#include "hall/uibehave_3/core/HallEventArgs.h"

namespace engine::ui {
class ImageView;
}

namespace hall {

class RechargePayLayer;

// The discount offer met by a user too poor to sit down: one offer picture
// that is also its buy button. Closed unbought in the hall it leads to the
// relief fund while grants are left; the in-game form tells the bus instead.
class PreferentialRechargeLayer : public DialogBase, public PreferentialRechargeLayerContract {
public:
    static constexpr const char* kLayout = "ui/ui_3/preferential_recharge_layer.csb";
    static constexpr int kChooserZ = 4;
    static constexpr float kRewardDelay = 0.5f;

    static std::shared_ptr<PreferentialRechargeLayer> create(nlohmann::json offer) {
        return DialogBase::create<PreferentialRechargeLayer>(std::nullopt, std::move(offer));
    }
    const char* getTypeName() const override { return "PreferentialRechargeLayer"; }

    void onCreate(nlohmann::json offer);
    void onEnter() override;
    void onExit() override;
    void onClose() override;
    void setInGame(bool inGame) override { _inGame = inGame; }

    void onBuyClick();
    void onIAPPluginCallback(const HallEventArgs& args);

    bool inGame() const { return _inGame; }
    bool bought() const { return _bought; }
    const nlohmann::json& offer() const { return _offer; }

private:
    void onCloseBtnClick();
    void onPaid();

    nlohmann::json _offer;
    bool _inGame = false;
    bool _bought = false;
    bool _closing = false;
    int64_t _token = 0;
    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::Node> _panel;
    std::shared_ptr<engine::ui::ImageView> _bg;
    std::weak_ptr<RechargePayLayer> _chooser;
};

}  // namespace hall
