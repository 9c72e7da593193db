/*
 * Makes and copies the concrete listener kinds. Each clone starts from create() and takes over
 * what the user configured, but not the state the dispatcher keeps, so the copy is unregistered
 * and can be added to another node.
 */
#include "engine/event/EventListener.h"

namespace engine {

std::shared_ptr<EventListenerTouchOneByOne> EventListenerTouchOneByOne::create() {
    return std::make_shared<EventListenerTouchOneByOne>();
}

// Claimed touches stay behind with the original: the copy has to answer its own began before it
// hears moves or ends.
std::shared_ptr<EventListener> EventListenerTouchOneByOne::clone() const {
    auto l = create();
    l->onTouchBegan = onTouchBegan;
    l->onTouchMoved = onTouchMoved;
    l->onTouchEnded = onTouchEnded;
    l->onTouchCancelled = onTouchCancelled;
    l->_swallowTouches = _swallowTouches;
    return l;
}

std::shared_ptr<EventListenerKeyboard> EventListenerKeyboard::create() {
    return std::make_shared<EventListenerKeyboard>();
}

std::shared_ptr<EventListener> EventListenerKeyboard::clone() const {
    auto l = create();
    l->onKeyPressed = onKeyPressed;
    l->onKeyReleased = onKeyReleased;
    return l;
}

std::shared_ptr<EventListenerMouse> EventListenerMouse::create() {
    return std::make_shared<EventListenerMouse>();
}

std::shared_ptr<EventListener> EventListenerMouse::clone() const {
    auto l = create();
    l->onMouseDown = onMouseDown;
    l->onMouseUp = onMouseUp;
    l->onMouseMove = onMouseMove;
    l->onMouseScroll = onMouseScroll;
    return l;
}

std::shared_ptr<EventListenerCustom> EventListenerCustom::create(const std::string& eventName,
                                                                 std::function<void(EventCustom*)> callback) {
    return std::make_shared<EventListenerCustom>(eventName, std::move(callback));
}

// The event name is the listener id, so passing both to create() gives a listener for the same
// event. Captured values are copied with the callback.
std::shared_ptr<EventListener> EventListenerCustom::clone() const {
    return create(getListenerID(), _onCustomEvent);
}

}  // namespace engine
