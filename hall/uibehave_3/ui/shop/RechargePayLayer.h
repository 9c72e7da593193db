#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "hall/common/DialogBase.h"
#include "hall/uibehave_3/mgrs/PayEventMgr.h"

namespace engine::ui {
class ListView;
class Text;
class TextAtlas;
class Widget;
}  // namespace engine::ui

namespace hall {

// The payment-channel chooser: names the package about to be paid for with
// money and its price, with one button per payment plug-in. With exactly one
// plug-in it starts the payment at once and shows no button; on Windows it
// offers none. It hears no pay result; it stays open until its user closes it
// or its opener removes it, and each end tells the bus EVENT_CLOSE_PAY_LAYER.
class RechargePayLayer : public DialogBase {
public:
    static constexpr const char* kLayout = "ui/recharge_pay_ui.csb";
    // Told the token of each payment the chooser starts.
    using PayStarted = std::function<void(int64_t token)>;

    static std::shared_ptr<RechargePayLayer> create(std::optional<engine::Color4B> colour, nlohmann::json package,
                                                    bool tip = false, nlohmann::json wanted = {},
                                                    PayStarted started = {});
    const char* getTypeName() const override { return "RechargePayLayer"; }

    void onCreate(nlohmann::json package, bool tip, nlohmann::json wanted, PayStarted started);
    void onEnter() override;
    void onExit() override;
    void onClose() override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    void createOrder(const PayEventMgr::Plugin& plugin);
    // The tip line for a top-up of the wanted package.
    static std::string tipText(const nlohmann::json& wanted);

    int buttonCount() const;

private:
    void addButton(const PayEventMgr::Plugin& plugin, size_t index);
    void onCloseBtnClick();

    nlohmann::json _package;
    bool _tip = false;
    nlohmann::json _wanted;
    PayStarted _started;
    bool _closing = false;
    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::ui::Widget> _bg;
    std::shared_ptr<engine::ui::ListView> _list;
};

}  // namespace hall
