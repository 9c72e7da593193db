/*
 * Sorts, counts, removes and reorders lists of one-byte card codes, and judges plays made from
 * them. No method here keeps state; lists are changed in place or appended to through references.
 * Ranking goes through the logic value of the native table rules, and classifying a play,
 * comparing it with the table and finding hints are handed whole to those same rules.
 */
#include "baohuang/models/core/GameLogic.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include "baohuang/models/core/Card.h"
#include "engine/base/ModuleRegistry.h"
#include "native/table/PlayRules.h"

namespace baohuang {

namespace {

namespace rules = native::tablerules;

inline int logicOf(uint8_t code) {
    return rules::logicValue(code);
}
inline bool validCode(uint8_t code) {
    return rules::isCard(code);
}

}  // namespace

int GameLogic::GetCardValue(uint8_t code) {
    return Card::value(code);
}

int GameLogic::GetCardColor(uint8_t code) {
    return Card::color(code);
}

int GameLogic::GetCardLogicValue(uint8_t code) {
    return logicOf(code);
}

bool GameLogic::IsValidCard(uint8_t code) {
    return validCode(code);
}

// The sort is stable, so equal codes keep their order. Colour is what can separate the small joker
// from the guard card, as both have logic value 16.
void GameLogic::SortCardList(std::vector<uint8_t>& list) {
    std::stable_sort(list.begin(), list.end(), [](uint8_t a, uint8_t b) {
        const int la = logicOf(a);
        const int lb = logicOf(b);
        if (la != lb) return la > lb;
        return GetCardColor(a) > GetCardColor(b);
    });
}

// Takes out one copy per entry of cards: removing {5, 5} from {5, 7, 5, 5} leaves {7, 5}. Codes
// the list lacks are skipped. The arguments must be different vectors, since erasing would
// invalidate the loop over cards.
void GameLogic::RemoveCardsList(std::vector<uint8_t>& list, const std::vector<uint8_t>& cards) {
    for (const uint8_t code : cards) {
        const auto it = std::find(list.begin(), list.end(), code);
        if (it != list.end()) list.erase(it);
    }
}

// The two must be different vectors, as insert may not take its range from the vector it grows.
void GameLogic::InsertTable(const std::vector<uint8_t>& source, std::vector<uint8_t>& target) {
    target.insert(target.end(), source.begin(), source.end());
}

int GameLogic::FindCardCount(const std::vector<uint8_t>& list, uint8_t code, std::vector<uint8_t>& out) {
    for (const uint8_t c : list)
        if (c == code) out.push_back(c);
    // Includes whatever out held before the call, so pass an empty vector to get the number of
    // matches alone.
    return static_cast<int>(out.size());
}

int GameLogic::FindCardLogicValueCount(const std::vector<uint8_t>& list, int logicValue, std::vector<uint8_t>& out) {
    for (const uint8_t c : list)
        if (logicOf(c) == logicValue) out.push_back(c);
    return static_cast<int>(out.size());
}

int GameLogic::FindValueCounts(const std::vector<int>& values, int v) {
    return static_cast<int>(std::count(values.begin(), values.end(), v));
}

std::vector<int> GameLogic::RemoveRepeat(const std::vector<int>& values) {
    std::vector<int> distinct;
    for (const int v : values)
        if (std::find(distinct.begin(), distinct.end(), v) == distinct.end()) distinct.push_back(v);
    return distinct;
}

// The logic value is the index with no range check, so each code must map to 0..20.
GameLogic::ScanTable GameLogic::ClassifyCardList(const std::vector<uint8_t>& list) {
    ScanTable table{};
    for (const uint8_t c : list) ++table[static_cast<size_t>(logicOf(c))];
    return table;
}

bool GameLogic::CheckIsOnlySix(const std::vector<uint8_t>& list) {
    return std::all_of(list.begin(), list.end(), [](uint8_t c) { return logicOf(c) == LOGIC_SIX; });
}

bool GameLogic::GetCardType(const std::vector<uint8_t>& cards, CardTypeInfo& out) {
    return rules::classify(cards, out);
}

bool GameLogic::CanBeat(const std::vector<uint8_t>& selection, const std::vector<uint8_t>& myHand, bool freeLead,
                        const CardTypeInfo& table) {
    return rules::canBeat(selection, myHand, freeLead, table);
}

// With cards {5, 9, 5, 7} and hand {7, 5}, the hand pass yields 7, 5; the backward pass adds 5, 9,
// and reversing that tail gives 7, 5, 9, 5. The result has as many cards as the selection.
std::vector<uint8_t> GameLogic::OrderByHand(const std::vector<uint8_t>& cards, const std::vector<uint8_t>& hand) {
    std::vector<uint8_t> ordered;
    ordered.reserve(cards.size());
    // Each card takes the first free position of its code, so the positions
    // taken are, per code, the first ones of the hand.
    std::array<size_t, 256> wanted{};
    for (const uint8_t c : cards) ++wanted[c];
    for (const uint8_t h : hand) {
        if (wanted[h] == 0) continue;
        --wanted[h];
        ordered.push_back(h);
    }
    // What is left wanted is what the hand lacks: the last cards of each code
    // in the selection, which go last in their own order.
    const size_t placed = ordered.size();
    for (auto it = cards.rbegin(); it != cards.rend(); ++it) {
        if (wanted[*it] == 0) continue;
        --wanted[*it];
        ordered.push_back(*it);
    }
    std::reverse(ordered.begin() + static_cast<std::ptrdiff_t>(placed), ordered.end());
    return ordered;
}

bool GameLogic::PromptOutCard(const std::vector<uint8_t>& hand, const CardTypeInfo& table,
                              std::vector<std::vector<uint8_t>>& out) {
    return rules::promptHints(hand, table, out);
}

VESK_REGISTER_MODULE("baohuang.models.core.GameLogic", GameLogic,
                     [](const engine::ModuleArgs&) { return std::make_shared<GameLogic>(); });

}  // namespace baohuang
