/*
 * Opens the SDL window and joins it to the director: input goes in, time moves on and the scene is
 * drawn. Each turn of run() drains the event queue, steps the clock and presents one frame. The
 * director's view is the shared link: syncFrameSize writes the pixel size into it, and the drawer
 * and the mouse conversions work from it. Left-button events become touches in design coordinates,
 * while keys and text go to the edit box being edited, which is looked up anew for each event.
 */
#include "engine/render/GameWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/Device.h"
#include "engine/render/Offscreen.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/EditBox.h"

namespace engine {

namespace {
// Longest real time one frame may advance the virtual clock.
constexpr double kMaxFrameSeconds = 0.25;
const Color4B kBackground(0, 0, 0, 255);

// Searches depth first, a node before its children, and returns the first box in editing state, or
// nullptr.
ui::EditBox* editingBox(Node& node) {
    if (auto* box = dynamic_cast<ui::EditBox*>(&node); box && box->isEditing()) return box;
    for (const auto& c : node.getChildren())
        if (auto* hit = editingBox(*c)) return hit;
    return nullptr;
}
}  // namespace

// The environment is checked first, so SDL is not started when no display is named. SDL counts
// subsystem starts, so the quit here undoes only this function's own start and leaves an open
// window running.
bool displayAvailable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland)) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

// Any early return destroys the half-built window, and the destructor releases just the parts that
// were reached.
std::unique_ptr<GameWindow> GameWindow::open(const std::string& title, int width, int height, std::string* error) {
    std::unique_ptr<GameWindow> w(new GameWindow());
    // SDL_GetError is read here, before the destructor's own SDL calls can change it.
    auto failed = [&](const std::string& what) {
        if (error) *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return failed("no display");
    // Set only after a successful start, so that the destructor's quit matches it.
    w->_videoStarted = true;
    w->_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->_window) return failed("cannot open a window");
    w->_renderer = SDL_CreateRenderer(w->_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Machines without a GPU (and Xvfb) draw in software.
    if (!w->_renderer) w->_renderer = SDL_CreateRenderer(w->_window, -1, SDL_RENDERER_SOFTWARE);
    if (!w->_renderer) return failed("cannot draw into the window");
    // The view needs its real size before the drawer is built from it; syncFrameSize skips the
    // drawer while it is still null.
    w->syncFrameSize();
    w->_drawer = std::make_unique<SdlRenderer>(w->_renderer, *Director::getInstance()->getOpenGLView());
    // SDL sends the SDL_TEXTINPUT events that handleEvent relies on only while text input is
    // started.
    SDL_StartTextInput();
    // Copy and paste go through the desktop's clipboard while the window is open.
    Device::setClipboardBackend({[](const std::string& text) { SDL_SetClipboardText(text.c_str()); },
                                 [] {
                                     // SDL allocates this text, so it is copied and then given
                                     // back with SDL_free.
                                     char* got = SDL_GetClipboardText();
                                     std::string text = got ? got : "";
                                     SDL_free(got);
                                     return text;
                                 }});
    w->_clipboardSet = true;
    // Taken last, so the time spent opening the window is not counted in the first step.
    w->_lastTicks = SDL_GetTicks64();
    return w;
}

// Teardown runs against the order of opening: the clipboard functions go before the video system
// they call, and the drawer before the renderer it draws with. The flag keeps a window that failed
// to open from removing a clipboard backend it did not set.
GameWindow::~GameWindow() {
    if (_clipboardSet) Device::setClipboardBackend({});
    _drawer.reset();
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_window) SDL_DestroyWindow(_window);
    if (_videoStarted) {
        SDL_StopTextInput();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

// This is the renderer's output in pixels, which on a high-DPI display is larger than the window
// size in points.
int GameWindow::getWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return w;
}

int GameWindow::getHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return h;
}

void GameWindow::syncFrameSize() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    auto* view = Director::getInstance()->getOpenGLView();
    view->setFrameSize(static_cast<float>(w), static_cast<float>(h));
    if (_drawer) _drawer->setView(*view);
}

Vec2 GameWindow::windowToDesign(int x, int y) const {
    // Mouse coordinates are in window points; the frame is in pixels.
    int ww = 1, wh = 1;
    // The lower bound of 1 keeps a window of zero size from causing a division by zero.
    SDL_GetWindowSize(_window, &ww, &wh);
    const float kx = static_cast<float>(getWidth()) / static_cast<float>(std::max(1, ww));
    const float ky = static_cast<float>(getHeight()) / static_cast<float>(std::max(1, wh));
    // SDL counts y down from the top and the frame counts it up from the bottom; the half pixel
    // aims at a pixel's centre. In an 800x600 window with 1600x1200 pixels, the point (10, 20)
    // becomes the frame point (20.5, 1159.5).
    const Vec2 frame(static_cast<float>(x) * kx + 0.5f,
                     static_cast<float>(getHeight()) - static_cast<float>(y) * ky - 0.5f);
    return Director::getInstance()->getOpenGLView()->frameToDesign(frame);
}

Vec2 GameWindow::designToWindow(const Vec2& p) const {
    // The inverse of windowToDesign, through a frame point.
    const auto* view = Director::getInstance()->getOpenGLView();
    // Two sample points give the offset and scale of each axis, which holds as long as the view
    // only scales and shifts. If frame x 0 maps to -10 and 1 maps to -9.5, design x 40 lies at
    // frame x 50 / 0.5 = 100.
    const Vec2 a = view->frameToDesign(Vec2(0, 0)), b = view->frameToDesign(Vec2(1, 1));
    const float fx = (p.x - a.x) / (b.x - a.x), fy = (p.y - a.y) / (b.y - a.y);
    int ww = 1, wh = 1;
    SDL_GetWindowSize(_window, &ww, &wh);
    const float kx = static_cast<float>(ww) / static_cast<float>(std::max(1, getWidth()));
    const float ky = static_cast<float>(wh) / static_cast<float>(std::max(1, getHeight()));
    // The half pixel is not taken off again: in the 800x600 example (10, 20) comes back as (10.25,
    // 20.25), still inside the same point.
    return Vec2(fx * kx, (static_cast<float>(getHeight()) - fy) * ky);
}

void GameWindow::handleEvent(const SDL_Event& e) {
    auto* director = Director::getInstance();
    auto* dispatcher = director->getEventDispatcher();
    switch (e.type) {
        case SDL_QUIT:
            _closed = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                syncFrameSize();
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) _closed = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT) break;
            // This flag lets MOVED and ENDED through only after a BEGAN, so a drag that started
            // outside the window sends no touches.
            _mouseDown = true;
            dispatcher->dispatchTouch(EventTouch::EventCode::BEGAN, windowToDesign(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (_mouseDown)
                dispatcher->dispatchTouch(EventTouch::EventCode::MOVED, windowToDesign(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT || !_mouseDown) break;
            _mouseDown = false;
            dispatcher->dispatchTouch(EventTouch::EventCode::ENDED, windowToDesign(e.button.x, e.button.y));
            break;
        case SDL_KEYDOWN: {
            // Printable keys are ignored here because their characters arrive separately as
            // SDL_TEXTINPUT.
            const SDL_Keycode key = e.key.keysym.sym;
            auto scene = director->getRunningScene();
            ui::EditBox* box = scene ? editingBox(*scene) : nullptr;
            if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
                // While a box is being edited, Escape only closes its keyboard; the scene gets the
                // back key on a later press.
                if (box)
                    box->closeKeyboard();
                else
                    dispatcher->dispatchBackKey();
            } else if (box && key == SDLK_BACKSPACE) {
                box->deleteBackward();
            } else if (box && (key == SDLK_RETURN || key == SDLK_KP_ENTER)) {
                box->finishEditing();
            }
            break;
        }
        case SDL_TEXTINPUT: {
            auto scene = director->getRunningScene();
            // Text typed while no box is being edited is dropped.
            if (ui::EditBox* box = scene ? editingBox(*scene) : nullptr) box->insertText(e.text.text);
            break;
        }
        default:
            break;
    }
}

// The queue is drained to the end even after a close event, and since _closed is not set back,
// later calls also return false.
bool GameWindow::pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);
    return !_closed;
}

void GameWindow::stepClock() {
    const uint64_t now = SDL_GetTicks64();
    // A gap of 16 ms steps 0.016 s. A stall of 3 s steps 0.25 s, and the rest is lost because
    // _lastTicks moves on to now.
    const double dt = std::min(kMaxFrameSeconds, static_cast<double>(now - _lastTicks) / 1000.0);
    _lastTicks = now;
    Director::getInstance()->step(dt);
}

void GameWindow::drawFrame() {
    _drawer->beginFrame(kBackground);
    Director::getInstance()->drawScene(*_drawer);
    _drawer->endFrame();
    SDL_RenderPresent(_renderer);
}

void GameWindow::run() {
    auto* director = Director::getInstance();
    // Events come first, so closing the window ends the loop without another step. If the director
    // ends during a step, that frame is still drawn.
    while (pumpEvents() && !director->isEnded()) {
        stepClock();
        drawFrame();
        // Software drawing has no vsync to pace it.
        SDL_Delay(1);
    }
}

bool GameWindow::saveScreenshot(const std::string& file, std::string* error) {
    const int w = getWidth(), h = getHeight();
    // The surface has the same format as the read below, so the pixels are copied in without
    // conversion.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        if (error) *error = std::string("cannot make a surface: ") + SDL_GetError();
        return false;
    }
    // The back buffer is undefined after a present: draw the frame again.
    _drawer->beginFrame(kBackground);
    // The clock is not stepped, so the scene is drawn in its present state.
    Director::getInstance()->drawScene(*_drawer);
    _drawer->endFrame();
    // The pixels must be read before the present, which leaves the back buffer undefined again.
    const bool read = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
    SDL_RenderPresent(_renderer);
    bool ok = false;
    if (!read) {
        if (error) *error = std::string("cannot read the window: ") + SDL_GetError();
    } else {
        ok = saveSurfacePng(s, file, error);
    }
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace engine
