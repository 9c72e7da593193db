#pragma once
// A fixed amount of plain integer work, run in the same program as the
// figures it calibrates: a figure's time divided by this one's is a ratio
// that holds across machines and across a busy or a quiet machine.
#include <benchmark/benchmark.h>

#include <cstdint>

namespace benchcal {

// 10 000 rounds of a 64-bit linear congruential step, kept from folding.
inline void BM_Calibration(benchmark::State& state) {
    for (auto _ : state) {
        uint64_t x = 88172645463325252ull;
        for (int i = 0; i < 10000; ++i) {
            x = x * 6364136223846793005ull + 1442695040888963407ull;
            benchmark::DoNotOptimize(x);
        }
    }
}

}  // namespace benchcal

BENCHMARK(benchcal::BM_Calibration)->Unit(benchmark::kMicrosecond);
