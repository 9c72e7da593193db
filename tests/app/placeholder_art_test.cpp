#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "hall/uibehave_3/mgrs/AudioMgr.h"

namespace {

const std::filesystem::path kRes = std::filesystem::path(VESK_SOURCE_DIR) / "res";

bool decodes(const std::filesystem::path& p) {
    SDL_Surface* s = IMG_Load(p.string().c_str());
    if (!s) return false;
    SDL_FreeSurface(s);
    return true;
}

void collectImages(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        for (const char* ext : {".png", ".jpg"})
            if (s.size() > 4 && s.compare(s.size() - 4, 4, ext) == 0) out.insert(s);
    } else if (j.is_structured()) {
        for (const auto& v : j) collectImages(v, out);
    }
}

}  // namespace

TEST(PlaceholderArt, EveryImageALayoutNamesExistsAndDecodes) {
    std::set<std::string> images;
    for (const auto& e : std::filesystem::recursive_directory_iterator(kRes / "ui")) {
        if (e.path().extension() != ".json") continue;
        std::ifstream in(e.path());
        collectImages(nlohmann::json::parse(in, nullptr, false), images);
    }
    ASSERT_FALSE(images.empty());
    for (const auto& i : images) EXPECT_TRUE(decodes(kRes / i)) << i;
}

TEST(PlaceholderArt, EveryCardCodeHasAFaceAndTheyDiffer) {
    std::vector<int> codes;
    for (int suit : {16, 32, 48, 64})
        for (int value = 1; value <= 13; ++value) codes.push_back(suit | value);
    codes.insert(codes.end(), {94, 95, 110});
    std::set<std::string> contents;
    for (int code : codes) {
        const auto p = kRes / "images/Card" / ("card_" + std::to_string(code) + ".png");
        ASSERT_TRUE(decodes(p)) << p;
        std::ifstream in(p, std::ios::binary);
        contents.insert(std::string(std::istreambuf_iterator<char>(in), {}));
    }
    EXPECT_EQ(contents.size(), codes.size()) << "two card codes share a picture";
    EXPECT_TRUE(decodes(kRes / "images/Card/card_back.png"));
}

TEST(PlaceholderArt, TheHallsSoundsExistAsWavData) {
    using S = hall::AudioMgr::Sound;
    for (const char* sound : {S::BGM, S::CLICK, S::LOTTERY, S::REWARDS}) {
        SDL_RWops* rw = SDL_RWFromFile((kRes / sound).string().c_str(), "rb");
        ASSERT_NE(rw, nullptr) << sound;
        // WAV data: SDL_mixer tells a sound by its content, not its name.
        Uint8 header[12] = {};
        ASSERT_EQ(SDL_RWread(rw, header, 1, 12), 12u) << sound;
        SDL_RWclose(rw);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(header), 4), "RIFF") << sound;
    }
}

namespace {

// Writing on a picture: pixels in the middle of the picture (the half that a
// title covers) that stand out from their row. The generator's faces vary
// only from top to bottom there, so a plain face has none.
int inkPixels(const std::filesystem::path& file) {
    SDL_Surface* raw = IMG_Load(file.string().c_str());
    if (!raw) return -1;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    int ink = 0;
    for (int y = s->h / 4; y < s->h * 3 / 4; ++y) {
        const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        const int x0 = s->w / 5, x1 = s->w * 4 / 5;
        std::vector<int> lum;
        for (int x = x0; x < x1; ++x) lum.push_back(row[x * 4] + row[x * 4 + 1] + row[x * 4 + 2]);
        std::vector<int> sorted = lum;
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2), sorted.end());
        const int median = sorted[sorted.size() / 2];
        for (int v : lum)
            if (std::abs(v - median) > 90) ++ink;
    }
    SDL_FreeSurface(s);
    return ink;
}

struct TitledButton {
    std::string layout, name, title, picture;
};

void collectTitledButtons(const nlohmann::json& j, const std::string& layout, std::vector<TitledButton>& out) {
    if (j.is_object()) {
        if (j.value("type", "") == "Button" && j.contains("title") && j["title"].is_string() &&
            !j["title"].get<std::string>().empty())
            for (const char* key : {"normal", "pressed", "disabled"})
                if (j.contains(key) && j[key].is_string())
                    out.push_back({layout, j.value("name", ""), j["title"].get<std::string>(), j[key].get<std::string>()});
        for (const auto& [k, v] : j.items()) collectTitledButtons(v, layout, out);
    } else if (j.is_array()) {
        for (const auto& v : j) collectTitledButtons(v, layout, out);
    }
}

}  // namespace

// A button whose layout gives it a title shows that title on a plain face:
// a picture with its own writing under the title reads as two labels.
TEST(PlaceholderArt, AButtonWithATitleFromItsLayoutHasAPlainPicture) {
    // The detector itself: a labelled face has writing, a plain one none.
    ASSERT_GT(inkPixels(kRes / "baohuang/images/game/btn_ready.png"), 20) << "a face with a label";
    ASSERT_EQ(inkPixels(kRes / "images/Common3/btn_2.png"), 0) << "a plain face";

    std::vector<TitledButton> buttons;
    for (const auto& e : std::filesystem::recursive_directory_iterator(kRes)) {
        if (e.path().extension() != ".json") continue;
        std::ifstream in(e.path());
        const auto j = nlohmann::json::parse(in, nullptr, false);
        if (j.is_object() && j.contains("root"))
            collectTitledButtons(j["root"], std::filesystem::relative(e.path(), kRes).string(), buttons);
    }
    ASSERT_GT(buttons.size(), 20u);
    for (const auto& b : buttons) {
        const int ink = inkPixels(kRes / b.picture);
        if (ink < 0) continue;  // a missing picture is the other test's finding
        EXPECT_EQ(ink, 0) << b.layout << " " << b.name << " \"" << b.title << "\" lies on " << b.picture
                          << ", which carries writing of its own";
    }
}

// A digit sheet whose "/" stands for a sign draws that sign, not a slash:
// the currency sign and the times sign are the same seen in a mirror, a
// slash is not, so most of the cell's ink has ink at its mirrored place.
TEST(PlaceholderArt, ASignSheetsSlashCellIsDrawnAsItsSign) {
    struct Sheet {
        const char* path;
        int cells, slash;
    };
    for (const Sheet& c : {Sheet{"images/Recharge3/price_num_light.png", 12, 1},
                           Sheet{"images/Misc3/count_num_dark.png", 12, 1},
                           Sheet{"images/ReceiveRewards3/num.png", 11, 0}}) {
        SDL_Surface* raw = IMG_Load((kRes / c.path).string().c_str());
        ASSERT_TRUE(raw) << c.path;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        const int w = s->w / c.cells, x0 = w * c.slash;
        auto ink = [&](int x, int y) {
            return static_cast<const uint8_t*>(s->pixels)[y * s->pitch + (x0 + x) * 4 + 3] > 128;
        };
        int inked = 0, mirrored = 0;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < w; ++x)
                if (ink(x, y)) {
                    ++inked;
                    mirrored += ink(w - 1 - x, y);
                }
        SDL_FreeSurface(s);
        EXPECT_GT(inked, 10) << c.path << ": the cell is drawn";
        EXPECT_GT(mirrored * 10, inked * 6) << c.path << ": the cell looks like a slash";
    }
}
