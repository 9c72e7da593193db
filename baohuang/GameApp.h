#pragma once

#include <memory>

namespace engine {
class Scene;
}

namespace baohuang {

// The running card game: shows the table scene. The table scene is whatever
// the module registry holds as "baohuang.views.GameScene" (an engine::Node).
class GameApp {
public:
    // Seeds the random numbers from the clock.
    GameApp();
    virtual ~GameApp() = default;

    // A new scene holding a fresh table scene layer replaces the running
    // scene. Throws when the table scene cannot be made; no scene is shown.
    void showScene();

protected:
    virtual void clearResLoaded() {}
};

// The package's start-up, as the native runtime runs it at each table visit.
// An error while the table is made is logged with its context; the start
// ends there and the hall stays on screen.
void runGamePackage();

// Where the package's files live among the installed resources and, for an
// updated package, in the writable folder.
inline constexpr const char* kPackageFolder = "games/baohuang";

}  // namespace baohuang
