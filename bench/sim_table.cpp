// Rounds per second at a table of five bots with no think time.
#include <benchmark/benchmark.h>

#include <memory>

#include "native/sim/table/SimTableServer.h"

namespace {

// The table is built once before the timed loop, so its setup stays out of the figure, and later
// iterations continue from the state earlier rounds left.
void BM_SimTableBotRounds(benchmark::State& state) {
    sim::TableOptions o;
    o.baseScore = 10;
    o.botThinkSeconds = 0;
    o.roundPauseSeconds = 0;
    o.dealSeconds = 0;
    o.seed = 528;
    auto table = std::make_shared<sim::SimTableServer>(o);
    for (auto _ : state) {
        // One iteration is one finished round, however many runNext calls that takes.
        const int target = table->roundsPlayed() + 1;
        while (table->roundsPlayed() < target) table->runNext();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["rounds/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimTableBotRounds);

}  // namespace
