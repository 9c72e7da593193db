/*
 * Rasterises shapes and textures in software into a buffer of four bytes per pixel, in r, g, b, a
 * order. The draw calls hand a local rectangle and a shading function to fill(), which maps pixel
 * centres back into local space, asks for a colour and passes it to blendPixel(). A shader that
 * returns no colour leaves the pixel untouched, which is how circles and segments are cut out of
 * their bounding rectangles.
 */
#include "engine/2d/PixelRenderer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/render/ImageDecoder.h"

namespace engine {

namespace {
// Both arrays hold channels scaled to 0..1 with alpha at index 3. One factor serves all four
// channels.
float factor(BlendFactor f, const float src[4], const float dst[4]) {
    switch (f) {
        case BlendFactor::ZERO:
            return 0;
        case BlendFactor::ONE:
            return 1;
        case BlendFactor::SRC_ALPHA:
            return src[3];
        case BlendFactor::ONE_MINUS_SRC_ALPHA:
            return 1 - src[3];
        case BlendFactor::DST_ALPHA:
            return dst[3];
        case BlendFactor::ONE_MINUS_DST_ALPHA:
            return 1 - dst[3];
    }
    return 0;
}
}  // namespace

// Negative sizes become 0 and give an empty buffer. The buffer length reads _width and _height, so
// both must be declared before _pixels.
PixelRenderer::PixelRenderer(int width, int height)
    : _width(std::max(0, width)),
      _height(std::max(0, height)),
      _pixels(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4, 0) {}

Color4B PixelRenderer::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return Color4B(0, 0, 0, 0);
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4;
    return Color4B(_pixels[i], _pixels[i + 1], _pixels[i + 2], _pixels[i + 3]);
}

void PixelRenderer::clear(const Color4B& c) {
    for (size_t i = 0; i < _pixels.size(); i += 4) {
        _pixels[i] = c.r;
        _pixels[i + 1] = c.g;
        _pixels[i + 2] = c.b;
        _pixels[i + 3] = c.a;
    }
}

// Does no bounds check: x and y must lie inside the buffer, which fill() ensures by clamping its
// loops. With SRC_ALPHA and ONE_MINUS_SRC_ALPHA, red 255 at alpha 128 over opaque black gives red
// 128 and alpha 191, as alpha is blended like the colours.
void PixelRenderer::blendPixel(int x, int y, const Color4B& s, const BlendFunc& blend) {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4;
    const float src[4] = {s.r / 255.0f, s.g / 255.0f, s.b / 255.0f, s.a / 255.0f};
    // Copied before any write, so every channel is computed from the old pixel.
    const float dst[4] = {_pixels[i] / 255.0f, _pixels[i + 1] / 255.0f, _pixels[i + 2] / 255.0f,
                          _pixels[i + 3] / 255.0f};
    const float fs = factor(blend.src, src, dst), fd = factor(blend.dst, src, dst);
    for (size_t c = 0; c < 4; ++c) {
        // Sums can pass 1: with ONE and ONE, 200 over 100 would be 300 and is held at 255.
        const float v = std::clamp(src[c] * fs + dst[c] * fd, 0.0f, 1.0f);
        _pixels[i + c] = static_cast<uint8_t>(std::lround(v * 255));
    }
}

template <typename Shade>
void PixelRenderer::fill(const AffineTransform& t, const Rect& local, const Shade& shade, const BlendFunc& blend) {
    // Also protects the shaders that divide by the rectangle's size.
    if (_width == 0 || _height == 0 || local.size.width <= 0 || local.size.height <= 0) return;
    const Rect box = t.applyToRect(local);
    const AffineTransform inv = t.inverse();
    // Rounded outwards, then cut to the buffer: a box from -3.2 to 1.5 gives columns 0 to 2. A box
    // wholly outside leaves the start beyond the end, and the loop doesn't run.
    const int x0 = std::max(0, static_cast<int>(std::floor(box.getMinX())));
    const int x1 = std::min(_width - 1, static_cast<int>(std::ceil(box.getMaxX())));
    const int y0 = std::max(0, static_cast<int>(std::floor(box.getMinY())));
    const int y1 = std::min(_height - 1, static_cast<int>(std::ceil(box.getMaxY())));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            // Going from pixel to shape leaves no holes when the transform enlarges or rotates.
            const Vec2 p = inv.apply(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
            // The box of a rotated shape holds pixels outside it, so each centre is tested. The
            // upper edges are excluded: of two rectangles meeting at x = 2.5 under an identity
            // transform, only the right one paints pixel 2.
            if (p.x < local.getMinX() || p.x >= local.getMaxX() || p.y < local.getMinY() || p.y >= local.getMaxY())
                continue;
            if (auto c = shade(p)) blendPixel(x, y, *c, blend);
        }
    }
}

void PixelRenderer::drawSolidRect(const AffineTransform& t, const Rect& rect, const Color4B& color) {
    fill(
        t, rect, [&](const Vec2&) { return std::optional<Color4B>(color); }, _defaultBlend);
}

// The image name is ignored; the rectangle is filled with the tint.
void PixelRenderer::drawImage(const AffineTransform& t, const Rect& rect, const std::string&, const Color4B& tint) {
    drawSolidRect(t, rect, tint);
}

void PixelRenderer::drawTexture(const AffineTransform& t, const Rect& rect, const Texture2D& file, const Rect& fileRect,
                                const Color4B& tint, const BlendFunc& blend, bool flipX, bool flipY) {
    // A texture read from a file knows its size only: its pixels are decoded
    // here, on first use. Its rectangle counts rows from the top, as files
    // do; the decoded rows run bottom first.
    std::shared_ptr<const Texture2D> decoded;
    // For a decoded image 100 rows high, a file rectangle covering rows 10 to 30 becomes rows 70
    // to 90. If decoding fails, texture and rectangle stay as passed.
    Rect texRect = fileRect;
    if (!file.hasPixels() && !file.getPath().empty()) {
        decoded = decodeImageFile(file.getPath());
        if (decoded)
            texRect = Rect(fileRect.getMinX(), static_cast<float>(decoded->getPixelsHigh()) - fileRect.getMaxY(),
                           fileRect.size.width, fileRect.size.height);
    }
    // May refer into decoded, which therefore has to outlive the fill below.
    const Texture2D& tex = decoded ? *decoded : file;
    fill(
        t, rect,
        [&](const Vec2& p) {
            float u = (p.x - rect.getMinX()) / rect.size.width;
            float v = (p.y - rect.getMinY()) / rect.size.height;
            if (flipX) u = 1 - u;
            if (flipY) v = 1 - v;
            // Takes the nearest texel without smoothing: u = 0.6 across 4 texels from 0 gives 2.4,
            // so texel 2.
            const int tx = static_cast<int>(std::floor(texRect.getMinX() + u * texRect.size.width));
            const int ty = static_cast<int>(std::floor(texRect.getMinY() + v * texRect.size.height));
            // A flip can turn u = 0 into 1, one texel past the end; clamping brings 4 back to 3 in
            // a texture 4 wide.
            const Color4B c =
                tex.getPixel(std::clamp(tx, 0, tex.getPixelsWide() - 1), std::clamp(ty, 0, tex.getPixelsHigh() - 1));
            // Integer scaling that rounds down: 200 tinted by 128 gives 100, and a tint of 255
            // changes nothing.
            return std::optional<Color4B>(
                Color4B(static_cast<uint8_t>(c.r * tint.r / 255), static_cast<uint8_t>(c.g * tint.g / 255),
                        static_cast<uint8_t>(c.b * tint.b / 255), static_cast<uint8_t>(c.a * tint.a / 255)));
        },
        blend);
}

// Distance is measured in local units, so an uneven scale draws an ellipse. A radius of 0 or less
// gives an empty rectangle and draws nothing.
void PixelRenderer::drawSolidCircle(const AffineTransform& t, const Vec2& center, float radius, const Color4B& color) {
    const Rect bounds(center.x - radius, center.y - radius, radius * 2, radius * 2);
    fill(
        t, bounds,
        [&](const Vec2& p) { return p.distance(center) <= radius ? std::optional<Color4B>(color) : std::nullopt; },
        _defaultBlend);
}

void PixelRenderer::drawSegment(const AffineTransform& t, const Vec2& a, const Vec2& b, float halfWidth,
                                const Color4B& color) {
    // The minimum keeps the line at least one local unit wide. The bounds grow by the same amount
    // so that the round ends fit.
    const float hw = std::max(halfWidth, 0.5f);
    const Rect bounds(std::min(a.x, b.x) - hw, std::min(a.y, b.y) - hw, std::fabs(a.x - b.x) + 2 * hw,
                      std::fabs(a.y - b.y) + 2 * hw);
    const Vec2 d = b - a;
    const float len2 = d.x * d.x + d.y * d.y;
    fill(
        t, bounds,
        [&](const Vec2& p) {
            // k is the position along the segment of the point nearest to p. From (0,0) to (10,0),
            // p = (12,1) gives 1.2, clamped to 1, so distance is measured from the end point,
            // which rounds the ends. Equal end points give k = 0 and draw a dot.
            float k = len2 > 0 ? ((p.x - a.x) * d.x + (p.y - a.y) * d.y) / len2 : 0;
            k = std::clamp(k, 0.0f, 1.0f);
            const Vec2 q = a + d * k;
            return p.distance(q) <= hw ? std::optional<Color4B>(color) : std::nullopt;
        },
        _defaultBlend);
}

}  // namespace engine
