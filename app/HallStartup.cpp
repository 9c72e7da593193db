#include "app/HallStartup.h"

#include <stdexcept>

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/platform/FileUtils.h"
#include "hall/common/EngineServices.h"
#include "native/Runtime.h"

namespace app {

namespace {
// A normal start: the login scene without arguments, which may log in by itself.
void showLoginScene() {
    const std::string name = std::string(hall::UIBehave) + ".ui.LoginScene";
    auto& registry = engine::ModuleRegistry::instance();
    if (!registry.exists(name)) throw std::runtime_error("module '" + name + "' not found");
    auto scene = registry.create<engine::Scene>(name);
    if (!scene) throw std::runtime_error("module '" + name + "' gave no scene");
    engine::Director::getInstance()->replaceScene(scene);
}
}  // namespace

std::vector<std::string> defaultSearchPaths() {
#ifdef VESK_SOURCE_DIR
    return {std::string(VESK_SOURCE_DIR) + "/res"};
#else
    return {"res"};
#endif
}

StartupResult runHallStartup(std::vector<std::string> searchPaths) {
    StartupResult result;
    engine::FileUtils::getInstance().setSearchPaths(searchPaths);
    hall::HallContext::Options options;
    options.services = std::make_unique<hall::EngineHallServices>();
    options.audio = std::make_unique<hall::EngineAudioBackend>();
    options.searchPaths = std::move(searchPaths);
    result.context = std::make_unique<hall::HallContext>(std::move(options));
    // The native runtime keeps its accounts and per-user folders in the app's writable folder.
    native::Runtime& rt = result.context->runtime();
    if (rt.writablePath().empty()) rt.setWritablePath(engine::FileUtils::getInstance().getWritablePath());
    try {
        showLoginScene();
        result.loginSceneShown = true;
    } catch (const std::exception& e) {
        result.error = e.what();
        engine::cclog(std::string("hall start-up: error while making the login scene: ") + e.what());
        engine::cclog(std::string("hall start-up: ") + e.what());
    }
    return result;
}

}  // namespace app
