/*
 * Declares a dialog with two panels, one for the card held and one for the cards on sale, that are
 * switched by the answers its handlers receive. The handlers are public members that take the bus
 * arguments, and the widgets they fill are looked up once in onCreate(). The token and the closing
 * flag are the state that lasts between events.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>

#include "hall/common/DialogBase.h"
#include "hall/uibehave_3/core/HallEventArgs.h"

namespace engine::ui {
class Button;
class ImageView;
class ScrollView;
class Text;
class Widget;
}  // namespace engine::ui

namespace hall {
class RechargePayLayer;
}

namespace plugin {

// The month-card dialog: the card the user holds with its daily claim, or,
// without one, the cards on sale, each bought with money.
class MonthCardLayer : public hall::DialogBase {
public:
    static constexpr const char* kLayout = "ui/ui_3/monthcard_layer.csb";
    static constexpr const char* kCardAnimation = "animation/monthcard_ani2.csb";
    // The y position passed to layoutRow() for the reward cells; the cards on sale use the one
    // below.
    static constexpr float kRewardRowHeight = 120;
    static constexpr float kCardRowHeight = 0;

    static std::shared_ptr<MonthCardLayer> create() { return hall::DialogBase::create<MonthCardLayer>(std::nullopt); }
    const char* getTypeName() const override { return "MonthCardLayer"; }

    void onCreate();
    void onEnter() override;
    void onExit() override;
    void onClose() override;

    void handleMonthCardState(const hall::HallEventArgs& args);
    void handleMonthCardReceive(const hall::HallEventArgs& args);
    void handleMonthCardList(const hall::HallEventArgs& args);
    void handleReceiveReward(const hall::HallEventArgs& args);
    void handleIAPPlugin(const hall::HallEventArgs& args);

    void buyCard(const nlohmann::json& card);
    void onReceiveBtnClick();

    // Lays the view's cells out: centred with 50 points between them when
    // they fit, else one row that scrolls sideways.
    static void layoutRow(engine::ui::ScrollView& view, const engine::ui::Widget& cellTemplate, float height);

    // The view holds just the clones of the latest list answer, not the template.
    const std::shared_ptr<engine::ui::ScrollView>& cardList() const { return _cardList; }
    const std::shared_ptr<engine::ui::ScrollView>& rewardRow() const { return _rewardRow; }

private:
    void requestState();
    void onCloseBtnClick();
    void showWaiting(bool on);

    // Goes from false to true once and is not set back, so a closed dialog is not used again.
    bool _closing = false;
    // The payment whose result is awaited; 0 means none, and results are then ignored.
    int64_t _token = 0;
    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::ui::Widget> _bgPanel;
    std::shared_ptr<engine::ui::Widget> _rechargePanel;
    std::shared_ptr<engine::ui::ScrollView> _cardList;
    // Kept outside the layout and cloned for each card; its width also feeds layoutRow().
    std::shared_ptr<engine::ui::Widget> _cardTemplate;
    std::shared_ptr<engine::ui::Widget> _receivePanel;
    std::shared_ptr<engine::ui::ScrollView> _rewardRow;
    std::shared_ptr<engine::ui::Widget> _rewardTemplate;
    std::shared_ptr<engine::ui::ImageView> _receiveTitle;
    std::shared_ptr<engine::ui::Text> _receiveDailyWealth;
    std::shared_ptr<engine::ui::Text> _receiveDays;
    std::shared_ptr<engine::ui::Button> _receiveBtn;
    std::shared_ptr<engine::ui::Widget> _receivedText;
    std::shared_ptr<engine::ui::Text> _msgText;
    // Weak because the chooser is a child of the dialog and may be gone before a result comes.
    std::weak_ptr<hall::RechargePayLayer> _chooser;
};

}  // namespace plugin
