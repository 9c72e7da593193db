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
#include "tools/artgen/Drawing.h"

namespace {

using namespace artgen;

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
        // Gold digits for dark grounds, pale ones for the darker buttons; the
        // sheets drawn on cream are dark:
        // the round result's gain in red-brown and loss in dark green, the
        // reward cells' and the prices' in brown.
        Rgba ink{255, 226, 90, 255};
        if (path.find("num_plus") != std::string::npos) ink = Rgba{168, 44, 24, 255};
        if (path.find("num_min") != std::string::npos) ink = Rgba{24, 104, 56, 255};
        if (path.find("ReceiveRewards3/") != std::string::npos || path.find("num_dark") != std::string::npos)
            ink = Rgba{140, 60, 16, 255};
        if (path.find("Signin3/") != std::string::npos || path.find("num_light") != std::string::npos)
            ink = Rgba{255, 240, 170, 255};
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
