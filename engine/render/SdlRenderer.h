#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/2d/Renderer.h"
#include "engine/base/GLView.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {

// The drawing backend of the window and of screenshots: draws the scene
// graph's calls through an SDL renderer (a window's, or the software one on
// a surface) as textured triangles, so every transform (position, anchor,
// rotation, scale, skew, flips) comes out as the node has it. Design points
// go to the target's pixels by the view's resolution policy. Images are
// decoded by SDL_image on first use; text is drawn in the font library's font.
class SdlRenderer : public Renderer {
public:
    SdlRenderer(SDL_Renderer* renderer, const GLView& view);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // After the target was resized or the policy changed.
    void setView(const GLView& view);
    // Clears the target and forgets last frame's uploaded pixels.
    void beginFrame(const Color4B& clearColor);
    // Runs the batched drawing, so the target holds the frame.
    void endFrame();

    void drawSolidRect(const AffineTransform& transform, const Rect& rect, const Color4B& color) override;
    void drawImage(const AffineTransform& transform, const Rect& rect, const std::string& image,
                   const Color4B& tint) override;
    void drawImageEx(const AffineTransform& transform, const Rect& rect, const std::string& image, const Color4B& tint,
                     const ImageStyle& style) override;
    void drawPixels(const AffineTransform& transform, const Rect& rect, const Texture2D& texture,
                    const Rect& textureRect, const Color4B& tint, bool flipX, bool flipY) override;
    void drawText(const AffineTransform& transform, const Rect& rect, const std::string& text, float fontSize,
                  const Color4B& color) override;
    void drawTextEx(const AffineTransform& transform, const Rect& rect, const std::string& text, float fontSize,
                    const Color4B& color, const TextStyle& style) override;
    void pushClip(const AffineTransform& transform, const Rect& rect) override;
    void popClip() override;

    // Whether the image decodes (a missing one draws as a labelled box).
    bool hasImage(const std::string& path);
    // Forgets the images that could not be loaded, so a file that arrived
    // since (a downloaded picture) is looked for again at its next draw.
    void forgetMissingImages();

    // Decoded images are kept up to this many bytes of pixels; past it, a
    // new frame lets go of the ones the last frame did not draw, the least
    // recently drawn first (they are decoded again when next drawn).
    void setImageBudget(size_t bytes);
    size_t imageBytes() const { return _pictureBytes; }
    size_t imageCount() const { return _pictures.size(); }
    static constexpr size_t kDefaultImageBudget = size_t(12) << 20;

private:
    struct Picture {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        bool opaque = false;  // every pixel fully opaque: copied, not blended
        uint64_t lastFrame = 0;  // the frame that last drew it
    };
    struct ClipBox {
        int x = 0, y = 0, w = 0, h = 0;
    };
    const Picture* picture(const std::string& path, Rect* frameRect);
    const Picture* textPicture(const std::string& line, int pixelSize);
    Picture upload(SDL_Surface* surface);
    // An 8-bit RGBA PNG decoded into a texture's own pixels; empty for any
    // other file, which SDL_image decodes.
    Picture decodeInto(const std::string& data);
    // One rectangle in node space with texture corners (u0, v0) at its
    // top-left and (u1, v1) at its bottom-right.
    void quad(SDL_Texture* texture, const AffineTransform& toPixels, const Rect& rect, float u0, float v0, float u1,
              float v1, const Color4B& color);
    // The same as a (scaled, mirrored) copy when the quad is upright; false
    // when it is turned or skewed.
    bool copyQuad(SDL_Texture* texture, const AffineTransform& toPixels, const Rect& rect, float u0, float v0, float u1,
                  float v1, const Color4B& color);
    void drawMissing(const AffineTransform& transform, const Rect& rect, const std::string& image, const Color4B& tint);
    bool clippedOut() const;
    void applyClip();
    void trimImages();

    SDL_Renderer* _renderer;
    bool _decodeIntoTextures = false;
    AffineTransform _view;
    std::unordered_map<std::string, Picture> _pictures;
    size_t _pictureBytes = 0;
    size_t _imageBudget = kDefaultImageBudget;
    uint64_t _frame = 1;
    // Names of drawn images found to be files (true) or sheet frames
    // (false), at the search revision in _namesRevision; a name that is
    // neither is looked for again at every draw, since it may still arrive.
    std::unordered_map<std::string, bool> _nameIsFile;
    uint64_t _namesRevision = 0;
    std::unordered_map<std::string, Picture> _texts;
    std::vector<SDL_Texture*> _frameTextures;
    std::vector<ClipBox> _clips;
};

}  // namespace engine
