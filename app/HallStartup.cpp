#include "app/HallStartup.h"

#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/platform/FileUtils.h"
#include "hall/common/EngineServices.h"

namespace app {

namespace {
// Until the login scene's package exists the module has no base type the
// start-up could name, so it only checks that the module is there and builds it.
void showLoginScene() {
    const std::string name = std::string(hall::UIBehave) + ".ui.LoginScene";
    auto& registry = engine::ModuleRegistry::instance();
    if (!registry.exists(name)) throw std::runtime_error("module '" + name + "' not found");
    throw std::runtime_error("module '" + name + "' has no scene type the start-up knows");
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
