// Classification and comparison of plays of the level-card game.
#include <algorithm>
#include <array>
#include <string>

#include "baohuang/models/DebugLog.h"
#include "baohuang/views/CardViewExLogic.h"
#include "engine/base/Log.h"

namespace baohuang {

namespace {

using Cards = CardViewExLogic::Cards;

constexpr int face(int code) {
    return code % 16;
}
constexpr bool isJokerCode(int code) {
    return code == 94 || code == 95;
}
// Rank 14 of a sequence is the ace.
constexpr int seqFace(int rank) {
    return rank == 14 ? 1 : rank;
}

struct Split {
    Cards naturals;
    Cards wild;
};

Split split(const Cards& play, int level) {
    Split s;
    for (uint8_t c : play) (CardViewExLogic::isSuit(c, level) ? s.wild : s.naturals).push_back(c);
    return s;
}

// One reading of a play: each slot takes the first unused natural that
// `fits` it, else the next wildcard. The reading fits when exactly the
// wildcards fill the slots no natural could, so every card is used.
template <typename Fits>
std::optional<Cards> readSlots(const Split& s, const std::vector<int>& slots, Fits fits) {
    if (slots.size() != s.naturals.size() + s.wild.size()) return std::nullopt;
    std::array<bool, 16> usedNat{};
    Cards out;
    out.reserve(slots.size());
    size_t nextWild = 0;
    for (int slot : slots) {
        bool placed = false;
        for (size_t i = 0; i < s.naturals.size(); ++i) {
            if (!usedNat[i] && fits(s.naturals[i], slot)) {
                usedNat[i] = true;
                out.push_back(s.naturals[i]);
                placed = true;
                break;
            }
        }
        if (placed) continue;
        if (nextWild == s.wild.size()) return std::nullopt;
        out.push_back(s.wild[nextWild++]);
    }
    if (nextWild != s.wild.size()) return std::nullopt;
    return out;
}

bool byFace(uint8_t card, int f) {
    return face(card) == f;
}

std::optional<uint8_t> firstNatural(const Cards& play, int level) {
    for (uint8_t c : play)
        if (!CardViewExLogic::isSuit(c, level)) return c;
    return std::nullopt;
}

std::optional<uint8_t> lastNatural(const Cards& play, int level) {
    for (auto it = play.rbegin(); it != play.rend(); ++it)
        if (!CardViewExLogic::isSuit(*it, level)) return *it;
    return std::nullopt;
}

// The card a pair, triple or full house is ranked by: its first natural,
// or its first card when it holds none (two wildcards rank as the level).
std::optional<uint8_t> leadCard(const Cards& play, int level) {
    if (auto n = firstNatural(play, level)) return n;
    if (!play.empty()) return play.front();
    return std::nullopt;
}

int aceHigh(int f) {
    return f == 1 ? 14 : f;
}

// Top ranks in sequence order (2..14) of plays already in slot order.
std::optional<int> top33(const Cards& play, int level) {
    auto n = firstNatural(play, level);
    if (!n) return std::nullopt;
    return aceHigh(face(*n));
}

std::optional<int> top222(const Cards& play, int level) {
    auto n = firstNatural(play, level);
    if (!n) return std::nullopt;
    int top = aceHigh(face(*n));
    if (play.size() >= 2 && CardViewExLogic::isSuit(play[0], level) && CardViewExLogic::isSuit(play[1], level)) ++top;
    return std::min(top, 14);
}

std::optional<int> topSeq(const Cards& play, int level) {
    int wildBefore = 0;
    for (uint8_t c : play) {
        if (CardViewExLogic::isSuit(c, level)) {
            ++wildBefore;
            continue;
        }
        if (face(c) == 1) return 14;
        return std::min(face(c) + wildBefore, 14);
    }
    return std::nullopt;
}

std::string codes(const Cards& cards) {
    std::string s = "[";
    for (size_t i = 0; i < cards.size(); ++i) s += (i ? "," : "") + std::to_string(cards[i]);
    return s + "]";
}

}  // namespace

const char* CardViewExLogic::typeName(int type) {
    switch (type) {
        case Card_4King:
            return "Card_4King";
        case Card_Ths:
            return "Card_Ths";
        case Card_Sz:
            return "Card_Sz";
        case Card_Bomb:
            return "Card_Bomb";
        case Card_33:
            return "Card_33";
        case Card_32:
            return "Card_32";
        case Card_222:
            return "Card_222";
        case Card_2:
            return "Card_2";
        case Card_1:
            return "Card_1";
        case Card_3:
            return "Card_3";
        case Card_0:
            return "Card_0";
        default:
            return "(none)";
    }
}

std::optional<Cards> CardViewExLogic::isFourKing(const Cards& play) {
    if (play.size() != 4) return std::nullopt;
    for (uint8_t c : play)
        if (face(c) != 14 && face(c) != 15) return std::nullopt;
    return play;
}

std::optional<Cards> CardViewExLogic::isThs(const Cards& play, int level) {
    if (play.size() != 5) return std::nullopt;
    const Split s = split(play, level);
    if (s.naturals.empty()) return std::nullopt;
    uint8_t high = s.naturals.front();
    for (uint8_t c : s.naturals)
        if (face(c) > face(high)) high = c;
    const int suit = (high / 16) * 16;
    for (int t = 14; t >= 5; --t) {
        std::vector<int> slots;
        for (int r = t; r > t - 5; --r) slots.push_back(suit + seqFace(r));
        if (auto r = readSlots(s, slots, [](uint8_t c, int code) { return c == code; })) return r;
    }
    return std::nullopt;
}

std::optional<Cards> CardViewExLogic::isSz(const Cards& play, int level) {
    if (play.size() != 5) return std::nullopt;
    const Split s = split(play, level);
    for (int t = 14; t >= 5; --t) {
        std::vector<int> slots;
        for (int r = t; r > t - 5; --r) slots.push_back(seqFace(r));
        if (auto r = readSlots(s, slots, byFace)) return r;
    }
    return std::nullopt;
}

std::optional<Cards> CardViewExLogic::is33(const Cards& play, int level) {
    if (play.size() != 6) return std::nullopt;
    const Split s = split(play, level);
    for (int t = 14; t >= 2; --t) {
        const int hi = seqFace(t), lo = seqFace(t - 1);
        if (auto r = readSlots(s, {hi, hi, hi, lo, lo, lo}, byFace)) return r;
    }
    return std::nullopt;
}

std::optional<Cards> CardViewExLogic::is222(const Cards& play, int level) {
    if (play.size() != 6) return std::nullopt;
    const Split s = split(play, level);
    for (int t = 14; t >= 3; --t) {
        const int a = seqFace(t), b = t - 1, c = t - 2;
        if (auto r = readSlots(s, {a, a, b, b, c, c}, byFace)) return r;
    }
    return std::nullopt;
}

std::optional<Cards> CardViewExLogic::is32(const Cards& play, int level) {
    if (play.size() != 5) return std::nullopt;
    const Split s = split(play, level);
    // The level rank is the preferred triple, then A, K, ... 2.
    std::vector<int> triples{level};
    for (int f : {1, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2})
        if (f != level) triples.push_back(f);
    for (int t : triples) {
        for (int p = 15; p >= 1; --p) {
            if (p == t) continue;
            if (auto r = readSlots(s, {t, t, t, p, p}, byFace)) return r;
        }
    }
    return std::nullopt;
}

namespace {
// The naturals all of one face value other than a joker's.
bool oneFace(const Cards& play, int level) {
    int f = 0;
    bool any = false;
    for (uint8_t c : play) {
        if (CardViewExLogic::isSuit(c, level)) continue;
        if (face(c) == 14 || face(c) == 15) return false;
        if (any && face(c) != f) return false;
        f = face(c);
        any = true;
    }
    return any;
}
}  // namespace

std::optional<Cards> CardViewExLogic::is3(const Cards& play, int level) {
    if (play.size() != 3 || !oneFace(play, level)) return std::nullopt;
    return play;
}

std::optional<Cards> CardViewExLogic::isBomb(const Cards& play, int level) {
    if (play.size() < 4 || !oneFace(play, level)) return std::nullopt;
    return play;
}

std::optional<Cards> CardViewExLogic::is2(const Cards& play, int level) {
    if (play.size() != 2) return std::nullopt;
    const int f0 = face(play[0]), f1 = face(play[1]);
    const bool wild = isSuit(play[0], level) || isSuit(play[1], level);
    const bool plain = f0 >= 1 && f0 <= 13 && f1 >= 1 && f1 <= 13;
    if ((plain && wild) || f0 == f1) return play;
    return std::nullopt;
}

CardViewExLogic::Typed CardViewExLogic::classify(const Cards& play, int level) {
    if (play.empty()) return {Card_0, play};
    if (play.size() == 1) return {Card_1, play};
    using Test = std::optional<Cards> (*)(const Cards&, int);
    static constexpr std::array<std::pair<int, Test>, 9> tests = {{
        {Card_4King, [](const Cards& p, int) { return isFourKing(p); }},
        {Card_Ths, &isThs},
        {Card_Bomb, &isBomb},
        {Card_Sz, &isSz},
        {Card_33, &is33},
        {Card_32, &is32},
        {Card_3, &is3},
        {Card_222, &is222},
        {Card_2, &is2},
    }};
    for (const auto& [type, test] : tests)
        if (auto r = test(play, level)) return {type, std::move(*r)};
    return {Card_None, play};
}

int CardViewExLogic::cardsType(const std::optional<Cards>& play, int level) {
    if (!play) return Card_None;
    return classify(*play, level).type;
}

bool CardViewExLogic::isCardType(const Cards& play, int type, int level) {
    switch (type) {
        case Card_1:
            return play.size() == 1;
        case Card_2:
            return is2(play, level).has_value();
        case Card_222:
            return is222(play, level).has_value();
        case Card_3:
            return is3(play, level).has_value();
        case Card_32:
            return is32(play, level).has_value();
        case Card_33:
            return is33(play, level).has_value();
        case Card_Sz:
            return isSz(play, level).has_value();
        case Card_Ths:
            return isThs(play, level).has_value();
        case Card_Bomb:
            return isBomb(play, level).has_value();
        default:
            return false;
    }
}

bool CardViewExLogic::isMaxThs(const Cards& play, int level) {
    if (!isThs(play, level)) return false;
    const Split s = split(play, level);
    int missing = 0;
    for (int f : {1, 13, 12, 11, 10})
        if (std::none_of(s.naturals.begin(), s.naturals.end(), [f](uint8_t c) { return face(c) == f; })) ++missing;
    return missing == static_cast<int>(s.wild.size());
}

int CardViewExLogic::cmpCard(int c1, int c2, int level, bool levelRule) {
    if (levelRule && level >= 2 && level <= 13) {
        if (face(c1) == level) {
            if (isJokerCode(c2)) return -1;
            return face(c2) == level ? 0 : 1;
        }
        if (face(c2) == level) return isJokerCode(c1) ? 1 : -1;
    }
    auto key = [](int c) {
        switch (face(c)) {
            case 1:
                return 17;
            case 14:
                return 30;
            case 15:
                return 31;
            default:
                return face(c);
        }
    };
    return key(c1) - key(c2);
}

std::optional<int> CardViewExLogic::cmpCardCodes(const Cards& candidate, const Cards& reference, int type, int level) {
    if (candidate.empty() || reference.empty()) return std::nullopt;
    auto gameCmp = [&](std::optional<uint8_t> a, std::optional<uint8_t> b) -> std::optional<int> {
        if (!a || !b) return std::nullopt;
        return cmpCard(*a, *b, level, true);
    };
    auto seqCmp = [](std::optional<int> a, std::optional<int> b) -> std::optional<int> {
        if (!a || !b) return std::nullopt;
        return *a - *b;
    };
    auto rewritten = [&](std::optional<Cards> (*test)(const Cards&, int)) {
        auto r = test(reference, level);
        return r ? *r : reference;
    };
    switch (type) {
        case Card_1:
            return cmpCard(candidate.front(), reference.front(), level, true);
        case Card_2:
        case Card_3:
            return gameCmp(leadCard(candidate, level), leadCard(reference, level));
        case Card_32:
            return gameCmp(leadCard(candidate, level), leadCard(rewritten(&is32), level));
        case Card_33:
            return seqCmp(top33(candidate, level), top33(rewritten(&is33), level));
        case Card_222:
            return seqCmp(top222(candidate, level), top222(rewritten(&is222), level));
        case Card_Sz:
            return seqCmp(topSeq(candidate, level), topSeq(rewritten(&isSz), level));
        case Card_Ths:
            return seqCmp(topSeq(candidate, level), topSeq(rewritten(&isThs), level));
        case Card_Bomb:
            if (candidate.size() != reference.size()) return candidate.size() > reference.size() ? 1 : -1;
            return gameCmp(lastNatural(candidate, level), lastNatural(reference, level));
        default:
            return std::nullopt;
    }
}

std::optional<int> CardViewExLogic::cmpCards(const Indices& candidate, const Cards& reference, int type,
                                             int level) const {
    return cmpCardCodes(getByIndices(candidate), reference, type, level);
}

std::optional<int> CardViewExLogic::compareCards(const std::optional<Cards>& first, const std::optional<Cards>& second,
                                                 int level) {
    if (!first || !second) return std::nullopt;
    Typed a = classify(*first, level);
    Typed b = classify(*second, level);
    if (debugLogging())
        engine::cclogf("CardViewExLogic: compare %s %s with %s %s", typeName(a.type), codes(a.play).c_str(),
                       typeName(b.type), codes(b.play).c_str());
    if (a.type == Card_None || b.type == Card_None) return std::nullopt;
    if (a.type == Card_0 && b.type == Card_0) return 0;
    if (a.type == Card_4King || b.type == Card_0) return 1;
    if (b.type == Card_4King || a.type == Card_0) return -1;
    const bool bigBomb = b.type == Card_Bomb && b.play.size() > 5;
    if (a.type == Card_Ths) {
        if (b.type == Card_Bomb) return bigBomb ? -1 : 1;
        if (b.type == Card_Ths) return cmpCardCodes(a.play, b.play, Card_Ths, level);
        return 1;
    }
    if (a.type == Card_Bomb) {
        if (b.type == Card_Bomb) return cmpCardCodes(a.play, b.play, Card_Bomb, level);
        if (b.type == Card_Ths) return a.play.size() > 5 ? 1 : -1;
        return 1;
    }
    if (b.type == Card_Bomb || b.type == Card_Ths) return -1;
    if (a.type == b.type) return cmpCardCodes(a.play, b.play, a.type, level);
    // Two triples read as three pairs meet three pairs on their own terms.
    if (a.type == Card_33 && b.type == Card_222) {
        if (auto r = is222(a.play, level)) return cmpCardCodes(*r, b.play, Card_222, level);
    }
    if (a.type == Card_222 && b.type == Card_33) {
        if (auto r = is222(b.play, level)) return cmpCardCodes(a.play, *r, Card_222, level);
    }
    return std::nullopt;
}

}  // namespace baohuang
