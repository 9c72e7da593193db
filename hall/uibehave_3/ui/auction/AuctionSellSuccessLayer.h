#pragma once

#include <memory>
#include <string>

#include "hall/common/DialogBase.h"

namespace hall {

// Shows a new listing's order code and copies a share text with it. However
// it closes, the auction house reloads the package.
class AuctionSellSuccessLayer : public DialogBase {
public:
    static constexpr const char* kLayout = "ui/ui_3/auction_sold_success_ui.csb";

    static std::shared_ptr<AuctionSellSuccessLayer> createWithData(const std::string& orderCode);
    const char* getTypeName() const override { return "AuctionSellSuccessLayer"; }

    void onCreate(const std::string& orderCode);
    void onEnter() override;
    void onClose() override;
    void onCopyOrderBtnClick();
    void onCloseBtnClick();

    // The text the copy button puts on the clipboard.
    std::string shareText() const;
    const std::shared_ptr<engine::Node>& rootNode() const { return _rootNode; }
    bool isClosing() const { return _closing; }

private:
    std::string _code;
    std::shared_ptr<engine::Node> _rootNode;
    bool _closing = false;
};

}  // namespace hall
