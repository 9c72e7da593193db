#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/GLView.h"
#include "engine/base/Types.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace engine {

class Director;
class Node;
class SdlRenderer;

// A picture of the scene without any display: SDL's software renderer on a
// surface of the view's frame size, drawing with the same renderer as the
// window.
class OffscreenTarget {
public:
    // Empty (isValid() false) when the surface cannot be made.
    explicit OffscreenTarget(const GLView& view);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    bool isValid() const { return _renderer != nullptr; }
    int getWidth() const;
    int getHeight() const;
    // Clears to the colour and draws the tree from its root.
    void render(Node& root, const Color4B& clearColor = Color4B::BLACK);
    // The pixel at (x, y) from the top-left, as a PNG of it would hold it.
    Color4B getPixel(int x, int y) const;
    // Written whole or not at all; false and the reason otherwise.
    bool savePng(const std::string& file, std::string* error) const;
    SdlRenderer& renderer() { return *_drawer; }
    // The file search revision the target's image cache was filled under.
    uint64_t searchRevision() const { return _searchRevision; }
    // The tree the last screenshot on this target drew.
    const Node* lastRoot() const { return _lastRoot; }
    void setLastRoot(const Node* root) { _lastRoot = root; }

private:
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<SdlRenderer> _drawer;
    uint64_t _searchRevision = 0;
    const Node* _lastRoot = nullptr;
};

// Saves an SDL surface as a PNG next to the file, then moves it in place.
bool saveSurfacePng(SDL_Surface* surface, const std::string& file, std::string* error);

// Saves an RGBA picture, 8 bits a channel, bottom row first (a render
// texture's), as a JPEG without alpha; written whole or not at all.
bool saveRgbaJpeg(const std::vector<uint8_t>& rgba, int width, int height, const std::string& file,
                  std::string* error);

// The director's running scene, drawn offscreen at its view's frame size,
// saved as a PNG. False and the reason when there is no scene or the file
// cannot be written. The director keeps the target and its image cache for
// the next screenshot of the same scene while the frame size and the search
// paths stay.
bool saveSceneScreenshot(Director& director, const std::string& file, std::string* error);

}  // namespace engine
