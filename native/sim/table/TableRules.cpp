#include "native/sim/table/TableRules.h"

#include <algorithm>
#include <array>

namespace sim::rules {

namespace {

int valueOf(uint8_t code) {
    return code % 16;
}
int suitOf(uint8_t code) {
    return (code / 16) * 16;
}

// Cards of one logic value, in hand order.
Cards ofValue(const Cards& cards, int logic) {
    Cards out;
    for (const uint8_t c : cards)
        if (logicValue(c) == logic) out.push_back(c);
    return out;
}

// The pass of the follow search with i jokers standing in for key cards;
// answers whether it offered anything.
template <typename Offer>
bool followPass(const Cards& cards, const PlayInfo& d, const Cards& jokers, int smallCount, int i, Offer& offer) {
    const int naturals = d.keyCount - i;
    bool any = false;
    for (int v = std::max(d.keyValue + 1, 3); v <= 15; ++v) {
        const Cards same = ofValue(cards, v);
        if (static_cast<int>(same.size()) < naturals) continue;
        Cards hint(same.begin(), same.begin() + naturals);
        hint.insert(hint.end(), jokers.begin(), jokers.begin() + i);
        if (d.jokerCount > 0) {
            const int start = std::max(i, smallCount);
            hint.insert(hint.end(), jokers.begin() + start, jokers.begin() + start + d.jokerCount);
        }
        any = offer(std::move(hint)) || any;
    }
    return any;
}

}  // namespace

int logicValue(uint8_t code) {
    switch (valueOf(code)) {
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
            return valueOf(code);
    }
}

bool isCard(uint8_t code) {
    const int suit = suitOf(code);
    const int value = valueOf(code);
    if (suit >= 16 && suit <= 64) return value >= 1 && value <= 13;
    if (suit == 80) return value == 14 || value == 15;
    return code == CARD_GUARD;
}

void sortCards(Cards& cards) {
    std::stable_sort(cards.begin(), cards.end(), [](uint8_t a, uint8_t b) {
        const int la = logicValue(a);
        const int lb = logicValue(b);
        if (la != lb) return la > lb;
        return suitOf(a) > suitOf(b);
    });
}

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

bool onlySixes(const Cards& cards) {
    return std::all_of(cards.begin(), cards.end(), [](uint8_t c) { return logicValue(c) == LOGIC_SIX; });
}

bool classify(const Cards& cards, PlayInfo& out) {
    if (cards.empty() || !std::all_of(cards.begin(), cards.end(), isCard)) return false;
    // A play is a set of cards: a selection in the dealt order or the
    // player's picking order is judged like the sorted one.
    std::array<int, 18> count{};
    for (const uint8_t c : cards) ++count[static_cast<size_t>(logicValue(c))];
    std::vector<int> distinct;
    for (int v = LOGIC_BIG_JOKER; v >= 0; --v)
        if (count[static_cast<size_t>(v)] > 0) distinct.push_back(v);
    const int total = static_cast<int>(cards.size());
    const auto wild = [](int v) { return v == LOGIC_SMALL_JOKER || v == LOGIC_BIG_JOKER; };
    if (distinct.size() == 1) {
        out = {total, distinct[0], 0, 0};
        return true;
    }
    if (distinct.size() == 2 && wild(distinct[0])) {
        out = {count[distinct[1]], distinct[1], total - count[distinct[1]], distinct[0]};
        return true;
    }
    if (distinct.size() == 3 && distinct[0] == LOGIC_BIG_JOKER && distinct[1] == LOGIC_SMALL_JOKER) {
        out = {count[distinct[2]], distinct[2], total - count[distinct[2]], LOGIC_BIG_JOKER};
        return true;
    }
    return false;
}

bool canBeat(const Cards& selection, const Cards& hand, bool freeLead, const PlayInfo& table) {
    PlayInfo mine;
    if (!classify(selection, mine)) return false;
    if (freeLead) {
        const bool six =
            std::any_of(selection.begin(), selection.end(), [](uint8_t c) { return logicValue(c) == LOGIC_SIX; });
        return !six || onlySixes(hand);
    }
    if (table.topJoker == LOGIC_BIG_JOKER) return false;
    if (mine.jokerCount < table.jokerCount) return false;
    if (mine.keyValue <= table.keyValue) return false;
    return int64_t{mine.keyCount} + mine.jokerCount == int64_t{table.keyCount} + table.jokerCount;
}

Cards orderByHand(const Cards& cards, const Cards& hand) {
    std::vector<bool> taken(hand.size(), false);
    std::vector<std::pair<size_t, uint8_t>> placed;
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
    Cards ordered;
    for (const auto& p : placed) ordered.push_back(p.second);
    return ordered;
}

std::vector<Cards> hints(const Cards& hand, const PlayInfo& d) {
    std::vector<Cards> out;
    Cards cards;
    for (const uint8_t c : hand)
        if (isCard(c)) cards.push_back(c);
    if (cards.empty()) return out;
    const bool freeLead = d.isFreeLead();
    auto offer = [&](Cards hint) {
        Cards ordered = orderByHand(hint, hand);
        if (hint.empty() || !canBeat(ordered, hand, freeLead, d)) return false;
        out.push_back(std::move(ordered));
        return true;
    };
    if (freeLead) {
        if (onlySixes(cards) && offer(cards)) return out;
        // Threes to fives only when nothing higher but sixes is left, which
        // may not be led beside them.
        for (int v : {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 3, 4, 5}) {
            Cards same = ofValue(cards, v);
            if (!same.empty()) {
                offer(std::move(same));
                return out;
            }
        }
        return out;
    }
    if (d.topJoker == LOGIC_BIG_JOKER || d.keyValue >= LOGIC_BIG_JOKER) return out;
    Cards jokers = ofValue(cards, LOGIC_SMALL_JOKER);
    const int smallCount = static_cast<int>(jokers.size());
    const Cards bigs = ofValue(cards, LOGIC_BIG_JOKER);
    jokers.insert(jokers.end(), bigs.begin(), bigs.end());
    const int jokerTotal = static_cast<int>(jokers.size());
    const int n = d.keyCount;
    const int w = d.jokerCount;
    if (n < 1 || w < 0) return out;
    const int64_t size = int64_t{n} + w;
    if (size > static_cast<int64_t>(cards.size())) return out;
    if (w > 0 && static_cast<int>(bigs.size()) < w) {
        // Too few big jokers to keep the table's wildcards big, but wildcards
        // of either kind beat them: key plays alone, fewest jokers first,
        // small ones before big ones.
        const int total = static_cast<int>(size);
        for (int j = w; j <= std::min(jokerTotal, total - 1); ++j) {
            const PlayInfo pass{total, d.keyValue, 0, 0};
            if (followPass(cards, pass, jokers, smallCount, j, offer)) return out;
        }
        return out;
    }
    const int m = std::min(jokerTotal - w, n - 1);
    for (int i = 0; i <= m; ++i)
        if (followPass(cards, d, jokers, smallCount, i, offer)) return out;
    if (d.keyValue == LOGIC_SMALL_JOKER) {
        if (static_cast<int>(bigs.size()) >= n) offer(Cards(bigs.begin(), bigs.begin() + n));
    } else if (jokerTotal - n >= w) {
        Cards hint(jokers.begin(), jokers.begin() + n);
        hint.insert(hint.end(), jokers.rbegin(), jokers.rbegin() + w);
        offer(std::move(hint));
    }
    return out;
}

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
