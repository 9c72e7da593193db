#pragma once

#include <array>
#include <cstdint>

namespace sim::money {

// The least wealth a seat of a wealth room is dealt with: the room's minimum,
// and never less than the fee the round takes first.
int64_t dealMinimum(int64_t minScore, uint32_t fee);

// What a seat can lose in a round: its wealth at the deal less the fee, less
// anything it spent since (an item thrown mid-round); never below 0.
int64_t atStake(int64_t wealthAtDeal, int64_t wealthNow, uint32_t fee);

// The round's scores as the seats can pay them. Each loss is cut to what
// that seat has at stake; the winners then share what the losers actually
// pay, in proportion to what they won, so the scores still add up to 0.
// Rounding: each winner gets the whole part of its share, and the units left
// over (fewer than the winners) go one each to the winners with the largest
// cut-off fractions, a tie to the lower chair. Scores that already add up to
// something other than 0 come back unchanged.
std::array<int32_t, 5> capScores(const std::array<int32_t, 5>& scores, const std::array<int64_t, 5>& stake);

}  // namespace sim::money
