/*
 * Keeps a picture's name, measured size and drawing options as plain fields. loadTexture changes
 * the picture; the scale-9, inset and flip setters just store a value that the next draw passes to
 * the renderer.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

// A picture. With ignore-size on (the default for code-made views) it takes
// the image's natural size on every load; the layout's size stays otherwise.
class ImageView : public Widget {
public:
    static std::shared_ptr<ImageView> create();
    static std::shared_ptr<ImageView> create(const std::string& image, TextureResType type = TextureResType::LOCAL);
    bool init() override;

    void loadTexture(const std::string& file, TextureResType type = TextureResType::LOCAL);
    const std::string& getTextureFile() const { return _textureFile; }
    TextureResType getTextureResType() const { return _resType; }
    // Whether the last load found its image.
    bool isTextureLoaded() const { return _loaded; }
    void setScale9Enabled(bool enabled) { _scale9Enabled = enabled; }
    bool isScale9Enabled() const { return _scale9Enabled; }
    // Handed to the renderer on each draw, whether or not scale-9 is enabled.
    void setCapInsets(const Rect& insets) { _capInsets = insets; }
    const Rect& getCapInsets() const { return _capInsets; }
    void setFlippedX(bool f) { _flippedX = f; }
    void setFlippedY(bool f) { _flippedY = f; }
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }
    // The image's own size from the last load, which can differ from the content size the picture
    // is drawn at.
    Size getVirtualRendererSize() const override { return _imageSize; }

    std::string getDescription() const override { return "ImageView"; }
    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    // Returns a view with no picture; copyProperties brings over the name and options.
    std::shared_ptr<Node> createCloneInstance() const override { return ImageView::create(); }
    void copyProperties(const Node& source) override;

    std::string _textureFile;
    TextureResType _resType = TextureResType::LOCAL;
    Size _imageSize;
    // Stays false until a load measures a size above zero; it does not stop draw, which checks
    // just for an empty name.
    bool _loaded = false;
    bool _scale9Enabled = false;
    Rect _capInsets;
    bool _flippedX = false;
    bool _flippedY = false;
};

}  // namespace engine::ui
