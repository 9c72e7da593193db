#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "engine/2d/Layer.h"
#include "engine/base/Types.h"
#include "hall/common/ScreenKit.h"

namespace engine {
class Event;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine

namespace hall {

// The touch and back-key skeleton both bases share: a swallowing listener that
// claims every touch and a keyboard listener that answers the back key only.
struct ModalListeners {
    std::shared_ptr<engine::EventListenerTouchOneByOne> touch;
    std::shared_ptr<engine::EventListenerKeyboard> keyboard;
};
ModalListeners installModalListeners(engine::Node* owner, std::function<void(engine::Touch*, engine::Event*)> ended,
                                     std::function<void(engine::Event*)> keyBack);

// Whether make-then-onCreate(args...) sets a screen up: onCreate takes the
// arguments, or, given none, the screen has no onCreate at all. Arguments
// its onCreate cannot take are a compile error at the creating call, never a
// screen left without its set-up.
template <typename T, typename... A>
concept CreatableWith = requires(T& t, A&&... args) { t.onCreate(std::forward<A>(args)...); } ||
                        (sizeof...(A) == 0 && !requires { &T::onCreate; });

template <typename T, typename... A>
void runOnCreate(T& screen, A&&... args) {
    if constexpr (requires { screen.onCreate(std::forward<A>(args)...); }) screen.onCreate(std::forward<A>(args)...);
}

// Base of every modal hall dialog: a colour layer over the whole window that
// takes every touch, closes on the back key, and pops its panel in and out.
// Each dialog has its own typed create, which calls create<T>(colour, data...):
// the base is set up, then T's onCreate(data...) runs.
class DialogBase : public engine::LayerColor {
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

    void setTouchEnabled(bool enabled);
    void setKeyboardEnabled(bool enabled);
    bool isTouchEnabled() const;

    // Stops the key's propagation so only the top-most dialog hears it.
    virtual void onKeyBack(engine::Event* event);
    // The default close of a dialog that has none of its own: it goes at once.
    virtual void onClose();
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event) {}
    virtual void onEnterTransitionFinish() {}

    void showEnterAnimation(const std::shared_ptr<engine::Node>& node, std::function<void()> callback = {});
    // The dialog is removed when the pop-out ends; the callback runs right
    // after, so it may add another dialog to the scene.
    void runCloseAnimationAndRemove(const std::shared_ptr<engine::Node>& node, std::function<void()> callback = {});

    void onEnterTransitionDidFinish() override;

    // Layout faults this dialog found (see ScreenKit).
    int layoutErrorCount() const { return _kit.errorCount(); }

protected:
    void initDialog(std::optional<engine::Color4B> colour);

    std::shared_ptr<engine::Node> loadLayout(const std::string& file) { return _kit.loadLayout(file); }
    template <typename W>
    std::shared_ptr<W> require(const std::string& name) {
        return _kit.require<W>(name);
    }
    template <typename T>
    void wire(const std::shared_ptr<engine::ui::Widget>& control, void (T::*handler)()) {
        _kit.wire(control, handler);
    }

    ScreenKit _kit{this};

    std::shared_ptr<engine::EventListenerTouchOneByOne> _listener;
    std::shared_ptr<engine::EventListenerKeyboard> _listenerKeyboard;
};

}  // namespace hall
