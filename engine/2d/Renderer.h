#pragma once

#include <string>

#include "engine/base/Types.h"

namespace engine {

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
    // Text at a rectangle in node space.
    virtual void drawText(const AffineTransform& transform, const Rect& rect, const std::string& text, float fontSize,
                          const Color4B& color) {}
};

}  // namespace engine
