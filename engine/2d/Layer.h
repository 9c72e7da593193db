#pragma once

#include <memory>

#include "engine/2d/Node.h"

namespace engine {

// A window-sized container placed by its lower-left corner.
class Layer : public Node {
public:
    static std::shared_ptr<Layer> create();
    bool init() override;
    const char* getTypeName() const override { return "Layer"; }

protected:
    std::shared_ptr<Node> createCloneInstance() const override { return Layer::create(); }
};

// A layer filled with one colour; its alpha is the node's opacity.
class LayerColor : public Layer {
public:
    static std::shared_ptr<LayerColor> create();
    static std::shared_ptr<LayerColor> create(const Color4B& color);
    static std::shared_ptr<LayerColor> create(const Color4B& color, float width, float height);

    bool init() override;
    const char* getTypeName() const override { return "LayerColor"; }
    virtual bool initWithColor(const Color4B& color, float width, float height);
    virtual bool initWithColor(const Color4B& color);

    void changeWidth(float w) { setContentSize(Size(w, _contentSize.height)); }
    void changeHeight(float h) { setContentSize(Size(_contentSize.width, h)); }
    void changeWidthAndHeight(float w, float h) { setContentSize(Size(w, h)); }
    // The fill as shown: displayed colour and opacity.
    Color4B getFillColor() const { return Color4B(_displayedColor, _displayedOpacity); }

    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    std::shared_ptr<Node> createCloneInstance() const override { return LayerColor::create(); }
};

}  // namespace engine
