#pragma once

#include <memory>

#include "engine/2d/Layer.h"
#include "hall/common/ScreenKit.h"
#include "native/Records.h"

namespace engine::ui {
class ScrollView;
class Widget;
}  // namespace engine::ui

namespace hall {

// The items the hall sells, from the item prototypes, four to a row; a buy
// button opens the item purchase dialog, which does the buying. The items tab
// of the recharge scene and the recharge dialog's showWithProps: a plain layer
// of the host's list area, built once and listening to nothing.
class RechargePropPanel : public engine::Layer {
public:
    static constexpr const char* kLayout = "ui/ui_3/recharge_list_panel.csb";

    static std::shared_ptr<RechargePropPanel> create(const engine::Size& size);
    const char* getTypeName() const override { return "RechargePropPanel"; }

    void onExit() override;

    // A buy click with an item (its cell's button).
    void onBuyClick(const native::ItemPrototype& item);

private:
    void build(const engine::Size& size);
    void fillCell(const std::shared_ptr<engine::ui::Widget>& cell, const native::ItemPrototype& item);
    // Made once, while the panel is built.
    bool wechatLogin() const;

    ScreenKit _kit{this};
    std::shared_ptr<engine::Node> _root;
    std::shared_ptr<engine::ui::ScrollView> _list;
    std::shared_ptr<engine::ui::Widget> _cellTemplate;
};

}  // namespace hall
