/*
 * Shows the vote on dismissing the box and sends this player's answer. E_STAND_UP_REQ opens the
 * dialog with buttons and stores the requester's chair, while E_SHOW_DISMISS_BOX opens it with the
 * clock alone. The dialog's own visibility serves as the "vote running" state. E_STAND_UP_ANS and
 * E_REQ_SHOWDISMISS work together through _isShowAllAgreeDismiss to decide when it closes.
 */
#include "baohuang/views/GameBoxExitLayer.h"

#include "baohuang/models/GameCore.h"
#include "baohuang/models/GameEventEnum.h"
#include "baohuang/views/GameClockNode.h"
#include "engine/actions/Actions.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/event/Event.h"
#include "engine/ui/Button.h"

namespace baohuang {

void GameBoxExitLayer::onMemberAsigned() {
    _bg = findWidget<engine::ui::Widget>("layout_bg");
    _agree = findWidget<engine::ui::Button>("btn_agree");
    _reject = findWidget<engine::ui::Button>("btn_reject");
    if (auto close = findWidget<engine::ui::Widget>("btn_close")) close->setVisible(false);
    findWidget<engine::ui::Widget>("text_tip");
    // Created even when layout_bg is missing, because the other methods use _clock without a null
    // check.
    _clock = GameClockNode::create();
    _clock->setVisible(false);
    if (_bg) {
        // node_clock only marks the place. The clock itself is added above the rest of the panel.
        if (auto mark = _bg->seekByName("node_clock")) _clock->setPosition(mark->getPosition());
        _bg->addChild(_clock, 99);
    }
}

void GameBoxExitLayer::onLinkBtnCallBack() {
    // The buttons keep these listeners and the layer keeps the buttons, so a strong pointer here
    // would hold the layer alive in a cycle.
    std::weak_ptr<GameBoxExitLayer> weak = std::static_pointer_cast<GameBoxExitLayer>(shared_from_this());
    if (_agree) _agree->addClickEventListener([weak](engine::ui::Widget*) {
        if (auto s = weak.lock()) s->answer(true);
    });
    if (_reject) _reject->addClickEventListener([weak](engine::ui::Widget*) {
        if (auto s = weak.lock()) s->answer(false);
    });
}

void GameBoxExitLayer::onNodeLoaded() {
    setVisible(false);
}

void GameBoxExitLayer::registEvent() {
    addEvent(GameEvents::E_SHOW_DISMISS_BOX, this, &GameBoxExitLayer::onShowDismissBox);
    addEvent(GameEvents::E_STAND_UP_REQ, this, &GameBoxExitLayer::onStandUpReq);
    addEvent(GameEvents::E_STAND_UP_ANS, this, &GameBoxExitLayer::onStandUpAns);
    addEvent(GameEvents::E_REQ_SHOWDISMISS, this, &GameBoxExitLayer::onReqShowDismiss);
    addEvent(GameEvents::E_EVENT_REINIT, this, [](engine::EventCustom*) {});
}

bool GameBoxExitLayer::isDialogShown() const {
    return isVisible();
}

void GameBoxExitLayer::showDialog(bool withButtons) {
    if (_agree) _agree->setVisible(withButtons);
    if (_reject) _reject->setVisible(withButtons);
    setVisible(true);
    _clock->setVisible(true);
}

// No buttons and no callback: the clock only counts down, and nothing is sent from here when it
// ends.
void GameBoxExitLayer::onShowDismissBox(engine::EventCustom*) {
    if (isDialogShown()) return;
    showDialog(false);
    _clock->startTimer(kVoteSeconds);
}

void GameBoxExitLayer::onStandUpReq(engine::EventCustom* e) {
    const auto* p = e->getUserDataAs<StandUpReqPayload>();
    if (!p || !p->user) return;
    // Stored before the visibility check, so a request that arrives while the dialog is open still
    // updates the chair but leaves the clock and buttons alone.
    _outUserId = p->user->GetChairId();
    if (isDialogShown()) return;
    showDialog(true);
    std::weak_ptr<GameBoxExitLayer> weak = std::static_pointer_cast<GameBoxExitLayer>(shared_from_this());
    // The chair is read when the time runs out, not when the clock starts, so the answer goes to
    // the latest requester.
    _clock->startTimer(kVoteSeconds, [weak] {
        auto s = weak.lock();
        if (!s || !s->_outUserId) return;
        if (auto client = GameCore::getInstance()->getClient()) client->SendStandUpAns(*s->_outUserId, true);
    });
}

// Hides both buttons before anything else, so one showing of them gives one answer. The dialog
// itself stays open until a vote event closes it.
void GameBoxExitLayer::answer(bool agree) {
    if (_agree) _agree->setVisible(false);
    if (_reject) _reject->setVisible(false);
    auto client = GameCore::getInstance()->getClient();
    // Without a request there is nobody to answer; answering for my own
    // chair would vote on a request nobody made.
    if (!client || !_outUserId) {
        engine::cclog("GameBoxExitLayer: an answer without a request is not sent");
        return;
    }
    client->SendStandUpAns(*_outUserId, agree);
}

// Leaves the dialog up for another 1.5 s, then stops the clock and hides the layer.
void GameBoxExitLayer::hideLater() {
    std::weak_ptr<GameBoxExitLayer> weak = std::static_pointer_cast<GameBoxExitLayer>(shared_from_this());
    runAction(engine::Sequence::create(engine::DelayTime::create(kHideDelay), engine::CallFunc::create([weak] {
                                           auto s = weak.lock();
                                           if (!s) return;
                                           s->_clock->closeTimer(true);
                                           s->setVisible(false);
                                       })));
}

// An answer of 1 clears the flag and closes the dialog. Any other value sets the flag, and the
// dialog waits for E_REQ_SHOWDISMISS.
void GameBoxExitLayer::onStandUpAns(engine::EventCustom* e) {
    const auto* p = e->getUserDataAs<StandUpAnsPayload>();
    if (!p) return;
    _isShowAllAgreeDismiss = true;
    if (p->answer == 1) {
        _isShowAllAgreeDismiss = false;
        hideLater();
    }
}

// Closes the dialog only if the last answer left the flag set. The flag is then used up, so a
// second event in a row does nothing.
void GameBoxExitLayer::onReqShowDismiss(engine::EventCustom*) {
    if (_isShowAllAgreeDismiss) hideLater();
    _isShowAllAgreeDismiss = false;
}

}  // namespace baohuang

VESK_REGISTER_MODULE("baohuang.views.GameBoxExitLayer", engine::Node,
                     [](const engine::ModuleArgs&) { return baohuang::GameBoxExitLayer::create(); });
