#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "hall/common/DialogBase.h"
#include "hall/uibehave_3/ui/rewards/LotteryRules.h"

namespace engine {
class Node;
namespace ui {
class Button;
class ImageView;
class ListView;
class ScrollView;
class Text;
class TextAtlas;
class Widget;
}  // namespace ui
}  // namespace engine

namespace hall {

// The lottery wheel: the daily lottery (type 0: draws are chances the server
// counts, with a cap a day on this device) or the collection lottery (type 1:
// each draw costs wealth). A draw spins the wheel until the answer comes and
// then eases it out onto the prize, which the reward pop-up shows. Beside the
// wheel: the winners' endless scroll, the rule panel and the ways to earn
// draws, whose texts and actions come from the lottery package's modules.
class LotteryLayer : public DialogBase {
public:
    static constexpr const char* kLayout = "ui/ui_3/lottery_layer.csb";
    static constexpr const char* kPopUpKind = "lottery";
    static constexpr const char* kExchangeModule = "hall.uibehave_3.ui.ExchangeLayer";
    static constexpr const char* kRuleModule = "lottery.rule";
    static constexpr const char* kCollectionRuleModule = "lottery.collection_rule";
    static constexpr const char* kApproachModulePrefix = "lottery.approach_rule_";
    static constexpr int kDaily = 0;
    static constexpr int kCollection = 1;
    static constexpr int kWinnersPageSize = 30;
    static constexpr float kWaitBeforeSpin = 3.0f;
    static constexpr float kSpinTurnTime = 2.0f;
    static constexpr int kMaxSpinTurns = 100;
    static constexpr float kFastTurnTime = 0.7f;
    static constexpr float kEaseTime = 4.2f;
    static constexpr float kScrollStep = 0.02f;
    static constexpr int kOverlayZ = 100;

    // Idle: the buttons work. Waiting: the draw is asked, the wheel waits or
    // turns. Stopping: the three turns and the ease-out onto the prize.
    enum class DrawState { Idle, Waiting, Stopping };

    static std::shared_ptr<LotteryLayer> create(int type = kDaily) {
        return DialogBase::create<LotteryLayer>(std::nullopt, type);
    }
    const char* getTypeName() const override { return "LotteryLayer"; }

    void onCreate(int type);
    void onEnter() override;
    void onExit() override;
    void onEnterTransitionFinish() override;
    // Drops the handlers and the winners' rows, pops out and moves the day's
    // pop-up queue on. Refused while a draw is open: the server has made the
    // draw, and the player sees what it gave before the dialog can go.
    void onClose() override;

    void iniLotteryCount();
    void handleLotteryDrawResults(bool ok, const nlohmann::json& answer);
    void handleLotteryFeeType(bool ok, const nlohmann::json& answer);
    void handleLotteryCount(bool ok, const nlohmann::json& answer);
    void handleLotteryMessage(bool ok, const nlohmann::json& answer);
    void handleGetServerTime(const std::string& seconds);
    void onReceiveRewardBtnClick();

    void onLotteryBtnClick();
    void onActivityRuleBtnClick();
    void onRuleCloseBtnClick();
    void onRightTopBtnClick();
    void onApproachCloseBtnClick();
    void onToApproachBtnClick(const nlohmann::json& approachId);
    void onCloseBtnClick();

    // For tests.
    int type() const { return _type; }
    DrawState drawState() const { return _state; }
    bool isClosing() const { return _closing; }
    std::optional<int64_t> chances() const { return _lotteryCount; }
    std::optional<int64_t> feeValue() const { return _feeValue; }
    std::optional<int64_t> serverTime() const { return _serverTime; }
    const std::vector<LotteryRules::Prize>& prizes() const { return _prizes; }
    std::optional<size_t> lastPrize() const { return _lastPrize; }
    const std::shared_ptr<engine::Node>& rootNode() const { return _rootNode; }
    const std::shared_ptr<engine::Node>& wheel() const { return _wheel; }
    const std::shared_ptr<engine::ui::ListView>& winList() const { return _winList; }
    const std::shared_ptr<engine::ui::Widget>& rulePanel() const { return _rulePanel; }
    const std::shared_ptr<engine::ui::Widget>& approachPanel() const { return _approachPanel; }
    const std::shared_ptr<engine::ui::ScrollView>& approachScrollView() const { return _approachScrollView; }
    bool isWinRowsFilling() const;
    bool isWinListScrolling() const;
    bool hasRule() const { return _ruleLoaded; }

private:
    void loadConfig();
    void loadUI();
    void fillWheel();
    void registerEvents();
    void dropEvents();
    void iniWinList(const nlohmann::json& records);
    void onWinListUpdate();
    void scrollWinList();
    void iniActivityRule();
    void iniApproachLayer();
    void startDraw();
    void endDraw();
    void stopOn(std::optional<size_t> cell, std::function<void()> then);
    void showRewardLayer();
    void openRechargeScene();
    void setButtonsEnabled(bool enabled);
    void playTimeline(const std::shared_ptr<engine::Node>& node, bool loop);
    void countShownDraw(const nlohmann::json& answer);
    std::string lotteryDay() const;
    std::shared_ptr<LotteryLayer> self();
    template <typename T>
    void bind(const std::shared_ptr<engine::ui::Widget>& control, void (T::*handler)());

    int _type = kDaily;
    DrawState _state = DrawState::Idle;
    bool _closing = false;
    bool _registered = false;
    bool _ruleLoaded = false;

    nlohmann::json _config = nlohmann::json::object();
    std::optional<int64_t> _lotteryId;
    std::optional<int64_t> _notHitItem;
    int _maxCount = 0;
    std::vector<LotteryRules::Prize> _prizes;
    std::optional<size_t> _lastPrize;
    std::optional<int64_t> _lotteryCount = 0;
    std::optional<int64_t> _feeValue;
    std::optional<int64_t> _serverTime;

    nlohmann::json _winRecords = nlohmann::json::array();
    size_t _winRowsWanted = 0;
    float _winPeriod = 0;

    std::shared_ptr<engine::Node> _rootNode;
    std::shared_ptr<engine::ui::Widget> _bg;
    std::shared_ptr<engine::ui::Button> _closeBtn;
    std::shared_ptr<engine::ui::Button> _lotteryBtn;
    std::shared_ptr<engine::ui::Button> _ruleBtn;
    std::shared_ptr<engine::ui::Button> _rightTopBtn;
    std::shared_ptr<engine::ui::Widget> _rulePanel;
    std::shared_ptr<engine::ui::ScrollView> _ruleScrollView;
    std::shared_ptr<engine::ui::Text> _ruleText;
    std::shared_ptr<engine::ui::Widget> _approachPanel;
    std::shared_ptr<engine::ui::ScrollView> _approachScrollView;
    std::shared_ptr<engine::ui::Widget> _approachItem;
    std::shared_ptr<engine::ui::ListView> _winList;
    std::shared_ptr<engine::ui::Widget> _winExample;
    std::shared_ptr<engine::Node> _wheel;
    std::shared_ptr<engine::ui::Text> _countText;
    std::shared_ptr<engine::ui::Text> _countTitle;
    std::shared_ptr<engine::ui::Widget> _wanImg;
    std::shared_ptr<engine::ui::Widget> _yiImg;
    std::shared_ptr<engine::ui::ImageView> _luckybagImg;
    std::shared_ptr<engine::ui::ImageView> _costImg;
    std::shared_ptr<engine::ui::TextAtlas> _costNum;
    std::shared_ptr<engine::Node> _outerAni;
    std::shared_ptr<engine::Node> _innerAni;
    std::shared_ptr<engine::Node> _waitingAni;
};

}  // namespace hall
