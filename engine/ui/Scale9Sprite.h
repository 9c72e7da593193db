#pragma once

#include <memory>
#include <string>

#include "engine/2d/Renderer.h"
#include "engine/2d/Sprite.h"

namespace engine::ui {

// A sprite whose corners keep their size when it is stretched. It takes its
// image's size until a size is given (setPreferredSize or setContentSize).
class Scale9Sprite : public Sprite {
public:
    static std::shared_ptr<Scale9Sprite> create();
    // nullptr when the image cannot be found.
    static std::shared_ptr<Scale9Sprite> create(const std::string& file);
    static std::shared_ptr<Scale9Sprite> create(const std::string& file, const Rect& capInsets);
    static std::shared_ptr<Scale9Sprite> createWithSpriteFrameName(const std::string& name);

    void setCapInsets(const Rect& insets) { _capInsets = insets; }
    const Rect& getCapInsets() const { return _capInsets; }
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return _contentSize; }
    Size getOriginalSize() const { return _texture ? _texture->getContentSize() : Size::ZERO; }

protected:
    void styleImage(ImageStyle& style) const override;
    std::shared_ptr<Node> createCloneInstance() const override { return Scale9Sprite::create(); }
    void copyProperties(const Node& source) override;

    Rect _capInsets;
};

}  // namespace engine::ui
