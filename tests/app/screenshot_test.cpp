#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/HallMain.h"
#include "app/HeadlessDriver.h"
#include "engine/2d/Layer.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/cocostudio/CSLoader.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "fixtures/XvfbDisplay.h"

// The X client libraries, the font configuration and SDL's video keep
// process-lifetime allocations that the leak checker would report as ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libX\nleak:libxcb\nleak:libxkbcommon\nleak:libSDL2\nleak:libfontconfig.so\nleak:libdbus-1.so\n"
           "leak:libGLX\nleak:libEGL\nleak:libGL\nleak:swrast_dri\nleak:libLLVM\nleak:libd3d12\nleak:libgallium\n";
}

namespace {

struct Picture {
    SDL_Surface* s = nullptr;
    explicit Picture(const std::string& file) {
        if (SDL_Surface* raw = IMG_Load(file.c_str())) {
            s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Picture() {
        if (s) SDL_FreeSurface(s);
    }
    // (r, g, b) at a point from the top-left.
    std::array<int, 3> at(int x, int y) const {
        const auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }
};

bool near(const std::array<int, 3>& a, const std::array<int, 3>& b, int tol) {
    return std::abs(a[0] - b[0]) <= tol && std::abs(a[1] - b[1]) <= tol && std::abs(a[2] - b[2]) <= tol;
}

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::resetInstance();
        _paths = engine::FileUtils::getInstance().getSearchPaths();
        engine::FileUtils::getInstance().addSearchPath(std::string(VESK_SOURCE_DIR "/res/"), true);
        _dir = std::filesystem::temp_directory_path() / ("vesk-shot-" + std::to_string(::getpid()));
        std::filesystem::create_directories(_dir);
    }
    void TearDown() override {
        engine::Director::destroyInstance();
        engine::FileUtils::getInstance().setSearchPaths(_paths);
        std::filesystem::remove_all(_dir);
    }
    std::vector<std::string> _paths;
    std::filesystem::path _dir;
};

}  // namespace

// The share chooser's real layout, with a colour layer under it: the
// picture has the layer's colour, the panel image's colour and the title's
// ink where the layout puts them.
TEST_F(ScreenshotTest, TheDriversScreenshotShowsAKnownLayout) {
    auto scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    scene->addChild(engine::LayerColor::create(engine::Color4B(10, 200, 30, 255), 100, 100));
    auto layout = engine::CSLoader::createNode("ui/ui_3/share_layer.csb");
    ASSERT_NE(layout, nullptr);
    scene->addChild(layout);

    const std::string file = (_dir / "share.png").string();
    std::ostringstream out;
    app::HeadlessDriver driver(out);
    ASSERT_TRUE(driver.execute("screenshot " + file)) << out.str();
    EXPECT_NE(out.str().find("\"ok\":true"), std::string::npos);

    Picture shot(file);
    ASSERT_NE(shot.s, nullptr);
    ASSERT_EQ(shot.s->w, 1364);
    ASSERT_EQ(shot.s->h, 768);
    EXPECT_TRUE(near(shot.at(50, 768 - 50), {10, 200, 30}, 3)) << "the colour layer";

    // The panel's centre shows the middle of its image (scale-9 stretches it).
    Picture panel(std::string(VESK_SOURCE_DIR "/res/images/Share3/panel_bg.png"));
    ASSERT_NE(panel.s, nullptr);
    const auto middle = panel.at(panel.s->w / 2, panel.s->h / 2);
    EXPECT_TRUE(near(shot.at(682 - 200, 384 + 30), middle, 8)) << "the panel image";

    // The title is at (280, 260) in the panel, whose lower-left corner is at
    // (402, 234); its ink is in its box.
    auto title = std::dynamic_pointer_cast<engine::ui::Text>(layout->seekByName("title_text"));
    ASSERT_NE(title, nullptr);
    const engine::Rect box = title->getBoundingBox();
    int ink = 0;
    for (int y = static_cast<int>(box.getMinY()); y < static_cast<int>(box.getMaxY()); ++y)
        for (int x = static_cast<int>(box.getMinX()); x < static_cast<int>(box.getMaxX()); ++x)
            if (near(shot.at(402 + x, 768 - 1 - (234 + y)), {120, 70, 30}, 30)) ++ink;
    EXPECT_GT(ink, 30) << "the title's ink";
}

TEST_F(ScreenshotTest, HeadlessRunWritesTheScreenshotOfItsScript) {
    const std::string shot = (_dir / "run.png").string();
    const std::string script = (_dir / "script.txt").string();
    std::ofstream(script) << "advance 0.5\nscreenshot " << shot << "\n";
    std::istringstream in;
    std::ostringstream out, err;
    const std::vector<std::string> args = {"--headless",   "--data-dir=" + (_dir / "data").string(),
                                           "--script",     script,
                                           "--screenshot", (_dir / "end.png").string()};
    EXPECT_EQ(app::runHall(args, in, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("\"cmd\":\"screenshot\""), std::string::npos) << out.str();
    for (const auto& f : {shot, (_dir / "end.png").string()}) {
        Picture p(f);
        ASSERT_NE(p.s, nullptr) << f;
        EXPECT_EQ(p.s->w, 1364);
        EXPECT_EQ(p.s->h, 768);
    }
    // A screenshot into a folder that does not exist is a failed command.
    std::ostringstream out2;
    app::HeadlessDriver driver(out2);
    EXPECT_FALSE(driver.execute("screenshot " + (_dir / "no" / "such" / "x.png").string()));
    EXPECT_NE(out2.str().find("\"ok\":false"), std::string::npos);
}

TEST_F(ScreenshotTest, WithADisplayTheHallOpensAWindowAndPhotographsIt) {
    if (testfixtures::XvfbDisplay::find().empty()) GTEST_SKIP() << "Xvfb is not installed";
    testfixtures::XvfbDisplay display;
    ASSERT_TRUE(display.ok());
    const std::string shot = (_dir / "window.png").string();
    std::istringstream in;
    std::ostringstream out, err;
    const std::vector<std::string> args = {"--data-dir=" + (_dir / "data").string(), "--screenshot", shot};
    EXPECT_EQ(app::runHall(args, in, out, err), 0) << err.str();
    // The status goes to standard output when there is a window.
    EXPECT_NE(out.str().find("\"status\":\"started\""), std::string::npos) << out.str();
    Picture p(shot);
    ASSERT_NE(p.s, nullptr);
    EXPECT_EQ(p.s->w, 1364);
    EXPECT_EQ(p.s->h, 768);
}
