/*
 * Drives the player's controls around a hand: the ready and change-table buttons, the countdown,
 * and the rebuild of the table after a frame init. Game events come in through registEvent; the
 * handlers read the current state from the cached client and send requests back through it.
 * handleFrameInitComplete is the central entry and, by the game scene, shows either the free-phase
 * buttons or the hand in progress. The ready countdown acts on its own when it runs out, so the
 * steps that end the free phase also stop the clock.
 */
#include "baohuang/views/GameInfoLayer.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "baohuang/models/GameCore.h"
#include "baohuang/models/GameEventEnum.h"
#include "baohuang/models/ViewManager.h"
#include "baohuang/models/VoiceModule.h"
#include "baohuang/models/core/GameDefine.h"
#include "baohuang/models/core/GameShare.h"
#include "baohuang/models/pkui/OutCardView.h"
#include "baohuang/views/CardViewEx.h"
#include "baohuang/views/GameAniLayer.h"
#include "baohuang/views/GameClockNode.h"
#include "baohuang/views/GameTip.h"
#include "baohuang/views/PlayLayerHelpers.h"
#include "baohuang/views/TableLayerContracts.h"
#include "engine/2d/Animation.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/cocostudio/Armature.h"
#include "engine/event/Event.h"
#include "engine/text/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"
#include "native/AppDelegateBase.h"
#include "native/Defines.h"
#include "native/MessageBoxLayer.h"
#include "native/Runtime.h"
#include "native/table/GameTable.h"
#include "native/table/TableUser.h"

namespace baohuang {

using namespace playlayer;

namespace {

constexpr const char* kReadySound = "sound/ready.mp3";
constexpr const char* kEnterSound = "sound/m_enterroom.mp3";

// The sit-down codes by their client text ids.
constexpr int kSitDownTextIds[28] = {0,  43, 44, 45, 46, 40, 41, 28, 47, 29, 42, 26, 38, 37,
                                     27, 48, 49, 39, 36, 35, 34, 31, 30, 50, 51, 33, 32, 52};

}  // namespace

// ---- pure rules

int GameInfoLayer::sitDownTextId(int code) {
    // Code 0 and codes outside the table give 0, which sitDownText reads as no text; code 1 gives
    // 43 and code 27 gives 52.
    return code >= 1 && code <= 27 ? kSitDownTextIds[code] : 0;
}

std::optional<std::string> GameInfoLayer::sitDownText(int code, bool wealthRoom) {
    const int id = sitDownTextId(code);
    if (id == 0) return std::nullopt;
    std::string text = native::Runtime::current() ? native::theConfigMgr().GetClientString(id) : std::string();
    // A store that lacks the text still tells the player why they are sent back.
    if (text.empty()) text = kSitDownFailedText;
    const std::string word = wealthRoom ? "金蛋" : "积分";
    static const std::string kPlaceholder = "$ScoreType$";
    // The search goes on behind the inserted word, so each placeholder is replaced and the
    // inserted text is not scanned again. Outside a wealth room, a placeholder at position 0
    // becomes 积分 and the next search starts right after it.
    for (size_t at = text.find(kPlaceholder); at != std::string::npos; at = text.find(kPlaceholder, at + word.size()))
        text.replace(at, kPlaceholder.size(), word);
    return text;
}

// Works by exact match, not by a rate: 1000 gives 500 while 3000 gives 900, and a base score not
// listed, such as 300, gives 0.
int GameInfoLayer::tableFee(uint32_t baseScore) {
    switch (baseScore) {
        case 200: return 60;
        case 1000: return 500;
        case 3000: return 900;
        case 100: return 100;
        case 500: return 250;
        default: return 0;
    }
}

// Tries single cards from the lowest logic value up and returns the first that CanBeat accepts
// against an empty CardTypeInfo. The sort works on a copy, so CanBeat gets the hand in its own
// order, and cards of equal value are tried in hand order. An empty hand, or one with no accepted
// card, gives no value.
std::optional<uint8_t> GameInfoLayer::lowestLead(const std::vector<uint8_t>& hand) {
    std::vector<uint8_t> singles = hand;
    std::stable_sort(singles.begin(), singles.end(), [](uint8_t a, uint8_t b) {
        return GameLogic::GetCardLogicValue(a) < GameLogic::GetCardLogicValue(b);
    });
    for (uint8_t c : singles) {
        if (GameLogic::CanBeat({c}, hand, true, CardTypeInfo{})) return c;
    }
    return std::nullopt;
}

// ---- construction

void GameInfoLayer::onInit() {
    _client = GameCore::getInstance()->getClient();
    // The first ready countdown is shortened by the time the player has
    // already been at the table; the director's clock only moves forward.
    _init_clock = engine::Director::getInstance()->getTotalTime();
}

void GameInfoLayer::onMemberAsigned() {
    _nodeBtnTable = findWidget<engine::Node>("node_btntable");
    _btnReady = findWidget<engine::ui::Button>("btn_ready");
    _btnChangeTable = findWidget<engine::ui::Button>("btn_changeTable");
    // Both places are read before a method moves a button; showReadyBtn uses _changeTablePos to
    // undo the shift made by onBtnReadyClick.
    _readyPos = _btnReady->getPosition();
    _changeTablePos = _btnChangeTable->getPosition();
    _btnChat = findWidget<engine::ui::Button>("btn_chat");
    _btnVoice = findWidget<engine::ui::Button>("btn_voice");
    _nodeOutCard = findWidget<engine::Node>("node_outcard");
    _btnOutCard = findWidget<engine::ui::Button>("btn_outcard");
    _btnTip = findWidget<engine::ui::Button>("btn_tip");
    _btnNoOut = findWidget<engine::ui::Button>("btn_noout");
    btn_noOut_posx = _btnNoOut->getPositionX();
    _scorePlate = findWidget<engine::ui::ImageView>("jifenpai_new");
    _textDifeng = findWidget<engine::ui::Text>("text_difeng");
    _imgNoBigger = findWidget<engine::ui::ImageView>("img_noBigger");
    _textTime = findWidget<engine::ui::Text>("text_time");
    _barCell = findWidget<engine::ui::LoadingBar>("bar_cell");
    for (int v = 0; v < 5; ++v) {
        img_pass[v] = findWidget<engine::ui::ImageView>("img_pass" + std::to_string(v));
        // These are starting places for the played cards; setHandCardLayout overwrites them where
        // the seat layer has its own panels.
        pos_outcardview[v] = findWidget<engine::Node>("Panel_outcard_" + std::to_string(v))->getPosition();
    }
    VoiceModule::initModule();
    _aniLayer = GameAniLayer::create();
    addChild(_aniLayer);
    auto* armatures = engine::cocostudio::ArmatureDataManager::getInstance();
    // If the animation file cannot be loaded, _ani_changeTb stays null; onBtnChangeTableClick
    // tests for that and changes the table without it.
    if (armatures->addArmatureFileInfo(kChangeTableAnimation)) {
        _ani_changeTb = engine::cocostudio::Armature::create("lodingMatchTable");
    }
    if (_ani_changeTb) {
        const auto win = winSize();
        _ani_changeTb->setPosition({win.width / 2, win.height / 2});
        _ani_changeTb->setVisible(false);
        addChild(_ani_changeTb, 999);
    }
}

std::weak_ptr<GameInfoLayer> GameInfoLayer::weakSelf() {
    return std::static_pointer_cast<GameInfoLayer>(shared_from_this());
}

void GameInfoLayer::onLinkBtnCallBack() {
    auto weak = weakSelf();
    // One adapter for the plain click handlers. It holds the layer weakly, since the layer holds
    // the widgets that keep these listeners.
    auto wire = [weak](const std::shared_ptr<engine::ui::Widget>& w, void (GameInfoLayer::*fn)()) {
        w->addClickEventListener([weak, fn](engine::ui::Widget*) {
            if (auto self = weak.lock()) ((*self).*fn)();
        });
    };
    wire(_btnReady, &GameInfoLayer::onBtnReadyClick);
    wire(_btnChangeTable, &GameInfoLayer::onBtnChangeTableClick);
    wire(_btnChat, &GameInfoLayer::onBtnChatClick);
    wire(_btnOutCard, &GameInfoLayer::onBtnOutCardClick);
    wire(_btnTip, &GameInfoLayer::onBtnTipClick);
    wire(_btnNoOut, &GameInfoLayer::onBtnNoOutClick);
    _imgNoBigger->setTouchEnabled(true);
    wire(_imgNoBigger, &GameInfoLayer::onNoBiggerClick);
    _btnVoice->addTouchEventListener([weak](engine::ui::Widget*, engine::ui::Widget::TouchEventType type) {
        if (auto self = weak.lock()) self->onVoiceTouch(static_cast<int>(type));
    });
}

void GameInfoLayer::onNodeLoaded() {
    for (const auto& b : {_btnOutCard, _btnTip, _btnNoOut}) b->setLocalZOrder(999);
    show(_btnOutCard, false);
    enable(_btnOutCard, false);
    show(_btnTip, false);
    show(_btnNoOut, false);
    show(_btnVoice, false);
    _textDifeng->setString("0");
    show(_imgNoBigger, false);
    // stopClock and startReadyClock rely on _clock, so it has to exist before the first game event
    // is handled.
    _clock = GameClockNode::create();
    _clock->setName("turn_clock");
    _clock->setVisible(false);
    addChild(_clock, 999);
    resetOutCardNodePosForThree();
    clearAllPass();
    updateTimeAndBattery();
}

// A panel the layout lacks leaves its earlier position in place. A null layout drops the old one,
// and cardsParent then falls back to the layer's own panel.
void GameInfoLayer::setHandCardLayout(const std::shared_ptr<engine::Node>& layout) {
    _handcard_layout = layout;
    if (!layout) return;
    for (int v = 0; v < 5; ++v) {
        if (auto p = layout->seekByName("Panel_outcard" + std::to_string(v))) pos_outcardview[v] = p->getPosition();
    }
}

std::shared_ptr<engine::Node> GameInfoLayer::cardsParent() {
    if (_handcard_layout) return _handcard_layout;
    // Without a seat layer the cards still lie behind every control, so a
    // touch on a button never reaches the hand first.
    if (!_ownCardsPanel) {
        _ownCardsPanel = engine::Node::create();
        _ownCardsPanel->setName("own_hand_panel");
        addChild(_ownCardsPanel, -1);
    }
    return _ownCardsPanel;
}

void GameInfoLayer::onEnter() {
    CCSLayerLoaderBase::onEnter();
}

void GameInfoLayer::onExit() {
    CCSLayerLoaderBase::onExit();
}

void GameInfoLayer::registEvent() {
    // Listeners are bound to the layer and end with it; a second entry of
    // the stage must not double them.
    static constexpr const char* kListening = "GameInfoLayer.listening";
    // The marker child outlasts unregistEvent, as do the listeners, so a later entry finds it and
    // skips this block. The view entry and the timer sit outside the block because unregistEvent
    // does take those away.
    if (getChildByName(kListening) == nullptr) {
        auto mark = engine::Node::create();
        mark->setName(kListening);
        addChild(mark);
        using L = GameInfoLayer;
        addEvent(GameEvents::E_GAME_INIT, this, &L::handleFrameInitComplete);
        addEvent(GameEvents::E_EVENT_USER_SITDOWN, this, &L::onUserSitDown);
        addEvent(GameEvents::E_EVENT_KICKED_BY_SYS, this, &L::onKickedBySys);
        addEvent(GameEvents::E_GAME_USER_COME, this, &L::onUserCome);
        addEvent(GameEvents::E_GAME_USER_READY, this, &L::onUserReady);
        addEvent(GameEvents::E_GAME_START, this, &L::onGameStart);
        addEvent(GameEvents::E_DENG_JI, this, &L::onDengJi);
        addEvent(GameEvents::E_GAME_RESULT, this, &L::onGameResult);
        addEvent(VoiceModule::Event, this, &L::onVoiceEvent);
        addEvent(GameEvents::E_GAMEPLAY, this, &L::onGamePlay);
        addEvent(GameEvents::E_OUTCARD, this, &L::onOutCard);
        addEvent(GameEvents::E_PASS, this, &L::onPass);
        addEvent(GameEvents::E_TUOGUAN, this, &L::onTuoGuan);
        addEvent(GameEvents::E_SELECTED_CARD, this, &L::onSelectedCard);
        addEvent(GameEvents::E_EVENT_AUTO, this, &L::onEventAutoPosted);
    }
    ViewManager::getInstance()->setView(ViewKey::GAME_INFO, shared_from_this());
    // The exit hook stops the time entry; each entry of the stage starts it.
    auto weak = weakSelf();
    schedule(
        [weak](float) {
            if (auto self = weak.lock()) self->updateTimeAndBattery();
        },
        1.0f, kTimeKey);
}

void GameInfoLayer::unregistEvent() {
    ViewManager::getInstance()->setView(ViewKey::GAME_INFO, nullptr);
    unschedule(kDealKey);
    unschedule(kTimeKey);
}

// ---- helpers

int GameInfoLayer::myChair() const {
    // kNone stands for no client or no own user; code that looks up a hand by this number checks
    // isChair first.
    const auto me = _client ? _client->GetMyself() : nullptr;
    return me ? me->GetChairId() : kNone;
}

bool GameInfoLayer::myTuoGuan() const {
    const int me = myChair();
    // isChair comes first: a missing client yields kNone, and the short circuit then keeps _client
    // from being used.
    return isChair(me) && _client->GetTuoGuan(me);
}

std::vector<std::vector<uint8_t>> GameInfoLayer::hints(const CardTypeInfo& against) const {
    std::vector<std::vector<uint8_t>> out;
    const int me = myChair();
    if (!isChair(me)) return out;
    GameLogic::PromptOutCard(_client->GetHandCards(me), against, out);
    return out;
}

void GameInfoLayer::playClick() {
    play(kButtonSound);
}

void GameInfoLayer::stopClock() {
    // closeTimer changes visibility only while a countdown runs, so the next line covers an idle
    // clock. It also drops the timeout callback, so a stopped ready countdown no longer stands the
    // player up.
    _clock->closeTimer(true);
    _clock->setVisible(false);
}

// Running out calls SendSafeStandUp, so this countdown must be stopped once the player is ready or
// the free phase ends.
void GameInfoLayer::startReadyClock(int seconds) {
    const float y = _nodeBtnTable->getPositionY();
    _clock->setPosition({winSize().width / 2, y});
    std::weak_ptr<GameClient> client = _client;
    _clock->startTimer(seconds, [client] {
        if (auto c = client.lock()) c->SendSafeStandUp();
    });
}

void GameInfoLayer::hideResultLayer() {
    if (auto result = ViewManager::getInstance()->getView(ViewKey::GAME_RESULT)) result->setVisible(false);
}

void GameInfoLayer::showMyHand() {
    // A new hand makes the hints of the old one meaningless.
    _nClickPromptCnt = 0;
    const int me = myChair();
    if (!_handCardView || !isChair(me)) return;
    _handCardView->setCards(_client->GetHandCards(me), kHandSheet);
    _handCardView->setVisible(true);
    _handCardView->setPosition({winSize().width / 2, kHandOffsetY});
}

// ---- free phase

void GameInfoLayer::showReadyBtn() {
    const auto me = _client ? _client->GetMyself() : nullptr;
    // The buttons belong to a free table that the player is not in the middle of leaving;
    // otherwise both are hidden and the countdown stops at the end of the method.
    if (_client && _client->GetGameScene() == GameShare::GAME_SCENE_FREE && !_client->getIsChangeTable() &&
        _client->GetTable()) {
        const bool ready = me && me->InReady();
        const bool box = _client->GetBoxMode();
        show(_btnReady, !ready);
        show(_btnChangeTable, !box);
        if (!ready) {
            _btnChangeTable->setPosition(_changeTablePos);
            int seconds = _client->GetReadyTime();
            if (_init_clock) {
                const double stayed = engine::Director::getInstance()->getTotalTime() - *_init_clock;
                // With a ready time of 20 and 7.8 s already spent, 20 - 7 leaves 13, and the
                // result never falls below kFirstReadyMinimum. The reset below makes this a
                // one-time cut, so later countdowns get the full time.
                seconds = std::max(kFirstReadyMinimum, seconds - static_cast<int>(std::floor(stayed)));
                _init_clock.reset();
            }
            startReadyClock(seconds);
        }
        // This comes after the block above because that may have started the countdown: in box
        // mode it is stopped again, so waiting does not stand the player up.
        if (box) {
            stopClock();
            // The button's x counts from its node, so the node's x is taken off the screen centre:
            // a width of 1280 and a node at 500 give 140.
            _btnReady->setPositionX(winSize().width / 2 - _nodeBtnTable->getPositionX());
            show(_btnVoice, true);
        }
        return;
    }
    show(_btnReady, false);
    show(_btnChangeTable, false);
    stopClock();
}

void GameInfoLayer::onBtnReadyClick() {
    _scorePlate->loadTexture(kScorePlate);
    if (_client) _client->SendGetReady();
    show(_btnReady, false);
    // With the ready button gone, the change-table button moves to its node's origin in x until
    // showReadyBtn puts it back.
    _btnChangeTable->setPositionX(0);
    stopClock();
    hideResultLayer();
    postEvent(GameEvents::E_HIDE_END_CARD);
}

void GameInfoLayer::onUserReady(engine::EventCustom* e) {
    const auto* user = e->getUserDataAs<UserPayload>();
    if (!user || !*user || !isChair((*user)->GetChairId())) return;
    play(kReadySound);
    // The sound plays for each seated player, but the buttons and clock change for the own chair
    // alone. These steps repeat those of onBtnReadyClick, which is harmless after a click and
    // covers a ready state that came about without one.
    if ((*user)->GetChairId() != myChair()) return;
    show(_btnReady, false);
    _btnChangeTable->setPositionX(0);
    stopClock();
}

void GameInfoLayer::onBtnChangeTableClick() {
    playClick();
    const auto me = _client ? _client->GetMyself() : nullptr;
    if (!_client || (me && me->GetUserState() == native::TableUser::US_PLAY)) return;
    show(_btnChangeTable, false);
    show(_btnReady, false);
    stopClock();
    // Keeps showReadyBtn from bringing the buttons back during the change; handleFrameInitComplete
    // clears the flag.
    _client->setIsChangeTable(true);
    hideResultLayer();
    if (_ani_changeTb) {
        _ani_changeTb->setVisible(true);
        _ani_changeTb->getAnimation()->playWithIndex(0);
    }
    postEvent(GameEvents::E_HIDE_END_CARD);
    auto weak = weakSelf();
    // The seat request waits for kChangeTableDelay. It goes through the scene view if that offers
    // requestSeat, otherwise straight to the room session with INVALID_CHAIR_ID for both numbers;
    // with neither at hand, nothing is sent.
    runAction(engine::Sequence::create(engine::DelayTime::create(kChangeTableDelay), engine::CallFunc::create([weak] {
                                           if (!weak.lock()) return;
                                           if (auto scene = std::dynamic_pointer_cast<SeatRequestContract>(
                                                   ViewManager::getInstance()->getView(ViewKey::GAME_SCENE))) {
                                               scene->requestSeat();
                                           } else if (auto s = native::theGameAppRuntime().GetRoomSession()) {
                                               s->SendSitdown(native::GameTable::INVALID_CHAIR_ID,
                                                              native::GameTable::INVALID_CHAIR_ID, "");
                                           }
                                       })));
}

void GameInfoLayer::onBtnChatClick() {
    playClick();
    auto chat = std::dynamic_pointer_cast<ChatLayerContract>(ViewManager::getInstance()->getView(ViewKey::GAME_CHAT));
    if (chat) chat->showChatLayer();
}

void GameInfoLayer::onUserSitDown(engine::EventCustom* e) {
    show(_ani_changeTb, false);
    const auto* payload = e->getUserDataAs<SitDownPayload>();
    // A missing payload becomes -1, which takes the refusal path with the general text.
    const int code = payload ? payload->code : -1;
    if (code == 0) {
        // Being seated draws nothing yet; the table is built when E_GAME_INIT reaches
        // handleFrameInitComplete.
        if (_client) _client->sendInit();
        return;
    }
    const bool wealth = roomScoreType() == native::ScoreType::WEALTH;
    // A code without a text of its own still leaves the player nowhere to
    // play: the general failure, and back to the hall.
    const std::string text = sitDownText(code, wealth).value_or(kSitDownFailedText);
    engine::cclog("GameInfoLayer: sit-down refused with code " + std::to_string(code));
    auto box = native::MessageBoxLayer::create(text, native::MSGBOX_TYPE_OK, [](native::MessageBoxLayer&) {
        GameCore::getInstance()->deletIntance();
    });
    // The box goes on the running scene and not on this layer; pressing its button calls
    // deletIntance on the game core.
    if (auto running = engine::Director::getInstance()->getRunningScene()) {
        running->addChild(box, native::MessageBoxLayer::SHOW_Z_ORDER);
    }
}

void GameInfoLayer::onKickedBySys(engine::EventCustom*) {
    auto core = GameCore::getInstance();
    if (core->isKickedBySystem() && core->resultId() == GameDefine::KICKED_OUT_TABLE_LESSTHANROOMMINSCORE) {
        show(_btnReady, false);
        show(_btnChangeTable, false);
    }
}

void GameInfoLayer::onUserCome(engine::EventCustom*) {
    play(kEnterSound);
}

// ---- rebuild after a frame init

void GameInfoLayer::handleFrameInitComplete(engine::EventCustom*) {
    if (!_client) return;
    _scorePlate->loadTexture(kScorePlate);
    stopClock();
    // Must come before showReadyBtn, which hides the buttons for as long as this flag is set.
    _client->setIsChangeTable(false);
    show(_ani_changeTb, false);
    const int scene = _client->GetGameScene();
    if (scene == GameShare::GAME_SCENE_FREE) {
        showReadyBtn();
        if (_handCardView) {
            _handCardView->setVisible(false);
            _handCardView->setTouchEnabled(false);
        }
        for (const auto& row : _outCardViews) show(row, false);
        clearAllPass();
        return;
    }
    // Scenes outside this range leave the cards and buttons as they were, though the score plate,
    // clock and change flag have been reset by now.
    if (scene < GameShare::GAME_SCENE_ASCEND || scene > GameShare::GAME_SCENE_OUT_CARD) return;
    show(_btnReady, false);
    show(_btnChangeTable, false);
    stopClock();
    if (_client->GetBoxMode()) show(_btnVoice, true);
    // showMyHand draws nothing while _handCardView is null, so the views have to come first.
    createAllViews();
    _textDifeng->setString(std::to_string(_client->GetBaseScore()));
    showMyHand();
    // In the out-card scene the restored turn schedules its own step.
    if (myTuoGuan() && scene != GameShare::GAME_SCENE_OUT_CARD) DelegateOutCard();
    clearAllPass();
    if (scene == GameShare::GAME_SCENE_OUT_CARD) restoreOutCardScene();
}

// The order matters: the last played cards are laid out for the five chairs, then the turn is
// restored with the time the client says is left, and rows that should not show are taken away at
// the end.
void GameInfoLayer::restoreOutCardScene() {
    for (int chair = 0; chair < 5; ++chair) {
        const int view = _client->chairToView(chair);
        clearOutCardUI(view);
        const auto cards = _client->GetOutCards(chair);
        if (!cards.empty() && view >= 0 && view < 5 && _outCardViews[view]) {
            _outCardViews[view]->clearCards();
            _outCardViews[view]->setCards(cards);
            _outCardViews[view]->setVisible(true);
        }
    }
    const int cur = _client->GetCurChairId();
    const int left = _client->GetLeftTime();
    if (isChair(cur) && cur == myChair()) {
        OutCardTimeRest(left);
        adjustOptBtns();
    } else {
        NotOutCardTime();
        if (isChair(cur)) otherOutCard(_client->chairToView(cur), left);
    }
    // Runs after the loop that filled the rows, so the player on turn does not keep showing the
    // cards played before.
    if (isChair(cur)) clearOutCardUI(_client->chairToView(cur));
    const int me = myChair();
    // View 0 is the own seat, and an empty hand there hides its row. The loop below applies the
    // same rule to the five chairs by their card counts.
    if (isChair(me) && _client->GetHandCards(me).empty()) show(_outCardViews[0], false);
    for (int chair = 0; chair < 5; ++chair) {
        if (_client->GetHandCardCount(chair) == 0) {
            const int view = _client->chairToView(chair);
            if (view >= 0 && view < 5) show(_outCardViews[view], false);
        }
    }
}

}  // namespace baohuang

// The factory ignores its arguments and returns a new layer.
VESK_REGISTER_MODULE("baohuang.views.GameInfoLayer", engine::Node,
                     [](const engine::ModuleArgs&) { return baohuang::GameInfoLayer::create(); });
