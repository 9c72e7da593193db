// The level-card engine's hints on 27-card two-deck hands.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <optional>
#include <random>
#include <vector>

#include "baohuang/views/CardViewExLogic.h"

namespace {

using baohuang::CardViewExLogic;
using Cards = CardViewExLogic::Cards;

// Deterministic hands so runs compare: two packs dealt by a fixed seed.
std::vector<Cards> dealHands(size_t count, size_t cards) {
    Cards pool;
    for (int deck = 0; deck < 2; ++deck) {
        for (int suit = 1; suit <= 4; ++suit)
            for (int v = 1; v <= 13; ++v) pool.push_back(static_cast<uint8_t>(suit * 16 + v));
        pool.push_back(94);
        pool.push_back(95);
    }
    std::mt19937 rng(35u);
    std::vector<Cards> hands;
    for (size_t i = 0; i < count; ++i) {
        std::shuffle(pool.begin(), pool.end(), rng);
        hands.emplace_back(pool.begin(), pool.begin() + static_cast<std::ptrdiff_t>(cards));
    }
    return hands;
}

// preHint on a 27-card hand against a free lead (every candidate list and the
// strong tail), a pair and a straight, at level 2.
void BM_PreHint27(benchmark::State& state, std::optional<Cards> reference) {
    const auto hands = dealHands(64, 27);
    std::vector<CardViewExLogic> models(hands.size());
    for (size_t i = 0; i < hands.size(); ++i) models[i].normalise(hands[i], 2);
    size_t i = 0;
    for (auto _ : state) {
        auto& m = models[i++ % models.size()];
        m.preHint(reference, 2, 0);
        benchmark::DoNotOptimize(m.hintDatas);
    }
}
BENCHMARK_CAPTURE(BM_PreHint27, free_lead, Cards{});
BENCHMARK_CAPTURE(BM_PreHint27, pair_of_fives, Cards{0x15, 0x25});
BENCHMARK_CAPTURE(BM_PreHint27, straight_to_eight, Cards{0x18, 0x27, 0x16, 0x25, 0x14});

}  // namespace
