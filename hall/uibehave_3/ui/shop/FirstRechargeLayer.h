#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>

#include "hall/common/DialogBase.h"
#include "hall/uibehave_3/core/HallEventArgs.h"
#include "hall/uibehave_3/mgrs/PayEventMgr.h"

namespace engine::ui {
class ImageView;
class ListView;
class Widget;
}  // namespace engine::ui

namespace hall {

// The one-time first-recharge offer: its two pictures and one pay button per
// payment plug-in (with a single plug-in the order starts as the dialog is
// built). A paid offer shows its rewards, is marked bought for this user and
// tells the hall's button to go.
class FirstRechargeLayer : public DialogBase {
public:
    static constexpr const char* kLayout = "ui/ui_3/first_recharge_layer.csb";
    static constexpr float kRewardDelay = 0.5f;

    static std::shared_ptr<FirstRechargeLayer> create() { return DialogBase::create<FirstRechargeLayer>(std::nullopt); }
    const char* getTypeName() const override { return "FirstRechargeLayer"; }

    void onCreate();
    void onEnter() override;
    void onExit() override;
    void onClose() override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    void createOrder(const PayEventMgr::Plugin& plugin);
    void onIAPPluginCallback(const HallEventArgs& args);

    int payButtonCount() const;
    const std::shared_ptr<engine::ui::ListView>& payList() const { return _list; }
    int64_t payToken() const { return _token; }

private:
    void addPayButton(const PayEventMgr::Plugin& plugin, size_t index);
    void onPaid();

    nlohmann::json _offer;
    bool _closing = false;
    bool _paid = false;
    // The request token of this dialog's payment; 0 while none runs.
    int64_t _token = 0;
    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::ui::Widget> _bg;
    std::shared_ptr<engine::ui::ListView> _list;
};

}  // namespace hall
