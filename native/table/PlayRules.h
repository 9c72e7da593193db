#pragma once

#include <cstdint>
#include <vector>

// The rules of play of the card table, as both ends apply them: the card
// game's client before it sends, and the simulated table server as referee
// and for its bots. Stateless; a card list is a list of one-byte card codes
// and "hand order" is the order of the list given.
namespace native::tablerules {

// A play: keyCount cards of the key's logic value, completed by jokerCount
// jokers standing in for it; topJoker is the highest joker kind among those
// (16 or 17), 0 when there are none. All zero means a free lead.
struct PlayInfo {
    int keyCount = 0;
    int keyValue = 0;
    int jokerCount = 0;
    int topJoker = 0;

    bool isFreeLead() const { return keyCount == 0 && keyValue == 0 && jokerCount == 0 && topJoker == 0; }
    friend bool operator==(const PlayInfo&, const PlayInfo&) = default;
};

inline constexpr uint8_t CARD_GUARD = 0x6E;
inline constexpr int LOGIC_SIX = 6;
inline constexpr int LOGIC_SMALL_JOKER = 16;
inline constexpr int LOGIC_BIG_JOKER = 17;

// 3..13 as they are, ace 14, two 15, small joker and guard card 16, big joker 17, 0 otherwise.
int logicValue(uint8_t code);
// A card of this game: the four suits ace to king, both jokers, the guard card.
bool isCard(uint8_t code);
// True when no logic value other than 6 occurs (so for an empty list too).
bool onlySixes(const std::vector<uint8_t>& cards);
// The description of a set of cards in any order, taken as the hand's sort
// order would put them; false when they are no play.
bool classify(const std::vector<uint8_t>& cards, PlayInfo& out);
// Whether a selection may go on the table: on a free lead any play, a six
// only from a hand of sixes alone; when following, a play of the same size
// with at least as many wildcards and a higher key, never over a big joker
// standing in as a wildcard.
bool canBeat(const std::vector<uint8_t>& selection, const std::vector<uint8_t>& hand, bool freeLead,
             const PlayInfo& table);
// The hint search: appends the hints against the table's play to out, true
// when it appended one. On a free lead the lowest value from seven up, else
// the lowest of threes to fives (the whole hand when it is all sixes); when
// following, the plays with the fewest jokers standing in, by ascending key,
// else a play of jokers alone; when the hand lacks the big jokers to keep the
// table's wildcards big, key plays with jokers of either kind, fewest first.
// Every hint passes canBeat, and there is one whenever some play does.
bool promptHints(const std::vector<uint8_t>& hand, const PlayInfo& table, std::vector<std::vector<uint8_t>>& out);

}  // namespace native::tablerules
