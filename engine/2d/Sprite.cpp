/*
 * Shows a rectangle of a texture as a node, and picks the richest drawing call the renderer
 * supports. The setters keep texture, frame, file name, rectangle and content size in step, and
 * draw() reads them without further lookups. Loading by name goes through the shared texture and
 * frame caches. The file name is kept beside the texture because renderers that load images
 * themselves are given only the name.
 */
#include "engine/2d/Sprite.h"

#include "engine/2d/PixelRenderer.h"
#include "engine/2d/Renderer.h"
#include "engine/base/Log.h"

namespace engine {

const BlendFunc BlendFunc::DISABLE{BlendFactor::ONE, BlendFactor::ZERO};
const BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{BlendFactor::ONE, BlendFactor::ONE_MINUS_SRC_ALPHA};
// Scales the source by its own alpha: 200 at alpha 128 over 100 gives about 100 + 50 = 150. The
// premultiplied form skips that scaling because the colour already holds it.
const BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{BlendFactor::SRC_ALPHA, BlendFactor::ONE_MINUS_SRC_ALPHA};

std::shared_ptr<Sprite> Sprite::create() {
    auto s = std::make_shared<Sprite>();
    return s->init() ? s : nullptr;
}

std::shared_ptr<Sprite> Sprite::create(const std::string& file) {
    auto s = create();
    return s->setTexture(file) ? s : nullptr;
}

std::shared_ptr<Sprite> Sprite::createWithTexture(const std::shared_ptr<Texture2D>& texture) {
    if (!texture) return nullptr;
    auto s = create();
    s->setTexture(texture);
    return s;
}

std::shared_ptr<Sprite> Sprite::createWithSpriteFrame(const std::shared_ptr<SpriteFrame>& frame) {
    if (!frame) return nullptr;
    auto s = create();
    s->setSpriteFrame(frame);
    return s;
}

std::shared_ptr<Sprite> Sprite::createWithSpriteFrameName(const std::string& name) {
    auto frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        cclog("Sprite: no sprite frame named " + name);
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

bool Sprite::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::setTexture(const std::string& file) {
    auto tex = TextureCache::getInstance()->addImage(file);
    // Returns before any member changes.
    if (!tex) return false;
    setTexture(tex);
    // Has to come after setTexture(tex), which overwrites _file with the texture's own path; the
    // name the caller asked for is the one kept.
    _file = file;
    return true;
}

// Drops any frame and resets the rectangle to the whole texture, so a setTextureRect call must
// come afterwards. Null empties the sprite and makes its size zero; flips and blend stay.
void Sprite::setTexture(const std::shared_ptr<Texture2D>& texture) {
    _texture = texture;
    _frame.reset();
    _file = texture ? texture->getPath() : std::string();
    const Size s = texture ? texture->getContentSize() : Size::ZERO;
    _rect = Rect(0, 0, s.width, s.height);
    setContentSize(s);
}

void Sprite::setSpriteFrame(const std::shared_ptr<SpriteFrame>& frame) {
    if (!frame) return;
    _frame = frame;
    _texture = frame->getTexture();
    _file = frame->getTextureFile();
    _rect = frame->getRect();
    // The node takes the frame's original size, which can differ from the size of its rectangle in
    // the sheet.
    setContentSize(frame->getOriginalSize());
}

bool Sprite::setSpriteFrame(const std::string& name) {
    auto frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        cclog("Sprite: no sprite frame named " + name);
        return false;
    }
    setSpriteFrame(frame);
    return true;
}

void Sprite::setTextureRect(const Rect& rect) {
    _rect = rect;
    setContentSize(rect.size);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform) {
    const Rect r(0, 0, _contentSize.width, _contentSize.height);
    const Color4B tint(_displayedColor, _displayedOpacity);
    // Tried first because drawTexture is the one call that also takes the sprite's blend. Without
    // a texture, even a PixelRenderer goes on to the file name below.
    if (auto* pixels = dynamic_cast<PixelRenderer*>(&renderer); pixels && _texture) {
        pixels->drawTexture(transform, r, *_texture, _rect, tint, _blendFunc, _flippedX, _flippedY);
        return;
    }
    // Pixels held in memory are handed over directly, since a file name could not describe them.
    if (_texture && _texture->hasPixels()) {
        renderer.drawPixels(transform, r, *_texture, _rect, tint, _flippedX, _flippedY);
        return;
    }
    if (_file.empty()) return;
    ImageStyle style;
    style.textureRect = _rect;
    style.flipX = _flippedX;
    style.flipY = _flippedY;
    // Runs after the sprite's own values are filled in, so an override can replace any of them.
    styleImage(style);
    renderer.drawImageEx(transform, r, _file, tint, style);
}

void Sprite::copyProperties(const Node& source) {
    Node::copyProperties(source);
    if (const auto* s = dynamic_cast<const Sprite*>(&source)) {
        // Texture and frame are shared with the source, not duplicated; the other fields are
        // independent copies.
        _texture = s->_texture;
        _frame = s->_frame;
        _file = s->_file;
        _rect = s->_rect;
        _flippedX = s->_flippedX;
        _flippedY = s->_flippedY;
        _blendFunc = s->_blendFunc;
    }
}

}  // namespace engine
