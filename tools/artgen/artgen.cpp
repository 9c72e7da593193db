// Draws the client's placeholder art: every picture and sound that layouts,
// resource files and the code name, the card faces of every card code, the
// faces and the item pictures. Run from the repository root:
//   build/tools/vesk-artgen res
// The output is committed; the same run gives the same files.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/Fonts.h"

namespace {

struct Rgba {
    uint8_t r, g, b, a;
};

std::string g_out;
std::string g_font;

// A stable colour per name, so a rerun draws the same picture.
Rgba hue(const std::string& name, float sat = 0.55f, float val = 0.85f) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    const float H = static_cast<float>(h % 360) / 60.0f;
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

Rgba shade(Rgba c, float k) {
    auto u = [&](uint8_t v) { return static_cast<uint8_t>(std::clamp(std::lround(v * k), 0L, 255L)); };
    return {u(c.r), u(c.g), u(c.b), c.a};
}

// Relative luminance (WCAG) of a colour.
double luminance(Rgba c) {
    auto lin = [](uint8_t v) {
        const double x = v / 255.0;
        return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

// The colour darkened until white text on it reads at 4.5:1 or better
// (a luminance of at most 0.15 leaves some margin for the highlight).
Rgba underWhite(Rgba c) {
    for (int i = 0; i < 40 && luminance(c) > 0.15; ++i) c = shade(c, 0.95f);
    return c;
}

// The shared palette of the scenery: the hall's night blue, the table's felt,
// gold trim and the cream of the panels.
const Rgba kNight{28, 36, 84, 255}, kNightDeep{12, 16, 44, 255};
const Rgba kFelt{22, 104, 72, 255}, kFeltDeep{10, 58, 40, 255};
const Rgba kGold{236, 184, 70, 255}, kGoldDeep{160, 104, 24, 255};
const Rgba kCream{250, 244, 230, 255}, kCreamDeep{236, 226, 206, 255};
const Rgba kRed{188, 36, 44, 255}, kInk{70, 40, 20, 255};

class Canvas {
public:
    Canvas(int w, int h) : s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32)) {
        SDL_FillRect(s, nullptr, 0);
    }
    ~Canvas() { SDL_FreeSurface(s); }
    int w() const { return s->w; }
    int h() const { return s->h; }
    void put(int x, int y, Rgba c) {
        if (x < 0 || y < 0 || x >= s->w || y >= s->h) return;
        auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        const float a = c.a / 255.0f, da = p[3] / 255.0f, oa = a + da * (1 - a);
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
            const float t = h > 1 ? static_cast<float>(y - y0) / static_cast<float>(h - 1) : 0;
            const Rgba c{static_cast<uint8_t>(top.r + (bottom.r - top.r) * t),
                         static_cast<uint8_t>(top.g + (bottom.g - top.g) * t),
                         static_cast<uint8_t>(top.b + (bottom.b - top.b) * t),
                         static_cast<uint8_t>(top.a + (bottom.a - top.a) * t)};
            for (int x = x0; x < x0 + w; ++x) {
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
            const float fy = y + 0.5f;
            std::vector<float> xs;
            for (size_t i = 0; i < pts.size(); ++i) {
                auto [ax, ay] = pts[i];
                auto [bx, by] = pts[(i + 1) % pts.size()];
                if ((ay <= fy) != (by <= fy)) xs.push_back(ax + (fy - ay) / (by - ay) * (bx - ax));
            }
            std::sort(xs.begin(), xs.end());
            for (size_t i = 0; i + 1 < xs.size(); i += 2)
                for (int x = static_cast<int>(std::lround(xs[i])); x < static_cast<int>(std::lround(xs[i + 1])); ++x)
                    put(x, y, c);
        }
    }
    void ellipse(float cx, float cy, float rx, float ry, Rgba c) {
        for (int y = static_cast<int>(cy - ry); y <= static_cast<int>(cy + ry); ++y)
            for (int x = static_cast<int>(cx - rx); x <= static_cast<int>(cx + rx); ++x) {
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
        for (; size >= 6; size -= 2) {
            TTF_Font* f = TTF_OpenFont(g_font.c_str(), size);
            if (!f) return;
            int tw = 0, th = 0;
            TTF_SizeUTF8(f, t.c_str(), &tw, &th);
            if (maxWidth > 0 && tw > maxWidth && size > 8) {
                TTF_CloseFont(f);
                continue;
            }
            SDL_Surface* g = TTF_RenderUTF8_Blended(f, t.c_str(), SDL_Color{c.r, c.g, c.b, 255});
            TTF_CloseFont(f);
            if (!g) return;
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
        std::filesystem::create_directories(p.parent_path());
        if (IMG_SavePNG(s, p.string().c_str()) != 0) {
            std::cerr << "artgen: cannot write " << p << ": " << IMG_GetError() << "\n";
            return false;
        }
        return true;
    }
    SDL_Surface* s;
};

std::string stem(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

std::vector<std::string> utf8Chars(const std::string& s) {
    std::vector<std::string> chars;
    for (size_t i = 0; i < s.size();) {
        const unsigned char lead = static_cast<unsigned char>(s[i]);
        const size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        chars.push_back(s.substr(i, n));
        i += n;
    }
    return chars;
}

// A drawn face filling the square (x0, y0, s): hair, skin, eyes, a smile and
// shoulders; `seed` picks the hair, the shirt and the ground.
void drawFaceArt(Canvas& c, float x0, float y0, float s, uint32_t seed, bool ground = true) {
    static const Rgba hair[] = {{40, 28, 20, 255}, {92, 56, 28, 255}, {20, 20, 24, 255}, {150, 96, 40, 255}};
    static const Rgba shirt[] = {{188, 36, 44, 255}, {36, 84, 168, 255}, {30, 120, 80, 255}, {120, 60, 150, 255},
                                 {200, 120, 30, 255}};
    static const Rgba sky[] = {{170, 206, 236, 255}, {236, 214, 170, 255}, {190, 226, 196, 255}, {226, 196, 220, 255}};
    const Rgba h = hair[seed % 4], sh = shirt[(seed / 4) % 5], g = sky[(seed / 20) % 4];
    if (ground) c.roundRect(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(s), static_cast<int>(s),
                            static_cast<int>(s / 8), g, shade(g, 0.85f));
    const Rgba skin{244, 206, 170, 255};
    const float cx = x0 + s / 2;
    c.ellipse(cx, y0 + s * 0.98f, s * 0.36f, s * 0.26f, sh);                      // shoulders
    c.roundRect(static_cast<int>(cx - s * 0.07f), static_cast<int>(y0 + s * 0.56f), static_cast<int>(s * 0.14f),
                static_cast<int>(s * 0.16f), 1, shade(skin, 0.9f), shade(skin, 0.9f));  // neck
    c.ellipse(cx, y0 + s * 0.36f, s * 0.25f, s * 0.27f, h);                       // hair behind
    c.ellipse(cx, y0 + s * 0.43f, s * 0.21f, s * 0.23f, skin);                    // face
    c.ellipse(cx, y0 + s * 0.24f, s * 0.22f, s * 0.09f, h);                       // fringe
    const Rgba eye{40, 30, 30, 255};
    c.circle(cx - s * 0.08f, y0 + s * 0.42f, std::max(1.5f, s * 0.028f), eye);
    c.circle(cx + s * 0.08f, y0 + s * 0.42f, std::max(1.5f, s * 0.028f), eye);
    c.ellipse(cx - s * 0.13f, y0 + s * 0.5f, s * 0.04f, s * 0.02f, Rgba{240, 150, 150, 160});
    c.ellipse(cx + s * 0.13f, y0 + s * 0.5f, s * 0.04f, s * 0.02f, Rgba{240, 150, 150, 160});
    c.ellipse(cx, y0 + s * 0.53f, s * 0.07f, s * 0.035f, Rgba{190, 70, 70, 255});  // smile
    c.ellipse(cx, y0 + s * 0.515f, s * 0.075f, s * 0.025f, skin);
}

// A standing hostess for the welcome screens: a drawn face over a long dress.
void drawFigure(Canvas& c) {
    const float W = static_cast<float>(c.w()), H = static_cast<float>(c.h());
    const float head = std::min(W * 0.5f, H * 0.3f);
    c.polygon({{W * 0.5f, H * 0.3f}, {W * 0.9f, H * 0.98f}, {W * 0.1f, H * 0.98f}}, kRed);
    c.polygon({{W * 0.5f, H * 0.34f}, {W * 0.72f, H * 0.98f}, {W * 0.28f, H * 0.98f}}, shade(kRed, 0.8f));
    c.roundRect(static_cast<int>(W * 0.34f), static_cast<int>(H * 0.62f), static_cast<int>(W * 0.32f),
                static_cast<int>(H * 0.03f), 2, kGold, kGoldDeep);
    drawFaceArt(c, W * 0.5f - head / 2, H * 0.04f, head, 1, false);
}

// A card of the table, small, for illustrations: white with a pip.
void miniCard(Canvas& c, float x, float y, float w, float angle, const char* pip, bool red) {
    const float h = w * 1.36f, ca = std::cos(angle), sa = std::sin(angle);
    auto at = [&](float dx, float dy) { return std::pair{x + dx * ca - dy * sa, y + dx * sa + dy * ca}; };
    c.polygon({at(-w / 2 - 1, -h / 2 - 1), at(w / 2 + 1, -h / 2 - 1), at(w / 2 + 1, h / 2 + 1), at(-w / 2 - 1, h / 2 + 1)},
              Rgba{90, 90, 90, 255});
    c.polygon({at(-w / 2, -h / 2), at(w / 2, -h / 2), at(w / 2, h / 2), at(-w / 2, h / 2)}, Rgba{252, 252, 246, 255});
    auto [px, py] = at(0, 0);
    c.text(pip, px, py, static_cast<int>(w * 0.6f), red ? Rgba{200, 20, 30, 255} : Rgba{20, 20, 20, 255});
}

void crown(Canvas& c, float cx, float cy, float s) {
    c.polygon({{cx - s, cy + s * 0.5f}, {cx - s, cy - s * 0.5f}, {cx - s * 0.5f, cy}, {cx, cy - s * 0.7f},
               {cx + s * 0.5f, cy}, {cx + s, cy - s * 0.5f}, {cx + s, cy + s * 0.5f}},
              kGold);
    c.roundRect(static_cast<int>(cx - s), static_cast<int>(cy + s * 0.35f), static_cast<int>(2 * s),
                static_cast<int>(s * 0.3f), 1, kGoldDeep, kGoldDeep);
    c.circle(cx, cy - s * 0.7f, s * 0.14f, kRed);
}

void star(Canvas& c, float cx, float cy, float r, Rgba col) {
    std::vector<std::pair<float, float>> pts;
    for (int i = 0; i < 10; ++i) {
        const float a = -1.5707963f + i * 0.62831853f, rr = i % 2 ? r * 0.42f : r;
        pts.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
    }
    c.polygon(pts, col);
}

// Where a motif is drawn: the canvas size, its centre and a hundredth of its
// shorter side.
struct MotifFrame {
    float W, H, m, cx, cy, u;
};

void motifHorn(Canvas& c, const MotifFrame& f, const std::string&) {
    const auto [W, H, m, cx, cy, u] = f;
    c.polygon({{cx - 30 * u, cy - 10 * u}, {cx + 18 * u, cy - 32 * u}, {cx + 18 * u, cy + 32 * u}, {cx - 30 * u, cy + 10 * u}},
              kRed);
    c.roundRect(static_cast<int>(cx - 38 * u), static_cast<int>(cy - 12 * u), static_cast<int>(12 * u),
                static_cast<int>(24 * u), static_cast<int>(3 * u), kGoldDeep, kGoldDeep);
    c.ellipse(cx + 20 * u, cy, 6 * u, 32 * u, kGold);
    c.roundRect(static_cast<int>(cx - 26 * u), static_cast<int>(cy + 8 * u), static_cast<int>(10 * u),
                static_cast<int>(22 * u), static_cast<int>(3 * u), shade(kRed, 0.7f), shade(kRed, 0.7f));
}

void motifRename(Canvas& c, const MotifFrame& f, const std::string&) {
    const auto [W, H, m, cx, cy, u] = f;
    c.roundRect(static_cast<int>(cx - 32 * u), static_cast<int>(cy - 22 * u), static_cast<int>(64 * u),
                static_cast<int>(44 * u), static_cast<int>(6 * u), Rgba{60, 120, 200, 255}, Rgba{36, 80, 150, 255});
    c.roundRect(static_cast<int>(cx - 24 * u), static_cast<int>(cy - 8 * u), static_cast<int>(34 * u),
                static_cast<int>(6 * u), 2, kCream, kCream);
    c.roundRect(static_cast<int>(cx - 24 * u), static_cast<int>(cy + 4 * u), static_cast<int>(24 * u),
                static_cast<int>(6 * u), 2, kCream, kCream);
    c.polygon({{cx + 14 * u, cy + 18 * u}, {cx + 36 * u, cy - 8 * u}, {cx + 42 * u, cy - 2 * u}, {cx + 20 * u, cy + 24 * u}},
              kGold);
}

void motifFrame(Canvas& c, const MotifFrame& f, const std::string& motif) {
    const auto [W, H, m, cx, cy, u] = f;
    const bool gold = motif == "frame-gold";
    const Rgba a = gold ? kGold : Rgba{90, 190, 140, 255}, b = gold ? kGoldDeep : Rgba{30, 110, 80, 255};
    c.circle(cx, cy, 38 * u, b);
    c.circle(cx, cy, 33 * u, a);
    c.circle(cx, cy, 26 * u, Rgba{255, 250, 236, 255});
    for (int i = 0; i < 8; ++i) {
        const float t = i * 0.785398f;
        c.circle(cx + 35.5f * u * std::cos(t), cy + 35.5f * u * std::sin(t), 3.5f * u, Rgba{255, 255, 255, 200});
    }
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
    c.roundRect(static_cast<int>(cx - 2 * u), static_cast<int>(cy), static_cast<int>(4 * u), static_cast<int>(36 * u),
                1, Rgba{40, 130, 60, 255}, Rgba{40, 130, 60, 255});
    c.ellipse(cx + 10 * u, cy + 20 * u, 10 * u, 4 * u, Rgba{60, 160, 80, 255});
    for (int i = 0; i < 6; ++i) {
        const float t = i * 1.0471976f;
        c.circle(cx + 14 * u * std::cos(t), cy - 10 * u + 14 * u * std::sin(t), 11 * u, Rgba{230, 70, 110, 255});
    }
    c.circle(cx, cy - 10 * u, 9 * u, kGold);
}

void motifGift(Canvas& c, const MotifFrame& f, const std::string&) {
    const auto [W, H, m, cx, cy, u] = f;
    c.roundRect(static_cast<int>(cx - 30 * u), static_cast<int>(cy - 14 * u), static_cast<int>(60 * u),
                static_cast<int>(44 * u), static_cast<int>(4 * u), kRed, shade(kRed, 0.75f));
    c.roundRect(static_cast<int>(cx - 34 * u), static_cast<int>(cy - 24 * u), static_cast<int>(68 * u),
                static_cast<int>(14 * u), static_cast<int>(3 * u), shade(kRed, 1.15f), kRed);
    c.roundRect(static_cast<int>(cx - 5 * u), static_cast<int>(cy - 24 * u), static_cast<int>(10 * u),
                static_cast<int>(54 * u), 1, kGold, kGoldDeep);
    c.ellipse(cx - 11 * u, cy - 30 * u, 10 * u, 6 * u, kGold);
    c.ellipse(cx + 11 * u, cy - 30 * u, 10 * u, 6 * u, kGold);
}

void motifCoins(Canvas& c, const MotifFrame& f, const std::string& motif) {
    const auto [W, H, m, cx, cy, u] = f;
    auto coin = [&](float x, float y, float r) {
        c.circle(x, y, r, kGoldDeep);
        c.circle(x, y, r * 0.86f, kGold);
        c.circle(x, y, r * 0.6f, shade(kGold, 0.9f));
        c.text("金", x, y, static_cast<int>(r * 0.9f), kGoldDeep);
    };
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
    c.polygon({{cx - 30 * u, cy - 10 * u}, {cx + 30 * u, cy - 10 * u}, {cx, cy + 30 * u}}, Rgba{40, 120, 200, 255});
    c.polygon({{cx - 12 * u, cy - 10 * u}, {cx + 12 * u, cy - 10 * u}, {cx, cy + 30 * u}}, Rgba{130, 210, 250, 255});
}

void motifTicket(Canvas& c, const MotifFrame& f, const std::string&) {
    const auto [W, H, m, cx, cy, u] = f;
    c.roundRect(static_cast<int>(cx - 36 * u), static_cast<int>(cy - 20 * u), static_cast<int>(72 * u),
                static_cast<int>(40 * u), static_cast<int>(5 * u), Rgba{240, 130, 40, 255}, Rgba{200, 90, 20, 255});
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
    if (motif == "chest-open") {
        c.ellipse(cx, cy - 4 * u, 28 * u, 8 * u, kGold);
        c.polygon({{cx - 32 * u, cy - 10 * u}, {cx + 32 * u, cy - 10 * u}, {cx + 28 * u, cy - 34 * u}, {cx - 28 * u, cy - 34 * u}},
                  Rgba{170, 96, 40, 255});
    } else {
        c.roundRect(static_cast<int>(cx - 32 * u), static_cast<int>(cy - 26 * u), static_cast<int>(64 * u),
                    static_cast<int>(24 * u), static_cast<int>(8 * u), Rgba{180, 100, 40, 255}, Rgba{150, 80, 30, 255});
    }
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
    c.circle(cx + 14 * u, cy - 32 * u, 3 * u, Rgba{255, 250, 236, 255});
}

void motifCards(Canvas& c, const MotifFrame& f, const std::string&) {
    const auto [W, H, m, cx, cy, u] = f;
    miniCard(c, cx - 12 * u, cy + 2 * u, 34 * u, -0.25f, "♠", false);
    miniCard(c, cx + 12 * u, cy, 34 * u, 0.2f, "♥", true);
}

void motifCalendar(Canvas& c, const MotifFrame& f, const std::string&) {
    const auto [W, H, m, cx, cy, u] = f;
    c.roundRect(static_cast<int>(cx - 30 * u), static_cast<int>(cy - 26 * u), static_cast<int>(60 * u),
                static_cast<int>(56 * u), static_cast<int>(6 * u), Rgba{255, 255, 255, 255}, Rgba{240, 236, 228, 255});
    c.roundRect(static_cast<int>(cx - 30 * u), static_cast<int>(cy - 26 * u), static_cast<int>(60 * u),
                static_cast<int>(16 * u), static_cast<int>(6 * u), kRed, kRed);
    c.text("✓", cx, cy + 10 * u, static_cast<int>(30 * u), Rgba{30, 130, 60, 255});
}

struct Motif {
    const char* name;
    void (*draw)(Canvas&, const MotifFrame&, const std::string&);
};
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

// The pictures of goods: each motif drawn as the thing it names, on a soft
// round ground, so a list of items reads without any caption on the icon.
bool drawMotif(Canvas& c, const std::string& motif) {
    const float W = static_cast<float>(c.w()), H = static_cast<float>(c.h()), m = std::min(W, H);
    const float cx = W / 2, cy = H / 2, u = m / 100.0f;
    if (motif == "reddot") {
        // The notice dot: red with a white rim, no ground.
        c.circle(cx, cy, m / 2 - 1, Rgba{255, 255, 255, 255});
        c.circle(cx, cy, m / 2 - 1 - std::max(1.5f, 8 * u), Rgba{226, 32, 40, 255});
        return true;
    }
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

// A poster: a guide page, an activity, an advertisement. The label is its
// title, optionally "title·subtitle"; a night-blue ground with gold trim,
// a fan of cards and a crown under the title.
void drawPoster(Canvas& c, const std::string& label) {
    const int W = c.w(), H = c.h();
    const float m = static_cast<float>(std::min(W, H));
    std::string title = label, sub;
    if (const auto dot = label.find("·"); dot != std::string::npos) {
        title = label.substr(0, dot);
        sub = label.substr(dot + std::string("·").size());
    }
    c.roundRect(0, 0, W, H, static_cast<int>(m / 14), kGoldDeep, kGoldDeep);
    const int b = std::max(3, static_cast<int>(m / 60));
    c.roundRect(b, b, W - 2 * b, H - 2 * b, static_cast<int>(m / 16), kNight, kNightDeep);
    for (int i = 0; i < 18; ++i)
        c.circle(static_cast<float>((i * 197) % W), static_cast<float>((i * 83) % H), m / 90 + (i % 3),
                 Rgba{255, 240, 200, 70});
    const float fan = m * 0.17f, fy = H * 0.54f;
    const char* pips[] = {"♠", "♥", "♣", "♦", "♠"};
    for (int i = 0; i < 5; ++i)
        miniCard(c, W * 0.5f + (i - 2) * fan * 0.55f, fy + std::abs(i - 2) * fan * 0.08f, fan, (i - 2) * 0.18f, pips[i],
                 i % 2 == 1);
    crown(c, W * 0.5f, fy - fan * 0.95f, fan * 0.35f);
    const float titleSize = std::min(m * 0.16f, H * 0.2f);
    c.text(title, W / 2.0f, H * 0.17f, static_cast<int>(titleSize), kGold, W - 4 * b);
    if (!sub.empty())
        c.text(sub, W / 2.0f, H * 0.79f, static_cast<int>(titleSize * 0.5f), Rgba{255, 248, 230, 255}, W - 4 * b);
}

// The full-window grounds: the hall's night sky and the table's felt, drawn at
// the window's size with smooth light, so nothing is stretched.
void drawScenery(Canvas& c, bool table) {
    const int W = c.w(), H = c.h();
    const Rgba top = table ? kFelt : kNight, bottom = table ? kFeltDeep : kNightDeep;
    c.roundRect(0, 0, W, H, 0, top, bottom);
    // A soft light in the middle, fading out to the edges.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const float dx = (x + 0.5f) / W - 0.5f, dy = (y + 0.5f) / H - 0.45f;
            const float d = std::sqrt(dx * dx * 1.6f + dy * dy);
            if (d < 0.6f) c.put(x, y, Rgba{255, 255, 255, static_cast<uint8_t>((0.6f - d) * 60)});
        }
    if (table) {
        c.ellipse(W / 2.0f, H / 2.0f, W * 0.42f, H * 0.36f, Rgba{255, 255, 255, 14});
    } else {
        // Stars scattered by a fixed sequence, so a rerun draws the same sky.
        uint32_t seq = 12345;
        auto next = [&seq](uint32_t n) {
            seq = seq * 1103515245u + 12345u;
            return (seq >> 8) % n;
        };
        for (int i = 0; i < 70; ++i) {
            const float x = static_cast<float>(next(static_cast<uint32_t>(W)));
            const float y = static_cast<float>(next(static_cast<uint32_t>(H * 2 / 3)));
            c.circle(x, y, 1.0f + static_cast<float>(next(3)), Rgba{255, 244, 210, static_cast<uint8_t>(60 + next(120))});
        }
        c.roundRect(0, H * 5 / 6, W, H / 6, 0, Rgba{0, 0, 0, 0}, Rgba{0, 0, 0, 70});
    }
}

// `drawn` is what a charmap's cells show when it differs from the glyphs the
// labels write (a sheet whose ":" is a plus sign); "_" leaves a cell empty.
bool drawImage(const std::string& kind, const std::string& path, int w, int h, const std::string& glyphs,
               const std::string& drawn = {}) {
    Canvas c(w, h);
    // Faces that carry white writing are dark enough for it to read.
    const Rgba base = kind == "background" || kind == "panel" || kind == "darkpanel" || kind == "blackpanel" ? hue(path) : underWhite(hue(path));
    // The last field is a charmap's glyphs, or any other picture's label
    // (what a player reads on it); without one nothing is written on it.
    const std::string label = kind != "charmap" ? glyphs : std::string();
    const int m = std::min(w, h);
    if (kind == "scenery") {
        if (label != "hall" && label != "table") {
            std::cerr << "artgen: " << path << ": scenery is hall or table\n";
            return false;
        }
        drawScenery(c, label == "table");
    } else if (kind == "poster") {
        drawPoster(c, label);
    } else if (kind == "face") {
        uint32_t seed = 0;
        for (unsigned char ch : path) seed = seed * 31 + ch;
        drawFaceArt(c, 0, 0, static_cast<float>(m), seed);
    } else if (kind == "figure") {
        drawFigure(c);
    } else if (kind == "item") {
        if (!drawMotif(c, label)) return false;
    } else if (kind == "background") {
        c.roundRect(0, 0, w, h, 0, shade(base, 0.55f), shade(base, 0.25f));
        for (int i = 0; i < 12; ++i)
            c.circle(static_cast<float>((i * 131) % w), static_cast<float>((i * 71) % h), m / 6.0f,
                     Rgba{255, 255, 255, 18});
    } else if (kind == "darkpanel") {
        // The table's panels: night blue under white writing, a gold frame,
        // flat in the middle for scale-9.
        const int r = std::max(2, m / 6), b = std::max(2, m / 16);
        c.roundRect(0, 0, w, h, r, kGold, kGoldDeep);
        c.roundRect(b, b, w - 2 * b, h - 2 * b, std::max(1, r - b), kNight, shade(kNight, 0.8f));
    } else if (kind == "blackpanel") {
        // The toast's ground: near black, so that its amber writing reads.
        const int r = std::max(2, m / 4), b = std::max(1, m / 20);
        c.roundRect(0, 0, w, h, r, kGoldDeep, kGoldDeep);
        c.roundRect(b, b, w - 2 * b, h - 2 * b, std::max(1, r - b), Rgba{14, 14, 18, 255}, Rgba{10, 10, 12, 255});
    } else if (kind == "panel") {
        // Flat middle and an even frame, so scale-9 stretches it cleanly.
        const int r = std::max(2, m / 6);
        c.roundRect(0, 0, w, h, r, shade(base, 0.45f), shade(base, 0.35f));
        const int b = std::max(2, m / 14);
        // Light enough that the brown writing of the screens (162, 90, 44) reads
        // at 4.5:1 on every row of it.
        c.roundRect(b, b, w - 2 * b, h - 2 * b, std::max(1, r - b), Rgba{252, 248, 238, 255}, Rgba{248, 242, 228, 255});
    } else if (kind == "button" || kind == "pressed" || kind == "plain" || kind == "plainpressed") {
        // Plain faces carry no label: the layout puts the button's title on them.
        const float k = kind == "pressed" || kind == "plainpressed" ? 0.7f : 1.0f;
        c.roundRect(0, 0, w, h, m / 4, shade(base, 1.1f * k), shade(base, 0.75f * k));
        c.roundRect(2, 2, w - 4, h / 2 - 2, m / 4, Rgba{255, 255, 255, 40}, Rgba{255, 255, 255, 10});
        std::string t = label;
        if (t.empty() && stem(path).find("close") != std::string::npos) t = "X";
        if (kind == "plain" || kind == "plainpressed") t.clear();
        c.text(t, w / 2.0f, h / 2.0f, std::max(10, h / 3), Rgba{255, 255, 255, 255}, w - 8);
    } else if (kind == "charmap") {
        std::vector<std::string> chars = utf8Chars(glyphs);
        if (!drawn.empty()) {
            std::vector<std::string> shown = utf8Chars(drawn);
            if (shown.size() != chars.size()) {
                std::cerr << "artgen: " << path << " draws " << shown.size() << " cells for " << chars.size()
                          << " glyphs\n";
                return false;
            }
            for (auto& g : shown)
                if (g == "_") g.clear();
            chars = std::move(shown);
        }
        // Gold digits for dark grounds; the sheets drawn on cream are dark:
        // the round result's gain in red-brown and loss in dark green, the
        // reward cells' and the prices' in brown.
        Rgba ink{255, 226, 90, 255};
        if (path.find("num_plus") != std::string::npos) ink = Rgba{168, 44, 24, 255};
        if (path.find("num_min") != std::string::npos) ink = Rgba{24, 104, 56, 255};
        if (path.find("ReceiveRewards3/") != std::string::npos || path.find("num_dark") != std::string::npos)
            ink = Rgba{140, 60, 16, 255};
        if (path.find("Signin3/") != std::string::npos) ink = Rgba{255, 240, 170, 255};
        const float cell =
            chars.empty() ? static_cast<float>(w) : static_cast<float>(w) / static_cast<float>(chars.size());
        for (size_t i = 0; i < chars.size(); ++i)
            c.text(chars[i], cell * (static_cast<float>(i) + 0.5f), h / 2.0f, h - 2, ink, static_cast<int>(cell));
    } else if (kind == "glow") {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float d = std::hypot((x + 0.5f) / w - 0.5f, (y + 0.5f) / h - 0.5f) * 2;
                if (d < 1) c.put(x, y, Rgba{255, 230, 140, static_cast<uint8_t>((1 - d) * (1 - d) * 220)});
            }
    } else if (kind == "banner") {
        c.roundRect(0, 0, w, h, std::max(2, m / 5), shade(base, 1.0f), shade(base, 0.6f));
        c.text(label, w / 2.0f, h / 2.0f, std::max(8, h / 2), Rgba{255, 255, 255, 255}, w - 8);
    } else {  // icon
        c.circle(w / 2.0f, h / 2.0f, m / 2.0f - 1, shade(base, 0.6f));
        c.circle(w / 2.0f, h / 2.0f, m / 2.0f - std::max(2, m / 14), base);
        c.text(label, w / 2.0f, h / 2.0f, std::max(8, m / 4), Rgba{255, 255, 255, 255}, w - 6);
    }
    return c.save(path);
}

// Card codes: the suit in the high nibble (16 diamonds, 32 clubs, 48 hearts,
// 64 spades, 80 jokers), the value in the low one; 110 is the guard card.
bool drawCard(int code) {
    constexpr int W = 100, H = 136;
    Canvas c(W, H);
    const int suit = code & 0xF0, value = code & 0x0F;
    const bool guard = code == 110;
    const bool joker = suit == 80;
    Rgba face{252, 252, 248, 255};
    if (guard) face = Rgba{250, 222, 120, 255};
    c.roundRect(0, 0, W, H, 8, Rgba{90, 90, 90, 255}, Rgba{90, 90, 90, 255});
    c.roundRect(2, 2, W - 4, H - 4, 7, face, face);
    const bool red = suit == 16 || suit == 48 || (joker && value == 15);
    const Rgba ink = guard ? Rgba{120, 60, 0, 255} : red ? Rgba{200, 20, 30, 255} : Rgba{20, 20, 20, 255};
    static const char* ranks[] = {"", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    const char* pip = suit == 16 ? "♦" : suit == 32 ? "♣" : suit == 48 ? "♥" : "♠";
    if (guard) {
        c.text("侍卫", W / 2.0f, H / 2.0f - 8, 34, ink);
        c.text("GUARD", W / 2.0f, H / 2.0f + 26, 16, ink);
        c.text("卫", 14, 16, 18, ink);
    } else if (joker) {
        c.text(value == 15 ? "大王" : "小王", W / 2.0f, H / 2.0f - 6, 30, ink);
        c.text("JOKER", W / 2.0f, H / 2.0f + 26, 16, ink);
        c.text("J", 12, 14, 18, ink);
        c.circle(W / 2.0f, 30, 10, value == 15 ? Rgba{220, 40, 40, 255} : Rgba{60, 60, 60, 255});
    } else {
        c.text(ranks[value], 16, 16, 22, ink);
        c.text(pip, 16, 36, 18, ink);
        c.text(pip, W / 2.0f, H / 2.0f + 8, 54, ink);
        c.text(ranks[value], W - 16.0f, H - 18.0f, 22, ink);
    }
    return c.save("images/Card/card_" + std::to_string(code) + ".png");
}

bool drawCardBack() {
    Canvas c(100, 136);
    c.roundRect(0, 0, 100, 136, 8, Rgba{90, 90, 90, 255}, Rgba{90, 90, 90, 255});
    c.roundRect(2, 2, 96, 132, 7, Rgba{40, 80, 170, 255}, Rgba{20, 50, 120, 255});
    for (int y = 10; y < 130; y += 12)
        for (int x = 10; x < 95; x += 12)
            c.circle(static_cast<float>(x), static_cast<float>(y), 3, Rgba{255, 255, 255, 60});
    return c.save("images/Card/card_back.png");
}

// The card sheets of the table: per sheet one blank ("poke.png", the white
// card), a face for every card code drawn on a transparent ground so that it
// lies on the blank ("card_%02x.png"; card_00.png is empty and gives the
// card size), and the back ("card_back.png"). The rank and suit stand in the
// top-left corner, inside the strip a fanned card keeps visible.
void drawBlank(Canvas& c) {
    const int W = c.w(), H = c.h(), r = std::max(4, W / 10);
    c.roundRect(0, 0, W, H, r, Rgba{110, 110, 110, 255}, Rgba{90, 90, 90, 255});
    c.roundRect(1, 1, W - 2, H - 2, r - 1, Rgba{255, 255, 252, 255}, Rgba{240, 238, 230, 255});
}

void drawBack(Canvas& c) {
    const int W = c.w(), H = c.h(), r = std::max(4, W / 10);
    c.roundRect(0, 0, W, H, r, Rgba{90, 90, 90, 255}, Rgba{90, 90, 90, 255});
    c.roundRect(1, 1, W - 2, H - 2, r - 1, Rgba{250, 250, 250, 255}, Rgba{250, 250, 250, 255});
    const int b = std::max(3, W / 16);
    c.roundRect(b, b, W - 2 * b, H - 2 * b, std::max(2, r - b), Rgba{178, 34, 52, 255}, Rgba{120, 16, 30, 255});
    const float step = static_cast<float>(W) / 6.0f;
    for (float y = b + step / 2; y < H - b; y += step)
        for (float x = b + step / 2; x < W - b; x += step) c.circle(x, y, step / 5, Rgba{255, 215, 120, 90});
    c.text("保", W / 2.0f, H / 2.0f, W / 3, Rgba{255, 220, 130, 255});
}

void drawFaceOfCard(Canvas& c, int code) {
    const int W = c.w(), H = c.h();
    const float u = static_cast<float>(W) / 72.0f;  // drawn for a 72 px card, scaled
    const int suit = code & 0xF0, value = code & 0x0F;
    const int corner = static_cast<int>(20 * u), pipSize = static_cast<int>(17 * u);
    const float cx = 13 * u;
    if (code == 110) {
        // The guard card: a gold card with a shield, unlike any other face.
        const int b = std::max(3, W / 14);
        c.roundRect(b, b, W - 2 * b, H - 2 * b, std::max(2, W / 14), Rgba{252, 214, 96, 255}, Rgba{226, 168, 40, 255});
        const Rgba ink{110, 50, 0, 255};
        c.text("卫", cx + 2 * u, 17 * u, corner, ink);
        c.text("士", cx + 2 * u, 38 * u, corner, ink);
        c.circle(W * 0.58f, H * 0.55f, W * 0.24f, Rgba{140, 60, 10, 255});
        c.circle(W * 0.58f, H * 0.55f, W * 0.20f, Rgba{255, 240, 200, 255});
        c.text("侍卫", W * 0.58f, H * 0.55f, static_cast<int>(15 * u), ink, static_cast<int>(W * 0.38f));
        c.text("GUARD", W * 0.56f, H - 10 * u, static_cast<int>(10 * u), ink);
        return;
    }
    if (suit == 80) {
        const bool big = value == 15;
        const Rgba ink = big ? Rgba{205, 20, 30, 255} : Rgba{25, 25, 25, 255};
        const char* letters[] = {"J", "O", "K", "E", "R"};
        for (int i = 0; i < 5; ++i) c.text(letters[i], cx, (13 + 14 * i) * u, static_cast<int>(14 * u), ink);
        if (big) {
            c.circle(W * 0.6f, H * 0.42f, W * 0.2f, Rgba{230, 40, 40, 255});
            c.circle(W * 0.6f, H * 0.42f, W * 0.12f, Rgba{255, 200, 60, 255});
        } else {
            c.circle(W * 0.6f, H * 0.42f, W * 0.2f, Rgba{70, 70, 70, 255});
            c.circle(W * 0.6f, H * 0.42f, W * 0.12f, Rgba{200, 200, 200, 255});
        }
        c.text(big ? "大王" : "小王", W * 0.6f, H * 0.75f, static_cast<int>(16 * u), ink, static_cast<int>(W * 0.7f));
        return;
    }
    static const char* ranks[] = {"", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    const bool red = suit == 16 || suit == 48;
    const Rgba ink = red ? Rgba{205, 20, 30, 255} : Rgba{20, 20, 20, 255};
    const char* pip = suit == 16 ? "♦" : suit == 32 ? "♣" : suit == 48 ? "♥" : "♠";
    // "10" is drawn narrow, so both digits stay in the strip of a full hand.
    const float rankWidth = value == 10 ? 17 * u : 24 * u;
    c.text(ranks[value], value == 10 ? cx - 2 * u : cx, 14 * u, corner, ink, static_cast<int>(rankWidth));
    c.text(pip, cx, 33 * u, pipSize, ink);
    if (value >= 11) {
        // Court cards: the letter large in a frame, with the suit below it.
        c.roundRect(static_cast<int>(W * 0.36f), static_cast<int>(H * 0.2f), static_cast<int>(W * 0.56f),
                    static_cast<int>(H * 0.62f), std::max(2, W / 20), shade(ink, 1.0f), shade(ink, 1.0f));
        c.roundRect(static_cast<int>(W * 0.36f) + 2, static_cast<int>(H * 0.2f) + 2, static_cast<int>(W * 0.56f) - 4,
                    static_cast<int>(H * 0.62f) - 4, std::max(2, W / 20), Rgba{255, 248, 225, 255},
                    Rgba{245, 230, 190, 255});
        c.text(ranks[value], W * 0.64f, H * 0.42f, static_cast<int>(30 * u), ink);
        c.text(pip, W * 0.64f, H * 0.68f, static_cast<int>(20 * u), ink);
    } else {
        c.text(pip, W * 0.6f, H * 0.55f, static_cast<int>(40 * u), ink);
    }
    c.text(ranks[value], W - 12 * u, H - 12 * u, static_cast<int>(14 * u), ink, static_cast<int>(20 * u));
}

void blit(Canvas& dst, const Canvas& src, int x, int y) {
    for (int j = 0; j < src.h(); ++j)
        std::memcpy(static_cast<uint8_t*>(dst.s->pixels) + (y + j) * dst.s->pitch + x * 4,
                    static_cast<const uint8_t*>(src.s->pixels) + j * src.s->pitch, static_cast<size_t>(src.w()) * 4);
}

// One sheet: "<folder>/<name>.png" and its frame list "<folder>/<name>.json"
// (what the engine reads for "<name>.plist"); frames are named
// "<folder>/<name>/<frame>" so that each sheet keeps its own.
bool drawCardSheet(const std::string& folder, const std::string& name, int W, int H, bool faces) {
    std::vector<std::pair<std::string, int>> frames;  // frame name, code (-1 blank, -2 back)
    if (faces) {
        frames.push_back({"poke.png", -1});
        frames.push_back({"card_00.png", 0});
        for (int suit : {16, 32, 48, 64})
            for (int value = 1; value <= 13; ++value) frames.push_back({"", suit | value});
        for (int code : {94, 95, 110}) frames.push_back({"", code});
    }
    frames.push_back({"card_back.png", -2});
    const int cols = 10, rows = (static_cast<int>(frames.size()) + cols - 1) / cols;
    Canvas sheet(cols * W, rows * H);
    std::ostringstream json;
    json << "{\"texture\": \"" << name << ".png\",\n \"frames\": {";
    for (size_t i = 0; i < frames.size(); ++i) {
        auto& [frame, code] = frames[i];
        if (frame.empty()) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "card_%02x.png", code);
            frame = hex;
        }
        Canvas c(W, H);
        if (code == -1)
            drawBlank(c);
        else if (code == -2)
            drawBack(c);
        else if (code > 0)
            drawFaceOfCard(c, code);
        const int x = static_cast<int>(i % cols) * W, y = static_cast<int>(i / cols) * H;
        blit(sheet, c, x, y);
        json << (i ? ",\n  " : "\n  ") << "\"" << folder << "/" << name << "/" << frame << "\": {\"rect\": [" << x
             << ", " << y << ", " << W << ", " << H << "], \"sourceSize\": [" << W << ", " << H << "]}";
    }
    json << "\n }\n}\n";
    if (!sheet.save(folder + "/" + name + ".png")) return false;
    const std::filesystem::path p = std::filesystem::path(g_out) / folder / (name + ".json");
    std::ofstream out(p);
    out << json.str();
    return static_cast<bool>(out);
}

bool drawFace(int id) {
    constexpr int S = 128;
    Canvas c(S, S);
    drawFaceArt(c, 0, 0, S, static_cast<uint32_t>(id * 13 + 3));
    return c.save("faces/" + std::to_string(id) + ".png");
}

// A short tone as a WAV file (SDL_mixer reads a file by its content, whatever
// its name's ending says).
bool writeTone(const std::string& rel, float seconds, std::vector<float> freqs, float volume) {
    constexpr int rate = 22050;
    const int n = static_cast<int>(seconds * rate);
    std::vector<int16_t> samples(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / rate;
        const float env = std::min(1.0f, t * 50) * std::min(1.0f, (seconds - t) * 20);
        float v = 0;
        for (float f : freqs) v += std::sin(6.2831853f * f * t);
        v = v / static_cast<float>(freqs.size()) * env * volume;
        samples[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(v * 32767));
    }
    const std::filesystem::path p = std::filesystem::path(g_out) / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), bytes);
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: vesk-artgen RES_FOLDER   (run from the repository root)\n";
        return 2;
    }
    g_out = argv[1];
    g_font = engine::findChineseFont();
    if (g_font.empty()) {
        std::cerr << "artgen: no font that covers Chinese (install fonts-wqy-microhei)\n";
        return 1;
    }
    if (TTF_Init() != 0) return 1;
    bool ok = true;
    std::ifstream list("tools/artgen/images.txt");
    if (!list) {
        std::cerr << "artgen: cannot read tools/artgen/images.txt\n";
        return 1;
    }
    std::string line;
    int count = 0;
    while (std::getline(list, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        std::string kind, path, glyphs, drawn;
        int w = 0, h = 0;
        if (!(in >> kind >> path >> w >> h) || w <= 0 || h <= 0 ||
            (in >> glyphs, kind == "charmap" && glyphs.empty())) {
            std::cerr << "artgen: bad line: " << line << "\n";
            ok = false;
            continue;
        }
        if (kind == "charmap") in >> drawn;
        ok &= drawImage(kind, path, w, h, glyphs, drawn);
        ++count;
    }
    for (int suit : {16, 32, 48, 64})
        for (int value = 1; value <= 13; ++value) ok &= drawCard(suit | value), ++count;
    ok &= drawCard(94) && drawCard(95) && drawCard(110) && drawCardBack();
    for (int id = 0; id <= 20; ++id) ok &= drawFace(id);
    // The hand's sheet, the rows' sheet and the backs alone.
    ok &= drawCardSheet("baohuang/images/card", "card-52801", 120, 162, true);
    ok &= drawCardSheet("baohuang/images/card", "card-52803", 72, 98, true);
    ok &= drawCardSheet("baohuang/images/card", "card-custom", 120, 162, false);
    ok &= writeTone("sound/bgm.mp3", 4.0f, {261.6f, 329.6f, 392.0f}, 0.25f);
    ok &= writeTone("sound/click.mp3", 0.06f, {880.0f}, 0.5f);
    ok &= writeTone("sound/lottery.mp3", 0.8f, {523.3f, 659.3f}, 0.4f);
    ok &= writeTone("sound/rewards.mp3", 1.0f, {392.0f, 523.3f, 659.3f}, 0.4f);
    // The table's sounds: short tones standing in for the real effects, so
    // that every sound the table plays is a file that exists.
    struct Tone {
        const char* path;
        float seconds;
        std::vector<float> freqs;
    };
    const Tone table[] = {
        {"sound/button.mp3", 0.06f, {988.0f}},
        {"sound/selectcard.mp3", 0.05f, {1175.0f}},
        {"sound/assigncard.mp3", 0.08f, {784.0f}},
        {"sound/card_shoot.mp3", 0.12f, {659.3f, 987.8f}},
        {"sound/ready.mp3", 0.25f, {523.3f, 784.0f}},
        {"sound/m_enterroom.mp3", 0.4f, {392.0f, 587.3f}},
        {"sound/warning.mp3", 0.3f, {1318.5f}},
        {"sound/timeup.mp3", 0.3f, {1046.5f}},
        {"sound/victory.mp3", 1.0f, {523.3f, 659.3f, 784.0f}},
        {"sound/lose.mp3", 1.0f, {220.0f, 261.6f, 311.1f}},
        {"sound/m_pass_buyao.mp3", 0.3f, {293.7f}},
        {"sound/m_pass_guo.mp3", 0.3f, {329.6f}},
        {"sound/m_pass_nor.mp3", 0.3f, {349.2f}},
        {"sound/m_pass_ybq.mp3", 0.3f, {370.0f}},
        {"sound/m_emoj.mp3", 0.2f, {880.0f, 1108.7f}},
        {"sound/m_bomb.mp3", 0.6f, {110.0f, 146.8f}},
        {"sound/bomb.mp3", 0.5f, {82.4f, 123.5f}},
        {"sound/m_gangban.mp3", 0.5f, {440.0f, 554.4f}},
        {"sound/m_cardths.mp3", 0.5f, {493.9f, 622.3f}},
        {"sound/card_hjths.mp3", 0.6f, {523.3f, 659.3f, 880.0f}},
        {"sound/m_card32.mp3", 0.4f, {392.0f, 493.9f}},
        {"sound/m_card222.mp3", 0.4f, {415.3f, 523.3f}},
        {"sound/m_cardsz.mp3", 0.4f, {440.0f, 587.3f}},
        {"sound/m_card4king.mp3", 0.6f, {130.8f, 196.0f}},
        {"sound/ef_card4king.mp3", 0.5f, {98.0f, 146.8f}},
        {"sound/baoxianghuangdong_1.mp3", 0.5f, {196.0f, 246.9f}},
        {"sound/baoxianghuangdong_2.mp3", 0.6f, {587.3f, 740.0f, 880.0f}},
        {"sound/item_1011.mp3", 0.3f, {698.5f}},
        {"sound/item_1012.mp3", 0.3f, {233.1f}},
        {"sound/item_1013.mp3", 0.3f, {830.6f, 1046.5f}},
        {"sound/item_1014.mp3", 0.3f, {155.6f}},
        {"sound/item_1015.mp3", 0.3f, {740.0f, 932.3f}},
        {"sound/item_1016.mp3", 0.4f, {92.5f, 138.6f}},
    };
    for (const Tone& t : table) ok &= writeTone(t.path, t.seconds, t.freqs, 0.4f);
    TTF_Quit();
    std::cout << "artgen: " << count + 4 + 21 << " pictures, 3 card sheets and " << 4 + std::size(table)
              << " sounds in " << g_out << "\n";
    return ok ? 0 : 1;
}
