#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "baohuang/models/core/GameLogic.h"
#include "baohuang/views/CCSLayerLoaderBase.h"
#include "engine/base/Types.h"

namespace engine {
class EventCustom;
namespace cocostudio {
class Armature;
}
namespace ui {
class Button;
class ImageView;
class LoadingBar;
class Text;
}  // namespace ui
}  // namespace engine

namespace baohuang {

class CardViewEx;
class GameAniLayer;
class GameClient;
class GameClockNode;
class GameTipsNode;
class OutCardView;

// The table's play layer (module "baohuang.views.GameInfoLayer"): ready and
// change table between rounds, the deal, the five played rows and pass
// images, the turn controls with their clocks, hints and auto-play, the time
// and battery, and the voice button of a box table. It owns the user's hand
// and the rows, which it places in the seat layer's hand panel when the
// table scene hands one over.
class GameInfoLayer : public CCSLayerLoaderBase {
public:
    using LoaderParent = CCSLayerLoaderBase;
    static constexpr const char* RESOURCE_FILENAME = "baohuang/ui/GameMainLayer.csb";
    static constexpr const char* kHandSheet = "baohuang/images/card/card-52801.plist";
    static constexpr const char* kScorePlate = "baohuang/images/jiatu/jifenpai_old.png";
    static constexpr const char* kChangeTableAnimation = "animation/lodingMatchTable.json";
    static constexpr float kHandOffsetY = 80;
    static constexpr float kDealInterval = 0.1f;
    static constexpr float kChangeTableDelay = 0.6f;
    static constexpr float kAutoPlayDelay = 3;
    static constexpr int kNoBiggerTime = 5;
    static constexpr int kFirstReadyMinimum = 3;
    static constexpr int kWarnAtCards = 10;
    static constexpr int kAutoPlayTag = 0x5a17;
    static constexpr int kNoBiggerFadeTag = 0x5a18;
    static constexpr float kTwoButtonShift = 150;
    static constexpr const char* kVoiceHint = "手指拖动到屏幕空白处取消语音发送!";

    static std::shared_ptr<GameInfoLayer> create() { return CCSLayerLoaderBase::create<GameInfoLayer>(); }
    const char* getTypeName() const override { return "GameInfoLayer"; }

    void setHandCardLayout(const std::shared_ptr<engine::Node>& layout);

    // Free phase.
    void showReadyBtn();
    void onBtnReadyClick();
    void onBtnChangeTableClick();
    void onBtnChatClick();

    // Round.
    void onDisCard();
    void createAllViews();
    void clearAllViews();
    void createOutCardViews();
    void createNewHandCardView();
    void clearOutCardUI(int view);
    void showPass(int view);
    void clearAllPass();
    void resetOutCardNodePosForThree();
    void resetOutCardNodePosForTwo();

    // Turn controls.
    void OutCardTime();
    void OutCardTimeRest(int left);
    void NotOutCardTime();
    void adjustOptBtns();
    void judgeOutCardBtnEnable();
    bool isBigHandCards() const;
    void DelegateOutCard();
    void onEventAuto();
    void otherOutCard(int view, int left);
    int getWaitOutCardTime() const;
    void onBtnOutCardClick();
    void onBtnTipClick();
    void onBtnNoOutClick();
    void onNoBiggerClick();

    // The text of a sit-down refusal (codes 1..27), "$ScoreType$" filled;
    // nothing for another code.
    static std::optional<std::string> sitDownText(int code, bool wealthRoom);
    // The client text id of a sit-down code, 0 for none.
    static int sitDownTextId(int code);
    // The table fee of a base score in a wealth room; 0 for none.
    static int tableFee(uint32_t baseScore);
    // The lowest single card the rules let the user lead from the hand.
    static std::optional<uint8_t> lowestLead(const std::vector<uint8_t>& hand);

    // For the tests and the table scene.
    const std::shared_ptr<CardViewEx>& handCardView() const { return _handCardView; }
    const std::shared_ptr<OutCardView>& outCardView(int view) const { return _outCardViews.at(view); }
    const std::shared_ptr<GameClockNode>& clock() const { return _clock; }
    const std::shared_ptr<engine::ui::ImageView>& passImage(int view) const { return img_pass.at(view); }
    const std::shared_ptr<GameAniLayer>& aniLayer() const { return _aniLayer; }
    engine::Vec2 rowPoint(int view) const { return pos_outcardview.at(view); }
    int promptCount() const { return _nClickPromptCnt; }
    bool isOutCardTime() const { return _isOutCardTime; }

    void onEnter() override;
    void onExit() override;

protected:
    GameInfoLayer() = default;
    friend class CCSLayerLoaderBase;

    void onInit() override;
    void onMemberAsigned() override;
    void onLinkBtnCallBack() override;
    void onNodeLoaded() override;
    void registEvent() override;
    void unregistEvent() override;

private:
    void handleFrameInitComplete(engine::EventCustom* e);
    void onUserSitDown(engine::EventCustom* e);
    void onKickedBySys(engine::EventCustom* e);
    void onUserCome(engine::EventCustom* e);
    void onUserReady(engine::EventCustom* e);
    void onGameStart(engine::EventCustom* e);
    void onDengJi(engine::EventCustom* e);
    void onGameResult(engine::EventCustom* e);
    void onVoiceEvent(engine::EventCustom* e);
    void onGamePlay(engine::EventCustom* e);
    void onOutCard(engine::EventCustom* e);
    void onPass(engine::EventCustom* e);
    void onTuoGuan(engine::EventCustom* e);
    void onSelectedCard(engine::EventCustom* e);
    void onEventAutoPosted(engine::EventCustom* e);

    void restoreOutCardScene();
    void showMyHand();
    void startReadyClock(int seconds);
    void stopClock();
    void hideResultLayer();
    void updateTimeAndBattery();
    void onVoiceTouch(int phase);
    void showShortTip(const std::string& text, float y);
    void playClick();
    int myChair() const;
    bool myTuoGuan() const;
    std::vector<std::vector<uint8_t>> hints(const CardTypeInfo& against) const;
    std::shared_ptr<engine::Node> cardsParent();
    void cancelAutoPlaySteps();
    // The tip, out and pass buttons of a turn; on a free lead, no pass.
    void showTurnControls();
    void showFreeLeadControls();
    void placeTurnClock();
    // The one start of the user's turn: fresh (the scene's turn time) or
    // restored after a frame init (the seconds left).
    void startTurn(std::optional<int> restoredLeft);
    // After a play or a pass: the row and pass image of the seat on turn
    // hide, and its turn starts (mine) or its clock runs.
    void handTurnTo(int chair);
    std::weak_ptr<GameInfoLayer> weakSelf();

    std::shared_ptr<GameClient> _client;
    std::shared_ptr<engine::Node> _handcard_layout;
    std::shared_ptr<engine::Node> _ownCardsPanel;
    std::shared_ptr<CardViewEx> _handCardView;
    std::array<std::shared_ptr<OutCardView>, 5> _outCardViews{};
    std::array<engine::Vec2, 5> pos_outcardview{};
    std::array<std::shared_ptr<engine::ui::ImageView>, 5> img_pass{};
    std::shared_ptr<GameClockNode> _clock;
    std::optional<double> _init_clock;
    std::vector<uint8_t> _dealCards;
    size_t _dealShown = 0;
    bool _dealing = false;
    std::shared_ptr<engine::cocostudio::Armature> _ani_changeTb;
    std::shared_ptr<GameAniLayer> _aniLayer;
    std::shared_ptr<GameTipsNode> _voiceTips;
    std::shared_ptr<engine::Node> _playRecordAnimNode;
    bool _isOutCardTime = false;
    int _nClickPromptCnt = 0;
    std::array<bool, 5> _is_card_min_10{};
    float btn_noOut_posx = 0;

    std::shared_ptr<engine::Node> _nodeBtnTable;
    std::shared_ptr<engine::ui::Button> _btnReady;
    std::shared_ptr<engine::ui::Button> _btnChangeTable;
    engine::Vec2 _readyPos, _changeTablePos;
    std::shared_ptr<engine::ui::Button> _btnChat;
    std::shared_ptr<engine::ui::Button> _btnVoice;
    std::shared_ptr<engine::Node> _nodeOutCard;
    std::shared_ptr<engine::ui::Button> _btnOutCard;
    std::shared_ptr<engine::ui::Button> _btnTip;
    std::shared_ptr<engine::ui::Button> _btnNoOut;
    std::shared_ptr<engine::ui::ImageView> _scorePlate;
    std::shared_ptr<engine::ui::Text> _textDifeng;
    std::shared_ptr<engine::ui::ImageView> _imgNoBigger;
    std::shared_ptr<engine::ui::Text> _textTime;
    std::shared_ptr<engine::ui::LoadingBar> _barCell;
};

}  // namespace baohuang
