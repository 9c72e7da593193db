#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/2d/Texture2D.h"
#include "engine/base/Types.h"

namespace engine {

// A rectangle of a sheet's texture. The original size is the picture's size
// before the sheet packer trimmed its transparent border.
class SpriteFrame {
public:
    static std::shared_ptr<SpriteFrame> create(const std::string& textureFile, const Rect& rect);
    static std::shared_ptr<SpriteFrame> createWithTexture(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                                          bool rotated = false, const Vec2& offset = Vec2::ZERO,
                                                          const Size& originalSize = Size::ZERO);

    const Rect& getRect() const { return _rect; }
    bool isRotated() const { return _rotated; }
    const Vec2& getOffset() const { return _offset; }
    const Size& getOriginalSize() const { return _originalSize; }
    const std::shared_ptr<Texture2D>& getTexture() const { return _texture; }
    const std::string& getTextureFile() const { return _textureFile; }

private:
    std::shared_ptr<Texture2D> _texture;
    std::string _textureFile;
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
};

// Frames by name from sprite sheets. A sheet the code names "x.plist" is the
// JSON description "x.json" next to its image:
//   {"texture": "x.png", "frames": {"name.png": {"rect": [x, y, w, h],
//    "rotated": false, "offset": [0, 0], "sourceSize": [w, h]}}}
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    // False (and a log line) when the sheet is missing or broken; nothing of a
    // broken sheet is added.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    void addSpriteFrame(std::shared_ptr<SpriteFrame> frame, const std::string& name);
    // nullptr when there is no such frame.
    std::shared_ptr<SpriteFrame> getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    // Frames no sprite holds any more.
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();
    size_t getFrameCount() const { return _frames.size(); }

private:
    std::unordered_map<std::string, std::shared_ptr<SpriteFrame>> _frames;
    std::unordered_map<std::string, std::unordered_set<std::string>> _framesOfFile;
};

// Where the headless engine reads a file the code names in the editor's
// binary form: "x.csb" and "x.plist" are "x.json".
std::string jsonPathFor(const std::string& path);

}  // namespace engine
