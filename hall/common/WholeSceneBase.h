#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/2d/Scene.h"
#include "hall/common/ScreenHooks.h"

namespace hall {

// Base of a whole scene the director shows (LoginScene, HallScene,
// GameBoxHallScene): the core replaces these into the director, so they are
// engine scenes, with the same hooks as the dialog and page bases. Made
// through create<T>(args...); T's onCreate(args...) runs once the base is set.
//
// Unlike a dialog the scene is at the back of everything, so its touch
// listener does not swallow: a touch no control took ends in onTouchEnded.
class WholeSceneBase : public ScreenHooks<engine::Scene> {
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

    // A scene cannot leave the director by itself: the default does nothing,
    // and each scene says what its back key means (leave the app, go back).
    void onClose() override {}

protected:
    void initWholeScene();
};

}  // namespace hall
