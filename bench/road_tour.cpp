// The player's road through `vesk-hall --headless`, each run a new process
// on a fresh data folder against the simulated world, the deal fixed by
// --seed:
//   - start-up until the hall is shown after alice signs in;
//   - a tap on a room until the table has dealt the 33 cards (the ready tap
//     and the deal's tenths of a second of virtual time included);
//   - the whole tour of res/scripts/tour.txt (two rounds, then the day's
//     hall: sign-in, task, lottery, shop, bank, mail, ranks, prize, auction
//     house, a match, a private room played and dismissed by vote; 21
//     pictures), with the process's peak resident memory.
// Virtual time costs nothing here: only the work the client does is timed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/ClientRun.h"

namespace {

namespace fs = std::filesystem;
using benchclient::hallProgram;
using Run = benchclient::ClientRun;

// A run on a fresh data folder below `dir`, with the tour's picture folder,
// started from `dir` (the pictures go below the folder it starts in).
Run runOnce(const fs::path& program, const fs::path& script, const fs::path& dir) {
    const fs::path data = dir / "data";
    fs::remove_all(data);
    fs::create_directories(data);
    fs::create_directories(dir / "tour-shots");
    return benchclient::runClient(
        program, {"--seed", "7", "--data-dir", data.string(), "--script", script.string()}, dir);
}

// The sign-in of a first start up to the hall shown.
const char* const kToHall =
    "wait-for login_ui/account_login_btn 30\n"
    "tap login_ui/account_login_btn\n"
    "wait-for login_layer/login_btn\n"
    "advance 0.5\n"
    "type login_layer/account_textfield alice\n"
    "type login_layer/pwd_textfield alice123\n"
    "tap login_layer/login_btn\n"
    "wait-for hall_layer 30\n";
constexpr size_t kHallShownLine = 7;  // the answer of the last line above

// From the hall to the room list, then the timed part: the room tap, the
// ready tap and the deal.
const char* const kToRoomList =
    "wait-for novice_boot_layer/goto_hall_btn 30\n"
    "tap novice_boot_layer/goto_hall_btn\n"
    "advance 1\n"
    "tap hall_layer/fGame_panel/main_btn\n"
    "advance 0.5\n"
    "tap hall_layer/game_list_panel/game_panel/game_ScrollView/list_example_528/main_btn\n"
    "wait-for room_layer/room_scrollView 10\n"
    "advance 1\n";
const char* const kTapToDealt =
    "tap room_layer/room_scrollView/room_btn_example_52801\n"
    "wait-for GameMainLayer/btn_ready 10\n"
    "tap GameMainLayer/btn_ready\n"
    "wait-for hand_cards 20\n"
    "advance 3.6\n"
    "log-expect GameInfoLayer: dealt 33 cards\n";
constexpr size_t kLinesBeforeTap = 8 + 8;
constexpr size_t kTapToDealtLines = 6;

struct Bench {
    fs::path program;
    fs::path dir;
    bool ready = true;
    explicit Bench(benchmark::State& state, const std::string& name) {
        program = hallProgram();
        if (!fs::exists(program)) {
            state.SkipWithError(("no client at " + program.string()).c_str());
            ready = false;
        }
        dir = fs::temp_directory_path() / ("vesk_bench_" + name + "_" + std::to_string(getpid()));
        fs::create_directories(dir);
    }
    ~Bench() { fs::remove_all(dir); }
    fs::path script(const std::string& text) const {
        const fs::path file = dir / "road.vesk";
        std::ofstream(file) << text;
        return file;
    }
};

void BM_HeadlessStartToHall(benchmark::State& state) {
    Bench b(state, "hall");
    if (!b.ready) return;
    const fs::path script = b.script(kToHall);
    double total = 0;
    for (auto _ : state) {
        const Run run = runOnce(b.program, script, b.dir);
        if (!run.ok || run.answerMs.size() <= kHallShownLine) {
            state.SkipWithError("the hall was not shown");
            break;
        }
        const double ms = run.answerMs[kHallShownLine];
        state.SetIterationTime(ms / 1000.0);
        total += ms;
    }
    if (state.iterations() > 0) state.counters["shown_ms"] = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HeadlessStartToHall)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RoomTapToTableDealt(benchmark::State& state) {
    Bench b(state, "table");
    if (!b.ready) return;
    const fs::path script = b.script(std::string(kToHall) + kToRoomList + kTapToDealt);
    double total = 0;
    for (auto _ : state) {
        const Run run = runOnce(b.program, script, b.dir);
        const size_t dealt = kLinesBeforeTap + kTapToDealtLines - 1;
        if (!run.ok || run.answerMs.size() <= dealt) {
            state.SkipWithError("the table did not deal");
            break;
        }
        // From the answer before the tap to the answer that sees the deal.
        const double ms = run.answerMs[dealt] - run.answerMs[kLinesBeforeTap - 1];
        state.SetIterationTime(ms / 1000.0);
        total += ms;
    }
    if (state.iterations() > 0) state.counters["dealt_ms"] = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RoomTapToTableDealt)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_WholeTour(benchmark::State& state) {
    Bench b(state, "tour");
    if (!b.ready) return;
    const fs::path tour = fs::path(VESK_SOURCE_DIR) / "res" / "scripts" / "tour.txt";
    long peak = 0;
    double total = 0;
    for (auto _ : state) {
        const Run run = runOnce(b.program, tour, b.dir);
        if (!run.ok || run.answerMs.empty()) {
            state.SkipWithError("the tour did not reach its end");
            break;
        }
        state.SetIterationTime(run.answerMs.back() / 1000.0);
        total += run.answerMs.back();
        peak = std::max(peak, run.peakKb);
    }
    if (state.iterations() > 0) {
        state.counters["tour_ms"] = total / static_cast<double>(state.iterations());
        state.counters["peak_rss_kb"] = static_cast<double>(peak);
    }
}
BENCHMARK(BM_WholeTour)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
