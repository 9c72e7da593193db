#include "native/table/PlayRules.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace native::tablerules {

namespace {

constexpr int logicValueOf(int code) {
    switch ((code % 16)) {
        case 0:
            return 0;
        case 1:
            return 14;
        case 2:
            return 15;
        case 14:
            return LOGIC_SMALL_JOKER;
        case 15:
            return LOGIC_BIG_JOKER;
        default:
            return (code % 16);
    }
}

constexpr bool isValidCode(int code) {
    const int color = ((code / 16) * 16);
    const int value = (code % 16);
    if (color >= 16 && color <= 64)
        return value >= 1 && value <= 13;
    if (color == 80) return value == 14 || value == 15;
    return code == CARD_GUARD;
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
bool classifyBits(const std::vector<uint8_t>& cards, PlayInfo& out, uint32_t& values) {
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
        if (first != LOGIC_SMALL_JOKER && first != LOGIC_BIG_JOKER) return false;
    } else {
        key = highest(rest2);
        if (without(rest2, key) != 0) return false;
        if (first != LOGIC_BIG_JOKER || second != LOGIC_SMALL_JOKER) return false;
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
        if (n > 0) appendValue(LOGIC_SMALL_JOKER, from, n, out);
    }

private:
    static constexpr size_t kValues = LOGIC_BIG_JOKER + 1;
    std::array<int, kValues> _counts{};
    std::array<int, kValues> _start{};
    int _total = 0;
    // Hands of the game fit here; a longer list spills to the heap.
    std::array<uint8_t, 64> _local{};
    std::vector<uint8_t> _spill;
    uint8_t* _cards = nullptr;
};

}  // namespace

int logicValue(uint8_t code) {
    return logicOf(code);
}

bool isCard(uint8_t code) {
    return validCode(code);
}

bool onlySixes(const std::vector<uint8_t>& cards) {
    return std::all_of(cards.begin(), cards.end(), [](uint8_t c) { return logicOf(c) == LOGIC_SIX; });
}

bool classify(const std::vector<uint8_t>& cards, PlayInfo& out) {
    // A selection comes in the order the player picked it or the server
    // dealt it; the play is the same set of cards in any order.
    uint32_t values = 0;
    return classifyBits(cards, out, values);
}

bool canBeat(const std::vector<uint8_t>& selection, const std::vector<uint8_t>& hand, bool freeLead,
             const PlayInfo& table) {
    PlayInfo mine;
    uint32_t values = 0;
    if (!classifyBits(selection, mine, values)) return false;

    if (freeLead) return (values & (uint32_t{1} << LOGIC_SIX)) != 0 ? onlySixes(hand) : true;

    // A big joker standing in as a wildcard on the table is never beaten.
    if (table.topJoker == LOGIC_BIG_JOKER) return false;
    if (mine.jokerCount < table.jokerCount) return false;
    if (mine.keyValue <= table.keyValue) return false;
    // The table's description comes from the other end: add in 64 bits.
    const int64_t mySize = int64_t{mine.keyCount} + mine.jokerCount;
    const int64_t tableSize = int64_t{table.keyCount} + table.jokerCount;
    return mySize == tableSize;
}

namespace {

// One run of the hint search: the hand grouped once, and each hint built in
// place in the list and dropped again when the beat test refuses it, so a
// hint costs one allocation. The beat test takes the cards in any order.
class HintSearch {
public:
    HintSearch(const std::vector<uint8_t>& hand, const PlayInfo& table, std::vector<std::vector<uint8_t>>& out)
        : _hand(hand), _table(table), _out(out), _cards(hand), _freeLead(table.isFreeLead()) {}

    bool run() {
        if (_hand.empty()) return false;
        return _freeLead ? lead() : follow();
    }

private:
    int count(int v) const { return _cards.count(v); }

    template <typename Fill>
    bool offer(Fill&& fill, int size) {
        if (size <= 0) return false;
        auto& hint = _out.emplace_back();
        hint.reserve(static_cast<size_t>(size));
        fill(hint);
        if (hint.empty() || !canBeat(hint, _hand, _freeLead, _table)) {
            _out.pop_back();
            return false;
        }
        return true;
    }
    bool allOf(int v) {
        return offer([&](std::vector<uint8_t>& h) { _cards.appendValue(v, 0, count(v), h); }, count(v));
    }

    bool lead() {
        if (_cards.total() > 0 && count(LOGIC_SIX) == _cards.total() && allOf(LOGIC_SIX)) return true;
        // The lowest value from seven upward is led, jokers when nothing else
        // is left; threes to fives only when the hand holds nothing higher
        // but sixes, which may not be led beside them.
        for (int v = 7; v <= LOGIC_BIG_JOKER; ++v)
            if (count(v) > 0) return allOf(v);
        for (int v = kLowestKey; v < LOGIC_SIX; ++v)
            if (count(v) > 0) return allOf(v);
        return false;
    }

    // Key hints of one pass, by ascending key: naturals cards of the key,
    // then the jokers [first, first + firstCount) and [second, second + secondCount).
    bool keyPass(int naturals, int first, int firstCount, int second, int secondCount) {
        int qualifying = 0;
        for (int v = _lowestKey; v <= kHighestNatural; ++v) qualifying += count(v) >= naturals ? 1 : 0;
        if (qualifying == 0) return false;
        _out.reserve(_out.size() + static_cast<size_t>(qualifying));
        bool any = false;
        for (int v = _lowestKey; v <= kHighestNatural; ++v) {
            if (count(v) < naturals) continue;
            any = offer(
                      [&](std::vector<uint8_t>& h) {
                          _cards.appendValue(v, 0, naturals, h);
                          _cards.appendJokers(first, firstCount, h);
                          _cards.appendJokers(second, secondCount, h);
                      },
                      naturals + firstCount + secondCount) ||
                  any;
        }
        return any;
    }

    bool follow() {
        const int n = _table.keyCount;
        const int k = _table.keyValue;
        const int w = _table.jokerCount;
        if (n < 1 || w < 0) return false;
        if (_table.topJoker == LOGIC_BIG_JOKER) return false;
        if (k >= LOGIC_BIG_JOKER) return false;
        const int64_t size = int64_t{n} + w;
        if (size > _cards.total()) return false;
        const int total = static_cast<int>(size);
        _lowestKey = std::max(k + 1, kLowestKey);
        const int bigCount = count(LOGIC_BIG_JOKER);
        const int jokerTotal = count(LOGIC_SMALL_JOKER) + bigCount;
        if (w == 0 || bigCount >= w) return followKeepingWildcardsBig(n, k, w, jokerTotal);
        // Too few big jokers to keep the wildcards big, but the beat test
        // counts wildcards of either kind. A joker-only play would need them
        // big, so only key plays remain: fewest jokers first, small ones
        // before big ones.
        for (int j = w; j <= std::min(jokerTotal, total - 1); ++j)
            if (keyPass(total - j, 0, j, 0, 0)) return true;
        return false;
    }

    // The usual hints keep the table's wildcards big: fewest jokers standing
    // in for key cards first, and only that pass is offered. While the hand
    // holds big jokers enough, some play passes the beat test exactly when
    // one of these does.
    bool followKeepingWildcardsBig(int n, int k, int w, int jokerTotal) {
        const size_t before = _out.size();
        const int smallCount = count(LOGIC_SMALL_JOKER);
        const int m = std::min(jokerTotal - w, n - 1);
        for (int i = 0; i <= m; ++i)
            if (keyPass(n - i, 0, i, std::max(i, smallCount), w)) return true;

        if (k == LOGIC_SMALL_JOKER) {
            if (count(LOGIC_BIG_JOKER) >= n)
                offer([&](std::vector<uint8_t>& h) { _cards.appendValue(LOGIC_BIG_JOKER, 0, n, h); }, n);
        } else if (jokerTotal - n >= w) {
            offer(
                [&](std::vector<uint8_t>& h) {
                    _cards.appendJokers(0, n, h);
                    // The wildcards from the last joker backwards.
                    const size_t from = h.size();
                    _cards.appendJokers(jokerTotal - w, w, h);
                    std::reverse(h.begin() + static_cast<std::ptrdiff_t>(from), h.end());
                },
                n + w);
        }
        return _out.size() > before;
    }

    const std::vector<uint8_t>& _hand;
    const PlayInfo& _table;
    std::vector<std::vector<uint8_t>>& _out;
    // A stray code in the hand is never hinted: it would be taken for the
    // joker or natural card of its value nibble.
    const GroupedHand _cards;
    const bool _freeLead;
    int _lowestKey = kLowestKey;
};

}  // namespace

bool promptHints(const std::vector<uint8_t>& hand, const PlayInfo& table, std::vector<std::vector<uint8_t>>& out) {
    return HintSearch(hand, table, out).run();
}

}  // namespace native::tablerules
