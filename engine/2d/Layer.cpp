/*
 * Provides window-sized container nodes and a variant that fills its area with one colour. Every
 * LayerColor factory ends in the initWithColor that takes a size, which runs the base setup and
 * then stores the colour as the node's own colour and opacity. The fill therefore follows the same
 * tint and fade rules as other nodes, and draw reads only the displayed values.
 */
#include "engine/2d/Layer.h"

#include "engine/2d/Renderer.h"
#include "engine/base/Director.h"

namespace engine {

std::shared_ptr<Layer> Layer::create() {
    auto l = std::make_shared<Layer>();
    return l->init() ? l : nullptr;
}

bool Layer::init() {
    // Position then means the lower-left corner, while the middle anchor still serves as the
    // centre for scaling and rotation.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

std::shared_ptr<LayerColor> LayerColor::create() {
    auto l = std::make_shared<LayerColor>();
    return l->init() ? l : nullptr;
}

std::shared_ptr<LayerColor> LayerColor::create(const Color4B& color) {
    auto l = std::make_shared<LayerColor>();
    return l->initWithColor(color) ? l : nullptr;
}

std::shared_ptr<LayerColor> LayerColor::create(const Color4B& color, float width, float height) {
    auto l = std::make_shared<LayerColor>();
    return l->initWithColor(color, width, height) ? l : nullptr;
}

bool LayerColor::init() {
    // Without a colour the layer is fully transparent black at window size.
    return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color) {
    const Size s = Director::getInstance()->getWinSize();
    return initWithColor(color, s.width, s.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // The base setup sets the window size, so it must run before the requested size is applied or
    // it would overwrite it.
    if (!Layer::init()) return false;
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& transform) {
    renderer.drawSolidRect(transform, Rect(0, 0, _contentSize.width, _contentSize.height), getFillColor());
}

}  // namespace engine
