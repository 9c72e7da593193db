#pragma once

#include <cstdint>
#include <memory>

#include "engine/base/GLView.h"
#include "engine/base/Types.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class Node;
class OffscreenTarget;
class Renderer;
class Scene;
class Scheduler;

// Owns the running scene, the scheduler, the action manager, the event
// dispatcher and the view. Time is virtual: step(seconds) advances it in
// frames of the animation interval, and each frame drains the main queue,
// runs the timers, then the actions.
class Director {
public:
    static Director* getInstance();
    // The instance if one exists; never creates one.
    static Director* peekInstance();
    // Destroys the instance (the running scene exits first) and the work
    // queued for the main loop; the next getInstance() starts fresh.
    static void destroyInstance();
    static void resetInstance();

    Director();
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    Scheduler* getScheduler() const { return _scheduler.get(); }
    ActionManager* getActionManager() const { return _actionManager.get(); }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher.get(); }
    GLView* getOpenGLView() { return &_view; }
    const GLView* getOpenGLView() const { return &_view; }

    // The first scene starts at once. With a scene running, the swap happens
    // at the end of the current (or next) frame, so the old scene never dies
    // under one of its own callbacks.
    void runWithScene(const std::shared_ptr<Scene>& scene);
    void replaceScene(const std::shared_ptr<Scene>& scene);
    std::shared_ptr<Scene> getRunningScene() const { return _runningScene; }
    Node* getRunningSceneNode() const;
    // Scene waiting for the end of the frame, if any.
    std::shared_ptr<Scene> getNextScene() const { return _nextScene; }

    // Design points after the resolution policy.
    Size getWinSize() const { return _view.getDesignResolutionSize(); }
    Size getWinSizeInPixels() const { return _view.getFrameSize(); }
    Size getVisibleSize() const { return _view.getVisibleSize(); }
    Vec2 getVisibleOrigin() const { return _view.getVisibleOrigin(); }

    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return _animationInterval; }

    // Advances the virtual clock; larger advances are cut into frames of the
    // animation interval. step(0) runs one frame of no time (pending scene
    // swaps, main-queue work).
    void step(double seconds);
    // One frame of the animation interval.
    void mainLoop() { step(_animationInterval); }
    double getTotalTime() const { return _totalTime; }
    uint64_t getTotalFrames() const { return _totalFrames; }
    float getDeltaTime() const { return _deltaTime; }

    void drawScene(Renderer& renderer);

    // The frame-rate display of the start-up settings; nothing draws it headless.
    void setDisplayStats(bool on) { _displayStats = on; }
    bool isDisplayStats() const { return _displayStats; }

    // Asks the main loop to end the process (exit code 0).
    void end() { _ended = true; }
    bool isEnded() const { return _ended; }

    // The offscreen target screenshots of this director draw on, kept with
    // its image cache from one screenshot to the next (saveSceneScreenshot).
    std::shared_ptr<OffscreenTarget>& screenshotTarget() { return _screenshotTarget; }

private:
    void frame(float dt);
    void swapToNextScene();

    std::unique_ptr<Scheduler> _scheduler;
    std::unique_ptr<ActionManager> _actionManager;
    std::unique_ptr<EventDispatcher> _eventDispatcher;
    GLView _view;
    std::shared_ptr<Scene> _runningScene;
    std::shared_ptr<Scene> _nextScene;
    double _animationInterval = 1.0 / 60.0;
    double _totalTime = 0;
    uint64_t _totalFrames = 0;
    float _deltaTime = 0;
    bool _ended = false;
    bool _displayStats = false;
    std::shared_ptr<OffscreenTarget> _screenshotTarget;
};

}  // namespace engine
