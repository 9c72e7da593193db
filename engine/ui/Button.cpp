#include "engine/ui/Button.h"

#include "engine/2d/Renderer.h"

namespace engine::ui {

std::shared_ptr<Button> Button::create() {
    auto b = std::make_shared<Button>();
    return b->init() ? b : nullptr;
}

std::shared_ptr<Button> Button::create(const std::string& normal, const std::string& pressed,
                                       const std::string& disabled, TextureResType type) {
    auto b = create();
    b->loadTextures(normal, pressed, disabled, type);
    return b;
}

bool Button::init() {
    Widget::init();
    _ignoreSize = true;
    setTouchEnabled(true);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& file, TextureResType type) {
    _normalFile = file;
    _normalType = type;
    _normalSize = imageSizeOf(file, type);
    adaptRenderers();
}

void Button::loadTexturePressed(const std::string& file, TextureResType) {
    _pressedFile = file;
}

void Button::loadTextureDisabled(const std::string& file, TextureResType) {
    _disabledFile = file;
}

const std::string& Button::getCurrentImage() const {
    if (!_bright && !_disabledFile.empty()) return _disabledFile;
    if (_brightStyle == BrightStyle::HIGHLIGHT && !_pressedFile.empty()) return _pressedFile;
    return _normalFile;
}

void Button::draw(Renderer& renderer, const AffineTransform& transform) {
    const Rect r(0, 0, _contentSize.width, _contentSize.height);
    const std::string& image = getCurrentImage();
    if (!image.empty()) renderer.drawImage(transform, r, image, Color4B(_displayedColor, _displayedOpacity));
    if (!_titleText.empty())
        renderer.drawText(transform, r, _titleText, _titleFontSize, Color4B(_titleColor, _displayedOpacity));
}

void Button::copyProperties(const Node& source) {
    Widget::copyProperties(source);
    if (const auto* b = dynamic_cast<const Button*>(&source)) {
        _normalFile = b->_normalFile;
        _pressedFile = b->_pressedFile;
        _disabledFile = b->_disabledFile;
        _normalType = b->_normalType;
        _normalSize = b->_normalSize;
        _titleText = b->_titleText;
        _titleFontName = b->_titleFontName;
        _titleFontSize = b->_titleFontSize;
        _titleColor = b->_titleColor;
        _scale9Enabled = b->_scale9Enabled;
        _capInsets = b->_capInsets;
        _pressedActionEnabled = b->_pressedActionEnabled;
        _zoomScale = b->_zoomScale;
    }
}

}  // namespace engine::ui
