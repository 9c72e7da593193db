#pragma once

#include <memory>
#include <string>

#include "engine/base/Types.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine {

class Director;
class SdlRenderer;

// The desktop window: a resizable SDL window whose real size is the view's
// frame (the design resolution policy applied to it), drawn every frame by
// the shared renderer. Mouse press, drag and release become touches, Escape
// and the Android back key the back key, and typed text goes to the edit box
// that is being edited.
class GameWindow {
public:
    // nullptr and the reason when there is no display or the window fails.
    static std::unique_ptr<GameWindow> open(const std::string& title, int width, int height, std::string* error);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Handles every waiting event; false once the user closed the window.
    bool pumpEvents();
    // One event, as the loop hands it over (tests feed their own).
    void handleEvent(const SDL_Event& event);
    // Draws the running scene and shows it.
    void drawFrame();
    // Advances the director by the real time since the last call (capped,
    // so a stall does not replay seconds of animation at once).
    void stepClock();
    // Pumps, steps and draws until closed or the director ends.
    void run();
    bool isClosed() const { return _closed; }

    // The window's current picture (what drawFrame showed last) as a PNG.
    bool saveScreenshot(const std::string& file, std::string* error);
    // Design point to window pixel (top-left origin), as the mouse has it.
    Vec2 designToWindow(const Vec2& designPoint) const;
    int getWidth() const;
    int getHeight() const;
    SDL_Window* getSdlWindow() const { return _window; }

private:
    GameWindow() = default;
    void syncFrameSize();
    Vec2 windowToDesign(int x, int y) const;

    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<SdlRenderer> _drawer;
    bool _videoStarted = false;
    bool _clipboardSet = false;
    bool _closed = false;
    bool _mouseDown = false;
    uint64_t _lastTicks = 0;
};

// Whether this process can open a window: a display is named and SDL's
// video starts on it.
bool displayAvailable();

}  // namespace engine
