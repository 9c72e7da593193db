#pragma once

#include <memory>

#include "engine/2d/Node.h"
#include "engine/2d/PixelRenderer.h"
#include "engine/2d/Sprite.h"

namespace engine {

// An off-screen RGBA target on the CPU. Between begin() and end(), visit()
// of a node draws it (and its subtree) into the target with its transform to
// the target's lower-left corner; end() refreshes the target's texture.
class RenderTexture : public Node {
public:
    static std::shared_ptr<RenderTexture> create(int width, int height);
    bool initWithSize(int width, int height);

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    // Draws the node where its parent-space position puts it in the target.
    void drawNode(Node& node);
    void end();
    void clear(float r, float g, float b, float a);
    bool isDrawing() const { return _drawing; }

    // The sprite that shows the target. Its texture holds the picture upside
    // down next to an image's, as a GL target's does, so the sprite is
    // flipped vertically; any sprite made of getTexture() needs the same flip.
    const std::shared_ptr<Sprite>& getSprite() const { return _sprite; }
    std::shared_ptr<Texture2D> getTexture() const { return _sprite ? _sprite->getTexture() : nullptr; }
    PixelRenderer& getRenderer() { return *_renderer; }
    Color4B getPixel(int x, int y) const { return _renderer->getPixel(x, y); }

    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

private:
    std::unique_ptr<PixelRenderer> _renderer;
    std::shared_ptr<Sprite> _sprite;
    bool _drawing = false;
};

// Shows its children only where the stencil has shape (or, inverted, only
// where it has none). Drawing clips to the stencil's bounding box; hit tests
// through clipping panels are what input relies on.
class ClippingNode : public Node {
public:
    static std::shared_ptr<ClippingNode> create();
    static std::shared_ptr<ClippingNode> create(const std::shared_ptr<Node>& stencil);

    void setStencil(const std::shared_ptr<Node>& stencil) { _stencil = stencil; }
    const std::shared_ptr<Node>& getStencil() const { return _stencil; }
    void setInverted(bool inverted) { _inverted = inverted; }
    bool isInverted() const { return _inverted; }
    void setAlphaThreshold(float threshold) { _alphaThreshold = threshold; }
    float getAlphaThreshold() const { return _alphaThreshold; }

    // The stencil's bounding box clips what the children draw.
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

protected:
    std::shared_ptr<Node> createCloneInstance() const override { return ClippingNode::create(); }
    void copyProperties(const Node& source) override;

private:
    std::shared_ptr<Node> _stencil;
    bool _inverted = false;
    float _alphaThreshold = 1;
};

// Shapes drawn in code: rectangles, circles, lines and dots.
class DrawNode : public Node {
public:
    struct Primitive {
        enum class Kind { Rect, SolidRect, Circle, SolidCircle, Line, Dot } kind;
        Vec2 a, b;
        float radius = 0;
        Color4B color;
    };

    static std::shared_ptr<DrawNode> create();

    void drawRect(const Vec2& origin, const Vec2& destination, const Color4B& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4B& color);
    void drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                    const Color4B& color);
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, const Color4B& color);
    void drawLine(const Vec2& from, const Vec2& to, const Color4B& color);
    void drawDot(const Vec2& pos, float radius, const Color4B& color);
    void clear() { _primitives.clear(); }
    const std::vector<Primitive>& getPrimitives() const { return _primitives; }
    void setLineWidth(float width) { _lineWidth = width; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    std::shared_ptr<Node> createCloneInstance() const override { return DrawNode::create(); }
    void copyProperties(const Node& source) override;

private:
    std::vector<Primitive> _primitives;
    float _lineWidth = 1;
};

}  // namespace engine
