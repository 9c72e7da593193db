#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "hall/common/DialogBase.h"
#include "hall/uibehave_3/core/HallEventArgs.h"
#include "native/Records.h"

namespace engine::ui {
class Button;
class EditBox;
class ImageView;
class Text;
class Widget;
}  // namespace engine::ui

namespace native {
class WaitingLayer;
}

namespace hall {

// The item purchase dialog: one item of the catalogue, a count of 1 to 99,
// and its purchase with VB or with wealth; a shortfall leads to the recharge
// scene. Opened by the item shop, the speaker dialog (the big horn) and the
// rename dialog (the rename card).
class PropDetailsLayer : public DialogBase {
public:
    static constexpr const char* kLayout = "ui/ui_3/props_details_layer.csb";
    static constexpr const char* kModule = "hall.uibehave_3.ui.PropDetailsLayer";
    static constexpr int kWaitingZ = 10;
    enum PayType : int { kPayVb = 0, kPayWealth = 1 };

    static std::shared_ptr<PropDetailsLayer> create(const native::ItemPrototype& item) {
        return DialogBase::create<PropDetailsLayer>(std::nullopt, item);
    }
    const char* getTypeName() const override { return "PropDetailsLayer"; }

    void onCreate(const native::ItemPrototype& item);
    void onEnter() override;
    void onExit() override;
    void onClose() override;

    void onRecuceBtnClick();
    void onAddBtnClick();
    void onVbPurchaseBtnClick() { onPurchaseBtnClick(kPayVb); }
    void onWealthPurchaseBtnClick() { onPurchaseBtnClick(kPayWealth); }
    void onPurchaseBtnClick(int payType);
    void countEditboxHandle(const std::string& event, engine::ui::EditBox* box);
    void handlePurchaseResult(const HallEventArgs& args);

    int count() const;
    bool waiting() const;
    const native::ItemPrototype& itemInfo() const { return _itemInfo; }
    const std::shared_ptr<engine::ui::EditBox>& countEdit() const { return _countEdit; }

    // The recharge scene on its wealth or VB tab: the open one, else a new one.
    static void showRechargeSceneWithWealth();
    static void showRechargeSceneWithVB();

private:
    void refreshPrices();
    void applyCount(int count, bool addEnabled, bool reduceEnabled);
    void placeButtons();
    void showWaiting(bool on);
    bool wechatLogin() const;
    void onCloseBtnClick();
    void close(bool click);

    native::ItemPrototype _itemInfo;
    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::ui::Widget> _bgPanel;
    std::shared_ptr<engine::ui::Text> _price, _price2, _or, _countText;
    std::shared_ptr<engine::ui::ImageView> _priceImg, _price2Img;
    std::shared_ptr<engine::ui::Button> _reduceBtn, _addBtn, _vbBtn, _wealthBtn;
    std::shared_ptr<engine::ui::EditBox> _countEdit;
    std::weak_ptr<native::WaitingLayer> _waiting;
    // A purchase of this dialog waits for its one answer.
    bool _awaiting = false;
    bool _closing = false;
};

}  // namespace hall
