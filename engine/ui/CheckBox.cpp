/*
 * Draws a two-state box from a background and a cross laid over it, and flips the state when a
 * touch is released on it. The flip happens after the base class has handled the release and
 * before the callback runs, so the callback already sees the new state. The background alone sets
 * the natural size.
 */
#include "engine/ui/CheckBox.h"

#include "engine/2d/Renderer.h"

namespace engine::ui {

std::shared_ptr<CheckBox> CheckBox::create() {
    auto c = std::make_shared<CheckBox>();
    return c->init() ? c : nullptr;
}

std::shared_ptr<CheckBox> CheckBox::create(const std::string& background, const std::string& cross,
                                           TextureResType type) {
    auto c = create();
    c->loadTextures(background, "", cross, "", "", type);
    return c;
}

bool CheckBox::init() {
    Widget::init();
    _ignoreSize = true;
    setTouchEnabled(true);
    return true;
}

void CheckBox::releaseUpEvent() {
    // Holds the box alive to the end of the method even if a handler drops the last other
    // reference. It requires the box to be owned by a shared_ptr, as create() arranges.
    auto keep = shared_from_this();
    Widget::releaseUpEvent();
    _selected = !_selected;
    if (_checkBoxCallback) {
        // Calling a copy lets the handler replace or clear the stored callback while it is
        // running.
        auto cb = _checkBoxCallback;
        cb(this, _selected ? EventType::SELECTED : EventType::UNSELECTED);
    }
}

void CheckBox::loadTextures(const std::string& background, const std::string&, const std::string& cross,
                            const std::string&, const std::string&, TextureResType type) {
    _background = background;
    _cross = cross;
    _imageSize = imageSizeOf(background, type);
    adaptRenderers();
}

void CheckBox::draw(Renderer& renderer, const AffineTransform& transform) {
    const Rect r(0, 0, _contentSize.width, _contentSize.height);
    const Color4B tint(_displayedColor, _displayedOpacity);
    if (!_background.empty()) renderer.drawImage(transform, r, _background, tint);
    if (_selected && !_cross.empty()) renderer.drawImage(transform, r, _cross, tint);
}

void CheckBox::copyProperties(const Node& source) {
    Widget::copyProperties(source);
    if (const auto* c = dynamic_cast<const CheckBox*>(&source)) {
        _selected = c->_selected;
        _background = c->_background;
        _cross = c->_cross;
        _imageSize = c->_imageSize;
        // A copy reports to the same handler, but passes itself as the sender.
        _checkBoxCallback = c->_checkBoxCallback;
    }
}

}  // namespace engine::ui
