#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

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
