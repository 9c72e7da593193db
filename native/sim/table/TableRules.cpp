/*
 * Keeps the order of hands and the deck here and passes the judging of plays on to
 * native::tablerules. Hands are plain lists of codes in which equal codes repeat, as several packs
 * are in play, so the functions match cards one by one, never as a set. sortCards sets the order
 * of a hand, and orderByHand brings the cards of a hint back into it.
 */
#include "native/sim/table/TableRules.h"

#include <algorithm>
#include <array>

namespace sim::rules {

namespace {

// The upper four bits of the code: 0x31 gives 48.
int suitOf(uint8_t code) {
    return (code / 16) * 16;
}

}  // namespace

void sortCards(Cards& cards) {
    std::stable_sort(cards.begin(), cards.end(), [](uint8_t a, uint8_t b) {
        const int la = logicValue(a);
        const int lb = logicValue(b);
        if (la != lb) return la > lb;
        return suitOf(a) > suitOf(b);
    });
}

// Equal codes each need a card of their own: two of a code asked from a hand with one fails, and
// the copy is dropped.
bool removeCards(Cards& hand, const Cards& cards) {
    Cards left = hand;
    for (const uint8_t c : cards) {
        const auto it = std::find(left.begin(), left.end(), c);
        if (it == left.end()) return false;
        left.erase(it);
    }
    hand = std::move(left);
    return true;
}

Cards orderByHand(const Cards& cards, const Cards& hand) {
    std::vector<bool> taken(hand.size(), false);
    std::vector<std::pair<size_t, uint8_t>> placed;
    size_t missing = hand.size();
    for (const uint8_t c : cards) {
        size_t pos = missing;
        for (size_t i = 0; i < hand.size(); ++i) {
            // Marks the position as used, so a second equal card takes the next one.
            if (!taken[i] && hand[i] == c) {
                taken[i] = true;
                pos = i;
                break;
            }
        }
        // Cards the hand lacks get positions past its end, so they come last in the order given.
        if (pos == missing) ++missing;
        placed.emplace_back(pos, c);
    }
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Cards ordered;
    for (const auto& p : placed) ordered.push_back(p.second);
    return ordered;
}

int logicValue(uint8_t code) {
    return native::tablerules::logicValue(code);
}

bool isCard(uint8_t code) {
    return native::tablerules::isCard(code);
}

bool onlySixes(const Cards& cards) {
    return native::tablerules::onlySixes(cards);
}

bool classify(const Cards& cards, PlayInfo& out) {
    return native::tablerules::classify(cards, out);
}

bool canBeat(const Cards& selection, const Cards& hand, bool freeLead, const PlayInfo& table) {
    return native::tablerules::canBeat(selection, hand, freeLead, table);
}

std::vector<Cards> hints(const Cards& hand, const PlayInfo& table) {
    std::vector<Cards> found;
    native::tablerules::promptHints(hand, table, found);
    // The server sends and the bots play a hint in the order of the hand.
    for (auto& hint : found) hint = orderByHand(hint, hand);
    return found;
}

// Comes in a fixed order, unshuffled: four guard and small joker places make one guard card and
// three small jokers, beside four big jokers.
Cards deck() {
    Cards cards;
    cards.reserve(DECK_SIZE);
    for (int pack = 0; pack < 4; ++pack) {
        for (int suit = 16; suit <= 64; suit += 16) {
            for (int value = 1; value <= 13; ++value)
                if (value < 3 || value > 5) cards.push_back(static_cast<uint8_t>(suit | value));
        }
        cards.push_back(pack == 0 ? CARD_GUARD : SMALL_JOKER);
        cards.push_back(BIG_JOKER);
    }
    return cards;
}

}  // namespace sim::rules
