#pragma once

// The simulated plaza's test fixture: a runtime over the plaza in a fresh
// writable folder, with every plaza event it fires recorded.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/MainQueue.h"
#include "engine/platform/FileUtils.h"
#include "native/Runtime.h"
#include "native/sim/SimPlaza.h"

namespace sim_test {

namespace fs = std::filesystem;
using native::eventArg;
using native::EventArgs;
using PS = native::PlazaSession;

inline std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Every byte the world keeps on disk: its database and the database's WAL.
inline std::string keptBytes(const std::string& dir) {
    return readAll(dir + "sim/world.db") + readAll(dir + "sim/world.db-wal");
}

// A runtime over the simulated plaza in a fresh writable folder. The world
// can be restarted over the same folder to check what persists.
class SimPlazaTest : public ::testing::Test {
protected:
    SimPlazaTest() {
        char tmpl[] = "/tmp/vesk-sim-XXXXXX";
        dir = mkdtemp(tmpl);
        dir += "/";
        engine::MainQueue::instance().clear();
        start();
    }
    ~SimPlazaTest() override {
        engine::setWriteFailureForTesting(nullptr);
        engine::MainQueue::instance().clear();
        plaza.reset();
        rt.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Closes the world (its database folds its WAL in and closes).
    void stop() {
        plaza.reset();
        rt.reset();
    }
    void start() {
        stop();
        rt = std::make_unique<native::Runtime>();
        rt->setWritablePath(dir);
        plaza = sim::SimPlaza::install(*rt, std::string(VESK_SOURCE_DIR "/res"));
        ASSERT_TRUE(plaza->loaded());
        steps.clear();
        for (int e = 1; e < PS::EVENT_TYPE_COUNT; ++e)
            rt->plazaSession().RegisterScriptHandler(e, [this, e](const EventArgs& a) {
                steps.push_back({e, step});
                last[e] = a;
            });
    }
    // Runs the main loop until it is idle; answers the number of steps.
    int run() {
        int n = 0;
        while (engine::MainQueue::instance().pending() && n < 100) {
            ++step;
            ++n;
            engine::MainQueue::instance().drain();
        }
        return n;
    }
    void loginAs(const std::string& name, const std::string& typed) {
        auto& c = rt->plazaController();
        c.setUserName(name);
        c.setUserPwd(c.getUserPassword(typed));
        c.setLoginType(native::GlobalDef::LOGIN_T_USER_NAME);
        c.connectPlaza();
        run();
    }
    bool got(int e) const {
        for (const auto& s : steps)
            if (s.first == e) return true;
        return false;
    }
    int64_t code(int e) { return eventArg<int64_t>(last.at(e), 0); }
    std::vector<int> order() const {
        std::vector<int> o;
        for (const auto& s : steps) o.push_back(s.first);
        return o;
    }

    std::string dir;
    std::unique_ptr<native::Runtime> rt;
    std::shared_ptr<sim::SimPlaza> plaza;
    std::vector<std::pair<int, int>> steps;  // event, main-loop step
    std::map<int, EventArgs> last;
    int step = 0;
};

}  // namespace sim_test
