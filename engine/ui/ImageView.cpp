/*
 * Loads one picture by name, records its natural size and draws it stretched over the view's
 * content size. loadTexture feeds the size that getVirtualRendererSize reports, and draw later
 * hands the stored name and options to the renderer.
 */
#include "engine/ui/ImageView.h"

#include "engine/2d/Renderer.h"

namespace engine::ui {

std::shared_ptr<ImageView> ImageView::create() {
    auto v = std::make_shared<ImageView>();
    return v->init() ? v : nullptr;
}

std::shared_ptr<ImageView> ImageView::create(const std::string& image, TextureResType type) {
    auto v = create();
    v->loadTexture(image, type);
    return v;
}

bool ImageView::init() {
    Widget::init();
    // Set before create loads an image, so that first load already runs with ignore-size on.
    _ignoreSize = true;
    return true;
}

void ImageView::loadTexture(const std::string& file, TextureResType type) {
    _textureFile = file;
    _resType = type;
    _imageSize = imageSizeOf(file, type);
    // One positive dimension is enough to count as loaded; a size of 0 by 0 means the image was
    // not found.
    _loaded = _imageSize.width > 0 || _imageSize.height > 0;
    // Comes last because _imageSize must already hold the new value when the size is adapted.
    adaptRenderers();
}

void ImageView::draw(Renderer& renderer, const AffineTransform& transform) {
    if (_textureFile.empty()) return;
    ImageStyle style;
    style.flipX = _flippedX;
    style.flipY = _flippedY;
    style.scale9 = _scale9Enabled;
    style.capInsets = _capInsets;
    renderer.drawImageEx(transform, Rect(0, 0, _contentSize.width, _contentSize.height), _textureFile,
                         Color4B(_displayedColor, _displayedOpacity), style);
}

void ImageView::copyProperties(const Node& source) {
    Widget::copyProperties(source);
    // The measured size and load result are copied along with the name, so no reload happens here.
    if (const auto* v = dynamic_cast<const ImageView*>(&source)) {
        _textureFile = v->_textureFile;
        _resType = v->_resType;
        _imageSize = v->_imageSize;
        _loaded = v->_loaded;
        _scale9Enabled = v->_scale9Enabled;
        _capInsets = v->_capInsets;
        _flippedX = v->_flippedX;
        _flippedY = v->_flippedY;
    }
}

}  // namespace engine::ui
