#pragma once

#include <memory>
#include <string>

#include "engine/2d/Node.h"
#include "engine/2d/Renderer.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/2d/Texture2D.h"

namespace engine {

// How a drawn pixel mixes with what is under it: out = src * src-factor +
// dst * dst-factor, per channel.
enum class BlendFactor { ZERO, ONE, SRC_ALPHA, ONE_MINUS_SRC_ALPHA, DST_ALPHA, ONE_MINUS_DST_ALPHA };
struct BlendFunc {
    BlendFactor src = BlendFactor::ONE;
    BlendFactor dst = BlendFactor::ONE_MINUS_SRC_ALPHA;
    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }

    static const BlendFunc DISABLE;  // ONE, ZERO
    static const BlendFunc ALPHA_PREMULTIPLIED;
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;
};

// A picture from a file, a texture or a sheet frame. Creating one from
// something that cannot be found answers nullptr, so callers can tell.
class Sprite : public Node {
public:
    static std::shared_ptr<Sprite> create();
    static std::shared_ptr<Sprite> create(const std::string& file);
    static std::shared_ptr<Sprite> createWithTexture(const std::shared_ptr<Texture2D>& texture);
    static std::shared_ptr<Sprite> createWithSpriteFrame(const std::shared_ptr<SpriteFrame>& frame);
    // nullptr and a log line when the frame is not in the cache.
    static std::shared_ptr<Sprite> createWithSpriteFrameName(const std::string& name);
    bool init() override;

    // False when the file cannot be found; the sprite keeps what it showed.
    bool setTexture(const std::string& file);
    void setTexture(const std::shared_ptr<Texture2D>& texture);
    const std::shared_ptr<Texture2D>& getTexture() const { return _texture; }
    const std::string& getTextureFile() const { return _file; }
    void setSpriteFrame(const std::shared_ptr<SpriteFrame>& frame);
    bool setSpriteFrame(const std::string& name);
    const std::shared_ptr<SpriteFrame>& getSpriteFrame() const { return _frame; }
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return _rect; }

    void setFlippedX(bool f) { _flippedX = f; }
    void setFlippedY(bool f) { _flippedY = f; }
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }
    void setBlendFunc(const BlendFunc& f) { _blendFunc = f; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    // Kinds that lay the image differently (scale-9) adjust the style here.
    virtual void styleImage(ImageStyle& style) const {}
    std::shared_ptr<Node> createCloneInstance() const override { return Sprite::create(); }
    void copyProperties(const Node& source) override;

    std::shared_ptr<Texture2D> _texture;
    std::shared_ptr<SpriteFrame> _frame;
    std::string _file;
    Rect _rect;
    bool _flippedX = false;
    bool _flippedY = false;
    BlendFunc _blendFunc;
};

}  // namespace engine
