/*
 * Keeps the list of registered listeners and brings each event to those whose listener id fits it.
 * A dispatch asks orderedListeners for the cached list of that id, which buildOrder makes anew
 * when the scene graph, the running scene or the listener set has changed, and then calls the
 * listeners one by one until the event is stopped. Removal works in two steps: the removing
 * methods clear the registered flag, and sweep drops the flagged ones from the list. Callbacks may
 * add, remove or dispatch in the middle of a walk, so each dispatch holds its own shared list and
 * checks every listener again just before calling it.
 */
#include "engine/event/EventDispatcher.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <unordered_map>

#include "engine/2d/Node.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

// Marks a node that the walk of the scene did not reach; buildOrder leaves listeners on such nodes
// out of the order.
constexpr size_t kNotInScene = SIZE_MAX;
// When 64 lists are held, asking for one more id empties the whole cache, which then starts over
// with that single list.
constexpr size_t kMaxCachedOrders = 64;

// Drawing order of the running scene: larger index = drawn later = asked
// first. Only the nodes already in order get their index.
void numberInDrawOrder(const Node* node, size_t& next, std::unordered_map<const Node*, size_t>& order) {
    // The first loop stops at the first child with z >= 0, so it relies on the children being
    // sorted by local z. For a node with children at z -1 and z 0, the numbers are 0 for the first
    // child, 1 for the node and 2 for the second child.
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        numberInDrawOrder(children[i].get(), next, order);
    // The counter moves on for every node, with or without a listener. The gaps this leaves do no
    // harm, because only the comparison of two indices matters.
    if (auto it = order.find(node); it != order.end()) it->second = next;
    ++next;
    for (; i < children.size(); ++i) numberInDrawOrder(children[i].get(), next, order);
}

// The node can be null for a fixed-priority listener, and also for a node-bound one that was
// removed by its own callback before it threw.
const char* nodeName(const EventListener& l) {
    const Node* node = l.getAssociatedNode();
    return node ? node->getName().c_str() : "";
}

// Runs one listener callback under the dispatch's error trap; false when it threw.
template <typename Fn>
bool trapped(const char* kind, const EventListener& l, Fn&& fn) {
    // Both handlers are needed: the first can log the message of a std::exception, the second
    // catches whatever else is thrown, so that one listener cannot end the delivery to the others.
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        cclogf("EventDispatcher: a %s listener on node \"%s\" failed: %s", kind, nodeName(l), e.what());
    } catch (...) {
        cclogf("EventDispatcher: a %s listener on node \"%s\" failed", kind, nodeName(l));
    }
    return false;
}

// Climbs from the node to its topmost parent, so the cost is the depth of the node and not the
// size of the subtree. The root counts as part of its own subtree.
bool isInSubtree(const Node* root, const Node* node) {
    for (const Node* n = node; n; n = n->getParent())
        if (n == root) return true;
    return false;
}

}  // namespace

EventDispatcher::EventDispatcher() = default;

// Callers may still hold shared pointers to their listeners, so these are left unregistered and
// without a node, not pointing at a registration that is gone.
EventDispatcher::~EventDispatcher() {
    for (auto& l : _listeners) {
        l->_registered = false;
        l->_node = nullptr;
    }
}

void EventDispatcher::addListener(const std::shared_ptr<EventListener>& listener) {
    listener->_registered = true;
    // The growing number records who was added first, which settles ties in buildOrder. Raising
    // the revision below makes the cached lists stale.
    listener->_order = _nextOrder++;
    _listeners.push_back(listener);
    ++_listenerRevision;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(const std::shared_ptr<EventListener>& listener,
                                                             Node* node) {
    if (!listener || !node) return;
    // A listener stores its own node, priority and claimed touches, so it can hold just one
    // registration at a time. Using the same callbacks on a second node takes a clone().
    if (!listener->checkAvailable() || listener->_registered) {
        cclog("EventDispatcher: listener has no callback or is already registered");
        return;
    }
    listener->_node = node;
    listener->_fixedPriority = 0;
    // A listener added to a node that is not running yet starts paused and hears nothing until
    // resumeEventListenersForTarget reaches it.
    listener->_paused = !node->isRunning();
    addListener(listener);
    // This count has to follow the list, since the non-recursive remove, pause and resume return
    // early for a node without an entry.
    ++_boundCount[node];
}

void EventDispatcher::addEventListenerWithFixedPriority(const std::shared_ptr<EventListener>& listener,
                                                        int fixedPriority) {
    if (!listener) return;
    // Zero is refused because buildOrder puts a listener without a node either below or above the
    // node-bound ones, and zero would belong to neither side.
    if (fixedPriority == 0 || !listener->checkAvailable() || listener->_registered) {
        cclog("EventDispatcher: fixed priority 0, no callback, or listener already registered");
        return;
    }
    listener->_node = nullptr;
    listener->_fixedPriority = fixedPriority;
    listener->_paused = false;
    addListener(listener);
}

std::shared_ptr<EventListenerCustom> EventDispatcher::addCustomEventListener(
    const std::string& eventName, std::function<void(EventCustom*)> callback) {
    auto l = EventListenerCustom::create(eventName, std::move(callback));
    // Priority 1 places the callback after negative priorities and after node-bound listeners. The
    // returned pointer is what the caller passes to removeEventListener later.
    addEventListenerWithFixedPriority(l, 1);
    return l;
}

void EventDispatcher::removeEventListener(const std::shared_ptr<EventListener>& listener) {
    removeEventListener(listener.get());
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener) return;
    // The pointer is only compared with the list, so one that is not registered here, or no longer
    // is, changes nothing.
    auto it =
        std::find_if(_listeners.begin(), _listeners.end(), [listener](const auto& l) { return l.get() == listener; });
    if (it == _listeners.end()) return;
    (*it)->_registered = false;
    (*it)->_node = nullptr;
    sweep();
}

// Splits the list by the registered flag in one pass and keeps the order of the survivors. Callers
// set the flags on all the listeners they drop first and then call this once.
void EventDispatcher::sweep() {
    // A listener's callback may own a node whose destructor comes back here:
    // destroy the removed listeners only after the list is consistent.
    std::vector<std::shared_ptr<EventListener>> alive, dead;
    alive.reserve(_listeners.size());
    for (auto& l : _listeners) (l->_registered ? alive : dead).push_back(std::move(l));
    _listeners = std::move(alive);
    if (dead.empty()) return;
    // Counting the survivors afresh spares each removing method from adjusting the counts itself,
    // and nodes without listeners lose their entry.
    _boundCount.clear();
    for (const auto& l : _listeners)
        if (l->_node) ++_boundCount[l->_node];
    // The cached order holds the removed ones too; they die with it, as soon
    // as no dispatch walks it.
    ++_listenerRevision;
    auto ordered = std::move(_ordered);
    _ordered.clear();
    // A dispatch that is walking one of these lists holds its own reference, so its listeners live
    // until that walk ends; canHear skips those whose flag is cleared.
    ordered.clear();
    dead.clear();
}

void EventDispatcher::removeEventListenersForTarget(const Node* node, bool recursive) {
    // The shortcut works for the non-recursive case alone: with recursion a descendant may hold
    // listeners although the node itself has none.
    if (!node || (!recursive && !_boundCount.count(node))) return;
    auto match = [&](const EventListener& l) {
        return l._node && (l._node == node || (recursive && isInSubtree(node, l._node)));
    };
    for (auto& l : _listeners) {
        if (match(*l)) {
            l->_registered = false;
            l->_node = nullptr;
        }
    }
    sweep();
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type) {
    for (auto& l : _listeners)
        if (l->getType() == type) l->_registered = false;
    sweep();
}

// Custom listeners use the event name as their listener id, so comparing the id is enough to find
// them. The type check spares other kinds that have the same id.
void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    for (auto& l : _listeners)
        if (l->getType() == EventListener::Type::CUSTOM && l->getListenerID() == eventName) l->_registered = false;
    sweep();
}

void EventDispatcher::removeAllEventListeners() {
    for (auto& l : _listeners) {
        l->_registered = false;
        l->_node = nullptr;
    }
    sweep();
}

// Pausing sets a flag and leaves the revision alone, so the cached order stays valid; canHear
// reads the flag when an event comes.
void EventDispatcher::pauseEventListenersForTarget(const Node* node, bool recursive) {
    if (!recursive && !_boundCount.count(node)) return;
    for (auto& l : _listeners)
        if (l->_node && (l->_node == node || (recursive && isInSubtree(node, l->_node)))) l->_paused = true;
}

void EventDispatcher::resumeEventListenersForTarget(const Node* node, bool recursive) {
    if (!recursive && !_boundCount.count(node)) return;
    for (auto& l : _listeners)
        if (l->_node && (l->_node == node || (recursive && isInSubtree(node, l->_node)))) l->_paused = false;
}

// Returns the list for one id, from the cache if the scene graph, the listener set and the running
// scene are still those it was built for. The stored listener revision starts at 0 and the current
// one at 1, so the first call counts as stale.
std::shared_ptr<const EventDispatcher::Ordered> EventDispatcher::orderedListeners(const std::string& listenerID) {
    Director* director = Director::peekInstance();
    const Node* scene = director ? director->getRunningSceneNode() : nullptr;
    const uint64_t graph = Node::getGraphRevision();
    if (graph != _orderedGraphRevision || _listenerRevision != _orderedListenerRevision || scene != _orderedScene) {
        _orderedGraphRevision = graph;
        _orderedListenerRevision = _listenerRevision;
        _orderedScene = scene;
        // The draw index depends on the same three values, so it is dropped with the lists, but
        // the walk of the scene waits until a list with node-bound listeners is needed.
        _drawIndexBuilt = false;
        // Dropping the old lists can release listeners and their nodes, which
        // come back here: the cache is empty by then, and stale again if so.
        auto old = std::move(_ordered);
        _ordered.clear();
        old.clear();
    }
    if (auto it = _ordered.find(listenerID); it != _ordered.end()) return it->second;
    // Custom event names are many and come and go; keep the cache small.
    if (_ordered.size() >= kMaxCachedOrders) {
        auto old = std::move(_ordered);
        _ordered.clear();
        old.clear();
    }
    auto built = buildOrder(listenerID);
    _ordered.insert_or_assign(listenerID, built);
    return built;
}

// Sorts the listeners of one id into three groups and joins them: negative priorities, node-bound
// ones from front to back, positive priorities. Priorities -5, -1 and 2 together with one
// node-bound listener give -5, -1, the node's, 2.
std::shared_ptr<const EventDispatcher::Ordered> EventDispatcher::buildOrder(const std::string& listenerID) {
    std::vector<std::shared_ptr<EventListener>> below, graph, above;
    for (const auto& l : _listeners) {
        if (l->getListenerID() != listenerID) continue;
        if (l->_node)
            graph.push_back(l);
        else if (l->_fixedPriority < 0)
            below.push_back(l);
        else
            above.push_back(l);
    }
    // Lower numbers come first. std::sort does not keep equal elements in place, so the
    // registration number decides between equal priorities.
    auto byPriority = [](const auto& a, const auto& b) {
        return a->_fixedPriority != b->_fixedPriority ? a->_fixedPriority < b->_fixedPriority : a->_order < b->_order;
    };
    std::sort(below.begin(), below.end(), byPriority);
    std::sort(above.begin(), above.end(), byPriority);

    std::vector<std::pair<size_t, std::shared_ptr<EventListener>>> placed;
    if (!graph.empty() && _orderedScene) {
        if (!_drawIndexBuilt) {
            // One walk of the scene numbers the nodes of every listener.
            _drawIndex.clear();
            // Every node with a listener gets a slot, whatever the id, so that lists built later
            // for other ids can use the same walk.
            for (const auto& l : _listeners)
                if (l->_node) _drawIndex.emplace(l->_node, kNotInScene);
            size_t next = 0;
            numberInDrawOrder(_orderedScene, next, _drawIndex);
            _drawIndexBuilt = true;
        }
        for (auto& l : graph) {
            auto it = _drawIndex.find(l->_node);
            // Listeners outside the running scene are left out of this list. When their node
            // enters it, the graph revision or the scene differs and the list is built again.
            if (it != _drawIndex.end() && it->second != kNotInScene) placed.emplace_back(it->second, std::move(l));
        }
        // A higher index was drawn later and lies in front, so it goes first. Equal indices mean
        // the same node, where the listener added first wins.
        std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first > b.first : a.second->_order < b.second->_order;
        });
    }

    auto result = std::make_shared<Ordered>();
    result->reserve(below.size() + placed.size() + above.size());
    for (auto& l : below) result->push_back(std::move(l));
    for (auto& p : placed) result->push_back(std::move(p.second));
    for (auto& l : above) result->push_back(std::move(l));
    return result;
}

// Asked before each call and not when the order is built, because an earlier callback in the same
// dispatch may have removed, disabled or paused this listener.
static bool canHear(const EventListener& l) {
    return l.isRegistered() && l.isEnabled() && !l.isPaused();
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!event || !_enabled) return;
    switch (event->getType()) {
        case Event::Type::TOUCH:
            dispatchTouchEvent(static_cast<EventTouch*>(event));
            return;
        case Event::Type::KEYBOARD: {
            auto* key = static_cast<EventKeyboard*>(event);
            const auto ordered = orderedListeners(EventListenerKeyboard::LISTENER_ID);
            // A listener added by a callback during this walk is not in the held list; it hears
            // from the next dispatch on.
            for (const auto& l : *ordered) {
                if (!canHear(*l)) continue;
                auto* kl = static_cast<EventListenerKeyboard*>(l.get());
                event->setCurrentTarget(kl->getAssociatedNode());
                const auto& fn = key->isPressed() ? kl->onKeyPressed : kl->onKeyReleased;
                // A listener may have only one of the two key callbacks, so the one for this phase
                // can be empty.
                if (fn) trapped("key", *kl, [&] { fn(key->getKeyCode(), event); });
                if (event->isStopped()) break;
            }
            return;
        }
        case Event::Type::MOUSE: {
            auto* mouse = static_cast<EventMouse*>(event);
            const auto ordered = orderedListeners(EventListenerMouse::LISTENER_ID);
            for (const auto& l : *ordered) {
                if (!canHear(*l)) continue;
                auto* ml = static_cast<EventListenerMouse*>(l.get());
                event->setCurrentTarget(ml->getAssociatedNode());
                const std::function<void(EventMouse*)>* fn = nullptr;
                switch (mouse->getMouseEventType()) {
                    case EventMouse::MouseEventType::MOUSE_DOWN:
                        fn = &ml->onMouseDown;
                        break;
                    case EventMouse::MouseEventType::MOUSE_UP:
                        fn = &ml->onMouseUp;
                        break;
                    case EventMouse::MouseEventType::MOUSE_MOVE:
                        fn = &ml->onMouseMove;
                        break;
                    case EventMouse::MouseEventType::MOUSE_SCROLL:
                        fn = &ml->onMouseScroll;
                        break;
                }
                if (fn && *fn) trapped("mouse", *ml, [&] { (*fn)(mouse); });
                if (event->isStopped()) break;
            }
            return;
        }
        case Event::Type::CUSTOM: {
            auto* custom = static_cast<EventCustom*>(event);
            const auto ordered = orderedListeners(custom->getEventName());
            for (const auto& l : *ordered) {
                // Ids of all kinds share one string space, so an event named like a built-in id
                // would also find listeners of that kind; the type check keeps the cast below
                // valid.
                if (!canHear(*l) || l->getType() != EventListener::Type::CUSTOM) continue;
                event->setCurrentTarget(l->getAssociatedNode());
                trapped("custom event", *l, [&] { static_cast<EventListenerCustom*>(l.get())->invoke(custom); });
                if (event->isStopped()) break;
            }
            return;
        }
    }
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, std::any userData) {
    EventCustom event(eventName);
    event.setUserData(std::move(userData));
    dispatchEvent(&event);
}

// Stopping the event during one touch also withholds the remaining touches it carries.
void EventDispatcher::dispatchTouchEvent(EventTouch* event) {
    for (Touch* t : event->getTouches()) {
        dispatchOneTouch(event, t);
        if (event->isStopped()) break;
    }
}

// Delivers one touch in one phase. At began the listeners are asked from the front and those
// answering true record the id; in later phases only those that recorded it are called. If A
// declines touch 3 and B behind it accepts, the moves of touch 3 go to B alone.
void EventDispatcher::dispatchOneTouch(EventTouch* event, Touch* touch) {
    const auto code = event->getEventCode();
    const int id = touch->getId();
    const auto ordered = orderedListeners(EventListenerTouchOneByOne::LISTENER_ID);
    for (const auto& l : *ordered) {
        auto* tl = static_cast<EventListenerTouchOneByOne*>(l.get());
        if (!canHear(*tl)) continue;
        event->setCurrentTarget(tl->getAssociatedNode());
        if (code == EventTouch::EventCode::BEGAN) {
            // A began that throws claims nothing.
            bool claimed = false;
            trapped("touch", *tl, [&] { claimed = tl->onTouchBegan(touch, event); });
            // A listener that declines does not swallow, whatever its setting, so the next one is
            // asked unless the event was stopped.
            if (!claimed) {
                if (event->isStopped()) break;
                continue;
            }
            // The callback may have removed its own listener, in which case no claim is recorded.
            if (tl->isRegistered()) tl->_claimedTouches.insert(id);
        } else {
            if (!tl->_claimedTouches.count(id)) continue;
            if (code == EventTouch::EventCode::MOVED) {
                if (tl->onTouchMoved) trapped("touch", *tl, [&] { tl->onTouchMoved(touch, event); });
            } else {
                // The claim is given up before the callback, so inside it the listener no longer
                // owns this id.
                tl->_claimedTouches.erase(id);
                const auto& fn = code == EventTouch::EventCode::ENDED ? tl->onTouchEnded : tl->onTouchCancelled;
                if (fn) trapped("touch", *tl, [&] { fn(touch, event); });
            }
        }
        // Only claimers get this far. Two claimers without swallowing both hear each move, while a
        // swallowing one ends the walk here in every phase.
        if (tl->isSwallowTouches() || event->isStopped()) break;
    }
    if (code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED) {
        // A claimer that could not hear the end (its node left) forgets it too.
        for (auto& l : _listeners)
            if (l->getType() == EventListener::Type::TOUCH_ONE_BY_ONE)
                static_cast<EventListenerTouchOneByOne*>(l.get())->_claimedTouches.erase(id);
    }
}

// Tracks a touch from began to its end under its id, so all phases deliver the same Touch object,
// moved to the newest point. A began with an id already in use replaces the tracked touch.
void EventDispatcher::dispatchTouch(EventTouch::EventCode phase, const Vec2& worldPoint, int touchId) {
    if (!_enabled) return;
    // Held here so a listener that starts a new touch with the same id
    // cannot free the one being delivered.
    std::shared_ptr<Touch> touch;
    if (phase == EventTouch::EventCode::BEGAN) {
        touch = std::make_shared<Touch>(touchId, worldPoint);
        _touches[touchId] = touch;
    } else {
        auto it = _touches.find(touchId);
        if (it == _touches.end()) return;  // no began: nobody owns this touch
        touch = it->second;
        touch->moveTo(worldPoint);
        // Taken out before delivery, so isTouchActive already answers false inside the ended and
        // cancelled callbacks.
        if (phase != EventTouch::EventCode::MOVED) _touches.erase(it);
    }
    EventTouch event(phase);
    event.setTouches({touch.get()});
    dispatchTouchEvent(&event);
}

// The event lives on the stack for this call, so a listener must not keep the pointer it is given.
void EventDispatcher::dispatchKeyboard(EventKeyboard::KeyCode key, bool pressed) {
    EventKeyboard event(key, pressed);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchMouse(EventMouse::MouseEventType type, const Vec2& worldPoint,
                                    EventMouse::MouseButton button) {
    EventMouse event(type, worldPoint);
    event.setMouseButton(button);
    dispatchEvent(&event);
}

// Press and release are two separate events, so a listener that stops the press does not keep the
// release from others.
void EventDispatcher::dispatchBackKey() {
    dispatchKeyboard(EventKeyboard::KeyCode::KEY_BACK, true);
    dispatchKeyboard(EventKeyboard::KeyCode::KEY_BACK, false);
}

}  // namespace engine
