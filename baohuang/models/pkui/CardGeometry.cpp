/*
 * Computes where cards go, which card a point hits and how codes are grouped for display, as plain
 * functions on numbers and lists that touch no view. A row count from checkRows can feed
 * layoutCards; when a line is too tight, expandMarks chooses the cards to widen and expandedLineX
 * places that line again. Card indexes passed in and out are 1-based, whereas rows and columns
 * count from 0.
 */
#include "baohuang/models/pkui/CardGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "baohuang/models/core/GameLogic.h"
#include "baohuang/models/pkui/CardDef.h"

namespace baohuang::cardgeo {

// Each setter stops at the other limit so that the minimum never passes the maximum, which makes
// call order matter: going from 10..20 to 30..40, setting the minimum first stops it at 20, so
// raise the maximum first.
void OffsetLimits::setMaxOffsetX(float v) {
    maxOffsetX = std::max(v, minOffsetX);
}

void OffsetLimits::setMinOffsetX(float v) {
    minOffsetX = std::min(v, maxOffsetX);
}

// Clamped against the limits of this moment; moving a limit later does not adjust the stored
// width.
void OffsetLimits::setExpandWidth(float v) {
    expandedWidth = std::max(std::min(v, maxOffsetX), minOffsetX);
}

// The last card of a line shows its full width, hence the room excludes one card and the count
// adds one. For 10 cards, width 500, card 100 and offsets 50..80, the step 44.4 rises to 50, a
// line holds 400 / 50 + 1 = 9, and the result is 2 rows.
int checkRows(int n, float maxWidth, float cardWidth, float minOffsetX, float maxOffsetX) {
    if (n <= 0) return 0;
    if (n == 1) return 1;
    const float room = maxWidth - cardWidth;
    float step = room / static_cast<float>(n - 1);
    step = std::min(std::max(step, minOffsetX), maxOffsetX);
    // A zero step (a zero minimum on a line no wider than a card) stacks every
    // card on one line; a line narrower than a card still holds one card.
    if (step <= 0) return 1;
    const int perLine = std::max(1, static_cast<int>(std::floor(room / step)) + 1);
    return (n + perLine - 1) / perLine;
}

std::vector<CardPlace> layoutCards(int n, int lines, const RowShape& s) {
    std::vector<CardPlace> out;
    if (n <= 0 || lines <= 0) return out;
    const float w = s.cardSize.width, h = s.cardSize.height;
    const int P = cardsPerLine(n, lines);
    const float ax = s.anchor.x, ay = s.anchor.y;
    float step = 0, x0 = w * (0.5f - ax);
    if (P > 1) {
        step = std::min((s.maxWidth - w) / static_cast<float>(P - 1), s.maxOffsetX);
        // With anchor 0.5 a full line is centred on 0. A shorter last line starts at the same x
        // instead of being centred by itself.
        x0 = -step * static_cast<float>(P - 1) * ax + w * (0.5f - ax);
    }
    const float d = s.alignMode == UP ? 1.0f : -1.0f;
    const float y0 = -s.offsetY * static_cast<float>(lines - 1) * (1 - ay) * d + h * (0.5f - ay);
    out.reserve(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        const int r = k / P, c = k - r * P;
        CardPlace p;
        p.pos = engine::Vec2(x0 + static_cast<float>(c) * step, y0 + static_cast<float>(r) * s.offsetY * d);
        // Within a row later cards lie in front. Rows are 100 apart, so they stay separate in
        // depth while a line has at most 100 cards; with UP, higher rows go behind.
        p.zOrder = static_cast<int>(-100 * r * d) + c;
        p.row = r;
        p.col = c;
        out.push_back(p);
    }
    return out;
}

// An exact fit counts as squeezed: 10 cards at 40 plus a card of 100 is squeezed at width 500 but
// not at 501.
bool lineSqueezed(int perLine, const RowShape& s, float expandedWidth) {
    return !(static_cast<float>(perLine) * expandedWidth + s.cardSize.width < s.maxWidth);
}

// Marks run right from index, and any shortfall is made up on the left within the same line. With
// n and perLine 10, index 9 and count 3, only 9 qualifies at first, then 8 and 7 are added, giving
// {7, 8, 9}. Fewer come back when the line runs out.
std::vector<int> expandMarks(int index, int count, int n, int perLine) {
    std::vector<int> marks;
    if (perLine <= 0 || index < 1 || index > n) return marks;
    const int r = (index - 1) / perLine;
    auto onLine = [&](int i) { return i >= 1 && i <= n && (i - 1) / perLine == r; };
    auto col = [&](int i) { return (i - 1) - r * perLine; };
    for (int i = index; i < index + count; ++i)
        if (onLine(i) && col(i) != perLine - 1) marks.push_back(i);
    const int missing = count - static_cast<int>(marks.size());
    for (int i = index - 1; i >= index - missing; --i)
        if (onLine(i) && col(i) != 0) marks.push_back(i);
    std::sort(marks.begin(), marks.end());
    return marks;
}

// Plain cards share the width the widened ones leave. For 5 cards with the second widened to 130,
// width 500, card 100 and anchor 0.5, the step is (400 - 130) / 3 = 90 and x runs -200, -110, 20,
// 110, 200. The line ends exactly at its width only if its last card is plain.
std::vector<float> expandedLineX(const std::vector<bool>& widened, const RowShape& s, float expandedWidth) {
    const int m = static_cast<int>(widened.size());
    const int marked = static_cast<int>(std::count(widened.begin(), widened.end(), true));
    std::vector<float> xs;
    if (m - marked <= 0) return xs;
    const float w = s.cardSize.width, ax = s.anchor.x;
    const int plain = m - marked;
    const float step =
        plain < 2 ? 0.0f
                  : (s.maxWidth - w - static_cast<float>(marked) * expandedWidth) / static_cast<float>(plain - 1);
    float x = -(s.maxWidth - w) * ax + w * (0.5f - ax);
    xs.reserve(static_cast<size_t>(m));
    for (int i = 0; i < m; ++i) {
        xs.push_back(x);
        x += widened[static_cast<size_t>(i)] ? expandedWidth : step;
    }
    return xs;
}

int hitTest(const std::vector<HitCard>& cards, const engine::Vec2& p, int anchorIndex, bool singleLine) {
    const int n = static_cast<int>(cards.size());
    const bool anchored = singleLine && anchorIndex >= 1 && anchorIndex <= n;
    const int anchorRow = anchored ? cards[static_cast<size_t>(anchorIndex - 1)].row : 0;
    // Goes backwards because later cards of a row overlap earlier ones, so the card in front wins.
    for (int i = n; i >= 1; --i) {
        const HitCard& c = cards[static_cast<size_t>(i - 1)];
        if (anchored && c.row != anchorRow) continue;
        if (!c.pickable || !c.visible) continue;
        const engine::Rect& b = c.box;
        if (p.x >= b.origin.x && p.x <= b.origin.x + b.size.width && p.y >= b.origin.y &&
            p.y <= b.origin.y + b.size.height)
            return i;
    }
    return INVALIDINDEX;
}

// Only the upper end is capped at n: (7, 3) with n = 5 gives {3, 5}, but (7, 7) gives {7, 5},
// which an ascending loop does not enter.
std::pair<int, int> clampRange(int a, int b, int n) {
    int lo = std::min(a, b), hi = std::max(a, b);
    if (lo == INVALIDINDEX) lo = 1;
    if (hi > n) hi = n;
    return {lo, hi};
}

std::vector<float> flyOutOffsets(int count, float maxWidth, float outMinOffsetX, float outMaxOffsetX) {
    std::vector<float> out;
    if (count <= 0) return out;
    if (count == 1) return {0.0f};
    float step = maxWidth / static_cast<float>(count);
    step = std::max(std::min(step, outMaxOffsetX), outMinOffsetX);
    // Four cards at step 30 get -30, 0, 30, 60.
    for (int k = 1; k <= count; ++k) out.push_back(step * (static_cast<float>(k) - static_cast<float>(count) / 2.0f));
    return out;
}

// Values from VALUE_BJOKE up share the key of VALUE_2, so runCounts joins them with adjacent twos.
int selectionKey(uint8_t code) {
    const int v = CardDef::value(code);
    return v >= CardDef::VALUE_BJOKE ? CardDef::VALUE_2 : v;
}

float shootOffsetStartX(int raisedCount) {
    return raisedCount <= 0 ? 0.0f : static_cast<float>(raisedCount - 1) * 13.5f;
}

float noShootOffsetStartX(const std::vector<uint8_t>& codes, float cardWidth, float sameDis, float diffDis) {
    if (codes.empty()) return 0;
    float width = cardWidth;
    for (size_t i = 1; i < codes.size(); ++i)
        width += CardDef::value(codes[i]) == CardDef::value(codes[i - 1]) ? sameDis : diffDis;
    return width / 2;
}

// Larger groups come first, then higher logic values: 3, 9, 3, K becomes 3, 3, K, 9. Cards within
// a group keep their order.
void sortCardByCount(std::vector<uint8_t>& codes) {
    std::map<int, std::vector<uint8_t>> groups;
    for (uint8_t c : codes) groups[GameLogic::GetCardLogicValue(c)].push_back(c);
    std::vector<std::pair<int, std::vector<uint8_t>>> ordered(groups.begin(), groups.end());
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
        if (a.second.size() != b.second.size()) return a.second.size() > b.second.size();
        return a.first > b.first;
    });
    codes.clear();
    for (const auto& g : ordered) codes.insert(codes.end(), g.second.begin(), g.second.end());
}

std::vector<int> runCounts(const std::vector<uint8_t>& codes) {
    std::vector<int> out(codes.size(), 0);
    size_t start = 0;
    for (size_t i = 1; i <= codes.size(); ++i) {
        // The end test comes first so that it closes the last run without reading past the list.
        // Keys 5, 5, 5, 8 give 0, 0, 3, 1: the count sits on the last card of each run.
        if (i == codes.size() || selectionKey(codes[i]) != selectionKey(codes[start])) {
            out[i - 1] = static_cast<int>(i - start);
            start = i;
        }
    }
    return out;
}

// Drops the last four characters without checking that they are an extension.
std::string prefixOfSheet(const std::string& pngPath) {
    return pngPath.size() < 4 ? std::string() : pngPath.substr(0, pngPath.size() - 4);
}

std::string blankFrame(const std::string& prefix) {
    return prefix + "/poke.png";
}

std::string faceFrame(const std::string& prefix, int code) {
    // Codes without a face use card_00.png; the limit of 255 also keeps the hex text to two
    // digits, as in 94 giving card_5e.png.
    if (code == CardDef::CARD_NULL || code == CardDef::CARD_INVALID || code < 0 || code > 255) code = 0;
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02x", code);
    return prefix + "/card_" + hex + ".png";
}

}  // namespace baohuang::cardgeo
