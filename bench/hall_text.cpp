// Reading key-value texts (URL queries, web page arguments): a long text
// with no pair in it must cost time in proportion to its length.
#include <benchmark/benchmark.h>

#include <string>

#include "hall/common/GameClientLibUtil.h"

namespace {

void BM_ParseKeyValueStringNoPair(benchmark::State& state) {
    const std::string text(static_cast<size_t>(state.range(0)), 'a');
    for (auto _ : state) benchmark::DoNotOptimize(hall::GameClientLibUtil::parseKeyValueString(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseKeyValueStringNoPair)->RangeMultiplier(8)->Range(1 << 10, 1 << 19)->Complexity();

void BM_ParseKeyValueStringPairs(benchmark::State& state) {
    std::string text;
    for (int i = 0; i < state.range(0); ++i) text += "key" + std::to_string(i) + "=value&";
    for (auto _ : state) benchmark::DoNotOptimize(hall::GameClientLibUtil::parseKeyValueString(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseKeyValueStringPairs)->RangeMultiplier(8)->Range(64, 1 << 15)->Complexity();

}  // namespace
