#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/base/Types.h"

namespace engine {

enum class ResolutionPolicy { EXACT_FIT, NO_BORDER, SHOW_ALL, FIXED_HEIGHT, FIXED_WIDTH, UNKNOWN };

// Parses the policy names the settings use ("FIXED_HEIGHT", ...).
std::optional<ResolutionPolicy> resolutionPolicyFromName(const std::string& name);
const char* resolutionPolicyName(ResolutionPolicy policy);

// The window (frame) in pixels and the design resolution in points. The
// visible size is what of the design space the frame shows under the policy.
class GLView {
public:
    // Given the frame size, answers a policy to use instead of the configured
    // one, or nothing to keep it.
    using PolicyCallback = std::function<std::optional<ResolutionPolicy>(const Size& frameSize)>;

    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return _frameSize; }

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The design size after the policy (FIXED_HEIGHT widens it to the frame's aspect).
    const Size& getDesignResolutionSize() const { return _designSize; }
    const Size& getConfiguredDesignSize() const { return _configuredDesignSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }
    ResolutionPolicy getConfiguredPolicy() const { return _configuredPolicy; }

    void setResolutionPolicyCallback(PolicyCallback callback);

    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }

    // Frame pixels to design points and back (y up in both).
    Vec2 frameToDesign(const Vec2& framePoint) const;

private:
    void apply();

    Size _frameSize{1364, 768};
    Size _configuredDesignSize{1364, 768};
    Size _designSize{1364, 768};
    ResolutionPolicy _configuredPolicy = ResolutionPolicy::FIXED_HEIGHT;
    ResolutionPolicy _policy = ResolutionPolicy::FIXED_HEIGHT;
    PolicyCallback _callback;
    float _scaleX = 1;
    float _scaleY = 1;
};

// The hall's policy callback: frames of aspect 1.34 or narrower keep a fixed
// height; wider ones keep whatever was configured.
std::optional<ResolutionPolicy> hallResolutionPolicyCallback(const Size& frameSize);

}  // namespace engine
