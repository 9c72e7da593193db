/*
 * Checks the card logic without any view: candidate lists, hints that answer a reference play,
 * straight flush cycling and the arranging of a selection. A hand is first normalised into groups,
 * and plays are then expressed as lists of 1-based positions in that running order. The hint calls
 * build a list once and hand it out in turn until it is reset. Fixed hands pin down exact lists
 * and their order, while random two-deck hands check rules that must hold for every deal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <set>
#include <vector>

#include "baohuang/views/CardViewExLogic.h"
#include "support/LevelCards.h"

namespace baohuang {
namespace {

using namespace levelcards;
using L = CardViewExLogic;
using Lists = std::vector<Indices>;

// Positions in the tests refer to the normalised order, not to the order in which the cards are
// written here.
CardViewExLogic handOf(const Cards& cards, int level = 2) {
    CardViewExLogic m;
    m.normalise(cards, level);
    return m;
}

// Asking for one more than the list holds shows whether the hints start again from the first.
Lists drain(CardViewExLogic& m, const std::optional<Cards>& ref, int typeHint, size_t n) {
    Lists out;
    for (size_t i = 0; i < n; ++i) out.push_back(m.nextHint(ref, 2, typeHint));
    return out;
}

// Spade straight flushes 9-high and (with the wildcard) 10-high, four nines
// and a pair of fours. Running indices: 1 w, 2 S9, 3 D9, 4 C9, 5 H9, 6 S8,
// 7 S7, 8 S6, 9 S5, 10 D4, 11 C4.
const Cards kMixed{S(9), S(8), S(7), S(6), S(5), D(9), C(9), H(9), D(4), C(4), w};

// Singles, pairs and triples rise in rank and use one entry per rank. The wildcard fills a gap
// only where natural cards are short: {9, 1} pairs the S5 with it, while the nines pair as {2, 3}.
// In a full house it serves one side only, so {10, 11, 1} goes with the natural nines.
TEST(LevelHints, CandidateListsOfASmallHand) {
    auto m = handOf(kMixed);
    ASSERT_EQ(m.getByIndices({1, 2, 9, 11}), (Cards{w, S(9), S(5), C(4)}));
    EXPECT_EQ(m.pre1(2), (Lists{{10}, {9}, {8}, {7}, {6}, {2}, {1}}));
    EXPECT_EQ(m.pre2(2), (Lists{{10, 11}, {9, 1}, {8, 1}, {7, 1}, {6, 1}, {2, 3}}));
    EXPECT_EQ(m.pre3(2), (Lists{{10, 11, 1}, {2, 3, 4}}));
    EXPECT_EQ(
        m.pre32(2),
        (Lists{
            {10, 11, 1, 2, 3}, {2, 3, 4, 10, 11}, {2, 3, 4, 9, 1}, {2, 3, 4, 8, 1}, {2, 3, 4, 7, 1}, {2, 3, 4, 6, 1}}));
    EXPECT_TRUE(m.pre222(2).empty());
    EXPECT_TRUE(m.pre33(2).empty());
    // Straights rise from 7-high to 10-high. The wildcard is the 3 in the first and the 10 in the
    // last, and it stands in the list where that card would. Straight flushes and bombs run the
    // other way, strongest first.
    EXPECT_EQ(m.preSz(2), (Lists{{7, 8, 9, 10, 1}, {6, 7, 8, 9, 10}, {2, 6, 7, 8, 9}, {1, 2, 6, 7, 8}}));
    // 10-high and 8-high take the wildcard.
    EXPECT_EQ(m.preths(2), (Lists{{1, 2, 6, 7, 8}, {2, 6, 7, 8, 9}, {6, 7, 8, 9, 1}}));
    // preths also stores its result, which nextThs later walks through.
    EXPECT_EQ(m.thsDatas, m.preths(2));
    EXPECT_EQ(m.prebombs(2), (Lists{{2, 3, 4, 5, 1}, {2, 3, 4, 5}}));
    EXPECT_FALSE(m.pre4king());

    auto sequences = handOf({D(7), C(7), S(7), D(6), C(6), S(6), D(5), C(5)});
    EXPECT_EQ(sequences.pre222(2), (Lists{{1, 2, 4, 5, 7, 8}}));
    EXPECT_EQ(sequences.pre33(2), (Lists{{1, 2, 3, 4, 5, 6}}));

    auto jokers = handOf({SJ, BJ, D(3), SJ, BJ});  // [BJ BJ] [SJ SJ] [D3]
    EXPECT_EQ(jokers.pre4king(), (Indices{1, 2, 3, 4}));
    EXPECT_EQ(jokers.pre2(2), (Lists{{3, 4}, {1, 2}}));
    EXPECT_EQ(jokers.pre1(2), (Lists{{5}, {3}, {1}}));
}

// The result is compared as cards, not positions, so the check holds wherever the wildcard lands
// in the running order.
TEST(LevelHints, ALevelSlotTakesTheNaturalCardBeforeTheWildcard) {
    // The same cards with the wildcard before or after the natural two.
    for (const Cards& cards : {Cards{w, D(2), D(5)}, Cards{D(2), w, D(5)}}) {
        auto m = handOf(cards);
        const Lists pairs = m.pre2(2);
        ASSERT_FALSE(pairs.empty());
        // No pair of aces; the pair of twos comes first.
        EXPECT_EQ(m.getByIndices(pairs.front()), (Cards{D(2), w})) << text(cards);
    }
}

// More cards beat a higher rank, so four aces with the wildcard, five cards, come before the twos.
// Natural cards are used up before wildcards, and eight sevens give one bomb rather than every
// smaller one as well.
TEST(LevelHints, BombCandidates) {
    auto nines = handOf({D(9), C(9), S(9), H(9), w, w});  // 1,2 w; 3..6 nines
    EXPECT_EQ(nines.prebombs(2), (Lists{{3, 4, 5, 6, 1, 2}, {3, 4, 5, 6, 1}, {3, 4, 5, 6}}));

    auto sevens = handOf({D(7), D(7), C(7), C(7), S(7), S(7), H(7), H(7)});
    EXPECT_EQ(sevens.prebombs(2), (Lists{{1, 2, 3, 4, 5, 6, 7, 8}}));

    // Equal counts: the level rank first, then the ace.
    auto ranks = handOf({D(2), C(2), S(2), w, D(1), C(1), S(1), H(1)});  // 1..4 twos, 5..8 aces
    EXPECT_EQ(ranks.prebombs(2), (Lists{{5, 6, 7, 8, 4}, {1, 2, 3, 4}, {5, 6, 7, 8}}));
}

// An empty reference means a free lead: the singles D3, D5 and a king, then the pair of kings,
// then the first again. Against D(5) only a king is left.
TEST(LevelHints, FreeLeadAndSinglesOnASmallHand) {
    auto m = handOf({S(13), C(13), D(5), D(3)});  // 1 KS, 2 KC, 3 D5, 4 D3
    EXPECT_EQ(drain(m, Cards{}, 0, 5), (Lists{{4}, {3}, {1}, {1, 2}, {4}}));

    m.resetHint();
    EXPECT_EQ(drain(m, Cards{D(5)}, 0, 2), (Lists{{1}, {1}}));
    // Until reset the list stays, whatever reference is passed.
    EXPECT_EQ(m.nextHint(Cards{D(13)}, 2, 0), (Indices{1}));
    m.resetHint();
    EXPECT_TRUE(m.nextHint(Cards{D(13)}, 2, 0).empty());
    // An unanswerable reference leaves a list that exists but is empty, while std::nullopt builds
    // no list at all.
    ASSERT_TRUE(m.hintDatas);
    EXPECT_TRUE(m.hintDatas->empty());

    m.resetHint();
    EXPECT_TRUE(m.nextHint(std::nullopt, 2, 0).empty());
    EXPECT_FALSE(m.hintDatas);
    m.preHint(std::nullopt, 2, 0);
    EXPECT_FALSE(m.hintDatas);
}

// Plays of the reference's own type come first, then bombs and straight flushes from weak to
// strong: four, five, 8-high, 9-high, 10-high. Against the 8-high straight, the 9-high and 10-high
// flushes already answer as plain straights, so they lead and are not listed again at the end. A
// bomb of six beats everything this hand has.
TEST(LevelHints, HintSequencePerReferenceType) {
    const Indices bomb4{2, 3, 4, 5}, bomb5{2, 3, 4, 5, 1};
    const Indices ths8{6, 7, 8, 9, 1}, ths9{2, 6, 7, 8, 9}, ths10{1, 2, 6, 7, 8};
    struct Row {
        const char* what;
        std::optional<Cards> ref;
        int typeHint;
        Lists hints;
    } rows[] = {
        {"pair",
         Cards{D(3), C(3)},
         0,
         {{10, 11}, {9, 1}, {8, 1}, {7, 1}, {6, 1}, {2, 3}, bomb4, bomb5, ths8, ths9, ths10}},
        {"pair of eights", Cards{D(8), C(8)}, 0, {{2, 3}, bomb4, bomb5, ths8, ths9, ths10}},
        {"single", Cards{D(9)}, 0, {{1}, bomb4, bomb5, ths8, ths9, ths10}},
        {"triple", Cards{D(5), C(5), S(5)}, 0, {{2, 3, 4}, bomb4, bomb5, ths8, ths9, ths10}},
        {"full house",
         Cards{D(5), C(5), S(5), D(3), C(3)},
         0,
         {{2, 3, 4, 10, 11},
          {2, 3, 4, 9, 1},
          {2, 3, 4, 8, 1},
          {2, 3, 4, 7, 1},
          {2, 3, 4, 6, 1},
          bomb4,
          bomb5,
          ths8,
          ths9,
          ths10}},
        {"straight", Cards{D(8), C(7), D(6), C(5), D(4)}, 0, {ths9, ths10, bomb4, bomb5, ths8}},
        {"three pairs", Cards{D(5), C(5), D(4), C(4), D(3), C(3)}, 0, {bomb4, bomb5, ths8, ths9, ths10}},
        {"straight flush", Cards{D(8), D(7), D(6), D(5), D(4)}, 0, {ths9, ths10}},
        {"top straight flush", Cards{D(10), D(9), D(8), D(7), D(6)}, 0, {}},
        {"bomb of four", Cards{D(8), C(8), S(8), H(8)}, 0, {bomb4, bomb5, ths8, ths9, ths10}},
        {"bomb of five", Cards{D(10), C(10), S(10), H(10), D(10)}, 0, {ths8, ths9, ths10}},
        {"bomb of six", Cards{D(10), C(10), S(10), H(10), D(10), C(10)}, 0, {}},
        {"four jokers", Cards{SJ, SJ, BJ, BJ}, 0, {}},
        {"no play", Cards{D(5), C(6)}, 0, {}},
    };
    for (const auto& r : rows) {
        auto m = handOf(kMixed);
        m.preHint(r.ref, 2, r.typeHint);
        ASSERT_TRUE(m.hintDatas) << r.what;
        EXPECT_EQ(*m.hintDatas, r.hints) << r.what;
        // The hints come out in turn and start again after the last.
        Lists expected = r.hints;
        if (!expected.empty())
            expected.push_back(r.hints.front());
        else
            expected.push_back({});
        // The reference no longer matters once the list is built, so std::nullopt will do. An
        // empty list is asked once and gives an empty hint.
        EXPECT_EQ(drain(m, std::nullopt, 0, expected.size()), expected) << r.what;
    }
}

// Fours, threes and two wildcards can be read as three pairs or as two triples. The type hint
// settles it: Card_222 is answered with 77 66 55, and 0 with 777 666.
TEST(LevelHints, TwoTriplesWithTheThreePairsHint) {
    // 1..3 sevens, 4..6 sixes, 7..8 fives.
    const Cards hand{D(7), C(7), S(7), D(6), C(6), S(6), D(5), C(5)};
    struct Row {
        Cards ref;
        int typeHint;
        Lists hints;
    } rows[] = {
        {{D(4), C(4), D(3), C(3), w, w}, L::Card_222, {{1, 2, 4, 5, 7, 8}}},
        {{D(4), C(4), D(3), C(3), w, w}, 0, {{1, 2, 3, 4, 5, 6}}},
        // Three pairs cannot read this one, so the two triples answer it.
        {{D(4), C(4), S(4), D(3), C(3), S(3)}, L::Card_222, {{1, 2, 3, 4, 5, 6}}},
    };
    for (const auto& r : rows) {
        auto m = handOf(hand);
        m.preHint(r.ref, 2, r.typeHint);
        EXPECT_EQ(*m.hintDatas, r.hints) << text(r.ref) << " hint " << r.typeHint;
    }
}

TEST(LevelHints, NoHintTwice) {
    auto m = handOf({w, w, D(5), C(5)});  // 1,2 w; 3,4 fives
    const Lists pairs = m.pre2(2);
    // Two wildcards stand in for every face value the hand has no pair of.
    EXPECT_EQ(std::count(pairs.begin(), pairs.end(), Indices{1, 2}), 12);
    // The thirteen face values less the five give 12 entries with the same positions. Each must
    // beat the fives, and preHint then keeps just one of them, followed by the bomb {3, 4, 1, 2}.
    for (const auto& p : pairs) {
        if (p != Indices{1, 2}) continue;
        EXPECT_GT(*m.cmpCards(p, {D(5), C(5)}, L::Card_2, 2), 0);
    }
    m.preHint(Cards{D(5), C(5)}, 2, 0);
    EXPECT_EQ(*m.hintDatas, (Lists{{1, 2}, {3, 4, 1, 2}}));
}

TEST(LevelHints, StraightFlushCycling) {
    auto m = handOf(kMixed);
    EXPECT_EQ(m.nextThs(2), (Indices{1, 2, 6, 7, 8}));
    // A rebuild by the hints leaves the position where it was.
    m.preHint(Cards{D(3)}, 2, 0);
    EXPECT_EQ(m.nextThs(2), (Indices{2, 6, 7, 8, 9}));
    EXPECT_EQ(m.nextThs(2), (Indices{6, 7, 8, 9, 1}));
    EXPECT_EQ(m.nextThs(2), (Indices{1, 2, 6, 7, 8}));
    m.thsDatas = Lists{{9}};
    // The position is now past the end of the shorter list, so the next call must wrap round to
    // its only entry.
    m.thsIdx = 2;
    EXPECT_EQ(m.nextThs(2), (Indices{9}));

    auto none = handOf({D(3), C(9)});
    EXPECT_TRUE(none.nextThs(2).empty());
    ASSERT_TRUE(none.thsDatas);
}

// A selection that splits completely into bombs, straight flushes and four jokers becomes separate
// groups at the front. If other cards remain, as the nine beside the sevens, the whole selection
// stays one group, placed after the rest. A single leftover wildcard can still join a bomb, but
// not when an eight is left over too. Straight flushes are stored from low to high.
TEST(LevelHints, Arrange) {
    struct Row {
        const char* what;
        Cards hand;
        Indices selection;
        CardViewExLogic::Groups after;
    } rows[] = {
        {"jokers and sevens",
         {SJ, SJ, BJ, BJ, D(7), C(7), S(7), H(7), D(3)},
         {1, 2, 3, 4, 5, 6, 7, 8},
         {{BJ, BJ, SJ, SJ}, {D(7), C(7), S(7), H(7)}, {D(3)}}},
        {"sevens and a nine",
         {D(7), C(7), S(7), H(7), D(9), D(3)},
         {1, 2, 3, 4, 5},
         {{D(3)}, {D(7), C(7), S(7), H(7), D(9)}}},
        {"nothing selected", {D(7), D(9)}, {}, {{D(9)}, {D(7)}}},
        // 1 w, 2 S9, 3 S8, 4 S7, 5 S6, 6..9 fives: a straight flush with the
        // wildcard, the fives as a bomb.
        {"straight flush and bomb",
         {S(9), S(8), S(7), S(6), w, D(5), C(5), S(5), H(5), D(3)},
         {1, 2, 3, 4, 5, 6, 7, 8, 9},
         {{S(6), S(7), S(8), S(9), w}, {D(5), C(5), S(5), H(5)}, {D(3)}}},
        // The leftover wildcard joins the first bomb, which then counts as a
        // bomb of six and goes before the straight flush.
        {"enlarged bomb",
         {S(1), S(13), S(12), S(11), S(10), D(9), C(9), S(9), H(9), D(9), w},
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
         {{D(9), C(9), S(9), H(9), D(9), w}, {S(10), S(11), S(12), S(13), S(1)}}},
        {"bomb with wildcards", {D(5), C(5), w, w, D(3)}, {1, 2, 3, 4}, {{D(5), C(5), w, w}, {D(3)}}},
        {"leftover cards", {D(5), C(5), S(5), H(5), D(8), w}, {1, 2, 3, 4, 5, 6}, {{D(5), C(5), S(5), H(5), D(8), w}}},
    };
    for (const auto& r : rows) {
        auto m = handOf(r.hand);
        // Builds a hint list first, so that the check below can see arrange() discard it.
        m.preHint(Cards{}, 2, 0);
        const Indices sel = r.selection;
        m.arrange(sel, 2);
        EXPECT_EQ(m.cardDatas, r.after) << r.what;
        EXPECT_EQ(sel, r.selection);
        EXPECT_FALSE(m.hintDatas) << r.what;
    }
}

TEST(LevelHints, OverlappedCard) {
    EXPECT_EQ(L::overlappedCard({}), 0);
    EXPECT_EQ(L::overlappedCard({1, 2, 3}), 0);
    EXPECT_EQ(L::overlappedCard({1, 2, 1, 1}), 3);
}

// ---- Properties over random two-deck hands ----

Cards twoDecks() {
    Cards deck;
    for (int pack = 0; pack < 2; ++pack) {
        for (int suit : {16, 32, 48, 64})
            for (int v = 1; v <= 13; ++v) deck.push_back(static_cast<uint8_t>(suit + v));
        deck.push_back(SJ);
        deck.push_back(BJ);
    }
    return deck;
}

struct Deal {
    Cards hand;
    int level;
};

// `n` must not exceed the 108 cards of the two decks, since resize would otherwise pad the hand
// with zeros. Levels run from 1 to 13.
Deal deal(std::mt19937& rng, size_t n) {
    Cards deck = twoDecks();
    std::shuffle(deck.begin(), deck.end(), rng);
    deck.resize(n);
    return {deck, std::uniform_int_distribution<int>(1, 13)(rng)};
}

// Plays a hand can make (its free-lead hints) and some random handfuls.
std::vector<Cards> playsOf(CardViewExLogic& m, int level, std::mt19937& rng) {
    std::vector<Cards> plays;
    // The free-lead list is built afresh here and stays in `m`. The random handfuls hold 0 to 8
    // cards, so the hand needs at least 8, and many of them need not form a play.
    m.resetHint();
    m.preHint(Cards{}, level, 0);
    for (const auto& h : *m.hintDatas) plays.push_back(m.getByIndices(h));
    Cards all;
    for (const auto& g : m.cardDatas) all.insert(all.end(), g.begin(), g.end());
    for (int i = 0; i < 20; ++i) {
        std::shuffle(all.begin(), all.end(), rng);
        plays.emplace_back(all.begin(), all.begin() + std::uniform_int_distribution<int>(0, 8)(rng));
    }
    return plays;
}

TEST(LevelHintsProperty, CompareIsAntisymmetric) {
    std::mt19937 rng(20261231);
    for (int round = 0; round < 40; ++round) {
        auto [hand, level] = deal(rng, 20);
        auto m = handOf(hand, level);
        const auto plays = playsOf(m, level, rng);
        // The strides of 3 and 2 take a sample of the pairs to keep the quadratic loop short.
        for (size_t i = 0; i < plays.size(); i += 3)
            for (size_t j = 0; j < plays.size(); j += 2) {
                const auto& a = plays[i];
                const auto& b = plays[j];
                if (L::isFourKing(a) && L::isFourKing(b)) continue;
                const auto ab = L::compareCards(a, b, level);
                const auto ba = L::compareCards(b, a, level);
                ASSERT_EQ(ab.has_value(), ba.has_value()) << text(a) << " vs " << text(b) << " level " << level;
                if (ab) {
                    // The left side is the sign of ab and the right side the negated sign of ba: 5
                    // and -2 both give 1, and two ties give 0.
                    ASSERT_EQ((*ab > 0) - (*ab < 0), (*ba < 0) - (*ba > 0))
                        << text(a) << " vs " << text(b) << " level " << level;
                }
            }
    }
}

TEST(LevelHintsProperty, EveryHintBeatsItsReference) {
    std::mt19937 rng(7);
    for (int round = 0; round < 30; ++round) {
        auto [hand, level] = deal(rng, 27);
        auto other = deal(rng, 27);
        // The opponent is read at this hand's level, and other.level goes unused, because both
        // sides must rank cards alike. The hands come from separate decks and may share cards.
        auto opponent = handOf(other.hand, level);
        auto m = handOf(hand, level);
        for (const auto& ref : playsOf(opponent, level, rng)) {
            m.resetHint();
            m.preHint(ref, level, 0);
            ASSERT_TRUE(m.hintDatas);
            std::set<Indices> seen;
            for (size_t k = 0; k < m.hintDatas->size(); ++k) {
                const Indices hint = m.nextHint(ref, level, 0);
                Indices key = hint;
                // Sorting the copy makes the same positions in another order count as a repeat.
                std::sort(key.begin(), key.end());
                ASSERT_TRUE(seen.insert(key).second) << "hint given twice: " << text(hint);
                const auto r = L::compareCards(m.getByIndices(hint), ref, level);
                ASSERT_TRUE(r && *r > 0) << text(m.getByIndices(hint)) << " against " << text(ref) << " level "
                                         << level;
            }
        }
    }
}

TEST(LevelHintsProperty, ArrangeKeepsEveryCard) {
    std::mt19937 rng(99);
    for (int round = 0; round < 300; ++round) {
        auto [hand, level] = deal(rng, std::uniform_int_distribution<size_t>(1, 33)(rng));
        auto m = handOf(hand, level);
        Indices all;
        for (int i = 1; i <= m.getCardSize(); ++i) all.push_back(i);
        std::shuffle(all.begin(), all.end(), rng);
        // The selection is a random subset in random order and may be empty or the whole hand.
        all.resize(std::uniform_int_distribution<size_t>(0, all.size())(rng));
        m.arrange(all, level);
        Cards after;
        for (const auto& g : m.cardDatas) {
            ASSERT_FALSE(g.empty());
            after.insert(after.end(), g.begin(), g.end());
        }
        // Both sides are sorted because arranging may move cards but must neither lose nor double
        // one.
        std::sort(after.begin(), after.end());
        std::sort(hand.begin(), hand.end());
        ASSERT_EQ(after, hand) << "selection " << text(all) << " level " << level;
    }
}

}  // namespace
}  // namespace baohuang
