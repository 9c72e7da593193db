#include "app/HallStartup.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <map>
#include <stdexcept>

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/Codecs.h"
#include "hall/services/EngineServices.h"
#include "hall/uibehave_3/config/ConfigMgr.h"
#include "hall/uibehave_3/core/VeskApiClientLua.h"
#include "native/Runtime.h"
#include "native/sdk/StandInPlugins.h"
#include "native/sim/SimPlaza.h"
#include "native/sim/SimStore.h"
#include "native/sim/room/SimRooms.h"
#include "native/sim/room/WorldLedger.h"
#include "native/sim/webapi/WebApiServer.h"

#ifndef VESK_VERSION
#define VESK_VERSION "unknown"
#endif

namespace app {

const char* const kVersion = VESK_VERSION;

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

// The shell's app settings of the simulated device (res/sim/shell.json): the
// login screen's switches, the hall behaviour and the SDK's user plug-in. A
// missing or broken file leaves every switch off, as a bare shell has them.
void applyShellSettings(native::Runtime& rt, const std::string& resDir) {
    auto text = engine::FileUtils::getInstance().getStringFromFile(resDir + "sim/shell.json");
    if (text.empty()) return;
    const auto shell = engine::parseJson(text);
    if (!shell || !shell->is_object()) {
        engine::cclog("hall start-up: sim/shell.json is unreadable; the shell's settings stay off");
        return;
    }
    namespace B = hall::ConfigBoolValues;
    static const std::map<std::string, int> bools{
        {"CONFIG_BOOL_GOVEXAMINE", B::CONFIG_BOOL_GOVEXAMINE},   {"CONFIG_BOOL_SHOW_GUEST", B::CONFIG_BOOL_SHOW_GUEST},
        {"CONFIG_BOOL_SHOW_LOGIN", B::CONFIG_BOOL_SHOW_LOGIN},   {"CONFIG_BOOL_SHOW_WECHAT", B::CONFIG_BOOL_SHOW_WECHAT},
        {"CONFIG_BOOL_SHOW_LOGIN_BTN", B::CONFIG_BOOL_SHOW_LOGIN_BTN},
        {"CONFIG_BOOL_SHOW_ANIMATION", B::CONFIG_BOOL_SHOW_ANIMATION},
    };
    static const std::map<std::string, int> numbers{
        {"CONFIG_UINT32_UI_BEHAVE", hall::ConfigUInt32Values::CONFIG_UINT32_UI_BEHAVE},
    };
    const nlohmann::json boolConfig = shell->value("boolConfig", nlohmann::json::object());
    const nlohmann::json uint32Config = shell->value("uint32Config", nlohmann::json::object());
    for (const auto& [name, value] : boolConfig.items()) {
        const auto id = bools.find(name);
        if (id == bools.end() || !value.is_boolean()) {
            engine::cclog("hall start-up: shell setting " + name + " is unknown or not true/false");
            continue;
        }
        rt.configMgr().setBoolConfig(id->second, value.get<bool>());
    }
    for (const auto& [name, value] : uint32Config.items()) {
        const auto id = numbers.find(name);
        if (id == numbers.end() || !value.is_number_unsigned()) {
            engine::cclog("hall start-up: shell setting " + name + " is unknown or not a whole number");
            continue;
        }
        rt.configMgr().setUInt32Config(id->second, value.get<uint32_t>());
    }
    // Desktop shells have no SDK plug-ins of their own; the simulated device
    // has the stand-in, except on Windows, where the hall offers no such login.
    const auto plugin = shell->value("userPlugin", nlohmann::json());
    if (plugin.is_object() && engine::Device::getTargetPlatform() != engine::TargetPlatform::Windows &&
        !rt.sdkAgent().getUserPlugin()) {
        native::sdk::StandInUserPlugin::Setup setup;
        setup.name = plugin.value("name", setup.name);
        setup.isThirdLogin = plugin.value("isThirdLogin", true);
        setup.credentials.openId = plugin.value("openId", std::string());
        setup.credentials.accessToken = plugin.value("accessToken", std::string());
        rt.sdkAgent().setUserPlugin(std::make_shared<native::sdk::StandInUserPlugin>(std::move(setup)));
    }
}

// A desktop has no device id of its own to give: each install draws one at
// its first start and keeps it in its data folder, so two installs are two
// devices to the servers (a guest's account belongs to one of them).
void useInstallDeviceId(native::Runtime& rt) {
    if (rt.writablePath().empty()) return;
    const std::string path = rt.writablePath() + "device_id";
    std::string id;
    if (std::ifstream in(path); in) std::getline(in, id);
    const bool wellFormed = id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
    if (!wellFormed) {
        std::random_device rd;
        static const char* hex = "0123456789abcdef";
        id.clear();
        for (int i = 0; i < 32; ++i) id += hex[rd() % 16];
        // The guest's serial comes from it: the owner's only (mode 0600).
        if (!engine::atomicWriteFile(path, id + "\n"))
            engine::cclog("hall start-up: the device id could not be kept; it is new at every start");
    } else {
        // One an older build kept readable by all.
        ::chmod(path.c_str(), 0600);
    }
    rt.appDelegate().setDeviceId("vesk-" + id);
}

std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}
}  // namespace

StartupResult::StartupResult() = default;
StartupResult::StartupResult(StartupResult&&) noexcept = default;
StartupResult& StartupResult::operator=(StartupResult&& o) noexcept {
    if (this == &o) return *this;
    release();
    runtime = std::move(o.runtime);
    plaza = std::move(o.plaza);
    rooms = std::move(o.rooms);
    world = std::move(o.world);
    webApi = std::move(o.webApi);
    context = std::move(o.context);
    apiBase = std::move(o.apiBase);
    loginSceneShown = o.loginSceneShown;
    error = std::move(o.error);
    return *this;
}
StartupResult::~StartupResult() {
    release();
}
void StartupResult::release() {
    // The hall first, so that no screen or manager outlives the servers or
    // the runtime it talks to.
    context.reset();
    webApi.reset();
    if (plaza && native::Runtime::current() && native::Runtime::current()->plazaServer() == plaza.get())
        native::Runtime::current()->setPlazaServer(nullptr);
    plaza.reset();
    rooms.reset();
    world.reset();
    runtime.reset();
}

std::string updateCheckUrl(const std::string& apiBase) {
    return apiBase + "/update/check?version=$appversion$&app=$app$&channel=$channel$&percentile=$percentile$";
}

bool acceptableApiUrl(const std::string& url, std::string* reason) {
    if (hall::VeskApiClientLua::isAllowedAddress(url)) return true;
    if (reason)
        *reason = "refusing web API address \"" + engine::maskUrl(url) +
                  "\": session keys travel to it, so it must be https:// (plain http:// only on loopback)";
    return false;
}

std::vector<std::string> defaultSearchPaths() {
    namespace fs = std::filesystem;
    std::error_code ec;
    auto holdsResources = [&](const fs::path& dir) { return fs::exists(dir / "config" / "config.ini", ec); };
    // Installed, the resources are in share/vesk-hall/res beside the
    // program's bin/; the build tree links the same place to the source's res/.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path installed = exe.parent_path().parent_path() / "share" / "vesk-hall" / "res";
        if (holdsResources(installed)) {
            const fs::path real = fs::canonical(installed, ec);
            return {(ec ? installed.lexically_normal() : real).string()};
        }
    }
    for (const char* rel : {"res", "../res"}) {
        if (holdsResources(rel)) return {fs::absolute(rel, ec).lexically_normal().string()};
    }
    return {"res"};
}

StartupResult runHallStartup(std::vector<std::string> searchPaths) {
    StartupOptions o;
    o.searchPaths = std::move(searchPaths);
    return runHallStartup(std::move(o));
}

StartupResult runHallStartup(StartupOptions options) {
    StartupResult result;
    if (options.searchPaths.empty()) options.searchPaths = defaultSearchPaths();
    const std::string resDir = withSlash(options.searchPaths.front());
    engine::FileUtils::getInstance().setSearchPaths(options.searchPaths);

    // The native runtime keeps its accounts and per-user folders in the app's writable folder.
    if (!native::Runtime::current()) result.runtime = std::make_unique<native::Runtime>();
    native::Runtime& rt = *native::Runtime::current();
    if (rt.writablePath().empty()) rt.setWritablePath(engine::FileUtils::getInstance().getWritablePath());
    // What a run killed in the middle of a save left behind.
    if (!rt.writablePath().empty()) engine::removeLeftoverTemporaries(rt.writablePath());
    useInstallDeviceId(rt);
    // The shell's version is this build's: --version, the login screen and
    // the update check all give the same one.
    rt.appDelegate().setVersion(kVersion);

    // The plaza is always the simulated one; the web API may be another. The
    // simulated ones share one world of users.
    result.world = sim::World::open(resDir, rt.writablePath());
    result.plaza = sim::SimPlaza::install(rt, resDir, result.world);
    // Wealth won or lost at the simulated tables is the world's wealth.
    result.rooms = sim::SimRooms::install(rt, resDir);
    result.rooms->setTableSeed(options.tableSeed);
    result.rooms->setLedger(std::make_shared<sim::WorldLedger>(result.world, &rt));
    if (options.apiUrl) {
        std::string reason;
        if (!acceptableApiUrl(*options.apiUrl, &reason)) throw std::invalid_argument(reason);
        result.apiBase = *options.apiUrl;
        while (!result.apiBase.empty() && result.apiBase.back() == '/') result.apiBase.pop_back();
    } else {
        sim::WebApiServer::Options wo;
        wo.world = sim::WebApiServer::loadWorld(resDir + "sim/webapi/world.json").value_or(nlohmann::json::object());
        wo.store = result.world;
        // The simulated world's app: what the native shell's app settings give on a device.
        if (wo.world.contains("appId")) {
            rt.configMgr().setAppFacts(wo.world.value("appId", 0), wo.world.value("gameId", 0),
                                       wo.world.value("appName", std::string()), 0, false, true);
        }
        result.webApi = std::make_unique<sim::WebApiServer>(std::move(wo));
        if (!result.webApi->start(0)) throw std::runtime_error("the simulated web API could not listen on loopback");
        result.apiBase = result.webApi->baseUrl();
        // The simulated device's payment store, which notifies this order server.
        sim::SimStore::install(rt, result.world);
    }
    applyShellSettings(rt, resDir);
    // The request table reads both when it is made.
    rt.configMgr().setUrl(hall::ConfigUrlIndex::CONFIG_URL_API_DOMAIN, result.apiBase);
    rt.configMgr().setUrl(hall::ConfigUrlIndex::CONFIG_URL_AUTOUPDATE_CHECK, updateCheckUrl(result.apiBase));

    hall::HallContext::Options co;
    co.services = std::make_unique<hall::EngineHallServices>();
    co.audio = std::make_unique<hall::EngineAudioBackend>();
    co.searchPaths = options.searchPaths;
    result.context = std::make_unique<hall::HallContext>(std::move(co));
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
