// The match room's screens: the sign-up and prepare dialogs and the
// countdown, each opened once per match, in the scene being entered or else
// the running one.

#include <string>

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "hall/uibehave_3/mgrs/MatchRoomDaemon.h"
#include "native/GameAppRuntime.h"
#include "native/RoomSession.h"
#include "native/Runtime.h"

namespace hall {

namespace {

// Where screens go: the scene being entered, else the running one.
std::shared_ptr<engine::Scene> targetScene() {
    // Without a director the result is null, and the callers then attach nothing.
    engine::Director* d = engine::Director::peekInstance();
    if (!d) return nullptr;
    if (auto next = d->getNextScene()) return next;
    return d->getRunningScene();
}

}  // namespace

// --- the match screens ---

std::shared_ptr<engine::Node> MatchRoomDaemon::createScreen(const char* module, const char* what) {
    auto& registry = engine::ModuleRegistry::instance();
    if (!registry.exists(module)) {
        engine::cclog(std::string("MatchRoomDaemon: ") + module + " is not part of this build; no " + what + " opens");
        return nullptr;
    }
    // The screen receives the daemon itself, so the daemon has to be held by a shared_ptr already,
    // or shared_from_this throws.
    return registry.create<engine::Node>(module, shared_from_this());
}

void MatchRoomDaemon::openDialog(const char* module, const char* name, const char* what) {
    auto scene = targetScene();
    // The room id is part of the name: room 57 gives MatchInfoLayer57, so dialogs of two matches
    // don't block each other.
    const std::string named = name + std::to_string(roomId());
    // An open dialog of this match is reused, never stacked.
    if (scene && scene->getChildByName(named)) return;
    auto layer = createScreen(module, what);
    if (!layer || !scene) return;
    layer->setName(named);
    scene->addChild(layer);
}

void MatchRoomDaemon::openMatchInfoLayer() {
    openDialog(kInfoLayerModule, "MatchInfoLayer", "sign-up dialog");
}

void MatchRoomDaemon::openMatchPrepareLayer() {
    // The sync request goes out on each call, even when the dialog is open already.
    if (_roomSession) _roomSession->SendSysSync();
    openDialog(kPrepareLayerModule, "MatchPrepareLayer", "prepare dialog");
}

void MatchRoomDaemon::setMatchTimerName() {
    if (!_matchTimerName) _matchTimerName = "MatchTimerLayer" + std::to_string(roomId());
}

void MatchRoomDaemon::addMatchTimer() {
    auto& ga = native::theGameAppRuntime();
    const auto running = ga.GetRoomSession();
    // No countdown is put up while the started game runs on this very room's session.
    if (ga.IsStarted() && running && running->GetId() == roomId()) return;
    if (!_matchTimerName) return;
    auto scene = targetScene();
    // The weak pointer alone isn't enough: after a scene change the old layer may still live in
    // the scene being left, and the new scene then needs a countdown of its own.
    if (!_timerLayer.expired() && scene && scene->getChildByName(*_matchTimerName)) return;
    auto layer = createScreen(kTimerLayerModule, "countdown");
    if (!layer || !scene) return;
    layer->setName(*_matchTimerName);
    _timerLayer = layer;
    scene->addChild(layer);
}

void MatchRoomDaemon::removeMatchTimer() {
    if (!_matchTimerName) return;
    if (auto* d = engine::Director::peekInstance()) {
        // addMatchTimer may have used either scene, so both are searched.
        for (const auto& scene : {d->getRunningScene(), d->getNextScene()}) {
            if (!scene) continue;
            if (auto child = scene->getChildByName(*_matchTimerName)) child->removeFromParent();
        }
    }
    // Cleared last, because the search needs the name. Until setMatchTimerName runs again,
    // addMatchTimer does nothing.
    _matchTimerName.reset();
    _timerLayer.reset();
}

}  // namespace hall
