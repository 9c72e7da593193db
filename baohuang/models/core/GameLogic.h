#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "native/table/PlayRules.h"

namespace baohuang {

// A play: keyCount cards of the key's logic value, completed by jokerCount
// jokers standing in for it (native/table/PlayRules.h, which both ends of
// the table apply).
using CardTypeInfo = native::tablerules::PlayInfo;

// The rules of play: stateless, every card list is a list of card codes and
// "hand order" is the order of the list given.
class GameLogic {
public:
    static constexpr int LOGIC_SIX = native::tablerules::LOGIC_SIX;
    static constexpr int LOGIC_SMALL_JOKER = native::tablerules::LOGIC_SMALL_JOKER;
    static constexpr int LOGIC_BIG_JOKER = native::tablerules::LOGIC_BIG_JOKER;

    // Counts by logic value; index 0 is unused, 1..20 as the classification keeps them.
    using ScanTable = std::array<int, 21>;

    static int GetCardValue(uint8_t code);
    static int GetCardColor(uint8_t code);
    // 3..13 as they are, ace 14, two 15, small joker and guard card 16, big joker 17.
    static int GetCardLogicValue(uint8_t code);
    // Whether the code is a card of this game (the four suits, both jokers, the guard card).
    static bool IsValidCard(uint8_t code);

    // Descending by logic value, the higher suit first among equals.
    static void SortCardList(std::vector<uint8_t>& list);
    // Removes, for each code of cards, the first equal code of list.
    static void RemoveCardsList(std::vector<uint8_t>& list, const std::vector<uint8_t>& cards);
    static void InsertTable(const std::vector<uint8_t>& source, std::vector<uint8_t>& target);
    // Appends every card equal to code to out; returns the size of out.
    static int FindCardCount(const std::vector<uint8_t>& list, uint8_t code, std::vector<uint8_t>& out);
    // Appends every card of that logic value to out, in hand order; returns the size of out.
    static int FindCardLogicValueCount(const std::vector<uint8_t>& list, int logicValue, std::vector<uint8_t>& out);
    static int FindValueCounts(const std::vector<int>& values, int v);
    // The distinct numbers in the order of their first occurrence.
    static std::vector<int> RemoveRepeat(const std::vector<int>& values);
    static ScanTable ClassifyCardList(const std::vector<uint8_t>& list);
    // True when no logic value other than 6 occurs (so for an empty list too).
    static bool CheckIsOnlySix(const std::vector<uint8_t>& list);

    // The description of a play, the cards taken as the hand's sort order
    // would put them (jokers first, big before small) whatever order they
    // come in; false when the cards are no play.
    static bool GetCardType(const std::vector<uint8_t>& cards, CardTypeInfo& out);

    // Whether a selection may be played: on a free lead any play, but a six
    // only from a hand of sixes alone; when following, a play of the same size
    // with at least as many wildcards and a higher key, and never over a big
    // joker standing in as a wildcard.
    static bool CanBeat(const std::vector<uint8_t>& selection, const std::vector<uint8_t>& myHand, bool freeLead,
                        const CardTypeInfo& table);

    // Appends the hints against the table's play to out; true when at least
    // one was appended. Every hint is non-empty and passes CanBeat, and there
    // is a hint whenever some play of the hand passes it.
    static bool PromptOutCard(const std::vector<uint8_t>& hand, const CardTypeInfo& table,
                              std::vector<std::vector<uint8_t>>& out);

    // The cards of a selection in the order they hold in the hand, equal codes
    // taking distinct positions; cards the hand lacks go last.
    static std::vector<uint8_t> OrderByHand(const std::vector<uint8_t>& cards, const std::vector<uint8_t>& hand);
};

}  // namespace baohuang
