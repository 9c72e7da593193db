/*
 * Shows the relief dialog: the tip is filled from the info kept in HallDataMgr, the button sends
 * one claim, and the answer comes back as a UI event to getReliefCallback. Either outcome ends the
 * dialog; a success also opens the reward display. _closing marks a dialog on its way out, so
 * later presses and closes do nothing. The handler is registered in onEnter and dropped again in
 * onClose, getReliefCallback and onExit.
 */
#include "hall/uibehave_3/ui/rewards/GetReliefLayer.h"

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/cocostudio/ActionTimeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/common/GameClientLibUtil.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/core/VeskApiRequestLua.h"
#include "hall/uibehave_3/core/WebAnswerArgs.h"
#include "hall/uibehave_3/mgrs/HallDataMgr.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/shop/OfferRules.h"
#include "hall/uibehave_3/ui/rewards/ReceiveRewardsLayer.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"

namespace hall {

using nlohmann::json;

void GetReliefLayer::onCreate() {
    _rootNode = loadFullWindowLayout(kLayout);
    std::weak_ptr<GetReliefLayer> weak = std::static_pointer_cast<GetReliefLayer>(shared_from_this());
    require<engine::ui::Button>("back_btn")->addClickEventListener([weak](engine::ui::Widget*) {
        if (auto s = weak.lock()) s->onClose();
    });
    _panel = require<engine::ui::Widget>("relief_bg");
    auto ani = require<engine::Node>("relief_fund_ani");
    // The timeline runs as an action on the node, stored under the node's own tag, so the tag is
    // the way to find it. A node without one simply stays still.
    if (auto t = std::dynamic_pointer_cast<engine::cocostudio::timeline::ActionTimeline>(ani->getActionByTag(ani->getTag())))
        t->gotoFrameAndPlay(0, true);
    _tip = require<engine::ui::Text>("tip");
    const json info = HallContext::current() ? theHallDataMgr().reliefWealthInfo : json();
    // The text from the layout goes in as the base for the new one, so this must run once per
    // loaded layout: a second run would start from text already filled in.
    _tip->setString(OfferRules::reliefText(_tip->getString(), info));
    _getBtn = require<engine::ui::Button>("get_btn");
    wire(_getBtn, &GetReliefLayer::onGetBtnClick);
}

void GetReliefLayer::onEnter() {
    DialogBase::onEnter();
    const bool known = HallContext::current() && theHallDataMgr().reliefWealthInfo.is_object() &&
                       !theHallDataMgr().reliefWealthInfo.empty();
    if (!known) {
        // Nothing to tell: it goes as soon as it came.
        _closing = true;
        std::weak_ptr<GetReliefLayer> weak = std::static_pointer_cast<GetReliefLayer>(shared_from_this());
        // The removal waits for a timer because the node is still being entered here. The return
        // below also skips the registration, so getReliefCallback is not reached for this dialog.
        scheduleOnce([weak](float) {
            if (auto s = weak.lock()) s->removeFromParent();
        }, 0, "relief_unknown");
        return;
    }
    std::weak_ptr<GetReliefLayer> weak = std::static_pointer_cast<GetReliefLayer>(shared_from_this());
    theHallEventMgr().registerUiHandler(HallEventType::EVENT_GET_RELIEF_WEALTH, shared_from_this(),
                                        [weak](const HallEventArgs& a) {
                                            if (auto s = weak.lock()) s->getReliefCallback(a);
                                        });
    showEnterAnimation(_panel);
}

void GetReliefLayer::onExit() {
    dropHandlers();
    DialogBase::onExit();
    // Sent from onExit and not from onClose, so listeners hear of it whether the dialog was
    // closed, claimed from or removed at once for want of info.
    if (HallContext::current()) theHallEventMgr().sendUiHandler(HallEventType::EVENT_RELIEF_LAYER_CLOSE);
}

void GetReliefLayer::dropHandlers() {
    if (HallContext::current()) theHallEventMgr().removeUiHandler(shared_from_this());
}

void GetReliefLayer::onGetBtnClick() {
    if (_closing || !HallContext::current()) return;
    // One claim at a time: a second press would ask for a second grant.
    _getBtn->setEnabled(false);
    theVeskApiRequestLua().requestGetReliefWealth();
}

// The server's Message is toasted for a success and a refusal alike. The grant counts as given
// when the request went through and IsSuccess is the boolean true; a text "true" or a 1 does not
// match.
void GetReliefLayer::getReliefCallback(const HallEventArgs& args) {
    const json data = jsonArg(args, 1);
    const bool answered = data.is_object() && !data.empty();
    if (answered) {
        const auto m = data.find("Message");
        if (m != data.end() && m->is_string() && !m->get<std::string>().empty()) ToastLayer::show(m->get<std::string>());
    }
    if (answered && okArg(args) && data.value("IsSuccess", json(false)) == json(true)) {
        json rewards = json::array();
        // The amount shown comes from the cached info, the same record the tip was made from, and
        // not from the answer.
        GameClientLibUtil::rewardConfig(rewards, theHallDataMgr().reliefWealthInfo.value("Wealth", json(0)),
                                        "images/Task3/wealth.png", ClientString::get("STRING_SCORE_TYPE_WEALTH"),
                                        false);
        // The reward layer hangs on the running scene because this dialog is removed a few lines
        // below and would take a child with it.
        if (auto scene = engine::Director::getInstance()->getRunningScene())
            scene->addChild(ReceiveRewardsLayer::create(std::nullopt, rewards));
    } else {
        // A failed claim asks for the info again, so that the cached record is renewed for the
        // next time the dialog opens.
        theVeskApiRequestLua().requestGetReliefWealthInfo();
    }
    _closing = true;
    dropHandlers();
    removeFromParent();
}

void GetReliefLayer::onClose() {
    if (_closing) return;
    _closing = true;
    playClickSound();
    // Dropped before the animation starts: an answer that arrives while the panel is moving out
    // must not remove the dialog a second time.
    dropHandlers();
    runCloseAnimationAndRemove(_panel);
}

VESK_REGISTER_MODULE("hall.uibehave_3.ui.GetReliefLayer", engine::Node,
                     [](const engine::ModuleArgs&) { return GetReliefLayer::create(); });

}  // namespace hall
