/*
 * Checks the card rules in two ways: tables of fixed cases for sorting, classifying, beating,
 * hinting and the list helpers, and random hands that compare the hint search with a brute-force
 * search. A play is reduced to a key value, the number of cards of that key, the number of jokers
 * standing in and the highest of those jokers. The beat test compares such a play with the one on
 * the table, and a hint counts as right when the beat test accepts it. The random tests share a
 * fixture that deals hands, builds table plays and tries selections by count.
 */
#include "baohuang/models/core/GameLogic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "engine/base/ModuleRegistry.h"

namespace baohuang {

// gtest prints descriptions in failure messages through this.
void PrintTo(const CardTypeInfo& t, std::ostream* os) {
    *os << "{" << t.keyCount << ", " << t.keyValue << ", " << t.jokerCount << ", " << t.topJoker << "}";
}

namespace {

using Cards = std::vector<uint8_t>;

// Card lists in failure messages, as codes in hex.
std::string hex(const Cards& cards) {
    std::string s = "[";
    char buf[8];
    for (size_t i = 0; i < cards.size(); ++i) {
        // The longest piece, a separator and a code such as ", 0x5E", takes six characters and the
        // terminator, so it fits the buffer.
        std::snprintf(buf, sizeof buf, "%s0x%02X", i ? ", " : "", unsigned{cards[i]});
        s += buf;
    }
    return s + "]";
}

using Hints = std::vector<Cards>;

constexpr uint8_t SJ = 0x5E;     // small joker
constexpr uint8_t BJ = 0x5F;     // big joker
constexpr uint8_t GUARD = 0x6E;  // counts as a small joker

TEST(GameLogic, LogicValueOfEveryValueNibble) {
    struct Case {
        uint8_t code;
        int logic;
    };
    // The low nibble alone decides the value here: 1 and 2 rank above the king as 14 and 15, E and
    // F are the jokers at 16 and 17, and 0 gives 0. The high nibble differs between cases without
    // effect.
    for (const Case c : {Case{0x13, 3}, Case{0x2D, 13}, Case{0x41, 14}, Case{0x32, 15}, Case{SJ, 16}, Case{GUARD, 16},
                         Case{BJ, 17}, Case{0x00, 0}})
        EXPECT_EQ(GameLogic::GetCardLogicValue(c.code), c.logic) << int(c.code);
    EXPECT_EQ(GameLogic::GetCardValue(GUARD), 14);
    // The colour is the high nibble left in place, 0x60 = 96, not shifted down to 6.
    EXPECT_EQ(GameLogic::GetCardColor(GUARD), 96);
}

TEST(GameLogic, SortPutsGuardBeforeSmallJokerAndHigherSuitFirst) {
    Cards hand = {0x13, SJ, 0x2A, GUARD, 0x4A, 0x12, BJ, 0x1A, 0x3A, 0x41};
    GameLogic::SortCardList(hand);
    // Higher logic values come first, so the two (15) and the ace (14) precede the tens. Equal
    // values fall back to the higher code, which puts 0x6E before 0x5E and 0x4A before 0x3A.
    EXPECT_EQ(hand, (Cards{BJ, GUARD, SJ, 0x12, 0x41, 0x4A, 0x3A, 0x2A, 0x1A, 0x13}));
}

TEST(GameLogic, ClassifiesPlays) {
    struct Case {
        Cards cards;
        bool ok;
        CardTypeInfo type;
    };
    const Case cases[] = {
        {{0x41}, true, {1, 14, 0, 0}},
        {{SJ, 0x2A, 0x3A}, true, {2, 10, 1, 16}},
        {{BJ, SJ, GUARD, 0x2A}, true, {1, 10, 3, 17}},
        {{BJ, SJ}, true, {1, 16, 1, 17}},
        {{BJ, BJ}, true, {2, 17, 0, 0}},
        {{0x2A, 0x2B}, false, {}},
        {{SJ, 0x2A, 0x2B}, false, {}},
        {{GUARD, SJ, 0x2A}, true, {1, 10, 2, 16}},
        {{GUARD, SJ}, true, {2, 16, 0, 0}},
        // Any order classifies as the sorted hand would give it.
        {{SJ, BJ, 0x2A}, true, {1, 10, 2, 17}},
        {{0x2A, SJ}, true, {1, 10, 1, 16}},
        {{0x3D, BJ, 0x2D}, true, {2, 13, 1, 17}},
        {{0x2A, GUARD, 0x3A, BJ, SJ}, true, {2, 10, 3, 17}},
        {{SJ, 0x2A, BJ, 0x2B}, false, {}},
        {{}, false, {}},
        // codes that are no card of the game
        {{0x1E}, false, {}},
        {{0x00}, false, {}},
        {{0xFF}, false, {}},
        {{0x6F}, false, {}},
        {{0x10, 0x10}, false, {}},
        {{SJ, 0x2A, 0x0A}, false, {}},
    };
    for (const Case& c : cases) {
        // The nines make a field that the classifier forgets to set show up, since no expected
        // type holds a 9.
        CardTypeInfo out{9, 9, 9, 9};
        const bool ok = GameLogic::GetCardType(c.cards, out);
        EXPECT_EQ(ok, c.ok) << hex(c.cards);
        // The output is compared only for accepted plays; what a refused play leaves in it is not
        // fixed by this test.
        if (c.ok) {
            EXPECT_EQ(out, c.type) << hex(c.cards);
        }
    }
}

TEST(GameLogic, BeatTest) {
    const CardTypeInfo lead{};
    const CardTypeInfo queensWithSmall{2, 12, 1, 16};
    struct Case {
        const char* what;
        Cards selection;
        Cards hand;
        bool freeLead;
        CardTypeInfo table;
        bool ok;
    };
    const Case cases[] = {
        {"lead a single", {0x13}, {0x2A, 0x13}, true, lead, true},
        {"lead a six beside other cards", {0x16}, {0x2A, 0x16}, true, lead, false},
        {"lead sixes beside a joker", {SJ, 0x16}, {SJ, 0x16}, true, lead, false},
        {"lead all one's sixes", {0x36, 0x16}, {0x36, 0x16}, true, lead, true},
        {"lead some of an all-sixes hand", {0x16}, {0x36, 0x16}, true, lead, true},
        {"lead no play", {0x2A, 0x2B}, {0x2A, 0x2B}, true, lead, false},
        {"follow with sixes", {0x36, 0x16}, {0x36, 0x16, 0x2A}, false, {2, 5, 0, 0}, true},
        {"big joker wildcard on table", {BJ, BJ, BJ}, {BJ, BJ, BJ}, false, {1, 10, 2, 17}, false},
        {"big jokers alone on table", {BJ, BJ}, {BJ, BJ, 0x22}, false, {2, 17, 0, 0}, false},
        {"kings and a small joker over queens", {SJ, 0x2D, 0x3D}, {}, false, queensWithSmall, true},
        {"three small jokers: fewer wildcards", {SJ, SJ, GUARD}, {}, false, queensWithSmall, false},
        {"same key does not beat", {SJ, 0x2C, 0x3C}, {}, false, queensWithSmall, false},
        {"larger size never beats", {SJ, 0x2D, 0x3D, 0x1D}, {}, false, queensWithSmall, false},
        {"smaller size never beats", {SJ, 0x2D}, {}, false, queensWithSmall, false},
        {"big wildcard over small one", {BJ, 0x2D, 0x3D}, {}, false, queensWithSmall, true},
        {"no play does not follow", {SJ, 0x2A, 0x2B}, {}, false, {3, 3, 0, 0}, false},
        {"pair over pair", {0x22, 0x12}, {}, false, {2, 14, 0, 0}, true},
        // A selection in the order the server dealt the hand.
        {"kings around a big joker", {0x2D, BJ, 0x3D}, {}, false, queensWithSmall, true},
        {"kings around a small joker", {0x2D, SJ, 0x3D}, {}, false, queensWithSmall, true},
        {"lead a joker after its key", {0x2A, SJ}, {0x2A, SJ}, true, lead, true},
        {"lead a six after a joker in dealt order", {0x16, SJ}, {0x16, SJ}, true, lead, false},
        {"huge table size from the server", {0x22}, {}, false, {2147483647, 3, 2147483647, 0}, false},
    };
    // Several following cases are accepted with an empty hand, so the beat test does not check
    // that the selection comes from the hand. Callers have to ensure that themselves.
    for (const Case& c : cases) EXPECT_EQ(GameLogic::CanBeat(c.selection, c.hand, c.freeLead, c.table), c.ok) << c.what;
}

TEST(GameLogic, Hints) {
    struct Case {
        const char* what;
        Cards hand;
        CardTypeInfo table;
        bool ok;
        Hints hints;
    };
    const Case cases[] = {
        {"pairs with the fewest stand-ins, by key",
         {SJ, 0x3C, 0x2C, 0x4B, 0x3B, 0x2B},
         {2, 10, 0, 0},
         true,
         {{0x4B, 0x3B}, {0x3C, 0x2C}}},
        {"two small jokers over aces", {GUARD, SJ, 0x3D, 0x29}, {2, 14, 0, 0}, true, {{GUARD, SJ}}},
        {"a two with a small joker standing in", {SJ, 0x22, 0x3D}, {2, 14, 0, 0}, true, {{0x22, SJ}}},
        {"lead the lowest value from seven", {SJ, 0x39, 0x37, 0x17}, {}, true, {{0x37, 0x17}}},
        {"lead jokers when nothing else from seven", {BJ, SJ, 0x33}, {}, true, {{SJ}}},
        {"lead a hand of sixes whole", {0x36, 0x26, 0x16}, {}, true, {{0x36, 0x26, 0x16}}},
        {"big joker wildcard on table", {BJ, BJ, SJ, 0x22, 0x12}, {1, 10, 2, 17}, false, {}},
        {"big jokers alone on table", {BJ, BJ, BJ}, {2, 17, 0, 0}, false, {}},
        {"wildcard kept big", {BJ, SJ, 0x2D, 0x3D}, {2, 12, 1, 16}, true, {{0x2D, 0x3D, BJ}}},
        {"small jokers on table, big jokers beat", {BJ, BJ, 0x22}, {2, 16, 0, 0}, true, {{BJ, BJ}}},
        {"joker-only hint of both kinds", {BJ, SJ, SJ, 0x33}, {2, 12, 1, 16}, true, {{SJ, SJ, BJ}}},
        {"empty hand", {}, {}, false, {}},
        {"nothing beats", {0x33, 0x34}, {1, 14, 0, 0}, false, {}},
        // Plays the usual hints miss because they keep the wildcards big.
        {"a small joker as the wildcard", {SJ, 0x2D, 0x13}, {1, 10, 1, 16}, true, {{0x2D, SJ}}},
        {"small jokers as wildcards, fewest first",
         {GUARD, SJ, 0x2D, 0x3D, 0x4D, 0x31},
         {2, 10, 2, 16},
         true,
         {{0x2D, 0x3D, GUARD, SJ}}},
        {"a small and a big joker as wildcards", {BJ, SJ, 0x2D, 0x3D}, {1, 10, 2, 16}, true, {{0x2D, SJ, BJ}}},
        {"too few jokers for any play", {BJ, SJ, SJ, 0x33}, {2, 12, 2, 16}, false, {}},
        // The selection is tested as a set, so a hand in the server's order hints too.
        {"hand in received order", {0x2D, BJ, 0x3D}, {2, 12, 1, 16}, true, {{0x2D, 0x3D, BJ}}},
        {"lead from threes to sixes", {0x36, 0x15, 0x14, 0x13}, {}, true, {{0x13}}},
        {"lead threes in dealt order beside sixes", {0x13, 0x36, 0x33}, {}, true, {{0x13, 0x33}}},
    };
    for (const Case& c : cases) {
        // A new list for each case, and the comparison is exact: the order of the hints and of the
        // cards inside them counts too.
        Hints out;
        EXPECT_EQ(GameLogic::PromptOutCard(c.hand, c.table, out), c.ok) << c.what;
        EXPECT_EQ(out, c.hints) << c.what;
    }
}

// Faults of the plain hint search that are not offered.
TEST(GameLogic, HintsTheBeatTestWouldRefuseAreNotOffered) {
    struct Case {
        const char* what;
        Cards hand;
        CardTypeInfo table;
    };
    // The last three tables probe the size. Zero and negative sizes match no play, and {3, 5, 1,
    // 16} asks for four cards from a hand of three.
    const Case cases[] = {
        // Sixes beside another card may not be led, and a stray code is no play.
        {"lead sixes beside a stray code", {0x36, 0x1E, 0x16}, {}},
        // Big jokers alone classify without wildcards, which a wildcard play refuses.
        {"big jokers alone against a wildcard", {BJ, BJ, 0x33}, {1, 10, 1, 16}},
        // A stray code would be taken for a joker.
        {"stray code in the hand", {0x1E, 0x33}, {1, 10, 0, 0}},
        {"table of size zero", {BJ, SJ, 0x22}, {0, 5, 0, 0}},
        {"negative table size", {BJ, SJ, 0x22}, {-3, 5, -1, 0}},
        {"table larger than the hand", {BJ, SJ, 0x22}, {3, 5, 1, 16}},
    };
    for (const Case& c : cases) {
        Hints out;
        EXPECT_FALSE(GameLogic::PromptOutCard(c.hand, c.table, out)) << c.what;
        // A refusal must also leave the list empty, so a caller that looks only at the list sees
        // the same answer.
        EXPECT_TRUE(out.empty()) << c.what;
    }
}

TEST(GameLogic, ListHelpers) {
    Cards list = {0x2A, 0x3A, 0x2A, SJ};
    // One copy goes per listed code, the first one found, so the second 0x2A stays. 0x4B is not in
    // the list and is skipped.
    GameLogic::RemoveCardsList(list, {0x2A, 0x4B, SJ});
    EXPECT_EQ(list, (Cards{0x3A, 0x2A}));

    // The first argument is appended to the second, which is the one that changes.
    GameLogic::InsertTable({0x11, 0x12}, list);
    EXPECT_EQ(list, (Cards{0x3A, 0x2A, 0x11, 0x12}));

    Cards found;
    // This search compares whole codes, so the guard card does not match the small joker. The
    // search by logic value below finds both, as they share 16.
    EXPECT_EQ(GameLogic::FindCardCount({BJ, GUARD, SJ, 0x13}, GUARD, found), 1);
    EXPECT_EQ(found, Cards{GUARD});
    found.clear();
    EXPECT_EQ(GameLogic::FindCardLogicValueCount({BJ, GUARD, SJ, 0x13}, 16, found), 2);
    EXPECT_EQ(found, (Cards{GUARD, SJ}));

    EXPECT_EQ(GameLogic::FindValueCounts({16, 10, 10}, 10), 2);
    EXPECT_EQ(GameLogic::FindValueCounts({}, 10), 0);
    // The first occurrence of each value keeps its place; the result is not sorted.
    EXPECT_EQ(GameLogic::RemoveRepeat({17, 16, 17, 10, 16}), (std::vector<int>{17, 16, 10}));

    // An empty list passes, so callers that need at least one six must test for emptiness as well.
    EXPECT_TRUE(GameLogic::CheckIsOnlySix({}));
    EXPECT_TRUE(GameLogic::CheckIsOnlySix({0x16, 0x46}));
    EXPECT_FALSE(GameLogic::CheckIsOnlySix({0x16, 0x17}));

    // The counts are indexed by logic value, so the guard card and the small joker add up in slot
    // 16. An empty hand still has its slots, all readable as zero counts where checked.
    const auto counts = GameLogic::ClassifyCardList({BJ, GUARD, SJ, 0x22, 0x13});
    EXPECT_EQ(counts[17], 1);
    EXPECT_EQ(counts[16], 2);
    EXPECT_EQ(counts[15], 1);
    EXPECT_EQ(counts[3], 1);
    EXPECT_EQ(GameLogic::ClassifyCardList({})[16], 0);

    // The selection is rearranged to follow the hand, with both copies of 0x2A kept. The
    // unselected 0x3A is not added, and 0x99, which the hand lacks, goes to the end instead of
    // being dropped.
    EXPECT_EQ(GameLogic::OrderByHand({0x2A, SJ, 0x2A, 0x99}, {SJ, 0x2A, 0x3A, 0x2A}), (Cards{SJ, 0x2A, 0x2A, 0x99}));
    EXPECT_TRUE(engine::ModuleRegistry::instance().exists("baohuang.models.core.GameLogic"));
}

// Random hands against random table plays: every hint classifies and, in
// hand order, passes the beat test, and a hint is offered exactly when some
// selection from the hand passes it. Fixed seed, so a failure reproduces.
class HintProperty : public ::testing::Test {
protected:
    // The framework builds a new fixture for each test, so both tests start from this seed
    // whichever runs first.
    std::mt19937 rng{20240611u};

    // Both bounds are included, so uniform(0, 4) == 0 holds in about one draw of five.
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    // A hand as the deal gives it, in the server's own order.
    Cards deal(int count) {
        // Three decks of 54 cards and one guard card make 163, and count must not exceed that. The
        // guard card is added outside the loop, so a hand holds it at most once.
        Cards pool;
        for (int deck = 0; deck < 3; ++deck) {
            for (int suit = 1; suit <= 4; ++suit)
                for (int v = 1; v <= 13; ++v) pool.push_back(static_cast<uint8_t>(suit * 16 + v));
            pool.push_back(SJ);
            pool.push_back(BJ);
        }
        pool.push_back(GUARD);
        std::shuffle(pool.begin(), pool.end(), rng);
        return Cards(pool.begin(), pool.begin() + count);
    }

    // A play as a seat could make it: a key, some small and big jokers beside it.
    CardTypeInfo randomTable() {
        for (;;) {
            const int key = uniform(3, 17);
            Cards play;
            // Keys 3 to 13 take their own low nibble, so 10 gives 0x4A. Ace and two need codes of
            // their own, because their logic values 14 and 15 are not their low nibbles.
            const uint8_t keyCode = key == 17   ? BJ
                                    : key == 16 ? SJ
                                    : key == 15 ? 0x32
                                    : key == 14 ? 0x31
                                                : static_cast<uint8_t>(0x40 + key);
            for (int i = uniform(1, 6); i > 0; --i) play.push_back(keyCode);
            // A joker is added only beside a lower key. A small joker beside key 16 would raise
            // the key count and not stand in, and the same goes for a big joker beside 17.
            if (key < 16)
                for (int i = uniform(0, 2); i > 0; --i) play.push_back(SJ);
            if (key < 17)
                for (int i = uniform(0, 2); i > 0; --i) play.push_back(BJ);
            // Classification must not depend on the order, so the play is shuffled before it is
            // classified.
            std::shuffle(play.begin(), play.end(), rng);
            CardTypeInfo t;
            if (GameLogic::GetCardType(play, t)) return t;
            ADD_FAILURE() << "a built play does not classify: " << hex(play);
        }
    }

    // Whether some selection of the hand passes the beat test. A play holds
    // one natural value at most (anything else is no play), and the test sees
    // only logic values, so one selection per count of each kind stands for
    // all of them.
    static bool somePlayBeats(const Cards& hand, bool freeLead, const CardTypeInfo& table) {
        // One slot per logic value from 0 to 17. Codes that are no card are left out, so they can
        // neither enter a selection nor index outside the list.
        std::vector<Cards> byValue(18);
        for (uint8_t c : hand)
            if (GameLogic::IsValidCard(c)) byValue[static_cast<size_t>(GameLogic::GetCardLogicValue(c))].push_back(c);
        const Cards& smalls = byValue[16];
        const Cards& bigs = byValue[17];
        Cards pick;
        // Value 2 is free because twos score 15, so its empty slot serves for selections made of
        // jokers alone. Two kings, one small and one big joker give 2 * 2 * 2 = 8 selections with
        // kings and 3 without.
        for (int v = 2; v <= 15; ++v) {  // 2: no natural card
            const Cards& naturals = byValue[static_cast<size_t>(v)];
            if (v != 2 && naturals.empty()) continue;
            for (size_t a = v == 2 ? 0 : 1; a <= naturals.size(); ++a)
                for (size_t s = 0; s <= smalls.size(); ++s)
                    for (size_t b = 0; b <= bigs.size(); ++b) {
                        // With no natural cards the loops also reach zero of everything, which is
                        // no play.
                        if (a + s + b == 0) continue;
                        pick.assign(naturals.begin(), naturals.begin() + static_cast<std::ptrdiff_t>(a));
                        pick.insert(pick.end(), smalls.begin(), smalls.begin() + static_cast<std::ptrdiff_t>(s));
                        pick.insert(pick.end(), bigs.begin(), bigs.begin() + static_cast<std::ptrdiff_t>(b));
                        if (GameLogic::CanBeat(pick, hand, freeLead, table)) return true;
                    }
        }
        return false;
    }

    // A failed ASSERT leaves only this function, so callers must check HasFatalFailure before they
    // go on.
    void checkHints(const Cards& hand, bool freeLead, const CardTypeInfo& table, int& offered) {
        Hints out;
        const bool ok = GameLogic::PromptOutCard(hand, table, out);
        const std::string where = hex(hand) + " vs " + ::testing::PrintToString(table);
        ASSERT_EQ(ok, !out.empty()) << where;
        // This checks both directions: a hint without a playable selection fails, and so does a
        // playable selection without a hint.
        ASSERT_EQ(ok, somePlayBeats(hand, freeLead, table)) << where;
        for (const Cards& hint : out) {
            const std::string which = where + " hint " + hex(hint);
            ASSERT_FALSE(hint.empty()) << which;
            // Cards are taken out of a copy as they are matched, so a hint that uses a code twice
            // needs two of them in the hand.
            Cards rest = hand;
            for (uint8_t c : hint) {
                const auto it = std::find(rest.begin(), rest.end(), c);
                ASSERT_NE(it, rest.end()) << "not from the hand: " << which;
                rest.erase(it);
            }
            const Cards ordered = GameLogic::OrderByHand(hint, hand);
            CardTypeInfo type;
            ASSERT_TRUE(GameLogic::GetCardType(ordered, type)) << which;
            ASSERT_TRUE(GameLogic::CanBeat(ordered, hand, freeLead, table)) << which;
            // The hint must pass in its own order as well as in hand order, since the beat test
            // treats a selection as a set.
            ASSERT_TRUE(GameLogic::CanBeat(hint, hand, freeLead, table)) << which;
        }
        offered += ok ? 1 : 0;
    }
};

TEST_F(HintProperty, HintsExactlyWhenSomePlayBeatsInDealtAndSortedOrder) {
    int offered = 0;
    int refused = 0;
    for (int round = 0; round < 10000; ++round) {
        Cards hand = deal(uniform(1, 33));
        // About one hand in fifty gets a random byte at a random place, the end included. It may
        // be no card of the game, and the hints must then neither use it nor be misled by it.
        if (uniform(0, 49) == 0) hand.insert(hand.begin() + uniform(0, int(hand.size())), uint8_t(uniform(0, 255)));
        const bool freeLead = uniform(0, 4) == 0;
        const CardTypeInfo table = freeLead ? CardTypeInfo{} : randomTable();

        // A round can raise offered by two, once per order of the hand. It counts as refused when
        // neither order produced a hint.
        const int before = offered;
        checkHints(hand, freeLead, table, offered);
        if (HasFatalFailure()) return;
        Cards sorted = hand;
        GameLogic::SortCardList(sorted);
        checkHints(sorted, freeLead, table, offered);
        if (HasFatalFailure()) return;
        refused += offered == before ? 1 : 0;
    }
    // The draw must exercise the hint paths and the refusals alike.
    EXPECT_GT(offered, 2000);
    // Without these lower bounds the test could pass on draws that reach just one of the two
    // outcomes.
    EXPECT_GT(refused, 500);
}

// Small hands against wildcard plays, where the usual hints run out of big
// jokers: the draw that showed the tip button passing a playable turn.
TEST_F(HintProperty, SmallHandsAgainstWildcardPlays) {
    int offered = 0;
    for (int round = 0; round < 20000; ++round) {
        const Cards hand = deal(uniform(2, 8));
        CardTypeInfo table = randomTable();
        // What remains are tables with one or two small jokers standing in and no big joker; a big
        // one on the table cannot be beaten and would add nothing here.
        if (table.jokerCount == 0 || table.topJoker == GameLogic::LOGIC_BIG_JOKER) continue;
        checkHints(hand, false, table, offered);
        if (HasFatalFailure()) return;
    }
    // Many rounds are skipped or have no answer, so this ensures that some hints were really
    // checked.
    EXPECT_GT(offered, 50);
}

}  // namespace
}  // namespace baohuang
