/*
 * Draws a node tree into a memory surface with SDL's software renderer and writes pictures to PNG
 * or JPEG files. saveSceneScreenshot ties this together: it reuses or rebuilds the director's
 * target, renders the running scene and saves the surface. Both file writers fill a ".part" file
 * beside the destination and rename it when complete, so a failed encode leaves an existing file
 * as it was. Rows in the surface run from the top, while the raw RGBA input for JPEG runs from the
 * bottom.
 */
#include "engine/render/Offscreen.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/Memory.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SdlRenderer.h"

namespace engine {

namespace {
// Large enough for any real frame, small enough that a bad size fails early.
constexpr int kMaxSide = 8192;
}  // namespace

// The constructor cannot report failure: each early return leaves _drawer null, and render then
// does nothing. The search revision is noted so that saveSceneScreenshot can tell when the search
// paths have changed since.
OffscreenTarget::OffscreenTarget(const GLView& view) : _searchRevision(FileUtils::getInstance().getSearchRevision()) {
    const int w = static_cast<int>(std::lround(view.getFrameSize().width));
    const int h = static_cast<int>(std::lround(view.getFrameSize().height));
    // A side of 8192 is accepted and 8193 is not.
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return;
    _surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!_surface) return;
    _renderer = SDL_CreateSoftwareRenderer(_surface);
    if (!_renderer) return;
    _drawer = std::make_unique<SdlRenderer>(_renderer, view);
}

// The drawer uses the renderer and the renderer draws into the surface, so they are released in
// that order.
OffscreenTarget::~OffscreenTarget() {
    _drawer.reset();
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
}

int OffscreenTarget::getWidth() const {
    return _surface ? _surface->w : 0;
}

int OffscreenTarget::getHeight() const {
    return _surface ? _surface->h : 0;
}

void OffscreenTarget::render(Node& root, const Color4B& clearColor) {
    if (!_drawer) return;
    _drawer->beginFrame(clearColor);
    root.visit(*_drawer, AffineTransform::IDENTITY);
    _drawer->endFrame();
}

// Here y counts from the top row. A point outside the picture, or a target without a surface,
// gives transparent black.
Color4B OffscreenTarget::getPixel(int x, int y) const {
    if (!_surface || x < 0 || y < 0 || x >= _surface->w || y >= _surface->h) return Color4B(0, 0, 0, 0);
    // Rows are stepped by pitch, which may be more than width times 4.
    const auto* row = static_cast<const uint8_t*>(_surface->pixels) + static_cast<ptrdiff_t>(y) * _surface->pitch;
    uint32_t v = 0;
    // memcpy reads the four bytes without relying on alignment, and the surface's format then says
    // which channel is where.
    std::memcpy(&v, row + static_cast<ptrdiff_t>(x) * 4, 4);
    uint8_t r, g, b, a;
    SDL_GetRGBA(v, _surface->format, &r, &g, &b, &a);
    return Color4B(r, g, b, a);
}

namespace {

// Writes the surface as an 8-bit RGBA PNG at zlib's fastest level (a
// screenshot is written far more often than its few extra bytes matter).
// libpng reports its errors by longjmp: the encoding runs in a function of
// its own that changes no local after setjmp, so nothing it holds can be
// clobbered.
bool encodePng(png_structp png, png_infop info, FILE* out, const SDL_Surface* rgba, png_bytep* rows, bool bgra) {
    // setjmp returns 0 on the first pass; a libpng error jumps back here with another value. The
    // caller keeps the file, the rows and the png structs, so it can release them after such a
    // jump.
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_init_io(png, out);
    // The compression level, filter and header must be set before png_write_info sends the header
    // out.
    png_set_compression_level(png, 1);
    png_set_filter(png, 0, PNG_FILTER_SUB);
    png_set_IHDR(png, info, static_cast<png_uint_32>(rgba->w), static_cast<png_uint_32>(rgba->h), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // The swap applies to the row data, so it is set after the header and before the rows are
    // written.
    if (bgra) png_set_bgr(png);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

bool writePngFast(SDL_Surface* surface, const std::string& file, std::string* error) {
    // The drawing surface's own rows are written as they are when they hold
    // R, G, B, A or B, G, R, A bytes (libpng swaps the latter); any other
    // layout is converted first.
    const Uint32 format = surface->format->format;
    // SDL names these formats by packed value: on a little-endian machine ABGR8888 lies in memory
    // as R, G, B, A and ARGB8888 as B, G, R, A. A surface that needs locking is converted, since
    // its pixels may not be read directly.
    const bool direct = (format == SDL_PIXELFORMAT_ABGR8888 || format == SDL_PIXELFORMAT_ARGB8888) && !SDL_MUSTLOCK(surface);
    const bool bgra = direct && format == SDL_PIXELFORMAT_ARGB8888;
    SDL_Surface* converted = direct ? nullptr : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    if (!direct && !converted) {
        if (error) *error = std::string("cannot convert the picture: ") + SDL_GetError();
        return false;
    }
    const SDL_Surface* rgba = direct ? surface : converted;
    FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) {
        if (error) *error = "cannot write " + file + ": " + std::strerror(errno);
        if (converted) SDL_FreeSurface(converted);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng takes one pointer per row, top row first, so row padding is stepped over and no
    // pixels are copied.
    std::vector<png_bytep> rows(static_cast<size_t>(rgba->h));
    for (int y = 0; y < rgba->h; ++y)
        rows[static_cast<size_t>(y)] = static_cast<png_bytep>(const_cast<void*>(rgba->pixels)) + static_cast<ptrdiff_t>(y) * rgba->pitch;
    bool ok = png && info && encodePng(png, info, out, rgba, rows.data(), bgra);
    if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    // Closing flushes the last buffered bytes, so a full disk may show up only here and has to
    // count as a failure.
    if (std::fclose(out) != 0) ok = false;
    if (converted) SDL_FreeSurface(converted);
    if (!ok && error) *error = "cannot write " + file + ": the PNG encoder failed";
    return ok;
}

}  // namespace

// For "shot.png" the data goes to "shot.png.part" first, so a program reading the final name does
// not meet a half-written picture.
bool saveSurfacePng(SDL_Surface* surface, const std::string& file, std::string* error) {
    if (!surface) {
        if (error) *error = "nothing to save";
        return false;
    }
    const std::string part = file + ".part";
    if (!writePngFast(surface, part, error)) {
        std::remove(part.c_str());
        return false;
    }
    if (std::rename(part.c_str(), file.c_str()) != 0) {
        // errno is read before std::remove can change it.
        if (error) *error = "cannot write " + file + ": " + std::strerror(errno);
        std::remove(part.c_str());
        return false;
    }
    return true;
}

// Takes tightly packed RGBA rows, bottom row first, and leaves the alpha out, since JPEG has none.
bool saveRgbaJpeg(const std::vector<uint8_t>& rgba, int width, int height, const std::string& file,
                  std::string* error) {
    // The size must match exactly, because the loops below index by width and height alone: a 2x3
    // picture needs 24 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        if (error) *error = "not a picture of that size";
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
    if (!surface) {
        if (error) *error = std::string("no surface: ") + SDL_GetError();
        return false;
    }
    for (int y = 0; y < height; ++y) {
        // The rows are flipped: with height 3, output row 0 reads input row 2.
        const uint8_t* src = rgba.data() + static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) * 4;
        auto* dst = static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch;
        for (int x = 0; x < width; ++x) {
            // Four bytes in become three out: pixel 5 is read from bytes 20 to 22 and written to
            // 15 to 17.
            dst[x * 3] = src[x * 4];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    const std::string part = file + ".part";
    bool ok = IMG_SaveJPG(surface, part.c_str(), 90) == 0;
    if (!ok && error) *error = "cannot write " + file + ": " + IMG_GetError();
    SDL_FreeSurface(surface);
    // The rename happens only after a successful save, and either failure ends in the one cleanup
    // below.
    if (ok && std::rename(part.c_str(), file.c_str()) != 0) {
        if (error) *error = "cannot write " + file + ": " + std::strerror(errno);
        ok = false;
    }
    if (!ok) std::remove(part.c_str());
    return ok;
}

bool OffscreenTarget::savePng(const std::string& file, std::string* error) const {
    if (!_surface) {
        if (error) *error = "no drawing surface";
        return false;
    }
    return saveSurfacePng(_surface, file, error);
}

bool saveSceneScreenshot(Director& director, const std::string& file, std::string* error) {
    auto scene = director.getRunningScene();
    if (!scene) {
        if (error) *error = "no running scene";
        return false;
    }
    const GLView& view = *director.getOpenGLView();
    // This is a reference to the director's own pointer, so a target made or dropped here is what
    // the next screenshot finds.
    auto& target = director.screenshotTarget();
    // Rounded as in the OffscreenTarget constructor; a different rounding could make the sizes
    // differ and rebuild the target on each call.
    const int w = static_cast<int>(std::lround(view.getFrameSize().width));
    const int h = static_cast<int>(std::lround(view.getFrameSize().height));
    // Another scene starts on a new target: the images of the last one are
    // let go rather than kept for the rest of the run.
    if (!target || !target->isValid() || target->getWidth() != w || target->getHeight() != h ||
        target->searchRevision() != FileUtils::getInstance().getSearchRevision() || target->lastRoot() != scene.get()) {
        if (target) {
            // The old target is let go before the new one is made, so the two surfaces are not
            // held at once.
            target.reset();
            returnFreedMemory();
        }
        target = std::make_shared<OffscreenTarget>(view);
    } else {
        // An equal pixel size does not mean an equal view, so a reused target is given the current
        // one.
        target->renderer().setView(view);
        target->renderer().forgetMissingImages();
    }
    if (!target->isValid()) {
        if (error) *error = std::string("cannot make a drawing surface: ") + SDL_GetError();
        // A target that failed is dropped, so the next call starts afresh.
        target.reset();
        return false;
    }
    target->render(*scene);
    // Kept for the comparison above, which looks only at the address of the scene.
    target->setLastRoot(scene.get());
    return target->savePng(file, error);
}

}  // namespace engine
