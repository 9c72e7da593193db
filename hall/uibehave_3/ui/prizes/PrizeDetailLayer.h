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

namespace hall {

// One prize of the exchange centre: an owned prize (its claim opens the prize
// claim dialog) or an award template (its exchange hands the template back to
// the centre).
class PrizeDetailLayer : public DialogBase {
public:
    static constexpr engine::Color4B kTicketsShort{255, 0, 0, 255};
    static constexpr engine::Color4B kTicketsEnough{162, 90, 44, 255};
    static constexpr engine::Color4B kExpiredDate{255, 0, 0, 255};

    static std::shared_ptr<PrizeDetailLayer> create(std::optional<int64_t> prizeId, int64_t templateId) {
        return DialogBase::create<PrizeDetailLayer>(std::nullopt, prizeId, templateId);
    }
    const char* getTypeName() const override { return "PrizeDetailLayer"; }

    void onCreate(std::optional<int64_t> prizeId, int64_t templateId);
    // Template mode; called before the dialog is added.
    void showWithAward();
    void setPrizeTicket(int64_t cost);

    void onEnter() override;
    void onExit() override;
    void onClose() override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    void onExchangeBtnClick();
    void onTipBtnClick();
    void onCloseBtnClick();

    void onPrizeDetail(bool ok, const nlohmann::json& answer);
    void onAwardDetail(bool ok, const nlohmann::json& answer);

    bool awardMode() const { return _showType == 1; }
    const std::shared_ptr<engine::Node>& rootNode() const { return _rootNode; }

private:
    std::shared_ptr<PrizeDetailLayer> self();
    void close();
    void removeHandlers();

    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::ui::Widget> _bg, _tipBorder, _tipBtn, _expiryLabel, _stockLabel, _ticketPanel;
    std::shared_ptr<engine::ui::Text> _name, _number, _date, _detail, _stock, _mine, _cost;
    std::shared_ptr<engine::ui::ImageView> _picture;
    std::shared_ptr<engine::ui::Button> _exchangeBtn;
    std::optional<int64_t> _prizeId;
    int64_t _templateId = 0;
    int _showType = 0;  // 0 owned prize, 1 award template
    // The owned prize's own detail answer: the claim never uses one that came
    // for another prize.
    nlohmann::json _detail_record;
    bool _entered = false;
    bool _closing = false;
};

}  // namespace hall
