/*
 * Checks how a play is classified, reordered and compared at a given level. Hand-written rows go
 * through the static calls of CardViewExLogic, which take the level as an argument, and the
 * comparison rows run again with the sides swapped. cmpCards instead works on an instance that
 * normalise has to fill first. The last test holds is32 against a slow slot-by-slot search over
 * 20000 random plays.
 */
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <vector>

#include "baohuang/views/CardViewExLogic.h"
#include "support/LevelCards.h"

namespace baohuang {
namespace {

using namespace levelcards;
using L = CardViewExLogic;

// The level decides which cards are wild: at level 2 the rows let w stand in for a missing card,
// while at level 5 H(5) does so and w does not. A wildcard cannot pair with a lone joker, yet it
// may complete a joker pair inside a full house.
TEST(LevelPatterns, ClassificationAndSlotOrder) {
    struct Row {
        Cards play;
        int level;
        int type;
        Cards order;  // empty: unchanged
    } rows[] = {
        {{}, 2, L::Card_0, {}},
        {{D(5)}, 2, L::Card_1, {}},
        {{SJ, BJ, SJ, BJ}, 2, L::Card_4King, {}},
        {{w, D(5)}, 2, L::Card_2, {}},
        {{w, SJ}, 2, L::Card_None, {}},
        {{SJ, SJ}, 2, L::Card_2, {}},
        {{w, w}, 2, L::Card_2, {}},
        {{SJ, BJ}, 2, L::Card_None, {}},
        {{D(5), C(6)}, 2, L::Card_None, {}},
        {{H(5), D(9)}, 5, L::Card_2, {}},
        {{w, D(9)}, 5, L::Card_None, {}},
        // Three fives and two wildcards are a bomb of five, not a full house.
        {{D(5), C(5), S(5), w, w}, 2, L::Card_Bomb, {}},
        {{D(5), C(5), w, w}, 2, L::Card_Bomb, {}},
        {{D(2), C(2), w, w}, 2, L::Card_Bomb, {}},
        {{SJ, SJ, D(5), D(5)}, 2, L::Card_None, {}},
        // The highest reading the wildcards allow.
        {{S(9), S(8), S(7), S(6), w}, 2, L::Card_Ths, {w, S(9), S(8), S(7), S(6)}},
        {{S(12), w, S(1), S(11), S(13)}, 2, L::Card_Ths, {S(1), S(13), S(12), S(11), w}},
        {{S(9), S(8), S(7), S(6), D(5)}, 2, L::Card_Sz, {}},
        {{D(1), C(4), S(3), S(2), D(5)}, 2, L::Card_Sz, {D(5), C(4), S(3), S(2), D(1)}},
        {{C(10), D(1), C(13), S(12), D(11)}, 2, L::Card_Sz, {D(1), C(13), S(12), D(11), C(10)}},
        {{D(6), w, C(8), S(9), D(7)}, 2, L::Card_Sz, {w, S(9), C(8), D(7), D(6)}},
        {{D(12), C(12), D(11), C(11), w, w}, 2, L::Card_33, {D(12), C(12), w, D(11), C(11), w}},
        {{D(1), C(1), S(1), D(13), C(13), S(13)}, 2, L::Card_33, {}},
        {{D(1), C(1), S(1), D(3), C(3), S(3)}, 2, L::Card_None, {}},
        {{D(1), C(1), S(1), D(2), C(2), S(2)}, 2, L::Card_33, {D(2), C(2), S(2), D(1), C(1), S(1)}},
        {{D(9), C(9), D(5), C(5), S(5)}, 2, L::Card_32, {D(5), C(5), S(5), D(9), C(9)}},
        // The level rank is the preferred triple.
        {{D(5), C(5), D(2), S(2), C(2)}, 2, L::Card_32, {D(2), S(2), C(2), D(5), C(5)}},
        {{SJ, D(5), C(5), S(5), SJ}, 2, L::Card_32, {D(5), C(5), S(5), SJ, SJ}},
        {{SJ, D(5), C(5), S(5), w}, 2, L::Card_32, {D(5), C(5), S(5), SJ, w}},
        {{SJ, D(5), C(5), S(5), BJ}, 2, L::Card_None, {}},
        {{D(5), C(5), w}, 2, L::Card_3, {}},
        {{SJ, SJ, w}, 2, L::Card_None, {}},
        {{D(4), C(4), D(3), C(3), w, D(5)}, 2, L::Card_222, {D(5), w, D(4), C(4), D(3), C(3)}},
        {{D(1), C(1), D(3), C(3), D(2), C(2)}, 2, L::Card_222, {D(3), C(3), D(2), C(2), D(1), C(1)}},
        {{D(1), C(1), D(13), C(13), D(2), C(2)}, 2, L::Card_None, {}},
    };
    for (const auto& r : rows) {
        const auto t = L::classify(r.play, r.level);
        EXPECT_EQ(t.type, r.type) << text(r.play) << " at level " << r.level;
        // An empty order falls back to the play as given, so those rows also check that nothing
        // moved. D9 C9 D5 C5 S5 has to come back with its triple in front, as D5 C5 S5 D9 C9.
        EXPECT_EQ(t.play, r.order.empty() ? r.play : r.order) << text(r.play);
        EXPECT_EQ(L::cardsType(r.play, r.level), r.type);
    }
    EXPECT_EQ(L::cardsType(std::nullopt, 2), L::Card_None);
}

TEST(LevelPatterns, ClassificationLeavesTheCallersPlay) {
    const Cards play{S(9), S(8), S(7), S(6), w};
    Cards mine = play;
    L::classify(mine, 2);
    L::compareCards(mine, Cards{D(5), D(5)}, 2);
    EXPECT_EQ(mine, play);
}

TEST(LevelPatterns, TypeTestsAndAceHighStraightFlush) {
    EXPECT_TRUE(L::isCardType({D(5)}, L::Card_1, 2));
    EXPECT_FALSE(L::isCardType({D(5), C(5)}, L::Card_1, 2));
    EXPECT_TRUE(L::isCardType({D(5), C(5)}, L::Card_2, 2));
    // isCardType asks whether the cards can be read as a type, not which type classify prefers.
    // These cards classify as Card_Bomb but also pass as three fives with w w for the pair.
    EXPECT_TRUE(L::isCardType({D(5), C(5), S(5), w, w}, L::Card_32, 2));
    EXPECT_TRUE(L::isCardType({S(9), S(8), S(7), S(6), w}, L::Card_Sz, 2));
    // classify does give four jokers Card_4King and the empty play Card_0, so isCardType cannot be
    // used to detect either of them.
    EXPECT_FALSE(L::isCardType({SJ, SJ, BJ, BJ}, L::Card_4King, 2));
    EXPECT_FALSE(L::isCardType({}, L::Card_0, 2));

    EXPECT_TRUE(L::isMaxThs({S(1), S(13), S(12), S(11), w}, 2));
    // Here w takes the place of the missing ace, and in the line above that of the ten, so both
    // runs reach the ace.
    EXPECT_TRUE(L::isMaxThs({S(13), S(12), S(11), S(10), w}, 2));
    EXPECT_TRUE(L::isMaxThs({S(1), S(13), S(12), S(11), S(10)}, 2));
    EXPECT_FALSE(L::isMaxThs({S(13), S(12), S(11), S(10), S(9)}, 2));
    EXPECT_FALSE(L::isMaxThs({D(1), C(13), S(12), S(11), S(10)}, 2));
}

TEST(LevelPatterns, ComparisonMatrixBothWays) {
    struct Row {
        Cards a, b;
        int level;
        std::optional<int> sign;  // of compareCards(a, b)
    } rows[] = {
        // Sequences: 5-4-3-2-A lowest, A-K-Q-J-10 highest.
        {{D(5), C(4), S(3), S(2), D(1)}, {D(6), C(5), S(4), D(3), S(2)}, 2, -1},
        {{D(1), C(13), S(12), D(11), C(10)}, {D(13), C(12), S(11), D(10), C(9)}, 2, 1},
        {{w, D(13), C(12), S(11), D(10)}, {D(1), C(13), S(12), D(11), C(10)}, 2, 0},
        {{S(10), S(9), S(8), S(7), S(6)}, {w, S(9), S(8), S(7), S(6)}, 2, 0},
        {{w, S(13), S(12), S(11), S(10)}, {S(13), S(12), S(11), S(10), S(9)}, 2, 1},
        // The ladder.
        {{D(5), C(5), S(5), D(5), C(5), S(5)}, {S(10), S(9), S(8), S(7), S(6)}, 2, 1},
        {{S(10), S(9), S(8), S(7), S(6)}, {D(5), C(5), S(5), D(5), C(5)}, 2, 1},
        {{SJ, SJ, BJ, BJ}, {D(5), C(5), S(5), D(5), C(5), S(5), H(5), H(5)}, 2, 1},
        {{SJ, SJ, BJ, BJ}, {S(10), S(9), S(8), S(7), S(6)}, 2, 1},
        {{D(5), C(5), S(5), D(5), C(5)}, {D(13), C(13), S(13), H(13)}, 2, 1},
        {{D(2), C(2), S(2), D(2)}, {D(1), C(1), S(1), H(1)}, 2, 1},
        {{D(2), C(2), S(2), w}, {D(1), C(1), S(1), H(1)}, 2, 1},
        {{D(9), C(9), S(9), D(9)}, {D(8), C(8), S(8), w}, 2, 1},
        {{D(9), C(9), S(9), D(9)}, {D(3)}, 2, 1},
        {{S(10), S(9), S(8), S(7), S(6)}, {D(1), C(13), S(12), D(11), C(10)}, 2, 1},
        // Singles in game order.
        {{S(2)}, {S(1)}, 2, 1},
        {{S(2)}, {SJ}, 2, -1},
        {{BJ}, {SJ}, 2, 1},
        {{w}, {S(2)}, 2, 0},
        {{D(1)}, {D(13)}, 2, 1},
        {{D(3)}, {D(13)}, 5, -1},
        {{D(5)}, {D(1)}, 5, 1},
        // Pairs: the first natural on both sides, two wildcards as the level.
        {{w, D(5)}, {D(6), C(6)}, 2, -1},
        {{D(5), w}, {D(5), C(5)}, 2, 0},
        {{w, w}, {D(1), C(1)}, 2, 1},
        {{w, w}, {D(2), C(2)}, 2, 0},
        {{w, w}, {SJ, SJ}, 2, -1},
        {{BJ, BJ}, {SJ, SJ}, 2, 1},
        // Triples, full houses, two triples, three pairs.
        {{D(5), C(5), w}, {D(4), C(4), S(4)}, 2, 1},
        {{D(2), C(2), S(2), D(5), C(5)}, {D(1), C(1), S(1), D(5), C(5)}, 2, 1},
        {{D(1), C(1), S(1), D(13), C(13), S(13)}, {D(2), C(2), S(2), D(1), C(1), S(1)}, 2, 1},
        {{D(12), C(12), D(11), C(11), w, w}, {D(1), C(1), D(13), C(13), D(12), C(12)}, 2, -1},
        {{w, w, D(13), C(13), D(12), C(12)}, {D(1), C(1), D(13), C(13), D(12), C(12)}, 2, 0},
        {{D(5), C(5), D(4), C(4), D(3), C(3)}, {D(3), C(3), D(2), C(2), D(1), C(1)}, 2, 1},
        // Empty plays and plays that do not meet.
        {{}, {}, 2, 0},
        {{D(3)}, {}, 2, 1},
        {{SJ, SJ, BJ, BJ}, {}, 2, 1},
        {{S(10), D(9), S(8), S(7), S(6)}, {D(5), C(5)}, 2, std::nullopt},
        {{S(10), S(9), S(8), S(7), S(6)}, {D(5), C(5)}, 2, 1},
        {{D(5)}, {D(6), C(6)}, 2, std::nullopt},
        {{D(5), C(6)}, {D(6)}, 2, std::nullopt},
        {{D(5), C(5), S(5)}, {D(6), C(6), S(6), D(9), C(9)}, 2, std::nullopt},
    };
    // Just the sign is compared, which leaves the size of the result open: 7 becomes 1 - 0 = 1 and
    // -3 becomes 0 - 1 = -1.
    auto sign = [](std::optional<int> v) -> std::optional<int> {
        if (!v) return std::nullopt;
        return (*v > 0) - (*v < 0);
    };
    for (const auto& r : rows) {
        EXPECT_EQ(sign(L::compareCards(r.a, r.b, r.level)), r.sign) << text(r.a) << " vs " << text(r.b);
        // Swapping the sides must flip the sign: -1 becomes 1, 0 stays 0, and plays that cannot be
        // compared still give no value. Two four-joker plays break this symmetry, so they are
        // checked after the loop and not in the table.
        const std::optional<int> back = r.sign ? std::optional<int>(-*r.sign) : std::nullopt;
        EXPECT_EQ(sign(L::compareCards(r.b, r.a, r.level)), back) << text(r.b) << " vs " << text(r.a);
    }
    // Two four-joker plays (which two decks never deal) both win as the first.
    EXPECT_EQ(L::compareCards(Cards{SJ, SJ, BJ, BJ}, Cards{BJ, SJ, BJ, SJ}, 2), 1);
    // A missing play gives no value, whereas an empty play can be compared and loses to D(3).
    EXPECT_EQ(L::compareCards(std::nullopt, Cards{D(3)}, 2), std::nullopt);
    EXPECT_EQ(L::compareCards(Cards{D(3)}, std::nullopt, 2), std::nullopt);
}

TEST(LevelPatterns, CandidateComparisonByRunningIndex) {
    CardViewExLogic m;
    m.normalise({D(5), C(5), S(9), w}, 2);  // [w] [S9] [D5 C5]
    // Indices start at 1 and run on through the groups: 1 is w, 2 is S(9), 3 is D(5) and 4 is
    // C(5). So {3, 4} is the pair of fives.
    EXPECT_GT(*m.cmpCards({3, 4}, {D(4), C(4)}, L::Card_2, 2), 0);
    EXPECT_LT(*m.cmpCards({1}, {SJ}, L::Card_1, 2), 0);
    EXPECT_GT(*m.cmpCards({2, 1}, {D(8), C(8)}, L::Card_2, 2), 0);
    EXPECT_FALSE(m.cmpCards({3, 4}, {D(4), C(4)}, L::Card_None, 2));
    EXPECT_FALSE(m.cmpCards({3, 4}, {D(4), C(4)}, L::Card_4King, 2));
}

// The full house read the plain way: every triple face in order of
// preference (the level, then A, K, ... 2), every pair face from 15 down to
// 1, each slot taking the first unused natural of its face, else the next
// wildcard.
std::optional<Cards> fullHouseSlotBySlot(const Cards& play, int level) {
    if (play.size() != 5) return std::nullopt;
    Cards naturals, wild;
    for (uint8_t c : play) (L::isSuit(c, level) ? wild : naturals).push_back(c);
    std::vector<int> triples{level};
    // The ace has face 1 but ranks above the king, so 1 leads this list. The level is skipped
    // because it is already in front: level 5 gives 5, 1, 13 and so on down to 6, 4, 3, 2.
    for (int f : {1, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2})
        if (f != level) triples.push_back(f);
    for (int t : triples)
        for (int p = 15; p >= 1; --p) {
            // Three fives with two wildcards still fit at level 2: once t reaches 5, the first
            // pair face tried is 15 and both wildcards fill it.
            if (p == t) continue;
            // Marks go by position, not by card value, because a random play can hold the same
            // card several times.
            std::vector<bool> used(naturals.size());
            Cards out;
            size_t nextWild = 0;
            bool fits = true;
            for (int slot : {t, t, t, p, p}) {
                size_t i = 0;
                while (i < naturals.size() && (used[i] || naturals[i] % 16 != slot)) ++i;
                if (i < naturals.size()) {
                    used[i] = true;
                    out.push_back(naturals[i]);
                } else if (nextWild < wild.size()) {
                    out.push_back(wild[nextWild++]);
                } else {
                    fits = false;
                    break;
                }
            }
            // Five filled slots have used five different cards of a five-card play, so nothing is
            // left over. A stray card shows up earlier, as a slot that could not be filled.
            if (fits && nextWild == wild.size()) return out;
        }
    return std::nullopt;
}

TEST(LevelPatternsProperty, FullHouseReadingMatchesSlotBySlot) {
    // Plays drawn from few faces, with wildcards and jokers, so most of
    // them are full houses or near misses.
    std::mt19937 rng(528);
    // Cards are drawn with replacement, so a play may repeat a card more often than the pool does.
    // H(5) is a plain five at level 2 and wild at level 5.
    const Cards pool{D(2), C(2), w, w, D(5), C(5), S(5), H(5), D(1), S(1), D(13), SJ, BJ, SJ};
    for (int round = 0; round < 20000; ++round) {
        const int level = round % 3 == 0 ? 5 : 2;
        Cards play;
        for (int k = 0; k < 5; ++k) play.push_back(pool[std::uniform_int_distribution<size_t>(0, pool.size() - 1)(rng)]);
        // The order of the cards must agree too, not just whether there is a full house. ASSERT
        // ends the test at the first mismatch instead of reporting thousands.
        ASSERT_EQ(L::is32(play, level), fullHouseSlotBySlot(play, level)) << text(play) << " level " << level;
    }
}

}  // namespace
}  // namespace baohuang
