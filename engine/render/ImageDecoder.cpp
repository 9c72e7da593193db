/*
 * Turns image files and in-memory bytes into RGBA textures with the bottom row first. Both routes
 * end in decodeBytes; file results are also kept in one process-wide map, keyed by full path and
 * guarded by a mutex.
 */
#include "engine/render/ImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "engine/2d/Texture2D.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {
struct Decoded {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const Texture2D>> pictures;
};
Decoded& decoded() {
    static Decoded d;
    return d;
}

std::shared_ptr<Texture2D> decodeBytes(const void* bytes, size_t size) {
    // SDL_RWFromConstMem takes its size as an int, so larger data is refused before the cast.
    if (!bytes || size == 0 || size > static_cast<size_t>(INT32_MAX)) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    // The 1 makes IMG_Load_RW close rw, whether or not the image loads.
    SDL_Surface* raw = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!raw) return nullptr;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) return nullptr;
    const size_t row = static_cast<size_t>(s->w) * 4;
    std::vector<uint8_t> px(row * static_cast<size_t>(s->h));
    // Copying row by row flips the picture and drops the pitch padding: with height 3, source row
    // 0 lands in row 2.
    for (int y = 0; y < s->h; ++y)
        std::memcpy(px.data() + row * static_cast<size_t>(s->h - 1 - y),
                    static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch, row);
    auto t = std::make_shared<Texture2D>(s->w, s->h, std::move(px));
    SDL_FreeSurface(s);
    return t;
}

std::shared_ptr<const Texture2D> decode(const std::string& path) {
    auto data = FileUtils::getInstance().readFile(path);
    if (!data) return nullptr;
    return decodeBytes(data->data(), data->size());
}
}  // namespace

std::shared_ptr<const Texture2D> decodeImageFile(const std::string& path) {
    // By where the file is: one name may stand for another file once the
    // search paths change.
    const std::string full = FileUtils::getInstance().fullPathForFilename(path);
    if (full.empty()) return nullptr;
    auto& d = decoded();
    std::lock_guard<std::mutex> lock(d.mutex);
    auto it = d.pictures.find(full);
    // Decoding under the lock means threads asking for the same file decode it once. A nullptr is
    // stored too, so a failed file is not retried until the cache is cleared.
    if (it == d.pictures.end()) it = d.pictures.emplace(full, decode(full)).first;
    return it->second;
}

std::shared_ptr<Texture2D> decodeImageData(std::string_view bytes) {
    return decodeBytes(bytes.data(), bytes.size());
}

void clearDecodedImages() {
    auto& d = decoded();
    std::lock_guard<std::mutex> lock(d.mutex);
    // Pictures already handed out live on through their shared pointers.
    d.pictures.clear();
}

}  // namespace engine
