// Rules engine on 17- and 33-card hands against every kind of table play.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "baohuang/models/core/GameLogic.h"

namespace {

using baohuang::CardTypeInfo;
using baohuang::GameLogic;
using Cards = std::vector<uint8_t>;

constexpr uint8_t SJ = 0x5E;
constexpr uint8_t BJ = 0x5F;
constexpr uint8_t GUARD = 0x6E;

// Deterministic hands so runs compare: three packs and the guard card, dealt by a fixed seed.
std::vector<Cards> dealHands(size_t count, size_t cards) {
    Cards pool;
    for (int deck = 0; deck < 3; ++deck) {
        for (int suit = 1; suit <= 4; ++suit)
            for (int v = 1; v <= 13; ++v) pool.push_back(static_cast<uint8_t>(suit * 16 + v));
        pool.push_back(SJ);
        pool.push_back(BJ);
    }
    pool.push_back(GUARD);
    std::mt19937 rng(528u);
    std::vector<Cards> hands;
    for (size_t i = 0; i < count; ++i) {
        std::shuffle(pool.begin(), pool.end(), rng);
        Cards hand(pool.begin(), pool.begin() + static_cast<std::ptrdiff_t>(cards));
        GameLogic::SortCardList(hand);
        hands.push_back(std::move(hand));
    }
    return hands;
}

struct Table {
    const char* name;
    bool freeLead;
    CardTypeInfo info;
};

// Free lead, singles to long plays, small and big wildcards, joker-only plays.
const Table kTables[] = {
    {"free_lead", true, {}},
    {"single_7", false, {1, 7, 0, 0}},
    {"pair_10", false, {2, 10, 0, 0}},
    {"triple_king", false, {3, 13, 0, 0}},
    {"five_8", false, {5, 8, 0, 0}},
    {"eight_9", false, {8, 9, 0, 0}},
    {"pair_queen_small_wild", false, {2, 12, 1, 16}},
    {"four_jack_two_small_wild", false, {4, 11, 2, 16}},
    {"triple_5_big_wild", false, {3, 5, 1, 17}},
    {"small_jokers_pair", false, {2, 16, 0, 0}},
    {"big_jokers_pair", false, {2, 17, 0, 0}},
};

constexpr size_t kHands = 64;

std::vector<Cards> hands33(size_t count) {
    return dealHands(count, 33);
}

void BM_GetCardType(benchmark::State& state) {
    // Plays of every shape as the hand gives them: natural, one joker kind, both kinds.
    const std::vector<Cards> plays = {
        {0x41},           {0x4A, 0x3A, 0x2A},
        {SJ, 0x3A, 0x2A}, {BJ, GUARD, SJ, 0x2A},
        {BJ, BJ},         {BJ, SJ, 0x4D, 0x3D, 0x2D, 0x1D, 0x4D, 0x3D},
        {0x2A, 0x2B},     {SJ, 0x2A, 0x2B},
    };
    size_t i = 0;
    for (auto _ : state) {
        CardTypeInfo out;
        benchmark::DoNotOptimize(GameLogic::GetCardType(plays[i++ % plays.size()], out));
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_GetCardType);

void BM_GetCardTypeWholeHand(benchmark::State& state) {
    const auto hands = hands33(kHands);
    size_t i = 0;
    for (auto _ : state) {
        CardTypeInfo out;
        benchmark::DoNotOptimize(GameLogic::GetCardType(hands[i++ % hands.size()], out));
    }
}
BENCHMARK(BM_GetCardTypeWholeHand);

// The tip button's search: a table kind and a hand size (a starting hand of
// 17 cards, the emperor's 33).
void BM_PromptOutCard(benchmark::State& state) {
    const Table& table = kTables[state.range(0)];
    state.SetLabel(table.name);
    const auto hands = dealHands(kHands, static_cast<size_t>(state.range(1)));
    size_t i = 0;
    for (auto _ : state) {
        std::vector<Cards> out;
        benchmark::DoNotOptimize(GameLogic::PromptOutCard(hands[i++ % hands.size()], table.info, out));
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_PromptOutCard)
    ->ArgsProduct({benchmark::CreateDenseRange(0, static_cast<int64_t>(std::size(kTables)) - 1, 1), {17, 33}})
    ->ArgNames({"table", "cards"});

// The beat test on the first hint of each hand (or a single card when none), as the play button checks it.
void BM_CanBeat(benchmark::State& state) {
    const Table& table = kTables[state.range(0)];
    state.SetLabel(table.name);
    const auto hands = hands33(kHands);
    std::vector<Cards> selections;
    for (const Cards& hand : hands) {
        std::vector<Cards> out;
        if (GameLogic::PromptOutCard(hand, table.info, out))
            selections.push_back(GameLogic::OrderByHand(out.front(), hand));
        else
            selections.push_back({hand.back()});
    }
    size_t i = 0;
    for (auto _ : state) {
        const size_t k = i++ % hands.size();
        benchmark::DoNotOptimize(GameLogic::CanBeat(selections[k], hands[k], table.freeLead, table.info));
    }
}
BENCHMARK(BM_CanBeat)->DenseRange(0, std::size(kTables) - 1);

void BM_SortCardList(benchmark::State& state) {
    auto hands = hands33(kHands);
    for (Cards& hand : hands) std::reverse(hand.begin(), hand.end());
    size_t i = 0;
    for (auto _ : state) {
        Cards hand = hands[i++ % hands.size()];
        GameLogic::SortCardList(hand);
        benchmark::DoNotOptimize(hand.data());
    }
}
BENCHMARK(BM_SortCardList);

}  // namespace
