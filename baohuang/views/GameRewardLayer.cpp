/*
 * Drives the treasure box from the state of the player's tasks. Task events lead to
 * updateTreasureBox, a tap sends one claim through GameTaskMgr, and the answer either plays the
 * rewards one after another or puts the box back. Answers come by two roads, the hall's collection
 * event and the game core's reward event, and _state tells whether a bad answer still concerns an
 * open box. The waiting sound loops, so showRewards, claimFailed and onExit each go through
 * stopLoadSound.
 */
#include "baohuang/views/GameRewardLayer.h"

#include "baohuang/models/GameCore.h"
#include "baohuang/models/GameEventEnum.h"
#include "baohuang/views/GameTaskMgr.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/cocostudio/ActionTimeline.h"
#include "engine/cocostudio/CSLoader.h"
#include "engine/event/Event.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/uibehave_3/config/ClientString.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"

namespace baohuang {

void GameRewardLayer::onInit() {
    CCSLayerLoaderBase::onInit();
    _client = GameCore::getInstance()->getClient();
}

void GameRewardLayer::onMemberAsigned() {
    _jumpNode = findWidget<engine::Node>("jump_node");
    _openNode = findWidget<engine::Node>("open_node");
    _target = findWidget<engine::Node>("baoxiang01_2");
    _rewardImg = findWidget<engine::Node>("reward_img");
    _rewardAtlas = findWidget<engine::Node>("reward_atlas");
    _jumpAni = engine::CSLoader::createTimeline(kJumpAnimation);
    _openAni = engine::CSLoader::createTimeline(kOpenAnimation);
    // A timeline has to run on its node before it can be played, so both are attached here and
    // paused at once; updateTreasureBox, onBoxTapped and showRewards start them when needed.
    if (_jumpNode && _jumpAni) {
        _jumpNode->runAction(_jumpAni);
        _jumpAni->pause();
    }
    if (_openNode && _openAni) {
        _openNode->runAction(_openAni);
        _openAni->pause();
    }
}

void GameRewardLayer::onLinkBtnCallBack() {
    if (!_target) return;
    // The dispatcher holds these callbacks, so they take a weak pointer: a strong one would keep
    // the layer alive through its own listener.
    std::weak_ptr<GameRewardLayer> weak = std::static_pointer_cast<GameRewardLayer>(shared_from_this());
    auto listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [weak](engine::Touch* touch, engine::Event*) {
        auto s = weak.lock();
        // While the jumping box is hidden the touch is refused and passes on to whatever lies
        // below. This also stops a second claim after onBoxTapped has hidden the node.
        if (!s || !s->_jumpNode || !s->_jumpNode->isVisible()) return false;
        // getBoundingBox() is given in the parent's coordinates, so the touch is converted to the
        // parent's space, not to the target's own.
        const auto p = s->_target->getParent()->convertToNodeSpace(touch->getLocation());
        return s->_target->getBoundingBox().containsPoint(p);
    };
    listener->onTouchEnded = [weak](engine::Touch*, engine::Event*) {
        if (auto s = weak.lock()) s->onBoxTapped();
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                 _target.get());
}

void GameRewardLayer::onNodeLoaded() {
    for (const auto& n : {_jumpNode, _openNode, _rewardImg})
        if (n) n->setVisible(false);
}

void GameRewardLayer::registEvent() {
    auto update = [this](engine::EventCustom*) { updateTreasureBox(); };
    addEvent(GameEvents::E_EVENT_WEB_TASK, this, update);
    addEvent(GameEvents::E_EVENT_UPDATE_QUEST_PROGRESS, this, update);
    addEvent(GameEvents::E_EVENT_TASK_REWARD_UPDATE, this, update);
    addEvent(GameEvents::E_EVENT_WEB_TASK_REWARD, this, &GameRewardLayer::onEventWebTaskReward);
    // The client is fetched again on a reinit, so that showRewards posts the user taken from the
    // core's current client.
    addEvent(GameEvents::E_EVENT_REINIT, this,
             [this](engine::EventCustom*) { _client = GameCore::getInstance()->getClient(); });
}

void GameRewardLayer::onEnter() {
    CCSLayerLoaderBase::onEnter();
    if (!hall::HallContext::current()) return;
    // The game core passes on only good claim answers; the box also has to
    // hear the bad ones so it does not stay open.
    std::weak_ptr<GameRewardLayer> weak = std::static_pointer_cast<GameRewardLayer>(shared_from_this());
    // Registered under _hallOwner, the same token onExit uses to remove it.
    hall::theHallEventMgr().registerUiHandler(
        hall::HallEventType::EVENT_TASK_ONE_KEY_COLLECTION, _hallOwner, [weak](const hall::HallEventArgs& a) {
            auto s = weak.lock();
            if (!s) return;
            const bool ok = a.has(0) && a.get<bool>(0);
            bool rewards = false;
            // An answer that succeeds but carries an empty list, or something other than a list,
            // counts as no rewards, and onClaimAnswer then treats it as a failure.
            if (a.has(1)) {
                const auto& answer = a.get<nlohmann::json>(1);
                rewards = answer.is_array() && !answer.empty();
            }
            s->onClaimAnswer(ok, rewards);
        });
}

void GameRewardLayer::onExit() {
    CCSLayerLoaderBase::onExit();
    if (hall::HallContext::current()) hall::theHallEventMgr().removeUiHandler(_hallOwner);
    stopLoadSound();
}

// Safe to call again at any time, as the picture follows from the completed tasks alone. Rewarding
// is left as it is in both branches, because the last step of the fly-up sets Hidden and calls
// this method again.
void GameRewardLayer::updateTreasureBox() {
    if (!_jumpNode) return;
    if (TableLayerRules::boxShouldJump(GameTaskMgr::getInstance()->GetCompleteTasks())) {
        _jumpNode->setVisible(true);
        if (_jumpAni) _jumpAni->gotoFrameAndPlay(0, true);
        if (_state == State::Hidden) _state = State::Jumping;
        if (_state == State::Opening) _state = State::Jumping;
    } else {
        _jumpNode->setVisible(false);
        if (_jumpAni) _jumpAni->pause();
        if (_state == State::Jumping || _state == State::Opening) _state = State::Hidden;
    }
}

// Swaps the jumping box for the opening one before the request goes out, so that the state is
// already Opening when an answer is handled.
void GameRewardLayer::onBoxTapped() {
    if (_jumpAni) _jumpAni->pause();
    _jumpNode->setVisible(false);
    if (_openNode) {
        _openNode->setVisible(true);
        if (_openAni) _openAni->play("load_ani", true);
    }
    // A loop left from an earlier tap is stopped first; otherwise its handle would be overwritten
    // and nothing could stop it.
    stopLoadSound();
    _loadSnd = engine::AudioEngine::getInstance().playEffect(kLoadSound, true);
    _state = State::Opening;
    GameTaskMgr::getInstance()->RequestOneKeyTaskCollection();
}

void GameRewardLayer::onClaimAnswer(bool ok, bool hasRewards) {
    if (ok && hasRewards) return;  // the fly-up comes through the game core
    // Outside Opening there is no waiting box to close, so a late or unrelated bad answer shows no
    // toast.
    if (_state == State::Opening) claimFailed();
}

void GameRewardLayer::claimFailed() {
    stopLoadSound();
    if (_openAni) _openAni->pause();
    if (_openNode) _openNode->setVisible(false);
    // Hidden has to be set before the update: with finished tasks still waiting, the update turns
    // it into Jumping and the player can tap again.
    _state = State::Hidden;
    updateTreasureBox();
    hall::ToastLayer::show(hall::ClientString::get("STRING_FAILED_TO_GET_DATA"));
}

void GameRewardLayer::stopLoadSound() {
    if (!_loadSnd) return;
    engine::AudioEngine::getInstance().stopEffect(*_loadSnd);
    _loadSnd.reset();
}

void GameRewardLayer::onEventWebTaskReward(engine::EventCustom* e) {
    const auto* p = e->getUserDataAs<WebTaskRewardPayload>();
    if (!p) return;
    if (!p->answer.is_array()) {
        engine::cclog(std::string("GameRewardLayer: claim answer is a ") + p->answer.type_name() + ", not a list");
        if (_state == State::Opening) claimFailed();
        return;
    }
    // The tally is emptied first, so rewards of an earlier claim are not shown twice.
    _rewards.clear();
    const auto exists = [](const std::string& path) { return engine::FileUtils::getInstance().isFileExist(path); };
    for (const auto& entry : p->answer) TableLayerRules::saveRewards(_rewards, entry, exists);
    showRewards();
}

// Builds one sequence for the whole tally: show, rise for 0.9 s, hide, wait 0.1 s. Three entries
// therefore take about 3 s, and an empty tally goes straight to the closing step.
void GameRewardLayer::showRewards() {
    stopLoadSound();
    _state = State::Rewarding;
    if (_openAni) _openAni->play("open_ani", true);
    engine::AudioEngine::getInstance().playEffect(kOpenSound);

    std::weak_ptr<GameRewardLayer> weak = std::static_pointer_cast<GameRewardLayer>(shared_from_this());
    std::vector<engine::FiniteTimeActionPtr> steps;
    const auto win = engine::Director::getInstance()->getWinSize();
    for (const auto& [key, entry] : _rewards) {
        const auto icon = entry.icon;
        const auto label = "." + std::to_string(entry.count);
        // Icon and label are copied into the step, since _rewards may be refilled before the step
        // runs.
        steps.push_back(engine::CallFunc::create([weak, icon, label, win] {
            auto s = weak.lock();
            if (!s) return;
            if (auto img = std::dynamic_pointer_cast<engine::ui::ImageView>(s->_rewardImg)) img->loadTexture(icon);
            float half = 0;
            if (auto atlas = std::dynamic_pointer_cast<engine::ui::TextAtlas>(s->_rewardAtlas)) {
                atlas->setString(label);
                half = atlas->getContentSize().width / 2;
            }
            // Half the label's width shifts the picture left, so a longer number keeps clear of
            // the edge. In a 1280 by 720 window with a label 60 wide, x is 1280 - 80 - 30 = 1170
            // and y starts at 570, rising to 640.
            s->_rewardImg->setPosition({win.width - 80 - half, win.height - 150});
            s->_rewardImg->setVisible(true);
        }));
        steps.push_back(engine::MoveBy::create(0.9f, {0, 70}));
        steps.push_back(engine::Hide::create());
        steps.push_back(engine::DelayTime::create(0.1f));
    }
    // The closing step runs after the last reward and lets the box jump again if more tasks were
    // finished meanwhile.
    steps.push_back(engine::CallFunc::create([weak] {
        auto s = weak.lock();
        if (!s) return;
        if (s->_openAni) s->_openAni->pause();
        if (s->_openNode) s->_openNode->setVisible(false);
        s->_state = State::Hidden;
        s->updateTreasureBox();
    }));
    if (_rewardImg) {
        // A sequence still running would move and hide the same picture, so it is dropped before
        // the new one starts.
        _rewardImg->stopAllActions();
        _rewardImg->runAction(engine::Sequence::createWithVector(steps));
    }
    // Posted without waiting for the fly-up, so listeners hear of the change while the rewards are
    // still being shown.
    if (_client) postEvent(GameEvents::E_EVENT_USER_INFO_CHANGE, UserPayload{_client->GetMyself()});
}

}  // namespace baohuang

VESK_REGISTER_MODULE("baohuang.views.GameRewardLayer", engine::Node,
                     [](const engine::ModuleArgs&) { return baohuang::GameRewardLayer::create(); });
