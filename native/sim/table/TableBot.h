#pragma once

#include <random>

#include "native/sim/table/TableRules.h"

namespace sim {

// The decisions of a seat that nobody plays: every choice of the role phase
// by chance weighed with the hand, and in play the first hint of the rules'
// hint search (the lowest play that is legal), or a pass when none beats.
namespace bot {

bool ascend(const Cards& hand, std::mt19937_64& rng);
// Open (true) or secret protect, or play alone.
bool openly(std::mt19937_64& rng);
bool revolt(const Cards& hand, std::mt19937_64& rng);
bool kick(std::mt19937_64& rng);
// The cards to play, empty for a pass.
Cards play(const Cards& hand, bool freeLead, const PlayInfo& trick);

}  // namespace bot
}  // namespace sim
