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
#include "baohuang/views/GameScene.h"
#include "baohuang/views/GameTip.h"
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
#include "hall/uibehave_3/ui/ToastLayer.h"
#include "native/AppDelegateBase.h"
#include "native/Defines.h"
#include "native/MessageBoxLayer.h"
#include "native/Runtime.h"
#include "native/table/GameTable.h"
#include "native/table/TableUser.h"

namespace baohuang {

namespace {

constexpr int kNone = GameClient::INVALID_CHAIR;
constexpr const char* kDealKey = "deal";
constexpr const char* kTimeKey = "time_battery";
constexpr const char* kButtonSound = "sound/button.mp3";
constexpr const char* kReadySound = "sound/ready.mp3";
constexpr const char* kEnterSound = "sound/m_enterroom.mp3";
constexpr const char* kDealSound = "sound/assigncard.mp3";
constexpr const char* kShootSound = "sound/card_shoot.mp3";
constexpr const char* kWarningSound = "sound/warning.mp3";
constexpr const char* kPassSounds[] = {"sound/m_pass_buyao.mp3", "sound/m_pass_guo.mp3", "sound/m_pass_nor.mp3",
                                       "sound/m_pass_ybq.mp3"};
constexpr const char* kVoiceSheet = "baohuang/images/voice/GameVoice.plist";

int roomScoreType() {
    const auto session = native::theGameAppRuntime().GetRoomSession();
    const auto room = session ? session->GetGameRoom() : nullptr;
    return room ? room->GetScoreType() : 0;
}

bool isChair(int chair) {
    return chair >= 0 && chair < 5;
}

void play(const char* sound) {
    engine::AudioEngine::getInstance().playEffect(sound);
}

engine::Size winSize() {
    return engine::Director::getInstance()->getWinSize();
}

void show(const std::shared_ptr<engine::Node>& n, bool on) {
    if (n) n->setVisible(on);
}

void enable(const std::shared_ptr<engine::ui::Button>& b, bool on) {
    if (!b) return;
    b->setEnabled(on);
    b->setBright(on);
}

// The sit-down codes by their client text ids.
constexpr int kSitDownTextIds[28] = {0,  43, 44, 45, 46, 40, 41, 28, 47, 29, 42, 26, 38, 37,
                                     27, 48, 49, 39, 36, 35, 34, 31, 30, 50, 51, 33, 32, 52};

}  // namespace

// ---- pure rules

int GameInfoLayer::sitDownTextId(int code) {
    return code >= 1 && code <= 27 ? kSitDownTextIds[code] : 0;
}

std::optional<std::string> GameInfoLayer::sitDownText(int code, bool wealthRoom) {
    const int id = sitDownTextId(code);
    if (id == 0) return std::nullopt;
    std::string text = native::Runtime::current() ? native::theConfigMgr().GetClientString(id) : std::string();
    // A store that lacks the text still tells the player why they are sent back.
    if (text.empty()) text = GameScene::kSitDownFailed;
    const std::string word = wealthRoom ? "金蛋" : "积分";
    static const std::string kPlaceholder = "$ScoreType$";
    for (size_t at = text.find(kPlaceholder); at != std::string::npos; at = text.find(kPlaceholder, at + word.size()))
        text.replace(at, kPlaceholder.size(), word);
    return text;
}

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
    _nodeBtnTable = m_rootNode ? m_rootNode->seekByName("node_btntable") : nullptr;
    _btnReady = findWidget<engine::ui::Button>("btn_ready");
    _btnChangeTable = findWidget<engine::ui::Button>("btn_changeTable");
    if (_btnReady) _readyPos = _btnReady->getPosition();
    if (_btnChangeTable) _changeTablePos = _btnChangeTable->getPosition();
    _btnChat = findWidget<engine::ui::Button>("btn_chat");
    _btnVoice = findWidget<engine::ui::Button>("btn_voice");
    _nodeOutCard = m_rootNode ? m_rootNode->seekByName("node_outcard") : nullptr;
    _btnOutCard = findWidget<engine::ui::Button>("btn_outcard");
    _btnTip = findWidget<engine::ui::Button>("btn_tip");
    _btnNoOut = findWidget<engine::ui::Button>("btn_noout");
    if (_btnNoOut) btn_noOut_posx = _btnNoOut->getPositionX();
    _scorePlate = findWidget<engine::ui::ImageView>("jifenpai_new");
    _textDifeng = findWidget<engine::ui::Text>("text_difeng");
    _imgNoBigger = findWidget<engine::ui::ImageView>("img_noBigger");
    _textTime = findWidget<engine::ui::Text>("text_time");
    _barCell = findWidget<engine::ui::LoadingBar>("bar_cell");
    for (int v = 0; v < 5; ++v) {
        img_pass[v] = findWidget<engine::ui::ImageView>("img_pass" + std::to_string(v));
        if (auto p = m_rootNode ? m_rootNode->seekByName("Panel_outcard_" + std::to_string(v)) : nullptr) {
            pos_outcardview[v] = p->getPosition();
        }
    }
    VoiceModule::initModule();
    _aniLayer = GameAniLayer::create();
    if (_aniLayer) addChild(_aniLayer);
    auto* armatures = engine::cocostudio::ArmatureDataManager::getInstance();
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
    auto wire = [weak](const std::shared_ptr<engine::ui::Widget>& w, void (GameInfoLayer::*fn)()) {
        if (!w) return;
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
    if (_imgNoBigger) {
        _imgNoBigger->setTouchEnabled(true);
        wire(_imgNoBigger, &GameInfoLayer::onNoBiggerClick);
    }
    if (_btnVoice) {
        _btnVoice->addTouchEventListener([weak](engine::ui::Widget*, engine::ui::Widget::TouchEventType type) {
            if (auto self = weak.lock()) self->onVoiceTouch(static_cast<int>(type));
        });
    }
}

void GameInfoLayer::onNodeLoaded() {
    for (const auto& b : {_btnOutCard, _btnTip, _btnNoOut}) {
        if (b) b->setLocalZOrder(999);
    }
    show(_btnOutCard, false);
    enable(_btnOutCard, false);
    show(_btnTip, false);
    show(_btnNoOut, false);
    show(_btnVoice, false);
    if (_textDifeng) _textDifeng->setString("0");
    show(_imgNoBigger, false);
    _clock = GameClockNode::create();
    _clock->setName("turn_clock");
    _clock->setVisible(false);
    addChild(_clock, 999);
    resetOutCardNodePosForThree();
    clearAllPass();
    updateTimeAndBattery();
}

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
    const auto me = _client ? _client->GetMyself() : nullptr;
    return me ? me->GetChairId() : kNone;
}

bool GameInfoLayer::myTuoGuan() const {
    const int me = myChair();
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
    if (!_clock) return;
    _clock->closeTimer(true);
    _clock->setVisible(false);
}

void GameInfoLayer::startReadyClock(int seconds) {
    if (!_clock) return;
    const float y = _nodeBtnTable ? _nodeBtnTable->getPositionY() : winSize().height / 2;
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
    if (_client && _client->GetGameScene() == GameShare::GAME_SCENE_FREE && !_client->getIsChangeTable() &&
        _client->GetTable()) {
        const bool ready = me && me->InReady();
        const bool box = _client->GetBoxMode();
        show(_btnReady, !ready);
        show(_btnChangeTable, !box);
        if (!ready) {
            if (_btnChangeTable) _btnChangeTable->setPosition(_changeTablePos);
            int seconds = _client->GetReadyTime();
            if (_init_clock) {
                const double stayed = engine::Director::getInstance()->getTotalTime() - *_init_clock;
                seconds = std::max(kFirstReadyMinimum, seconds - static_cast<int>(std::floor(stayed)));
                _init_clock.reset();
            }
            startReadyClock(seconds);
        }
        if (box) {
            stopClock();
            if (_btnReady) {
                const float groupX = _nodeBtnTable ? _nodeBtnTable->getPositionX() : 0;
                _btnReady->setPositionX(winSize().width / 2 - groupX);
            }
            show(_btnVoice, true);
        }
        return;
    }
    show(_btnReady, false);
    show(_btnChangeTable, false);
    stopClock();
}

void GameInfoLayer::onBtnReadyClick() {
    if (_scorePlate) _scorePlate->loadTexture(kScorePlate);
    if (_client) _client->SendGetReady();
    show(_btnReady, false);
    if (_btnChangeTable) _btnChangeTable->setPositionX(0);
    stopClock();
    hideResultLayer();
    postEvent(GameEvents::E_HIDE_END_CARD);
}

void GameInfoLayer::onUserReady(engine::EventCustom* e) {
    const auto* user = e->getUserDataAs<UserPayload>();
    if (!user || !*user || !isChair((*user)->GetChairId())) return;
    play(kReadySound);
    if ((*user)->GetChairId() != myChair()) return;
    show(_btnReady, false);
    if (_btnChangeTable) _btnChangeTable->setPositionX(0);
    stopClock();
}

void GameInfoLayer::onBtnChangeTableClick() {
    playClick();
    const auto me = _client ? _client->GetMyself() : nullptr;
    if (!_client || (me && me->GetUserState() == native::TableUser::US_PLAY)) return;
    show(_btnChangeTable, false);
    show(_btnReady, false);
    stopClock();
    _client->setIsChangeTable(true);
    hideResultLayer();
    if (_ani_changeTb) {
        _ani_changeTb->setVisible(true);
        _ani_changeTb->getAnimation()->playWithIndex(0);
    }
    postEvent(GameEvents::E_HIDE_END_CARD);
    auto weak = weakSelf();
    runAction(engine::Sequence::create(engine::DelayTime::create(kChangeTableDelay), engine::CallFunc::create([weak] {
                                           if (!weak.lock()) return;
                                           if (auto scene = ViewManager::getInstance()->getView<GameScene>(
                                                   ViewKey::GAME_SCENE)) {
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
    const int code = payload ? payload->code : -1;
    if (code == 0) {
        if (_client) _client->sendInit();
        return;
    }
    const bool wealth = roomScoreType() == native::ScoreType::WEALTH;
    // A code without a text of its own still leaves the player nowhere to
    // play: the general failure, and back to the hall.
    const std::string text = sitDownText(code, wealth).value_or(GameScene::kSitDownFailed);
    engine::cclog("GameInfoLayer: sit-down refused with code " + std::to_string(code));
    auto box = native::MessageBoxLayer::create(text, native::MSGBOX_TYPE_OK, [](native::MessageBoxLayer&) {
        GameCore::getInstance()->deletIntance();
    });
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

// ---- round

void GameInfoLayer::onGameStart(engine::EventCustom*) {
    show(_btnChangeTable, false);
    show(_ani_changeTb, false);
    if (_scorePlate) _scorePlate->loadTexture(kScorePlate);
    if (_client && !_client->GetBoxMode() && roomScoreType() == native::ScoreType::WEALTH) {
        const int fee = tableFee(_client->GetBaseScore());
        if (fee != 0 && hall::HallContext::current()) {
            hall::ToastLayer::show("本局台费" + std::to_string(fee) + "金蛋");
        }
    }
    onDisCard();
}

void GameInfoLayer::onDisCard() {
    createAllViews();
    const int me = myChair();
    _dealCards = isChair(me) ? _client->GetHandCards(me) : std::vector<uint8_t>{};
    _dealShown = 0;
    _dealing = true;
    auto weak = weakSelf();
    schedule(
        [weak](float) {
            auto self = weak.lock();
            if (!self || !self->_handCardView) return;
            auto& hand = *self->_handCardView;
            hand.setTouchEnabled(false);
            if (self->_dealShown >= self->_dealCards.size()) {
                self->unschedule(kDealKey);
                self->_dealing = false;
                hand.setTouchEnabled(true);
                engine::cclog("GameInfoLayer: dealt " + std::to_string(self->_dealCards.size()) + " cards");
                return;
            }
            play(kDealSound);
            ++self->_dealShown;
            const std::vector<uint8_t> shown(self->_dealCards.begin(),
                                             self->_dealCards.begin() + static_cast<long>(self->_dealShown));
            hand.setCards(shown, kHandSheet);
            hand.setVisible(true);
            hand.setPosition({winSize().width / 2, kHandOffsetY});
        },
        kDealInterval, kDealKey);
}

void GameInfoLayer::clearAllViews() {
    if (_handCardView) _handCardView->removeFromParent();
    _handCardView.reset();
    for (auto& row : _outCardViews) {
        if (row) row->removeFromParent();
        row.reset();
    }
}

void GameInfoLayer::createAllViews() {
    clearAllViews();
    createOutCardViews();
    createNewHandCardView();
}

void GameInfoLayer::createNewHandCardView() {
    if (_handCardView) _handCardView->removeFromParent();
    _nClickPromptCnt = 0;
    _handCardView = CardViewEx::create();
    _handCardView->setMaxWidth(getContentSize().width > 0 ? getContentSize().width : winSize().width);
    _handCardView->setIgnoreAnchorPointForPosition(false);
    _handCardView->setAnchorPoint({0.5f, 0});
    _handCardView->setTag(99);
    _handCardView->setName("hand_cards");
    _handCardView->prefix(kHandSheet);
    _handCardView->setRenderStyle(1);
    cardsParent()->addChild(_handCardView, 99);
}

void GameInfoLayer::createOutCardViews() {
    const float width = winSize().width;
    for (int v = 0; v < 5; ++v) {
        if (_outCardViews[v]) _outCardViews[v]->removeFromParent();
        _outCardViews[v] = createTableRow(playedRowSetup(v, width));
        if (!_outCardViews[v]) continue;
        _outCardViews[v]->setName("out_cards" + std::to_string(v));
        _outCardViews[v]->setPosition(pos_outcardview[v]);
        _outCardViews[v]->setVisible(false);  // until the seat plays
        cardsParent()->addChild(_outCardViews[v]);
    }
}

void GameInfoLayer::clearOutCardUI(int view) {
    if (view < 0 || view > 4) return;
    show(_outCardViews[view], false);
    show(img_pass[view], false);
}

void GameInfoLayer::showPass(int view) {
    if (view >= 0 && view < 5) show(img_pass[view], true);
}

void GameInfoLayer::clearAllPass() {
    for (const auto& p : img_pass) show(p, false);
}

void GameInfoLayer::resetOutCardNodePosForThree() {
    if (_nodeOutCard) _nodeOutCard->setPositionX(winSize().width / 2);
}

void GameInfoLayer::resetOutCardNodePosForTwo() {
    if (_nodeOutCard) _nodeOutCard->setPositionX(winSize().width / 2 - kTwoButtonShift);
    clearAllPass();
}

void GameInfoLayer::onGameResult(engine::EventCustom*) {
    engine::cclog("GameInfoLayer: the round is over");
    unschedule(kDealKey);
    _dealing = false;
    stopClock();
    cancelAutoPlaySteps();
    _isOutCardTime = false;
    show(_btnOutCard, false);
    show(_btnTip, false);
    show(_btnNoOut, false);
    show(_imgNoBigger, false);
    if (_handCardView) {
        _handCardView->setVisible(false);
        _handCardView->setTouchEnabled(false);
    }
    clearAllPass();
    _is_card_min_10 = {};
    auto weak = weakSelf();
    runAction(engine::CallFunc::create([weak] {
        auto self = weak.lock();
        if (!self || !self->_client) return;
        const bool box = self->_client->GetBoxMode();
        show(self->_btnChangeTable, !box);
        show(self->_btnReady, true);
        if (self->_btnReady) self->_btnReady->setPosition(self->_readyPos);
        if (self->_btnChangeTable) self->_btnChangeTable->setPosition(self->_changeTablePos);
        self->startReadyClock(self->_client->GetReadyTime() - 1);
        for (const auto& row : self->_outCardViews) show(row, false);
        auto core = GameCore::getInstance();
        if (core->isKickedBySystem() && core->resultId() == GameDefine::KICKED_OUT_TABLE_LESSTHANROOMMINSCORE) {
            show(self->_btnReady, false);
            show(self->_btnChangeTable, false);
        }
    }));
    resetOutCardNodePosForThree();
}

void GameInfoLayer::onDengJi(engine::EventCustom*) {
    showMyHand();
}

// ---- time, battery, voice

void GameInfoLayer::updateTimeAndBattery() {
    if (_textTime) _textTime->setString(engine::Clock::shortTimeOfDay(engine::Clock::time()));
    if (_barCell) _barCell->setPercent(static_cast<float>(native::AppDelegateBase::getInstance().getBatteryLevel()));
}

void GameInfoLayer::showShortTip(const std::string& text, float y) {
    auto tip = GameTipsNode::create();
    tip->setTipsText(text);
    tip->setPosition({winSize().width / 2, y});
    addChild(tip, 99);
    tip->runAction(engine::Sequence::create(engine::DelayTime::create(1), engine::RemoveSelf::create()));
}

void GameInfoLayer::onVoiceTouch(int phase) {
    using T = engine::ui::Widget::TouchEventType;
    const auto type = static_cast<T>(phase);
    auto& audio = engine::AudioEngine::getInstance();
    auto removeMic = [this] {
        if (_playRecordAnimNode) _playRecordAnimNode->removeFromParent();
        _playRecordAnimNode.reset();
    };
    if (type == T::BEGAN) {
        removeMic();
        auto* frames = engine::SpriteFrameCache::getInstance();
        frames->addSpriteFramesWithFile(kVoiceSheet);
        std::vector<std::shared_ptr<engine::SpriteFrame>> micFrames;
        for (int n = 1; n <= 4; ++n) {
            if (auto f = frames->getSpriteFrameByName("baohuang/images/voice/mic_" + std::to_string(n) + ".png"))
                micFrames.push_back(f);
        }
        auto mic = micFrames.empty() ? engine::Sprite::create() : engine::Sprite::createWithSpriteFrame(micFrames[0]);
        if (micFrames.size() == 4) {
            mic->runAction(engine::RepeatForever::create(
                engine::Animate::create(engine::Animation::createWithSpriteFrames(micFrames, 0.2f))));
        }
        mic->setName("voice_mic");
        mic->setPosition({winSize().width / 2, winSize().height / 2 + 50});
        mic->setScale(0.8f);
        addChild(mic, 1000);
        _playRecordAnimNode = mic;
        VoiceModule::startVoice();
        audio.stopAllEffects();
        audio.pauseBackgroundMusic();
        if (!_voiceTips) {
            _voiceTips = GameTipsNode::create();
            _voiceTips->setTipsText(kVoiceHint);
            _voiceTips->setPosition({winSize().width / 2, 150});
            addChild(_voiceTips, 999);
        }
        _voiceTips->setVisible(true);
    } else if (type == T::ENDED) {
        removeMic();
        VoiceModule::stopVoice();
        audio.resumeBackgroundMusic();
        show(_voiceTips, false);
    } else if (type == T::CANCELED) {
        removeMic();
        VoiceModule::cancelVoice();
        audio.resumeBackgroundMusic();
        showShortTip("语音发送已取消！", winSize().height / 2 + 100);
        show(_voiceTips, false);
    }
}

void GameInfoLayer::onVoiceEvent(engine::EventCustom* e) {
    const auto* p = e->getUserDataAs<VoiceEventPayload>();
    if (!p) return;
    if (p->resultId == VoiceModule::kVoiceUploadSuccess) {
        if (_client && p->chat_msg) _client->SendUserChat(0, *p->chat_msg, 0);
        showShortTip("语音已成功发送！", winSize().height / 2 + 100);
    } else if (p->resultId == VoiceModule::kVoiceUploadFail) {
        showShortTip("语音发送失败！", winSize().height / 2 + 100);
    }
}

// ---- rebuild after a frame init

void GameInfoLayer::handleFrameInitComplete(engine::EventCustom*) {
    if (!_client) return;
    if (_scorePlate) _scorePlate->loadTexture(kScorePlate);
    stopClock();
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
    if (scene < GameShare::GAME_SCENE_ASCEND || scene > GameShare::GAME_SCENE_OUT_CARD) return;
    show(_btnReady, false);
    show(_btnChangeTable, false);
    stopClock();
    if (_client->GetBoxMode()) show(_btnVoice, true);
    createAllViews();
    if (_textDifeng) _textDifeng->setString(std::to_string(_client->GetBaseScore()));
    showMyHand();
    // In the out-card scene the restored turn schedules its own step.
    if (myTuoGuan() && scene != GameShare::GAME_SCENE_OUT_CARD) DelegateOutCard();
    clearAllPass();
    if (scene == GameShare::GAME_SCENE_OUT_CARD) restoreOutCardScene();
}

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
    if (isChair(cur)) clearOutCardUI(_client->chairToView(cur));
    const int me = myChair();
    if (isChair(me) && _client->GetHandCards(me).empty()) show(_outCardViews[0], false);
    for (int chair = 0; chair < 5; ++chair) {
        if (_client->GetHandCardCount(chair) == 0) {
            const int view = _client->chairToView(chair);
            if (view >= 0 && view < 5) show(_outCardViews[view], false);
        }
    }
}

// ---- turn controls

int GameInfoLayer::getWaitOutCardTime() const {
    return _client ? _client->GetOutCardTime() : 30;
}

bool GameInfoLayer::isBigHandCards() const {
    return _client && !hints(_client->GetTurnWinCardInfo()).empty();
}

void GameInfoLayer::cancelAutoPlaySteps() {
    stopAllActionsByTag(kAutoPlayTag);
}

void GameInfoLayer::showTurnControls() {
    _isOutCardTime = true;
    _nClickPromptCnt = 0;
    show(_btnReady, false);
    show(_btnTip, true);
    show(_btnOutCard, true);
    show(_btnNoOut, true);
    resetOutCardNodePosForThree();
}

void GameInfoLayer::showFreeLeadControls() {
    if (!_client || _client->GetTurnWinChairId() != kNone) return;
    show(_btnNoOut, false);
    enable(_btnOutCard, false);
    resetOutCardNodePosForTwo();
}

void GameInfoLayer::placeTurnClock() {
    _clock->setPosition(pos_outcardview[0]);
    if (_handcard_layout)
        _clock->setPosition(convertToNodeSpace(_handcard_layout->convertToWorldSpace(pos_outcardview[0])));
}

void GameInfoLayer::OutCardTime() {
    showTurnControls();
    enable(_btnOutCard, false);
    const bool big = isBigHandCards();
    const int seconds = big ? getWaitOutCardTime() : kNoBiggerTime;
    if (_clock) {
        placeTurnClock();
        auto weak = weakSelf();
        _clock->startTimer(seconds, [weak, big] {
            auto self = weak.lock();
            if (!self || !self->_client) return;
            self->_client->SendPass();
            if (!self->myTuoGuan() && big) self->_client->SendTuoGuan(true);
        });
    }
    if (myTuoGuan()) DelegateOutCard();
    showFreeLeadControls();
    judgeOutCardBtnEnable();
}

void GameInfoLayer::OutCardTimeRest(int left) {
    showTurnControls();
    showFreeLeadControls();
    const bool big = isBigHandCards();
    if (!big && left > kNoBiggerTime) left = kNoBiggerTime;
    if (_clock) {
        placeTurnClock();
        auto weak = weakSelf();
        _clock->startTimer(left, [weak, big] {
            auto self = weak.lock();
            if (!self || !self->_client) return;
            self->_client->SendPass();
            if (big) self->_client->SendTuoGuan(true);
            self->NotOutCardTime();
        });
    }
    if (myTuoGuan()) DelegateOutCard();
}

void GameInfoLayer::NotOutCardTime() {
    _isOutCardTime = false;
    show(_btnReady, false);
    show(_btnTip, false);
    show(_btnOutCard, false);
    show(_btnNoOut, false);
    stopClock();
    resetOutCardNodePosForThree();
    // A step of a turn that is over would act on the next one.
    cancelAutoPlaySteps();
}

void GameInfoLayer::adjustOptBtns() {
    if (_btnNoOut) _btnNoOut->setPositionX(btn_noOut_posx);
    show(_imgNoBigger, false);
    if (!_client) return;
    const int cur = _client->GetCurChairId();
    if (!isChair(cur) || _client->chairToView(cur) != 0) return;
    show(_btnTip, true);
    show(_btnOutCard, true);
    if (!isBigHandCards()) {
        if (_btnNoOut && _btnTip) _btnNoOut->setPositionX(_btnTip->getPositionX());
        show(_btnTip, false);
        show(_btnOutCard, false);
        if (_imgNoBigger) {
            _imgNoBigger->stopAllActionsByTag(kNoBiggerFadeTag);
            _imgNoBigger->setOpacity(255);
            _imgNoBigger->setVisible(true);
        }
    }
}

void GameInfoLayer::judgeOutCardBtnEnable() {
    if (!_btnOutCard || !_btnOutCard->isVisible() || !isChair(myChair()) || !_handCardView) return;
    const auto selected = _handCardView->getSelectCard().first;
    enable(_btnOutCard, !selected.empty() && _client->CanOutCards(selected));
}

void GameInfoLayer::onBtnOutCardClick() {
    playClick();
    if (myTuoGuan()) _client->SendTuoGuan(false);
    _nClickPromptCnt = 0;
    if (!_handCardView) return;
    const auto cards = _handCardView->getSelectCard().first;
    engine::cclog("GameInfoLayer: out pressed with " + std::to_string(cards.size()) + " cards");
    _client->SendOutCard(cards);
}

void GameInfoLayer::onBtnTipClick() {
    playClick();
    if (!_client) return;
    engine::cclog("GameInfoLayer: tip pressed");
    if (myTuoGuan()) _client->SendTuoGuan(false);
    const auto list = hints(_client->GetTurnWinCardInfo());
    if (!list.empty()) {
        ++_nClickPromptCnt;
        if (_nClickPromptCnt > static_cast<int>(list.size())) _nClickPromptCnt = 1;
        if (_handCardView) _handCardView->setSelectCard(list[static_cast<size_t>(_nClickPromptCnt - 1)]);
        if (_nClickPromptCnt >= static_cast<int>(list.size())) _nClickPromptCnt = 0;
    } else {
        if (_imgNoBigger) {
            _imgNoBigger->stopAllActionsByTag(kNoBiggerFadeTag);
            _imgNoBigger->setOpacity(255);
            _imgNoBigger->setVisible(true);
            auto fade = engine::Sequence::create(engine::DelayTime::create(0.5f), engine::FadeOut::create(2));
            fade->setTag(kNoBiggerFadeTag);
            _imgNoBigger->runAction(fade);
        }
        if (_handCardView) {
            _handCardView->restatus();
            _handCardView->resethints();
        }
        _client->SendPass();
    }
    judgeOutCardBtnEnable();
}

void GameInfoLayer::onBtnNoOutClick() {
    playClick();
    if (!_client) return;
    engine::cclog("GameInfoLayer: pass pressed");
    if (myTuoGuan()) _client->SendTuoGuan(false);
    if (_handCardView) {
        _handCardView->restatus();
        _handCardView->resethints();
    }
    _client->SendPass();
}

void GameInfoLayer::onNoBiggerClick() {
    if (_client) _client->SendPass();
}

void GameInfoLayer::otherOutCard(int view, int left) {
    if (!_clock || view < 0 || view > 4) return;
    auto point = pos_outcardview[view];
    if (_handcard_layout) point = convertToNodeSpace(_handcard_layout->convertToWorldSpace(point));
    _clock->setPosition(point);
    _clock->startTimer(left, {});
}

void GameInfoLayer::DelegateOutCard() {
    auto weak = weakSelf();
    auto step = engine::Sequence::create(engine::DelayTime::create(kAutoPlayDelay), engine::CallFunc::create([weak] {
        auto self = weak.lock();
        if (!self || !self->_client) return;
        auto& client = *self->_client;
        const int me = self->myChair();
        if (!isChair(me) || client.GetCurChairId() != me) return;
        // The player may have taken the turn back since the step was made.
        if (!client.GetTuoGuan(me)) return;
        if (client.GetTurnWinChairId() == kNone) {
            // The hand as it is now: a copy taken when the step was made may
            // hold cards already played.
            std::vector<std::vector<uint8_t>> list;
            GameLogic::PromptOutCard(client.GetHandCards(me), CardTypeInfo{}, list);
            if (list.empty()) return;
            client.SendOutCard(list.front());
        } else {
            client.SendPass();
        }
        // One answer per turn, however many steps were waiting.
        self->cancelAutoPlaySteps();
    }));
    step->setTag(kAutoPlayTag);
    runAction(step);
}

void GameInfoLayer::onEventAuto() {
    if (!_client || _client->GetGameScene() == GameShare::GAME_SCENE_FREE) return;
    const int me = myChair();
    if (!isChair(me) || _client->GetCurChairId() != me) return;
    const auto list = hints(_client->GetTurnWinCardInfo());
    if (!list.empty() && _client->CanOutCards(list.front())) {
        if (_handCardView) _handCardView->setSelectCard(list.front());
        _client->SendOutCard(list.front());
        return;
    }
    if (_client->GetTurnWinChairId() == kNone) {
        if (const auto lead = lowestLead(_client->GetHandCards(me))) {
            if (_handCardView) _handCardView->setSelectCard({*lead});
            _client->SendOutCard({*lead});
        }
        return;
    }
    _client->SendPass();
}

void GameInfoLayer::onGamePlay(engine::EventCustom*) {
    if (!_client) return;
    const int cur = _client->GetCurChairId();
    showReadyBtn();
    showMyHand();
    auto weak = weakSelf();
    runAction(engine::CallFunc::create([weak, cur] {
        auto self = weak.lock();
        if (!self || !self->_client) return;
        if (isChair(cur) && cur == self->myChair()) {
            self->OutCardTime();
            show(self->_btnNoOut, false);
            self->resetOutCardNodePosForTwo();
        } else if (isChair(cur)) {
            self->otherOutCard(self->_client->chairToView(cur), self->getWaitOutCardTime());
        }
    }));
}

void GameInfoLayer::onOutCard(engine::EventCustom* e) {
    play(kShootSound);
    const auto* p = e->getUserDataAs<OutCardPayload>();
    if (!p || !_client || !isChair(p->chairId)) return;
    if (_textDifeng) _textDifeng->setString(std::to_string(_client->GetBaseScore()));
    if (p->chairId == myChair()) {
        engine::cclog("GameInfoLayer: my play of " + std::to_string(p->cardList.size()) + " cards");
        showMyHand();
        show(_imgNoBigger, false);
    } else if (_client->GetHandCardCount(p->chairId) <= kWarnAtCards && !_is_card_min_10[p->chairId]) {
        play(kWarningSound);
        _is_card_min_10[p->chairId] = true;
    }
    NotOutCardTime();
    const int view = _client->chairToView(p->chairId);
    if (view >= 0 && view < 5 && _outCardViews[view]) {
        _outCardViews[view]->clearCards();
        _outCardViews[view]->setCards(p->cardList);
        _outCardViews[view]->setVisible(true);
    }
    const int cur = _client->GetCurChairId();
    if (isChair(cur)) {
        clearOutCardUI(_client->chairToView(cur));
        if (cur == myChair()) {
            OutCardTime();
        } else {
            otherOutCard(_client->chairToView(cur), getWaitOutCardTime());
        }
    }
    if (_handCardView) _handCardView->resethints();
    adjustOptBtns();
}

void GameInfoLayer::onPass(engine::EventCustom* e) {
    static std::mt19937 random{std::random_device{}()};
    play(kPassSounds[std::uniform_int_distribution<int>(0, 3)(random)]);
    const auto* p = e->getUserDataAs<PassPayload>();
    if (!p || !_client) return;
    if (_handCardView) _handCardView->resethints();
    NotOutCardTime();
    if (isChair(p->chairiD)) showPass(_client->chairToView(p->chairiD));
    if (isChair(p->chairiD) && p->chairiD == myChair()) engine::cclog("GameInfoLayer: my pass");
    const int win = _client->GetTurnWinChairId();
    const int cur = _client->GetCurChairId();
    if (win == kNone) {
        for (int v = 0; v < 5; ++v) {
            if (_outCardViews[v]) {
                _outCardViews[v]->clearCards();
                _outCardViews[v]->setVisible(false);
            }
        }
        clearAllPass();
    }
    if (isChair(cur) && cur == win) {
        for (const auto& row : _outCardViews) {
            if (row) row->clearCards();
        }
    }
    show(_imgNoBigger, false);
    if (isChair(cur)) {
        clearOutCardUI(_client->chairToView(cur));
        if (cur == myChair()) {
            OutCardTime();
        } else {
            otherOutCard(_client->chairToView(cur), getWaitOutCardTime());
        }
    }
    adjustOptBtns();
    if (isChair(cur) && cur == myChair() && myTuoGuan()) onEventAuto();
}

void GameInfoLayer::onTuoGuan(engine::EventCustom* e) {
    const auto* p = e->getUserDataAs<TuoGuanPayload>();
    if (p && p->chairId == myChair() && p->tuoGuan && _isOutCardTime) DelegateOutCard();
}

void GameInfoLayer::onSelectedCard(engine::EventCustom*) {
    judgeOutCardBtnEnable();
}

void GameInfoLayer::onEventAutoPosted(engine::EventCustom*) {
    onEventAuto();
}

}  // namespace baohuang

VESK_REGISTER_MODULE("baohuang.views.GameInfoLayer", engine::Node,
                     [](const engine::ModuleArgs&) { return baohuang::GameInfoLayer::create(); });
