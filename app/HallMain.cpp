#include "app/HallMain.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "app/DataFolderLock.h"
#include "app/HallStartup.h"
#include "app/HeadlessDriver.h"
#include "app/WindowBackend.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"
#include "engine/network/HttpClient.h"
#include "engine/platform/FileUtils.h"
#include "hall/uibehave_3/ui/lobby/CheckVerLayer.h"

namespace app {

namespace {
constexpr const char* kUsage =
    "usage: vesk-hall [--headless] [--script FILE|-] [--screenshot FILE] [--api URL] [--data-dir DIR] [--seed N]\n"
    "       vesk-hall --help | --version\n";
constexpr const char* kMore = "vesk-hall --help lists the options and the driver's commands\n";

struct OptionHelp {
    const char* usage;
    const char* what;
};
const OptionHelp kOptions[] = {
    {"--headless", "no window; the status line goes to stderr, leaving stdout to the driver's JSON lines"},
    {"--script FILE", "reads the driver's commands from FILE (\"-\", the default: standard input)"},
    {"--screenshot FILE", "saves a PNG of the running scene after the script and ends"},
    {"--api URL", "speaks to the web API at URL (https://, or http:// on loopback) instead of the simulated one"},
    {"--data-dir DIR", "keeps settings, accounts, the secret key and the simulated servers' state in DIR"},
    {"--seed N", "shuffles the simulated tables' cards from N (0 to 2^64-1), so every run deals the same"},
    {"--version", "prints the version and exits"},
    {"-h, --help", "prints this help and exits"},
};

void helpLine(std::ostream& o, const std::string& usage, const std::string& what) {
    o << "  " << usage;
    const size_t width = 26;
    if (usage.size() + 1 < width) {
        o << std::string(width - usage.size(), ' ');
    } else {
        o << ' ';
    }
    o << what << '\n';
}

struct Args {
    bool headless = false;
    std::string script = "-";
    bool scriptGiven = false;
    std::optional<std::string> screenshot;
    std::optional<std::string> api;
    std::optional<uint64_t> seed;
};

// Digits only: strtoull would take a sign, spaces or a hex prefix and wrap
// a negative number round to a huge one.
std::optional<uint64_t> parseSeed(const std::string& text) {
    if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    errno = 0;
    const unsigned long long v = std::strtoull(text.c_str(), nullptr, 10);
    if (errno == ERANGE) return std::nullopt;
    return static_cast<uint64_t>(v);
}

// The folder option is the file service's; everything else is ours.
bool parse(const std::vector<std::string>& args, Args& a, std::ostream& err) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](const char* name) -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                err << "vesk-hall: " << name << " needs a value\n" << kUsage << kMore;
                return std::nullopt;
            }
            return args[++i];
        };
        // "--opt=" names nothing, as "--opt" at the end does.
        for (const char* name : {"--script=", "--screenshot=", "--api=", "--seed="}) {
            if (arg == name) {
                err << "vesk-hall: " << std::string(name, std::strlen(name) - 1) << " needs a value\n"
                    << kUsage << kMore;
                return false;
            }
        }
        if (arg == "--headless") {
            a.headless = true;
        } else if (arg == "--script") {
            auto v = value("--script");
            if (!v) return false;
            a.script = *v;
            a.scriptGiven = true;
        } else if (arg.rfind("--script=", 0) == 0) {
            a.script = arg.substr(9);
            a.scriptGiven = true;
        } else if (arg == "--screenshot") {
            auto v = value("--screenshot");
            if (!v) return false;
            a.screenshot = *v;
        } else if (arg.rfind("--screenshot=", 0) == 0) {
            a.screenshot = arg.substr(13);
        } else if (arg == "--api") {
            auto v = value("--api");
            if (!v) return false;
            a.api = *v;
        } else if (arg.rfind("--api=", 0) == 0) {
            a.api = arg.substr(6);
        } else if (arg == "--seed" || arg.rfind("--seed=", 0) == 0) {
            std::string text;
            if (arg == "--seed") {
                auto v = value("--seed");
                if (!v) return false;
                text = *v;
            } else {
                text = arg.substr(7);
            }
            a.seed = parseSeed(text);
            if (!a.seed) {
                err << "vesk-hall: --seed needs a whole number from 0 to 18446744073709551615, not \"" << text
                    << "\"\n"
                    << kUsage << kMore;
                return false;
            }
        } else if (arg == "--data-dir") {
            ++i;  // taken by the file service
        } else if (arg.rfind("--data-dir=", 0) == 0) {
        } else {
            err << "vesk-hall: unknown argument \"" << arg << "\"\n" << kUsage << kMore;
            return false;
        }
    }
    return true;
}

// Whether files can be made in the data folder, which is created when
// missing. A folder that cannot be written would lose every setting and
// purchase silently, so the start-up stops instead.
bool writableFolder(const std::string& dir, std::string* reason) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        *reason = ec.message();
        return false;
    }
    std::string probe = dir + ".write-check-XXXXXX";
    const int fd = ::mkstemp(probe.data());
    if (fd < 0) {
        *reason = std::strerror(errno);
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

std::string sceneName(const engine::Scene* scene) {
    if (!scene) return "";
    return scene->getName().empty() ? HeadlessDriver::typeName(*scene) : scene->getName();
}
}  // namespace

std::string helpText() {
    std::ostringstream o;
    o << kUsage << "\n"
      << "Runs the game hall on its simulated plaza and web API (or the web API of --api) and reads\n"
      << "driver commands, one a line, from the script until its end. Without a display (or with\n"
      << "--headless) the script is standard input unless --script names one; with a window only\n"
      << "--script is read (\"-\" for standard input), and without it the window is played by hand.\n"
      << "\noptions (--opt VALUE or --opt=VALUE):\n";
    for (const auto& opt : kOptions) helpLine(o, opt.usage, opt.what);
    o << "\ndriver commands (each answers one JSON line on stdout):\n";
    for (const auto& c : HeadlessDriver::commandHelp()) helpLine(o, c.usage, c.what);
    o << "  PATH is node names joined by \"/\", each found depth-first below the one before,\n"
      << "  starting at the running scene; lines starting with # are comments.\n"
      << "\nenvironment:\n";
    helpLine(o, "VESK_DATA_DIR", "the data folder when --data-dir is not given");
    helpLine(o, "XDG_DATA_HOME", "else the data folder is $XDG_DATA_HOME/vesk-hall (default ~/.local/share/vesk-hall)");
    helpLine(o, "HOME", "without HOME (and the two above) there is no data folder and the start stops");
    helpLine(o, "VESK_FONT", "the font file for every text; one that cannot be opened gives way to fontconfig's");
    o << "\nexit status: 0 when every command succeeded, 1 when a command or the start-up failed,\n"
      << "2 for bad arguments.\n";
    return o.str();
}

namespace {

// --help and --version answer before anything else is read.
std::optional<int> answerAtOnce(const std::vector<std::string>& args, std::ostream& out) {
    for (const auto& a : args) {
        if (a == "--help" || a == "-h") {
            out << helpText();
            return 0;
        }
        if (a == "--version") {
            out << "vesk-hall " << kVersion << "\n";
            return 0;
        }
    }
    return std::nullopt;
}

// The script of --script ("-" is standard input, opened by no one); false
// once the reason it cannot be read is printed.
bool openScript(const std::string& path, std::ifstream& file, std::ostream& err) {
    if (path == "-") return true;
    std::error_code ec;
    // A folder opens like a file and reads as empty, which would pass
    // for a script without commands.
    if (std::filesystem::is_directory(path, ec)) {
        err << "vesk-hall: cannot read script " << path << ": it is a folder\n";
        return false;
    }
    file.open(path);
    if (!file) {
        err << "vesk-hall: cannot read script " << path << ": " << std::strerror(errno) << "\n";
        return false;
    }
    return true;
}

// The data folder is set, writable and held by this client alone (the lock
// is held until the run ends); 0, or the exit code once the reason is printed.
int takeDataFolder(engine::FileUtils& files, DataFolderLock& folderLock, std::ostream& err) {
    std::string dataDir;
    {
        // The reason is given below in one line, not as a log line too.
        engine::LogCapture quiet;
        dataDir = files.getWritablePath();
    }
    if (dataDir.empty()) {
        err << "vesk-hall: no data folder: HOME is not set; give --data-dir DIR or set VESK_DATA_DIR\n";
        return 1;
    }
    if (std::string reason; !writableFolder(dataDir, &reason)) {
        err << "vesk-hall: cannot write to the data folder " << dataDir << ": " << reason << "\n";
        return 1;
    }
    // A second client on the folder stops here, before it has read or
    // written any of the folder's files.
    if (std::string reason; !folderLock.acquire(dataDir, &reason)) {
        err << "vesk-hall: the data folder " << dataDir << " cannot be used: " << reason << "\n";
        return 1;
    }
    return 0;
}

// The line that says how the start-up went, beside the driver's own lines.
nlohmann::json startStatus(const StartupResult& started, engine::FileUtils& files) {
    auto* director = engine::Director::getInstance();
    nlohmann::json status = {{"status", "started"},
                             {"scene", sceneName(director->getRunningScene().get())},
                             {"loginScene", started.loginSceneShown},
                             {"api", started.apiBase},
                             {"simulated", started.webApi != nullptr},
                             {"dataDir", files.getWritablePath()},
                             {"resDir", files.getSearchPaths().empty() ? "" : files.getSearchPaths().front()}};
    if (!started.error.empty()) status["error"] = started.error;
    return status;
}

// What a started hall runs: the script, in a window or headless, and the
// screenshot of --screenshot. Answers the exit code.
int driveStarted(const Args& a, const StartupResult& started, HeadlessDriver& driver, std::istream& script,
                 bool windowed, bool inIsTerminal, std::ostream& err) {
    // Without its first scene the hall still runs on an empty one, which
    // the driver can advance and dump; what needs the missing scene fails
    // and makes the exit code non-zero.
    if (!started.loginSceneShown) {
        err << "vesk-hall: no first scene (" << started.error << "); the driver runs on an empty scene\n";
        driver.setNoSceneReason(started.error);
    }
    if (a.script == "-" && inIsTerminal && (!windowed || a.scriptGiven)) {
        err << "vesk-hall: type a driver command, help for the list, Ctrl-D to end\n";
        driver.setPrompt(&err);
    }
    // A window reads the script of --script (standard input with "-") and
    // ends with it; without one it is played by hand until closed, as from a
    // desktop launcher, whose input is empty.
    if (windowed) return runInWindow(driver, a.scriptGiven ? &script : nullptr, a.screenshot, err);
    int rc = 0;
    // A screenshot alone reads no commands.
    if (a.scriptGiven || !a.screenshot) rc = driver.run(script);
    std::string error;
    if (a.screenshot && !saveHeadlessScreenshot(*a.screenshot, &error)) {
        err << "vesk-hall: " << error << "\n";
        rc = 1;
    }
    return rc;
}

}  // namespace

int runHall(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
            bool inIsTerminal) {
    if (auto rc = answerAtOnce(args, out)) return *rc;
    Args a;
    if (!parse(args, a, err)) return 2;
    auto& files = engine::FileUtils::getInstance();
    if (!files.applyCommandLine(args)) {
        err << "vesk-hall: --data-dir needs a folder\n" << kUsage << kMore;
        return 2;
    }
    StartupOptions options;
    options.apiUrl = a.api;
    options.tableSeed = a.seed;
    if (a.api) {
        std::string reason;
        if (!acceptableApiUrl(*a.api, &reason)) {
            err << "vesk-hall: " << reason << "\n";
            return 2;
        }
    }
    std::ifstream file;
    if (!openScript(a.script, file, err)) return 2;
    DataFolderLock folderLock;
    if (int rc = takeDataFolder(files, folderLock, err)) return rc;
    options.searchPaths = defaultSearchPaths();
    if (std::error_code ec;
        !std::filesystem::exists(std::filesystem::path(options.searchPaths.front()) / "config" / "config.ini", ec)) {
        err << "vesk-hall: no resource folder found (share/vesk-hall/res beside the program, or res/ here)\n";
        return 1;
    }

    const bool windowed = chooseWindowBackend(a.headless);
    std::optional<WindowBackendScope> windowScope;
    if (windowed) windowScope.emplace();
    // Made before start-up so that log-expect sees the start-up's lines too.
    HeadlessDriver driver(out);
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
        // The simulated world serves its update packages on this machine;
        // a real web API's packages must come over https from its hosts.
        hall::CheckVerLayer::allowLoopbackDownloads(started.webApi != nullptr);
        auto* director = engine::Director::getInstance();
        // The driver always has a scene to dump, even when start-up showed none.
        if (!director->getRunningScene() && !director->getNextScene()) director->runWithScene(engine::Scene::create());
        director->step(0);
        // The driver's own lines stay pure JSON results; the status goes aside.
        (a.headless ? err : out) << startStatus(started, files).dump() << "\n";
        rc = driveStarted(a, started, driver, a.script == "-" ? in : file, windowed, inIsTerminal, err);
        // Requests cut short answer through the main loop, which still runs here.
        engine::HttpClient::destroyInstance();
        engine::MainQueue::instance().drain();
        director->step(0);
    }
    engine::MainQueue::instance().drain();
    return rc;
}

}  // namespace app
