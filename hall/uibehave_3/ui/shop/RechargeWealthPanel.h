#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/2d/Layer.h"
#include "hall/common/ScreenKit.h"
#include "hall/uibehave_3/core/HallEventArgs.h"
#include "hall/uibehave_3/ui/shop/RechargeRules.h"
#include "native/SdkAgent.h"
#include "native/Types.h"

namespace engine::ui {
class ScrollView;
class Text;
class Widget;
}  // namespace engine::ui

namespace hall {

class RechargePayLayer;

// The package list of wealth or of diamonds, four to a row, and the roads of
// a buy click: a VB purchase with confirmation, a VB top-up that first buys a
// VB package with money, or a money payment. A plain layer that its host (the
// recharge scene or dialog) puts in its list area and removes to end it.
class RechargePackagePanel : public engine::Layer {
public:
    static constexpr const char* kLayout = "ui/ui_3/recharge_list_panel.csb";
    static constexpr int kChooserZ = 4;

    enum class Kind { Wealth, Diamond };

    static std::shared_ptr<RechargePackagePanel> create(Kind kind, const engine::Size& size);
    const char* getTypeName() const override { return "RechargePackagePanel"; }

    void onEnter() override;
    void onExit() override;

    // A buy click with a package record (its cell's button).
    void onBuyClick(const nlohmann::json& package);

    Kind kind() const { return _kind; }
    const RechargeRules::TopUp& topUp() const { return _topUp; }

protected:
    void build(Kind kind, const engine::Size& size);

private:
    void fillList();
    void fillCell(const std::shared_ptr<engine::ui::Widget>& cell, const nlohmann::json& package);
    void confirmVbPurchase(const nlohmann::json& package);
    void hideConfirm();
    void onConfirmOk();
    void onRechargeConfirmOk();
    void buyWithVb(const nlohmann::json& package);
    void payWithMoney(const nlohmann::json& package);
    void onPayStarted(int64_t token);

    void onPayResult(const HallEventArgs& args);
    void onBuyMall(const HallEventArgs& args);
    void onUserUpdate();
    void onClosePayLayer();
    void removeChooser();

    const nlohmann::json& packages() const;
    const char* failureKey() const;

    Kind _kind = Kind::Wealth;
    ScreenKit _kit{this};
    std::shared_ptr<engine::Node> _root;
    std::shared_ptr<engine::ui::ScrollView> _list;
    std::shared_ptr<engine::ui::Widget> _cellTemplate;
    std::shared_ptr<engine::ui::Widget> _confirm;
    std::shared_ptr<engine::ui::Widget> _confirmRecharge;
    RechargeRules::TopUp _topUp;
    // The package the open VB confirmation or payment confirmation is for.
    std::optional<nlohmann::json> _confirming;
    // A VB purchase of this panel waits for its answer.
    bool _awaitingPurchase = false;
    std::weak_ptr<RechargePayLayer> _chooser;
};

class RechargeWealthPanel : public RechargePackagePanel {
public:
    static std::shared_ptr<RechargeWealthPanel> create(const engine::Size& size);
    const char* getTypeName() const override { return "RechargeWealthPanel"; }
};

// The same design over the diamond packages.
class RechargeDiamondPanel : public RechargePackagePanel {
public:
    static std::shared_ptr<RechargeDiamondPanel> create(const engine::Size& size);
    const char* getTypeName() const override { return "RechargeDiamondPanel"; }
};

// An integer argument of a bus event, whichever integer type it came in.
std::optional<int64_t> busIntArg(const HallEventArgs& args, size_t index);

// A pay result as EVENT_IAP_PLUGIN_CALL_BACK carries it.
struct PayResult {
    int code = 0;
    std::optional<std::string> message;  // nothing when the plug-in gave none
    std::weak_ptr<native::PaymentPlugin> plugin;
    int64_t token = 0;
};
std::optional<PayResult> readPayResult(const HallEventArgs& args);
// Shows what a shop panel shows for a pay result: the toast, the box, or the
// now-paying question that may reset the plug-in's pay state.
void presentPayOutcome(const RechargeRules::PayOutcome& out, const std::weak_ptr<native::PaymentPlugin>& plugin);
// The parameters of a purchase question's text: the package's name and price.
native::StrStrMap purchaseParams(const std::string& name, const std::string& price);
// A package field as text ("" for none), whatever type the file gave it.
std::string packageText(const nlohmann::json& v);

// The list layout every shop panel shows, loaded into `panel` at `size`: the
// list sized to match, the cell template taken out of it (the panel keeps it),
// and the two confirmation boxes hidden.
struct ShopListLayout {
    std::shared_ptr<engine::Node> root;
    std::shared_ptr<engine::ui::ScrollView> list;
    std::shared_ptr<engine::ui::Widget> cellTemplate;
    std::shared_ptr<engine::ui::Widget> confirm;
    std::shared_ptr<engine::ui::Widget> confirmRecharge;
};
ShopListLayout loadShopList(engine::Node& panel, ScreenKit& kit, const engine::Size& size);

}  // namespace hall
