#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "native/table/PlayRules.h"

namespace sim {

using Cards = std::vector<uint8_t>;

// The description of a play (keyCount cards of the key and jokerCount
// jokers standing in, topJoker the highest joker kind among those); all zero
// is a free lead.
using PlayInfo = native::tablerules::PlayInfo;

// The table server's referee: the rules of play the protocol client applies
// before it sends (native/table/PlayRules.h, one implementation for both), so
// a play the client lets through is accepted here and the bots never play
// what a client would refuse.
namespace rules {

constexpr uint8_t CARD_GUARD = native::tablerules::CARD_GUARD;
constexpr uint8_t SMALL_JOKER = 0x5E;
constexpr uint8_t BIG_JOKER = 0x5F;
constexpr int LOGIC_SIX = native::tablerules::LOGIC_SIX;
constexpr int LOGIC_SMALL_JOKER = native::tablerules::LOGIC_SMALL_JOKER;
constexpr int LOGIC_BIG_JOKER = native::tablerules::LOGIC_BIG_JOKER;

// 3..13 as they are, ace 14, two 15, small joker and guard card 16, big joker 17, 0 otherwise.
int logicValue(uint8_t code);
// A card of this game: the four suits ace to king, both jokers, the guard card.
bool isCard(uint8_t code);
// Descending by logic value, the higher suit first among equals (stable).
void sortCards(Cards& cards);
// For each code of cards, removes the first equal code of hand; false (and
// the hand unchanged) when one of them is not there.
bool removeCards(Cards& hand, const Cards& cards);
bool onlySixes(const Cards& cards);
// The description of a set of cards, in any order; false when they are no play.
bool classify(const Cards& cards, PlayInfo& out);
// Whether a selection may go on the table: any play on a free lead (a six
// only from a hand of sixes alone); when following, one of the same size
// with at least as many wildcards and a higher key, never over a big joker
// standing in as a wildcard.
bool canBeat(const Cards& selection, const Cards& hand, bool freeLead, const PlayInfo& table);
// The cards of a selection in the order they hold in the hand.
Cards orderByHand(const Cards& cards, const Cards& hand);
// The hints against the table's play, each in hand order and accepted by
// canBeat: on a free lead the lowest value from seven up, else the lowest of
// threes to fives (the whole hand when it is all sixes); when following, the
// plays with the fewest jokers standing in, by ascending key, else a play of
// jokers alone; when the hand lacks the big jokers to keep the table's
// wildcards big, key plays with jokers of either kind, fewest first. A hint
// exists exactly when some part of the hand passes canBeat.
std::vector<Cards> hints(const Cards& hand, const PlayInfo& table);

// The deck this server deals: four packs without their threes, fours and
// fives (40 suit cards and two jokers each, 168 cards), one small joker of
// them replaced by the guard card. 33 cards to each of five seats leave three
// for the emperor.
Cards deck();
constexpr int DECK_SIZE = 168;
constexpr int HAND_CARDS = 33;
constexpr int SEATS = 5;

}  // namespace rules
}  // namespace sim
