/*
 * Draws a button from up to three pictures and a title, choosing by the bright flag and the bright
 * style kept in the widget. create() runs init() and then loads the pictures, of which only the
 * normal one is measured and triggers a new layout. draw() works out picture, tint and zoom afresh
 * on each call, so a change of state needs no further bookkeeping here.
 */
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
    // Set before create() loads the pictures, so the flag already holds when loadTextureNormal()
    // calls adaptRenderers().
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
    // Measured before adaptRenderers() runs, since getVirtualRendererSize() reports this value and
    // would otherwise still give the previous picture's size.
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
    // A state without its own picture shows the normal one, darkened when
    // pressed and greyed when disabled, so the state is still visible.
    Color4B tint(_displayedColor, _displayedOpacity);
    // Multiplies before dividing, because 3 / 4 alone would be 0 in integers. A channel of 255
    // becomes 127 at 1/2 and 191 at 3/4; alpha is left as it is.
    auto scaled = [](const Color4B& c, int num, int den) {
        return Color4B(static_cast<uint8_t>(c.r * num / den), static_cast<uint8_t>(c.g * num / den),
                       static_cast<uint8_t>(c.b * num / den), c.a);
    };
    if (!_bright && _disabledFile.empty()) {
        tint = scaled(tint, 1, 2);
    } else if (_bright && _brightStyle == BrightStyle::HIGHLIGHT && _pressedFile.empty()) {
        tint = scaled(tint, 3, 4);
    }
    AffineTransform t = transform;
    if (_bright && _brightStyle == BrightStyle::HIGHLIGHT && _pressedFile.empty() && _pressedActionEnabled) {
        // The press zooms about the centre.
        const float k = 1 + _zoomScale;
        const Vec2 c(r.size.width / 2, r.size.height / 2);
        // The offset keeps the centre still. With width 100 and k = 1.1 it is 50 * (1 - 1.1) = -5,
        // so the edges move from 0 and 100 to -5 and 105.
        t = transform * AffineTransform{k, 0, 0, k, c.x * (1 - k), c.y * (1 - k)};
    }
    if (!image.empty()) {
        ImageStyle style;
        style.scale9 = _scale9Enabled;
        style.capInsets = _capInsets;
        renderer.drawImageEx(t, r, image, tint, style);
    }
    if (!_titleText.empty()) {
        TextStyle ts;
        ts.hAlign = TextStyle::H::CENTER;
        ts.vAlign = TextStyle::V::CENTER;
        // The title uses the same transform and so zooms with the picture. It follows the opacity
        // but not the darkened tint.
        renderer.drawTextEx(t, r, _titleText, _titleFontSize, Color4B(_titleColor, _displayedOpacity), ts);
    }
}

void Button::copyProperties(const Node& source) {
    Widget::copyProperties(source);
    // A source of another kind passes on only its Widget part. The measured size is copied along
    // with the file names, so the picture is not measured again.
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
