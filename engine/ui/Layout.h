#pragma once

#include <memory>
#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

// A panel: a container with an optional solid background or image. With
// clipping on, its children are drawn, and their touches count, only inside
// its rectangle.
class Layout : public Widget {
public:
    enum class BackGroundColorType { NONE, SOLID, GRADIENT };
    enum class Type { ABSOLUTE, VERTICAL, HORIZONTAL, RELATIVE };
    enum class ClippingType { STENCIL, SCISSOR };

    static std::shared_ptr<Layout> create();
    bool init() override;

    void setBackGroundColorType(BackGroundColorType t) { _colorType = t; }
    BackGroundColorType getBackGroundColorType() const { return _colorType; }
    void setBackGroundColor(const Color3B& color) { _bgColor = color; }
    const Color3B& getBackGroundColor() const { return _bgColor; }
    void setBackGroundColorOpacity(uint8_t opacity) { _bgOpacity = opacity; }
    uint8_t getBackGroundColorOpacity() const { return _bgOpacity; }
    void setBackGroundImage(const std::string& file, TextureResType type = TextureResType::LOCAL);
    const std::string& getBackGroundImage() const { return _bgImage; }
    void setBackGroundImageScale9Enabled(bool enabled) { _bgScale9 = enabled; }
    bool isBackGroundImageScale9Enabled() const { return _bgScale9; }
    void removeBackGroundImage() { _bgImage.clear(); }

    void setClippingEnabled(bool enabled) { _clippingEnabled = enabled; }
    bool isClippingEnabled() const { return _clippingEnabled; }
    void setClippingType(ClippingType t) { _clippingType = t; }
    bool isClippingEnabledForHitTest() const override { return _clippingEnabled; }

    // Vertical and horizontal panels stack their children in arrival order;
    // forceDoLayout applies it at once.
    void setLayoutType(Type t) { _layoutType = t; }
    Type getLayoutType() const { return _layoutType; }
    virtual void forceDoLayout();
    void requestDoLayout() { forceDoLayout(); }

    std::string getDescription() const override { return "Layout"; }
    void draw(Renderer& renderer, const AffineTransform& transform) override;
    // With clipping on, the subtree is drawn inside the panel's rectangle.
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

protected:
    std::shared_ptr<Node> createCloneInstance() const override { return Layout::create(); }
    void copyProperties(const Node& source) override;

    BackGroundColorType _colorType = BackGroundColorType::NONE;
    Color3B _bgColor = Color3B::WHITE;
    uint8_t _bgOpacity = 255;
    std::string _bgImage;
    bool _bgScale9 = false;
    bool _clippingEnabled = false;
    ClippingType _clippingType = ClippingType::STENCIL;
    Type _layoutType = Type::ABSOLUTE;
};

}  // namespace engine::ui
