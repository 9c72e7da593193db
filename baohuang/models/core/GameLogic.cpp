#include "baohuang/models/core/GameLogic.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "baohuang/models/core/Card.h"
#include "engine/base/ModuleRegistry.h"

namespace baohuang {

int GameLogic::GetCardValue(uint8_t code) {
    return Card::value(code);
}

int GameLogic::GetCardColor(uint8_t code) {
    return Card::color(code);
}

int GameLogic::GetCardLogicValue(uint8_t code) {
    const int value = Card::value(code);
    switch (value) {
        case Card::VALUE_NULL:
            return 0;
        case Card::VALUE_A:
            return 14;
        case Card::VALUE_2:
            return 15;
        case Card::VALUE_BJOKE:
            return LOGIC_SMALL_JOKER;
        case Card::VALUE_RJOKE:
            return LOGIC_BIG_JOKER;
        default:
            return value;
    }
}

bool GameLogic::IsValidCard(uint8_t code) {
    const int color = Card::color(code);
    const int value = Card::value(code);
    if (color >= Card::COLOR_FANG_KUAI && color <= Card::COLOR_HEI_TAO)
        return value >= Card::VALUE_A && value <= Card::VALUE_K;
    if (color == Card::COLOR_JOKER) return value == Card::VALUE_BJOKE || value == Card::VALUE_RJOKE;
    return code == Card::CARD_GUARD;
}

void GameLogic::SortCardList(std::vector<uint8_t>& list) {
    std::stable_sort(list.begin(), list.end(), [](uint8_t a, uint8_t b) {
        const int la = GetCardLogicValue(a);
        const int lb = GetCardLogicValue(b);
        if (la != lb) return la > lb;
        return GetCardColor(a) > GetCardColor(b);
    });
}

void GameLogic::RemoveCardsList(std::vector<uint8_t>& list, const std::vector<uint8_t>& cards) {
    for (const uint8_t code : cards) {
        const auto it = std::find(list.begin(), list.end(), code);
        if (it != list.end()) list.erase(it);
    }
}

void GameLogic::InsertTable(const std::vector<uint8_t>& source, std::vector<uint8_t>& target) {
    target.insert(target.end(), source.begin(), source.end());
}

int GameLogic::FindCardCount(const std::vector<uint8_t>& list, uint8_t code, std::vector<uint8_t>& out) {
    for (const uint8_t c : list)
        if (c == code) out.push_back(c);
    return static_cast<int>(out.size());
}

int GameLogic::FindCardLogicValueCount(const std::vector<uint8_t>& list, int logicValue, std::vector<uint8_t>& out) {
    for (const uint8_t c : list)
        if (GetCardLogicValue(c) == logicValue) out.push_back(c);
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

GameLogic::ScanTable GameLogic::ClassifyCardList(const std::vector<uint8_t>& list) {
    ScanTable table{};
    for (const uint8_t c : list) ++table[static_cast<size_t>(GetCardLogicValue(c))];
    return table;
}

bool GameLogic::CheckIsOnlySix(const std::vector<uint8_t>& list) {
    return std::all_of(list.begin(), list.end(), [](uint8_t c) { return GetCardLogicValue(c) == LOGIC_SIX; });
}

bool GameLogic::GetCardType(const std::vector<uint8_t>& cards, CardTypeInfo& out) {
    if (cards.empty()) return false;
    // A code that is no card of the game would otherwise pass as a natural
    // card or a joker of its value nibble.
    if (!std::all_of(cards.begin(), cards.end(), IsValidCard)) return false;

    std::vector<int> values;
    values.reserve(cards.size());
    for (const uint8_t c : cards) values.push_back(GetCardLogicValue(c));
    const std::vector<int> distinct = RemoveRepeat(values);
    const int total = static_cast<int>(cards.size());

    switch (distinct.size()) {
        case 1:
            out = {total, distinct[0], 0, 0};
            return true;
        case 2: {
            if (distinct[0] != LOGIC_SMALL_JOKER && distinct[0] != LOGIC_BIG_JOKER) return false;
            const int key = distinct[1];
            const int keyCount = FindValueCounts(values, key);
            out = {keyCount, key, total - keyCount, distinct[0]};
            return true;
        }
        case 3: {
            if (distinct[0] != LOGIC_BIG_JOKER || distinct[1] != LOGIC_SMALL_JOKER) return false;
            const int key = distinct[2];
            const int keyCount = FindValueCounts(values, key);
            out = {keyCount, key, total - keyCount, LOGIC_BIG_JOKER};
            return true;
        }
        default:
            return false;
    }
}

bool GameLogic::CanBeat(const std::vector<uint8_t>& selection, const std::vector<uint8_t>& myHand, bool freeLead,
                        const CardTypeInfo& table) {
    CardTypeInfo mine;
    if (!GetCardType(selection, mine)) return false;

    if (freeLead) {
        const bool holdsSix = std::any_of(selection.begin(), selection.end(),
                                          [](uint8_t c) { return GetCardLogicValue(c) == LOGIC_SIX; });
        return holdsSix ? CheckIsOnlySix(myHand) : true;
    }

    // A big joker standing in as a wildcard on the table is never beaten.
    if (table.topJoker == LOGIC_BIG_JOKER) return false;
    if (mine.jokerCount < table.jokerCount) return false;
    if (mine.keyValue <= table.keyValue) return false;
    // The table's description comes from the server: add in 64 bits.
    const int64_t mySize = int64_t{mine.keyCount} + mine.jokerCount;
    const int64_t tableSize = int64_t{table.keyCount} + table.jokerCount;
    return mySize == tableSize;
}

std::vector<uint8_t> GameLogic::OrderByHand(const std::vector<uint8_t>& cards, const std::vector<uint8_t>& hand) {
    std::vector<bool> taken(hand.size(), false);
    std::vector<std::pair<size_t, uint8_t>> placed;
    placed.reserve(cards.size());
    size_t missing = hand.size();
    for (const uint8_t c : cards) {
        size_t pos = missing;
        for (size_t i = 0; i < hand.size(); ++i) {
            if (!taken[i] && hand[i] == c) {
                taken[i] = true;
                pos = i;
                break;
            }
        }
        if (pos == missing) ++missing;
        placed.emplace_back(pos, c);
    }
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<uint8_t> ordered;
    ordered.reserve(placed.size());
    for (const auto& p : placed) ordered.push_back(p.second);
    return ordered;
}

bool GameLogic::PromptOutCard(const std::vector<uint8_t>& hand, const CardTypeInfo& table,
                              std::vector<std::vector<uint8_t>>& out) {
    if (hand.empty()) return false;
    // A stray code in the hand is never hinted: it would be taken for the
    // joker or natural card of its value nibble.
    std::vector<uint8_t> cards;
    cards.reserve(hand.size());
    for (const uint8_t c : hand)
        if (IsValidCard(c)) cards.push_back(c);

    const size_t before = out.size();
    const bool freeLead = table.isFreeLead();
    // A hint is kept in the order it was built; the hand view gives it back
    // in hand order, and in that order the beat test must accept it.
    const auto offer = [&](std::vector<uint8_t> hint) {
        if (hint.empty() || !CanBeat(OrderByHand(hint, hand), hand, freeLead, table)) return false;
        out.push_back(std::move(hint));
        return true;
    };

    if (freeLead) {
        if (!cards.empty() && CheckIsOnlySix(cards) && offer(cards)) return true;
        // The lowest value from seven upward is led; threes to sixes only when
        // nothing else is left, and then there is no hint.
        for (int v = 7; v <= LOGIC_BIG_JOKER; ++v) {
            std::vector<uint8_t> hint;
            if (FindCardLogicValueCount(cards, v, hint) > 0) return offer(std::move(hint));
        }
        return false;
    }

    const int n = table.keyCount;
    const int k = table.keyValue;
    const int w = table.jokerCount;
    if (n < 0 || w < 0) return false;
    if (table.topJoker == LOGIC_BIG_JOKER) return false;
    if (k >= LOGIC_BIG_JOKER) return false;

    std::vector<uint8_t> jokers;  // small jokers (guard card included), then big jokers, each in hand order
    const int smallCount = FindCardLogicValueCount(cards, LOGIC_SMALL_JOKER, jokers);
    std::vector<uint8_t> bigs;
    const int bigCount = FindCardLogicValueCount(cards, LOGIC_BIG_JOKER, bigs);
    InsertTable(bigs, jokers);
    const int jokerTotal = static_cast<int>(jokers.size());

    if (w > 0 && bigCount < w) return false;

    // Fewest jokers standing in for key cards first; only that pass is offered.
    const int m = std::min(jokerTotal - w, n - 1);
    for (int i = 0; i <= m; ++i) {
        const int naturals = n - i;
        bool any = false;
        for (int v = std::max(k + 1, 3); v <= 15; ++v) {
            std::vector<uint8_t> same;
            if (FindCardLogicValueCount(cards, v, same) < naturals) continue;
            std::vector<uint8_t> hint(same.begin(), same.begin() + naturals);
            hint.insert(hint.end(), jokers.begin(), jokers.begin() + i);
            if (w > 0) {
                const int start = std::max(i, smallCount);
                hint.insert(hint.end(), jokers.begin() + start, jokers.begin() + start + w);
            }
            any = offer(std::move(hint)) || any;
        }
        if (any) return true;
    }

    if (k == LOGIC_SMALL_JOKER) {
        if (bigCount >= n) offer(std::vector<uint8_t>(bigs.begin(), bigs.begin() + n));
    } else if (jokerTotal - n >= w) {
        std::vector<uint8_t> hint(jokers.begin(), jokers.begin() + n);
        hint.insert(hint.end(), jokers.rbegin(), jokers.rbegin() + w);
        offer(std::move(hint));
    }
    return out.size() > before;
}

VESK_REGISTER_MODULE("baohuang.models.core.GameLogic", GameLogic,
                     [](const engine::ModuleArgs&) { return std::make_shared<GameLogic>(); });

}  // namespace baohuang
