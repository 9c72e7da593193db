/*
 * Runs the engine's window on a private X server and checks both directions: a frame drawn and
 * saved as a PNG, and SDL events arriving as clicks, touches, keys and text. Tests push made-up
 * events into SDL's process-wide queue, and the engine sees them when pumpEvents runs. The window
 * is 800 x 600 over a 1024 x 768 design, so one design unit is 0.75 of a pixel until the last test
 * resizes it.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "TempDir.h"
#include "engine/2d/Layer.h"
#include "engine/event/EventListener.h"
#include "engine/render/GameWindow.h"
#include "engine/ui/Button.h"
#include "engine/ui/EditBox.h"
#include "fixtures/XvfbDisplay.h"

// The X client libraries, the font configuration and SDL's video keep
// process-lifetime allocations that the leak checker would report as ours.
extern "C" const char* __lsan_default_suppressions() {
    // A leak is dropped when a frame of its allocation stack matches one of these patterns, so a
    // leak of our own made through one of these libraries is hidden as well.
    return "leak:libX\nleak:libxcb\nleak:libxkbcommon\nleak:libSDL2\nleak:libfontconfig.so\nleak:libdbus-1.so\n"
           "leak:libGLX\nleak:libEGL\nleak:libGL\nleak:swrast_dri\nleak:libLLVM\nleak:libd3d12\nleak:libgallium\n";
}

namespace {

// A window on a private X server, with a scene of a colour layer and a
// button on the right half.
class WindowTest : public EngineTest {
protected:
    void SetUp() override {
        // The skip leaves before the base SetUp has run. TearDown still runs after a skip, which
        // is why it tests director before calling the base.
        if (testfixtures::XvfbDisplay::find().empty()) GTEST_SKIP() << "Xvfb is not installed";
        EngineTest::SetUp();
        display = std::make_unique<testfixtures::XvfbDisplay>();
        ASSERT_TRUE(display->ok()) << "Xvfb did not start";
        std::string error;
        window = engine::GameWindow::open("test", 800, 600, &error);
        ASSERT_NE(window, nullptr) << error;
        scene->addChild(engine::LayerColor::create(engine::Color4B(20, 120, 200, 255), 300, 200));
        button = engine::ui::Button::create();
        button->ignoreContentAdaptWithSize(false);
        button->setContentSize(engine::Size(120, 60));
        button->setPosition(engine::Vec2(700, 400));
        button->setTitleText("OK");
        button->addClickEventListener([this](engine::ui::Widget*) { ++clicks; });
        scene->addChild(button);
    }
    void TearDown() override {
        // The order matters: the button goes before the window, and the window closes while the X
        // server it talks to is still up.
        button.reset();
        window.reset();
        display.reset();
        if (director) EngineTest::TearDown();
    }
    void mouse(Uint32 type, const engine::Vec2& at) {
        // SDL_PushEvent copies the event, so a local one is enough. The position is in window
        // pixels, and fractions are cut off.
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(at.x);
        e.button.y = static_cast<int>(at.y);
        e.button.windowID = 0;
        SDL_PushEvent(&e);
    }
    void key(SDL_Keycode sym) {
        SDL_Event e{};
        // No key-up is pushed. The Escape test still expects onKeyReleased, so the window has to
        // report the release from the press alone.
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        SDL_PushEvent(&e);
    }

    enginetest::TempDir dir;
    std::unique_ptr<testfixtures::XvfbDisplay> display;
    std::unique_ptr<engine::GameWindow> window;
    std::shared_ptr<engine::ui::Button> button;
    int clicks = 0;
};

}  // namespace

TEST_F(WindowTest, TheWindowsSizeIsTheFrameUnderTheDesignPolicy) {
    EXPECT_EQ(window->getWidth(), 800);
    EXPECT_EQ(window->getHeight(), 600);
    const auto* view = director->getOpenGLView();
    EXPECT_EQ(view->getFrameSize().width, 800);
    // 800 x 600 is narrower than 1.34: the design height stays 768.
    EXPECT_EQ(view->getDesignResolutionSize().height, 768);
    // 768 * 800 / 600 = 1024, so both axes share one scale.
    EXPECT_EQ(view->getDesignResolutionSize().width, 1024);
}

TEST_F(WindowTest, AScreenshotIsANonBlankPngOfTheWindowsSize) {
    // No main loop runs in the test, so it steps the clock and draws the one frame itself.
    window->stepClock();
    window->drawFrame();
    const std::string file = dir.file("window.png");
    std::string error;
    ASSERT_TRUE(window->saveScreenshot(file, &error)) << error;
    SDL_Surface* s = IMG_Load(file.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 800);
    EXPECT_EQ(s->h, 600);
    // The loader picks the surface format from the file. Converting to RGBA32 fixes four bytes per
    // pixel in the order red, green, blue, alpha, which the indexing below relies on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    // Counts the pixels that are not black. The layer alone gives 225 * 150 = 33750, and the check
    // allows 500 fewer for its edges.
    int lit = 0;
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch, in bytes, because a surface may pad its rows beyond width *
        // 4.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            if (row[x * 4] + row[x * 4 + 1] + row[x * 4 + 2] > 0) ++lit;
    }
    // The layer covers 300 x 200 design points, 3/4 of that in window pixels.
    EXPECT_GT(lit, 225 * 150 - 500);
    // The layer sits at the lower-left corner of the window.
    const auto* px = static_cast<const uint8_t*>(rgba->pixels) + (rgba->h - 10) * rgba->pitch + 10 * 4;
    // Index 2 is blue, 200 in the layer's colour, with 4 of tolerance for rounding. Surface rows
    // run from the top, so the row at h - 10 is near the bottom.
    EXPECT_NEAR(px[2], 200, 4);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(s);
}

TEST_F(WindowTest, AClickAtTheButtonsScreenPositionReachesIt) {
    // Design y runs up and window y runs down: design (700, 400) lands near pixel (525, 276), from
    // 700 * 0.75 and (768 - 400) * 0.75.
    const engine::Vec2 at = window->designToWindow(button->getWorldCenter());
    mouse(SDL_MOUSEBUTTONDOWN, at);
    mouse(SDL_MOUSEBUTTONUP, at);
    window->pumpEvents();
    EXPECT_EQ(clicks, 1);
    // A click elsewhere does not.
    mouse(SDL_MOUSEBUTTONDOWN, engine::Vec2(5, 5));
    mouse(SDL_MOUSEBUTTONUP, engine::Vec2(5, 5));
    window->pumpEvents();
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowTest, EscapeIsTheBackKeyAndTypedTextGoesToTheEditedBox) {
    int backs = 0;
    auto listener = engine::EventListenerKeyboard::create();
    listener->onKeyReleased = [&](engine::EventKeyboard::KeyCode code, engine::Event*) {
        if (code == engine::EventKeyboard::KeyCode::KEY_BACK) ++backs;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene.get());
    key(SDLK_ESCAPE);
    window->pumpEvents();
    EXPECT_EQ(backs, 1);

    auto box = engine::ui::EditBox::create(engine::Size(200, 40), "");
    scene->addChild(box);
    // From here until Return ends the editing, keys belong to the box.
    box->openKeyboard();
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The last character takes three bytes in UTF-8. Backspace must remove all three; taking one
    // byte would leave broken text instead of "ab".
    SDL_strlcpy(e.text.text, "ab大", sizeof e.text.text);
    SDL_PushEvent(&e);
    key(SDLK_BACKSPACE);
    window->pumpEvents();
    EXPECT_EQ(box->getText(), "ab");
    key(SDLK_RETURN);
    window->pumpEvents();
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(backs, 1) << "keys for the box are not the back key";
}

TEST_F(WindowTest, ADragIsATouchThatMovesAndAResizeIsANewFrame) {
    std::vector<std::string> phases;
    auto listener = engine::EventListenerTouchOneByOne::create();
    // Returning true claims the touch, so that its moves and its end come to this listener too.
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        phases.push_back("began");
        return true;
    };
    listener->onTouchMoved = [&](engine::Touch*, engine::Event*) { phases.push_back("moved"); };
    listener->onTouchEnded = [&](engine::Touch*, engine::Event*) { phases.push_back("ended"); };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene.get());
    mouse(SDL_MOUSEBUTTONDOWN, engine::Vec2(100, 500));
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 150;
    e.motion.y = 480;
    SDL_PushEvent(&e);
    mouse(SDL_MOUSEBUTTONUP, engine::Vec2(150, 480));
    // The same motion is sent again after the release, so a second "moved" in the list would mean
    // the press was not forgotten.
    SDL_PushEvent(&e);  // motion without a press is no touch
    window->pumpEvents();
    EXPECT_EQ(phases, (std::vector<std::string>{"began", "moved", "ended"}));

    SDL_SetWindowSize(window->getSdlWindow(), 1000, 500);
    // The X server answers a resize in its own time. The loop polls for about half a second at
    // most; if the new width has not come by then, the checks below fail.
    for (int i = 0; i < 50 && director->getOpenGLView()->getFrameSize().width != 1000; ++i) {
        SDL_Delay(10);
        window->pumpEvents();
    }
    EXPECT_EQ(director->getOpenGLView()->getFrameSize(), engine::Size(1000, 500));
    // Wider than 1.34: the configured policy keeps the height, so the design is 1536 x 768.
    EXPECT_EQ(director->getOpenGLView()->getDesignResolutionSize(), engine::Size(1536, 768));
}
