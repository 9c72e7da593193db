#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <set>

#include "engine/2d/SpriteFrameCache.h"
#include "engine/2d/Texture2D.h"
#include "engine/base/Log.h"
#include "engine/base/Memory.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Fonts.h"
#include "engine/ui/TextMetrics.h"

namespace engine {

namespace {
// Texts drawn recently, by size and line; a screen rarely shows more.
constexpr size_t kTextCacheLimit = 4096;

// Whether every pixel of the surface is fully opaque: such a picture is
// copied, not blended, which software renderers do several times faster.
bool isOpaque(SDL_Surface* s) {
    if (!s->format->Amask) return s->format->BytesPerPixel >= 3 && !s->format->palette;
    if (s->format->BytesPerPixel != 4 || SDL_MUSTLOCK(s)) return false;
    const Uint32 mask = s->format->Amask;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(s->pixels) + ptrdiff_t(y) * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & mask) != mask) return false;
    }
    return true;
}

// The pixels a decoded image holds (four bytes each).
size_t pictureBytes(const auto& p) {
    return p.texture ? size_t(p.width) * size_t(p.height) * 4 : 0;
}

// A missing image is reported once per process, however often it is drawn.
bool firstReport(const std::string& path) {
    static std::mutex m;
    static std::set<std::string> reported;
    std::lock_guard<std::mutex> lock(m);
    return reported.insert(path).second;
}

SDL_Color sdlColor(const Color4B& c) {
    return SDL_Color{c.r, c.g, c.b, c.a};
}

float pixelScale(const AffineTransform& t) {
    return std::sqrt(std::fabs(t.a * t.d - t.b * t.c));
}

// An 8-bit RGBA PNG (all of the game's art) decoded straight into the pixels
// of a software renderer's texture, which are the texture's own: SDL_image
// would decode into a surface of its own first, and for a moment a big
// picture (a card sheet, a background) would be held twice.
struct PngSource {
    const unsigned char* at = nullptr;
    size_t left = 0;
};

void readPngBytes(png_structp png, png_bytep out, png_size_t n) {
    auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
    if (n > src->left) png_error(png, "the file ends early");
    std::memcpy(out, src->at, n);
    src->at += n;
    src->left -= n;
}

struct PngInto {
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    bool locked = false;
    int width = 0;
    int height = 0;
    bool opaque = false;
    std::vector<png_bytep> rows;
};

// True when the rows are in the texture. False for another kind of PNG (left
// to SDL_image) or a broken one; the caller frees what was made. libpng
// reports errors by longjmp: nothing of this function is read after one.
bool decodePngRows(png_structp png, png_infop info, PngInto* d) {
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
    constexpr png_uint_32 kMaxSide = 16384;
    if (depth != 8 || colour != PNG_COLOR_TYPE_RGB_ALPHA || interlace != PNG_INTERLACE_NONE || w == 0 || h == 0 ||
        w > kMaxSide || h > kMaxSide)
        return false;
    d->texture = SDL_CreateTexture(d->renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                   static_cast<int>(w), static_cast<int>(h));
    void* pixels = nullptr;
    int pitch = 0;
    if (!d->texture || SDL_LockTexture(d->texture, nullptr, &pixels, &pitch) != 0) return false;
    d->locked = true;
    d->rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y) d->rows[y] = static_cast<png_bytep>(pixels) + ptrdiff_t(y) * pitch;
    png_read_image(png, d->rows.data());
    d->width = static_cast<int>(w);
    d->height = static_cast<int>(h);
    return true;
}
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const GLView& view) : _renderer(renderer) {
    setView(view);
    // Only a software renderer draws from the very pixels a locked texture
    // hands out; others keep a copy of a streaming texture besides their own.
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)) {
        for (Uint32 i = 0; i < info.num_texture_formats; ++i)
            if (info.texture_formats[i] == SDL_PIXELFORMAT_RGBA32) _decodeIntoTextures = true;
    }
}

SdlRenderer::~SdlRenderer() {
    for (auto& [k, p] : _pictures)
        if (p.texture) SDL_DestroyTexture(p.texture);
    for (auto& [k, p] : _texts)
        if (p.texture) SDL_DestroyTexture(p.texture);
    for (auto* t : _frameTextures) SDL_DestroyTexture(t);
}

void SdlRenderer::setView(const GLView& view) {
    // Design points to frame pixels (the inverse of GLView::frameToDesign),
    // then y flipped: the target's rows run from the top.
    const Size frame = view.getFrameSize();
    const Size design = view.getDesignResolutionSize();
    const float sx = view.getScaleX(), sy = view.getScaleY();
    float ox = (frame.width - design.width * sx) / 2;
    float oy = (frame.height - design.height * sy) / 2;
    if (view.getResolutionPolicy() == ResolutionPolicy::NO_BORDER) {
        const Vec2 origin = view.getVisibleOrigin();
        ox = -origin.x * sx;
        oy = -origin.y * sy;
    }
    _view = AffineTransform{sx, 0, 0, -sy, ox, frame.height - oy};
}

void SdlRenderer::beginFrame(const Color4B& c) {
    ++_frame;
    trimImages();
    for (auto* t : _frameTextures) SDL_DestroyTexture(t);
    _frameTextures.clear();
    _clips.clear();
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(_renderer);
}

void SdlRenderer::endFrame() {
    SDL_RenderFlush(_renderer);
}

bool SdlRenderer::clippedOut() const {
    return !_clips.empty() && (_clips.back().w <= 0 || _clips.back().h <= 0);
}

void SdlRenderer::applyClip() {
    if (_clips.empty()) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    const ClipBox& c = _clips.back();
    if (c.w <= 0 || c.h <= 0) return;  // nothing is drawn while it is on top
    const SDL_Rect r{c.x, c.y, c.w, c.h};
    SDL_RenderSetClipRect(_renderer, &r);
}

void SdlRenderer::pushClip(const AffineTransform& t, const Rect& rect) {
    const Rect box = (_view * t).applyToRect(rect);
    ClipBox c;
    c.x = static_cast<int>(std::floor(box.getMinX()));
    c.y = static_cast<int>(std::floor(box.getMinY()));
    c.w = static_cast<int>(std::ceil(box.getMaxX())) - c.x;
    c.h = static_cast<int>(std::ceil(box.getMaxY())) - c.y;
    if (!_clips.empty()) {
        const ClipBox& o = _clips.back();
        const int x0 = std::max(c.x, o.x), y0 = std::max(c.y, o.y);
        const int x1 = std::min(c.x + c.w, o.x + o.w), y1 = std::min(c.y + c.h, o.y + o.h);
        c = ClipBox{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    _clips.push_back(c);
    applyClip();
}

void SdlRenderer::popClip() {
    if (_clips.empty()) return;
    _clips.pop_back();
    applyClip();
}

void SdlRenderer::quad(SDL_Texture* texture, const AffineTransform& m, const Rect& r, float u0, float v0, float u1,
                       float v1, const Color4B& color) {
    if (clippedOut() || color.a == 0 || r.size.width == 0 || r.size.height == 0) return;
    if (texture && copyQuad(texture, m, r, u0, v0, u1, v1, color)) return;
    const SDL_Color c = sdlColor(color);
    auto vertex = [&](float x, float y, float u, float v) {
        const Vec2 p = m.apply(Vec2(x, y));
        return SDL_Vertex{SDL_FPoint{p.x, p.y}, c, SDL_FPoint{u, v}};
    };
    const SDL_Vertex v[4] = {vertex(r.getMinX(), r.getMaxY(), u0, v0), vertex(r.getMaxX(), r.getMaxY(), u1, v0),
                             vertex(r.getMaxX(), r.getMinY(), u1, v1), vertex(r.getMinX(), r.getMinY(), u0, v1)};
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(_renderer, texture, v, 4, indices, 6);
}

bool SdlRenderer::copyQuad(SDL_Texture* texture, const AffineTransform& m, const Rect& r, float u0, float v0, float u1,
                           float v1, const Color4B& color) {
    // An upright quad is a scaled and mirrored copy, which renderers draw
    // far faster than two free triangles.
    const Vec2 tl = m.apply(Vec2(r.getMinX(), r.getMaxY()));
    const Vec2 ex = m.apply(Vec2(r.getMaxX(), r.getMaxY())) - tl;
    const Vec2 ey = m.apply(Vec2(r.getMinX(), r.getMinY())) - tl;
    const float w = std::hypot(ex.x, ex.y), h = std::hypot(ey.x, ey.y);
    if (w < 1e-3f || h < 1e-3f || std::fabs(ex.x * ey.x + ex.y * ey.y) > 1e-3f * w * h) return false;
    int tw = 0, th = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0) return false;
    int flip = SDL_FLIP_NONE;
    if (u0 > u1) {
        std::swap(u0, u1);
        flip ^= SDL_FLIP_HORIZONTAL;
    }
    if (v0 > v1) {
        std::swap(v0, v1);
        flip ^= SDL_FLIP_VERTICAL;
    }
    // Rows run down the screen: a quad whose v axis turns the other way is mirrored.
    if (ex.x * ey.y - ex.y * ey.x < 0) flip ^= SDL_FLIP_VERTICAL;
    const SDL_Rect src{static_cast<int>(std::lround(u0 * static_cast<float>(tw))),
                       static_cast<int>(std::lround(v0 * static_cast<float>(th))),
                       static_cast<int>(std::lround((u1 - u0) * static_cast<float>(tw))),
                       static_cast<int>(std::lround((v1 - v0) * static_cast<float>(th)))};
    if (src.w <= 0 || src.h <= 0) return true;
    // Edges snap to whole pixels, each on its own: renderers that cut the
    // position and the size apart leave a one-pixel seam between quads that
    // share a fractional edge (the cells of a scale-9 picture).
    const Vec2 centre = tl + (ex + ey) * 0.5f;
    const float left = std::round(centre.x - w / 2), right = std::round(centre.x + w / 2);
    const float top = std::round(centre.y - h / 2), bottom = std::round(centre.y + h / 2);
    if (right <= left || bottom <= top) return true;
    const SDL_FRect dst{left, top, right - left, bottom - top};
    // Software renderers turn a rotated copy into a new surface per call,
    // slower than the triangles: only upright copies take this way.
    const double angle = std::atan2(ex.y, ex.x) * 180.0 / 3.14159265358979323846;
    if (std::fabs(angle) > 1e-3) return false;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &mode);
    // An opaque picture drawn see-through blends like any other.
    if (mode == SDL_BLENDMODE_NONE && color.a < 255) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    SDL_RenderCopyExF(_renderer, texture, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    if (mode == SDL_BLENDMODE_NONE && color.a < 255) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    return true;
}

void SdlRenderer::drawSolidRect(const AffineTransform& t, const Rect& rect, const Color4B& color) {
    quad(nullptr, _view * t, rect, 0, 0, 1, 1, color);
}

SdlRenderer::Picture SdlRenderer::upload(SDL_Surface* surface) {
    Picture p;
    if (!surface) return p;
    p.texture = SDL_CreateTextureFromSurface(_renderer, surface);
    p.width = surface->w;
    p.height = surface->h;
    p.opaque = isOpaque(surface);
    SDL_FreeSurface(surface);
    if (p.texture) {
        SDL_SetTextureBlendMode(p.texture, p.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeLinear);
    }
    return p;
}

SdlRenderer::Picture SdlRenderer::decodeInto(const std::string& data) {
    Picture p;
    if (data.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(data.data()), 0, 8) != 0) return p;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    PngInto into;
    into.renderer = _renderer;
    PngSource source{reinterpret_cast<const unsigned char*>(data.data()), data.size()};
    bool ok = false;
    if (png && info) {
        png_set_read_fn(png, &source, readPngBytes);
        ok = decodePngRows(png, info, &into);
    }
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (ok) {
        // A picture whose every pixel is opaque is copied, not blended.
        into.opaque = true;
        for (size_t y = 0; y < into.rows.size() && into.opaque; ++y)
            for (int x = 0; x < into.width; ++x)
                if (into.rows[y][x * 4 + 3] != 255) {
                    into.opaque = false;
                    break;
                }
    }
    if (into.locked) SDL_UnlockTexture(into.texture);
    if (!ok) {
        if (into.texture) SDL_DestroyTexture(into.texture);
        return p;
    }
    p.texture = into.texture;
    p.width = into.width;
    p.height = into.height;
    p.opaque = into.opaque;
    SDL_SetTextureBlendMode(p.texture, p.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeLinear);
    return p;
}

const SdlRenderer::Picture* SdlRenderer::picture(const std::string& path, Rect* frameRect) {
    std::string file = path;
    // Names that are no file are sheet frames. Which of the two a name is
    // is asked of the file system once per name, not at every draw.
    auto& files = FileUtils::getInstance();
    if (files.getSearchRevision() != _namesRevision) {
        _nameIsFile.clear();
        _namesRevision = files.getSearchRevision();
    }
    auto known = _nameIsFile.find(path);
    const bool isFile = known != _nameIsFile.end() ? known->second : files.isFileExist(path);
    if (!isFile) {
        if (auto frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(path)) {
            file = frame->getTextureFile();
            if (frameRect) *frameRect = frame->getRect();
            if (known == _nameIsFile.end()) _nameIsFile.emplace(path, false);
        }
    } else if (known == _nameIsFile.end()) {
        _nameIsFile.emplace(path, true);
    }
    auto it = _pictures.find(file);
    if (it == _pictures.end()) {
        Picture p;
        if (auto data = FileUtils::getInstance().readFile(file)) {
            if (_decodeIntoTextures) p = decodeInto(*data);
            SDL_RWops* rw = p.texture ? nullptr : SDL_RWFromConstMem(data->data(), static_cast<int>(data->size()));
            if (rw) p = upload(IMG_Load_RW(rw, 1));
        }
        _pictureBytes += pictureBytes(p);
        it = _pictures.emplace(file, p).first;
    }
    it->second.lastFrame = _frame;
    return it->second.texture ? &it->second : nullptr;
}

void SdlRenderer::setImageBudget(size_t bytes) {
    _imageBudget = bytes;
}

void SdlRenderer::trimImages() {
    if (_pictureBytes <= _imageBudget) return;
    // Only images the frame before this one did not draw may go: what is on
    // screen now is drawn again in a moment.
    std::vector<std::pair<uint64_t, std::string>> idle;
    for (const auto& [file, p] : _pictures)
        if (p.texture && p.lastFrame + 1 < _frame) idle.emplace_back(p.lastFrame, file);
    std::sort(idle.begin(), idle.end());
    bool freed = false;
    for (const auto& [frame, file] : idle) {
        if (_pictureBytes <= _imageBudget) break;
        auto it = _pictures.find(file);
        _pictureBytes -= pictureBytes(it->second);
        SDL_DestroyTexture(it->second.texture);
        _pictures.erase(it);
        freed = true;
    }
    if (freed) returnFreedMemory();
}

void SdlRenderer::forgetMissingImages() {
    for (auto it = _pictures.begin(); it != _pictures.end();) {
        if (it->second.texture)
            ++it;
        else
            it = _pictures.erase(it);
    }
}

bool SdlRenderer::hasImage(const std::string& path) {
    return picture(path, nullptr) != nullptr;
}

void SdlRenderer::drawImage(const AffineTransform& t, const Rect& rect, const std::string& image, const Color4B& tint) {
    drawImageEx(t, rect, image, tint, ImageStyle{});
}

void SdlRenderer::drawMissing(const AffineTransform& t, const Rect& rect, const std::string& image,
                              const Color4B& tint) {
    if (firstReport(image)) cclog("Renderer: missing image " + image);
    const uint8_t a = tint.a;
    drawSolidRect(t, rect, Color4B(96, 96, 104, static_cast<uint8_t>(a * 3 / 4)));
    const Color4B edge(230, 80, 200, a);
    const float w = std::min(2.0f, std::min(rect.size.width, rect.size.height) / 4);
    drawSolidRect(t, Rect(rect.getMinX(), rect.getMinY(), rect.size.width, w), edge);
    drawSolidRect(t, Rect(rect.getMinX(), rect.getMaxY() - w, rect.size.width, w), edge);
    drawSolidRect(t, Rect(rect.getMinX(), rect.getMinY(), w, rect.size.height), edge);
    drawSolidRect(t, Rect(rect.getMaxX() - w, rect.getMinY(), w, rect.size.height), edge);
    const auto slash = image.find_last_of('/');
    const std::string name = slash == std::string::npos ? image : image.substr(slash + 1);
    const float size = std::clamp(rect.size.height / 3, 8.0f, 16.0f);
    TextStyle style;
    style.hAlign = TextStyle::H::CENTER;
    style.vAlign = TextStyle::V::CENTER;
    style.wrapWidth = rect.size.width;
    pushClip(t, rect);
    drawTextEx(t, rect, name, size, Color4B(255, 255, 255, a), style);
    popClip();
}

void SdlRenderer::drawImageEx(const AffineTransform& t, const Rect& rect, const std::string& image, const Color4B& tint,
                              const ImageStyle& style) {
    if (image.empty() || rect.size.width <= 0 || rect.size.height <= 0) return;
    Rect frame;
    const Picture* p = picture(image, &frame);
    if (!p) {
        drawMissing(t, rect, image, tint);
        return;
    }
    Rect src = style.textureRect;
    if (src.size.width <= 0 || src.size.height <= 0) src = frame;
    if (src.size.width <= 0 || src.size.height <= 0)
        src = Rect(0, 0, static_cast<float>(p->width), static_cast<float>(p->height));
    const float W = static_cast<float>(p->width), H = static_cast<float>(p->height);
    const AffineTransform m = _view * t;

    // Image columns and rows (in the file's pixels, from the top-left) and
    // the node-space edges they land on; scale-9 keeps the corners' size.
    float ix[4] = {src.getMinX(), 0, 0, src.getMaxX()};
    float iy[4] = {src.getMinY(), 0, 0, src.getMaxY()};
    float nx[4] = {rect.getMinX(), 0, 0, rect.getMaxX()};
    float ny[4] = {rect.getMaxY(), 0, 0, rect.getMinY()};
    int cells = 1;
    if (style.scale9) {
        Rect c = style.capInsets;
        if (c.size.width <= 0 || c.size.height <= 0)
            c = Rect(src.size.width / 3, src.size.height / 3, src.size.width / 3, src.size.height / 3);
        float left = std::clamp(c.getMinX(), 0.0f, src.size.width);
        float right = std::clamp(src.size.width - c.getMaxX(), 0.0f, src.size.width - left);
        float top = std::clamp(c.getMinY(), 0.0f, src.size.height);
        float bottom = std::clamp(src.size.height - c.getMaxY(), 0.0f, src.size.height - top);
        ix[1] = ix[0] + left;
        ix[2] = ix[3] - right;
        iy[1] = iy[0] + top;
        iy[2] = iy[3] - bottom;
        // Corners shrink together when the rectangle is smaller than they are.
        const float kx = left + right > rect.size.width ? rect.size.width / (left + right) : 1;
        const float ky = top + bottom > rect.size.height ? rect.size.height / (top + bottom) : 1;
        nx[1] = nx[0] + left * kx;
        nx[2] = nx[3] - right * kx;
        ny[1] = ny[0] - top * ky;
        ny[2] = ny[3] + bottom * ky;
        cells = 3;
    }
    for (int row = 0; row < cells; ++row) {
        for (int col = 0; col < cells; ++col) {
            const int c0 = cells == 1 ? 0 : col, c1 = cells == 1 ? 3 : col + 1;
            const int r0 = cells == 1 ? 0 : row, r1 = cells == 1 ? 3 : row + 1;
            float u0 = ix[c0] / W, u1 = ix[c1] / W, v0 = iy[r0] / H, v1 = iy[r1] / H;
            float x0 = nx[c0], x1 = nx[c1], yTop = ny[r0], yBottom = ny[r1];
            // A flip mirrors the whole picture: cells swap sides too.
            if (style.flipX) {
                x0 = rect.getMinX() + rect.getMaxX() - nx[c1];
                x1 = rect.getMinX() + rect.getMaxX() - nx[c0];
                std::swap(u0, u1);
            }
            if (style.flipY) {
                yTop = rect.getMinY() + rect.getMaxY() - ny[r1];
                yBottom = rect.getMinY() + rect.getMaxY() - ny[r0];
                std::swap(v0, v1);
            }
            if (x1 - x0 <= 0 || yTop - yBottom <= 0) continue;
            quad(p->texture, m, Rect(x0, yBottom, x1 - x0, yTop - yBottom), u0, v0, u1, v1, tint);
        }
    }
}

void SdlRenderer::drawPixels(const AffineTransform& t, const Rect& rect, const Texture2D& tex, const Rect& texRect,
                             const Color4B& tint, bool flipX, bool flipY) {
    const int w = tex.getPixelsWide(), h = tex.getPixelsHigh();
    if (w <= 0 || h <= 0 || tex.getPixels().size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4) return;
    // Pixels change from frame to frame (render targets): uploaded per frame.
    SDL_Texture* texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!texture) return;
    SDL_UpdateTexture(texture, nullptr, tex.getPixels().data(), w * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    _frameTextures.push_back(texture);
    // Rows run bottom first, so the texture's first row is the picture's bottom.
    Rect src = texRect;
    if (src.size.width <= 0 || src.size.height <= 0) src = Rect(0, 0, static_cast<float>(w), static_cast<float>(h));
    float u0 = src.getMinX() / w, u1 = src.getMaxX() / w;
    float vTop = src.getMaxY() / h, vBottom = src.getMinY() / h;
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(vTop, vBottom);
    quad(texture, _view * t, rect, u0, vTop, u1, vBottom, tint);
}

const SdlRenderer::Picture* SdlRenderer::textPicture(const std::string& line, int pixelSize) {
    const std::string key = std::to_string(pixelSize) + '\n' + line;
    if (auto it = _texts.find(key); it != _texts.end()) return it->second.texture ? &it->second : nullptr;
    if (_texts.size() >= kTextCacheLimit) {
        for (auto& [k, p] : _texts)
            if (p.texture) SDL_DestroyTexture(p.texture);
        _texts.clear();
    }
    Picture p;
    if (TTF_Font* font = FontLibrary::getInstance().font(pixelSize))
        p = upload(TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255}));
    auto it = _texts.emplace(key, p).first;
    return it->second.texture ? &it->second : nullptr;
}

void SdlRenderer::drawText(const AffineTransform& t, const Rect& rect, const std::string& text, float fontSize,
                           const Color4B& color) {
    TextStyle style;
    style.vAlign = TextStyle::V::CENTER;
    drawTextEx(t, rect, text, fontSize, color, style);
}

void SdlRenderer::drawTextEx(const AffineTransform& t, const Rect& rect, const std::string& text, float fontSize,
                             const Color4B& color, const TextStyle& style) {
    if (text.empty() || !(fontSize > 0) || color.a == 0 || clippedOut()) return;
    const AffineTransform m = _view * t;
    const float scale = pixelScale(m);
    if (!(scale > 0)) return;
    const int pixels = static_cast<int>(std::lround(fontSize * scale));
    const auto lines = ui::wrapText(text, fontSize, style.wrapWidth);
    // Lines are one font size apart, as the layout metric has them.
    const float blockHeight = fontSize * static_cast<float>(lines.size());
    float top = rect.getMaxY();
    if (style.vAlign == TextStyle::V::CENTER) top = rect.getMidY() + blockHeight / 2;
    if (style.vAlign == TextStyle::V::BOTTOM) top = rect.getMinY() + blockHeight;
    for (size_t i = 0; i < lines.size(); ++i) {
        const float slotMid = top - fontSize * (static_cast<float>(i) + 0.5f);
        if (lines[i].empty()) continue;
        const Picture* p = textPicture(lines[i], pixels);
        if (!p) continue;
        const float w = static_cast<float>(p->width) / scale, h = static_cast<float>(p->height) / scale;
        float x = rect.getMinX();
        if (style.hAlign == TextStyle::H::CENTER) x = rect.getMidX() - w / 2;
        if (style.hAlign == TextStyle::H::RIGHT) x = rect.getMaxX() - w;
        quad(p->texture, m, Rect(x, slotMid - h / 2, w, h), 0, 0, 1, 1, color);
    }
}

}  // namespace engine
