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

// Faces 1 to 13 run from ace to king, and 14 and 15 are the jokers. The rest of the code, code /
// 16, is the suit.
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

// The plays read slot by slot are short (a straight, a full house, two
// triples, three pairs): their cards live inline, with no heap list.
constexpr size_t kMaxSlots = 6;

// Both lists keep the order of the play. Only the first naturalCount and wildCount entries count;
// the zeros behind them are padding, not cards.
struct Split {
    std::array<uint8_t, kMaxSlots> naturals{};
    std::array<uint8_t, kMaxSlots> wild{};
    size_t naturalCount = 0;
    size_t wildCount = 0;
};

// Only for plays of at most kMaxSlots cards (every caller checks the size).
Split split(const Cards& play, int level) {
    Split s;
    for (uint8_t c : play) {
        if (CardViewExLogic::isSuit(c, level))
            s.wild[s.wildCount++] = c;
        else
            s.naturals[s.naturalCount++] = c;
    }
    return s;
}

// One reading of a play: each slot takes the first unused natural that
// `fits` it, else the next wildcard. The reading fits when exactly the
// wildcards fill the slots no natural could, so every card is used.
//
// A natural fits one slot value only (its face, or its code), so the
// reading fits exactly when the naturals' values are a sub-multiset of the
// slots' values; `value` gives that value of a card. The check runs first,
// and the cards are laid out only for the reading that fits.
template <size_t N, typename Value>
std::optional<Cards> readSlots(const Split& s, const std::array<int, N>& slots, Value value) {
    // With equal totals, once each natural has found a slot of its own, the slots left over number
    // exactly wildCount.
    if (N != s.naturalCount + s.wildCount) return std::nullopt;
    std::array<int, N> room = slots;
    for (size_t i = 0; i < s.naturalCount; ++i) {
        const int v = value(s.naturals[i]);
        size_t k = 0;
        while (k < N && room[k] != v) ++k;
        if (k == N) return std::nullopt;
        // No face or code is negative, so -1 takes the slot out of the search. A second natural of
        // the same value must then find another slot, which is how too many copies of one face are
        // rejected.
        room[k] = -1;
    }
    std::array<bool, kMaxSlots> usedNat{};
    Cards out;
    out.reserve(N);
    size_t nextWild = 0;
    // Fills the slots from left to right, so the order of the slots decides the order of the
    // result. For slots A K Q J 10 and the cards 10, Q, K, A and one wildcard, the result is A, K,
    // Q, wildcard, 10.
    for (int slot : slots) {
        bool placed = false;
        for (size_t i = 0; i < s.naturalCount; ++i) {
            if (!usedNat[i] && value(s.naturals[i]) == slot) {
                usedNat[i] = true;
                out.push_back(s.naturals[i]);
                placed = true;
                break;
            }
        }
        if (placed) continue;
        if (nextWild == s.wildCount) return std::nullopt;
        out.push_back(s.wild[nextWild++]);
    }
    if (nextWild != s.wildCount) return std::nullopt;
    return out;
}

constexpr int faceOf(uint8_t card) {
    return face(card);
}
constexpr int codeOf(uint8_t card) {
    return card;
}

// The top and lead functions below rank a play by this card, so for plays with slots it has the
// right meaning only once the play is in slot order.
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

// In a sequence read from its top, a leading ace is the highest rank, 14. The ace that ends 5 4 3
// 2 A is not the first natural as long as the play has fewer than four wildcards.
int aceHigh(int f) {
    return f == 1 ? 14 : f;
}

// Top ranks in sequence order (2..14) of plays already in slot order.
std::optional<int> top33(const Cards& play, int level) {
    // With no more than two wildcards, the higher triple keeps at least one natural, and slot
    // order puts that triple first, so the first natural shows the top rank.
    auto n = firstNatural(play, level);
    if (!n) return std::nullopt;
    return aceHigh(face(*n));
}

std::optional<int> top222(const Cards& play, int level) {
    auto n = firstNatural(play, level);
    if (!n) return std::nullopt;
    int top = aceHigh(face(*n));
    // When wildcards fill the whole top pair, the first natural belongs to the pair below it, one
    // rank lower. Two wildcards, K, K, Q, Q give 13 + 1 = 14.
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
        // Slots fall by one rank each, so the wildcards passed on the way are added back. Two
        // wildcards followed by J, 10, 9 give 11 + 2 = 13, a straight up to the king.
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
    // Only the face is checked, so big and small jokers may be mixed freely.
    for (uint8_t c : play)
        if (face(c) != 14 && face(c) != 15) return std::nullopt;
    return play;
}

std::optional<Cards> CardViewExLogic::isThs(const Cards& play, int level) {
    if (play.size() != 5) return std::nullopt;
    const Split s = split(play, level);
    // The suit is taken from a natural, so a play made of wildcards alone cannot be read here.
    if (s.naturalCount == 0) return std::nullopt;
    uint8_t high = s.naturals[0];
    for (size_t i = 0; i < s.naturalCount; ++i)
        if (face(s.naturals[i]) > face(high)) high = s.naturals[i];
    // Any natural would serve: the slots below are full card codes, so a natural of another suit
    // fits none of them and every reading fails.
    const int suit = (high / 16) * 16;
    // Tries the highest top first, so wildcards go to the best reading. With level 2, the codes
    // 29, 28, 27, 26 and wildcard 50 give suit 16 and fit at t = 14, where the wildcard stands for
    // 17, the ace. Jokers never fit, since the slots only use faces 1 to 13.
    for (int t = 14; t >= 5; --t) {
        std::array<int, 5> slots{};
        for (int k = 0; k < 5; ++k) slots[static_cast<size_t>(k)] = suit + seqFace(t - k);
        if (auto r = readSlots(s, slots, codeOf)) return r;
    }
    return std::nullopt;
}

// Works like isThs but compares faces, so suits do not matter and a straight flush passes too. 9,
// 8, 7 and two wildcards first fit at t = 11 and come back as wildcard, wildcard, 9, 8, 7.
std::optional<Cards> CardViewExLogic::isSz(const Cards& play, int level) {
    if (play.size() != 5) return std::nullopt;
    const Split s = split(play, level);
    for (int t = 14; t >= 5; --t) {
        std::array<int, 5> slots{};
        for (int k = 0; k < 5; ++k) slots[static_cast<size_t>(k)] = seqFace(t - k);
        if (auto r = readSlots(s, slots, faceOf)) return r;
    }
    return std::nullopt;
}

std::optional<Cards> CardViewExLogic::is33(const Cards& play, int level) {
    if (play.size() != 6) return std::nullopt;
    const Split s = split(play, level);
    // The lowest reading, t = 2, is three twos over three aces. The ace therefore serves both
    // above the king and below the two.
    for (int t = 14; t >= 2; --t) {
        const int hi = seqFace(t), lo = seqFace(t - 1);
        if (auto r = readSlots(s, std::array<int, 6>{hi, hi, hi, lo, lo, lo}, faceOf)) return r;
    }
    return std::nullopt;
}

std::optional<Cards> CardViewExLogic::is222(const Cards& play, int level) {
    if (play.size() != 6) return std::nullopt;
    const Split s = split(play, level);
    for (int t = 14; t >= 3; --t) {
        // Only the top pair can have rank 14, so b and c need no seqFace; at t = 3 c is already 1,
        // the ace.
        const int a = seqFace(t), b = t - 1, c = t - 2;
        if (auto r = readSlots(s, std::array<int, 6>{a, a, b, b, c, c}, faceOf)) return r;
    }
    return std::nullopt;
}

std::optional<Cards> CardViewExLogic::is32(const Cards& play, int level) {
    if (play.size() != 5) return std::nullopt;
    const Split s = split(play, level);
    // The level rank is the preferred triple, then A, K, ... 2; for each
    // triple the pair is tried from the big joker's face down to the ace.
    // A reading {t, t, t, p, p} fits when no more than three naturals show
    // t, no more than two show p and none shows anything else, so the pair
    // that fits is the one other face the naturals show, or the first pair
    // face tried (15, or 14 for a triple of 15) when they show only t.
    std::array<uint8_t, 16> count{};
    std::array<int, 2> shown{};
    size_t distinct = 0;
    for (size_t i = 0; i < s.naturalCount; ++i) {
        const int f = face(s.naturals[i]);
        // True only the first time a face appears, so shown lists each face once while count goes
        // on counting its copies.
        if (count[static_cast<size_t>(f)]++ == 0) {
            if (distinct == shown.size()) return std::nullopt;  // three faces: no full house
            shown[distinct++] = f;
        }
    }
    // Settles the pair face from the counts alone and lays the cards out only when the reading can
    // fit. For K, K, Q, Q and a wildcard, a triple of kings leaves one other face, the queen, and
    // gives K, K, wildcard, Q, Q; a triple of aces leaves two other faces and fails.
    auto tryTriple = [&](int t) -> std::optional<Cards> {
        if (count[static_cast<size_t>(t)] > 3) return std::nullopt;
        int p = t == 15 ? 14 : 15;
        size_t others = 0;
        for (size_t k = 0; k < distinct; ++k)
            if (shown[k] != t) {
                p = shown[k];
                ++others;
            }
        // Two faces besides the triple's cannot share one pair, and a pair has room for two
        // naturals at most.
        if (others > 1 || p < 1 || count[static_cast<size_t>(p)] > 2) return std::nullopt;
        return readSlots(s, std::array<int, 5>{t, t, t, p, p}, faceOf);
    };
    // A level outside the faces has no naturals and no wildcards, so no
    // triple of it can be read.
    if (level >= 0 && level <= 15)
        if (auto r = tryTriple(level)) return r;
    // Reached when the level rank cannot be the triple. The order decides plays with two readings:
    // at level 2, the cards 2, 2, A, A and a wildcard become three twos with two aces, although
    // three aces would fit as well.
    for (int f : {1, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2})
        if (f != level)
            if (auto r = tryTriple(f)) return r;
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
    // False when there are no naturals, so wildcards alone make neither a triple nor a bomb.
    return any;
}
}  // namespace

// The three cards share one rank, so there is no slot order to restore and the play comes back as
// given.
std::optional<Cards> CardViewExLogic::is3(const Cards& play, int level) {
    if (play.size() != 3 || !oneFace(play, level)) return std::nullopt;
    return play;
}

std::optional<Cards> CardViewExLogic::isBomb(const Cards& play, int level) {
    // There is no upper limit on the size: five or more cards of one rank, wildcards included, are
    // still a bomb.
    if (play.size() < 4 || !oneFace(play, level)) return std::nullopt;
    return play;
}

std::optional<Cards> CardViewExLogic::is2(const Cards& play, int level) {
    if (play.size() != 2) return std::nullopt;
    const int f0 = face(play[0]), f1 = face(play[1]);
    const bool wild = isSuit(play[0], level) || isSuit(play[1], level);
    const bool plain = f0 >= 1 && f0 <= 13 && f1 >= 1 && f1 <= 13;
    // A wildcard pairs with a card of faces 1 to 13 but not with a joker. Without a wildcard the
    // faces must match, so two big jokers are a pair, and a big and a small joker are not.
    if ((plain && wild) || f0 == f1) return play;
    return std::nullopt;
}

CardViewExLogic::Typed CardViewExLogic::classify(const Cards& play, int level) {
    if (play.empty()) return {Card_0, play};
    if (play.size() == 1) return {Card_1, play};
    using Test = std::optional<Cards> (*)(const Cards&, int);
    // The first test that accepts the play decides its type, so the order carries rules. A
    // straight flush also passes isSz and must be tested before it. K, K, K and two wildcards are
    // a bomb of five and also a full house, and count as the bomb. K, K, Q, Q and two wildcards
    // fit both is33 and is222 and become Card_33.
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
    // An absent play is Card_None, while an empty one goes through classify and becomes Card_0.
    if (!play) return Card_None;
    return classify(*play, level).type;
}

// Asks about one type without the priorities of classify, so a play may satisfy several types: K,
// K, K and two wildcards answer true for both Card_Bomb and Card_32.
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
    const auto naturalsEnd = s.naturals.begin() + static_cast<std::ptrdiff_t>(s.naturalCount);
    int missing = 0;
    for (int f : {1, 13, 12, 11, 10})
        if (std::none_of(s.naturals.begin(), naturalsEnd, [f](uint8_t c) { return face(c) == f; })) ++missing;
    // The naturals of a straight flush have different faces, so the gaps among A, K, Q, J, 10
    // equal the wildcards only when no natural lies outside those five. K, Q, J, 10 and a wildcard
    // miss one face and pass; K, Q, J, 9 and a wildcard miss two and fail.
    return missing == static_cast<int>(s.wildCount);
}

int CardViewExLogic::cmpCard(int c1, int c2, int level, bool levelRule) {
    // Other levels, the ace included, need no special step: the keys below already put the ace
    // over the plain ranks and under the jokers.
    if (levelRule && level >= 2 && level <= 13) {
        if (face(c1) == level) {
            if (isJokerCode(c2)) return -1;
            // Suit is ignored, so the wildcard ranks the same as the other cards of the level
            // rank.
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
    // The size of the result is only the distance between the keys, such as 13 - 17 = -4 for a
    // king against an ace; callers should use the sign.
    return key(c1) - key(c2);
}

CardViewExLogic::Against CardViewExLogic::readReference(const Cards& reference, int type, int level) {
    Against a;
    a.type = type;
    a.empty = reference.empty();
    a.size = reference.size();
    // Must come before the switch, because reference.front() needs at least one card.
    if (a.empty) return a;
    // The reference may arrive in any order, while the top and lead functions need slot order.
    // Given as Q, Q, K, K, K, a full house would otherwise be ranked by its pair. If the test
    // rejects the cards, they are used as they came.
    auto rewritten = [&](std::optional<Cards> (*test)(const Cards&, int)) {
        auto r = test(reference, level);
        return r ? *r : reference;
    };
    auto lead = [](std::optional<uint8_t> c) -> std::optional<int> {
        if (!c) return std::nullopt;
        return *c;
    };
    // The key is a card code for singles, pairs, triples, full houses and bombs, and a sequence
    // rank from 2 to 14 for the other types. The switch in cmpAgainst relies on this split, so a
    // type must be changed in both places.
    switch (type) {
        case Card_1:
            a.key = reference.front();
            break;
        case Card_2:
        case Card_3:
            a.key = lead(leadCard(reference, level));
            break;
        case Card_32:
            a.key = lead(leadCard(rewritten(&is32), level));
            break;
        case Card_33:
            a.key = top33(rewritten(&is33), level);
            break;
        case Card_222:
            a.key = top222(rewritten(&is222), level);
            break;
        case Card_Sz:
            a.key = topSeq(rewritten(&isSz), level);
            break;
        case Card_Ths:
            a.key = topSeq(rewritten(&isThs), level);
            break;
        case Card_Bomb:
            a.key = lead(lastNatural(reference, level));
            break;
        default:
            break;
    }
    return a;
}

// Unlike the reference, the candidate is not rewritten here. Full houses, double triples, three
// pairs, straights and straight flushes must therefore already be in slot order, as classify
// returns them.
std::optional<int> CardViewExLogic::cmpAgainst(const Cards& candidate, const Against& against, int level) {
    if (candidate.empty() || against.empty) return std::nullopt;
    auto gameCmp = [&](std::optional<uint8_t> c) -> std::optional<int> {
        if (!c || !against.key) return std::nullopt;
        return cmpCard(*c, *against.key, level, true);
    };
    auto seqCmp = [&](std::optional<int> top) -> std::optional<int> {
        if (!top || !against.key) return std::nullopt;
        return *top - *against.key;
    };
    switch (against.type) {
        case Card_1:
            // The key can be read without a check: the reference is not empty at this point, and
            // readReference then sets a key for a single card.
            return cmpCard(candidate.front(), *against.key, level, true);
        case Card_2:
        case Card_3:
        case Card_32:
            // Uses game order, so at level 2 a triple of twos beats a triple of aces. The sequence
            // types below compare plain top ranks, where the level card keeps its natural place.
            return gameCmp(leadCard(candidate, level));
        case Card_33:
            return seqCmp(top33(candidate, level));
        case Card_222:
            return seqCmp(top222(candidate, level));
        case Card_Sz:
        case Card_Ths:
            return seqCmp(topSeq(candidate, level));
        case Card_Bomb:
            // Size comes before rank: six threes beat five aces. Rank decides only between bombs
            // of the same size.
            if (candidate.size() != against.size) return candidate.size() > against.size ? 1 : -1;
            return gameCmp(lastNatural(candidate, level));
        default:
            return std::nullopt;
    }
}

std::optional<int> CardViewExLogic::cmpCardCodes(const Cards& candidate, const Cards& reference, int type, int level) {
    if (candidate.empty() || reference.empty()) return std::nullopt;
    return cmpAgainst(candidate, readReference(reference, type, level), level);
}

std::optional<int> CardViewExLogic::cmpCards(const Indices& candidate, const Cards& reference, int type,
                                             int level) const {
    return cmpCardCodes(getByIndices(candidate), reference, type, level);
}

std::optional<int> CardViewExLogic::compareCards(const std::optional<Cards>& first, const std::optional<Cards>& second,
                                                 int level) {
    if (!first || !second) return std::nullopt;
    // Besides the type, classify returns the cards in slot order, which the cmpCardCodes calls
    // below need for the first play.
    Typed a = classify(*first, level);
    Typed b = classify(*second, level);
    if (debugLogging())
        engine::cclogf("CardViewExLogic: compare %s %s with %s %s", typeName(a.type), codes(a.play).c_str(),
                       typeName(b.type), codes(b.play).c_str());
    if (a.type == Card_None || b.type == Card_None) return std::nullopt;
    if (a.type == Card_0 && b.type == Card_0) return 0;
    if (a.type == Card_4King || b.type == Card_0) return 1;
    if (b.type == Card_4King || a.type == Card_0) return -1;
    // The cases below give one ladder: four jokers, bombs of six or more cards, straight flushes,
    // bombs of four or five cards, then the ordinary types.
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
    // From here the first play is of an ordinary type, which loses to any bomb or straight flush.
    if (b.type == Card_Bomb || b.type == Card_Ths) return -1;
    if (a.type == b.type) return cmpCardCodes(a.play, b.play, a.type, level);
    // Two triples read as three pairs meet three pairs on their own terms.
    if (a.type == Card_33 && b.type == Card_222) {
        // Reading the play again can move its wildcards: K, K, Q, Q and two wildcards are kings
        // over queens as two triples, but as three pairs the wildcards become aces and the top is
        // 14. Three kings and three queens have no such reading and fall through.
        if (auto r = is222(a.play, level)) return cmpCardCodes(*r, b.play, Card_222, level);
    }
    if (a.type == Card_222 && b.type == Card_33) {
        if (auto r = is222(b.play, level)) return cmpCardCodes(a.play, *r, Card_222, level);
    }
    // Ordinary plays of different types, such as a pair against a straight, have no order between
    // them.
    return std::nullopt;
}

}  // namespace baohuang
