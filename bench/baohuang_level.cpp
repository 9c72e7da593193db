// The level-card engine of the hand views: the first hint list of a 33-card
// hand holding both wildcards against a full house, and the classification
// of its slowest plays, with the calibration loop of the same run.
#include <benchmark/benchmark.h>

#include <optional>
#include <vector>

#include "baohuang/views/CardViewExLogic.h"
#include "support/Calibration.h"

namespace {

using baohuang::CardViewExLogic;
using Cards = CardViewExLogic::Cards;

constexpr uint8_t D(int v) {
    return static_cast<uint8_t>(16 + v);
}
constexpr uint8_t C(int v) {
    return static_cast<uint8_t>(32 + v);
}
constexpr uint8_t H(int v) {
    return static_cast<uint8_t>(48 + v);
}
constexpr uint8_t S(int v) {
    return static_cast<uint8_t>(64 + v);
}
constexpr int kLevel = 2;
constexpr uint8_t kWild = H(kLevel);

// 33 cards of two decks: both level hearts, pairs and triples of most faces
// (so most triple and pair pairings are full houses), jokers.
Cards hand33() {
    Cards hand{kWild, kWild, 94, 95};
    for (int v : {1, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3}) {
        hand.push_back(D(v));
        hand.push_back(S(v));
        if (v % 3 == 0 || v == 1) hand.push_back(C(v));
    }
    while (hand.size() > 33) hand.pop_back();
    while (hand.size() < 33) hand.push_back(C(static_cast<int>(hand.size()) % 13 + 1));
    return hand;
}

// Each round asks for the first hint from a fresh list, as a tap on the
// hint button after the table changed does.
void BM_LevelHintFullHouse(benchmark::State& state) {
    CardViewExLogic m;
    m.normalise(hand33(), kLevel);
    const std::optional<Cards> reference = Cards{D(4), C(4), S(4), D(3), C(3)};
    size_t hints = 0;
    for (auto _ : state) {
        m.resetHint();
        benchmark::DoNotOptimize(m.nextHint(reference, kLevel, 0));
        hints = m.hintDatas ? m.hintDatas->size() : 0;
    }
    state.counters["hints"] = static_cast<double>(hints);
}
BENCHMARK(BM_LevelHintFullHouse)->Unit(benchmark::kMicrosecond);

// The slowest plays to classify: five cards that are no play (every test
// runs and fails) and a full house completed by a wildcard.
void BM_LevelClassifyWorst(benchmark::State& state) {
    const Cards plays[] = {
        {D(3), C(5), S(7), D(9), C(12)},
        {D(9), C(9), kWild, S(6), D(6)},
    };
    const Cards& play = plays[state.range(0)];
    state.SetLabel(state.range(0) == 0 ? "no_play" : "full_house_wild");
    for (auto _ : state) benchmark::DoNotOptimize(CardViewExLogic::classify(play, kLevel));
}
BENCHMARK(BM_LevelClassifyWorst)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
