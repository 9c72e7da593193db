#pragma once

#include <cstdint>
#include <vector>

#include "engine/2d/Renderer.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/Texture2D.h"

namespace engine {

// Draws into an RGBA buffer, 8 bits a channel, bottom row first. Each pixel
// takes the colour of the shape at its centre (no smoothing). Sprites of
// file images show the decoded file; text, and images named without a
// sprite, are drawn as boxes of their tint.
class PixelRenderer : public Renderer {
public:
    PixelRenderer(int width, int height);

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    const std::vector<uint8_t>& getPixels() const { return _pixels; }
    Color4B getPixel(int x, int y) const;
    void clear(const Color4B& color);

    void drawSolidRect(const AffineTransform& transform, const Rect& rect, const Color4B& color) override;
    void drawImage(const AffineTransform& transform, const Rect& rect, const std::string& image,
                   const Color4B& tint) override;
    void drawText(const AffineTransform& transform, const Rect& rect, const std::string& text, float fontSize,
                  const Color4B& color) override {}
    void drawTexture(const AffineTransform& transform, const Rect& rect, const Texture2D& texture,
                     const Rect& textureRect, const Color4B& tint, const BlendFunc& blend, bool flipX, bool flipY);
    void drawSolidCircle(const AffineTransform& transform, const Vec2& center, float radius, const Color4B& color);
    void drawSegment(const AffineTransform& transform, const Vec2& from, const Vec2& to, float halfWidth,
                     const Color4B& color);

    // Blend applied to shapes and images without their own (default: alpha over).
    void setDefaultBlend(const BlendFunc& blend) { _defaultBlend = blend; }

private:
    template <typename Shade>
    void fill(const AffineTransform& transform, const Rect& localBounds, const Shade& shade, const BlendFunc& blend);
    void blendPixel(int x, int y, const Color4B& src, const BlendFunc& blend);

    int _width;
    int _height;
    std::vector<uint8_t> _pixels;
    BlendFunc _defaultBlend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

}  // namespace engine
