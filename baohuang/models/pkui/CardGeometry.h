#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Types.h"

// The arithmetic of the card rows, kept apart from the sprites so that every
// rule can be checked by a table: steps and their limits, lines, positions,
// widening, hit tests, the fly-out of a play and the hand's sorts.
namespace baohuang::cardgeo {

constexpr int INVALIDINDEX = -1;

// AlignMode of a row: UP puts later lines above, DOWN below.
enum AlignMode : int { UP = 0, DOWN = 1 };

// The step limits of a row; each setter keeps min <= max the way the rows do.
struct OffsetLimits {
    float maxOffsetX = 60;
    float minOffsetX = 20;
    float expandedWidth = 60;

    void setMaxOffsetX(float v);
    void setMinOffsetX(float v);
    void setExpandWidth(float v);
};

// Lines needed for n cards of width cardWidth on a line maxWidth wide.
int checkRows(int n, float maxWidth, float cardWidth, float minOffsetX, float maxOffsetX);

struct RowShape {
    float maxWidth = 0;
    float maxOffsetX = 60;
    float offsetY = 100;
    engine::Size cardSize;
    engine::Vec2 anchor{0.5f, 0.5f};
    int alignMode = DOWN;
};

struct CardPlace {
    engine::Vec2 pos;  // the card's centre, in row coordinates
    int zOrder = 0;
    int row = 0;
    int col = 0;
};

// Where n cards go on `lines` lines (lines from checkRows).
std::vector<CardPlace> layoutCards(int n, int lines, const RowShape& shape);

// Cards per line for n cards on `lines` lines.
inline int cardsPerLine(int n, int lines) {
    return lines <= 0 ? 0 : (n + lines - 1) / lines;
}

// Whether a line of perLine cards is squeezed enough for widening to help.
bool lineSqueezed(int perLine, const RowShape& shape, float expandedWidth);

// The widened marks around card `index` (1-based) of a row of n cards laid
// out perLine to a line: the positions (1-based, ascending) to widen.
std::vector<int> expandMarks(int index, int count, int n, int perLine);

// The x of each card of a line of m cards of which `widened` flags the ones
// followed by a widened gap. A line with fewer than two unwidened cards has
// no room to share out, so its normal step is 0.
std::vector<float> expandedLineX(const std::vector<bool>& widened, const RowShape& shape, float expandedWidth);

// One card as the hit test sees it.
struct HitCard {
    engine::Rect box;  // bounding box in row coordinates
    int row = 0;
    bool pickable = true;
    bool visible = true;
};

// The 1-based position of the front-most card containing p (edges included),
// or INVALIDINDEX. With singleLine on and a valid anchorIndex, only the
// anchor card's line counts.
int hitTest(const std::vector<HitCard>& cards, const engine::Vec2& p, int anchorIndex, bool singleLine);

// The range rule: lo = min, hi = max; an INVALIDINDEX lo becomes 1, a hi past
// the end becomes n.
std::pair<int, int> clampRange(int a, int b, int n);

// The x offsets of the copies of a play of `count` cards flying into a played
// row, given this row's width and the played row's step limits.
std::vector<float> flyOutOffsets(int count, float maxWidth, float outMinOffsetX, float outMaxOffsetX);

// Selection key of the hand variant: the face value, where both jokers and
// the guard card count as a two.
int selectionKey(uint8_t code);

// Half the width the raised cards of the hand take beyond a same-value run.
float shootOffsetStartX(int raisedCount);
// Half the width the row measures along its cards: w for the first, then
// sameDis or diffDis by whether a card's face value equals the one before.
float noShootOffsetStartX(const std::vector<uint8_t>& codes, float cardWidth, float sameDis, float diffDis);

// Groups of equal logic value, largest group first, equal sizes highest
// value first; each group keeps list order.
void sortCardByCount(std::vector<uint8_t>& codes);

// The lengths of the runs of neighbouring cards with one selection key, put
// at the run's last card (0 elsewhere).
std::vector<int> runCounts(const std::vector<uint8_t>& codes);

// The frame names of a sheet: prefix from a ".png" path, and the blank and
// face frames under it. CARD_NULL and CARD_INVALID show the face of 0.
std::string prefixOfSheet(const std::string& pngPath);
std::string blankFrame(const std::string& prefix);
std::string faceFrame(const std::string& prefix, int code);

}  // namespace baohuang::cardgeo
