#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "hall/HallContext.h"

namespace native {
class Runtime;
}
namespace sim {
class SimPlaza;
class SimRooms;
class WebApiServer;
class World;
}  // namespace sim

namespace app {

struct StartupOptions {
    std::vector<std::string> searchPaths;
    // Another web API in place of the simulated one; nothing: the simulated one.
    std::optional<std::string> apiUrl;
    // The simulated tables' shuffles, fixed for repeatable runs; random without.
    std::optional<uint64_t> tableSeed;
};

struct StartupResult {
    // Declared in the order they are made, so they go in reverse.
    std::unique_ptr<native::Runtime> runtime;
    std::shared_ptr<sim::World> world;  // the simulated servers' users
    std::shared_ptr<sim::SimPlaza> plaza;
    std::shared_ptr<sim::SimRooms> rooms;  // the simulated rooms and their tables
    std::unique_ptr<sim::WebApiServer> webApi;  // the simulated one, when it runs
    std::unique_ptr<hall::HallContext> context;
    std::string apiBase;  // the web API the hall speaks to
    bool loginSceneShown = false;
    std::string error;  // the trapped error, when the login scene could not be made

    StartupResult();
    StartupResult(StartupResult&&) noexcept;
    StartupResult& operator=(StartupResult&&) noexcept;
    ~StartupResult();

private:
    void release();
};

// This build's version (the project's), which the client gives everywhere.
extern const char* const kVersion;

// The address template of the update check on a web API.
std::string updateCheckUrl(const std::string& apiBase);

// Whether `url` may be the web API: https, or plain http on loopback only.
// Gives the reason when it may not.
bool acceptableApiUrl(const std::string& url, std::string* reason);

// The hall's start-up: the simulated world (or the given web API), the
// globals in their order, then the login scene made under an error trap. A
// failure of the last step is logged and leaves the hall running without a
// scene. Throws std::runtime_error when the simulated web API cannot start.
StartupResult runHallStartup(StartupOptions options);
StartupResult runHallStartup(std::vector<std::string> searchPaths);

// The resource folders of this program: share/vesk-hall/res beside the
// folder of the executable (installed or in the build tree), else ./res or
// ../res of the current folder.
std::vector<std::string> defaultSearchPaths();

}  // namespace app
