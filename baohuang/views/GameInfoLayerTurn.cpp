/*
 * Runs a turn from its start to its answer: it shows the buttons, starts the clock, offers hints
 * and sends the play or pass. The user's turn begins in startTurn, for a new turn or a restored
 * one, and NotOutCardTime closes it before handTurnTo moves on to the next chair. Button handlers
 * and timers send requests, while the rows on the table change when the play or pass event
 * arrives. The client's current chair and turn winner steer the choices, and a winner of kNone
 * means a free lead without a pass button.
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

// The play layer's turn: the turn controls and their clock, hints, plays,
// passes and auto-play.

namespace baohuang {

using namespace playlayer;

namespace {

constexpr const char* kShootSound = "sound/card_shoot.mp3";
constexpr const char* kWarningSound = "sound/warning.mp3";
constexpr const char* kPassSounds[] = {"sound/m_pass_buyao.mp3", "sound/m_pass_guo.mp3", "sound/m_pass_nor.mp3",
                                       "sound/m_pass_ybq.mp3"};

}  // namespace

// ---- turn controls

int GameInfoLayer::getWaitOutCardTime() const {
    // Seconds for a new turn, or 30 while no client is set.
    return _client ? _client->GetOutCardTime() : 30;
}

// True when at least one hint exists against the cards now winning the turn; it says nothing about
// the size of the hand. Without a client it is false.
bool GameInfoLayer::isBigHandCards() const {
    return _client && !hints(_client->GetTurnWinCardInfo()).empty();
}

// The steps queued by DelegateOutCard share this tag, so one call drops all that are waiting and
// leaves the layer's other actions running.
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

// Has to run after showTurnControls, which shows the pass button and centres the node and would
// undo both changes. With a winner to beat it does nothing.
void GameInfoLayer::showFreeLeadControls() {
    if (!_client || _client->GetTurnWinChairId() != kNone) return;
    show(_btnNoOut, false);
    enable(_btnOutCard, false);
    resetOutCardNodePosForTwo();
}

void GameInfoLayer::placeTurnClock() {
    _clock->setPosition(pos_outcardview[0]);
    // With a hand panel the row points are in that panel's space, so the point goes through world
    // space into this layer's coordinates.
    if (_handcard_layout)
        _clock->setPosition(convertToNodeSpace(_handcard_layout->convertToWorldSpace(pos_outcardview[0])));
}

void GameInfoLayer::OutCardTime() {
    startTurn(std::nullopt);
}

void GameInfoLayer::OutCardTimeRest(int left) {
    startTurn(left);
}

void GameInfoLayer::startTurn(std::optional<int> restoredLeft) {
    const bool restored = restoredLeft.has_value();
    showTurnControls();
    // A fresh turn starts with the out button off until a legal pick; a
    // restored one keeps its state until the next selection change.
    if (!restored) enable(_btnOutCard, false);
    // Taken once and captured by the timer, so the timeout goes by the hand as it was when the
    // turn started.
    const bool big = isBigHandCards();
    int seconds = restored ? *restoredLeft : getWaitOutCardTime();
    // With nothing to beat the winner, a new turn gets kNoBiggerTime and a restored one the
    // smaller of the two: 12 seconds left become 5, while 3 stay 3.
    if (!big) seconds = restored ? std::min(seconds, kNoBiggerTime) : kNoBiggerTime;
    placeTurnClock();
    auto weak = weakSelf();
    _clock->startTimer(seconds, [weak, big, restored] {
        auto self = weak.lock();
        if (!self || !self->_client) return;
        self->_client->SendPass();
        // Letting the clock run out with an answer in hand also switches auto-play on, unless it
        // is on already. Without an answer, the timeout is just a pass.
        if (big && !self->myTuoGuan()) self->_client->SendTuoGuan(true);
        // A fresh turn keeps its buttons until the server answers; a
        // restored one that ran out hides them at once.
        if (restored) self->NotOutCardTime();
    });
    // onTuoGuan queues a step only for a flag that arrives during the turn; one that was already
    // on is picked up here.
    if (myTuoGuan()) DelegateOutCard();
    showFreeLeadControls();
    // Comes last because showFreeLeadControls turns the out button off; this turns it on again if
    // the cards already picked make a legal play.
    if (!restored) judgeOutCardBtnEnable();
}

// Runs after any seat's play or pass, since one clock serves them all. With _isOutCardTime down, a
// later onTuoGuan event no longer queues a step.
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

// The pass button's x is put back first, because an earlier call may have moved it. The rest
// applies only while view 0 is on turn.
void GameInfoLayer::adjustOptBtns() {
    _btnNoOut->setPositionX(btn_noOut_posx);
    show(_imgNoBigger, false);
    if (!_client) return;
    const int cur = _client->GetCurChairId();
    if (!isChair(cur) || _client->chairToView(cur) != 0) return;
    show(_btnTip, true);
    show(_btnOutCard, true);
    if (!isBigHandCards()) {
        // Without an answer only passing makes sense, so the pass button takes the place of the
        // tip button, which is hidden.
        _btnNoOut->setPositionX(_btnTip->getPositionX());
        show(_btnTip, false);
        show(_btnOutCard, false);
        // A fade left over from a tip press would go on dimming the image, so it is stopped and
        // full opacity restored before the image is shown.
        _imgNoBigger->stopAllActionsByTag(kNoBiggerFadeTag);
        _imgNoBigger->setOpacity(255);
        _imgNoBigger->setVisible(true);
    }
}

// With the out button hidden, no chair or no hand view, the button's state is left alone. An empty
// pick turns it off without asking CanOutCards.
void GameInfoLayer::judgeOutCardBtnEnable() {
    if (!_btnOutCard->isVisible() || !isChair(myChair()) || !_handCardView) return;
    const auto selected = _handCardView->getSelectCard().first;
    enable(_btnOutCard, !selected.empty() && _client->CanOutCards(selected));
}

// A press by hand first takes the turn back from auto-play. The picked cards are only sent here;
// the hand is refreshed in onOutCard once the play arrives.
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
        // Steps through the hints and wraps round: with 3 hints, presses select indexes 0, 1, 2
        // and then 0 again, as the count returns to 0 after the last. A count above the size, left
        // from a longer list, restarts at the first hint.
        ++_nClickPromptCnt;
        if (_nClickPromptCnt > static_cast<int>(list.size())) _nClickPromptCnt = 1;
        if (_handCardView) _handCardView->setSelectCard(list[static_cast<size_t>(_nClickPromptCnt - 1)]);
        if (_nClickPromptCnt >= static_cast<int>(list.size())) _nClickPromptCnt = 0;
    } else {
        _imgNoBigger->stopAllActionsByTag(kNoBiggerFadeTag);
        _imgNoBigger->setOpacity(255);
        _imgNoBigger->setVisible(true);
        // The notice stays for half a second and fades over two more, but the pass below is sent
        // at once. The tag lets a later call stop the fade.
        auto fade = engine::Sequence::create(engine::DelayTime::create(0.5f), engine::FadeOut::create(2));
        fade->setTag(kNoBiggerFadeTag);
        _imgNoBigger->runAction(fade);
        if (_handCardView) {
            _handCardView->restatus();
            _handCardView->resethints();
        }
        _client->SendPass();
    }
    // The pick was changed from code, so the out button has to be judged again.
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

// Passes without touching auto-play, unlike the pass button, which switches it off first.
void GameInfoLayer::onNoBiggerClick() {
    if (_client) _client->SendPass();
}

void GameInfoLayer::otherOutCard(int view, int left) {
    if (view < 0 || view > 4) return;
    auto point = pos_outcardview[view];
    if (_handcard_layout) point = convertToNodeSpace(_handcard_layout->convertToWorldSpace(point));
    _clock->setPosition(point);
    // The empty callback means that nothing is sent when another seat's time runs out.
    _clock->startTimer(left, {});
}

// Queues an answer kAutoPlayDelay seconds ahead. Several steps can wait at once, for example one
// from startTurn and one from onTuoGuan, and the turn may be over by then, so chair and flag are
// checked when the step fires.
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
        // A free lead plays the first prompt. Against a winner the step passes, even if the hand
        // holds an answer.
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

// Answers at once, without the delay of DelegateOutCard, and unlike it beats the winner when it
// can. It tries the first hint, then the lowest single card on a free lead, and otherwise passes.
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
    // If lowestLead finds no card either, nothing is sent, because a free lead is not passed.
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
    // Read now and captured, so the action below works with the chair that was on turn when the
    // event came.
    const int cur = _client->GetCurChairId();
    showReadyBtn();
    showMyHand();
    auto weak = weakSelf();
    runAction(engine::CallFunc::create([weak, cur] {
        auto self = weak.lock();
        if (!self || !self->_client) return;
        if (isChair(cur) && cur == self->myChair()) {
            self->OutCardTime();
            // Sets the two-button layout outright, whereas showFreeLeadControls does so only when
            // the turn winner is kNone.
            show(self->_btnNoOut, false);
            self->resetOutCardNodePosForTwo();
        } else if (isChair(cur)) {
            self->otherOutCard(self->_client->chairToView(cur), self->getWaitOutCardTime());
        }
    }));
}

// Needs a client, which both callers test before they call. A value that is no chair changes
// nothing.
void GameInfoLayer::handTurnTo(int chair) {
    if (!isChair(chair)) return;
    clearOutCardUI(_client->chairToView(chair));
    if (chair == myChair()) {
        OutCardTime();
    } else {
        otherOutCard(_client->chairToView(chair), getWaitOutCardTime());
    }
}

void GameInfoLayer::onOutCard(engine::EventCustom* e) {
    play(kShootSound);
    const auto* p = e->getUserDataAs<OutCardPayload>();
    if (!p || !_client || !isChair(p->chairId)) return;
    _textDifeng->setString(std::to_string(_client->GetBaseScore()));
    if (p->chairId == myChair()) {
        engine::cclog("GameInfoLayer: my play of " + std::to_string(p->cardList.size()) + " cards");
        showMyHand();
        // Each other chair warns once, when its count is first seen at kWarnAtCards or below: seen
        // at 12, 9 and then 7 cards, it sounds at 9 only. The flags are indexed by chair, not by
        // view.
        show(_imgNoBigger, false);
    } else if (_client->GetHandCardCount(p->chairId) <= kWarnAtCards && !_is_card_min_10[p->chairId]) {
        play(kWarningSound);
        _is_card_min_10[p->chairId] = true;
    }
    // The old turn is closed before handTurnTo opens the next; in the other order the new turn
    // would lose its buttons and clock.
    NotOutCardTime();
    const int view = _client->chairToView(p->chairId);
    if (view >= 0 && view < 5 && _outCardViews[view]) {
        _outCardViews[view]->clearCards();
        _outCardViews[view]->setCards(p->cardList);
        _outCardViews[view]->setVisible(true);
    }
    const int cur = _client->GetCurChairId();
    handTurnTo(cur);
    if (_handCardView) _handCardView->resethints();
    // Follows handTurnTo because it corrects what the new turn has just shown: without an answer,
    // the tip and out buttons are hidden again.
    adjustOptBtns();
}

void GameInfoLayer::onPass(engine::EventCustom* e) {
    static std::mt19937 random{std::random_device{}()};
    // Both bounds are included, so 0 to 3 covers the four entries of kPassSounds and has to change
    // along with that array.
    play(kPassSounds[std::uniform_int_distribution<int>(0, 3)(random)]);
    const auto* p = e->getUserDataAs<PassPayload>();
    if (!p || !_client) return;
    if (_handCardView) _handCardView->resethints();
    NotOutCardTime();
    if (isChair(p->chairiD)) showPass(_client->chairToView(p->chairiD));
    if (isChair(p->chairiD) && p->chairiD == myChair()) engine::cclog("GameInfoLayer: my pass");
    const int win = _client->GetTurnWinChairId();
    const int cur = _client->GetCurChairId();
    // No winner means the next play is a free lead, so the rows are emptied and every pass image
    // is hidden, including the one just shown.
    if (win == kNone) {
        for (int v = 0; v < 5; ++v) {
            if (_outCardViews[v]) {
                _outCardViews[v]->clearCards();
                _outCardViews[v]->setVisible(false);
            }
        }
        clearAllPass();
    }
    // The turn has come back to the winner, so the rows lose their cards; handTurnTo then hides
    // the row of that seat.
    if (isChair(cur) && cur == win) {
        for (const auto& row : _outCardViews) {
            if (row) row->clearCards();
        }
    }
    show(_imgNoBigger, false);
    handTurnTo(cur);
    adjustOptBtns();
    // With the flag on, OutCardTime has already queued a delayed step; this answers ahead of it,
    // and the step is dropped when the next play or pass runs NotOutCardTime.
    if (isChair(cur) && cur == myChair() && myTuoGuan()) onEventAuto();
}

void GameInfoLayer::onTuoGuan(engine::EventCustom* e) {
    const auto* p = e->getUserDataAs<TuoGuanPayload>();
    // Switching the flag off needs no work here, since a waiting step tests GetTuoGuan before it
    // acts.
    if (p && p->chairId == myChair() && p->tuoGuan && _isOutCardTime) DelegateOutCard();
}

void GameInfoLayer::onSelectedCard(engine::EventCustom*) {
    judgeOutCardBtnEnable();
}

void GameInfoLayer::onEventAutoPosted(engine::EventCustom*) {
    onEventAuto();
}

}  // namespace baohuang
