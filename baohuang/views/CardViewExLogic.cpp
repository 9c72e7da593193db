/*
 * Keeps a hand as groups of cards that share a rank key, and addresses the cards by running
 * position across those groups, starting at 1. The hand is filled by normalise; the lookup methods
 * then translate between card codes and positions by walking the groups in order, and the removal
 * methods shrink them. Positions shift with a removal, so the methods here that refill or shrink
 * the groups also call dropCaches, and positions a caller still holds must be looked up again.
 */
#include "baohuang/views/CardViewExLogic.h"

#include <algorithm>
#include <memory>

#include "baohuang/Loader.h"
#include "baohuang/models/DebugLog.h"
#include "engine/base/Log.h"
#include "engine/base/ModuleRegistry.h"

namespace baohuang {

namespace {

std::string codesText(const CardViewExLogic::Cards& cards) {
    std::string s;
    for (uint8_t c : cards) {
        if (!s.empty()) s += ',';
        s += std::to_string(c);
    }
    return s;
}

}  // namespace

CardViewExLogic& CardViewExLogic::instance() {
    return *vesk().require<CardViewExLogic>("baohuang.views.CardViewExLogic");
}

int CardViewExLogic::rankKey(int code, int level) {
    const int v = code % 16;
    // Adding 16 lifts aces, jokers and the level rank above the plain faces. With level 2 the keys
    // run 31 and 30 for the jokers, 18 for level cards, 17 for aces, then 13 for kings.
    if (v == 1 || v == 14 || v == 15 || v == level) return v + 16;
    return v;
}

void CardViewExLogic::dropCaches() {
    resetThs();
    resetHint();
}

void CardViewExLogic::normalise(const Cards& cards, int level) {
    cardDatas.clear();
    dropCaches();
    for (uint8_t card : cards) {
        const int k = rankKey(card, level);
        // Groups stay in strictly descending key order; a card joins the
        // group of its key, behind the cards given before it.
        auto it = std::find_if(cardDatas.begin(), cardDatas.end(),
                               [&](const Cards& g) { return rankKey(g.front(), level) <= k; });
        // The search stops at the first group whose key is not above k. If that key differs, the
        // same iterator marks where the new group belongs, and end() appends it.
        if (it != cardDatas.end() && rankKey(it->front(), level) == k)
            it->push_back(card);
        else
            cardDatas.insert(it, Cards{card});
    }
}

int CardViewExLogic::getCardSize() const {
    int n = 0;
    for (const auto& g : cardDatas) n += nums(g);
    return n;
}

std::optional<uint8_t> CardViewExLogic::getByidx(int i) const {
    if (i < 1) return std::nullopt;
    for (const auto& g : cardDatas) {
        if (i <= nums(g)) return g[static_cast<size_t>(i - 1)];
        // Turns i into a position within the groups still ahead: with groups of 3 and 2 cards, i =
        // 5 becomes 2 in the second group.
        i -= nums(g);
    }
    return std::nullopt;
}

// Positions that hold no card are skipped, so the result can be shorter than indices.
CardViewExLogic::Cards CardViewExLogic::getByIndices(const Indices& indices) const {
    Cards out;
    out.reserve(indices.size());
    for (int i : indices)
        if (auto c = getByidx(i)) out.push_back(*c);
    return out;
}

CardViewExLogic::Indices CardViewExLogic::getCardsIndices(const Cards& cards) const {
    Indices out;
    std::set<int> matched;
    for (uint8_t card : cards) {
        int idx = 0;
        bool found = false;
        for (const auto& g : cardDatas) {
            for (uint8_t c : g) {
                ++idx;
                // A position is matched once only, so two equal codes in cards give two different
                // positions when the hand holds both copies. A card with no free match adds
                // nothing to the result.
                if (c == card && !matched.count(idx)) {
                    found = true;
                    break;
                }
            }
            if (found) break;
        }
        if (found) {
            matched.insert(idx);
            out.push_back(idx);
        }
    }
    return out;
}

void CardViewExLogic::rmByCard(uint8_t card) {
    for (auto g = cardDatas.begin(); g != cardDatas.end(); ++g) {
        auto it = std::find(g->begin(), g->end(), card);
        if (it == g->end()) continue;
        g->erase(it);
        if (g->empty()) cardDatas.erase(g);
        dropCaches();
        // Erasing invalidates the loop's iterators, so the method must leave here. Only the first
        // copy of the code goes; a second copy stays in the hand.
        return;
    }
}

void CardViewExLogic::rmByCards(const Cards& cards) {
    for (uint8_t c : cards) rmByCard(c);
}

void CardViewExLogic::rmByIdx(int i) {
    rmByIndices(Indices{i});
}

void CardViewExLogic::rmByIndices(const Indices& indices) {
    if (indices.empty()) return;
    const int size = getCardSize();
    // Being a set, it makes a position listed twice remove one card.
    std::set<int> doomed;
    for (int i : indices) {
        if (i < 1 || i > size)
            engine::cclogf("CardViewExLogic: index %d is outside the hand of %d cards, ignored", i, size);
        else
            doomed.insert(i);
    }
    if (doomed.empty()) return;
    if (debugLogging()) dumpInfo("before removal");
    int idx = 0;
    Groups kept;
    // The counter advances for kept and removed cards alike, so positions keep their old meaning
    // throughout. With groups of 2 and 1 cards, removing positions 1 and 3 leaves one group
    // holding the old second card.
    for (const auto& g : cardDatas) {
        Cards rest;
        for (uint8_t c : g)
            if (!doomed.count(++idx)) rest.push_back(c);
        if (!rest.empty()) kept.push_back(std::move(rest));
    }
    cardDatas = std::move(kept);
    // Cached candidates name running indices of the hand as it was.
    dropCaches();
    if (debugLogging()) dumpInfo("after removal");
}

std::vector<CardViewExLogic::Indices> CardViewExLogic::getVerticalHits(const Indices& indices) const {
    std::vector<Indices> out;
    if (indices.empty()) return out;
    const std::set<int> wanted(indices.begin(), indices.end());
    int base = 0;
    for (const auto& g : cardDatas) {
        const int first = base + 1;
        const int last = base + nums(g);
        // Finds the smallest wanted position at or after the group's start; the group is hit if
        // that position also lies before its end.
        auto hit = wanted.lower_bound(first);
        if (hit != wanted.end() && *hit <= last) {
            Indices col;
            for (int i = first; i <= last; ++i) col.push_back(i);
            out.push_back(std::move(col));
        }
        base = last;
    }
    return out;
}

std::optional<std::pair<CardViewExLogic::Indices, CardViewExLogic::Indices>> CardViewExLogic::getHorizontalHits(
    const Indices& indices) const {
    if (indices.size() != 1) return std::nullopt;
    const int k = indices.front();
    const int size = getCardSize();
    Indices before, after;
    // For position 2 in a hand of 10 cards, before becomes {1} and after {3, 4, 5}; the ends of
    // the hand cut the lists short.
    for (int i = k - 1; i >= 1 && i >= k - 3; --i) before.push_back(i);
    for (int i = k + 1; i <= size && i <= k + 3; ++i) after.push_back(i);
    return std::make_pair(before, after);
}

CardViewExLogic::Indices CardViewExLogic::suitsAll(int value, const std::set<int>& used) const {
    Indices out;
    int idx = 0;
    for (const auto& g : cardDatas)
        for (uint8_t c : g) {
            ++idx;
            // 48 is 3 * 16, the suit that isSuit looks for, so this matches one exact card code,
            // not a whole rank.
            if (c == 48 + value && !used.count(idx)) out.push_back(idx);
        }
    return out;
}

// Applies the test of suitsAll to the given positions only and keeps their order. Positions
// outside the hand drop out because getByidx returns nothing for them.
CardViewExLogic::Indices CardViewExLogic::suits(const Indices& indices, const std::set<int>& used, int value,
                                                const std::set<int>& taken) const {
    Indices out;
    for (int i : indices) {
        auto c = getByidx(i);
        if (c && *c == 48 + value && !used.count(i) && !taken.count(i)) out.push_back(i);
    }
    return out;
}

void CardViewExLogic::dumpInfo(const std::string& title) const {
    if (!debugLogging()) return;
    debugLog("CardViewExLogic " + title + ": " + std::to_string(getCardSize()) + " cards in " +
             std::to_string(cardDatas.size()) + " groups");
    for (const auto& g : cardDatas) debugLog("  [" + codesText(g) + "]");
}

// The loader keeps one model per table visit; every hand view of the visit shares it.
VESK_REGISTER_MODULE("baohuang.views.CardViewExLogic", CardViewExLogic,
                     [](const engine::ModuleArgs&) { return std::make_shared<CardViewExLogic>(); });

}  // namespace baohuang
