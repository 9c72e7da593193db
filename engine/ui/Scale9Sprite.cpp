/*
 * Builds sprites that carry cap insets and hands those to the image style through styleImage. The
 * create overloads build on each other and return null when the texture or frame cannot be set.
 */
#include "engine/ui/Scale9Sprite.h"

#include "engine/base/Log.h"

namespace engine::ui {

std::shared_ptr<Scale9Sprite> Scale9Sprite::create() {
    auto s = std::make_shared<Scale9Sprite>();
    return s->init() ? s : nullptr;
}

std::shared_ptr<Scale9Sprite> Scale9Sprite::create(const std::string& file) {
    auto s = create();
    return s->setTexture(file) ? s : nullptr;
}

std::shared_ptr<Scale9Sprite> Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
    auto s = create(file);
    // Insets are applied only once the texture has loaded, since create(file) may return null.
    if (s) s->setCapInsets(capInsets);
    return s;
}

std::shared_ptr<Scale9Sprite> Scale9Sprite::createWithSpriteFrameName(const std::string& name) {
    auto s = create();
    return s->setSpriteFrame(name) ? s : nullptr;
}

void Scale9Sprite::styleImage(ImageStyle& style) const {
    style.scale9 = true;
    style.capInsets = _capInsets;
}

void Scale9Sprite::copyProperties(const Node& source) {
    Sprite::copyProperties(source);
    // A source of another type leaves the insets as they are.
    if (const auto* s = dynamic_cast<const Scale9Sprite*>(&source)) _capInsets = s->_capInsets;
}

}  // namespace engine::ui
