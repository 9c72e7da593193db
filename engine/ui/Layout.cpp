/*
 * Stacks a panel's children, paints its background and clips its subtree. forceDoLayout writes
 * child positions from their current sizes, so it has to run again after a child or the panel
 * changes size. During a visit the clip is pushed around the whole Widget::visit call.
 */
#include "engine/ui/Layout.h"

#include "engine/2d/Renderer.h"

namespace engine::ui {

std::shared_ptr<Layout> Layout::create() {
    auto l = std::make_shared<Layout>();
    return l->init() ? l : nullptr;
}

bool Layout::init() {
    Widget::init();
    // Panels are placed by their lower-left corner unless the layout says otherwise.
    setAnchorPoint(Vec2::ZERO);
    return true;
}

void Layout::setBackGroundImage(const std::string& file, TextureResType) {
    _bgImage = file;
}

void Layout::forceDoLayout() {
    if (_layoutType == Type::VERTICAL) {
        // Works down from the top edge, keeping each child's x. In a panel 100 high, children 30
        // and 20 high with anchor y 0.5 land at y 85 and 60.
        float top = _contentSize.height;
        for (auto& c : _children) {
            const Size s = c->getContentSize();
            const Vec2 ap = c->getAnchorPoint();
            top -= s.height;
            c->setPosition(Vec2(c->getPositionX(), top + ap.y * s.height));
        }
    } else if (_layoutType == Type::HORIZONTAL) {
        // Works rightwards from 0, keeping each child's y. Widths 40 and 60 with anchor x 0.5 give
        // x 20 and 70.
        float left = 0;
        for (auto& c : _children) {
            const Size s = c->getContentSize();
            c->setPosition(Vec2(left + c->getAnchorPoint().x * s.width, c->getPositionY()));
            left += s.width;
        }
    }
}

void Layout::draw(Renderer& renderer, const AffineTransform& transform) {
    const Rect r(0, 0, _contentSize.width, _contentSize.height);
    // The colour goes down first so the image lies over it. Its opacity is scaled by the displayed
    // one: 128 and 128 give 128 * 128 / 255 = 64. The product is formed in int, so it does not
    // overflow a byte.
    if (_colorType != BackGroundColorType::NONE)
        renderer.drawSolidRect(transform, r,
                               Color4B(_bgColor, static_cast<uint8_t>(_bgOpacity * _displayedOpacity / 255)));
    if (!_bgImage.empty()) {
        ImageStyle style;
        style.scale9 = _bgScale9;
        renderer.drawImageEx(transform, r, _bgImage, Color4B(_displayedColor, _displayedOpacity), style);
    }
}

void Layout::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    // A hidden or unclipped panel leaves before the push, which keeps pushes and pops paired.
    if (!_clippingEnabled || !_visible) {
        Widget::visit(renderer, parentTransform);
        return;
    }
    // The rectangle is in the panel's own coordinates, so its own transform is joined to the
    // parent's here; Widget::visit below still takes the parent's.
    renderer.pushClip(parentTransform * getNodeToParentTransform(),
                      Rect(0, 0, _contentSize.width, _contentSize.height));
    Widget::visit(renderer, parentTransform);
    renderer.popClip();
}

void Layout::copyProperties(const Node& source) {
    Widget::copyProperties(source);
    if (const auto* l = dynamic_cast<const Layout*>(&source)) {
        _colorType = l->_colorType;
        _bgColor = l->_bgColor;
        _bgOpacity = l->_bgOpacity;
        _bgImage = l->_bgImage;
        _bgScale9 = l->_bgScale9;
        _clippingEnabled = l->_clippingEnabled;
        _clippingType = l->_clippingType;
        _layoutType = l->_layoutType;
    }
}

}  // namespace engine::ui
