#include "baohuang/models/core/GameLogic.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <memory>

#include "baohuang/models/core/Card.h"
#include "engine/base/ModuleRegistry.h"

namespace baohuang {

namespace {

constexpr int logicValueOf(int code) {
    switch (Card::value(code)) {
        case Card::VALUE_NULL:
            return 0;
        case Card::VALUE_A:
            return 14;
        case Card::VALUE_2:
            return 15;
        case Card::VALUE_BJOKE:
            return GameLogic::LOGIC_SMALL_JOKER;
        case Card::VALUE_RJOKE:
            return GameLogic::LOGIC_BIG_JOKER;
        default:
            return Card::value(code);
    }
}

constexpr bool isValidCode(int code) {
    const int color = Card::color(code);
    const int value = Card::value(code);
    if (color >= Card::COLOR_FANG_KUAI && color <= Card::COLOR_HEI_TAO)
        return value >= Card::VALUE_A && value <= Card::VALUE_K;
    if (color == Card::COLOR_JOKER) return value == Card::VALUE_BJOKE || value == Card::VALUE_RJOKE;
    return code == Card::CARD_GUARD;
}

// Every rule reads these per card, so they are looked up rather than decoded.
struct CodeTable {
    std::array<uint8_t, 256> logic{};
    std::array<bool, 256> valid{};
};

constexpr CodeTable kCodes = [] {
    CodeTable t;
    for (int c = 0; c < 256; ++c) {
        t.logic[static_cast<size_t>(c)] = static_cast<uint8_t>(logicValueOf(c));
        t.valid[static_cast<size_t>(c)] = isValidCode(c);
    }
    return t;
}();

inline int logicOf(uint8_t code) {
    return kCodes.logic[code];
}
inline bool validCode(uint8_t code) {
    return kCodes.valid[code];
}

constexpr int kLowestKey = 3;
constexpr int kHighestNatural = 15;

// The description the cards would have sorted in the hand's order: their
// distinct logic values taken from the highest down. values gets one bit per
// logic value present. No allocation: the beat test runs for every hint.
bool classify(const std::vector<uint8_t>& cards, CardTypeInfo& out, uint32_t& values) {
    values = 0;
    if (cards.empty()) return false;
    for (const uint8_t c : cards) {
        // A code that is no card of the game would otherwise pass as a
        // natural card or a joker of its value nibble.
        if (!validCode(c)) return false;
        values |= uint32_t{1} << logicOf(c);
    }
    const auto highest = [](uint32_t bits) { return static_cast<int>(std::bit_width(bits)) - 1; };
    const auto without = [](uint32_t bits, int v) { return bits & ~(uint32_t{1} << v); };
    const int total = static_cast<int>(cards.size());
    const int first = highest(values);
    const uint32_t rest = without(values, first);
    if (rest == 0) {
        out = {total, first, 0, 0};
        return true;
    }
    const int second = highest(rest);
    const uint32_t rest2 = without(rest, second);
    int key = second;
    if (rest2 == 0) {
        if (first != GameLogic::LOGIC_SMALL_JOKER && first != GameLogic::LOGIC_BIG_JOKER) return false;
    } else {
        key = highest(rest2);
        if (without(rest2, key) != 0) return false;
        if (first != GameLogic::LOGIC_BIG_JOKER || second != GameLogic::LOGIC_SMALL_JOKER) return false;
    }
    const int keyCount =
        static_cast<int>(std::count_if(cards.begin(), cards.end(), [key](uint8_t c) { return logicOf(c) == key; }));
    out = {keyCount, key, total - keyCount, first};
    return true;
}

// The valid cards of a hand grouped by logic value, each group in hand order;
// the small jokers' group is followed by the big jokers', so together they
// are the jokers as the hints number them.
class GroupedHand {
public:
    explicit GroupedHand(const std::vector<uint8_t>& hand) {
        for (const uint8_t c : hand)
            if (validCode(c)) ++_counts[static_cast<size_t>(logicOf(c))];
        int at = 0;
        for (size_t v = 0; v < _start.size(); ++v) {
            _start[v] = at;
            at += _counts[v];
        }
        _total = at;
        if (static_cast<size_t>(at) > _local.size()) _spill.resize(static_cast<size_t>(at));
        _cards = _spill.empty() ? _local.data() : _spill.data();
        std::array<int, kValues> next = _start;
        for (const uint8_t c : hand)
            if (validCode(c)) _cards[next[logicOf(c)]++] = c;
    }

    // _cards may point into the object itself.
    GroupedHand(const GroupedHand&) = delete;
    GroupedHand& operator=(const GroupedHand&) = delete;

    int count(int v) const { return _counts[static_cast<size_t>(v)]; }
    int total() const { return _total; }
    // Appends cards [from, from + n) of one logic value.
    void appendValue(int v, int from, int n, std::vector<uint8_t>& out) const {
        const uint8_t* first = _cards + _start[static_cast<size_t>(v)] + from;
        out.insert(out.end(), first, first + n);
    }
    // Appends jokers [from, from + n): small ones first, then big ones.
    void appendJokers(int from, int n, std::vector<uint8_t>& out) const {
        if (n > 0) appendValue(GameLogic::LOGIC_SMALL_JOKER, from, n, out);
    }

private:
    static constexpr size_t kValues = GameLogic::LOGIC_BIG_JOKER + 1;
    std::array<int, kValues> _counts{};
    std::array<int, kValues> _start{};
    int _total = 0;
    // Hands of the game fit here; a longer list spills to the heap.
    std::array<uint8_t, 64> _local{};
    std::vector<uint8_t> _spill;
    uint8_t* _cards = nullptr;
};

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

void GameLogic::SortCardList(std::vector<uint8_t>& list) {
    std::stable_sort(list.begin(), list.end(), [](uint8_t a, uint8_t b) {
        const int la = logicOf(a);
        const int lb = logicOf(b);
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

GameLogic::ScanTable GameLogic::ClassifyCardList(const std::vector<uint8_t>& list) {
    ScanTable table{};
    for (const uint8_t c : list) ++table[static_cast<size_t>(logicOf(c))];
    return table;
}

bool GameLogic::CheckIsOnlySix(const std::vector<uint8_t>& list) {
    return std::all_of(list.begin(), list.end(), [](uint8_t c) { return logicOf(c) == LOGIC_SIX; });
}

bool GameLogic::GetCardType(const std::vector<uint8_t>& cards, CardTypeInfo& out) {
    // A selection comes in the order the player picked it or the server
    // dealt it; the play is the same set of cards in any order.
    uint32_t values = 0;
    return classify(cards, out, values);
}

bool GameLogic::CanBeat(const std::vector<uint8_t>& selection, const std::vector<uint8_t>& myHand, bool freeLead,
                        const CardTypeInfo& table) {
    CardTypeInfo mine;
    uint32_t values = 0;
    if (!classify(selection, mine, values)) return false;

    if (freeLead) return (values & (uint32_t{1} << LOGIC_SIX)) != 0 ? CheckIsOnlySix(myHand) : true;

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
    if (hand.empty()) return false;
    // A stray code in the hand is never hinted: it would be taken for the
    // joker or natural card of its value nibble.
    const GroupedHand cards(hand);
    const auto count = [&cards](int v) { return cards.count(v); };

    const size_t before = out.size();
    const bool freeLead = table.isFreeLead();
    // Built in place and dropped again when the beat test refuses it, so a
    // hint costs one allocation. The beat test takes the cards in any order.
    const auto offer = [&](auto&& fill, int size) {
        if (size <= 0) return false;
        auto& hint = out.emplace_back();
        hint.reserve(static_cast<size_t>(size));
        fill(hint);
        if (hint.empty() || !CanBeat(hint, hand, freeLead, table)) {
            out.pop_back();
            return false;
        }
        return true;
    };
    const auto allOf = [&](int v) {
        return offer([&](std::vector<uint8_t>& h) { cards.appendValue(v, 0, count(v), h); }, count(v));
    };

    if (freeLead) {
        if (cards.total() > 0 && count(LOGIC_SIX) == cards.total() && allOf(LOGIC_SIX)) return true;
        // The lowest value from seven upward is led, jokers when nothing else
        // is left; threes to fives only when the hand holds nothing higher
        // but sixes, which may not be led beside them.
        for (int v = 7; v <= LOGIC_BIG_JOKER; ++v)
            if (count(v) > 0) return allOf(v);
        for (int v = kLowestKey; v < LOGIC_SIX; ++v)
            if (count(v) > 0) return allOf(v);
        return false;
    }

    const int n = table.keyCount;
    const int k = table.keyValue;
    const int w = table.jokerCount;
    if (n < 1 || w < 0) return false;
    if (table.topJoker == LOGIC_BIG_JOKER) return false;
    if (k >= LOGIC_BIG_JOKER) return false;
    const int64_t size = int64_t{n} + w;
    if (size > cards.total()) return false;
    const int total = static_cast<int>(size);

    const int smallCount = count(LOGIC_SMALL_JOKER);
    const int bigCount = count(LOGIC_BIG_JOKER);
    const int jokerTotal = smallCount + bigCount;
    const int lowestKey = std::max(k + 1, kLowestKey);

    // Key hints of one pass, by ascending key: naturals cards of the key,
    // then the jokers [first, first + firstCount) and [second, second + secondCount).
    const auto keyPass = [&](int naturals, int first, int firstCount, int second, int secondCount) {
        int qualifying = 0;
        for (int v = lowestKey; v <= kHighestNatural; ++v) qualifying += count(v) >= naturals ? 1 : 0;
        if (qualifying == 0) return false;
        out.reserve(out.size() + static_cast<size_t>(qualifying));
        bool any = false;
        for (int v = lowestKey; v <= kHighestNatural; ++v) {
            if (count(v) < naturals) continue;
            any = offer(
                      [&](std::vector<uint8_t>& h) {
                          cards.appendValue(v, 0, naturals, h);
                          cards.appendJokers(first, firstCount, h);
                          cards.appendJokers(second, secondCount, h);
                      },
                      naturals + firstCount + secondCount) ||
                  any;
        }
        return any;
    };

    // The usual hints keep the table's wildcards big: fewest jokers standing
    // in for key cards first, and only that pass is offered. While the hand
    // holds big jokers enough, some play passes the beat test exactly when
    // one of these does.
    if (w == 0 || bigCount >= w) {
        const int m = std::min(jokerTotal - w, n - 1);
        for (int i = 0; i <= m; ++i)
            if (keyPass(n - i, 0, i, std::max(i, smallCount), w)) return true;

        if (k == LOGIC_SMALL_JOKER) {
            if (bigCount >= n) offer([&](std::vector<uint8_t>& h) { cards.appendValue(LOGIC_BIG_JOKER, 0, n, h); }, n);
        } else if (jokerTotal - n >= w) {
            offer(
                [&](std::vector<uint8_t>& h) {
                    cards.appendJokers(0, n, h);
                    // The wildcards from the last joker backwards.
                    const size_t from = h.size();
                    cards.appendJokers(jokerTotal - w, w, h);
                    std::reverse(h.begin() + static_cast<std::ptrdiff_t>(from), h.end());
                },
                total);
        }
        return out.size() > before;
    }

    // Too few big jokers to keep the wildcards big, but the beat test counts
    // wildcards of either kind. A joker-only play would need them big, so only
    // key plays remain: fewest jokers first, small ones before big ones.
    for (int j = w; j <= std::min(jokerTotal, total - 1); ++j)
        if (keyPass(total - j, 0, j, 0, 0)) return true;
    return false;
}

VESK_REGISTER_MODULE("baohuang.models.core.GameLogic", GameLogic,
                     [](const engine::ModuleArgs&) { return std::make_shared<GameLogic>(); });

}  // namespace baohuang
