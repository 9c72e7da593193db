/*
 * Carries a round on the table from the start event through the deal to the result. The start
 * handler rebuilds the hand view and the five rows, then a scheduled step shows the dealt cards
 * one more at a time. The result handler stops that step, the clock and waiting auto-play steps
 * before it brings back the free-phase buttons. Rows and pass images are indexed by view seat 0 to
 * 4, not by chair. Delayed work holds the layer weakly and does nothing once the layer is gone.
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

// The play layer's round: the table fee, the deal, the rows and pass images,
// and the end of the round.

namespace baohuang {

using namespace playlayer;

namespace {

constexpr const char* kDealSound = "sound/assigncard.mp3";

}  // namespace

// ---- round

void GameInfoLayer::onGameStart(engine::EventCustom*) {
    show(_btnChangeTable, false);
    show(_ani_changeTb, false);
    _scorePlate->loadTexture(kScorePlate);
    // Only a wealth room outside box mode announces a fee, and a base score for which tableFee
    // gives 0 shows no toast.
    if (_client && !_client->GetBoxMode() && roomScoreType() == native::ScoreType::WEALTH) {
        const int fee = tableFee(_client->GetBaseScore());
        if (fee != 0 && hall::HallContext::current()) {
            hall::ToastLayer::show("本局台费" + std::to_string(fee) + "金蛋");
        }
    }
    onDisCard();
}

// The hand is copied once and each tick shows one card more. A hand of 30 cards takes 30 ticks to
// appear and a 31st to unschedule the step and turn touch on, about 3.1 seconds at kDealInterval.
void GameInfoLayer::onDisCard() {
    createAllViews();
    const int me = myChair();
    // A user without a chair gets an empty list, so the first tick already ends the deal.
    _dealCards = isChair(me) ? _client->GetHandCards(me) : std::vector<uint8_t>{};
    _dealShown = 0;
    _dealing = true;
    auto weak = weakSelf();
    schedule(
        [weak](float) {
            auto self = weak.lock();
            // The hand view can be dropped between ticks; such a tick does nothing and the count
            // stays where it was.
            if (!self || !self->_handCardView) return;
            auto& hand = *self->_handCardView;
            // Repeated on each tick so that a hand view created anew during the deal is locked
            // too.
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
            // The first _dealShown cards: a count of 3 gives indexes 0, 1 and 2. The size check
            // above keeps the end iterator within the list.
            const std::vector<uint8_t> shown(self->_dealCards.begin(),
                                             self->_dealCards.begin() + static_cast<long>(self->_dealShown));
            hand.setCards(shown, kHandSheet);
            hand.setVisible(true);
            hand.setPosition({winSize().width / 2, kHandOffsetY});
        },
        kDealInterval, kDealKey);
}

// Each node is detached before its pointer is reset, as afterwards the layer has no handle left to
// detach it with.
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

// The new view starts without cards. The hint count restarts with it, so the first tip press on
// the new hand begins at the first hint.
void GameInfoLayer::createNewHandCardView() {
    if (_handCardView) _handCardView->removeFromParent();
    _nClickPromptCnt = 0;
    _handCardView = CardViewEx::create();
    _handCardView->setMaxWidth(getContentSize().width > 0 ? getContentSize().width : winSize().width);
    // With the anchor at bottom centre, the position set by the deal is the middle of the hand's
    // lower edge, however many cards are shown.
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
        // A row that could not be made leaves its slot null, which is why clearAllViews and
        // onOutCard test a row before they use it.
        if (!_outCardViews[v]) continue;
        _outCardViews[v]->setName("out_cards" + std::to_string(v));
        _outCardViews[v]->setPosition(pos_outcardview[v]);
        _outCardViews[v]->setVisible(false);  // until the seat plays
        cardsParent()->addChild(_outCardViews[v]);
    }
}

// The row is only hidden and keeps its cards; a view outside 0 to 4 is ignored.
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
    _nodeOutCard->setPositionX(winSize().width / 2);
}

// Two buttons remain when pass is hidden, so the node moves left by kTwoButtonShift: in a window
// 1280 wide, x is 490 instead of 640.
void GameInfoLayer::resetOutCardNodePosForTwo() {
    _nodeOutCard->setPositionX(winSize().width / 2 - kTwoButtonShift);
    clearAllPass();
}

void GameInfoLayer::onGameResult(engine::EventCustom*) {
    engine::cclog("GameInfoLayer: the round is over");
    // A round can end during the deal, and a tick left running would show the hand again after it
    // is hidden below.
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
    // The few-cards warning sounds once per chair; clearing the flags lets it sound again in the
    // next round.
    _is_card_min_10 = {};
    auto weak = weakSelf();
    runAction(engine::CallFunc::create([weak] {
        auto self = weak.lock();
        if (!self || !self->_client) return;
        const bool box = self->_client->GetBoxMode();
        show(self->_btnChangeTable, !box);
        show(self->_btnReady, true);
        self->_btnReady->setPosition(self->_readyPos);
        self->_btnChangeTable->setPosition(self->_changeTablePos);
        // The clock starts one second short of the client's ready time: 15 gives 14.
        self->startReadyClock(self->_client->GetReadyTime() - 1);
        for (const auto& row : self->_outCardViews) show(row, false);
        auto core = GameCore::getInstance();
        // Has to follow the show calls above, which would otherwise bring both buttons back. A
        // kick with another result id leaves them visible.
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

}  // namespace baohuang
