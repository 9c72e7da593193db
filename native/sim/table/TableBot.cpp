/*
 * Makes a bot's choices: role questions are settled by odds, two of them also by the hand's
 * strength, and cards come from the rules' first hint.
 */
#include "native/sim/table/TableBot.h"

#include <algorithm>

namespace sim::bot {

namespace {

bool chance(std::mt19937_64& rng, int percent) {
    // The roll is 0 to 99, so 30 percent means 0 to 29.
    return static_cast<int>(rng() % 100) < percent;
}

// Twos and jokers: what wins tricks.
int strength(const Cards& hand) {
    return static_cast<int>(
        std::count_if(hand.begin(), hand.end(), [](uint8_t c) { return rules::logicValue(c) >= 15; }));
}

}  // namespace

bool ascend(const Cards& hand, std::mt19937_64& rng) {
    // A strong hand answers without drawing from rng.
    return strength(hand) >= 7 || chance(rng, 55);
}

bool openly(std::mt19937_64& rng) {
    return chance(rng, 50);
}

bool revolt(const Cards& hand, std::mt19937_64& rng) {
    return chance(rng, strength(hand) >= 6 ? 40 : 15);
}

bool kick(std::mt19937_64& rng) {
    return chance(rng, 30);
}

Cards play(const Cards& hand, bool freeLead, const PlayInfo& trick) {
    const std::vector<Cards> found = rules::hints(hand, freeLead ? PlayInfo{} : trick);
    if (!found.empty()) return found.front();
    // A lead must put something down; the best single always goes.
    if (freeLead && !hand.empty()) {
        Cards sorted = hand;
        rules::sortCards(sorted);
        const Cards single{sorted.front()};
        if (rules::canBeat(single, hand, true, {})) return single;
    }
    // Empty means the bot puts nothing down.
    return {};
}

}  // namespace sim::bot
