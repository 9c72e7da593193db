#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "engine/2d/Layer.h"
#include "engine/base/Types.h"
#include "hall/common/ScreenHooks.h"

namespace hall {

// Base of every modal hall dialog: a colour layer over the whole window that
// takes every touch, closes on the back key, and pops its panel in and out.
// Each dialog has its own typed create, which calls create<T>(colour, data...):
// the base is set up, then T's onCreate(data...) runs.
class DialogBase : public ScreenHooks<engine::LayerColor> {
public:
    static constexpr engine::Color4B kDefaultDim{0, 0, 0, 191};
    static constexpr float kPopInTime = 0.24f;

    template <typename T, typename... A>
        requires CreatableWith<T, A...>
    static std::shared_ptr<T> create(std::optional<engine::Color4B> colour, A&&... args) {
        auto dialog = std::make_shared<T>();
        dialog->initDialog(colour);
        runOnCreate(*dialog, std::forward<A>(args)...);
        return dialog;
    }
    // A bare dialog (touch masks, tests).
    static std::shared_ptr<DialogBase> create(std::optional<engine::Color4B> colour = std::nullopt) {
        return create<DialogBase>(colour);
    }

    const char* getTypeName() const override { return "DialogBase"; }

    void showEnterAnimation(const std::shared_ptr<engine::Node>& node, std::function<void()> callback = {});
    // The dialog is removed when the pop-out ends; the callback runs right
    // after, so it may add another dialog to the scene.
    void runCloseAnimationAndRemove(const std::shared_ptr<engine::Node>& node, std::function<void()> callback = {});

protected:
    void initDialog(std::optional<engine::Color4B> colour);
};

}  // namespace hall
