// A keyed write of the simulated world: one user's wealth change through the
// ledger, committed to the database, at 20, 2 000 and 20 000 accounts.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "native/sim/World.h"
#include "support/Calibration.h"

namespace {

namespace fs = std::filesystem;

nlohmann::json webWorld() {
    std::ifstream in(VESK_SOURCE_DIR "/res/sim/webapi/world.json");
    std::stringstream s;
    s << in.rdbuf();
    return nlohmann::json::parse(s.str());
}

// A world of `accounts` users as registrations leave them (items, a session
// key, a few web records) with the web API's shared records, saved once.
struct BenchWorld {
    std::string dir;
    std::shared_ptr<sim::World> world;

    explicit BenchWorld(int accounts) {
        char tmpl[] = "/tmp/vesk-bench-world-XXXXXX";
        dir = mkdtemp(tmpl);
        world = std::make_shared<sim::World>("", dir + "/world.db");
        auto l = world->lock();
        world->web() = webWorld();
        for (int i = 0; i < accounts; ++i) {
            sim::WorldUser u;
            u.rec.account = "guest" + std::to_string(i);
            u.rec.nickname = "游客" + std::to_string(i);
            u.rec.userType = -100;
            u.rec.wealth = 5000;
            u.rec.awardTicket = 200;
            u.guestSerial = sim::credentialDigest("serial-" + std::to_string(i));
            u.sessionKeyHash = sim::credentialDigest("key-" + std::to_string(i));
            u.addItems(2, 3);
            u.addItems(5, 1);
            u.web["Tasks"] = {{"day", 20260101}, {"done", {1, 2, 3}}};
            u.web["DayScore"] = {{"date", 20260101}, {"score", 12}};
            world->addUser(std::move(u));
        }
        if (!world->save()) throw std::runtime_error("the bench world could not be saved");
    }
    ~BenchWorld() {
        world.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

void BM_WorldKeyedWrite(benchmark::State& state) {
    const int accounts = static_cast<int>(state.range(0));
    BenchWorld w(accounts);
    const int64_t first = w.world->readUsers().begin()->first;
    int64_t n = 0, sign = 1;
    for (auto _ : state) {
        const int64_t id = first + (n++ * 7919) % accounts;
        if (!w.world->apply(id, sim::Change::ofWealth(sign))) state.SkipWithError("a keyed write was refused");
        sign = -sign;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WorldKeyedWrite)->ArgName("accounts")->Arg(20)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
