#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "hall/common/SceneBase.h"
#include "hall/uibehave_3/core/HallEventArgs.h"
#include "hall/uibehave_3/core/ScreenContracts.h"
#include "hall/uibehave_3/ui/shop/RechargeLayer.h"

namespace engine::ui {
class Button;
class ListView;
class Widget;
}  // namespace engine::ui

namespace hall {

// The full shop over the hall: the three balances, a row of tabs (wealth,
// diamonds, items, VB, each present only when it can show something) and
// the list area with the panel of the selected tab, plus the replace-order
// button.
class RechargeScene : public SceneBase, public RechargeSceneContract, public RechargeSceneDiamondContract {
public:
    static constexpr const char* kLayout = "ui/ui_3/recharge_full_layer.csb";
    static constexpr const char* kModule = "hall.uibehave_3.ui.RechargeScene";

    // The indexes of EVENT_RECHARGE_SCENE_SHOW.
    enum class Tab { Wealth = 0, Diamond = 1, Vb = 2, Items = 3 };

    static std::shared_ptr<RechargeScene> new_() { return SceneBase::create<RechargeScene>(); }
    const char* getTypeName() const override { return "RechargeScene"; }

    void onCreate();
    void onEnter() override;
    void onExit() override;
    void onClose() override;

    void showWealthPanel() { selectTab(Tab::Wealth); }
    void showDiamondPanel() override { selectTab(Tab::Diamond); }
    void showItemPanel() { selectTab(Tab::Items); }
    void showVBPanel() override { selectTab(Tab::Vb); }

    // A tab the scene lacks selects the wealth tab, with a log line.
    void selectTab(Tab tab);
    bool hasTab(Tab tab) const;
    std::optional<Tab> selectedTab() const { return _selected; }
    std::vector<Tab> tabs() const;
    const std::shared_ptr<engine::ui::Widget>& listPanel() const { return _listPanel; }
    RechargeBalanceBars& bars() { return _bars; }

    void onReplaceOrderBtnClick();

private:
    struct TabButton {
        Tab tab;
        std::shared_ptr<engine::ui::Button> button;
    };
    void addTab(Tab tab, const char* picture);
    void onShowEvent(const HallEventArgs& args);
    void onPayResult(const HallEventArgs& args);
    void onBackBtnClick();
    void onAddWealthBtnClick() { selectTab(Tab::Wealth); }
    void onAddVbBtnClick() { selectTab(Tab::Vb); }
    void onAddDiamondBtnClick() { selectTab(Tab::Diamond); }

    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::ui::ListView> _tabList;
    std::shared_ptr<engine::ui::Widget> _listPanel;
    std::vector<TabButton> _tabs;
    std::optional<Tab> _selected;
    RechargeBalanceBars _bars;
    // The re-delivery this scene asked for, by its request token.
    int64_t _replaceToken = 0;
};

}  // namespace hall
