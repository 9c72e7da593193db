/*
 * Checks the hand model, which sorts a flat card list into groups by rank and addresses cards by
 * one-based positions counted through the groups. Building the model fixes those positions, the
 * lookups translate between codes and positions, and a removal shifts the positions behind it. Two
 * caches derived from the hand are dropped when it changes. Further tests cover the debug log, the
 * shared instance and cloning.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <vector>

#include "baohuang/Loader.h"
#include "baohuang/models/DebugLog.h"
#include "baohuang/views/CardViewExLogic.h"
#include "engine/base/Clone.h"
#include "engine/base/Log.h"
#include "support/LevelCards.h"

namespace baohuang {
namespace {

using namespace levelcards;
using Groups = CardViewExLogic::Groups;

CardViewExLogic handOf(const Cards& cards, int level = 2) {
    CardViewExLogic m;
    m.normalise(cards, level);
    return m;
}

TEST(HandModel, GroupsByRankKeyHighestFirstKeepingListOrder) {
    // Three of diamonds, two of spades, guard card, ace of hearts, small joker, three of spades.
    const auto m = handOf({19, 66, 110, 49, 94, 67});
    // The guard card and the small joker share a rank key, so they form one group. Inside a group
    // the cards keep the order of the input list.
    EXPECT_EQ(m.cardDatas, (Groups{{110, 94}, {66}, {49}, {19, 67}}));
    EXPECT_EQ(m.getCardSize(), 6);
    // Positions run on through the groups as 110, 94, 66, 49, 19, 67, so 2 is still in the first
    // group and 6 is the last card. Both 0 and 7 lie outside and give no value.
    EXPECT_EQ(m.getByidx(2), std::optional<uint8_t>(94));
    EXPECT_EQ(m.getByidx(6), std::optional<uint8_t>(67));
    EXPECT_EQ(m.getByidx(7), std::nullopt);
    EXPECT_EQ(m.getByidx(0), std::nullopt);

    // Without jokers the twos lead, above the aces; another level moves its rank up.
    EXPECT_EQ(handOf({D(1), D(13), C(2), D(3)}).cardDatas, (Groups{{C(2)}, {D(1)}, {D(13)}, {D(3)}}));
    EXPECT_EQ(handOf({D(1), D(9), C(2), D(13)}, 9).cardDatas, (Groups{{D(9)}, {D(1)}, {D(13)}, {C(2)}}));
    EXPECT_TRUE(handOf({}).cardDatas.empty());
}

TEST(HandModel, RankKeys) {
    struct Row {
        int code, level, key;
    } rows[] = {{D(3), 2, 3}, {D(13), 2, 13}, {D(1), 2, 17}, {S(2), 2, 18}, {SJ, 2, 30},
                {BJ, 2, 31},  {GUARD, 2, 30}, {D(7), 7, 23}, {D(2), 7, 2}};
    // The card of the current level scores its rank plus 16: a two at level 2 gives 18, a seven at
    // level 7 gives 23. That lifts it above the ace at 17 but leaves it below the jokers, while a
    // two at level 7 is back to 2.
    for (const auto& r : rows) EXPECT_EQ(CardViewExLogic::rankKey(r.code, r.level), r.key) << r.code;
}

TEST(HandModel, CardsIndicesMatchEachCodeOnceLowestFirst) {
    const auto m = handOf({C(7), D(5), C(7), C(7)});  // groups [C7 C7 C7] [D5]
    EXPECT_EQ(m.getCardsIndices({C(7), C(7)}), (Indices{1, 2}));
    // Results follow the order of the request, not of the hand. The nine is not held and the
    // fourth seven has no card left to match, so both are skipped without a placeholder.
    EXPECT_EQ(m.getCardsIndices({D(5), C(7), S(9), C(7), C(7), C(7)}), (Indices{4, 1, 2, 3}));
    EXPECT_TRUE(m.getCardsIndices({}).empty());
}

TEST(HandModel, RemovalsByIndexLeaveTheCallersListAndIgnoreOutOfRange) {
    auto m = handOf({D(3), D(5), C(5), D(9), S(1)});  // [A] [9] [5 5] [3]
    // The positions refer to the hand before the call: 5 is the three, 1 the ace, 3 the first
    // five. The repeated 3 must not take the second five as well, and 40 and 0 are logged and
    // skipped.
    const Indices asked{5, 1, 3, 40, 0, 3};
    Indices callers = asked;
    engine::LogCapture log;
    m.rmByIndices(callers);
    EXPECT_EQ(callers, asked);
    EXPECT_EQ(m.cardDatas, (Groups{{D(9)}, {C(5)}}));
    EXPECT_TRUE(log.contains("index 40"));
    EXPECT_TRUE(log.contains("index 0"));

    m.rmByIdx(9);
    EXPECT_EQ(m.getCardSize(), 2);
    // Removing the last card of a group removes the group too, so no empty group stays behind.
    m.rmByIdx(1);
    EXPECT_EQ(m.cardDatas, (Groups{{C(5)}}));
    m.rmByIndices({});
    EXPECT_EQ(m.getCardSize(), 1);
}

TEST(HandModel, RemovalsByCode) {
    auto m = handOf({D(5), C(5), D(5), D(9)});  // [9] [5 5 5]
    // One copy is removed per listed code, so the second D(5) stays. The ace is not held and is
    // ignored.
    m.rmByCards({D(5), S(1), D(9)});
    EXPECT_EQ(m.cardDatas, (Groups{{C(5), D(5)}}));
    m.rmByCard(C(5));
    m.rmByCard(D(5));
    EXPECT_TRUE(m.cardDatas.empty());
}

TEST(HandModel, VerticalAndHorizontalHits) {
    const auto m = handOf({D(3), D(5), C(5), D(9), S(5), S(1)});  // [A] [9] [5 5 5] [3]
    const Indices asked{6, 4, 3};
    // Each position is widened to its whole group, and a group hit twice is returned once. The
    // result runs in hand order whatever the order of the request.
    EXPECT_EQ(m.getVerticalHits(asked), (std::vector<Indices>{{3, 4, 5}, {6}}));
    EXPECT_EQ(asked, (Indices{6, 4, 3}));
    EXPECT_EQ(m.getVerticalHits({1, 99}), (std::vector<Indices>{{1}}));
    EXPECT_TRUE(m.getVerticalHits({}).empty());

    // Up to three neighbours on each side, nearest first, counted by position and not by group: 6
    // has 5, 4, 3 before it and leaves out 2 and 1. Fewer are returned at either end of the hand.
    struct Row {
        int k;
        Indices before, after;
    } rows[] = {{1, {}, {2, 3, 4}}, {4, {3, 2, 1}, {5, 6}}, {6, {5, 4, 3}, {}}, {2, {1}, {3, 4, 5}}};
    for (const auto& r : rows) {
        auto hits = m.getHorizontalHits({r.k});
        ASSERT_TRUE(hits) << r.k;
        EXPECT_EQ(hits->first, r.before) << r.k;
        EXPECT_EQ(hits->second, r.after) << r.k;
    }
    // The lookup needs exactly one position; two or none give no result.
    EXPECT_FALSE(m.getHorizontalHits({1, 2}));
    EXPECT_FALSE(m.getHorizontalHits({}));
}

TEST(HandModel, WildcardLookups) {
    // Level 2: the two of hearts (50) is the wildcard. Groups: [50 D2 50] [D5].
    const auto m = handOf({w, D(2), D(5), w});
    EXPECT_EQ(m.suitsAll(2, {}), (Indices{1, 3}));
    EXPECT_EQ(m.suitsAll(2, {1}), (Indices{3}));
    EXPECT_TRUE(m.suitsAll(5, {}).empty());
    // The result keeps the order of the candidates, so 3 comes before 1. The second and the fourth
    // argument both exclude positions.
    EXPECT_EQ(m.suits({4, 3, 2, 1}, {}, 2, {}), (Indices{3, 1}));
    EXPECT_EQ(m.suits({4, 3, 2, 1}, {3}, 2, {}), (Indices{1}));
    EXPECT_EQ(m.suits({4, 3, 2, 1}, {}, 2, {1}), (Indices{3}));
}

TEST(HandModel, EveryRebuildOrRemovalDropsTheCaches) {
    auto m = handOf({S(1), S(13), S(12), S(11), S(10), D(3)});
    m.nextThs(2);
    m.preHint(Cards{}, 2, 0);
    ASSERT_TRUE(m.thsDatas && m.hintDatas);
    m.rmByIdx(6);
    EXPECT_FALSE(m.thsDatas);
    EXPECT_FALSE(m.hintDatas);
    // Both caches are filled again, otherwise the checks after normalise would pass on caches that
    // the removal had already emptied.
    m.nextThs(2);
    m.preHint(Cards{}, 2, 0);
    m.normalise({D(4)}, 2);
    EXPECT_FALSE(m.thsDatas);
    EXPECT_FALSE(m.hintDatas);
}

TEST(HandModel, HandContentsReachTheLogOnlyAtDebugLevel) {
    auto m = handOf({D(3), D(5), C(5)});
    setDebugLogging(false);
    {
        engine::LogCapture log;
        m.dumpInfo();
        // Position 1 is D(5), which leaves C(5) and D(3) for the calls below.
        m.rmByIndices({1});
        m.preHint(Cards{}, 2, 0);
        m.arrange({1, 2}, 2);
        EXPECT_TRUE(log.lines().empty());
    }
    setDebugLogging(true);
    {
        engine::LogCapture log;
        m.dumpInfo();
        EXPECT_TRUE(log.contains("[19,37]"));  // D3, C5 after arranging
    }
    // The switch outlives this test, so it is turned off again for those that follow.
    setDebugLogging(false);
}

TEST(HandModel, OneModelPerTableVisit) {
    // Starts without an instance that an earlier test may have left behind.
    vesk().release();
    CardViewExLogic& first = CardViewExLogic::instance();
    first.normalise({D(3)}, 2);
    EXPECT_EQ(&CardViewExLogic::instance(), &first);
    EXPECT_EQ(vesk().require<CardViewExLogic>("baohuang.views.CardViewExLogic").get(), &first);
    vesk().release();
    EXPECT_TRUE(CardViewExLogic::instance().cardDatas.empty());
    vesk().release();
}

TEST(HandModel, CloneCopiesTheModelApart) {
    auto m = handOf({D(3), D(5), C(5)});
    m.preHint(Cards{}, 2, 0);
    CardViewExLogic copy = engine::clone(m);
    EXPECT_EQ(copy.cardDatas, m.cardDatas);
    EXPECT_EQ(copy.hintDatas, m.hintDatas);
    // The removal drops the copy's own caches and card; the source must keep all three cards and
    // its hints.
    copy.rmByIdx(1);
    EXPECT_EQ(m.getCardSize(), 3);
    EXPECT_TRUE(m.hintDatas);
}

}  // namespace
}  // namespace baohuang
