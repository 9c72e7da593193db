#include "engine/render/Offscreen.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/2d/Node.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/render/SdlRenderer.h"

namespace engine {

namespace {
// Large enough for any real frame, small enough that a bad size fails early.
constexpr int kMaxSide = 8192;
}  // namespace

OffscreenTarget::OffscreenTarget(const GLView& view) {
    const int w = static_cast<int>(std::lround(view.getFrameSize().width));
    const int h = static_cast<int>(std::lround(view.getFrameSize().height));
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return;
    _surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!_surface) return;
    _renderer = SDL_CreateSoftwareRenderer(_surface);
    if (!_renderer) return;
    _drawer = std::make_unique<SdlRenderer>(_renderer, view);
}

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

Color4B OffscreenTarget::getPixel(int x, int y) const {
    if (!_surface || x < 0 || y < 0 || x >= _surface->w || y >= _surface->h) return Color4B(0, 0, 0, 0);
    const auto* row = static_cast<const uint8_t*>(_surface->pixels) + static_cast<ptrdiff_t>(y) * _surface->pitch;
    uint32_t v = 0;
    std::memcpy(&v, row + static_cast<ptrdiff_t>(x) * 4, 4);
    uint8_t r, g, b, a;
    SDL_GetRGBA(v, _surface->format, &r, &g, &b, &a);
    return Color4B(r, g, b, a);
}

bool saveSurfacePng(SDL_Surface* surface, const std::string& file, std::string* error) {
    if (!surface) {
        if (error) *error = "nothing to save";
        return false;
    }
    const std::string part = file + ".part";
    if (IMG_SavePNG(surface, part.c_str()) != 0) {
        if (error) *error = "cannot write " + file + ": " + IMG_GetError();
        std::remove(part.c_str());
        return false;
    }
    if (std::rename(part.c_str(), file.c_str()) != 0) {
        if (error) *error = "cannot write " + file + ": " + std::strerror(errno);
        std::remove(part.c_str());
        return false;
    }
    return true;
}

bool saveRgbaJpeg(const std::vector<uint8_t>& rgba, int width, int height, const std::string& file,
                  std::string* error) {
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
        const uint8_t* src = rgba.data() + static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) * 4;
        auto* dst = static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch;
        for (int x = 0; x < width; ++x) {
            dst[x * 3] = src[x * 4];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    const std::string part = file + ".part";
    bool ok = IMG_SaveJPG(surface, part.c_str(), 90) == 0;
    if (!ok && error) *error = "cannot write " + file + ": " + IMG_GetError();
    SDL_FreeSurface(surface);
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
    OffscreenTarget target(*director.getOpenGLView());
    if (!target.isValid()) {
        if (error) *error = std::string("cannot make a drawing surface: ") + SDL_GetError();
        return false;
    }
    target.render(*scene);
    return target.savePng(file, error);
}

}  // namespace engine
