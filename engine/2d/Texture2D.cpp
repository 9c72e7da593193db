/*
 * Hands out textures by path without decoding images: the cache reads a file, takes width and
 * height from its header bytes, and stores a size-only texture that later requests for the same
 * path share. Pixel lookup reads the RGBA buffer of textures made in code and falls back to fixed
 * colours when there is no buffer. The single cache is built on first use; after it is destroyed,
 * the next request builds an empty one, so pointers to the old cache must not be kept.
 */
#include "engine/2d/Texture2D.h"

#include "engine/platform/FileUtils.h"

namespace engine {

Color4B Texture2D::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return Color4B(0, 0, 0, 0);
    if (_pixels.empty()) return Color4B::WHITE;
    // Four bytes per pixel, row after row: in a texture 4 wide, (1, 2) starts at byte (2 * 4 + 1)
    // * 4 = 36. Widening to size_t before multiplying keeps large sizes from overflowing int.
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4;
    // A buffer shorter than the stated size gives transparent black instead of a read past its
    // end.
    if (i + 3 >= _pixels.size()) return Color4B(0, 0, 0, 0);
    return Color4B(_pixels[i], _pixels[i + 1], _pixels[i + 2], _pixels[i + 3]);
}

namespace {
// The caller must have checked that at + 3 lies inside d. Going through uint8_t keeps bytes above
// 0x7F from being sign-extended.
uint32_t be32(std::string_view d, size_t at) {
    return (static_cast<uint32_t>(static_cast<uint8_t>(d[at])) << 24) |
           (static_cast<uint32_t>(static_cast<uint8_t>(d[at + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(d[at + 2])) << 8) | static_cast<uint8_t>(d[at + 3]);
}
uint32_t be16(std::string_view d, size_t at) {
    return (static_cast<uint32_t>(static_cast<uint8_t>(d[at])) << 8) | static_cast<uint8_t>(d[at + 1]);
}
}  // namespace

std::optional<std::pair<int, int>> imageSizeFromHeader(std::string_view d) {
    constexpr std::string_view png = "\x89PNG\r\n\x1a\n";
    // IHDR comes first in a PNG, so 24 bytes are enough to reach the end of the height at offset
    // 20.
    if (d.size() >= 24 && d.substr(0, 8) == png && d.substr(12, 4) == "IHDR") {
        const uint32_t w = be32(d, 16), h = be32(d, 20);
        if (w == 0 || h == 0 || w > 65535 || h > 65535) return std::nullopt;
        return std::make_pair(static_cast<int>(w), static_cast<int>(h));
    }
    if (d.size() >= 10 && (d.substr(0, 6) == "GIF87a" || d.substr(0, 6) == "GIF89a")) {
        // GIF sizes are stored low byte first: 0x40 0x01 is 320.
        const int w = static_cast<uint8_t>(d[6]) | (static_cast<uint8_t>(d[7]) << 8);
        const int h = static_cast<uint8_t>(d[8]) | (static_cast<uint8_t>(d[9]) << 8);
        if (w == 0 || h == 0) return std::nullopt;
        return std::make_pair(w, h);
    }
    if (d.size() >= 4 && static_cast<uint8_t>(d[0]) == 0xFF && static_cast<uint8_t>(d[1]) == 0xD8) {
        // Walk the segments to the first start-of-frame marker.
        size_t i = 2;
        while (i + 9 < d.size()) {
            if (static_cast<uint8_t>(d[i]) != 0xFF) return std::nullopt;
            const uint8_t marker = static_cast<uint8_t>(d[i + 1]);
            const uint32_t len = be16(d, i + 2);
            if (len < 2) return std::nullopt;
            // C4, C8 and CC lie in the same range but do not start a frame, so they are skipped
            // like other segments.
            if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
                const uint32_t h = be16(d, i + 5), w = be16(d, i + 7);
                if (w == 0 || h == 0) return std::nullopt;
                return std::make_pair(static_cast<int>(w), static_cast<int>(h));
            }
            // The length counts its own two bytes but not the two of the marker: a segment at 2
            // with length 16 puts the next one at 20.
            i += 2 + len;
        }
    }
    return std::nullopt;
}

namespace {
std::unique_ptr<TextureCache>& cacheSlot() {
    static std::unique_ptr<TextureCache> cache;
    return cache;
}
}  // namespace

TextureCache* TextureCache::getInstance() {
    auto& c = cacheSlot();
    if (!c) c = std::make_unique<TextureCache>();
    return c.get();
}

void TextureCache::destroyInstance() {
    cacheSlot().reset();
}

std::shared_ptr<Texture2D> TextureCache::addImage(const std::string& path) {
    if (path.empty()) return nullptr;
    if (auto it = _textures.find(path); it != _textures.end()) return it->second;
    auto data = FileUtils::getInstance().readFile(path);
    // Failures are not stored, so a later call tries the file again.
    if (!data) return nullptr;
    auto size = imageSizeFromHeader(*data);
    if (!size) return nullptr;
    auto tex = std::make_shared<Texture2D>(path, size->first, size->second);
    _textures[path] = tex;
    return tex;
}

std::shared_ptr<Texture2D> TextureCache::getTextureForKey(const std::string& path) const {
    auto it = _textures.find(path);
    return it == _textures.end() ? nullptr : it->second;
}

void TextureCache::addTexture(const std::string& path, std::shared_ptr<Texture2D> texture) {
    if (texture) _textures[path] = std::move(texture);
}

void TextureCache::removeTextureForKey(const std::string& path) {
    _textures.erase(path);
}

void TextureCache::removeUnusedTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        // A count of one means that only this map still holds the texture.
        if (it->second.use_count() == 1)
            it = _textures.erase(it);
        else
            ++it;
    }
}

}  // namespace engine
