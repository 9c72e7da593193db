#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Types.h"

namespace engine {

// An image known by its size. Images read from files carry no pixels (the
// headless build decodes none); textures made by a render target or from
// code carry RGBA rows, bottom row first.
class Texture2D {
public:
    Texture2D(std::string path, int width, int height) : _path(std::move(path)), _width(width), _height(height) {}
    Texture2D(int width, int height, std::vector<uint8_t> rgba)
        : _width(width), _height(height), _pixels(std::move(rgba)) {}

    const std::string& getPath() const { return _path; }
    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    Size getContentSize() const { return Size(static_cast<float>(_width), static_cast<float>(_height)); }
    bool hasPixels() const { return !_pixels.empty(); }
    const std::vector<uint8_t>& getPixels() const { return _pixels; }
    // RGBA at (x, y) from the bottom-left; opaque white for file images.
    Color4B getPixel(int x, int y) const;

private:
    std::string _path;
    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _pixels;
};

// Width and height from a PNG, JPEG or GIF header; nothing for other data.
std::optional<std::pair<int, int>> imageSizeFromHeader(std::string_view data);

// Textures by path, shared by every sprite and widget that shows them.
class TextureCache {
public:
    static TextureCache* getInstance();
    static void destroyInstance();

    // nullptr when the file is missing or not an image.
    std::shared_ptr<Texture2D> addImage(const std::string& path);
    std::shared_ptr<Texture2D> getTextureForKey(const std::string& path) const;
    // Registers an image made in code (tests, generated pictures) under a path.
    void addTexture(const std::string& path, std::shared_ptr<Texture2D> texture);
    void removeTextureForKey(const std::string& path);
    void removeUnusedTextures();
    void removeAllTextures() { _textures.clear(); }
    size_t getTextureCount() const { return _textures.size(); }

private:
    std::unordered_map<std::string, std::shared_ptr<Texture2D>> _textures;
};

}  // namespace engine
