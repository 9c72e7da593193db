#include "engine/base/Director.h"

#include <algorithm>

#include "engine/2d/Scene.h"
#include "engine/2d/Texture2D.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/MainQueue.h"
#include "engine/base/Memory.h"
#include "engine/base/Scheduler.h"
#include "engine/event/EventDispatcher.h"

namespace engine {

namespace {
Director* s_instance = nullptr;
std::unique_ptr<Director> s_owner;
}  // namespace

Director* Director::getInstance() {
    if (!s_instance) {
        s_owner = std::make_unique<Director>();
        s_instance = s_owner.get();
    }
    return s_instance;
}

Director* Director::peekInstance() {
    return s_instance;
}

void Director::destroyInstance() {
    s_owner.reset();
    MainQueue::instance().clear();
}

void Director::resetInstance() {
    destroyInstance();
    getInstance();
}

Director::Director()
    : _scheduler(std::make_unique<Scheduler>()),
      _actionManager(std::make_unique<ActionManager>()),
      _eventDispatcher(std::make_unique<EventDispatcher>()) {
    _view.setDesignResolutionSize(1364, 768, ResolutionPolicy::FIXED_HEIGHT);
    _view.setResolutionPolicyCallback(hallResolutionPolicyCallback);
}

Director::~Director() {
    // Nodes unregister from the managers as they die, so the scenes go first,
    // while the managers still exist.
    _nextScene.reset();
    if (auto scene = std::move(_runningScene)) {
        scene->onExitTransitionDidStart();
        scene->onExit();
        scene->cleanup();
    }
    _actionManager->removeAllActions();
    _scheduler->unscheduleAll();
    _eventDispatcher->removeAllEventListeners();
    if (s_instance == this) s_instance = nullptr;
}

Node* Director::getRunningSceneNode() const {
    return _runningScene.get();
}

void Director::runWithScene(const std::shared_ptr<Scene>& scene) {
    if (!scene) return;
    if (_runningScene) {
        replaceScene(scene);
        return;
    }
    _runningScene = scene;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(const std::shared_ptr<Scene>& scene) {
    if (!scene) return;
    if (!_runningScene) {
        runWithScene(scene);
        return;
    }
    _nextScene = scene;
}

void Director::swapToNextScene() {
    bool swapped = false;
    while (_nextScene) {
        auto next = std::move(_nextScene);
        if (next == _runningScene) break;
        if (auto old = std::move(_runningScene)) {
            old->onExitTransitionDidStart();
            old->onExit();
            old->cleanup();
        }
        _runningScene = next;
        swapped = true;
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
    if (!swapped) return;
    // The scene that left took its pictures with it: the screenshot target
    // drew the old scene, and textures only it held go; the memory they
    // freed goes back to the system rather than staying with the process.
    _screenshotTarget.reset();
    TextureCache::getInstance()->removeUnusedTextures();
    returnFreedMemory();
}

void Director::setAnimationInterval(double seconds) {
    if (seconds > 0) _animationInterval = seconds;
}

void Director::frame(float dt) {
    swapToNextScene();
    _deltaTime = dt;
    _totalTime += dt;
    ++_totalFrames;
    MainQueue::instance().drain();
    _scheduler->update(dt);
    _actionManager->update(dt);
    swapToNextScene();
}

void Director::step(double seconds) {
    if (!(seconds > 0)) {
        frame(0);
        return;
    }
    // Frames are float-sized; the remainder absorbs their rounding, so the
    // frames sum to exactly the requested time.
    double remaining = seconds;
    while (remaining > 1e-9) {
        float dt = static_cast<float>(std::min(_animationInterval, remaining));
        if (remaining - dt < 1e-7) dt = static_cast<float>(remaining);
        frame(dt);
        remaining -= dt;
    }
}

void Director::drawScene(Renderer& renderer) {
    if (_runningScene) _runningScene->visit(renderer, AffineTransform::IDENTITY);
}

}  // namespace engine
