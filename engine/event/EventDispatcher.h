#pragma once

#include <any>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Types.h"
#include "engine/event/Event.h"
#include "engine/event/EventListener.h"

namespace engine {

class Node;

// Delivers touches, keys, mouse and custom events to listeners, front-most first:
// fixed priorities below zero, then node-bound listeners in reverse drawing
// order of the running scene (a node's children with z >= 0, the node, its
// children with z < 0; of listeners on one node the first added first), then
// fixed priorities above zero. A node-bound listener hears only while its node
// is in the running scene and not paused; it is dropped when the node dies.
// The order is kept per listener id and built again only after the scene
// graph, the running scene or the set of listeners changed, so a dispatch
// walks the listeners of its kind alone. Removing, pausing or resuming the
// listeners of a node that has none costs nothing. A callback that throws is logged and
// the dispatch goes on with the next listener.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void addEventListenerWithSceneGraphPriority(const std::shared_ptr<EventListener>& listener, Node* node);
    // priority 0 is reserved for node-bound listeners.
    void addEventListenerWithFixedPriority(const std::shared_ptr<EventListener>& listener, int fixedPriority);
    std::shared_ptr<EventListenerCustom> addCustomEventListener(const std::string& eventName,
                                                                std::function<void(EventCustom*)> callback);

    void removeEventListener(const std::shared_ptr<EventListener>& listener);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(const Node* node, bool recursive = false);
    void removeEventListenersForType(EventListener::Type type);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();

    void pauseEventListenersForTarget(const Node* node, bool recursive = false);
    void resumeEventListenersForTarget(const Node* node, bool recursive = false);

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, std::any userData = {});

    // Input injection for the window backend, the headless driver and tests.
    // The point is in world space (the running scene's coordinates).
    void dispatchTouch(EventTouch::EventCode phase, const Vec2& worldPoint, int touchId = 0);
    void dispatchKeyboard(EventKeyboard::KeyCode key, bool pressed);
    void dispatchMouse(EventMouse::MouseEventType type, const Vec2& worldPoint,
                       EventMouse::MouseButton button = EventMouse::MouseButton::BUTTON_LEFT);
    // Press and release of the platform's back key.
    void dispatchBackKey();

    size_t getListenerCount() const { return _listeners.size(); }
    // Whether a touch is between its began and its end.
    bool isTouchActive(int touchId) const { return _touches.count(touchId) > 0; }

private:
    using Ordered = std::vector<std::shared_ptr<EventListener>>;

    void addListener(const std::shared_ptr<EventListener>& listener);
    void sweep();
    // Shared, so a dispatch keeps the list it walks while a callback makes
    // the next one.
    std::shared_ptr<const Ordered> orderedListeners(const std::string& listenerID);
    std::shared_ptr<const Ordered> buildOrder(const std::string& listenerID);
    void dispatchTouchEvent(EventTouch* event);
    void dispatchOneTouch(EventTouch* event, Touch* touch);

    std::vector<std::shared_ptr<EventListener>> _listeners;
    // How many registered listeners each node holds, so a node without any
    // (most of them: every card, label and sprite) is passed over at once
    // when it leaves the scene or dies.
    std::unordered_map<const Node*, size_t> _boundCount;
    std::map<int, std::shared_ptr<Touch>> _touches;
    uint64_t _nextOrder = 1;
    bool _enabled = true;

    // The cached order and what it was built from.
    std::map<std::string, std::shared_ptr<const Ordered>, std::less<>> _ordered;
    // Drawing index of every listener's node in the running scene.
    std::unordered_map<const Node*, size_t> _drawIndex;
    bool _drawIndexBuilt = false;
    uint64_t _listenerRevision = 1;
    uint64_t _orderedListenerRevision = 0;
    uint64_t _orderedGraphRevision = 0;
    const Node* _orderedScene = nullptr;
};

}  // namespace engine
