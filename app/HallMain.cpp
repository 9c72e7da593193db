#include "app/HallMain.h"

#include <fstream>
#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <stdexcept>

#include "app/HallStartup.h"
#include "app/HeadlessDriver.h"
#include "app/WindowBackend.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/FileUtils.h"

namespace app {

namespace {
constexpr const char* kUsage =
    "usage: vesk-hall [--headless] [--script FILE|-] [--screenshot FILE] [--api URL] [--data-dir DIR]\n"
    "  opens a window when a display is available (--headless runs without one);\n"
    "  --screenshot FILE saves a picture of the running scene after the script and ends\n"
    "  without --api the hall runs against the simulated plaza and web API;\n"
    "  driver commands are read from the script, or from standard input until its end\n";

struct Args {
    bool headless = false;
    std::string script = "-";
    bool scriptGiven = false;
    std::optional<std::string> screenshot;
    std::optional<std::string> api;
};

// The folder option is the file service's; everything else is ours.
bool parse(const std::vector<std::string>& args, Args& a, std::ostream& err) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](const char* name) -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                err << "vesk-hall: " << name << " needs a value\n" << kUsage;
                return std::nullopt;
            }
            return args[++i];
        };
        if (arg == "--headless") {
            a.headless = true;
        } else if (arg == "--script") {
            auto v = value("--script");
            if (!v) return false;
            a.script = *v;
            a.scriptGiven = true;
        } else if (arg == "--screenshot") {
            auto v = value("--screenshot");
            if (!v) return false;
            a.screenshot = *v;
        } else if (arg == "--api") {
            auto v = value("--api");
            if (!v) return false;
            a.api = *v;
        } else if (arg.rfind("--api=", 0) == 0) {
            a.api = arg.substr(6);
        } else if (arg == "--data-dir") {
            ++i;  // taken by the file service
        } else if (arg.rfind("--data-dir=", 0) == 0) {
        } else {
            err << "vesk-hall: unknown argument \"" << arg << "\"\n" << kUsage;
            return false;
        }
    }
    return true;
}

std::string sceneName(const engine::Scene* scene) {
    if (!scene) return "";
    return scene->getName().empty() ? HeadlessDriver::typeName(*scene) : scene->getName();
}
}  // namespace

int runHall(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    for (const auto& a : args) {
        if (a == "--help" || a == "-h") {
            out << kUsage;
            return 0;
        }
    }
    Args a;
    if (!parse(args, a, err)) return 2;
    if (!engine::FileUtils::getInstance().applyCommandLine(args)) {
        err << "vesk-hall: --data-dir needs a folder\n" << kUsage;
        return 2;
    }
    StartupOptions options;
    options.apiUrl = a.api;
    if (a.api) {
        std::string reason;
        if (!acceptableApiUrl(*a.api, &reason)) {
            err << "vesk-hall: " << reason << "\n";
            return 2;
        }
    }
    std::ifstream file;
    if (a.script != "-") {
        file.open(a.script);
        if (!file) {
            err << "vesk-hall: cannot read script " << a.script << "\n";
            return 2;
        }
    }

    const bool windowed = chooseWindowBackend(a.headless);
    std::optional<WindowBackendScope> windowScope;
    if (windowed) windowScope.emplace();
    engine::cclog("vesk-hall: start");
    int rc = 0;
    {
        StartupResult started;
        try {
            started = runHallStartup(std::move(options));
        } catch (const std::exception& e) {
            err << "vesk-hall: start-up failed: " << e.what() << "\n";
            engine::HttpClient::destroyInstance();
            engine::MainQueue::instance().drain();
            return 1;
        }
        auto* director = engine::Director::getInstance();
        // The driver always has a scene to dump, even when start-up showed none.
        if (!director->getRunningScene() && !director->getNextScene()) director->runWithScene(engine::Scene::create());
        director->step(0);

        nlohmann::json status = {{"status", "started"},
                                 {"scene", sceneName(director->getRunningScene().get())},
                                 {"loginScene", started.loginSceneShown},
                                 {"api", started.apiBase},
                                 {"simulated", started.webApi != nullptr},
                                 {"dataDir", engine::FileUtils::getInstance().getWritablePath()}};
        if (!started.error.empty()) status["error"] = started.error;
        // The driver's own lines stay pure JSON results; the status goes aside.
        (a.headless ? err : out) << status.dump() << "\n";

        HeadlessDriver driver(out);
        std::istream& script = a.script == "-" ? in : file;
        if (windowed) {
            // A window reads standard input only when told to.
            rc = runInWindow(driver, a.scriptGiven ? &script : nullptr, a.screenshot, err);
        } else {
            // A screenshot alone reads no commands.
            if (a.scriptGiven || !a.screenshot) rc = driver.run(script);
            std::string error;
            if (a.screenshot && !saveHeadlessScreenshot(*a.screenshot, &error)) {
                err << "vesk-hall: " << error << "\n";
                rc = 1;
            }
        }
        // Requests cut short answer through the main loop, which still runs here.
        engine::HttpClient::destroyInstance();
        engine::MainQueue::instance().drain();
        director->step(0);
    }
    engine::MainQueue::instance().drain();
    return rc;
}

}  // namespace app
