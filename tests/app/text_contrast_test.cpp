// Every text of every shipped layout is legible on what lies under it: the
// layout is drawn offscreen at the window's size with its texts left out, the
// pixels under each text's box are read, and the text's colour must reach a
// contrast ratio of 4.5:1 (WCAG) against them.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <tuple>

#include "engine/2d/Node.h"
#include "engine/base/Director.h"
#include "engine/cocostudio/CSLoader.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Offscreen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMetrics.h"
#include "hall/uibehave_3/ui/prizes/AddresseeInfoLayer.h"
#include "hall/uibehave_3/ui/prizes/PrizeDetailLayer.h"
#include "hall/uibehave_3/ui/shared/ToastLayer.h"

namespace {

const std::filesystem::path kRes = std::filesystem::path(VESK_SOURCE_DIR) / "res";

double channel(int v) {
    const double x = v / 255.0;
    return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
}

double luminance(int r, int g, int b) {
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
}

double contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// One writing of a layout: a text, a text field's typed text, a digit label
// drawn from a sheet, or a button's title.
struct Writing {
    engine::Node* node;
    engine::ui::Text* text = nullptr;
    engine::ui::Button* button = nullptr;
    engine::ui::TextField* field = nullptr;
    engine::ui::TextAtlas* atlas = nullptr;
    std::string saved;  // the text or title as the layout has it
};

struct Under {
    bool covered = false;  // most of the box lies on something opaque
    engine::Color4B colour;
};

// The pixels under a box: read on two drawings of the same tree, cleared to
// black and to white; a pixel that differs between them is not on an opaque
// panel. The colour is the pixel of median luminance among the opaque ones.
Under sample(const engine::OffscreenTarget& black, const engine::OffscreenTarget& white, const engine::Rect& box) {
    const int W = black.getWidth(), H = black.getHeight();
    const int x0 = std::clamp(static_cast<int>(std::floor(box.getMinX())), 0, W);
    const int x1 = std::clamp(static_cast<int>(std::ceil(box.getMaxX())), 0, W);
    const int y0 = std::clamp(H - static_cast<int>(std::ceil(box.getMaxY())), 0, H);
    const int y1 = std::clamp(H - static_cast<int>(std::floor(box.getMinY())), 0, H);
    std::vector<std::pair<double, engine::Color4B>> opaque;
    int all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            ++all;
            const engine::Color4B a = black.getPixel(x, y), b = white.getPixel(x, y);
            if (std::abs(a.r - b.r) > 6 || std::abs(a.g - b.g) > 6 || std::abs(a.b - b.b) > 6) continue;
            opaque.push_back({luminance(a.r, a.g, a.b), a});
        }
    Under u;
    if (all == 0 || opaque.size() * 2 < static_cast<size_t>(all)) return u;
    std::nth_element(opaque.begin(), opaque.begin() + static_cast<std::ptrdiff_t>(opaque.size() / 2), opaque.end(),
                     [](const auto& l, const auto& r) { return l.first < r.first; });
    u.covered = true;
    u.colour = opaque[opaque.size() / 2].second;
    return u;
}

void collect(engine::Node* n, std::vector<Writing>& out) {
    if (auto* t = dynamic_cast<engine::ui::Text*>(n)) {
        out.push_back({n, t, nullptr, nullptr, nullptr, t->getString()});
    } else if (auto* a = dynamic_cast<engine::ui::TextAtlas*>(n); a && !a->getCharMapFile().empty()) {
        out.push_back({n, nullptr, nullptr, nullptr, a, a->getString()});
    } else if (auto* f = dynamic_cast<engine::ui::TextField*>(n)) {
        out.push_back({n, nullptr, nullptr, f, nullptr, f->getString()});
    } else if (auto* b = dynamic_cast<engine::ui::Button*>(n); b && !b->getTitleText().empty()) {
        out.push_back({n, nullptr, b, nullptr, nullptr, b->getTitleText()});
    }
    for (const auto& c : n->getChildren()) collect(c.get(), out);
}

// What a writing is checked against: the ancestors that the layout hides,
// and a hidden button itself (its picture lies under its title), are shown,
// since the code shows them when it needs them; whatever is drawn after the
// writing (later siblings of it and of its ancestors: pages the code shows
// one at a time) is left out, since it is not under the writing.
struct Stage {
    std::vector<engine::Node*> show, hide;
    bool operator<(const Stage& o) const { return std::tie(show, hide) < std::tie(o.show, o.hide); }
};

bool drawnAfter(const engine::Node& s, const engine::Node& c, size_t si, size_t ci) {
    return s.getLocalZOrder() > c.getLocalZOrder() || (s.getLocalZOrder() == c.getLocalZOrder() && si > ci);
}

Stage stageOf(const Writing& w, const std::set<const engine::Node*>& writings) {
    Stage st;
    if (w.button && !w.node->isVisible()) st.show.push_back(w.node);
    for (engine::Node *c = w.node, *p = c->getParent(); p; c = p, p = p->getParent()) {
        if (!p->isVisible()) st.show.push_back(p);
        const auto& kids = p->getChildren();
        size_t ci = 0;
        while (ci < kids.size() && kids[ci].get() != c) ++ci;
        for (size_t si = 0; si < kids.size(); ++si) {
            engine::Node* s = kids[si].get();
            if (s != c && s->isVisible() && !writings.count(s) && drawnAfter(*s, *c, si, ci)) st.hide.push_back(s);
        }
    }
    return st;
}

// The box a writing takes on the screen; a text the code fills gets two
// characters of its font for the check.
engine::Rect screenBox(const Writing& w) {
    const engine::Size size = w.node->getContentSize();
    engine::Rect local(0, 0, size.width, size.height);
    if (w.button) {
        const float fs = w.button->getTitleFontSize();
        const float tw = std::min(size.width, engine::ui::measureLineWidth(w.saved, fs));
        local = engine::Rect((size.width - tw) / 2, (size.height - fs) / 2, tw, fs);
    }
    return w.node->getNodeToWorldTransform().applyToRect(local);
}

// A digit sheet's ink: the colour of median luminance among its solid pixels.
engine::Color4B sheetInk(const std::string& sheet) {
    static std::map<std::string, engine::Color4B> known;
    if (auto it = known.find(sheet); it != known.end()) return it->second;
    engine::Color4B ink(255, 255, 255, 0);
    if (SDL_Surface* raw = IMG_Load((kRes / sheet).string().c_str())) {
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        std::vector<std::pair<double, engine::Color4B>> solid;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                const auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
                if (p[3] > 200) solid.push_back({luminance(p[0], p[1], p[2]), engine::Color4B(p[0], p[1], p[2], 255)});
            }
        SDL_FreeSurface(s);
        if (!solid.empty()) {
            std::nth_element(solid.begin(), solid.begin() + static_cast<std::ptrdiff_t>(solid.size() / 2), solid.end(),
                             [](const auto& l, const auto& r) { return l.first < r.first; });
            ink = solid[solid.size() / 2].second;
        }
    }
    return known[sheet] = ink;
}

engine::Color4B inkOf(const Writing& w) {
    if (w.atlas) return sheetInk(w.atlas->getCharMapFile());
    if (w.button) return engine::Color4B(w.button->getTitleColor(), 255);
    const engine::Color4B c = w.text ? w.text->getTextColor() : w.field->getTextColor();
    const engine::Color3B& tint = w.node->getDisplayedColor();
    return engine::Color4B(static_cast<uint8_t>(c.r * tint.r / 255), static_cast<uint8_t>(c.g * tint.g / 255),
                           static_cast<uint8_t>(c.b * tint.b / 255), c.a);
}

std::string nodePath(const engine::Node* n) {
    std::string path;
    for (; n; n = n->getParent()) path = "/" + n->getName() + path;
    return path;
}

std::string rgb(const engine::Color4B& c) {
    std::ostringstream out;
    out << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << ")";
    return out.str();
}

// Every layout file under res/: JSON whose top level holds a "root" node.
std::vector<std::string> shippedLayouts() {
    std::vector<std::string> layouts;
    for (const auto& e : std::filesystem::recursive_directory_iterator(kRes)) {
        if (e.path().extension() != ".json") continue;
        const std::string rel = std::filesystem::relative(e.path(), kRes).generic_string();
        if (rel.rfind("sim/", 0) == 0 || rel.rfind("config/", 0) == 0) continue;
        std::ifstream in(e.path());
        const auto j = nlohmann::json::parse(in, nullptr, false);
        if (j.is_object() && j.contains("root") && j["root"].is_object())
            layouts.push_back(rel.substr(0, rel.size() - 5) + ".csb");
    }
    std::sort(layouts.begin(), layouts.end());
    return layouts;
}

class TextContrast : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::resetInstance();
        _paths = engine::FileUtils::getInstance().getSearchPaths();
        engine::FileUtils::getInstance().addSearchPath(std::string(VESK_SOURCE_DIR "/res/"), true);
    }
    void TearDown() override {
        engine::Director::destroyInstance();
        engine::FileUtils::getInstance().setSearchPaths(_paths);
    }

    // The writings of one layout below 4.5:1, one line each.
    std::vector<std::string> lowContrast(const std::string& layout) {
        std::vector<std::string> low;
        auto root = engine::CSLoader::createNode(layout);
        if (!root) return {layout + ": does not load"};
        auto* director = engine::Director::getInstance();
        root->setContentSize(director->getVisibleSize());
        engine::ui::Helper::doLayout(root.get());
        std::vector<Writing> writings;
        collect(root.get(), writings);
        // Texts the code fills get a stand-in; all writings are left out of
        // the drawing.
        for (auto& w : writings) {
            if (w.text || w.field || w.atlas) {
                if (w.saved.empty() && w.text) w.text->setString("国国");
                if (w.saved.empty() && w.atlas) w.atlas->setString("00");
                w.node->setVisible(false);
            } else {
                w.button->setTitleText("");
            }
        }
        std::set<const engine::Node*> written;
        for (auto& w : writings) written.insert(w.node);
        std::map<Stage, std::vector<Writing*>> groups;
        for (auto& w : writings) groups[stageOf(w, written)].push_back(&w);
        engine::OffscreenTarget black(*director->getOpenGLView()), white(*director->getOpenGLView());
        if (!black.isValid() || !white.isValid()) return {layout + ": no drawing surface"};
        for (auto& [stage, members] : groups) {
            for (auto* n : stage.show) n->setVisible(true);
            for (auto* n : stage.hide) n->setVisible(false);
            black.render(*root, engine::Color4B(0, 0, 0, 255));
            white.render(*root, engine::Color4B(255, 255, 255, 255));
            for (auto* n : stage.show) n->setVisible(false);
            for (auto* n : stage.hide) n->setVisible(true);
            for (Writing* w : members) {
                const Under under = sample(black, white, screenBox(*w));
                if (!under.covered) continue;
                const engine::Color4B ink = inkOf(*w);
                if (ink.a == 0) continue;  // a sheet without solid glyphs
                // A translucent ink is seen mixed with what lies under it.
                const float a = ink.a / 255.0f;
                auto mix = [&](uint8_t i, uint8_t u) { return static_cast<int>(std::lround(i * a + u * (1 - a))); };
                const double li = luminance(mix(ink.r, under.colour.r), mix(ink.g, under.colour.g),
                                            mix(ink.b, under.colour.b));
                const double ratio = contrast(li, luminance(under.colour.r, under.colour.g, under.colour.b));
                if (ratio < 4.5) {
                    std::ostringstream line;
                    line << layout << " " << nodePath(w->node) << " \"" << w->saved << "\": " << rgb(ink) << " on "
                         << rgb(under.colour) << " = " << std::round(ratio * 100) / 100;
                    low.push_back(line.str());
                }
            }
        }
        return low;
    }

    std::vector<std::string> _paths;
};

}  // namespace

TEST_F(TextContrast, EveryTextOfEveryShippedLayoutReadsAtFourAndAHalfToOne) {
    const auto layouts = shippedLayouts();
    ASSERT_GT(layouts.size(), 50u);
    std::vector<std::string> low;
    for (const auto& l : layouts) {
        auto found = lowContrast(l);
        low.insert(low.end(), found.begin(), found.end());
    }
    std::ostringstream all;
    for (const auto& l : low) all << l << "\n";
    EXPECT_TRUE(low.empty()) << low.size() << " texts below 4.5:1:\n" << all.str();
}

// The check itself: pale ink on a cream panel fails, dark ink passes, and a
// text over nothing opaque is not judged.
TEST_F(TextContrast, TheCheckTellsPaleFromDarkInkOnACreamPanel) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("vesk-contrast-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "ui");
    const nlohmann::json layout = {
        {"root",
         {{"type", "Layer"},
          {"name", "probe"},
          {"size", {1364, 768}},
          {"children",
           {{{"type", "Panel"},
             {"name", "cream"},
             {"size", {600, 300}},
             {"position", {100, 100}},
             {"backgroundColor", {250, 244, 230}},
             {"children",
              {{{"type", "Text"}, {"name", "pale"}, {"text", "名字"}, {"fontSize", 24},
                {"textColor", {255, 240, 160}}, {"position", {100, 100}}},
               {{"type", "Text"}, {"name", "dark"}, {"text", "名字"}, {"fontSize", 24},
                {"textColor", {120, 64, 24}}, {"position", {300, 100}}}}}},
            {{"type", "Text"}, {"name", "floating"}, {"text", "名字"}, {"fontSize", 24},
             {"textColor", {255, 255, 255}}, {"position", {1000, 600}}}}}}}};
    std::ofstream(dir / "ui/probe.json") << layout.dump();
    engine::FileUtils::getInstance().addSearchPath(dir.string() + "/", true);
    const auto low = lowContrast("ui/probe.csb");
    std::filesystem::remove_all(dir);
    ASSERT_EQ(low.size(), 1u) << (low.empty() ? "" : low[0]);
    EXPECT_NE(low[0].find("/cream/pale"), std::string::npos) << low[0];
}

// Writing whose colour the code sets, on the picture it is drawn on: the
// middle of the picture is its ground.
TEST(TextContrastOfCodeColours, TheScreensColoursReadOnTheirGrounds) {
    struct Case {
        const char* what;
        engine::Color4B ink;
        const char* ground;
    };
    // The hall's head panel is placed by the code on the hall's top bar.
    const auto head = [] {
        std::ifstream in(kRes / "ui/ui_3/head_info_layer.json");
        const auto j = nlohmann::json::parse(in, nullptr, false);
        for (const auto& n : j["root"]["children"])
            if (n.value("name", "") == "nickname_text") {
                const auto& c = n["textColor"];
                return engine::Color4B(c[0].get<uint8_t>(), c[1].get<uint8_t>(), c[2].get<uint8_t>(), 255);
            }
        return engine::Color4B(0, 0, 0, 0);
    }();
    ASSERT_NE(head.a, 0) << "the head panel's nickname";
    const Case cases[] = {
        {"the nickname of the hall's head panel", head, "images/Hall3/upper_bg.png"},
        {"toast text", engine::Color4B(hall::ToastLayer::kTextColor, 255), hall::ToastLayer::kBackground},
        {"tickets owned, enough", hall::PrizeDetailLayer::kTicketsEnough, "images/Exchange/tip_border.png"},
        {"typed address", hall::AddresseeInfoLayer::kTypedColour, "images/Exchange/panel_bg.png"},
    };
    for (const auto& c : cases) {
        SDL_Surface* raw = IMG_Load((kRes / c.ground).string().c_str());
        ASSERT_NE(raw, nullptr) << c.ground;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        const auto* p = static_cast<const uint8_t*>(s->pixels) + (s->h / 2) * s->pitch + (s->w / 2) * 4;
        const double ratio = contrast(luminance(c.ink.r, c.ink.g, c.ink.b), luminance(p[0], p[1], p[2]));
        SDL_FreeSurface(s);
        EXPECT_GE(ratio, 4.5) << c.what << " on " << c.ground;
    }
}
