// The goods' motifs: a drawing function per motif name.

#include <string>

#include "tools/artgen/Drawing.h"

namespace artgen {

namespace {

// Where a motif is drawn: the canvas size, its centre and a hundredth of its
// shorter side.
struct MotifFrame {
    // The order of the fields is part of the contract: the motif functions unpack the struct by
    // position and drawMotif fills it by position. All six are floats, so the compiler accepts a
    // swapped pair without a word. On a 200 by 120 canvas m is 120, cx 100, cy 60 and u 1.2.
    float W, H, m, cx, cy, u;
};

// Offsets are written in hundredths of the shorter side from the centre, so the shape scales with
// the canvas. Later calls paint over earlier ones, here and in the other motifs, so their order
// decides what stays visible.
void motifHorn(Canvas& c, const MotifFrame& f, const std::string&) {
    const auto [W, H, m, cx, cy, u] = f;
    // The cone widens from 20u at its left end to 64u at its right.
    c.polygon({{cx - 30 * u, cy - 10 * u}, {cx + 18 * u, cy - 32 * u}, {cx + 18 * u, cy + 32 * u}, {cx - 30 * u, cy + 10 * u}},
              kRed);
    // roundRect takes whole pixels, so the casts drop the fraction. On a 96 px canvas cx is 48 and
    // u is 0.96, which puts the left edge at 48 - 36.48 = 11.52, drawn at 11. The piece spans -38u
    // to -26u and so hides the cone's narrow edge at -30u.
    c.roundRect(static_cast<int>(cx - 38 * u), static_cast<int>(cy - 12 * u), static_cast<int>(12 * u),
                static_cast<int>(24 * u), static_cast<int>(3 * u), kGoldDeep, kGoldDeep);
    // The ellipse has the same half height as the cone's wide end, 32u, and hides that straight
    // edge.
    c.ellipse(cx + 20 * u, cy, 6 * u, 32 * u, kGold);
    c.roundRect(static_cast<int>(cx - 26 * u), static_cast<int>(cy + 8 * u), static_cast<int>(10 * u),
                static_cast<int>(22 * u), static_cast<int>(3 * u), shade(kRed, 0.7f), shade(kRed, 0.7f));
}

void motifRename(Canvas& c, const MotifFrame& f, const std::string&) {
    const auto [W, H, m, cx, cy, u] = f;
    c.roundRect(static_cast<int>(cx - 32 * u), static_cast<int>(cy - 22 * u), static_cast<int>(64 * u),
                static_cast<int>(44 * u), static_cast<int>(6 * u), Rgba{60, 120, 200, 255}, Rgba{36, 80, 150, 255});
    // The corner radius of 2 is in pixels and does not scale with u, unlike the plate's 6u.
    c.roundRect(static_cast<int>(cx - 24 * u), static_cast<int>(cy - 8 * u), static_cast<int>(34 * u),
                static_cast<int>(6 * u), 2, kCream, kCream);
    c.roundRect(static_cast<int>(cx - 24 * u), static_cast<int>(cy + 4 * u), static_cast<int>(24 * u),
                static_cast<int>(6 * u), 2, kCream, kCream);
    // Drawn last because it crosses the plate's right edge, which lies at +32u.
    c.polygon({{cx + 14 * u, cy + 18 * u}, {cx + 36 * u, cy - 8 * u}, {cx + 42 * u, cy - 2 * u}, {cx + 20 * u, cy + 24 * u}},
              kGold);
}

void motifFrame(Canvas& c, const MotifFrame& f, const std::string& motif) {
    const auto [W, H, m, cx, cy, u] = f;
    // Only the exact name "frame-gold" selects gold; another name routed here from kMotifs gets
    // the green pair.
    const bool gold = motif == "frame-gold";
    const Rgba a = gold ? kGold : Rgba{90, 190, 140, 255}, b = gold ? kGoldDeep : Rgba{30, 110, 80, 255};
    c.circle(cx, cy, 38 * u, b);
    // Three discs laid on each other leave a band from 33u to 38u in the dark colour and one from
    // 26u to 33u in the light one. The innermost disc repeats the cream of drawMotif's ground, so
    // the frame looks open; change the two together.
    c.circle(cx, cy, 33 * u, a);
    c.circle(cx, cy, 26 * u, Rgba{255, 250, 236, 255});
    for (int i = 0; i < 8; ++i) {
        // The step is a quarter of pi, so eight dots close the circle. Their orbit of 35.5u is the
        // middle of the dark band, and at 3.5u radius they overlap it by 1u on both sides.
        const float t = i * 0.785398f;
        c.circle(cx + 35.5f * u * std::cos(t), cy + 35.5f * u * std::sin(t), 3.5f * u, Rgba{255, 255, 255, 200});
    }
    // The 48u box is centred, and a circle inscribed in it has a radius of 24u, inside the 26u
    // opening. The 7 stands where drawImage passes a seed made from the path; being constant, it
    // gives both frames the same face.
    drawFaceArt(c, cx - 24 * u, cy - 24 * u, 48 * u, 7, false);
}

void motifStars(Canvas& c, const MotifFrame& f, const std::string&) {
    const auto [W, H, m, cx, cy, u] = f;
    c.circle(cx, cy, 38 * u, kNight);
    star(c, cx - 10 * u, cy - 8 * u, 14 * u, kGold);
    star(c, cx + 16 * u, cy + 12 * u, 8 * u, Rgba{255, 240, 180, 255});
    star(c, cx + 14 * u, cy - 18 * u, 5 * u, Rgba{255, 255, 255, 255});
    c.circle(cx - 18 * u, cy + 18 * u, 3 * u, Rgba{255, 255, 255, 255});
}

void motifFlower(Canvas& c, const MotifFrame& f, const std::string&) {
    const auto [W, H, m, cx, cy, u] = f;
    // The stem starts at the centre, before the petals are drawn, so that they hide its upper end.
    c.roundRect(static_cast<int>(cx - 2 * u), static_cast<int>(cy), static_cast<int>(4 * u), static_cast<int>(36 * u),
                1, Rgba{40, 130, 60, 255}, Rgba{40, 130, 60, 255});
    c.ellipse(cx + 10 * u, cy + 20 * u, 10 * u, 4 * u, Rgba{60, 160, 80, 255});
    for (int i = 0; i < 6; ++i) {
        // The step is a third of pi, which gives six petals around a point 10u above the centre.
        // Neighbouring petal centres are 14u apart and the radius is 11u, so the petals overlap
        // without gaps.
        const float t = i * 1.0471976f;
        c.circle(cx + 14 * u * std::cos(t), cy - 10 * u + 14 * u * std::sin(t), 11 * u, Rgba{230, 70, 110, 255});
    }
    // The petals reach inward to 3u from the flower's middle; this 9u disc closes the hole they
    // leave.
    c.circle(cx, cy - 10 * u, 9 * u, kGold);
}

void motifGift(Canvas& c, const MotifFrame& f, const std::string&) {
    const auto [W, H, m, cx, cy, u] = f;
    c.roundRect(static_cast<int>(cx - 30 * u), static_cast<int>(cy - 14 * u), static_cast<int>(60 * u),
                static_cast<int>(44 * u), static_cast<int>(4 * u), kRed, shade(kRed, 0.75f));
    // The lid overhangs the box by 4u at either side and overlaps its top by 4u, since the box
    // begins at -14u and the lid ends at -10u.
    c.roundRect(static_cast<int>(cx - 34 * u), static_cast<int>(cy - 24 * u), static_cast<int>(68 * u),
                static_cast<int>(14 * u), static_cast<int>(3 * u), shade(kRed, 1.15f), kRed);
    // The ribbon runs from the lid's top at -24u to the box's bottom at +30u, hence 54u, and has
    // to follow both. The bow's loops below rest on that same top: -30u plus their half height of
    // 6u.
    c.roundRect(static_cast<int>(cx - 5 * u), static_cast<int>(cy - 24 * u), static_cast<int>(10 * u),
                static_cast<int>(54 * u), 1, kGold, kGoldDeep);
    c.ellipse(cx - 11 * u, cy - 30 * u, 10 * u, 6 * u, kGold);
    c.ellipse(cx + 11 * u, cy - 30 * u, 10 * u, 6 * u, kGold);
}

void motifCoins(Canvas& c, const MotifFrame& f, const std::string& motif) {
    const auto [W, H, m, cx, cy, u] = f;
    // The rings and the sign are fractions of r, so the coins keep their proportions at different
    // sizes. With r = 26 the discs have radii of 26, 22.36 and 15.6, and the sign's size is 23
    // after the cast.
    auto coin = [&](float x, float y, float r) {
        c.circle(x, y, r, kGoldDeep);
        c.circle(x, y, r * 0.86f, kGold);
        c.circle(x, y, r * 0.6f, shade(kGold, 0.9f));
        c.text("金", x, y, static_cast<int>(r * 0.9f), kGoldDeep);
    };
    // "coins" adds two smaller coins, drawn first so that the large one, shared with "coin", lies
    // in front of them.
    if (motif == "coins") {
        coin(cx - 14 * u, cy + 10 * u, 20 * u);
        coin(cx + 16 * u, cy + 6 * u, 20 * u);
    }
    coin(cx, cy - 8 * u, 26 * u);
}

void motifDiamond(Canvas& c, const MotifFrame& f, const std::string&) {
    const auto [W, H, m, cx, cy, u] = f;
    c.polygon({{cx - 30 * u, cy - 10 * u}, {cx - 16 * u, cy - 26 * u}, {cx + 16 * u, cy - 26 * u}, {cx + 30 * u, cy - 10 * u},
               {cx, cy + 30 * u}},
              Rgba{70, 170, 230, 255});
    // The facets share the line at -10u and the tip at +30u with the outline. This one repaints
    // everything below that line, leaving the outline's colour only on the upper part; the next
    // one lightens the middle.
    c.polygon({{cx - 30 * u, cy - 10 * u}, {cx + 30 * u, cy - 10 * u}, {cx, cy + 30 * u}}, Rgba{40, 120, 200, 255});
    c.polygon({{cx - 12 * u, cy - 10 * u}, {cx + 12 * u, cy - 10 * u}, {cx, cy + 30 * u}}, Rgba{130, 210, 250, 255});
}

void motifTicket(Canvas& c, const MotifFrame& f, const std::string&) {
    const auto [W, H, m, cx, cy, u] = f;
    c.roundRect(static_cast<int>(cx - 36 * u), static_cast<int>(cy - 20 * u), static_cast<int>(72 * u),
                static_cast<int>(40 * u), static_cast<int>(5 * u), Rgba{240, 130, 40, 255}, Rgba{200, 90, 20, 255});
    // The notches are not cut out but painted in the cream of drawMotif's ground, centred on the
    // ticket's side edges. They must change with that colour, or they show up as spots.
    c.circle(cx - 36 * u, cy, 7 * u, Rgba{255, 250, 236, 255});
    c.circle(cx + 36 * u, cy, 7 * u, Rgba{255, 250, 236, 255});
    star(c, cx, cy, 13 * u, Rgba{255, 240, 190, 255});
}

void motifPhone(Canvas& c, const MotifFrame& f, const std::string&) {
    const auto [W, H, m, cx, cy, u] = f;
    c.roundRect(static_cast<int>(cx - 20 * u), static_cast<int>(cy - 34 * u), static_cast<int>(40 * u),
                static_cast<int>(68 * u), static_cast<int>(7 * u), Rgba{50, 50, 60, 255}, Rgba{30, 30, 36, 255});
    c.roundRect(static_cast<int>(cx - 16 * u), static_cast<int>(cy - 26 * u), static_cast<int>(32 * u),
                static_cast<int>(48 * u), 2, Rgba{110, 190, 240, 255}, Rgba{60, 130, 210, 255});
    // The screen ends at +22u and the body at +34u, so +28u is the middle of the strip between
    // them. The sign below is centred on the screen, which spans -26u to +22u.
    c.circle(cx, cy + 28 * u, 3 * u, Rgba{200, 200, 200, 255});
    c.text("¥", cx, cy - 2 * u, static_cast<int>(26 * u), Rgba{255, 255, 255, 255});
}

void motifPillow(Canvas& c, const MotifFrame& f, const std::string&) {
    const auto [W, H, m, cx, cy, u] = f;
    c.roundRect(static_cast<int>(cx - 34 * u), static_cast<int>(cy - 24 * u), static_cast<int>(68 * u),
                static_cast<int>(48 * u), static_cast<int>(18 * u), Rgba{250, 180, 200, 255}, Rgba{230, 130, 160, 255});
    c.circle(cx - 10 * u, cy - 4 * u, 3 * u, kInk);
    c.circle(cx + 10 * u, cy - 4 * u, 3 * u, kInk);
    c.ellipse(cx, cy + 8 * u, 6 * u, 3 * u, Rgba{190, 70, 70, 255});
}

void motifChest(Canvas& c, const MotifFrame& f, const std::string& motif) {
    const auto [W, H, m, cx, cy, u] = f;
    c.roundRect(static_cast<int>(cx - 32 * u), static_cast<int>(cy - 4 * u), static_cast<int>(64 * u),
                static_cast<int>(34 * u), static_cast<int>(4 * u), Rgba{150, 80, 30, 255}, Rgba{110, 56, 20, 255});
    // The open chest's gold goes over the body and before the lid, so that the lid's lower edge at
    // -10u cuts off the ellipse's top.
    if (motif == "chest-open") {
        c.ellipse(cx, cy - 4 * u, 28 * u, 8 * u, kGold);
        c.polygon({{cx - 32 * u, cy - 10 * u}, {cx + 32 * u, cy - 10 * u}, {cx + 28 * u, cy - 34 * u}, {cx - 28 * u, cy - 34 * u}},
                  Rgba{170, 96, 40, 255});
    } else {
        // The closed lid ends at -2u, 2u below the body's top edge, so no gap opens between them.
        c.roundRect(static_cast<int>(cx - 32 * u), static_cast<int>(cy - 26 * u), static_cast<int>(64 * u),
                    static_cast<int>(24 * u), static_cast<int>(8 * u), Rgba{180, 100, 40, 255}, Rgba{150, 80, 30, 255});
    }
    // The band spans -6u to -1u and hides the closed lid's seam. It and the lock come after the
    // branch because both chests carry them.
    c.roundRect(static_cast<int>(cx - 32 * u), static_cast<int>(cy - 6 * u), static_cast<int>(64 * u),
                static_cast<int>(5 * u), 1, kGold, kGoldDeep);
    c.roundRect(static_cast<int>(cx - 6 * u), static_cast<int>(cy - 8 * u), static_cast<int>(12 * u),
                static_cast<int>(14 * u), 2, kGold, kGoldDeep);
}

void motifMedal(Canvas& c, const MotifFrame& f, const std::string& motif) {
    const auto [W, H, m, cx, cy, u] = f;
    // A plain medal: the rank's number is written over it by the list.
    const Rgba face = motif == "medal-gold"     ? kGold
                      : motif == "medal-silver" ? Rgba{214, 218, 226, 255}
                                                : Rgba{222, 160, 110, 255};
    // The ribbon tails start behind the medal and are drawn before it: the disc reaches down to
    // +36u, so only their lower ends show.
    c.polygon({{cx - 20 * u, cy + 14 * u}, {cx - 4 * u, cy + 14 * u}, {cx - 14 * u, cy + 46 * u}, {cx - 26 * u, cy + 40 * u}},
              kRed);
    c.polygon({{cx + 4 * u, cy + 14 * u}, {cx + 20 * u, cy + 14 * u}, {cx + 26 * u, cy + 40 * u}, {cx + 14 * u, cy + 46 * u}},
              kRed);
    c.circle(cx, cy - 2 * u, 38 * u, shade(face, 0.75f));
    c.circle(cx, cy - 2 * u, 33 * u, face);
}

void motifThumb(Canvas& c, const MotifFrame& f, const std::string&) {
    const auto [W, H, m, cx, cy, u] = f;
    c.roundRect(static_cast<int>(cx - 26 * u), static_cast<int>(cy - 6 * u), static_cast<int>(14 * u),
                static_cast<int>(36 * u), static_cast<int>(3 * u), Rgba{60, 110, 190, 255}, Rgba{40, 80, 150, 255});
    c.roundRect(static_cast<int>(cx - 10 * u), static_cast<int>(cy - 8 * u), static_cast<int>(38 * u),
                static_cast<int>(38 * u), static_cast<int>(8 * u), Rgba{250, 210, 160, 255}, Rgba{236, 186, 130, 255});
    // The thumb ends at -2u while the fist begins at -8u; the 6u overlap joins them.
    c.roundRect(static_cast<int>(cx - 6 * u), static_cast<int>(cy - 36 * u), static_cast<int>(14 * u),
                static_cast<int>(34 * u), static_cast<int>(7 * u), Rgba{250, 210, 160, 255}, Rgba{236, 186, 130, 255});
}

void motifEgg(Canvas& c, const MotifFrame& f, const std::string&) {
    const auto [W, H, m, cx, cy, u] = f;
    c.ellipse(cx, cy + 2 * u, 24 * u, 32 * u, Rgba{236, 214, 180, 255});
    c.ellipse(cx - 6 * u, cy - 8 * u, 8 * u, 10 * u, Rgba{255, 248, 236, 255});
}

void motifBrick(Canvas& c, const MotifFrame& f, const std::string&) {
    const auto [W, H, m, cx, cy, u] = f;
    // Top, front and side are separate shapes that share edges. The depth is a shift of +20u and
    // -14u: the front's corner (14, -4) becomes (34, -18), and (14, 20) becomes (34, 6). Moving
    // the front means moving the matching points in both polygons.
    c.polygon({{cx - 34 * u, cy - 4 * u}, {cx + 14 * u, cy - 4 * u}, {cx + 34 * u, cy - 18 * u}, {cx - 14 * u, cy - 18 * u}},
              Rgba{214, 110, 70, 255});
    c.roundRect(static_cast<int>(cx - 34 * u), static_cast<int>(cy - 4 * u), static_cast<int>(48 * u),
                static_cast<int>(24 * u), 1, Rgba{186, 80, 50, 255}, Rgba{160, 64, 40, 255});
    c.polygon({{cx + 14 * u, cy - 4 * u}, {cx + 34 * u, cy - 18 * u}, {cx + 34 * u, cy + 6 * u}, {cx + 14 * u, cy + 20 * u}},
              Rgba{140, 56, 34, 255});
}

void motifHeart(Canvas& c, const MotifFrame& f, const std::string&) {
    const auto [W, H, m, cx, cy, u] = f;
    c.circle(cx - 13 * u, cy - 8 * u, 16 * u, Rgba{226, 40, 80, 255});
    c.circle(cx + 13 * u, cy - 8 * u, 16 * u, Rgba{226, 40, 80, 255});
    // The triangle's upper corners meet the circles' outer edges: at -2u, 6u below its centre, a
    // circle reaches 13 + 14.8 = 27.8u from the middle, against 28u here. The shared colour hides
    // the joins.
    c.polygon({{cx - 28 * u, cy - 2 * u}, {cx + 28 * u, cy - 2 * u}, {cx, cy + 32 * u}}, Rgba{226, 40, 80, 255});
    c.circle(cx - 16 * u, cy - 12 * u, 5 * u, Rgba{255, 200, 210, 255});
}

void motifGrenade(Canvas& c, const MotifFrame& f, const std::string&) {
    const auto [W, H, m, cx, cy, u] = f;
    c.ellipse(cx, cy + 6 * u, 24 * u, 28 * u, Rgba{70, 110, 50, 255});
    c.roundRect(static_cast<int>(cx - 2 * u), static_cast<int>(cy - 22 * u), static_cast<int>(4 * u),
                static_cast<int>(56 * u), 1, Rgba{50, 84, 36, 255}, Rgba{50, 84, 36, 255});
    c.roundRect(static_cast<int>(cx - 24 * u), static_cast<int>(cy + 4 * u), static_cast<int>(48 * u),
                static_cast<int>(4 * u), 1, Rgba{50, 84, 36, 255}, Rgba{50, 84, 36, 255});
    c.roundRect(static_cast<int>(cx - 9 * u), static_cast<int>(cy - 32 * u), static_cast<int>(18 * u),
                static_cast<int>(12 * u), static_cast<int>(2 * u), Rgba{120, 120, 130, 255}, Rgba{90, 90, 100, 255});
    c.circle(cx + 14 * u, cy - 32 * u, 6 * u, Rgba{120, 120, 130, 255});
    // The ring's hole is a disc in the cream of drawMotif's ground and has to change with it. It
    // starts at +11u, clear of the cap that ends at +9u.
    c.circle(cx + 14 * u, cy - 32 * u, 3 * u, Rgba{255, 250, 236, 255});
}

void motifCards(Canvas& c, const MotifFrame& f, const std::string&) {
    const auto [W, H, m, cx, cy, u] = f;
    // The left card comes first and lies under the right one. The tilt is negative on the left, as
    // in drawPoster's fan, and the last argument is true for red suits.
    miniCard(c, cx - 12 * u, cy + 2 * u, 34 * u, -0.25f, "♠", false);
    miniCard(c, cx + 12 * u, cy, 34 * u, 0.2f, "♥", true);
}

void motifCalendar(Canvas& c, const MotifFrame& f, const std::string&) {
    const auto [W, H, m, cx, cy, u] = f;
    c.roundRect(static_cast<int>(cx - 30 * u), static_cast<int>(cy - 26 * u), static_cast<int>(60 * u),
                static_cast<int>(56 * u), static_cast<int>(6 * u), Rgba{255, 255, 255, 255}, Rgba{240, 236, 228, 255});
    // The header repeats the page's position, width and corner radius so that the upper corners
    // coincide. It ends at -10u, and the tick sits at +10u, midway between that and the page's
    // bottom at +30u.
    c.roundRect(static_cast<int>(cx - 30 * u), static_cast<int>(cy - 26 * u), static_cast<int>(60 * u),
                static_cast<int>(16 * u), static_cast<int>(6 * u), kRed, kRed);
    c.text("✓", cx, cy + 10 * u, static_cast<int>(30 * u), Rgba{30, 130, 60, 255});
}

struct Motif {
    const char* name;
    // The third argument is the name that was looked up; functions listed under several names use
    // it to choose the variant.
    void (*draw)(Canvas&, const MotifFrame&, const std::string&);
};
// Names are compared whole, so "chest" does not catch "chest-open". "reddot" has no entry because
// drawMotif handles it before the lookup.
constexpr Motif kMotifs[] = {
    {"horn", motifHorn},
    {"rename", motifRename},
    {"frame-gold", motifFrame},
    {"frame-jade", motifFrame},
    {"stars", motifStars},
    {"flower", motifFlower},
    {"gift", motifGift},
    {"coin", motifCoins},
    {"coins", motifCoins},
    {"diamond", motifDiamond},
    {"ticket", motifTicket},
    {"phone", motifPhone},
    {"pillow", motifPillow},
    {"chest", motifChest},
    {"chest-open", motifChest},
    {"medal-gold", motifMedal},
    {"medal-silver", motifMedal},
    {"medal-bronze", motifMedal},
    {"thumb", motifThumb},
    {"egg", motifEgg},
    {"brick", motifBrick},
    {"heart", motifHeart},
    {"grenade", motifGrenade},
    {"cards", motifCards},
    {"calendar", motifCalendar},
};

}  // namespace

// Returns false for a name without an entry. The ground is already on the canvas by then, but
// drawImage returns before saving, so no picture is written for it and the run ends with exit code
// 1.
bool drawMotif(Canvas& c, const std::string& motif) {
    const float W = static_cast<float>(c.w()), H = static_cast<float>(c.h()), m = std::min(W, H);
    const float cx = W / 2, cy = H / 2, u = m / 100.0f;
    if (motif == "reddot") {
        // The notice dot: red with a white rim, no ground.
        c.circle(cx, cy, m / 2 - 1, Rgba{255, 255, 255, 255});
        // The rim is 8u wide but at least 1.5 px, so it stays visible on tiny dots: at 12 px 8u
        // would be 0.96, and the red radius becomes 6 - 1 - 1.5 = 3.5.
        c.circle(cx, cy, m / 2 - 1 - std::max(1.5f, 8 * u), Rgba{226, 32, 40, 255});
        return true;
    }
    // The ground goes down before the motif. At 100 px its radius is 49, one pixel short of the
    // edge, and the cream disc on it has 46, leaving a 3 px rim.
    c.circle(cx, cy, m / 2 - 1, Rgba{255, 240, 210, 255});
    c.circle(cx, cy, m / 2 - 1 - 3 * u, Rgba{255, 250, 236, 255});
    for (const Motif& k : kMotifs) {
        if (motif == k.name) {
            k.draw(c, MotifFrame{W, H, m, cx, cy, u}, motif);
            return true;
        }
    }
    std::cerr << "artgen: unknown motif " << motif << "\n";
    return false;
}

}  // namespace artgen
