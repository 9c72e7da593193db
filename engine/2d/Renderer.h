#pragma once

#include <string>

#include "engine/base/Types.h"

namespace engine {

class Texture2D;

// How an image is laid on its rectangle: which part of the file (pixels from
// its top-left corner; empty means all of it), mirrored or not, and for a
// scale-9 image the insets (in the file's pixels) that keep their size.
struct ImageStyle {
    Rect textureRect;
    bool flipX = false;
    bool flipY = false;
    bool scale9 = false;
    Rect capInsets;
};

// Where a text sits in its rectangle, and the width it wraps at (0: only at
// line breaks).
struct TextStyle {
    enum class H { LEFT, CENTER, RIGHT };
    enum class V { TOP, CENTER, BOTTOM };
    H hAlign = H::LEFT;
    V vAlign = V::TOP;
    float wrapWidth = 0;
};

// What a traversal draws into. The headless build draws nothing; a window
// backend or a CPU pixel buffer implements the calls it can show.
class Renderer {
public:
    virtual ~Renderer() = default;
    // A filled rectangle given in node space, drawn through the transform.
    virtual void drawSolidRect(const AffineTransform& transform, const Rect& rect, const Color4B& color) {}
    // An image stretched over a rectangle in node space, tinted.
    virtual void drawImage(const AffineTransform& transform, const Rect& rect, const std::string& image,
                           const Color4B& tint) {}
    // The same with a part of the image, flips or scale-9 insets; renderers
    // that cannot show them draw the plain image.
    virtual void drawImageEx(const AffineTransform& transform, const Rect& rect, const std::string& image,
                             const Color4B& tint, const ImageStyle& style) {
        drawImage(transform, rect, image, tint);
    }
    // Pixels made in code or by a render target (rows bottom first).
    virtual void drawPixels(const AffineTransform& transform, const Rect& rect, const Texture2D& texture,
                            const Rect& textureRect, const Color4B& tint, bool flipX, bool flipY) {}
    // Text at a rectangle in node space.
    virtual void drawText(const AffineTransform& transform, const Rect& rect, const std::string& text, float fontSize,
                          const Color4B& color) {}
    virtual void drawTextEx(const AffineTransform& transform, const Rect& rect, const std::string& text, float fontSize,
                            const Color4B& color, const TextStyle& style) {
        drawText(transform, rect, text, fontSize, color);
    }
    // Everything drawn until the matching popClip stays inside the rectangle
    // (its bounding box on screen), and inside every clip pushed before.
    virtual void pushClip(const AffineTransform& transform, const Rect& rect) {}
    virtual void popClip() {}
};

}  // namespace engine
