#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace native {

// The arguments of one native event, in the order the event defines. Numbers
// travel as int64_t, texts as std::string, flags as bool, records as
// shared_ptr to their class.
using EventArgs = std::vector<std::any>;
using ScriptHandler = std::function<void(const EventArgs&)>;

// Reads argument i; a missing argument or one of another type throws, so a
// handler that reads the wrong thing fails loudly instead of using a zero.
template <typename T>
const T& eventArg(const EventArgs& args, size_t i) {
    if (i >= args.size()) throw std::out_of_range("native event argument " + std::to_string(i) + " missing");
    const T* v = std::any_cast<T>(&args[i]);
    if (!v) throw std::invalid_argument("native event argument " + std::to_string(i) + " has another type");
    return *v;
}

// Every native object that reports through events. One handler per event id:
// registering again replaces the earlier one.
class ScriptObject {
public:
    explicit ScriptObject(std::string name) : _objectName(std::move(name)) {}
    virtual ~ScriptObject() = default;
    ScriptObject(const ScriptObject&) = delete;
    ScriptObject& operator=(const ScriptObject&) = delete;

    void RegisterScriptHandler(int eventType, ScriptHandler fn);
    // Drops every handler of this object.
    void UnregisterScriptHandler();
    void UnregisterScriptHandler(int eventType);
    bool HasScriptHandler(int eventType) const { return _handlers.count(eventType) != 0; }
    // The handler registered for the event, or an empty one; a caller that
    // takes an event over for a while puts it back with this.
    ScriptHandler GetScriptHandler(int eventType) const {
        auto it = _handlers.find(eventType);
        return it == _handlers.end() ? ScriptHandler{} : it->second;
    }

    // Delivers the event now to its handler, if any; a handler that throws is
    // logged and the event is dropped. Answers whether a handler ran.
    bool FireEvent(int eventType, const EventArgs& args = {});
    // Delivers the event on a later step of the main loop. The object must
    // outlive the queue drain or be reached through a weak guard: the runtime
    // keeps its objects for its whole life and clears the queue when it ends.
    void PostEvent(int eventType, EventArgs args = {});

    const std::string& objectName() const { return _objectName; }

protected:
    // Work posted on behalf of this object checks the token first.
    std::weak_ptr<int> aliveToken() const { return _alive; }

private:
    std::string _objectName;
    std::map<int, ScriptHandler> _handlers;
    // Posted events check this token so that nothing reaches a destroyed object.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

// A native list: a size and a 0-based getter.
template <typename T>
class NativeList {
public:
    NativeList() = default;
    explicit NativeList(std::vector<T> v) : _items(std::move(v)) {}
    size_t size() const { return _items.size(); }
    const T& at(size_t i) const { return _items.at(i); }
    const std::vector<T>& items() const { return _items; }

private:
    std::vector<T> _items;
};

}  // namespace native
