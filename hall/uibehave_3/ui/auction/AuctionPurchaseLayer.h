/*
 * Declares a dialog that is built from one JSON listing record and keeps that record for its
 * lifetime. A confirm click leads in, onBuyAnswer takes the reply, and the flags in between tell
 * whether a purchase or the closing is under way.
 */
#pragma once

#include <memory>
#include <nlohmann/json.hpp>

#include "hall/common/DialogBase.h"

namespace engine::ui {
// Forward declarations are enough here, because a shared_ptr member may point to an incomplete
// type.
class Widget;
}
namespace native {
class WaitingLayer;
}

namespace hall {

// Confirms buying one listing for wealth. Too little wealth asks whether to
// go to the shop instead; every road ends the dialog.
class AuctionPurchaseLayer : public DialogBase {
public:
    static constexpr const char* kLayout = "ui/ui_3/auction_purchase_ui.csb";
    static constexpr int kWaitingZ = 10;

    static std::shared_ptr<AuctionPurchaseLayer> createWithData(const nlohmann::json& record);
    const char* getTypeName() const override { return "AuctionPurchaseLayer"; }

    void onCreate(const nlohmann::json& record);
    void onEnter() override;
    void onClose() override;
    void onConfirmBtnClick();
    void onExitBtnClick();
    void onBuyAnswer(bool ok, const nlohmann::json& answer);

    const std::shared_ptr<engine::Node>& rootNode() const { return _rootNode; }
    // The waiting state is the pointer itself, so dropping _waiting also ends the wait and no
    // second flag can disagree.
    bool isWaiting() const { return _waiting != nullptr; }
    bool isClosing() const { return _closing; }

private:
    void closeNow();

    nlohmann::json _record;
    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::ui::Widget> _panel;
    std::shared_ptr<native::WaitingLayer> _waiting;
    bool _buying = false;
    bool _closing = false;
};

}  // namespace hall
