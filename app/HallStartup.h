#pragma once

#include <memory>
#include <string>
#include <vector>

#include "hall/HallContext.h"

namespace app {

struct StartupResult {
    std::unique_ptr<hall::HallContext> context;
    bool loginSceneShown = false;
    std::string error;  // the trapped error, when the login scene could not be made
};

// The hall's start-up: the globals in their order, then the login scene made
// under an error trap. A failure of the last step is logged and leaves the
// hall running without a scene.
StartupResult runHallStartup(std::vector<std::string> searchPaths);

// The resource folders of this build: the source tree's res/.
std::vector<std::string> defaultSearchPaths();

}  // namespace app
