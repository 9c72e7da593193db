#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/2d/Scene.h"
#include "hall/common/DialogBase.h"
#include "hall/common/ScreenKit.h"

namespace engine {
class Event;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine

namespace hall {

// Base of a whole scene the director shows (LoginScene, HallScene,
// GameBoxHallScene): the core replaces these into the director, so they are
// engine scenes, with the same hooks as the dialog and page bases. Made
// through create<T>(args...); T's onCreate(args...) runs once the base is set.
//
// Unlike a dialog the scene is at the back of everything, so its touch
// listener does not swallow: a touch no control took ends in onTouchEnded.
class WholeSceneBase : public engine::Scene {
public:
    template <typename T, typename... A>
        requires CreatableWith<T, A...>
    static std::shared_ptr<T> create(A&&... args) {
        auto scene = std::make_shared<T>();
        scene->initWholeScene();
        runOnCreate(*scene, std::forward<A>(args)...);
        return scene;
    }
    static std::shared_ptr<WholeSceneBase> create() { return create<WholeSceneBase>(); }

    const char* getTypeName() const override { return "WholeSceneBase"; }

    void setTouchEnabled(bool enabled);
    void setKeyboardEnabled(bool enabled);
    bool isTouchEnabled() const;
    // Stops the key's propagation, then onClose().
    virtual void onKeyBack(engine::Event* event);
    // A scene cannot leave the director by itself: the default does nothing,
    // and each scene says what its back key means (leave the app, go back).
    virtual void onClose() {}
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event) {}
    virtual void onEnterTransitionFinish() {}
    void onEnterTransitionDidFinish() override;

    int layoutErrorCount() const { return _kit.errorCount(); }

protected:
    void initWholeScene();

    std::shared_ptr<engine::Node> loadLayout(const std::string& file) { return _kit.loadLayout(file); }
    template <typename W>
    std::shared_ptr<W> require(const std::string& name) {
        return _kit.require<W>(name);
    }
    template <typename T>
    void wire(const std::shared_ptr<engine::ui::Widget>& control, void (T::*handler)()) {
        _kit.wire(control, handler);
    }

    ScreenKit _kit{this};
    std::shared_ptr<engine::EventListenerTouchOneByOne> _listener;
    std::shared_ptr<engine::EventListenerKeyboard> _listenerKeyboard;
};

}  // namespace hall
