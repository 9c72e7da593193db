// Start-up of `vesk-hall --headless` until the login scene is shown, as a
// player's start is: a new process on a fresh data folder, the simulated
// servers, the hall context and the login scene with its buttons. Reports
// the time to the first frame on which the guest button is shown and the
// process's peak resident memory.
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

void BM_HeadlessStartToLoginScene(benchmark::State& state) {
    const fs::path program = hallProgram();
    if (!fs::exists(program)) {
        state.SkipWithError(("no client at " + program.string()).c_str());
        return;
    }
    const fs::path dir = fs::temp_directory_path() / ("vesk_bench_login_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path script = dir / "shown.vesk";
    std::ofstream(script) << "wait-for login_ui/guest_login_btn 30\n";
    long peak = 0;
    double total = 0;
    for (auto _ : state) {
        const fs::path data = dir / "data";
        fs::remove_all(data);
        fs::create_directories(data);
        // The script's one line is the wait for the login scene's guest button.
        const auto run = benchclient::runClient(program, {"--data-dir", data.string(), "--script", script.string()}, dir);
        if (!run.ok || run.answerMs.empty()) {
            state.SkipWithError("the login scene was not shown");
            break;
        }
        const double shownMs = run.answerMs.front();
        state.SetIterationTime(shownMs / 1000.0);
        total += shownMs;
        peak = std::max(peak, run.peakKb);
    }
    if (state.iterations() > 0) {
        state.counters["shown_ms"] = total / static_cast<double>(state.iterations());
        state.counters["peak_rss_kb"] = static_cast<double>(peak);
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_HeadlessStartToLoginScene)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
