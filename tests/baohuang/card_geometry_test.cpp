/*
 * Checks the arithmetic that places cards in a row, from step limits and line counts through
 * positions and widening to hit tests, and the sorting and frame names used with it. Most tests
 * are tables of cases with the expected numbers beside them. A position is a card's centre
 * relative to the row's origin. Card numbers passed to or returned by the functions count from 1,
 * with INVALIDINDEX for none, while the returned lists are indexed from 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "baohuang/models/pkui/CardGeometry.h"

using namespace baohuang::cardgeo;
using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace {

// The rows' sheet: cards 72 x 98.
const Size kCard{72, 98};

RowShape tableRow(float maxWidth, Vec2 anchor) {
    RowShape s;
    s.maxWidth = maxWidth;
    s.maxOffsetX = 30;
    s.offsetY = 36;
    s.cardSize = kCard;
    s.anchor = anchor;
    return s;
}

}  // namespace

// A new OffsetLimits has minimum 20, maximum 60 and expand width 60, as the untouched values in
// the cases show. The limit being set gives way to the other one: a maximum of 10 becomes 20, a
// minimum of 80 becomes 60. The expand width is held to the limits when it is set, but not when
// they change, so the first case keeps 60 beside a maximum of 30.
TEST(CardGeometry, OffsetSettersKeepTheMinimumBelowTheMaximum) {
    struct Case {
        const char* what;
        void (*apply)(OffsetLimits&);
        float min, max, expanded;
    };
    const Case cases[] = {
        {"table set-up: min 30 then max 30", [](OffsetLimits& l) { l.setMinOffsetX(30), l.setMaxOffsetX(30); }, 30, 30,
         60},
        {"max below the minimum is raised", [](OffsetLimits& l) { l.setMaxOffsetX(10); }, 20, 20, 60},
        {"min above the maximum is lowered", [](OffsetLimits& l) { l.setMinOffsetX(80); }, 60, 60, 60},
        {"expand width lowered to the maximum", [](OffsetLimits& l) { l.setExpandWidth(90); }, 20, 60, 60},
        {"expand width raised to the minimum", [](OffsetLimits& l) { l.setExpandWidth(5); }, 20, 60, 20},
    };
    for (const auto& c : cases) {
        OffsetLimits l;
        c.apply(l);
        EXPECT_EQ(l.minOffsetX, c.min) << c.what;
        EXPECT_EQ(l.maxOffsetX, c.max) << c.what;
        EXPECT_EQ(l.expandedWidth, c.expanded) << c.what;
    }
}

TEST(CardGeometry, LinesFollowTheCapacityOfALine) {
    // A side row of 432 px takes floor((432 - 72) / 30) + 1 = 13 cards a line.
    struct Case {
        int n;
        float maxWidth, minOff, maxOff;
        int lines;
    };
    // Capacity uses the minimum step and the line count is rounded up: 27 cards at 13 a line need
    // 3 lines, and 33 cards on 600 with step 20 fit floor(528 / 20) + 1 = 27 a line, so 2. With a
    // step above zero, a line narrower than a card still takes one card.
    const Case cases[] = {
        {0, 432, 30, 30, 0},
        {1, 432, 30, 30, 1},
        {13, 432, 30, 30, 1},
        {14, 432, 30, 30, 2},
        {27, 432, 30, 30, 3},
        {33, 600, 20, 60, 2},
        {2, 50, 30, 30, 2},
        // A zero minimum on a line no wider than a card: no division by zero.
        {5, 72, 0, 0, 1},
        {5, 40, 0, 30, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(checkRows(c.n, c.maxWidth, kCard.width, c.minOff, c.maxOff), c.lines)
            << c.n << " cards on " << c.maxWidth;
}

TEST(CardGeometry, RowsPlaceTheirBlockByTheAnchor) {
    struct Case {
        const char* what;
        int n, lines;
        float maxWidth;
        Vec2 anchor;
        // May be shorter than the row: the case with 33 cards lists just its first two positions.
        std::vector<float> xs;
    };
    // Three cards 30 apart take 60 + 72 = 132 px. Anchor 0 puts the block's left edge on the
    // origin, so the first centre is at 72 / 2 = 36; anchor 0.5 centres the block and gives -30, 0
    // and 30.
    const Case cases[] = {
        {"own played row, centred", 3, 1, 600, {0.5f, 0.5f}, {-30, 0, 30}},
        // Right edge of the last card on the origin: 36 + 60 - 96 = 0.
        {"right side, grows leftwards", 3, 1, 432, {1, 0.5f}, {-96, -66, -36}},
        {"left side, grows rightwards", 3, 1, 432, {0, 0.5f}, {36, 66, 96}},
        {"one card centred", 1, 1, 600, {0.5f, 0.5f}, {0}},
        {"one card on the right", 1, 1, 432, {1, 0.5f}, {-36}},
        // 33 cards on 600: the step shrinks to (600 - 72) / 32 = 16.5.
        {"a full line shrinks its step", 33, 1, 600, {0, 0.5f}, {36, 52.5f}},
    };
    for (const auto& c : cases) {
        const auto places = layoutCards(c.n, c.lines, tableRow(c.maxWidth, c.anchor));
        ASSERT_EQ(places.size(), static_cast<size_t>(c.n)) << c.what;
        for (size_t k = 0; k < c.xs.size(); ++k) EXPECT_FLOAT_EQ(places[k].pos.x, c.xs[k]) << c.what << " card " << k;
        for (const auto& p : places) EXPECT_FLOAT_EQ(p.pos.y, 0) << c.what;
    }
}

TEST(CardGeometry, ASideRowOfFourteenWrapsIntoTwoLinesOfSeven) {
    const RowShape s = tableRow(432, {0, 0.5f});
    const int lines = checkRows(14, s.maxWidth, kCard.width, 30, 30);
    ASSERT_EQ(lines, 2);
    // The fourteenth card is one more than a line holds. The two lines then share the cards
    // evenly, 7 and 7, not 13 and 1.
    const auto places = layoutCards(14, lines, s);
    for (int k = 0; k < 14; ++k) {
        const auto& p = places[static_cast<size_t>(k)];
        EXPECT_EQ(p.row, k / 7);
        EXPECT_EQ(p.col, k % 7);
        EXPECT_FLOAT_EQ(p.pos.x, 36 + 30.0f * static_cast<float>(k % 7)) << k;
        // The block is centred vertically: +18 and -18.
        EXPECT_FLOAT_EQ(p.pos.y, k < 7 ? 18 : -18) << k;
    }
    // Lines going down draw later lines on top.
    EXPECT_GT(places[7].zOrder, places[6].zOrder);

    RowShape up = s;
    // UP turns the block over: the first line moves to -18 and the second to 18, and the later
    // line now lies behind the earlier one.
    up.alignMode = UP;
    const auto upPlaces = layoutCards(14, lines, up);
    EXPECT_FLOAT_EQ(upPlaces[0].pos.y, -18);
    EXPECT_FLOAT_EQ(upPlaces[7].pos.y, 18);
    EXPECT_LT(upPlaces[7].zOrder, upPlaces[6].zOrder);
}

// Three cards are widened for a tap. The last column is left out, so the three slide left: card 9
// of 10 gives 7, 8, 9, and with five to a line card 5 gives 2, 3, 4. A number beyond the row gives
// no marks.
TEST(CardGeometry, WideningMarksStayOnTheTappedLineAndOffItsLastColumn) {
    struct Case {
        const char* what;
        int index, n, perLine;
        std::vector<int> marks;
    };
    const Case cases[] = {
        {"middle of a line", 4, 10, 10, {4, 5, 6}},
        {"next to the end borrows from the left", 9, 10, 10, {7, 8, 9}},
        {"last card borrows three to its left", 10, 10, 10, {7, 8, 9}},
        {"last column of the first line borrows from the left", 5, 10, 5, {2, 3, 4}},
        {"first column of the second line", 6, 10, 5, {6, 7, 8}},
        {"outside the row", 11, 10, 10, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(expandMarks(c.index, 3, c.n, c.perLine), c.marks) << c.what;

    RowShape s = tableRow(600, {0.5f, 0.5f});
    EXPECT_FALSE(lineSqueezed(5, s, 60));  // 5 * 60 + 72 < 600: room enough already
    // Ten cards need 10 * 60 + 72 = 672, more than the 600 there is.
    EXPECT_TRUE(lineSqueezed(10, s, 60));
}

// A widened card is followed by a fixed 60 and the others share what is left, so in the first two
// cases the last card ends at the row's edge: 564 + 36 = 600. The sharing divides by the unwidened
// cards less one, which is 0 for a single such card; the step is then 0 and the cards sit at 36,
// 96 and 156.
TEST(CardGeometry, ALineWithFewerThanTwoUnwidenedCardsGetsAZeroStep) {
    const RowShape s = tableRow(600, {0, 0.5f});
    struct Case {
        const char* what;
        std::vector<bool> widened;
        std::vector<float> xs;
    };
    const Case cases[] = {
        // Plain step (600 - 72 - 2 * 60) / (4 - 2 - 1) = 408.
        {"two widened of four", {false, true, true, false}, {36, 444, 504, 564}},
        // Three widened, apart and side by side: (600 - 72 - 3 * 60) / (3 - 1) = 174.
        {"three widened of six", {false, true, false, true, true, false}, {36, 210, 270, 444, 504, 564}},
        {"one unwidened card", {true, true, false}, {36, 96, 156}},
        {"every card widened", {true, true}, {}},
    };
    for (const auto& c : cases) {
        const auto xs = expandedLineX(c.widened, s, 60);
        // With every card widened the list comes back empty, so the size is compared before the
        // positions.
        ASSERT_EQ(xs.size(), c.xs.size()) << c.what;
        for (size_t k = 0; k < xs.size(); ++k) {
            EXPECT_TRUE(std::isfinite(xs[k])) << c.what;
            EXPECT_FLOAT_EQ(xs[k], c.xs[k]) << c.what << " card " << k;
        }
    }
}

TEST(CardGeometry, HitTestPicksTheFrontMostPickableCardEdgesIncluded) {
    // Three cards 30 apart on line 0, one on line 1 below.
    std::vector<HitCard> cards = {
        {Rect(0, 0, 72, 98), 0}, {Rect(30, 0, 72, 98), 0}, {Rect(60, 0, 72, 98), 0}, {Rect(0, -36, 72, 98), 1}};
    struct Case {
        const char* what;
        Vec2 p;
        // The number of the card whose line a single-line hit must stay on; a number outside the
        // row lifts that limit.
        int anchor;
        bool singleLine;
        int hit;
    };
    // The fourth card covers y from -36 to 62, so (10, 10) lies on cards 1 and 4 while (10, 80)
    // meets card 1 alone. At (65, 80) the three cards of the top line overlap and the third wins.
    const Case cases[] = {
        {"covered part goes to the card on top", {65, 80}, INVALIDINDEX, false, 3},
        {"visible strip of the first card", {10, 80}, INVALIDINDEX, false, 1},
        {"left edge counts", {30, 80}, INVALIDINDEX, false, 2},
        {"right edge of the last card counts", {132, 98}, INVALIDINDEX, false, 3},
        {"outside every card", {140, 50}, INVALIDINDEX, false, INVALIDINDEX},
        {"the lower line's card is front-most", {10, 10}, INVALIDINDEX, false, 4},
        {"single line keeps to the anchor's line", {10, 10}, 1, true, 1},
        {"single line with no valid anchor", {10, 10}, 9, true, 4},
    };
    for (const auto& c : cases) EXPECT_EQ(hitTest(cards, c.p, c.anchor, c.singleLine), c.hit) << c.what;

    // The changes add up: without card 4 the point falls to card 1, and once that is hidden too
    // nothing is left there.
    cards[3].pickable = false;
    EXPECT_EQ(hitTest(cards, {10, 10}, INVALIDINDEX, false), 1) << "an unpickable card is skipped";
    cards[0].visible = false;
    EXPECT_EQ(hitTest(cards, {10, 10}, INVALIDINDEX, false), INVALIDINDEX) << "a hidden card is skipped";
    EXPECT_EQ(hitTest({}, {0, 0}, INVALIDINDEX, false), INVALIDINDEX);
}

TEST(CardGeometry, RangesClampToTheRow) {
    struct Case {
        int a, b, n, lo, hi;
    };
    // The ends may come in either order and are brought into 1..n: INVALIDINDEX becomes 1, and 15
    // becomes 10.
    const Case cases[] = {{3, 7, 10, 3, 7}, {7, 3, 10, 3, 7}, {INVALIDINDEX, 4, 10, 1, 4}, {2, 15, 10, 2, 10}};
    for (const auto& c : cases) EXPECT_EQ(clampRange(c.a, c.b, c.n), std::make_pair(c.lo, c.hi)) << c.a << ".." << c.b;
}

TEST(CardGeometry, FlyOutOffsetsSpreadAPlayAroundThePlayedRowOrigin) {
    struct Case {
        int count;
        float maxWidth;
        std::vector<float> offsets;
    };
    // The step is the width over the count, held between the two limits: 1200 / 3 = 400 comes down
    // to 30. Three cards start at -15 and two at 0, so such plays reach further to the right of
    // the origin than to the left.
    const Case cases[] = {
        {1, 1200, {0}},
        {2, 1200, {0, 30}},
        {3, 1200, {-15, 15, 45}},
        // 60 / 3 = 20 is below the played row's 30: raised to it.
        {3, 60, {-15, 15, 45}},
        {0, 1200, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(flyOutOffsets(c.count, c.maxWidth, 30, 30), c.offsets) << c.count;
    // Without the clamp the step is the row's width over the play.
    EXPECT_EQ(flyOutOffsets(2, 100, 20, 60), (std::vector<float>{0, 50}));
}

TEST(CardGeometry, HandKeysCountsAndSorts) {
    // An ordinary card's key is its low hex digit, whatever the suit.
    EXPECT_EQ(selectionKey(0x17), 7);
    EXPECT_EQ(selectionKey(0x5F), 2) << "big joker counts as a two";
    EXPECT_EQ(selectionKey(0x5E), 2) << "small joker counts as a two";
    EXPECT_EQ(selectionKey(0x6E), 2) << "the guard card counts as a two";

    // The length of a run stands at its last card and the places before it hold 0: two fives and a
    // three give 0, 2, 1.
    EXPECT_EQ(runCounts({0x15, 0x25, 0x13}), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(runCounts({0x15, 0x25, 0x35}), (std::vector<int>{0, 0, 3}));
    EXPECT_EQ(runCounts({0x15}), (std::vector<int>{1}));
    EXPECT_EQ(runCounts({0x12, 0x5F, 0x6E}), (std::vector<int>{0, 0, 3})) << "jokers and the guard join the twos";

    std::vector<uint8_t> hand = {0x19, 0x29, 0x1D, 0x2D, 0x3D, 0x14};
    // Sorts in place with bigger groups first: the three cards ending in D, then the two nines,
    // then the single four.
    sortCardByCount(hand);
    EXPECT_EQ(hand, (std::vector<uint8_t>{0x1D, 0x2D, 0x3D, 0x19, 0x29, 0x14}));
    // Equal sizes: the higher logic value first (two above ace above king).
    std::vector<uint8_t> singles = {0x1D, 0x12, 0x11, 0x5F, 0x6E};
    sortCardByCount(singles);
    EXPECT_EQ(singles, (std::vector<uint8_t>{0x5F, 0x6E, 0x12, 0x11, 0x1D}));

    EXPECT_FLOAT_EQ(shootOffsetStartX(3), 27);
    EXPECT_FLOAT_EQ(shootOffsetStartX(0), 0);
    // Half of 120 + 5 + 47 = 172, so 86. An empty hand gives 0 with the same widths.
    EXPECT_FLOAT_EQ(noShootOffsetStartX({0x15, 0x25, 0x16}, 120, 5, 47), (120 + 5 + 47) / 2.0f);
    EXPECT_FLOAT_EQ(noShootOffsetStartX({}, 120, 5, 47), 0);
}

TEST(CardGeometry, FrameNamesComeFromTheSheetPath) {
    // The prefix is the sheet's path without its extension; the frame names then use it like a
    // folder.
    const std::string prefix = prefixOfSheet("baohuang/images/card/card-52803.png");
    EXPECT_EQ(prefix, "baohuang/images/card/card-52803");
    EXPECT_EQ(blankFrame(prefix), "baohuang/images/card/card-52803/poke.png");
    // The value is written as two lowercase hex digits: 110 is 0x6E and gives card_6e. Both 0 and
    // 255 lead to card_00.
    EXPECT_EQ(faceFrame(prefix, 110), "baohuang/images/card/card-52803/card_6e.png");
    EXPECT_EQ(faceFrame(prefix, 0x1A), "baohuang/images/card/card-52803/card_1a.png");
    EXPECT_EQ(faceFrame(prefix, 0), "baohuang/images/card/card-52803/card_00.png");
    EXPECT_EQ(faceFrame(prefix, 255), "baohuang/images/card/card-52803/card_00.png");
    // Too short to hold an extension, so the prefix is empty.
    EXPECT_EQ(prefixOfSheet("a"), "");
}
