#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/2d/Layer.h"
#include "engine/base/Types.h"

namespace hall {

// A short notice that slides down from the top edge, stays, and slides back.
class ToastLayer : public engine::Layer {
public:
    static constexpr float kFontSize = 28;
    static constexpr engine::Color3B kTextColor{184, 111, 33};
    static constexpr float kMaxWidthRatio = 0.6f;
    static constexpr float kLineHeight = 30;
    static constexpr float kOneLineExtraWidth = 100;
    static constexpr int kZOrder = 20;
    static constexpr float kSlideIn = 0.5f, kSlideOut = 0.6f;
    static constexpr const char* kBackground = "images/Common3/img_exit_hosting.png";

    // The box a text gets: its width and the height of its text.
    struct Box {
        float width = 0;
        float textHeight = 0;
    };
    static Box measure(const std::string& text, float screenWidth);

    // Shown over the running scene; the same text is not shown twice at once.
    // Answers the toast made, or nothing.
    static std::shared_ptr<ToastLayer> show(const std::optional<std::string>& text, float seconds = 3);
    // The toast, not yet on a scene (it slides once it is added).
    static std::shared_ptr<ToastLayer> create(const std::optional<std::string>& text, float seconds = 3);

    const char* getTypeName() const override { return "ToastLayer"; }
    const std::string& text() const { return _text; }
    const Box& box() const { return _box; }

private:
    std::string _text;
    Box _box;
    uint64_t _serial = 0;
};

}  // namespace hall
