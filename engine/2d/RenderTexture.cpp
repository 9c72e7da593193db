/*
 * Draws node trees into a memory buffer, cuts children to a stencil's box, and records shapes for
 * later replay. A render target goes through begin, drawNode calls and end: drawing changes the
 * renderer's buffer, and end copies that buffer into a new texture for the sprite to show. The
 * clipping node works out one rectangle from its stencil and puts a clip push and pop around the
 * visit of its children. The shape node keeps primitives in call order, and that list serves both
 * its own drawing and the clip box when it acts as a stencil.
 */
#include "engine/2d/RenderTexture.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Clamps before converting, as a value outside 0 to 255 would not fit the byte: 0.5 gives 127.5,
// which lround takes to 128, and 1.7 gives 255.
uint8_t unit(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// A GL target's texture holds its picture upside down next to a texture read
// from an image, which is why the sprites that show a target are flipped; the
// snapshot keeps that order so those sprites show it the right way up.
std::shared_ptr<Texture2D> snapshot(const PixelRenderer& r) {
    const int w = r.getWidth(), h = r.getHeight();
    const auto& px = r.getPixels();
    const size_t row = static_cast<size_t>(w) * 4;
    std::vector<uint8_t> out(px.size());
    // Row y lands in row h - 1 - y: with h = 3, row 0 goes to row 2 and row 1 stays. The bytes are
    // copied, so later drawing leaves the snapshot unchanged.
    for (int y = 0; y < h; ++y)
        std::copy_n(px.begin() + static_cast<std::ptrdiff_t>(row * y), row,
                    out.begin() + static_cast<std::ptrdiff_t>(row * (h - 1 - y)));
    return std::make_shared<Texture2D>(w, h, std::move(out));
}
}  // namespace

// --- RenderTexture --------------------------------------------------------------

std::shared_ptr<RenderTexture> RenderTexture::create(int width, int height) {
    auto rt = std::make_shared<RenderTexture>();
    return rt->initWithSize(width, height) ? rt : nullptr;
}

bool RenderTexture::initWithSize(int width, int height) {
    // Checked before anything is allocated or changed: at 4 bytes a pixel the largest accepted
    // target, 8192 by 8192, takes 256 MiB. create() turns a refusal into nullptr.
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return false;
    _renderer = std::make_unique<PixelRenderer>(width, height);
    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    // A first snapshot of the undrawn buffer gives getTexture() something to return before the
    // first end(). The sprite is not added as a child; visit() draws it by hand, and its zero
    // anchor puts its lower-left corner on this node's origin.
    _sprite = Sprite::createWithTexture(snapshot(*_renderer));
    _sprite->setFlippedY(true);
    _sprite->setAnchorPoint(Vec2::ZERO);
    return true;
}

// Opens the target to drawNode without wiping it, so what earlier passes drew stays underneath;
// beginWithClear starts from a plain colour instead.
void RenderTexture::begin() {
    _drawing = true;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    clear(r, g, b, a);
    begin();
}

// Works outside begin() and end() too, but the sprite shows the result only once end() takes a new
// snapshot. Needs a successful initWithSize, which makes the buffer.
void RenderTexture::clear(float r, float g, float b, float a) {
    _renderer->clear(Color4B(unit(r), unit(g), unit(b), unit(a)));
}

void RenderTexture::drawNode(Node& node) {
    if (!_drawing) return;
    node.visit(*_renderer, AffineTransform::IDENTITY);
}

void RenderTexture::end() {
    _drawing = false;
    // Sprites that show the target keep their texture object; a new one is
    // made so that earlier snapshots taken with getTexture() stay as they were.
    _sprite->setTexture(snapshot(*_renderer));
    // setTexture leaves the flip as it is; setting it here covers a caller who changed it through
    // getSprite().
    _sprite->setFlippedY(true);
}

void RenderTexture::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!_visible) return;
    const AffineTransform t = parentTransform * getNodeToParentTransform();
    // The picture goes first, so children appear on top of it.
    if (_sprite) _sprite->visit(renderer, t);
    // Walks a copy of the list, so a visit that adds or removes children cannot invalidate the
    // loop, and the copied pointers keep each child alive until its turn.
    for (auto& c : std::vector<std::shared_ptr<Node>>(_children)) c->visit(renderer, t);
}

// --- ClippingNode -------------------------------------------------------------------

std::shared_ptr<ClippingNode> ClippingNode::create() {
    auto c = std::make_shared<ClippingNode>();
    return c->init() ? c : nullptr;
}

std::shared_ptr<ClippingNode> ClippingNode::create(const std::shared_ptr<Node>& stencil) {
    auto c = create();
    c->setStencil(stencil);
    return c;
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    // An inverted stencil cuts a hole; a clip rectangle cannot show that, so
    // such a node draws its children whole.
    if (!_visible || !_stencil || _inverted) {
        Node::visit(renderer, parentTransform);
        return;
    }
    // Applied right to left: from the stencil's space to this node's, then to the parent's, then
    // onward to the renderer's.
    const AffineTransform t = parentTransform * getNodeToParentTransform() * _stencil->getNodeToParentTransform();
    // Content size serves for stencils of other kinds and for a DrawNode without shapes. Recording
    // a shape does not update it, so a DrawNode with shapes is measured from its primitives
    // instead.
    Rect area(0, 0, _stencil->getContentSize().width, _stencil->getContentSize().height);
    if (const auto* shapes = dynamic_cast<const DrawNode*>(_stencil.get());
        shapes && !shapes->getPrimitives().empty()) {
        bool first = true;
        for (const auto& p : shapes->getPrimitives()) {
            const float r = p.radius;
            // Grows the box around both points by the radius. A circle at (10, 10) with radius 5
            // has a equal to b, giving a box at (5, 5) of size 10 by 10.
            const Rect box(std::min(p.a.x, p.b.x) - r, std::min(p.a.y, p.b.y) - r, std::fabs(p.b.x - p.a.x) + 2 * r,
                           std::fabs(p.b.y - p.a.y) + 2 * r);
            // The first box replaces the content-size area, which would otherwise stretch the
            // result to the origin. Later boxes are joined: (5, 5, 10, 10) and (20, 0, 4, 4) make
            // (5, 0, 19, 15).
            if (first) {
                area = box;
            } else {
                const float x0 = std::min(area.getMinX(), box.getMinX()), y0 = std::min(area.getMinY(), box.getMinY());
                area = Rect(x0, y0, std::max(area.getMaxX(), box.getMaxX()) - x0,
                            std::max(area.getMaxY(), box.getMaxY()) - y0);
            }
            first = false;
        }
    }
    // The transform t includes the stencil's own placement, which must not move the children, so
    // they are visited with parentTransform. The pop has to follow, or the clip would also cut
    // whatever is drawn after this node.
    renderer.pushClip(t, area);
    Node::visit(renderer, parentTransform);
    renderer.popClip();
}

void ClippingNode::copyProperties(const Node& source) {
    Node::copyProperties(source);
    if (const auto* c = dynamic_cast<const ClippingNode*>(&source)) {
        // The copy gets a stencil of its own, so moving or reshaping one node's stencil does not
        // change the other's clip.
        _stencil = c->_stencil ? c->_stencil->clone() : nullptr;
        _inverted = c->_inverted;
        _alphaThreshold = c->_alphaThreshold;
    }
}

// --- DrawNode ---------------------------------------------------------------------------

std::shared_ptr<DrawNode> DrawNode::create() {
    auto d = std::make_shared<DrawNode>();
    return d->init() ? d : nullptr;
}

// The two corners may come in any order; draw() sorts them into a lower-left corner and a size.
void DrawNode::drawRect(const Vec2& o, const Vec2& d, const Color4B& c) {
    _primitives.push_back({Primitive::Kind::Rect, o, d, 0, c});
}
void DrawNode::drawSolidRect(const Vec2& o, const Vec2& d, const Color4B& c) {
    _primitives.push_back({Primitive::Kind::SolidRect, o, d, 0, c});
}
// The centre is stored as both points, so the box computed in ClippingNode::visit works for
// circles without a special case. The unnamed arguments have no effect on what is drawn.
void DrawNode::drawCircle(const Vec2& center, float radius, float, unsigned int, bool, const Color4B& c) {
    _primitives.push_back({Primitive::Kind::Circle, center, center, radius, c});
}
void DrawNode::drawSolidCircle(const Vec2& center, float radius, float, unsigned int, const Color4B& c) {
    _primitives.push_back({Primitive::Kind::SolidCircle, center, center, radius, c});
}
void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4B& c) {
    _primitives.push_back({Primitive::Kind::Line, from, to, 0, c});
}
void DrawNode::drawDot(const Vec2& pos, float radius, const Color4B& c) {
    _primitives.push_back({Primitive::Kind::Dot, pos, pos, radius, c});
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& t) {
    auto* pixels = dynamic_cast<PixelRenderer*>(&renderer);
    // Width is read at draw time, so one setting applies to every outline and line in the list,
    // including those recorded before it was set.
    const float hw = _lineWidth / 2;
    for (const auto& p : _primitives) {
        const Rect r(std::min(p.a.x, p.b.x), std::min(p.a.y, p.b.y), std::fabs(p.b.x - p.a.x),
                     std::fabs(p.b.y - p.a.y));
        switch (p.kind) {
            case Primitive::Kind::SolidRect:
                renderer.drawSolidRect(t, r, p.color);
                break;
            case Primitive::Kind::Rect:
                // Segments and circles exist only on PixelRenderer; with another renderer, filled
                // rectangles are the only shapes that show.
                if (pixels) {
                    const Vec2 c[4] = {Vec2(r.getMinX(), r.getMinY()), Vec2(r.getMaxX(), r.getMinY()),
                                       Vec2(r.getMaxX(), r.getMaxY()), Vec2(r.getMinX(), r.getMaxY())};
                    // The remainder closes the outline: the last side runs from corner 3 back to
                    // corner 0.
                    for (int i = 0; i < 4; ++i) pixels->drawSegment(t, c[i], c[(i + 1) % 4], hw, p.color);
                }
                break;
            case Primitive::Kind::SolidCircle:
            case Primitive::Kind::Dot:
                if (pixels) pixels->drawSolidCircle(t, p.a, p.radius, p.color);
                break;
            case Primitive::Kind::Circle:
                if (pixels) {
                    constexpr int kSegments = 64;
                    for (int i = 0; i < kSegments; ++i) {
                        // Each step is 1/64 of a full turn, and each segment starts where the one
                        // before ended. Segment 16 starts a quarter turn round, straight above the
                        // centre.
                        const float a0 = 6.2831853f * static_cast<float>(i) / kSegments;
                        const float a1 = 6.2831853f * static_cast<float>(i + 1) / kSegments;
                        pixels->drawSegment(t, p.a + Vec2(std::cos(a0), std::sin(a0)) * p.radius,
                                            p.a + Vec2(std::cos(a1), std::sin(a1)) * p.radius, hw, p.color);
                    }
                }
                break;
            case Primitive::Kind::Line:
                if (pixels) pixels->drawSegment(t, p.a, p.b, hw, p.color);
                break;
        }
    }
}

void DrawNode::copyProperties(const Node& source) {
    Node::copyProperties(source);
    if (const auto* d = dynamic_cast<const DrawNode*>(&source)) {
        _primitives = d->_primitives;
        _lineWidth = d->_lineWidth;
    }
}

}  // namespace engine
