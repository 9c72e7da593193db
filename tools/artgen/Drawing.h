/*
 * Draws shapes, text and small figures into a 32-bit RGBA surface in memory and saves it as a PNG.
 * The shape and text methods of Canvas end in put(), which clips at the edges and blends, so they
 * may overlap, run off the canvas or use translucent colours. Figures such as the face and the
 * card are layered from those shapes, later layers covering earlier ones. The output folder and
 * font path are globals that must be set before save() and text() use them.
 */
#pragma once

// The art generator's drawing surface: colours, the canvas with its shapes
// and text, and the small figures several pictures share.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace artgen {

// Eight bits per channel, with the colour not multiplied by its alpha; put() relies on that when
// it blends.
struct Rgba {
    uint8_t r, g, b, a;
};

// The root that save() puts in front of its relative paths. Being inline, it is one object shared
// by every source file that includes this header.
inline std::string g_out;
// While this is empty, text() draws nothing and reports nothing.
inline std::string g_font;

// A stable colour per name, so a rerun draws the same picture.
inline Rgba hue(const std::string& name, float sat = 0.55f, float val = 0.85f) {
    // The FNV-1a hash, with unsigned overflow wrapping as intended. Unlike std::hash, its result
    // is the same with every standard library, so the colours stay put.
    uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    // H lies in [0, 6), one unit per 60 degrees, so the default branch of the switch is sector 5.
    const float H = static_cast<float>(h % 360) / 60.0f;
    // The usual HSV conversion. With the default saturation and value, C = 0.4675 and m = 0.3825;
    // a hue of 90 degrees gives H = 1.5 and X = C / 2, which ends as about (157, 217, 98).
    const float C = val * sat, X = C * (1 - std::fabs(std::fmod(H, 2.0f) - 1)), m = val - C;
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(H)) {
        case 0:
            r = C, g = X;
            break;
        case 1:
            r = X, g = C;
            break;
        case 2:
            g = C, b = X;
            break;
        case 3:
            g = X, b = C;
            break;
        case 4:
            r = X, b = C;
            break;
        default:
            r = C, b = X;
            break;
    }
    auto u = [&](float v) { return static_cast<uint8_t>(std::lround((v + m) * 255)); };
    return {u(r), u(g), u(b), 255};
}

// A factor below 1 darkens and one above 1 lightens; the clamp keeps 200 * 1.5 at 255 instead of
// letting it wrap. Alpha is left alone.
inline Rgba shade(Rgba c, float k) {
    auto u = [&](uint8_t v) { return static_cast<uint8_t>(std::clamp(std::lround(v * k), 0L, 255L)); };
    return {u(c.r), u(c.g), u(c.b), c.a};
}

// Relative luminance (WCAG) of a colour.
inline double luminance(Rgba c) {
    // Undoes the sRGB curve, because the weights below apply to linear light. Alpha plays no part
    // in the result.
    auto lin = [](uint8_t v) {
        const double x = v / 255.0;
        return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

// The colour darkened until white text on it reads at 4.5:1 or better
// (a luminance of at most 0.15 leaves some margin for the highlight).
inline Rgba underWhite(Rgba c) {
    // White on a luminance of 0.15 has a contrast of 1.05 / 0.20 = 5.25. The colour loses about 5
    // % per round, and the cap of 40 rounds guarantees an end.
    for (int i = 0; i < 40 && luminance(c) > 0.15; ++i) c = shade(c, 0.95f);
    return c;
}

// The shared palette of the scenery: the hall's night blue, the table's felt,
// gold trim and the cream of the panels.
inline const Rgba kNight{28, 36, 84, 255}, kNightDeep{12, 16, 44, 255};
inline const Rgba kFelt{22, 104, 72, 255}, kFeltDeep{10, 58, 40, 255};
inline const Rgba kGold{236, 184, 70, 255}, kGoldDeep{160, 104, 24, 255};
inline const Rgba kCream{250, 244, 230, 255}, kCreamDeep{236, 226, 206, 255};
inline const Rgba kRed{188, 36, 44, 255}, kInk{70, 40, 20, 255};

// Owns its surface from the constructor to the destructor; the figures below therefore take the
// canvas by reference.
class Canvas {
public:
    // RGBA32 means the bytes R, G, B, A in memory order on any machine, which is what put()
    // indexes as p[0] to p[3].
    Canvas(int w, int h) : s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)) {
        SDL_FillRect(s, nullptr, 0);
    }
    ~Canvas() { SDL_FreeSurface(s); }
    int w() const { return s->w; }
    int h() const { return s->h; }
    void put(int x, int y, Rgba c) {
        // Clips here once, so the shapes need no bounds checks of their own.
        if (x < 0 || y < 0 || x >= s->w || y >= s->h) return;
        // Rows are stepped by pitch and not by width * 4, since SDL may pad them.
        auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        // Source-over blending: oa is the combined alpha. Over an opaque pixel, 200 at alpha 128
        // on 100 gives 150; over an empty pixel the weights cancel out and the source colour is
        // kept unchanged.
        const float a = c.a / 255.0f, da = p[3] / 255.0f, oa = a + da * (1 - a);
        // Both sides are fully transparent, and going on would divide by zero.
        if (oa <= 0) return;
        auto mix = [&](uint8_t src, uint8_t dst) {
            return static_cast<uint8_t>(std::lround((src * a + dst * da * (1 - a)) / oa));
        };
        p[0] = mix(c.r, p[0]);
        p[1] = mix(c.g, p[1]);
        p[2] = mix(c.b, p[2]);
        p[3] = static_cast<uint8_t>(std::lround(oa * 255));
    }
    // A rounded rectangle, with a vertical gradient from top to bottom colour.
    void roundRect(int x0, int y0, int w, int h, int radius, Rgba top, Rgba bottom) {
        for (int y = y0; y < y0 + h; ++y) {
            // t runs from 0 in the first row to 1 in the last. A single row would divide by zero,
            // so it takes the top colour.
            const float t = h > 1 ? static_cast<float>(y - y0) / static_cast<float>(h - 1) : 0;
            const Rgba c{static_cast<uint8_t>(top.r + (bottom.r - top.r) * t),
                         static_cast<uint8_t>(top.g + (bottom.g - top.g) * t),
                         static_cast<uint8_t>(top.b + (bottom.b - top.b) * t),
                         static_cast<uint8_t>(top.a + (bottom.a - top.a) * t)};
            for (int x = x0; x < x0 + w; ++x) {
                // dx and dy are the distances to the inner rectangle left after taking the radius
                // off each side, and 0 inside it. With x0 = 0, w = 20 and radius 5, columns 5 to
                // 14 give 0 and columns 0 and 19 give 5, so only the corners are cut. A radius of
                // 0 fills the whole rectangle.
                const int dx = std::max({x0 + radius - x, 0, x - (x0 + w - 1 - radius)});
                const int dy = std::max({y0 + radius - y, 0, y - (y0 + h - 1 - radius)});
                if (dx * dx + dy * dy <= radius * radius) put(x, y, c);
            }
        }
    }
    // A filled polygon (even-odd rule), corners in pixels.
    void polygon(const std::vector<std::pair<float, float>>& pts, Rgba c) {
        if (pts.size() < 3) return;
        float y0 = pts[0].second, y1 = y0;
        for (auto& p : pts) y0 = std::min(y0, p.second), y1 = std::max(y1, p.second);
        for (int y = static_cast<int>(y0); y <= static_cast<int>(y1); ++y) {
            // Rows are sampled at the pixel centre.
            const float fy = y + 0.5f;
            std::vector<float> xs;
            for (size_t i = 0; i < pts.size(); ++i) {
                auto [ax, ay] = pts[i];
                auto [bx, by] = pts[(i + 1) % pts.size()];
                // An edge counts when exactly one end lies at or above the row. A corner shared by
                // two edges is thus not counted twice by mistake, and a level edge never
                // qualifies, which also keeps by - ay from being zero.
                if ((ay <= fy) != (by <= fy)) xs.push_back(ax + (fy - ay) / (by - ay) * (bx - ax));
            }
            std::sort(xs.begin(), xs.end());
            // Sorted crossings pair up as entry and exit. The end pixel is excluded: a span from
            // 2.4 to 5.6 fills columns 2 to 5, and a span starting at 5.6 begins at 6, so
            // neighbours do not blend twice.
            for (size_t i = 0; i + 1 < xs.size(); i += 2)
                for (int x = static_cast<int>(std::lround(xs[i])); x < static_cast<int>(std::lround(xs[i + 1])); ++x)
                    put(x, y, c);
        }
    }
    void ellipse(float cx, float cy, float rx, float ry, Rgba c) {
        for (int y = static_cast<int>(cy - ry); y <= static_cast<int>(cy + ry); ++y)
            for (int x = static_cast<int>(cx - rx); x <= static_cast<int>(cx + rx); ++x) {
                // Divides by both radii, so neither may be zero. Pixels are either in or out; the
                // edge is not smoothed.
                const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
                if (dx * dx + dy * dy <= 1) put(x, y, c);
            }
    }
    void circle(float cx, float cy, float r, Rgba c) {
        for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r); ++y)
            for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r); ++x) {
                const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                if (d <= r) put(x, y, c);
            }
    }
    // Text centred at (cx, cy), shrunk until it fits maxWidth.
    void text(const std::string& t, float cx, float cy, int size, Rgba c, int maxWidth = 0) {
        if (t.empty() || g_font.empty()) return;
        // Each round opens the font two sizes smaller. A starting size below 6 draws nothing.
        for (; size >= 6; size -= 2) {
            TTF_Font* f = TTF_OpenFont(g_font.c_str(), size);
            if (!f) return;
            int tw = 0, th = 0;
            TTF_SizeUTF8(f, t.c_str(), &tw, &th);
            // A maxWidth of 0 means no limit. At size 8 or below the text is drawn even if it is
            // still too wide, so a long caption overflows rather than disappears.
            if (maxWidth > 0 && tw > maxWidth && size > 8) {
                TTF_CloseFont(f);
                continue;
            }
            // Rendered at full alpha; the colour's own alpha is applied per pixel in the copy
            // loop, where a coverage of 128 with c.a = 128 gives 64.
            SDL_Surface* g = TTF_RenderUTF8_Blended(f, t.c_str(), SDL_Color{c.r, c.g, c.b, 255});
            TTF_CloseFont(f);
            if (!g) return;
            // Converted because the loop below reads the bytes as R, G, B, A, which is not the
            // format SDL_ttf returns.
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(g, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(g);
            const int ox = static_cast<int>(cx - rgba->w / 2.0f), oy = static_cast<int>(cy - rgba->h / 2.0f);
            for (int y = 0; y < rgba->h; ++y)
                for (int x = 0; x < rgba->w; ++x) {
                    const auto* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
                    if (p[3]) put(ox + x, oy + y, Rgba{c.r, c.g, c.b, static_cast<uint8_t>(p[3] * c.a / 255)});
                }
            SDL_FreeSurface(rgba);
            return;
        }
    }
    bool save(const std::string& rel) const {
        const std::filesystem::path p = std::filesystem::path(g_out) / rel;
        // Lets callers name files in subfolders that do not exist yet.
        std::filesystem::create_directories(p.parent_path());
        if (IMG_SavePNG(s, p.string().c_str()) != 0) {
            std::cerr << "artgen: cannot write " << p << ": " << IMG_GetError() << "\n";
            return false;
        }
        return true;
    }
    // Freed by the destructor, so code that reaches it from outside must not free it.
    SDL_Surface* s;
};

// A drawn face filling the square (x0, y0, s): hair, skin, eyes, a smile and
// shoulders; `seed` picks the hair, the shirt and the ground.
inline void drawFaceArt(Canvas& c, float x0, float y0, float s, uint32_t seed, bool ground = true) {
    static const Rgba hair[] = {{40, 28, 20, 255}, {92, 56, 28, 255}, {20, 20, 24, 255}, {150, 96, 40, 255}};
    static const Rgba shirt[] = {{188, 36, 44, 255}, {36, 84, 168, 255}, {30, 120, 80, 255}, {120, 60, 150, 255},
                                 {200, 120, 30, 255}};
    static const Rgba sky[] = {{170, 206, 236, 255}, {236, 214, 170, 255}, {190, 226, 196, 255}, {226, 196, 220, 255}};
    // The seed is read like a number with mixed digits: seed 27 gives hair 3, shirt 6 % 5 = 1 and
    // ground 1. The combinations repeat after 80 seeds.
    const Rgba h = hair[seed % 4], sh = shirt[(seed / 4) % 5], g = sky[(seed / 20) % 4];
    if (ground) c.roundRect(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(s), static_cast<int>(s),
                            static_cast<int>(s / 8), g, shade(g, 0.85f));
    const Rgba skin{244, 206, 170, 255};
    const float cx = x0 + s / 2;
    // From here on the order is the picture: neck over shoulders, face over the hair behind it,
    // fringe over the face. The shoulders reach below the square, where only the canvas edge clips
    // them.
    c.ellipse(cx, y0 + s * 0.98f, s * 0.36f, s * 0.26f, sh);                      // shoulders
    c.roundRect(static_cast<int>(cx - s * 0.07f), static_cast<int>(y0 + s * 0.56f), static_cast<int>(s * 0.14f),
                static_cast<int>(s * 0.16f), 1, shade(skin, 0.9f), shade(skin, 0.9f));  // neck
    c.ellipse(cx, y0 + s * 0.36f, s * 0.25f, s * 0.27f, h);                       // hair behind
    c.ellipse(cx, y0 + s * 0.43f, s * 0.21f, s * 0.23f, skin);                    // face
    c.ellipse(cx, y0 + s * 0.24f, s * 0.22f, s * 0.09f, h);                       // fringe
    const Rgba eye{40, 30, 30, 255};
    // The minimum radius keeps the eyes visible on small faces: at s = 40 the scaled radius would
    // be only 1.12.
    c.circle(cx - s * 0.08f, y0 + s * 0.42f, std::max(1.5f, s * 0.028f), eye);
    c.circle(cx + s * 0.08f, y0 + s * 0.42f, std::max(1.5f, s * 0.028f), eye);
    // The cheeks are translucent and tint the skin beneath them, so they must come after the face.
    c.ellipse(cx - s * 0.13f, y0 + s * 0.5f, s * 0.04f, s * 0.02f, Rgba{240, 150, 150, 160});
    c.ellipse(cx + s * 0.13f, y0 + s * 0.5f, s * 0.04f, s * 0.02f, Rgba{240, 150, 150, 160});
    c.ellipse(cx, y0 + s * 0.53f, s * 0.07f, s * 0.035f, Rgba{190, 70, 70, 255});  // smile
    // Skin painted over the upper part of the mouth leaves a crescent, which reads as a smile.
    c.ellipse(cx, y0 + s * 0.515f, s * 0.075f, s * 0.025f, skin);
}

// A card of the table, small, for illustrations: white with a pip.
inline void miniCard(Canvas& c, float x, float y, float w, float angle, const char* pip, bool red) {
    const float h = w * 1.36f, ca = std::cos(angle), sa = std::sin(angle);
    // Turns an offset from the card's centre by the angle, in radians. As y grows downwards, a
    // positive angle turns the card clockwise.
    auto at = [&](float dx, float dy) { return std::pair{x + dx * ca - dy * sa, y + dx * sa + dy * ca}; };
    // The same card one pixel larger on each side, drawn first so that its rim remains as an
    // outline.
    c.polygon({at(-w / 2 - 1, -h / 2 - 1), at(w / 2 + 1, -h / 2 - 1), at(w / 2 + 1, h / 2 + 1), at(-w / 2 - 1, h / 2 + 1)},
              Rgba{90, 90, 90, 255});
    c.polygon({at(-w / 2, -h / 2), at(w / 2, -h / 2), at(w / 2, h / 2), at(-w / 2, h / 2)}, Rgba{252, 252, 246, 255});
    auto [px, py] = at(0, 0);
    // Only the card turns; text() has no angle, so the pip stays upright at the centre.
    c.text(pip, px, py, static_cast<int>(w * 0.6f), red ? Rgba{200, 20, 30, 255} : Rgba{20, 20, 20, 255});
}

inline void crown(Canvas& c, float cx, float cy, float s) {
    // s is half the width. The points run up the left side, over three tips with the middle one
    // highest, and down the right side.
    c.polygon({{cx - s, cy + s * 0.5f}, {cx - s, cy - s * 0.5f}, {cx - s * 0.5f, cy}, {cx, cy - s * 0.7f},
               {cx + s * 0.5f, cy}, {cx + s, cy - s * 0.5f}, {cx + s, cy + s * 0.5f}},
              kGold);
    // The band covers the lower edge of the points: with s = 20 it starts 7 pixels below cy and is
    // 6 high.
    c.roundRect(static_cast<int>(cx - s), static_cast<int>(cy + s * 0.35f), static_cast<int>(2 * s),
                static_cast<int>(s * 0.3f), 1, kGoldDeep, kGoldDeep);
    c.circle(cx, cy - s * 0.7f, s * 0.14f, kRed);
}

inline void star(Canvas& c, float cx, float cy, float r, Rgba col) {
    std::vector<std::pair<float, float>> pts;
    for (int i = 0; i < 10; ++i) {
        // Starts at minus a quarter turn, which is straight up, and moves a tenth of a turn per
        // corner. Even corners lie on r and odd ones on 0.42 r, which makes five points.
        const float a = -1.5707963f + i * 0.62831853f, rr = i % 2 ? r * 0.42f : r;
        pts.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
    }
    c.polygon(pts, col);
}

// The pictures of goods: each motif drawn as the thing it names, on a soft
// round ground, so a list of items reads without any caption on the icon.
bool drawMotif(Canvas& c, const std::string& motif);

}  // namespace artgen
