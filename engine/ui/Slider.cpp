/*
 * Implements a draggable percent slider and a passive progress bar, both of which draw an image in
 * a rectangle sized by percent. The slider's touch handlers let Widget process the touch first,
 * then turn its x into a percent and report to the listener. Both classes take their natural size
 * from the bar image, so loading one stores that size and then calls adaptRenderers.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/2d/Renderer.h"
#include "engine/event/Touch.h"

namespace engine::ui {

// --- Slider --------------------------------------------------------------------

std::shared_ptr<Slider> Slider::create() {
    auto s = std::make_shared<Slider>();
    return s->init() ? s : nullptr;
}

bool Slider::init() {
    Widget::init();
    _ignoreSize = true;
    setTouchEnabled(true);
    return true;
}

void Slider::loadBarTexture(const std::string& file, TextureResType type) {
    _bar = file;
    _barSize = imageSizeOf(file, type);
    adaptRenderers();
}

void Slider::setPercent(int percent) {
    _percent = std::clamp(percent, 0, _maxPercent);
}

// The floor of 1 keeps the division in draw valid. A percent above the new maximum is cut, not
// rescaled: 80 of 100 becomes 50 when the maximum drops to 50.
void Slider::setMaxPercent(int maxPercent) {
    _maxPercent = std::max(1, maxPercent);
    _percent = std::min(_percent, _maxPercent);
}

void Slider::fire(EventType type) {
    if (_sliderCallback) {
        auto cb = _sliderCallback;
        cb(this, type);
    }
}

void Slider::setPercentFromTouch(const Vec2& worldPoint) {
    const float w = _contentSize.width;
    // Without a width the touch cannot be mapped, and x / w would divide by zero.
    if (w <= 0) return;
    const float x = std::clamp(convertToNodeSpace(worldPoint).x, 0.0f, w);
    // Rounds to the nearest step: on a width of 300 with a maximum of 100, x = 200 gives 66.7 and
    // so 67. Touches beyond the ends were clamped to 0 or the maximum.
    const int p = static_cast<int>(std::lround(x / w * static_cast<float>(_maxPercent)));
    if (p == _percent) return;
    _percent = p;
    fire(EventType::ON_PERCENTAGE_CHANGED);
}

bool Slider::onTouchBegan(Touch* touch, Event* event) {
    if (!Widget::onTouchBegan(touch, event)) return false;
    // Listeners run between the steps below and may drop the last outside reference to the slider.
    auto keep = shared_from_this();
    // The press is reported before any percent change it causes.
    fire(EventType::ON_SLIDEBALL_DOWN);
    setPercentFromTouch(touch->getLocation());
    return true;
}

void Slider::onTouchMoved(Touch* touch, Event* event) {
    auto keep = shared_from_this();
    Widget::onTouchMoved(touch, event);
    setPercentFromTouch(touch->getLocation());
}

void Slider::onTouchEnded(Touch* touch, Event* event) {
    auto keep = shared_from_this();
    Widget::onTouchEnded(touch, event);
    fire(EventType::ON_SLIDEBALL_UP);
}

// The percent reached by the drag stays; cancelling does not restore the earlier one.
void Slider::onTouchCancelled(Touch* touch, Event* event) {
    auto keep = shared_from_this();
    Widget::onTouchCancelled(touch, event);
    fire(EventType::ON_SLIDEBALL_CANCEL);
}

void Slider::draw(Renderer& renderer, const AffineTransform& transform) {
    const Color4B tint(_displayedColor, _displayedOpacity);
    // At 30 of 100 on a width of 200, the progress image gets a rectangle 60 wide, drawn over the
    // full bar.
    const float w = _contentSize.width * static_cast<float>(_percent) / static_cast<float>(_maxPercent);
    if (!_bar.empty()) renderer.drawImage(transform, Rect(0, 0, _contentSize.width, _contentSize.height), _bar, tint);
    if (!_progressBar.empty()) renderer.drawImage(transform, Rect(0, 0, w, _contentSize.height), _progressBar, tint);
}

void Slider::copyProperties(const Node& source) {
    Widget::copyProperties(source);
    if (const auto* s = dynamic_cast<const Slider*>(&source)) {
        // Direct assignment avoids setPercent, which would clamp against the copy's own maximum
        // before the source's is in place.
        _percent = s->_percent;
        _maxPercent = s->_maxPercent;
        _bar = s->_bar;
        _progressBar = s->_progressBar;
        _ball = s->_ball;
        _barSize = s->_barSize;
        _sliderCallback = s->_sliderCallback;
    }
}

// --- LoadingBar -------------------------------------------------------------------

std::shared_ptr<LoadingBar> LoadingBar::create() {
    auto b = std::make_shared<LoadingBar>();
    return b->init() ? b : nullptr;
}

std::shared_ptr<LoadingBar> LoadingBar::create(const std::string& texture, float percent) {
    auto b = create();
    b->loadTexture(texture);
    b->setPercent(percent);
    return b;
}

bool LoadingBar::init() {
    Widget::init();
    _ignoreSize = true;
    return true;
}

void LoadingBar::loadTexture(const std::string& file, TextureResType type) {
    _texture = file;
    _barSize = imageSizeOf(file, type);
    adaptRenderers();
}

void LoadingBar::setPercent(float percent) {
    // std::clamp would let NaN through. Infinity also becomes 0, not 100.
    _percent = std::isfinite(percent) ? std::clamp(percent, 0.0f, 100.0f) : 0.0f;
}

void LoadingBar::draw(Renderer& renderer, const AffineTransform& transform) {
    if (_texture.empty()) return;
    const float w = _contentSize.width * _percent / 100;
    // Filling from the right moves the rectangle's start: at 25 percent of a width of 200, w is 50
    // and x is 150.
    const float x = _direction == Direction::LEFT ? 0 : _contentSize.width - w;
    renderer.drawImage(transform, Rect(x, 0, w, _contentSize.height), _texture,
                       Color4B(_displayedColor, _displayedOpacity));
}

void LoadingBar::copyProperties(const Node& source) {
    Widget::copyProperties(source);
    if (const auto* b = dynamic_cast<const LoadingBar*>(&source)) {
        _texture = b->_texture;
        _percent = b->_percent;
        _direction = b->_direction;
        _scale9Enabled = b->_scale9Enabled;
        _barSize = b->_barSize;
    }
}

}  // namespace engine::ui
