/*
 * Maps a design space in points onto a frame in pixels. Each setter stores its input and then
 * calls apply(), which derives the effective policy, the design size and both scales from the
 * stored configuration rather than from its own last result. The visible size, the visible origin
 * and the pixel-to-point conversion are computed from those results on request.
 */
#include "engine/base/GLView.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::optional<ResolutionPolicy> resolutionPolicyFromName(const std::string& name) {
    if (name == "EXACT_FIT") return ResolutionPolicy::EXACT_FIT;
    if (name == "NO_BORDER") return ResolutionPolicy::NO_BORDER;
    if (name == "SHOW_ALL") return ResolutionPolicy::SHOW_ALL;
    if (name == "FIXED_HEIGHT") return ResolutionPolicy::FIXED_HEIGHT;
    if (name == "FIXED_WIDTH") return ResolutionPolicy::FIXED_WIDTH;
    return std::nullopt;
}

const char* resolutionPolicyName(ResolutionPolicy policy) {
    switch (policy) {
        case ResolutionPolicy::EXACT_FIT:
            return "EXACT_FIT";
        case ResolutionPolicy::NO_BORDER:
            return "NO_BORDER";
        case ResolutionPolicy::SHOW_ALL:
            return "SHOW_ALL";
        case ResolutionPolicy::FIXED_HEIGHT:
            return "FIXED_HEIGHT";
        case ResolutionPolicy::FIXED_WIDTH:
            return "FIXED_WIDTH";
        case ResolutionPolicy::UNKNOWN:
            break;
    }
    return "UNKNOWN";
}

// The division needs a positive height; without one the configured policy stays. A 1024x768 frame
// has aspect 1.333 and gets FIXED_HEIGHT, while 1364x768 has 1.776 and keeps its configured
// policy.
std::optional<ResolutionPolicy> hallResolutionPolicyCallback(const Size& frameSize) {
    if (frameSize.height > 0 && frameSize.width / frameSize.height <= 1.34f) return ResolutionPolicy::FIXED_HEIGHT;
    return std::nullopt;
}

void GLView::setFrameSize(float width, float height) {
    // Sizes under one pixel are raised to 1, so the scales stay above zero and can be divided by.
    _frameSize = Size(std::max(1.0f, width), std::max(1.0f, height));
    apply();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // An unusable request leaves the previous configuration in force; apply() divides by both
    // sides of it.
    if (width <= 0 || height <= 0 || policy == ResolutionPolicy::UNKNOWN) return;
    _configuredDesignSize = Size(width, height);
    _configuredPolicy = policy;
    apply();
}

void GLView::setResolutionPolicyCallback(PolicyCallback callback) {
    _callback = std::move(callback);
    apply();
}

void GLView::apply() {
    _policy = _configuredPolicy;
    if (_callback)
        if (auto chosen = _callback(_frameSize)) _policy = *chosen;
    // FIXED_HEIGHT and FIXED_WIDTH overwrite one side below, so each run must start again from the
    // configured size.
    _designSize = _configuredDesignSize;
    _scaleX = _frameSize.width / _designSize.width;
    _scaleY = _frameSize.height / _designSize.height;
    switch (_policy) {
        case ResolutionPolicy::NO_BORDER:
            _scaleX = _scaleY = std::max(_scaleX, _scaleY);
            break;
        case ResolutionPolicy::SHOW_ALL:
            _scaleX = _scaleY = std::min(_scaleX, _scaleY);
            break;
        case ResolutionPolicy::FIXED_HEIGHT:
            _scaleX = _scaleY;
            // Rounded up so the design space covers the whole frame: a 1920x1080 frame over
            // 1364x768 has scale 1.40625, and 1365.33 becomes 1366.
            _designSize.width = std::ceil(_frameSize.width / _scaleX);
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            _scaleY = _scaleX;
            _designSize.height = std::ceil(_frameSize.height / _scaleY);
            break;
        case ResolutionPolicy::EXACT_FIT:
        case ResolutionPolicy::UNKNOWN:
            break;
    }
}

Size GLView::getVisibleSize() const {
    if (_policy == ResolutionPolicy::NO_BORDER) return Size(_frameSize.width / _scaleX, _frameSize.height / _scaleY);
    return _designSize;
}

Vec2 GLView::getVisibleOrigin() const {
    if (_policy == ResolutionPolicy::NO_BORDER) {
        const Size v = getVisibleSize();
        // Half of what is cut off on each axis: a 1024x768 frame over a 1364x768 design has scale
        // 1 and shows 1024 points, so the origin is (170, 0).
        return Vec2((_designSize.width - v.width) / 2, (_designSize.height - v.height) / 2);
    }
    return Vec2::ZERO;
}

Vec2 GLView::frameToDesign(const Vec2& p) const {
    const Vec2 origin = getVisibleOrigin();
    // SHOW_ALL letterboxes: the design area is centred in the frame.
    const float offX = (_frameSize.width - _designSize.width * _scaleX) / 2;
    const float offY = (_frameSize.height - _designSize.height * _scaleY) / 2;
    if (_policy == ResolutionPolicy::NO_BORDER) return Vec2(p.x / _scaleX + origin.x, p.y / _scaleY + origin.y);
    // A 1364x1000 frame over 1364x768 under SHOW_ALL has offY 116, so pixel row 116 is design y 0.
    // Points in the bars fall outside the design area.
    return Vec2((p.x - offX) / _scaleX, (p.y - offY) / _scaleY);
}

}  // namespace engine
