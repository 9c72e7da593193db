#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "hall/common/DialogBase.h"

namespace hall {

// The deal of a sold listing: the other party (the buyer to its seller, the
// seller to anyone else), the time, the item, the count and the amount.
class AuctionOrderInfoLayer : public DialogBase {
public:
    static constexpr const char* kLayout = "ui/ui_3/auction_order_info_ui.csb";

    static std::shared_ptr<AuctionOrderInfoLayer> createWithData(const nlohmann::json& record);
    const char* getTypeName() const override { return "AuctionOrderInfoLayer"; }

    void onCreate(const nlohmann::json& record);
    void onEnter() override;
    void onClose() override;
    void onCloseBtnClick();

    const std::shared_ptr<engine::Node>& rootNode() const { return _rootNode; }
    bool isClosing() const { return _closing; }

private:
    nlohmann::json _record;
    std::shared_ptr<engine::Node> _rootNode;
    bool _closing = false;
};

}  // namespace hall
