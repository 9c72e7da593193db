#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>

#include "hall/common/DialogBase.h"
#include "hall/common/FormKit.h"

namespace engine::ui {
class Button;
class EditBox;
class Text;
}  // namespace engine::ui

namespace hall {

// Puts a package item up for sale: the count (1 up to the stock, at most 99)
// by buttons or typing, the price by typing or three steps. A listing that
// goes through hands over to the order-code dialog.
class AuctionSellOptionLayer : public DialogBase {
public:
    static constexpr const char* kLayout = "ui/ui_3/auction_sell_ui.csb";
    // How far the dialog moves up on iOS while the price is typed.
    static constexpr float kPriceShift = 40;

    static std::shared_ptr<AuctionSellOptionLayer> createWithData(const nlohmann::json& record);
    const char* getTypeName() const override { return "AuctionSellOptionLayer"; }

    void onCreate(const nlohmann::json& record);
    void onEnter() override;
    void onClose() override;
    void onAddBtnClick();
    void onReduceBtnClick();
    void onPriceStep(size_t step);
    void onConfirmBtnClick();
    void onCloseBtnClick();
    void onSellAnswer(bool ok, const nlohmann::json& answer);

    const std::shared_ptr<engine::Node>& rootNode() const { return _rootNode; }
    const std::shared_ptr<engine::ui::Text>& countText() const { return _countText; }
    const std::shared_ptr<engine::ui::Text>& priceText() const { return _priceText; }
    const std::shared_ptr<engine::ui::EditBox>& countEdit() const { return _countEdit; }
    const std::shared_ptr<engine::ui::EditBox>& priceEdit() const { return _priceEdit; }
    const std::shared_ptr<engine::ui::Button>& addBtn() const { return _addBtn; }
    const std::shared_ptr<engine::ui::Button>& reduceBtn() const { return _reduceBtn; }
    bool isClosing() const { return _closing; }

private:
    void setCount(int64_t count);
    int64_t shownCount() const;
    void onCountEdit(const std::string& event);
    void onPriceEdit(const std::string& event);
    void closeNow(bool clickSound);

    nlohmann::json _record;
    int64_t _stock = 0;
    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::ui::Text> _countText, _priceText;
    std::shared_ptr<engine::ui::EditBox> _countEdit, _priceEdit;
    std::shared_ptr<engine::ui::Button> _addBtn, _reduceBtn;
    FormKit::KeyboardShift _shift;
    bool _selling = false;
    bool _closing = false;
};

}  // namespace hall
