/*
 * Declares a widget that holds the file names, title and style values a button is drawn from. Most
 * setters only store a value that draw() reads on its next call; loading the normal picture also
 * measures it and adapts the layout. Cloning goes through createCloneInstance() and
 * copyProperties(), so a new field has to be added to the latter to survive a copy.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

// A pressable picture with an optional title. Touch is on from the start.
// With ignore-size on (the default for code-made buttons) it takes the normal
// image's natural size.
class Button : public Widget {
public:
    static std::shared_ptr<Button> create();
    static std::shared_ptr<Button> create(const std::string& normal, const std::string& pressed = "",
                                          const std::string& disabled = "",
                                          TextureResType type = TextureResType::LOCAL);
    bool init() override;

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& file, TextureResType type = TextureResType::LOCAL);
    // The type argument is not kept for the pressed and disabled pictures, and neither is
    // measured: they are drawn into the button's existing rectangle.
    void loadTexturePressed(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& file, TextureResType type = TextureResType::LOCAL);
    const std::string& getNormalFile() const { return _normalFile; }
    const std::string& getPressedFile() const { return _pressedFile; }
    const std::string& getDisabledFile() const { return _disabledFile; }
    // The picture the button shows in its current state.
    const std::string& getCurrentImage() const;

    void setTitleText(const std::string& text) { _titleText = text; }
    const std::string& getTitleText() const { return _titleText; }
    void setTitleFontSize(float size) { _titleFontSize = size; }
    float getTitleFontSize() const { return _titleFontSize; }
    void setTitleFontName(const std::string& name) { _titleFontName = name; }
    const std::string& getTitleFontName() const { return _titleFontName; }
    void setTitleColor(const Color3B& color) { _titleColor = color; }
    const Color3B& getTitleColor() const { return _titleColor; }

    void setScale9Enabled(bool enabled) { _scale9Enabled = enabled; }
    bool isScale9Enabled() const { return _scale9Enabled; }
    // Handed to the renderer together with the scale-9 flag on each draw; setting insets does not
    // switch that flag on.
    void setCapInsets(const Rect& insets) { _capInsets = insets; }
    void setPressedActionEnabled(bool enabled) { _pressedActionEnabled = enabled; }
    bool isPressedActionEnabled() const { return _pressedActionEnabled; }
    void setZoomScale(float scale) { _zoomScale = scale; }
    float getZoomScale() const { return _zoomScale; }
    // Depends on the normal picture alone, so going to the pressed or disabled picture does not
    // change the reported size.
    Size getVirtualRendererSize() const override { return _normalSize; }

    std::string getDescription() const override { return "Button"; }
    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    // Returns an initialised button without pictures or title; copyProperties() is what brings
    // those over.
    std::shared_ptr<Node> createCloneInstance() const override { return Button::create(); }
    void copyProperties(const Node& source) override;

    // An empty pressed or disabled name means that state has no picture, and draw() then tints the
    // normal one instead.
    std::string _normalFile, _pressedFile, _disabledFile;
    TextureResType _normalType = TextureResType::LOCAL;
    Size _normalSize;
    std::string _titleText;
    std::string _titleFontName;
    float _titleFontSize = 14;
    Color3B _titleColor = Color3B::WHITE;
    bool _scale9Enabled = false;
    Rect _capInsets;
    bool _pressedActionEnabled = false;
    // An addition to the scale, not the scale itself: 0.1 draws the pressed button at 1.1 times
    // its size. It takes effect only with the pressed action enabled and no pressed picture
    // loaded.
    float _zoomScale = 0.1f;
};

}  // namespace engine::ui
