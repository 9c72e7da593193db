#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "hall/common/DialogBase.h"
#include "hall/uibehave_3/core/ScreenContracts.h"

namespace engine::ui {
class TextAtlas;
class Widget;
}  // namespace engine::ui

namespace hall {

// The balance bars of the shop's hosts: wealth, diamonds and VB, each an
// amount with its ten-thousands and hundred-millions marks.
class RechargeBalanceBars {
public:
    enum Bar { Wealth, Diamond, Vb };
    // Finds the three bars below the root of the host's layout.
    void find(ScreenKit& kit, const std::shared_ptr<engine::Node>& root, const std::string& layout);
    void refresh(Bar bar);
    void refreshAll();
    // On a user update: the first flagged of wealth, diamonds and VB.
    void onUserUpdate();
    std::shared_ptr<engine::ui::Widget> panel(Bar bar) const { return _bars[bar].panel; }

private:
    struct Parts {
        std::shared_ptr<engine::ui::Widget> panel;
        std::shared_ptr<engine::ui::TextAtlas> atlas;
        std::shared_ptr<engine::Node> wan;
        std::shared_ptr<engine::Node> yi;
    };
    Parts _bars[3];
};

// The compact recharge dialog: the three balances over one list area, in
// which a wealth, diamond or item panel is put.
class RechargeLayer : public DialogBase, public RechargeLayerContract {
public:
    static constexpr const char* kLayout = "ui/ui_3/recharge_ui.csb";
    static constexpr const char* kModule = "hall.uibehave_3.ui.RechargeLayer";

    static std::shared_ptr<RechargeLayer> new_() { return DialogBase::create<RechargeLayer>(std::nullopt); }
    // A new dialog already on its wealth list.
    static std::shared_ptr<RechargeLayer> create();
    const char* getTypeName() const override { return "RechargeLayer"; }

    void onCreate();
    void onEnter() override;
    void onExit() override;
    void onClose() override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    void showWithRecharge();
    void showWithDiamond() override;
    void showWithWealth() override { showWithRecharge(); }
    void showWithProps();

    const std::shared_ptr<engine::ui::Widget>& listPanel() const { return _listPanel; }
    RechargeBalanceBars& bars() { return _bars; }

private:
    void putPanel(std::shared_ptr<engine::Node> panel);
    void onCloseBtnClick();

    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::ui::Widget> _bg;
    std::shared_ptr<engine::ui::Widget> _listPanel;
    RechargeBalanceBars _bars;
    bool _closing = false;
};

}  // namespace hall
