#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "hall/common/DialogBase.h"

namespace engine::ui {
class Button;
class ImageView;
class Text;
class Widget;
}  // namespace engine::ui
namespace native {
class WaitingLayer;
}

namespace hall {

// The claim of a prize the user owns: a tip that a bound phone is needed, or
// a confirmation with the prize and the bound phone; its submit sends the
// prize exchange (goods go through the addressee form first) and a success
// panel ends the claim.
class BindTipLayer : public DialogBase {
public:
    static std::shared_ptr<BindTipLayer> create(nlohmann::json detail, std::optional<int64_t> prizeId) {
        return DialogBase::create<BindTipLayer>(std::nullopt, std::move(detail), prizeId);
    }
    const char* getTypeName() const override { return "BindTipLayer"; }

    void onCreate(nlohmann::json detail, std::optional<int64_t> prizeId);
    void showTipPanel();
    void showConfirmPanel();
    void showSuccessPanel();

    void onEnter() override;
    void onEnterTransitionFinish() override;
    void onExit() override;
    void onClose() override;

    void onBindBtnClick();
    void onSubmitBtnClick();
    void onRecordTextClick();
    void onFinishBtnClick();

    void onBindMobileAnswer(bool ok, const nlohmann::json& answer);
    void onPrizeExchangeAnswer(bool ok, const nlohmann::json& answer);

    const std::shared_ptr<engine::Node>& rootNode() const { return _rootNode; }
    const std::shared_ptr<engine::ui::Button>& submitBtn() const { return _submitBtn; }
    bool requestOpen() const { return _requestOpen; }

private:
    std::shared_ptr<BindTipLayer> self();
    void showPhone();
    void setRequestOpen(bool open);
    void removeHandlers();
    void removeNow();
    void close();

    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::ui::Widget> _panel, _tipPanel, _confirmPanel, _successPanel;
    std::shared_ptr<engine::ui::ImageView> _title;
    std::shared_ptr<engine::ui::Text> _phoneText;
    std::shared_ptr<engine::ui::Button> _submitBtn;
    std::shared_ptr<native::WaitingLayer> _waiting;
    nlohmann::json _detail;
    std::optional<int64_t> _prizeId;
    // The phone answer may disable the submit for good; an open request only
    // for its while.
    bool _phoneRefused = false;
    bool _requestOpen = false;
    bool _entered = false;
    bool _closing = false;
};

}  // namespace hall
