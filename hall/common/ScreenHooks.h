#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/event/Event.h"
#include "engine/event/EventListener.h"
#include "hall/common/ScreenKit.h"

namespace engine {
class Node;
class Touch;
}  // namespace engine

namespace hall {

// The touch and back-key skeleton every screen base shares: a swallowing
// listener that claims every touch and a keyboard listener that answers the
// back key only.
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

// The hooks the dialog, page and whole-scene bases have in common, over the
// engine node each of them is: the listeners, the back key, the entered hook
// and the layout kit. Each base sets up its node, then installListeners().
template <typename Base>
class ScreenHooks : public Base {
public:
    void setTouchEnabled(bool enabled) {
        if (_listener) _listener->setEnabled(enabled);
    }
    void setKeyboardEnabled(bool enabled) {
        if (_listenerKeyboard) _listenerKeyboard->setEnabled(enabled);
    }
    bool isTouchEnabled() const { return _listener && _listener->isEnabled(); }

    // Stops the key's propagation so only the top-most screen hears it, then
    // onClose().
    virtual void onKeyBack(engine::Event* event) {
        if (event) event->stopPropagation();
        auto keep = this->shared_from_this();
        onClose();
    }
    // The default close of a screen that has none of its own: it goes at once.
    virtual void onClose() {
        auto keep = this->shared_from_this();
        this->removeFromParent();
    }
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event) {}
    virtual void onEnterTransitionFinish() {}

    void onEnterTransitionDidFinish() override {
        Base::onEnterTransitionDidFinish();
        onEnterTransitionFinish();
    }

    // Layout faults this screen found (see ScreenKit).
    int layoutErrorCount() const { return _kit.errorCount(); }

protected:
    // The listeners are owned by the dispatcher and bound to this node; the
    // handlers reach the screen weakly so they never keep it alive.
    void installListeners(bool swallowTouches = true) {
        std::weak_ptr<ScreenHooks> weak = std::static_pointer_cast<ScreenHooks>(this->shared_from_this());
        auto l = installModalListeners(
            this,
            [weak](engine::Touch* t, engine::Event* e) {
                if (auto self = weak.lock()) self->onTouchEnded(t, e);
            },
            [weak](engine::Event* e) {
                if (auto self = weak.lock()) self->onKeyBack(e);
            });
        l.touch->setSwallowTouches(swallowTouches);
        _listener = l.touch;
        _listenerKeyboard = l.keyboard;
    }

    std::shared_ptr<engine::Node> loadLayout(const std::string& file) { return _kit.loadLayout(file); }
    std::shared_ptr<engine::Node> loadFullWindowLayout(const std::string& file) {
        return _kit.loadFullWindowLayout(file);
    }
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
