/*
 * Keeps one handler per event id and runs it at once or from the main queue. A posted event
 * carries its arguments in a queued closure that ends in FireEvent, so the handler is looked up at
 * delivery, not at posting. Handlers removed in between therefore miss the event.
 */
#include "native/Event.h"

#include <exception>

#include "engine/base/Log.h"
#include "engine/base/MainQueue.h"

namespace native {

void ScriptObject::RegisterScriptHandler(int eventType, ScriptHandler fn) {
    if (!fn) {
        // A stored empty function would make HasScriptHandler answer true and throw when called.
        _handlers.erase(eventType);
        return;
    }
    _handlers[eventType] = std::move(fn);
}

void ScriptObject::UnregisterScriptHandler() {
    _handlers.clear();
}

void ScriptObject::UnregisterScriptHandler(int eventType) {
    _handlers.erase(eventType);
}

bool ScriptObject::FireEvent(int eventType, const EventArgs& args) {
    auto it = _handlers.find(eventType);
    if (it == _handlers.end()) return false;
    // A copy: the handler may unregister itself or everything.
    ScriptHandler fn = it->second;
    try {
        fn(args);
    } catch (const std::exception& e) {
        engine::cclogf("%s event %d handler failed: %s", _objectName.c_str(), eventType, e.what());
    }
    // Also true when the handler threw.
    return true;
}

void ScriptObject::PostEvent(int eventType, EventArgs args) {
    std::weak_ptr<int> alive = _alive;
    engine::MainQueue::instance().post([this, alive, eventType, args = std::move(args)] {
        if (alive.expired()) return;
        FireEvent(eventType, args);
    });
}

}  // namespace native
