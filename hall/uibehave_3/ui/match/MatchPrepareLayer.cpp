/*
 * Runs the two views of a match about to start: a dialog offering to join now or wait, and a small
 * draggable countdown. Waiting closes the dialog and asks the daemon for the countdown; clicking
 * the countdown opens the dialog again through the daemon. The dialog counts down from a number
 * read once, while the countdown asks the instance anew on each refresh. Both listen for match
 * status events and go away when the daemon no longer has a current instance.
 */
#include "hall/uibehave_3/ui/match/MatchPrepareLayer.h"

#include "engine/2d/Scene.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/event/Touch.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "hall/HallContext.h"
#include "hall/uibehave_3/core/HallEventType.h"
#include "hall/uibehave_3/mgrs/HallEventMgr.h"
#include "hall/uibehave_3/mgrs/MatchRoomDaemon.h"
#include "hall/uibehave_3/ui/match/MatchRules.h"
#include "native/RoomSession.h"

namespace hall {

namespace {
// Lets tick() stop the repeating action on the root node by number, without keeping a pointer to
// it.
constexpr int kTickTag = 7310;

// A missing daemon or instance counts as 0 seconds, which the ticks treat like time that has run
// out.
int secondsLeft(const std::shared_ptr<MatchRoomDaemon>& daemon) {
    const auto inst = daemon ? daemon->getCurrentInstance() : nullptr;
    return inst ? inst->GetMatchStageRemainSeconds() : 0;
}

bool followsInstance(const std::shared_ptr<MatchRoomDaemon>& daemon) {
    return daemon && daemon->getCurrentInstance() != nullptr;
}
}  // namespace

// --- the prepare dialog ---

void MatchPrepareLayer::onCreate(std::shared_ptr<MatchRoomDaemon> daemon) {
    _matchRoomDaemon = std::move(daemon);
    _rootNode = loadFullWindowLayout("ui/ui_3/match_prepare_layer.csb");
    // The close button takes the same path as waiting: the dialog goes and the countdown takes
    // over.
    wire(require<engine::ui::Button>("close_btn"), &MatchPrepareLayer::onWaitMomentBtnClick);
    wire(require<engine::ui::Button>("just_join_btn"), &MatchPrepareLayer::onJustJoinBtnClick);
    wire(require<engine::ui::Button>("wait_moment_btn"), &MatchPrepareLayer::onWaitMomentBtnClick);
    require<engine::ui::Text>("match_name")->setString(_matchRoomDaemon ? _matchRoomDaemon->getMatchName() : "");
    _time = require<engine::ui::Text>("time");
    // Blank until the first tick one second later, which already shows one less: 10 seconds left
    // appears first as 9.
    _time->setString("");
    _timeDiff = secondsLeft(_matchRoomDaemon);
    std::weak_ptr<MatchPrepareLayer> weak = std::static_pointer_cast<MatchPrepareLayer>(shared_from_this());
    using namespace engine;
    // The action belongs to a node this dialog owns, so a strong pointer in the callback would
    // form a cycle.
    auto loop = RepeatForever::create(Sequence::create(DelayTime::create(1.0f), CallFunc::create([weak] {
                                                           if (auto t = weak.lock()) t->tick();
                                                       })));
    loop->setTag(kTickTag);
    _rootNode->runAction(loop);
}

// Zero is shown for one second before closing. Starting from 2, the first tick shows 1, the second
// shows 0 and the third closes the dialog and removes the countdown.
void MatchPrepareLayer::tick() {
    if (_closing) return;
    if (_timeDiff <= 0) {
        _rootNode->stopActionByTag(kTickTag);
        closeWithRemoval();
        return;
    }
    --_timeDiff;
    _time->setString(std::to_string(_timeDiff));
}

void MatchPrepareLayer::onEnter() {
    DialogBase::onEnter();
    if (!_entered && HallContext::current()) {
        _entered = true;
        auto s = std::static_pointer_cast<MatchPrepareLayer>(shared_from_this());
        std::weak_ptr<MatchPrepareLayer> weak = s;
        theHallEventMgr().registerUiHandler(HallEventType::EVENT_ROOM_MATCH_STATUS, s, [weak](const HallEventArgs&) {
            if (auto t = weak.lock()) t->onMatchStatus();
        });
    }
    showEnterAnimation(_rootNode);
}

void MatchPrepareLayer::onMatchStatus() {
    // The event is only a prompt to look again: as long as the daemon has a current instance, the
    // dialog stays.
    if (_closing || followsInstance(_matchRoomDaemon)) return;
    _timeDiff = 0;
    closeWithRemoval();
}

void MatchPrepareLayer::onJustJoinBtnClick() {
    if (_closing || !_matchRoomDaemon) return;
    // Joining ends the waiting, so the countdown goes first, whether or not a session is found.
    _matchRoomDaemon->removeMatchTimer();
    // Without a live session there is nothing to join: the dialog goes.
    auto session = _matchRoomDaemon->getRoomSession();
    if (!session) {
        closeWithRemoval();
        return;
    }
    // The entry is confirmed to the session before the app is started.
    session->SendConfirmEntryMatch();
    _matchRoomDaemon->startApp();
}

void MatchPrepareLayer::onWaitMomentBtnClick() { closeToCountdown(); }

void MatchPrepareLayer::onClose() {
    if (_closing) return;
    playClickSound();
    closeToCountdown();
}

// Differs from closeWithRemoval() only in adding the countdown instead of removing it. They share
// _closing, so whichever runs first decides and the other does nothing.
void MatchPrepareLayer::closeToCountdown() {
    if (_closing) return;
    _closing = true;
    // A closing dialog no longer counts as the open one.
    setName("");
    removeHandlers();
    if (_matchRoomDaemon) _matchRoomDaemon->addMatchTimer();
    runCloseAnimationAndRemove(_rootNode);
}

void MatchPrepareLayer::closeWithRemoval() {
    if (_closing) return;
    _closing = true;
    // A closing dialog no longer counts as the open one.
    setName("");
    // The dialog lives on through its close animation, so events are cut off here and not left to
    // onExit().
    removeHandlers();
    if (_matchRoomDaemon) _matchRoomDaemon->removeMatchTimer();
    runCloseAnimationAndRemove(_rootNode);
}

// The _entered flag doubles as a record of the registration, so the later call from onExit() finds
// nothing to do.
void MatchPrepareLayer::removeHandlers() {
    if (!_entered) return;
    _entered = false;
    if (HallContext::current()) theHallEventMgr().removeRaw(this);
}

void MatchPrepareLayer::onExit() {
    removeHandlers();
    DialogBase::onExit();
}

// --- the floating countdown ---

std::shared_ptr<MatchTimerLayer> MatchTimerLayer::create(std::shared_ptr<MatchRoomDaemon> daemon) {
    auto layer = std::make_shared<MatchTimerLayer>();
    // Setup cannot move into the constructor: build() calls shared_from_this(), which works only
    // once a shared pointer owns the object.
    layer->init();
    layer->build(std::move(daemon));
    return layer;
}

void MatchTimerLayer::build(std::shared_ptr<MatchRoomDaemon> daemon) {
    _matchRoomDaemon = std::move(daemon);
    auto root = _kit.loadLayout("ui/ui_3/match_timer_layer.csb");
    addChild(root);
    _timerBg = _kit.require<engine::ui::Widget>("timer_bg");
    _timer = _kit.require<engine::ui::TextAtlas>("timer");
    // The layer takes the background's size because onTouchBegan() tests the touch against the
    // layer's own bounding box.
    setContentSize(_timerBg->getContentSize());
    _timerBg->setTouchEnabled(true);
    // The background must not swallow the touch, since the same touch serves both its click and
    // the drag listener below.
    _timerBg->setSwallowTouches(false);
    _kit.wire(_timerBg, &MatchTimerLayer::onTimerClick);
    const auto win = engine::Director::getInstance()->getWinSize();
    // Starts at the left edge at half height: y is 360 in a window 720 high.
    setPosition({0, win.height / 2});

    auto listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    std::weak_ptr<MatchTimerLayer> weak = std::static_pointer_cast<MatchTimerLayer>(shared_from_this());
    // A false result declines the touch, so the moved and ended callbacks follow only for a touch
    // that began on the countdown.
    listener->onTouchBegan = [weak](engine::Touch* t, engine::Event*) {
        auto self = weak.lock();
        return self && self->onTouchBegan(t);
    };
    listener->onTouchMoved = [weak](engine::Touch* t, engine::Event*) {
        if (auto self = weak.lock()) self->onTouchMoved(t);
    };
    listener->onTouchEnded = [weak](engine::Touch* t, engine::Event*) {
        if (auto self = weak.lock()) self->onTouchEnded(t);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    updateText();
    using namespace engine;
    // The name is the key by which removeCountdown() unschedules this timer; the two strings must
    // stay equal.
    schedule([weak](float) {
        if (auto t = weak.lock()) t->tick();
    }, 1.0f, "match_timer_tick");
}

// Returns false after removing the countdown because the instance is gone; otherwise it shows
// fresh seconds and returns true.
bool MatchTimerLayer::updateText() {
    if (!followsInstance(_matchRoomDaemon)) {
        _timeDiff = 0;
        removeCountdown();
        return false;
    }
    // Read anew each time, so the display follows the instance and cannot drift from it.
    _timeDiff = secondsLeft(_matchRoomDaemon);
    _timer->setString(MatchRules::countdownText(_timeDiff));
    return true;
}

void MatchTimerLayer::tick() {
    if (_removed) return;
    // Tests the value of the previous refresh, so a zero remains visible for one tick before the
    // countdown goes.
    if (_timeDiff <= 0) {
        removeCountdown();
        return;
    }
    updateText();
}

// Registers on each enter and relies on onExit() to undo it; the two must stay paired or handlers
// would pile up.
void MatchTimerLayer::onEnter() {
    engine::Layer::onEnter();
    if (!HallContext::current()) return;
    auto s = std::static_pointer_cast<MatchTimerLayer>(shared_from_this());
    std::weak_ptr<MatchTimerLayer> weak = s;
    theHallEventMgr().registerUiHandler(HallEventType::EVENT_ROOM_MATCH_STATUS, s, [weak](const HallEventArgs&) {
        if (auto t = weak.lock()) t->onMatchStatus();
    });
}

void MatchTimerLayer::onExit() {
    if (HallContext::current()) theHallEventMgr().removeRaw(this);
    engine::Layer::onExit();
}

void MatchTimerLayer::onMatchStatus() {
    if (_removed || followsInstance(_matchRoomDaemon)) return;
    _timeDiff = 0;
    removeCountdown();
}

bool MatchTimerLayer::onTouchBegan(engine::Touch* touch) {
    // The parent is needed by the next line, because the bounding box is in the parent's
    // coordinates and the touch has to be converted to them.
    if (_removed || !isVisible() || !getParent()) return false;
    if (!getBoundingBox().containsPoint(getParent()->convertToNodeSpace(touch->getLocation()))) return false;
    // A drag belongs to its own touch: the touch that ends it opens nothing.
    _moved = false;
    return true;
}

void MatchTimerLayer::onTouchMoved(engine::Touch* touch) {
    const auto d = touch->getDelta();
    // A move event without any distance does not count as a drag, so such a tap still opens the
    // dialog.
    if (d.x == 0 && d.y == 0) return;
    setPosition(getPosition() + d);
    _moved = true;
}

void MatchTimerLayer::onTouchEnded(engine::Touch* touch) {
    const auto win = engine::Director::getInstance()->getWinSize();
    const auto at = touch->getLocation();
    const auto size = _timerBg->getContentSize();
    // The resting place comes from where the finger lifts, not from the layer's position, and a
    // plain tap snaps as well.
    const auto [x, y] = MatchRules::snapToEdge(at.x, at.y, win.width, win.height, size.width, size.height);
    setPosition({x, y});
}

void MatchTimerLayer::onTimerClick() {
    // Read and cleared at once: the click that ends a drag is ignored, and the next one works
    // again.
    const bool moved = _moved;
    _moved = false;
    if (moved || _removed || !_matchRoomDaemon) return;
    // The daemon and the parent may both let go of this layer below; the local pointer keeps it
    // alive until the method returns.
    auto keep = shared_from_this();
    _matchRoomDaemon->openMatchPrepareLayer();
    // Off the scene; the daemon keeps its countdown name, so waiting again
    // brings a new countdown back.
    _matchRoomDaemon->forgetMatchTimerLayer();
    removeFromParent();
}

void MatchTimerLayer::removeCountdown() {
    if (_removed) return;
    // Set before calling the daemon, so a call that comes back here returns at once and the
    // removal happens only once.
    _removed = true;
    unschedule("match_timer_tick");
    auto keep = shared_from_this();
    if (_matchRoomDaemon) _matchRoomDaemon->removeMatchTimer();
    // Asked again because the daemon call above may already have taken the layer off the scene.
    if (getParent()) removeFromParent();
}

// Lets the dialog be created by module name; argument 0 must be the daemon as a shared pointer.
VESK_REGISTER_MODULE("hall.uibehave_3.ui.MatchPrepareLayer", engine::Node, [](const engine::ModuleArgs& a) {
    return MatchPrepareLayer::create(engine::moduleArg<std::shared_ptr<MatchRoomDaemon>>(a, 0));
});

VESK_REGISTER_MODULE("hall.uibehave_3.ui.MatchTimerLayer", engine::Node, [](const engine::ModuleArgs& a) {
    return MatchTimerLayer::create(engine::moduleArg<std::shared_ptr<MatchRoomDaemon>>(a, 0));
});

}  // namespace hall
