/*
 * Defines the listener kinds that an event dispatcher calls: a common base with the registration
 * state, and one subclass per kind of input holding the user's callbacks. The listener id ties
 * them to events, being a constant for touch, keyboard and mouse and the event name for custom
 * ones. The dispatcher writes the base's private state as a friend, while users set callbacks
 * before registering.
 */
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/event/Event.h"

namespace engine {

class Node;

class EventListener : public std::enable_shared_from_this<EventListener> {
public:
    enum class Type { TOUCH_ONE_BY_ONE, KEYBOARD, MOUSE, CUSTOM };

    virtual ~EventListener() = default;

    Type getType() const { return _type; }
    const std::string& getListenerID() const { return _listenerID; }
    // A disabled listener hears nothing but keeps its place.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    // Asked once at registration, which is refused on false; callbacks are not checked this way
    // again later.
    virtual bool checkAvailable() const = 0;
    virtual std::shared_ptr<EventListener> clone() const = 0;

    // Set by the dispatcher.
    Node* getAssociatedNode() const { return _node; }
    int getFixedPriority() const { return _fixedPriority; }
    bool isRegistered() const { return _registered; }
    bool isPaused() const { return _paused; }

protected:
    EventListener(Type type, std::string id) : _type(type), _listenerID(std::move(id)) {}

private:
    friend class EventDispatcher;
    Type _type;
    // The key by which the dispatcher picks the listeners for an event and caches their order.
    std::string _listenerID;
    bool _enabled = true;
    bool _registered = false;
    // Kept apart from _enabled, so resuming a node's listeners does not switch on one the user has
    // disabled.
    bool _paused = false;
    // Not owned. It is null for fixed priorities and after removal by target, so a listener does
    // not keep its node alive.
    Node* _node = nullptr;
    int _fixedPriority = 0;
    // Registration number, rising with each registration; the lower one goes first among equals.
    uint64_t _order = 0;
};

// One touch at a time. A listener that answers true to began owns the touch:
// it alone hears its moved / ended / cancelled, and with swallowing on no
// listener behind it hears the began.
class EventListenerTouchOneByOne : public EventListener {
public:
    static constexpr const char* LISTENER_ID = "__cc_touch_one_by_one";

    static std::shared_ptr<EventListenerTouchOneByOne> create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { _swallowTouches = swallow; }
    bool isSwallowTouches() const { return _swallowTouches; }

    // Only began is required, since a listener that never claims a touch would hear no other
    // phase.
    bool checkAvailable() const override { return static_cast<bool>(onTouchBegan); }
    std::shared_ptr<EventListener> clone() const override;

    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE, LISTENER_ID) {}

private:
    friend class EventDispatcher;
    bool _swallowTouches = false;
    // Ids accepted at began and not yet ended. Being a set, it lets one listener follow several
    // fingers, each claimed on its own.
    std::set<int> _claimedTouches;
};

class EventListenerKeyboard : public EventListener {
public:
    static constexpr const char* LISTENER_ID = "__cc_keyboard";

    static std::shared_ptr<EventListenerKeyboard> create();

    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyPressed;
    std::function<void(EventKeyboard::KeyCode, Event*)> onKeyReleased;

    // Either callback is enough; the dispatcher skips the empty one.
    bool checkAvailable() const override { return onKeyPressed || onKeyReleased; }
    std::shared_ptr<EventListener> clone() const override;

    EventListenerKeyboard() : EventListener(Type::KEYBOARD, LISTENER_ID) {}
};

class EventListenerMouse : public EventListener {
public:
    static constexpr const char* LISTENER_ID = "__cc_mouse";

    static std::shared_ptr<EventListenerMouse> create();

    std::function<void(EventMouse*)> onMouseDown;
    std::function<void(EventMouse*)> onMouseUp;
    std::function<void(EventMouse*)> onMouseMove;
    std::function<void(EventMouse*)> onMouseScroll;

    // True even with no callback set, so mouse callbacks may also be filled in after registration;
    // the dispatcher tests each one before calling it.
    bool checkAvailable() const override { return true; }
    std::shared_ptr<EventListener> clone() const override;

    EventListenerMouse() : EventListener(Type::MOUSE, LISTENER_ID) {}
};

class EventListenerCustom : public EventListener {
public:
    static std::shared_ptr<EventListenerCustom> create(const std::string& eventName,
                                                       std::function<void(EventCustom*)> callback);

    bool checkAvailable() const override { return static_cast<bool>(_onCustomEvent); }
    std::shared_ptr<EventListener> clone() const override;
    // Runs inside the dispatcher's error trap, so an exception from the callback is logged there
    // and not handled here.
    void invoke(EventCustom* event) const {
        if (_onCustomEvent) _onCustomEvent(event);
    }

    EventListenerCustom(const std::string& eventName, std::function<void(EventCustom*)> callback)
        : EventListener(Type::CUSTOM, eventName), _onCustomEvent(std::move(callback)) {}

private:
    std::function<void(EventCustom*)> _onCustomEvent;
};

}  // namespace engine
